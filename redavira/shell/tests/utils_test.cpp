/*
 * Exercises the bitmap, palette, file-list and window helpers against the headless platform, which
 * records message boxes, keeps a hardware palette and exposes screen pixels by palette index.
 * Bitmap tests draw either the module's TINY resource or a striped DIB built in global memory and
 * read the screen back. Palette tests bind a static table and master slot and unbind them
 * afterwards, so that later tests still see the unbound state. File-list tests run in a per-test
 * directory that the fixture makes current.
 */
#include "utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plat/headless_screen.h"
#include "plat/mmsystem.h"
#include "shelltest.h"

namespace {

// Reads count NUL-ended strings by stepping past each string and its NUL. For "A\0BC\0\0" with
// count 2 it returns "A" and "BC" and leaves list on the closing NUL.
std::vector<std::string> Names(LPCSTR list, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.emplace_back(list);
        list += out.back().size() + 1;
    }
    EXPECT_EQ(*list, '\0');  // the list's closing NUL
    return out;
}

void FreeList(LPSTR list)
{
    // The helpers return a locked pointer into a global block, so GlobalHandle recovers the handle
    // to free.
    if (list) GlobalFree(GlobalHandle(list));
}

TEST(Utils, ResourceBitmapsAreWritableAndKeepTheirChanges)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    // An unknown name gives null instead of a block.
    EXPECT_EQ(LoadDIBRes(self, "NOSUCH"), nullptr);
    HGLOBAL res = LoadDIBRes(self, "tiny");
    ASSERT_NE(res, nullptr);
    auto* header = static_cast<LPBITMAPINFOHEADER>(LockResource(res));
    ASSERT_EQ(header->biBitCount, 8);
    // This only works because LoadDIBRes made the resource writable; the call rewrites its colour
    // table in place.
    NormalizeColorTableRes(header);
    // Loading again under another case of the name finds the same resource, and the rewritten
    // indices are still there.
    auto* again = static_cast<const BYTE*>(LockResource(LoadDIBRes(self, "TINY")));
    // 40 is the header size that biSize holds for this bitmap; the index table starts right after
    // it.
    const WORD* indices = reinterpret_cast<const WORD*>(again + 40);
    for (WORD i = 0; i < 256; ++i) ASSERT_EQ(indices[i], i);
    // A null header is ignored.
    NormalizeColorTableRes(nullptr);
}

// An 8-bit packed DIB of 4 x 459 in global memory: its top 20 rows in one
// colour, its bottom 20 rows in another, the rows between in a third.
HGLOBAL StripedDIB(BYTE top, BYTE bottom, BYTE middle)
{
    const int w = 4, h = 459;
    // Header 40 bytes, colour table 1024, pixels 4 x 459; width 4 is already a multiple of 4, so
    // rows need no padding.
    HGLOBAL block = GlobalAlloc(GHND, 40 + 1024 + w * h);
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER bi{};
    bi.biSize = 40, bi.biWidth = w, bi.biHeight = h, bi.biPlanes = 1, bi.biBitCount = 8;
    std::memcpy(p, &bi, sizeof bi);
    auto* colours = reinterpret_cast<RGBQUAD*>(p + 40);
    auto hw = Headless::HardwarePalette();
    // The colour table copies the hardware palette so an RGB draw of index n lands on screen index
    // n.
    for (int i = 0; i < 256; ++i) colours[i] = {hw[i].peBlue, hw[i].peGreen, hw[i].peRed, 0};
    BYTE* bits = p + 40 + 1024;
    // Memory rows 0 to 19 are the picture's bottom and rows 439 to 458 its top.
    for (int row = 0; row < h; ++row)  // bottom-up
        std::memset(bits + row * w, row < 20 ? bottom : row >= h - 20 ? top : middle, w);
    GlobalUnlock(block);
    return block;
}

TEST(Utils, SourceYCountsFromTheTopAndStopsAtTheBottomRow)
{
    // Static colours, distinct on every screen: black, white and dark red.
    HGLOBAL dib = StripedDIB(255, 1, 0);
    struct Case {
        int srcY;
        BYTE shown;
    };
    // The source row is 459 - 20 - srcY: 0 gives 439 (top stripe), 100 gives 339 (middle), and 439
    // gives 0. Both 450 and 2000 give negative rows, which are clamped to 0, so the bottom stripe
    // is shown.
    const Case cases[] = {{0, 255}, {100, 0}, {439, 1}, {450, 1}, {2000, 1}};
    HDC dc = GetDC(nullptr);
    for (const Case& c : cases) {
        DrawGlobalDIBRGB(dc, 10, 10, 4, 20, 0, c.srcY, dib);
        // The two probes are the first and last of the 20 drawn rows.
        EXPECT_EQ(Headless::ScreenIndex(11, 10), c.shown) << c.srcY;
        EXPECT_EQ(Headless::ScreenIndex(12, 29), c.shown) << c.srcY;
    }
    ReleaseDC(nullptr, dc);
    GlobalFree(dib);
}

TEST(Utils, CustomPaletteMarksOnlyTheProgramsRange)
{
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i) table[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    HPALETTE pal = BuildCustomPalette(table.data(), 10, 245);
    ASSERT_NE(pal, nullptr);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
    for (int i = 0; i < 256; ++i) {
        // Only entries 10 to 245 inclusive get PC_NOCOLLAPSE, and all 256 keep their table
        // colours.
        EXPECT_EQ(e[i].peFlags, (i >= 10 && i <= 245) ? PC_NOCOLLAPSE : 0) << i;
        EXPECT_EQ(e[i].peRed, table[i].rgbRed) << i;
        EXPECT_EQ(e[i].peGreen, table[i].rgbGreen) << i;
        EXPECT_EQ(e[i].peBlue, table[i].rgbBlue) << i;
    }
    DeleteObject(pal);
    EXPECT_EQ(BuildCustomPalette(nullptr, 10, 245), nullptr);
}

TEST(Utils, ColourTablesCopyTheirRangeAndRefuseNull)
{
    std::vector<RGBQUAD> src(256), dst(256);
    for (int i = 0; i < 256; ++i) src[i] = {BYTE(i), 1, 2, 0};
    // Only entries 64 to 95 are copied and the rest of dst stays zero.
    EXPECT_EQ(MergeColorTables(src.data(), dst.data(), 64, 95), 1);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(dst[i].rgbBlue, (i >= 64 && i <= 95) ? i : 0) << i;

    auto* header =
        static_cast<const BITMAPINFOHEADER*>(LockResource(LoadDIBRes(GetModuleHandle(nullptr), "TINY")));
    std::vector<RGBQUAD> out(256);
    // A one-entry range copies just entry 244 from the resource's table, which sits 40 header
    // bytes into the resource.
    EXPECT_EQ(GetColorsFromPDIB(header, out.data(), 244, 244), 1);
    EXPECT_EQ(std::memcmp(&out[244], reinterpret_cast<const BYTE*>(header) + 40 + 244 * 4, 4), 0);
    // Entry 243 lies outside the range and keeps its zero.
    EXPECT_EQ(out[243].rgbRed, 0);

    struct Refusal {
        int result;
        const char* text;
    };
    // The three calls run here, in this order, before the boxes are read, and each shows exactly
    // one box.
    const Refusal refusals[] = {
        {GetColorsFromPDIB(nullptr, out.data(), 10, 245), "NULL pDIB in GetColorsFromPDIB"},
        {MergeColorTables(nullptr, dst.data(), 10, 245), "NULL param to UpdateColorTable"},
        {MergeColorTables(src.data(), nullptr, 10, 245), "NULL param to UpdateColorTable"}};
    auto boxes = Headless::MessageBoxes();
    // The successful calls above showed no box, so only these three are recorded.
    ASSERT_EQ(boxes.size(), std::size(refusals));
    for (size_t i = 0; i < std::size(refusals); ++i) {
        EXPECT_EQ(refusals[i].result, 0);
        EXPECT_EQ(boxes[i].caption, "utils");
        EXPECT_EQ(boxes[i].text, refusals[i].text);
    }
}

TEST(Utils, SystemPaletteCopyKeepsOnlyTheStaticColours)
{
    HDC dc = GetDC(nullptr);
    LPRGBQUAD table = CopySystemPalette(dc, 256);
    ReleaseDC(nullptr, dc);
    ASSERT_NE(table, nullptr);
    auto hw = Headless::HardwarePalette();
    for (int i = 0; i < 256; ++i) {
        // Entries below 10 and above 245 are the static colours; entries 10 to 245 stay zero from
        // the zero-filled block.
        bool system = i < 10 || i > 245;
        EXPECT_EQ(table[i].rgbRed, system ? hw[i].peRed : 0) << i;
        EXPECT_EQ(table[i].rgbGreen, system ? hw[i].peGreen : 0) << i;
        EXPECT_EQ(table[i].rgbBlue, system ? hw[i].peBlue : 0) << i;
        EXPECT_EQ(table[i].rgbReserved, 0) << i;
    }
    // 256 entries of 4 bytes each.
    EXPECT_EQ(GlobalSize(GlobalHandle(table)), 1024u);
    GlobalFree(GlobalHandle(table));
}

TEST(Utils, PaletteCallsNeedTheProgramsTable)
{
    // Unbinding first makes the refusals below hold regardless of earlier tests.
    BindProgramPalette(nullptr, nullptr);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(LoadBitmapColors("TINY", 10, 245), nullptr);
    EXPECT_EQ(DrawBitmapWithPalette("TINY", 0, 0, 0, 0, 4, 2, 0, 0, dc), 0);

    static RGBQUAD shared[256];
    static HPALETTE master = nullptr;
    BindProgramPalette([]() -> LPRGBQUAD { return shared; }, &master);
    // The colours are copied into the bound table itself and the same pointer is returned.
    EXPECT_EQ(LoadBitmapColors("TINY", 10, 245), shared);
    EXPECT_EQ(shared[200].rgbBlue, 200);  // the picture's colours
    // Entry 5 is outside 10 to 245 and stays untouched.
    EXPECT_EQ(shared[5].rgbBlue, 0);
    EXPECT_EQ(DrawBitmapWithPalette("TINY", 0, 0, 0, 0, 4, 2, 0, 0, dc), 1);
    // Drawing stores the palette it built in the bound master slot.
    EXPECT_NE(master, nullptr);
    // The stock palette is selected back in before the master is deleted, so the DC is not left
    // holding a deleted palette.
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(master);
    master = nullptr;
    ReleaseDC(nullptr, dc);
    BindProgramPalette(nullptr, nullptr);
}

class FileLists : public ShellDirTest {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShellDirTest::SetUp());
        // GetFileListFromDisk searches relative patterns, so the test's directory must be current.
        SetCurrentDirectory(Dir().c_str());
    }
};

TEST_F(FileLists, ListTheMatchingFilesInOrder)
{
    WriteFile("B.TDF", "b");
    WriteFile("A.TDF", "a");
    WriteFile("c.pbk", "c");
    // A directory whose name matches the pattern must not be listed.
    std::filesystem::create_directories(dir_ / "D.TDF");
    int count = -1;
    LPSTR list = GetFileListFromDisk(FILELIST_TEAMS, &count);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(count, 2);
    // Thirteen bytes: two names of 6 bytes each with their NULs, plus the closing NUL.
    EXPECT_EQ(std::string(list, 13), std::string("A.TDF\0B.TDF\0\0", 13));
    FreeList(list);

    // Coaches has no files here; 0, 1, 5 and 6 have empty patterns; -1 and 7 are out of range.
    // Every case must give null and a count of 0.
    for (int pattern : {int(FILELIST_COACHES), 0, 1, 5, 6, -1, 7}) {
        count = -1;
        EXPECT_EQ(GetFileListFromDisk(pattern, &count), nullptr) << pattern;
        EXPECT_EQ(count, 0) << pattern;
    }
}

TEST_F(FileLists, DescriptionsAreTheFirst32BytesOrTheName)
{
    WriteFile("long.cpf", std::string(40, 'L'));
    WriteFile("short.cpf", std::string("Blitz coach\0junk", 16));
    WriteFile("blank.cpf", std::string(8, '\0'));
    WriteFile("empty.cpf", "");
    const char names[] = "long.cpf\0short.cpf\0blank.cpf\0empty.cpf\0missing.cpf\0";
    LPSTR list = GetDescriptionList(names, 5);
    ASSERT_NE(list, nullptr);
    // Forty bytes are cut to 32; "Blitz coach" ends at its NUL. A leading NUL, an empty file or a
    // missing file falls back to the file name.
    EXPECT_EQ(Names(list, 5), (std::vector<std::string>{std::string(32, 'L'), "Blitz coach", "blank.cpf",
                                                        "empty.cpf", "missing.cpf"}));
    FreeList(list);
    EXPECT_EQ(GetDescriptionList(nullptr, 2), nullptr);
    EXPECT_EQ(GetDescriptionList(names, 0), nullptr);

    char buffer[8];
    // Offset 6 skips "Blitz ", so the five bytes read are "coach".
    EXPECT_EQ(ExtractFileDescription("short.cpf", 6, buffer, 5), 1);
    EXPECT_EQ(std::string(buffer, 5), "coach");
    EXPECT_EQ(ExtractFileDescription("missing.cpf", 0, buffer, 5), 0);
    EXPECT_EQ(FileExists("short.cpf"), 1);
    EXPECT_EQ(FileExists("missing.cpf"), 0);
}

TEST(Utils, CenterWindowOnParent)
{
    HWND parent =
        CreateWindowEx(0, "Static", "", WS_POPUP, 100, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    HWND popup = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 50, 21, parent, nullptr, nullptr, nullptr);
    HWND child = CreateWindowEx(0, "Static", "", WS_CHILD, 0, 0, 60, 20, parent, nullptr, nullptr, nullptr);
    CenterWindowOnParent(popup);
    CenterWindowOnParent(child);
    RECT r{};
    GetWindowRect(popup, &r);
    // The parent spans 100,50 to 300,150, so its centre is 200,100. The 50 x 21 popup goes to 200
    // - 25 and 100 - 10.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{175, 90, 225, 111}));
    GetWindowRect(child, &r);
    // The child is placed in client coordinates, yet its screen rectangle is still centred at
    // 170,90 to 230,110.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{170, 90, 230, 110}));
    DestroyWindow(parent);
}

TEST(Utils, StripBmpFileHeaderSkipsFourteenBytes)
{
    BYTE image[64] = {};
    // 14 bytes is the size of the bitmap file header.
    EXPECT_EQ(StripBmpFileHeader(image), image + 14);
    EXPECT_NEAR(double(GetTime()), double(timeGetTime()), 1.0);
}

}  // namespace
