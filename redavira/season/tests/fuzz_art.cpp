// Pictures a person imports as a team's logo or artwork, and the pictures
// the season grid's cells draw. An input that starts as a bitmap file does
// ("BM") is imported and, when the import takes it, must be a picture the
// grid draws, and is drawn in a grid cell; any other input is handed to a
// grid cell as its picture, whatever it holds.
#include <cstring>
#include <string>

#include "custom.h"
#include "fuzzing.h"
#include "jurvel.h"
#include "seasonenv.h"
#include "teamdata.h"

namespace {

void Quiet(const char*, const char*) {}

HGLOBAL gCellPicture = nullptr;

LRESULT CALLBACK Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == JN_CELLTEXT) {
        auto* request = reinterpret_cast<JURVELCELLREQ*>(SendMessage(HWND(lParam), JM_GETCELLREQ, 0, 0));
        if (request) request->hDib = gCellPicture;
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// One grid of a row of two lines, its cell drawn with the picture. The
// windows go with each input (the platform is reset after it).
void DrawInGrid(HGLOBAL picture)
{
    static const bool registered = [] {
        LoadLibrary("JURVEL.DLL");
        WNDCLASS wc{};
        wc.lpfnWndProc = Parent;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "ArtFuzzParent";
        return RegisterClass(&wc) != 0;
    }();
    FUZZ_CHECK(registered);
    HWND parent = CreateWindowEx(0, "ArtFuzzParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                                 nullptr, GetModuleHandle(nullptr), nullptr);
    HWND grid = CreateWindowEx(0, JURVEL_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 380, 180, parent,
                               reinterpret_cast<HMENU>(INT_PTR(1)), GetModuleHandle(nullptr), nullptr);
    FUZZ_CHECK(parent && grid);
    SendMessage(grid, JM_SETROWS, 1, MAKELONG(2, 0));
    gCellPicture = picture;
    InvalidateRect(grid, nullptr, TRUE);
    UpdateWindow(grid);
    gCellPicture = nullptr;
    DestroyWindow(parent);
}

HGLOBAL Block(size_t size, BYTE fill)
{
    HGLOBAL block = GlobalAlloc(GHND, size);
    std::memset(GlobalLock(block), fill, size);
    GlobalUnlock(block);
    return block;
}

void Import(const uint8_t* data, size_t size)
{
    std::string path = fuzzing::WriteFile("art.bmp", data, size);
    HGLOBAL logo = Block(PACKED_DIB_HEADER + SMLG_WIDTH * SMLG_HEIGHT, 0xEE);
    HGLOBAL artwork = Block(PACKED_DIB_HEADER + IMAG_WIDTH * IMAG_HEIGHT, 0xEE);
    if (ImportArtFile(path.c_str(), logo, artwork)) {
        // The picture that changed is one the grid draws: a whole 8-bit
        // picture of one plane, uncompressed, of the logo's or the artwork's size.
        for (HGLOBAL picture : {logo, artwork}) {
            auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(picture));
            const bool imported = h->biSize != 0xEEEEEEEE;
            if (imported)
                FUZZ_CHECK(h->biSize == sizeof(BITMAPINFOHEADER) && h->biPlanes == 1 && h->biBitCount == 8 &&
                           h->biCompression == BI_RGB && h->biClrUsed <= 256 &&
                           ((h->biWidth == SMLG_WIDTH && h->biHeight == SMLG_HEIGHT) ||
                            (h->biWidth == IMAG_WIDTH && h->biHeight == IMAG_HEIGHT)));
            GlobalUnlock(picture);
            if (imported) DrawInGrid(picture);
        }
    }
    GlobalFree(logo);
    GlobalFree(artwork);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    SetSeasonMessageSink(Quiet);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        Import(data, size);
    } else if (size) {
        HGLOBAL picture = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(picture), data, size);
        GlobalUnlock(picture);
        DrawInGrid(picture);
        GlobalFree(picture);
    }
    SetSeasonMessageSink(nullptr);
    fuzzing::Finish();
    return 0;
}
