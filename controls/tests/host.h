// A dialog-like parent for the controls under test: it realises the master
// palette in every colour message, records what the controls tell it, and
// runs the queue on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "internal.h"  // the library's calls outside its export table
#include "palette.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "plat/windows.h"
#include "quorvex32.h"

namespace ctltest {

struct Note {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    uint32_t ms;
};

inline std::vector<Note>& Notes()
{
    static std::vector<Note> notes;
    return notes;
}

inline HPALETTE MasterPal()
{
    static HPALETTE pal = [] {
        std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        const genlib::Palette& m = genlib::MasterPalette();
        for (int i = 0; i < 256; ++i) lp->palPalEntry[i] = PALETTEENTRY{m[i].r, m[i].g, m[i].b, 0};
        return CreatePalette(lp);
    }();
    return pal;
}

inline uint32_t NowMs()
{
    return uint32_t(Headless::NowMicros() / 1000);
}

constexpr BYTE kBackdrop = 233;  // night blue behind the controls
constexpr BYTE kField = 168;     // UI blue of edit fields and lists

inline LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && HIWORD(wParam) == CWN_FORMAT) {
        // Formatted values are shown after a mark, within the 32 bytes.
        char* text = reinterpret_cast<char*>(lParam);
        std::string shown = "#" + std::string(text);
        lstrcpyn(text, shown.c_str(), 32);
    }
    switch (msg) {
        case WM_COMMAND:
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_PARENTNOTIFY:
        case WM_SETFOCUS:
            Notes().push_back({msg, wParam, lParam, NowMs()});
            break;
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SelectPalette(dc, MasterPal(), FALSE);
            RealizePalette(dc);
            RECT r;
            GetClientRect(hwnd, &r);
            HBRUSH b = CreateSolidBrush(PALETTEINDEX(kBackdrop));
            FillRect(dc, &r, b);
            DeleteObject(b);
            return 1;
        }
    }
    if (msg == WM_CTLCOLORBTN) {
        // The background under a bitmap button goes into the picture it is
        // composing, so the face's transparent pixels show the dialog.
        if (HANDLE block = GetProp(reinterpret_cast<HWND>(lParam), "CC_BUTTONBKGND")) {
            auto** pointers = static_cast<void**>(GlobalLock(block));
            auto* picture = static_cast<BYTE*>(pointers[1]);
            auto* h = reinterpret_cast<BITMAPINFOHEADER*>(picture);
            for (LONG y = 0; y < h->biHeight; ++y)
                std::fill_n(picture + 1064 + y * ((h->biWidth + 3) & ~3), h->biWidth, kBackdrop);
            GlobalUnlock(block);
        }
    }
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SelectPalette(dc, MasterPal(), FALSE);
        RealizePalette(dc);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, 0x0207D3E7);
        // Fields and lists get a dark fill of their own, as the game's
        // dialogs give them.
        static HBRUSH field = CreateSolidBrush(PALETTEINDEX(kField));
        char cls[16] = "";
        GetClassName(reinterpret_cast<HWND>(lParam), cls, sizeof cls);
        if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX || lstrcmpi(cls, "Edit") == 0)
            return reinterpret_cast<LRESULT>(field);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A background of one-pixel stripes, so a control painted over with the
// wrong part of its parent's background shows it.
inline BYTE Stripe(int x)
{
    return x % 2 ? kBackdrop : kField;
}

inline void PaintStripes(HWND hwnd, HDC dc)
{
    SelectPalette(dc, MasterPal(), FALSE);
    RealizePalette(dc);
    RECT c;
    GetClientRect(hwnd, &c);
    for (int x = c.left; x < c.right; ++x) {
        RECT column{x, c.top, x + 1, c.bottom};
        HBRUSH b = CreateSolidBrush(PALETTEINDEX(Stripe(x)));
        FillRect(dc, &column, b);
        DeleteObject(b);
    }
}

// A child window of the host of a class with its own procedure (registered
// at its first use), standing in for a parent the test needs.
inline HWND ParentOfItsOwn(HWND host, const char* cls, WNDPROC proc, int x, int y, int w, int h)
{
    WNDCLASS wc{};
    if (!GetClassInfo(GetModuleHandle(nullptr), cls, &wc)) {
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = cls;
        if (!RegisterClass(&wc)) return nullptr;
    }
    return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE, x, y, w, h, host, nullptr,
                          GetModuleHandle(nullptr), nullptr);
}

inline void Drain()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// Runs the queue until the virtual clock has moved on by ms.
inline void RunFor(uint32_t ms)
{
    uint64_t end = Headless::NowMicros() + uint64_t(ms) * 1000;
    MSG m;
    while (Headless::NowMicros() < end) {
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

inline void RunScript(const std::string& script)
{
    ASSERT_TRUE(Headless::Script(script));
    MSG m;
    for (int guard = 0; guard < 200000 && !Headless::ScriptDone(); ++guard) {
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    Drain();
}

inline std::string At(int x, int y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

// Commands from one control, as (code) in order.
inline std::vector<int> Codes(int id)
{
    std::vector<int> out;
    for (const Note& n : Notes())
        if (n.msg == WM_COMMAND && LOWORD(n.wParam) == id) out.push_back(HIWORD(n.wParam));
    return out;
}

class ControlsTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // The platform's reset dropped every hook; forget ours too.
        CCUnhookMouse();
        CWReleaseNCCapture();
        ASSERT_EQ(CCLoadResource(nullptr), 1);
        Notes().clear();
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = HostProc;
            wc.hInstance = GetModuleHandle(nullptr);
            wc.lpszClassName = "CtlHost";
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        host_ = CreateWindowEx(0, "CtlHost", "Controls", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                               nullptr, GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(host_, nullptr);
        SetActiveWindow(host_);
        Drain();
    }
    void TearDown() override
    {
        if (IsWindow(host_)) DestroyWindow(host_);
    }
    HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id)
    {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_,
                              reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandle(nullptr), nullptr);
    }
    HWND host_ = nullptr;
};

}  // namespace ctltest
