/*
 * Tests the headless GDI layer against Win32 drawing rules, reading back the 8-bit palette indices
 * written to the simulated screen. Most tests use ScreenFixture, which gives each test a screen DC
 * with the master palette selected and realised; MakeDib builds packed 8-bit DIBs for the blit
 * tests. Checks go through Headless to read screen indices, the hardware palette and the present
 * count, so that both pixel output and window updates are observed. Some tests change shared
 * headless state (WinG orientation, screen depth, the screen buffers) and set it back or call
 * Headless::Reset where the code does so.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "palette.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "plat/wing.h"

namespace {

// A screen DC with the master palette realised, as the game runs.
class ScreenFixture : public ::testing::Test {
   protected:
    // Builds a 256-entry logical palette from the master palette and realises it in the
    // foreground, so palette indices drawn afterwards land on the screen unchanged.
    void SetUp() override
    {
        dc = plat::gdi::CreateScreenDC();
        // LOGPALETTE already holds one PALETTEENTRY, so room for 255 more makes 256 entries.
        std::vector<BYTE> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
        auto* log = reinterpret_cast<LOGPALETTE*>(buf.data());
        log->palVersion = 0x300;
        log->palNumEntries = 256;
        const auto& master = genlib::MasterPalette();
        // Entries 10 to 245 are marked PC_RESERVED so AnimatePalette may change them. The ten
        // entries at each end stay plain, matching the 20 reserved entries the device reports.
        for (int i = 0; i < 256; ++i)
            log->palPalEntry[i] = {master[i].r, master[i].g, master[i].b,
                                   BYTE(i >= 10 && i < 246 ? PC_RESERVED : 0)};
        palette = CreatePalette(log);
        // Selected with bForceBackground FALSE, so RealizePalette maps the palette into the
        // hardware entries.
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    void TearDown() override
    {
        // The stock palette is selected first because GDI refuses to delete an object that is
        // still selected in a DC (see SelectedObjectsCannotBeDeleted).
        SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
        DeleteObject(palette);
        plat::gdi::DestroyDC(dc);
    }

    // A packed 8-bit DIB with the given rows (top row first) stored in the
    // requested orientation, its colour table either indices or the master
    // palette.
    struct Dib {
        // Header, then a fixed 1024-byte colour table (256 four-byte RGBQUADs), then the pixel
        // rows. Both table kinds use this size, although DIB_PAL_COLORS fills only the first 512
        // bytes.
        std::vector<BYTE> bytes;
        BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
        // Pixel data starts right after the header and the full 1024-byte table, whichever usage
        // the table was filled for.
        BYTE* bits() { return bytes.data() + sizeof(BITMAPINFOHEADER) + 1024; }
    };
    // topFirst holds w*h indices, top row first. topDown chooses the stored order, and usage
    // chooses whether the table holds WORD palette indices (identity 0..255) or master-palette
    // RGBQUADs.
    static Dib MakeDib(int w, int h, const std::vector<BYTE>& topFirst, bool topDown, UINT usage)
    {
        Dib d;
        // DIB rows are padded to a multiple of four bytes, e.g. w = 37 gives a stride of 40. The
        // padding bytes stay zero.
        int stride = (w + 3) & ~3;
        d.bytes.assign(sizeof(BITMAPINFOHEADER) + 1024 + size_t(stride * h), 0);
        auto& hdr = d.info()->bmiHeader;
        hdr.biSize = sizeof(BITMAPINFOHEADER);
        hdr.biWidth = w;
        // A negative biHeight marks a top-down DIB. A positive one stores the bottom row first.
        hdr.biHeight = topDown ? -h : h;
        hdr.biPlanes = 1;
        hdr.biBitCount = 8;
        const auto& master = genlib::MasterPalette();
        for (int i = 0; i < 256; ++i) {
            // With DIB_PAL_COLORS the table is read as 256 WORD indices. With RGB colours, RGBQUAD
            // holds blue, green, red in that order, so the master entry is swapped.
            if (usage == DIB_PAL_COLORS)
                reinterpret_cast<WORD*>(d.info()->bmiColors)[i] = WORD(i);
            else
                d.info()->bmiColors[i] = {master[i].b, master[i].g, master[i].r, 0};
        }
        for (int y = 0; y < h; ++y) {
            // In a bottom-up picture, top row y is stored at h - 1 - y, e.g. with h = 4 the top
            // row goes to stored row 3.
            int row = topDown ? y : h - 1 - y;
            std::memcpy(d.bits() + row * stride, &topFirst[size_t(y * w)], size_t(w));
        }
        return d;
    }

    // Owned by the fixture: created in SetUp and released in TearDown in reverse order.
    HDC dc = nullptr;
    HPALETTE palette = nullptr;
};

using Gdi = ScreenFixture;

// The identity colour table maps each source index to the same palette index, so the 4x4 block at
// (10, 20) must show 100..115 in row-major order.
TEST_F(Gdi, PaletteIndexBlitPutsItsIndicesOnTheScreen)
{
    std::vector<BYTE> px(16);
    for (int i = 0; i < 16; ++i) px[size_t(i)] = BYTE(100 + i);
    Dib d = MakeDib(4, 4, px, false, DIB_PAL_COLORS);
    StretchDIBits(dc, 10, 20, 4, 4, 0, 0, 4, 4, d.bits(), d.info(), DIB_PAL_COLORS, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Headless::ScreenIndex(10 + x, 20 + y), 100 + y * 4 + x);
    // Column 14 is just past the 4-pixel-wide destination, so the blit must not spill there.
    EXPECT_EQ(Headless::ScreenIndex(14, 20), 0);
}

TEST_F(Gdi, RgbAndPaletteIndexBlitsAgreeUnderTheMasterPalette)
{
    // Indices whose colour appears nowhere earlier in the table, so the
    // nearest match of the colour is the index itself.
    const auto& master = genlib::MasterPalette();
    std::vector<BYTE> px;
    // Collects the first 64 indices from 10 upward whose master colour has no earlier duplicate.
    // Only for these does an RGB nearest-colour search give back the index itself.
    for (int i = 10; px.size() < 64; ++i) {
        bool first = true;
        for (int j = 0; j < i; ++j) first = first && !(master[j] == master[i]);
        if (first) px.push_back(BYTE(i));
    }
    // Both stored orientations must produce the same on-screen image for both table kinds.
    for (bool topDown : {false, true}) {
        Dib pal = MakeDib(8, 8, px, topDown, DIB_PAL_COLORS);
        Dib rgb = MakeDib(8, 8, px, topDown, DIB_RGB_COLORS);
        StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 8, 8, pal.bits(), pal.info(), DIB_PAL_COLORS, SRCCOPY);
        StretchDIBits(dc, 100, 0, 8, 8, 0, 0, 8, 8, rgb.bits(), rgb.info(), DIB_RGB_COLORS, SRCCOPY);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                ASSERT_EQ(Headless::ScreenIndex(x, y), px[size_t(y * 8 + x)]);
                ASSERT_EQ(Headless::ScreenIndex(100 + x, y), px[size_t(y * 8 + x)]);
            }
    }
}

TEST_F(Gdi, BottomUpSourceYCountsFromTheBottomAndClipsToThePicture)
{
    // Rows top to bottom hold 11, 12, 13, 14.
    std::vector<BYTE> px = {11, 11, 12, 12, 13, 13, 14, 14};
    // Stored bottom-up. Source row 0 is the bottom picture row (14), so a source y of 1 with
    // height 2 takes rows 13 and 12.
    Dib d = MakeDib(2, 4, px, false, DIB_PAL_COLORS);
    // Source y 1 in a bottom-up picture: the two rows above the bottom one.
    StretchDIBits(dc, 0, 0, 2, 2, 0, 1, 2, 2, d.bits(), d.info(), DIB_PAL_COLORS, SRCCOPY);
    // The destination is filled top first, so the upper of the two source rows (12) comes out on
    // screen row 0.
    EXPECT_EQ(Headless::ScreenIndex(0, 0), 12);
    EXPECT_EQ(Headless::ScreenIndex(0, 1), 13);

    // A 459-row strip asked for 460 rows draws 459.
    std::vector<BYTE> strip(size_t(20 * 459), 77);
    Dib s = MakeDib(20, 459, strip, false, DIB_PAL_COLORS);
    // The source height runs one row past the picture. The extra row is clipped instead of being
    // filled or stretched, so exactly 459 screen rows in column 305 show index 77.
    StretchDIBits(dc, 300, 0, 20, 460, 0, 0, 20, 460, s.bits(), s.info(), DIB_PAL_COLORS, SRCCOPY);
    int rows = 0;
    for (int y = 0; y < 480; ++y) rows += Headless::ScreenIndex(305, y) == 77;
    EXPECT_EQ(rows, 459);
}

TEST_F(Gdi, AnimatePaletteChangesTheShownColourWithoutRedrawing)
{
    std::vector<BYTE> px(4, 100);
    Dib d = MakeDib(2, 2, px, false, DIB_PAL_COLORS);
    StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, d.bits(), d.info(), DIB_PAL_COLORS, SRCCOPY);
    // Snapshot of every screen index. Animation must change only the hardware colour behind index
    // 100, not the pixels.
    auto before = Headless::ScreenIndices();
    int presents = Headless::PresentCount();
    PALETTEENTRY e{1, 2, 3, PC_RESERVED};
    ASSERT_TRUE(AnimatePalette(palette, 100, 1, &e));
    EXPECT_EQ(Headless::ScreenIndices(), before);
    auto hw = Headless::HardwarePalette();
    EXPECT_EQ(hw[100].peRed, 1);
    EXPECT_EQ(hw[100].peBlue, 3);
    // The shown colour changed even though no pixel did, so the window must still be told to
    // present.
    EXPECT_GT(Headless::PresentCount(), presents);
}

// A real window shows the screen when it is told the screen changed: fills,
// lines and shapes tell it as blits and text do, and drawing off the screen
// or wholly clipped tells it nothing.
TEST_F(Gdi, EveryKindOfDrawingOnTheScreenIsPresented)
{
    // A 64x64 memory bitmap gives each drawing kind an off-screen target that must never cause a
    // present.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 64);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(120));
    const POINT triangle[] = {{5, 5}, {40, 8}, {20, 30}};
    const RECT box{4, 4, 30, 30};
    HRGN region = CreateRectRgn(2, 2, 20, 20);
    // Capture-less lambdas decay to function pointers, so every kind shares one signature and
    // simply ignores the arguments it does not use.
    const struct {
        const char* name;
        void (*draw)(HDC, HBRUSH, const POINT*, const RECT&, HRGN);
    } kinds[] = {
        {"FillRect", [](HDC d, HBRUSH b, const POINT*, const RECT& r, HRGN) { FillRect(d, &r, b); }},
        {"FrameRect", [](HDC d, HBRUSH b, const POINT*, const RECT& r, HRGN) { FrameRect(d, &r, b); }},
        {"InvertRect", [](HDC d, HBRUSH, const POINT*, const RECT& r, HRGN) { InvertRect(d, &r); }},
        {"LineTo",
         [](HDC d, HBRUSH, const POINT*, const RECT&, HRGN) {
             MoveToEx(d, 1, 1, nullptr);
             LineTo(d, 40, 20);
         }},
        {"Rectangle", [](HDC d, HBRUSH, const POINT*, const RECT&, HRGN) { Rectangle(d, 2, 2, 30, 20); }},
        {"Ellipse", [](HDC d, HBRUSH, const POINT*, const RECT&, HRGN) { Ellipse(d, 2, 2, 30, 20); }},
        {"Polygon", [](HDC d, HBRUSH, const POINT* p, const RECT&, HRGN) { Polygon(d, p, 3); }},
        {"SetPixel",
         [](HDC d, HBRUSH, const POINT*, const RECT&, HRGN) { SetPixel(d, 3, 3, PALETTEINDEX(7)); }},
        {"FillRgn", [](HDC d, HBRUSH b, const POINT*, const RECT&, HRGN r) { FillRgn(d, r, b); }},
    };
    // Each kind is drawn once on the screen DC, where the present count must grow, and once in
    // memory, where it must stay the same.
    for (const auto& kind : kinds) {
        int presents = Headless::PresentCount();
        kind.draw(dc, brush, triangle, box, region);
        EXPECT_GT(Headless::PresentCount(), presents) << kind.name << " on the screen";
        presents = Headless::PresentCount();
        kind.draw(memory, brush, triangle, box, region);
        EXPECT_EQ(Headless::PresentCount(), presents) << kind.name << " in memory";
    }
    // Clipped away entirely, a fill changes nothing to show.
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    // An empty clip region clips every pixel, so the fill draws nothing and must not present.
    SelectClipRgn(dc, none);
    int presents = Headless::PresentCount();
    FillRect(dc, &box, brush);
    EXPECT_EQ(Headless::PresentCount(), presents);
    SelectClipRgn(dc, nullptr);
    DeleteObject(none);
    DeleteObject(region);
    DeleteObject(brush);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(Gdi, ABackgroundPaletteMapsToTheHardwareColours)
{
    // Every entry of this palette is the same red (250, 0, 0), so any index drawn through it
    // should come out reddish.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(buf.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) log->palPalEntry[i] = {250, 0, 0, 0};
    HPALETTE red = CreatePalette(log);
    const auto before = Headless::HardwarePalette();

    // SelectPalette returns the palette it replaces, which is the fixture's master palette. TRUE
    // forces it into the background.
    ASSERT_EQ(SelectPalette(dc, red, TRUE), palette);
    // A background palette takes no hardware entries: RealizePalette reports zero changed and the
    // hardware table stays byte-identical.
    EXPECT_EQ(RealizePalette(dc), 0u);
    const auto after = Headless::HardwarePalette();
    EXPECT_EQ(std::memcmp(after.data(), before.data(), 256 * sizeof(PALETTEENTRY)), 0);
    // Index 100 of the red palette is matched to the nearest existing hardware colour. The
    // hardware entry that shows up on screen must be mostly red.
    SetPixel(dc, 0, 0, PALETTEINDEX(100));
    const PALETTEENTRY shown = before[Headless::ScreenIndex(0, 0)];
    EXPECT_GT(shown.peRed, 128);
    EXPECT_LT(shown.peGreen + shown.peBlue, 128);

    // Selected for the foreground, the same palette takes the hardware.
    SelectPalette(dc, red, FALSE);
    // In the foreground the palette claims hardware entries, so the count is positive and entry
    // 100, which is not reserved, becomes the red.
    EXPECT_GT(RealizePalette(dc), 0u);
    EXPECT_EQ(Headless::HardwarePalette()[100].peRed, 250);
    // The master palette is put back and realised before the red one is deleted, because a
    // selected palette cannot be deleted and TearDown expects the fixture palette.
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    DeleteObject(red);
}

TEST_F(Gdi, ColourReferencesResolveThroughTheSelectedPalette)
{
    // Each colour is filled as a solid brush into pixel (0, 0), and the palette index that ends up
    // there is compared. PALETTEINDEX selects directly, while PALETTERGB and RGB go through colour
    // matching against the selected palette.
    const struct {
        COLORREF colour;
        int index;
    } cases[] = {
        {PALETTEINDEX(5), 5},         {PALETTERGB(111, 95, 167), 29},
        {PALETTERGB(0, 255, 0), 250}, {RGB(226, 226, 0), 183},
        {PALETTERGB(0, 35, 0), 31},   {PALETTEINDEX(0x2300), 0},  // beyond the palette
    };
    // A fresh brush per case is deleted right after use, so cases do not share brush state.
    for (const auto& c : cases) {
        HBRUSH b = CreateSolidBrush(c.colour);
        RECT r{0, 0, 1, 1};
        FillRect(dc, &r, b);
        EXPECT_EQ(Headless::ScreenIndex(0, 0), c.index) << std::hex << c.colour;
        DeleteObject(b);
    }
}

TEST_F(Gdi, ClipRegionKeepsFillsInside)
{
    // A triangle less a rectangle, as the skin clips its frames.
    POINT tri[] = {{0, 0}, {40, 0}, {0, 40}};
    // The polygon covers the triangle x + y < 40. Subtracting the 10x10 corner leaves a
    // non-rectangular region, so CombineRgn reports COMPLEXREGION.
    HRGN poly = CreatePolygonRgn(tri, 3, ALTERNATE);
    HRGN hole = CreateRectRgn(0, 0, 10, 10);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // The empty rectangle only serves as the destination handle that CombineRgn overwrites.
    ASSERT_EQ(CombineRgn(clip, poly, hole, RGN_DIFF), COMPLEXREGION);
    SelectClipRgn(dc, clip);
    RECT all{0, 0, 640, 480};
    HBRUSH b = CreateSolidBrush(PALETTEINDEX(50));
    FillRect(dc, &all, b);
    SelectClipRgn(dc, nullptr);
    // Every pixel in the 45x45 area must be lit exactly where PtInRegion says the clip contains
    // it, so the fill and the region test agree pixel by pixel.
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 45; ++x) {
            bool inside = PtInRegion(clip, x, y);
            ASSERT_EQ(Headless::ScreenIndex(x, y) == 50, inside) << x << "," << y;
        }
    // (15, 5) lies in the triangle outside the hole, (5, 5) lies in the hole, and (30, 30) is past
    // the diagonal since 30 + 30 > 40.
    EXPECT_TRUE(PtInRegion(clip, 15, 5));
    EXPECT_FALSE(PtInRegion(clip, 5, 5));
    EXPECT_FALSE(PtInRegion(clip, 30, 30));
    for (HGDIOBJ o : {(HGDIOBJ)poly, (HGDIOBJ)hole, (HGDIOBJ)clip, (HGDIOBJ)b}) DeleteObject(o);
}

TEST_F(Gdi, AnisotropicMappingRoundsToNearest)
{
    // Device = viewport origin + logical * viewport extent / window extent. For x that is 150/100,
    // for y it is -150/100 from 150, so logical y 0 maps to 150 and 100 maps to 0.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, -100, nullptr);
    SetViewportExtEx(dc, 150, 150, nullptr);
    SetViewportOrgEx(dc, 0, 150, nullptr);
    POINT p[] = {{0, 0}, {1, 0}, {100, 100}, {33, 50}};
    // Worked values: x 1 gives 1.5, rounded to 2; x 33 gives 49.5, rounded to 50; y 50 gives 150 -
    // 75 = 75.
    LPtoDP(dc, p, 4);
    EXPECT_EQ(p[0].y, 150);
    EXPECT_EQ(p[1].x, 2);  // 1.5 rounds away from zero
    EXPECT_EQ(p[2].x, 150);
    EXPECT_EQ(p[2].y, 0);
    EXPECT_EQ(p[3].x, 50);  // 49.5
    EXPECT_EQ(p[3].y, 75);
}

TEST_F(Gdi, DrawTextVerticalCentringNeedsSingleLine)
{
    // The default font is a 16-pixel cell with 8-pixel average width. The DrawText checks below
    // depend on these figures.
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAveCharWidth, 8);

    // Returns the first and last screen rows in the given area that hold ink of index 37, or {-1,
    // -1} when there is none.
    auto inkRows = [](int x0, int x1, int y0, int y1) {
        std::pair<int, int> r{-1, -1};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Headless::ScreenIndex(x, y) == 37) {
                    if (r.first < 0) r.first = y;
                    r.second = y;
                }
        return r;
    };
    SetTextColor(dc, PALETTEINDEX(37));
    SetBkMode(dc, TRANSPARENT);
    RECT box{0, 100, 200, 200};
    // With DT_SINGLELINE, the 16-pixel line is centred in the 100-pixel box at about rows 142 to
    // 157, so the ink must fall between 140 and 160.
    DrawText(dc, "Hi", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    auto centred = inkRows(0, 200, 100, 200);
    EXPECT_GT(centred.first, 140);
    EXPECT_LT(centred.second, 160);

    RECT box2{200, 100, 400, 200};
    // Without DT_SINGLELINE, DT_VCENTER has no effect and the line starts at the top of the box,
    // so the ink begins above row 116.
    DrawText(dc, "Hi", -1, &box2, DT_CENTER | DT_VCENTER);
    auto top = inkRows(200, 400, 100, 200);
    EXPECT_LT(top.first, 116);

    // Centred across: ink lies around the middle column.
    int left = 200, right = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 100; y < 200; ++y)
            if (Headless::ScreenIndex(x, y) == 37) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Only the left box is scanned. Its ink spans are averaged and must sit within 3 pixels of the
    // box's centre column 100.
    EXPECT_NEAR((left + right) / 2.0, 100, 3);
}

TEST_F(Gdi, DrawTextCalcRectAndWordBreak)
{
    RECT r{0, 0, 1000, 0};
    // DT_CALCRECT only measures: three 8-pixel characters give right = 24 and one line gives
    // height 16.
    int h = DrawText(dc, "abc", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(r.right, 24);
    RECT w{0, 0, 40, 0};  // five characters a line
    // 40 pixels fit five characters, so "aa bb" fills the first line and "cc dd" the second: 2 *
    // 16 = 32.
    h = DrawText(dc, "aa bb cc dd", -1, &w, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 32);  // "aa bb" / "cc dd"
    RECT cut{0, 0, 24, 0};
    h = DrawText(dc, "abcdefgh", -1, &cut, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 16);  // a word wider than the line stays on it and is cut
    RECT pre{0, 0, 1000, 0};
    // Without DT_NOPREFIX the ampersand is not drawn, so only "File" is measured: 4 * 8 = 32.
    DrawText(dc, "&File", -1, &pre, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(pre.right, 32);
    RECT tab{0, 0, 1000, 0};
    // Tabs expand to stops every 8 average characters (64 pixels). "a" ends at 8, the tab jumps to
    // 64, and "b" ends at 72.
    DrawText(dc, "a\tb", -1, &tab, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_EQ(tab.right, 72);
}

// Whatever the zoom, each destination pixel (x, y) of the rectangle shows
// source pixel (sx + x * sw / dw, sy + y * sh / dh) through the colour table
// when that lies inside the picture, and pixels outside the picture, the
// screen or the clip region are left alone: the 1:1 and doubled copies the
// game makes every frame follow the same rule as any other stretch.
TEST_F(Gdi, StretchesTakeTheNearestSourcePixelAtAnyZoom)
{
    constexpr int kW = 37, kH = 23;
    // Indices come from (x*7 + y*31) % 250 + 1, which is always 1..250. Reversed through the table
    // they become 5..254, so index 0 on screen always means the blit left that pixel untouched.
    std::vector<BYTE> px(size_t(kW * kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px[size_t(y * kW + x)] = BYTE((x * 7 + y * 31) % 250 + 1);
    struct Case {
        const char* name;
        int x, y, w, h, sx, sy, sw, sh;
    };
    // Negative source offsets reach outside the picture and off-screen destinations exceed the
    // 640x480 screen. "mirrored" uses a negative destination width to flip the picture
    // horizontally.
    const Case cases[] = {
        {"1:1", 20, 30, kW, kH, 0, 0, kW, kH},
        {"1:1 part", 95, 95, 20, 12, 5, 3, 20, 12},
        {"1:1 beyond the picture", 50, 200, 30, 30, -6, -4, 30, 30},
        {"1:1 off the screen", -10, 470, 30, 20, 0, 0, 30, 20},
        {"2x", 90, 90, 2 * kW, 2 * kH, 0, 0, kW, kH},
        {"2x beyond the picture", 300, 10, 60, 40, -5, 10, 30, 20},
        {"2x off the screen", 620, -7, 40, 30, 3, 2, 20, 15},
        {"3x", 200, 300, 3 * kW, 3 * kH, 0, 0, kW, kH},
        {"shrunk", 400, 300, 20, 10, 0, 0, kW, kH},
        {"mirrored", 450, 100, -kW, kH, 0, 0, kW, kH},
    };
    // The second table reverses the indices, so the copy must translate.
    for (bool reversed : {false, true}) {
        // The top-down DIB is rebuilt for each pass so the reversed table does not leak into the
        // unreversed pass.
        Dib d = MakeDib(kW, kH, px, true, DIB_PAL_COLORS);
        if (reversed)
            for (int i = 0; i < 256; ++i) reinterpret_cast<WORD*>(d.info()->bmiColors)[i] = WORD(255 - i);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", reversed table" : ""));
            // Each case starts from an all-zero screen, so every pixel left untouched must read 0.
            PatBlt(dc, 0, 0, 640, 480, BLACKNESS);
            // The excluded 10x30 rectangle is scoped by SaveDC/RestoreDC, so the clip applies only
            // to this blit and is gone before the screen is read back.
            SaveDC(dc);
            ExcludeClipRect(dc, 100, 100, 110, 130);
            StretchDIBits(dc, c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh, d.bits(), d.info(), DIB_PAL_COLORS,
                          SRCCOPY);
            RestoreDC(dc, -1);
            const std::vector<BYTE> shown = Headless::ScreenIndices();
            int x0 = c.x, w = c.w, drawn = 0;
            // For a mirrored destination the rectangle spans x + w to x. Source columns are then
            // taken from the far end, as col uses w - 1 - i.
            if (w < 0) x0 += w, w = -w;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    BYTE want = 0;
                    const int i = x - x0, j = y - c.y;
                    const bool clipped = x >= 100 && x < 110 && y >= 100 && y < 130;
                    if (i >= 0 && i < w && j >= 0 && j < c.h && !clipped) {
                        // Example for "2x": destination column i = 5 takes source column 5 * 37 /
                        // 74 = 2 by integer division. For "shrunk", i = 19 takes 19 * 37 / 20 =
                        // 35.
                        const int col = c.sx + (c.w < 0 ? w - 1 - i : i) * c.sw / w,
                                  row = c.sy + j * c.sh / c.h;
                        if (col >= 0 && col < kW && row >= 0 && row < kH) {
                            const BYTE v = px[size_t(row * kW + col)];
                            want = reversed ? BYTE(255 - v) : v;
                        }
                    }
                    // Counting non-zero expectations makes sure every case actually draws
                    // something. Otherwise a blit that drew nothing would pass.
                    drawn += want != 0;
                    ASSERT_EQ(shown[size_t(y * 640 + x)], want) << "at " << x << ", " << y;
                }
            EXPECT_GT(drawn, 0);
        }
    }
}

TEST_F(Gdi, CanvasBlitsCopyIndicesInBothOrientations)
{
    for (bool bottomUp : {false, true}) {
        // The headless WinG switch decides which DIB orientation WinGRecommendDIBFormat
        // recommends.
        Headless::SetWinGBottomUp(bottomUp);
        std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 1024);
        auto* info = reinterpret_cast<BITMAPINFO*>(buf.data());
        ASSERT_TRUE(WinGRecommendDIBFormat(info));
        // The recommended format is one pixel high, with the sign giving the orientation: positive
        // for bottom-up, negative for top-down.
        EXPECT_EQ(info->bmiHeader.biHeight, bottomUp ? 1 : -1);
        info->bmiHeader.biWidth = 8;
        // Multiplying by 4 keeps the sign, making the canvas four rows high in the recommended
        // orientation.
        info->bmiHeader.biHeight *= 4;
        HDC canvas = WinGCreateDC();
        void* bits = nullptr;
        HBITMAP bm = WinGCreateBitmap(canvas, info, &bits);
        ASSERT_TRUE(bm && bits);
        HGDIOBJ old = SelectObject(canvas, bm);
        // Row r from the top holds 120 + r in either orientation.
        for (int r = 0; r < 4; ++r) {
            // Bottom-up memory stores the top row last, so top row r goes to stored row 3 - r.
            int stored = bottomUp ? 3 - r : r;
            std::memset(static_cast<BYTE*>(bits) + stored * 8, 120 + r, 8);
        }
        WinGBitBlt(dc, 0, 0, 8, 4, canvas, 0, 0);
        // Doubling 8x4 into 16x8 makes each source row cover screen rows 2r and 2r + 1, checked at
        // both ends of the doubled width.
        WinGStretchBlt(dc, 50, 0, 16, 8, canvas, 0, 0, 8, 4);
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(Headless::ScreenIndex(3, r), 120 + r);
            EXPECT_EQ(Headless::ScreenIndex(50 + 15, 2 * r), 120 + r);
            EXPECT_EQ(Headless::ScreenIndex(50, 2 * r + 1), 120 + r);
        }
        SelectObject(canvas, old);
        EXPECT_TRUE(DeleteObject(bm));
        DeleteDC(canvas);
    }
}

TEST_F(Gdi, SelectedObjectsCannotBeDeleted)
{
    // Pen deletion follows the GDI ownership rules: a selected object cannot be deleted, and a
    // stock object is never destroyed.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    // Deleting fails while the pen is still selected into the DC.
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    // The handle is already gone, so a second delete fails.
    EXPECT_FALSE(DeleteObject(pen));
    // Deleting a stock object reports success, but the object stays valid, as GetObjectType shows
    // next.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), DWORD(OBJ_PEN));
}

TEST_F(Gdi, ShapesStayInsideTheirRectangle)
{
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(60));
    // PS_INSIDEFRAME keeps the 5-pixel outline inside the bounding rectangle, so no shape may
    // paint outside its box.
    HPEN pen = CreatePen(PS_INSIDEFRAME, 5, PALETTEINDEX(61));
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    Rectangle(dc, 10, 10, 50, 40);
    Ellipse(dc, 100, 10, 140, 40);
    RoundRect(dc, 200, 10, 240, 40, 10, 10);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // Each box is checked with a 10-pixel margin on either side. Every pixel outside the box must
    // read 0.
    for (int left : {10, 100, 200}) {
        RECT box{left, 10, left + 40, 40};
        for (int y = 0; y < 60; ++y)
            for (int x = left - 10; x < left + 50; ++x) {
                bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                if (!in) {
                    ASSERT_EQ(Headless::ScreenIndex(x, y), 0) << x << "," << y;
                }
            }
    }
    // The 5-pixel frame covers 10..14 from the box's corner, and the brush starts at 15.
    EXPECT_EQ(Headless::ScreenIndex(10, 10), 61);  // frame
    EXPECT_EQ(Headless::ScreenIndex(14, 14), 61);
    EXPECT_EQ(Headless::ScreenIndex(15, 15), 60);  // interior
    EXPECT_EQ(Headless::ScreenIndex(120, 25), 60);
    EXPECT_EQ(Headless::ScreenIndex(100, 10), 0);  // an ellipse leaves its corners
    DeleteObject(brush);
    DeleteObject(pen);
}

// With no pen the outline that would have covered the right and bottom
// edges is gone, and the interior alone is one pixel shorter each way;
// callers that want a filled rectangle with a null pen add one to make up.
TEST_F(Gdi, RectangleWithANullPenFillsOnePixelLessRightAndBottom)
{
    struct Case {
        bool pen;
        RECT shape;
        RECT covered;
    };
    // Each case gives the shape drawn and the rectangle it must cover exactly. With a null pen the
    // cover shrinks by one pixel on the right and bottom, and 1-pixel-thin shapes then cover
    // nothing.
    const Case cases[] = {
        {true, {10, 10, 30, 20}, {10, 10, 30, 20}},
        {false, {10, 10, 30, 20}, {10, 10, 29, 19}},
        {true, {40, 10, 43, 13}, {40, 10, 43, 13}},
        {false, {40, 10, 43, 13}, {40, 10, 42, 12}},
        {true, {50, 10, 51, 11}, {50, 10, 51, 11}},
        {false, {50, 10, 51, 11}, {50, 10, 50, 10}},
        {false, {60, 10, 62, 11}, {60, 10, 60, 10}},
        // Corners given the other way round are put in order first.
        {false, {90, 30, 70, 10}, {70, 10, 89, 29}},
    };
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(60)), blank = CreateSolidBrush(PALETTEINDEX(0));
    HPEN solid = CreatePen(PS_SOLID, 1, PALETTEINDEX(61));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    for (const Case& c : cases) {
        RECT wipe{0, 0, 100, 40};
        // The 100x40 test area is wiped to index 0 before each case, so any non-zero pixel was
        // painted by this Rectangle.
        FillRect(dc, &wipe, blank);
        HGDIOBJ oldPen = SelectObject(dc, c.pen ? solid : GetStockObject(NULL_PEN));
        Rectangle(dc, c.shape.left, c.shape.top, c.shape.right, c.shape.bottom);
        SelectObject(dc, oldPen);
        // Starts as an inverted box so the first lit pixel sets every edge. Without any lit pixel
        // it stays inverted, which is why the edge check needs area > 0.
        RECT found{100, 40, 0, 0};
        int lit = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                if (Headless::ScreenIndex(x, y) != 0) {
                    found = RECT{std::min(found.left, LONG(x)), std::min(found.top, LONG(y)),
                                 std::max(found.right, LONG(x + 1)), std::max(found.bottom, LONG(y + 1))};
                    ++lit;
                }
        const RECT& want = c.covered;
        // An empty covered rectangle gives area 0, so lit must also be 0 in those cases.
        int area = (want.right - want.left) * (want.bottom - want.top);
        std::string name = std::string(c.pen ? "pen " : "null pen ") + std::to_string(c.shape.left) + "," +
                           std::to_string(c.shape.top) + "," + std::to_string(c.shape.right) + "," +
                           std::to_string(c.shape.bottom);
        EXPECT_EQ(lit, area) << name;
        // By value: a RECT is packed, and the checks take references.
        auto edges = [](const RECT& r) { return std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}; };
        if (area > 0) {
            EXPECT_EQ(edges(found), edges(want)) << name;
        }
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    DeleteObject(blank);
    DeleteObject(solid);
}

// Every closed shape without a pen is only its interior, the shape of
// [l, r - 1) x [t, b - 1): exactly what a pen of the brush's colour draws
// for the rectangle one pixel smaller on the right and at the bottom. A
// polygon's fill leaves out its right and bottom edges by itself and keeps
// its size.
TEST_F(Gdi, ShapesWithANullPenFillOnePixelLessRightAndBottom)
{
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(60)), blank = CreateSolidBrush(PALETTEINDEX(0));
    HPEN same = CreatePen(PS_SOLID, 1, PALETTEINDEX(60));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const RECT area{0, 0, 40, 24};
    // Wipes the area, draws with the given pen, and renders the result as '#'/'.' rows. Trailing
    // blanks are trimmed so two pictures compare as strings.
    auto picture = [&](HGDIOBJ pen, const std::function<void()>& draw) {
        FillRect(dc, &area, blank);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        draw();
        SelectObject(dc, oldPen);
        std::vector<std::string> rows;
        for (int y = area.top; y < area.bottom; ++y) {
            std::string row;
            for (int x = area.left; x < area.right; ++x) row += Headless::ScreenIndex(x, y) ? '#' : '.';
            // Trailing blanks and blank rows at the end are left out.
            row.erase(row.find_last_not_of('.') + 1);
            rows.push_back(row);
        }
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    };
    const struct {
        const char* name;
        std::function<void(int, int, int, int)> draw;
    } shapes[] = {
        {"Rectangle", [&](int l, int t, int r, int b) { Rectangle(dc, l, t, r, b); }},
        {"Ellipse", [&](int l, int t, int r, int b) { Ellipse(dc, l, t, r, b); }},
        {"RoundRect", [&](int l, int t, int r, int b) { RoundRect(dc, l, t, r, b, 6, 4); }},
    };
    // Boxes run from large down to 2x2, so the rule must hold even where the shrunk outline
    // degenerates.
    const RECT boxes[] = {{2, 2, 30, 20}, {5, 3, 12, 9}, {1, 1, 4, 3}, {3, 3, 5, 5}};
    for (const auto& shape : shapes)
        for (const RECT& box : boxes) {
            const std::string name = std::string(shape.name) + " " + std::to_string(box.left) + "," +
                                     std::to_string(box.top) + "," + std::to_string(box.right) + "," +
                                     std::to_string(box.bottom);
            // bare is the shape filled with no pen. outlined is the same shape one pixel smaller,
            // drawn with a pen of the brush's colour. The two pictures must match.
            const auto bare = picture(GetStockObject(NULL_PEN),
                                      [&] { shape.draw(box.left, box.top, box.right, box.bottom); });
            const auto outlined =
                picture(same, [&] { shape.draw(box.left, box.top, box.right - 1, box.bottom - 1); });
            EXPECT_EQ(bare, outlined) << name;
            EXPECT_FALSE(bare.empty()) << name;
        }

    // Small pictures of the rule.
    using Rows = std::vector<std::string>;
    // Rectangle(1, 1, 6, 5) with no pen fills x 1..4 and y 1..3, that is [1, 5) x [1, 4): four
    // rows of four, after the empty first row.
    EXPECT_EQ(picture(GetStockObject(NULL_PEN), [&] { Rectangle(dc, 1, 1, 6, 5); }),
              (Rows{"", ".####", ".####", ".####"}));
    EXPECT_EQ(picture(GetStockObject(NULL_PEN), [&] { Ellipse(dc, 1, 1, 8, 7); }),
              (Rows{"", "..####", ".######", ".######", ".######", "..####"}));
    EXPECT_EQ(picture(same, [&] { Ellipse(dc, 1, 1, 8, 7); }),
              (Rows{"", "...###", ".#######", ".#######", ".#######", ".#######", "...###"}));
    EXPECT_EQ(picture(GetStockObject(NULL_PEN), [&] { RoundRect(dc, 1, 1, 9, 7, 4, 4); }),
              (Rows{"", "..#####", ".#######", ".#######", ".#######", "..#####"}));
    const POINT square[] = {{1, 1}, {6, 1}, {6, 5}, {1, 5}};
    // A polygon fill leaves out its right and bottom edges. (1,1)-(6,5) fills five columns by four
    // rows, and adding the pen adds the sixth column and fifth row.
    EXPECT_EQ(picture(GetStockObject(NULL_PEN), [&] { Polygon(dc, square, 4); }),
              (Rows{"", ".#####", ".#####", ".#####", ".#####"}));
    EXPECT_EQ(picture(same, [&] { Polygon(dc, square, 4); }),
              (Rows{"", ".######", ".######", ".######", ".######", ".######"}));
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    DeleteObject(blank);
    DeleteObject(same);
}

TEST_F(Gdi, ScreenshotBytesAreReproducible)
{
    RECT r{5, 5, 60, 60};
    HBRUSH b = CreateSolidBrush(PALETTEINDEX(40));
    FillRect(dc, &r, b);
    DeleteObject(b);
    // Both screenshots go to the test temp directory and capture the same unchanged screen.
    std::string a = ::testing::TempDir() + "shot_a.png", c = ::testing::TempDir() + "shot_b.png";
    ASSERT_TRUE(Headless::Screenshot(a));
    ASSERT_TRUE(Headless::Screenshot(c));
    auto read = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(f), {});
    };
    auto bytesA = read(a);
    EXPECT_GT(bytesA.size(), 100u);
    // Identical bytes mean the encoder output depends only on the screen contents. The size check
    // rules out empty or failed files.
    EXPECT_EQ(bytesA, read(c));
}

TEST(GdiDevice, ReportsAnEightBitPaletteDisplay)
{
    // The default screen reports an 8-bit palette device with 256 entries, 20 of them reserved.
    // The DC argument is null because the device is global.
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 8);
    EXPECT_TRUE(GetDeviceCaps(nullptr, RASTERCAPS) & RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(nullptr, SIZEPALETTE), 256);
    EXPECT_EQ(GetDeviceCaps(nullptr, NUMRESERVED), 20);
    // Changing the headless screen depth must change what GetDeviceCaps reports, including
    // dropping the palette capability below 8 bits.
    Headless::SetScreenBitsPerPixel(4);
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 4);
    EXPECT_FALSE(GetDeviceCaps(nullptr, RASTERCAPS) & RC_PALETTE);
}

}  // namespace

// An outline font whose units per em were damaged from 2048 to 16 draws
// every glyph 128 times too large: such glyphs are left out rather than
// walked pixel by pixel.
TEST_F(Gdi, OutsizedOutlineGlyphsAreLeftOut)
{
    // Reads the whole system DejaVu Sans Mono file into memory. The size check catches a missing
    // or empty file before any header is read.
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
    std::vector<char> ttf{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(ttf.size(), 12u);
    // TrueType fields are big-endian. be32 combines two be16 reads.
    auto be16 = [&](size_t at) { return unsigned(BYTE(ttf[at])) << 8 | BYTE(ttf[at + 1]); };
    auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
    size_t head = 0;
    // The table count is at offset 4, and 16-byte table records start at offset 12. Each record
    // has its tag first and the table offset at +8, which finds the 'head' table.
    for (unsigned i = 0; i < be16(4); ++i)
        if (std::memcmp(&ttf[12 + 16 * i], "head", 4) == 0) head = be32(12 + 16 * i + 8);
    ASSERT_NE(head, 0u);
    const std::string damaged = testing::TempDir() + "outsized.ttf";
    // unitsPerEm is the big-endian 16-bit field at head + 18. Writing 0x0010 sets it to 16, so
    // each glyph is scaled 2048 / 16 = 128 times larger.
    ttf[head + 18] = 0;
    ttf[head + 19] = 16;
    std::ofstream(damaged, std::ios::binary).write(ttf.data(), std::streamsize(ttf.size()));

    // The damaged copy must still load as one face, so the test covers drawing rather than
    // refusal.
    ASSERT_EQ(AddFontResource(damaged.c_str()), 1);
    HFONT font = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans Mono");
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, PALETTEINDEX(37));
    SetBkMode(dc, TRANSPARENT);
    // Any ink of index 37 anywhere in the scanned 600x400 area would mean the outsized glyph was
    // drawn.
    TextOut(dc, 20, 20, "W", 1);
    int ink = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) ink += Headless::ScreenIndex(x, y) == 37;
    EXPECT_EQ(ink, 0);
    SelectObject(dc, old);
    DeleteObject(font);
    EXPECT_TRUE(RemoveFontResource(damaged.c_str()));
}

// A damaged outline font is sized by the cell asked for, whatever its own
// figures say (this one's ascent and descent would make its em thousands of
// pixels, taking seconds and gigabytes to draw), and a ".fot" whose name runs to its end without
// a NUL is refused rather than read past.
TEST_F(Gdi, DamagedOutlineFontsKeepToTheCellOrAreRefused)
{
    // AddFontResource returns the number of faces added, so 0 means the file was refused.
    EXPECT_EQ(AddFontResource("tests/gdi/data/fot_name_without_nul.fot"), 0);
    const char* damaged = "tests/gdi/data/ppem_from_tiny_ascent.ttf";
    ASSERT_EQ(AddFontResource(damaged), 1);
    // Each cell height is drawn at y 470, near the screen's bottom, and the ink's vertical extent
    // is measured from a black screen.
    for (int cell : {12, 16, 40}) {
        HFONT font = CreateFont(cell, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "scoreboard");
        HGDIOBJ old = SelectObject(dc, font);
        RECT all{0, 0, 640, 480};
        FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
        SetTextColor(dc, PALETTEINDEX(3));
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 100, 470, "80", 2);
        int top = 480, bottom = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (Headless::ScreenIndex(x, y) == 3) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // Its glyphs are drawn at most as large as a sound glyph of the cell
        // may be (eight times), not at the em its figures ask for.
        EXPECT_GE(bottom, 0) << cell;
        // bottom >= 0 requires some ink to appear, and the height bound is eight times the
        // requested cell.
        EXPECT_LE(bottom - top + 1, 8 * cell) << cell;
        SelectObject(dc, old);
        DeleteObject(font);
    }
    EXPECT_TRUE(RemoveFontResource(damaged));
}

namespace {

TEST(FontFiles, DamagedBitmapFontsAreRefused)
{
    struct Case {
        const char* file;
        int faces;
    };
    const Case cases[] = {
        {"tests/gdi/data/good.fon", 1},
        {"tests/gdi/data/last_below_first.fon", 0},  // the glyph count would wrap
        {"tests/gdi/data/huge_glyph.fon", 0},        // 65535 x 65535, far beyond its bytes
        {"tests/gdi/data/shift_64.fon", 0},          // offsets shifted past their width
    };
    // RemoveFontResource succeeds only for a file whose faces were added, so refused files must
    // also fail to be removed.
    for (const Case& c : cases) {
        EXPECT_EQ(AddFontResource(c.file), c.faces) << c.file;
        EXPECT_EQ(RemoveFontResource(c.file), c.faces > 0) << c.file;
    }
}

}  // namespace

namespace {

// The real window's conversion keeps what it converted last: after any
// change of pixels or palette it gives what a full conversion gives.
TEST(ArgbScreen, FollowsEveryChangeOfPixelsAndPalette)
{
    // Works on the global screen buffers directly: pixels holds indices and hardware the palette
    // behind them.
    plat::gdi::Screen& screen = plat::gdi::TheScreen();
    // Reference conversion: each index is looked up in the hardware palette and packed as opaque
    // 0xFFRRGGBB.
    auto full = [&] {
        std::vector<uint32_t> want(screen.pixels.size());
        for (size_t i = 0; i < want.size(); ++i) {
            const PALETTEENTRY& e = screen.hardware[screen.pixels[i]];
            want[i] = 0xFF000000u | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
        }
        return want;
    };
    plat::gdi::ArgbScreen argb;
    auto shown = [&] {
        // Convert returns a pointer to its own buffer, which is copied out so successive calls can
        // be compared.
        const uint32_t* p = argb.Convert(screen);
        return std::vector<uint32_t>(p, p + screen.pixels.size());
    };
    // Fills every pixel with i * 7 % 251 so neighbouring pixels differ before the first
    // conversion.
    for (size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = BYTE(i * 7 % 251);
    EXPECT_EQ(shown(), full());
    // Single pixels at the edges of the blocks it passes over, and a run.
    for (size_t at : {size_t(0), size_t(63), size_t(64), size_t(1000), screen.pixels.size() - 1})
        screen.pixels[at] = BYTE(screen.pixels[at] + 1);
    std::fill(screen.pixels.begin() + 5000, screen.pixels.begin() + 5300, BYTE(9));
    EXPECT_EQ(shown(), full());
    // Only the palette changes here. Entry 9 is used by the filled run, so the converted colours
    // must follow it.
    screen.hardware[9] = PALETTEENTRY{1, 2, 3, 0};
    EXPECT_EQ(shown(), full());
    EXPECT_EQ(shown(), full()) << "nothing changed";
    // The global screen was overwritten directly, so headless state is reset for the tests that
    // follow.
    Headless::Reset();
}

}  // namespace
