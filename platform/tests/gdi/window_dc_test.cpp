/*
 * Checks window device contexts on the headless screen: own-DC classes keep their handle and
 * drawing state, common DCs start fresh, drawing is clipped by windows above, palette realisation
 * notifies every top-level window, and erase and DrawText follow a flipped mapping. Every class
 * registered here uses Proc, which logs the windows named by WM_PALETTECHANGED into the shared
 * paletteChangedBy. Pixels are read back with Headless::ScreenIndex in screen coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "plat/windows.h"

namespace {

// Shared by every window through Proc and never emptied by it, so a test that reads it clears it
// first.
std::vector<HWND> paletteChangedBy;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PALETTECHANGED) paletteChangedBy.push_back(reinterpret_cast<HWND>(wp));
    return DefWindowProc(hwnd, msg, wp, lp);
}

void Register(const char* name, UINT style)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

HWND Popup(const char* cls, int x, int y, int w, int h)
{
    return CreateWindowEx(0, cls, "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

HPALETTE RampPalette()
{
    // LOGPALETTE already holds one PALETTEENTRY, so 255 more give room for the 256 entries set
    // below.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(buf.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    // Red equals the index, so entry 100 has red 100, which the palette test reads back from the
    // hardware palette.
    for (int i = 0; i < 256; ++i) log->palPalEntry[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    return CreatePalette(log);
}

TEST(WindowDC, OwnDCKeepsItsStateCommonDCStartsFresh)
{
    Register("OwnDCWindow", CS_OWNDC);
    Register("CommonDCWindow", 0);
    HWND own = Popup("OwnDCWindow", 0, 0, 100, 100);
    HWND common = Popup("CommonDCWindow", 200, 0, 100, 100);

    HDC a = GetDC(own);
    SetTextColor(a, RGB(128, 0, 255));
    SetBkMode(a, TRANSPARENT);
    SetMapMode(a, MM_ANISOTROPIC);
    ReleaseDC(own, a);
    // Fetched again after release, an own DC must be the same handle with its colour and modes
    // intact.
    HDC b = GetDC(own);
    EXPECT_EQ(a, b);
    EXPECT_EQ(GetTextColor(b), RGB(128, 0, 255));
    EXPECT_EQ(GetBkMode(b), TRANSPARENT);
    EXPECT_EQ(GetMapMode(b), MM_ANISOTROPIC);
    PAINTSTRUCT ps;
    InvalidateRect(own, nullptr, FALSE);
    EXPECT_EQ(BeginPaint(own, &ps), a);
    EndPaint(own, &ps);
    ReleaseDC(own, b);

    HDC c = GetDC(common);
    SetTextColor(c, RGB(128, 0, 255));
    ReleaseDC(common, c);
    HDC d = GetDC(common);
    // A common DC comes back with default state, so the colour set before release is gone and text
    // is black again.
    EXPECT_EQ(GetTextColor(d), RGB(0, 0, 0));
    ReleaseDC(common, d);
}

TEST(WindowDC, DrawingStaysOutOfWindowsAbove)
{
    Register("PlainWindow", 0);
    HWND below = Popup("PlainWindow", 0, 0, 100, 100);
    HWND above = Popup("PlainWindow", 50, 50, 100, 100);
    ASSERT_TRUE(above);
    // Queued messages are dispatched first so that nothing still pending draws over the fill
    // afterwards.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    HDC dc = GetDC(below);
    RECT all{0, 0, 100, 100};
    HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, b);
    DeleteObject(b);
    ReleaseDC(below, dc);
    // (60,60) lies inside the window above, which starts at (50,50); column 100 is one past the
    // last column of the window below.
    BYTE red = Headless::ScreenIndex(10, 10);
    EXPECT_NE(Headless::ScreenIndex(60, 60), red);  // covered by the window above
    EXPECT_EQ(Headless::ScreenIndex(99, 10), red);
    EXPECT_NE(Headless::ScreenIndex(100, 10), red);  // outside the window
}

TEST(WindowDC, ForegroundRealisationTellsEveryTopLevelWindow)
{
    Register("PaletteWindow", 0);
    paletteChangedBy.clear();
    HWND first = Popup("PaletteWindow", 0, 0, 50, 50);
    HWND second = Popup("PaletteWindow", 100, 0, 50, 50);
    SetActiveWindow(second);
    HPALETTE pal = RampPalette();
    HDC dc = GetDC(second);
    SelectPalette(dc, pal, FALSE);
    EXPECT_GT(RealizePalette(dc), 200u);
    EXPECT_EQ(RealizePalette(dc), 0u);  // nothing changes the second time
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    ReleaseDC(second, dc);
    DeleteObject(pal);
    // One notification per top-level window, each naming the window that realised the palette.
    ASSERT_EQ(paletteChangedBy.size(), 2u);  // both top-level windows, once
    EXPECT_EQ(paletteChangedBy[0], second);
    EXPECT_EQ(Headless::HardwarePalette()[100].peRed, 100);
    (void)first;
}

// An own DC that keeps a y-up mapping, as a diagram window does: the default
// erase still covers the whole client area, and text placed at the bottom of
// a rectangle lands inside that rectangle's lower edge.
TEST(WindowDC, EraseAndDrawTextFollowAnUpwardMapping)
{
    WNDCLASS wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "UpwardWindow";
    RegisterClass(&wc);
    HWND w = Popup("UpwardWindow", 20, 10, 100, 80);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    HDC dc = GetDC(w);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 80, nullptr);
    SetViewportExtEx(dc, 100, -80, nullptr);
    SetViewportOrgEx(dc, 50, 40, nullptr);
    // With viewport origin (50,40) and the y extent flipped, logical (-50,40) maps to device (0,0)
    // and (50,-40) to (100,80), so this rectangle covers the whole 100 by 80 client area.
    RECT black{-50, 40, 50, -40};
    FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    for (int y = 10; y < 90; ++y)
        for (int x = 20; x < 120; ++x) ASSERT_EQ(Headless::ScreenIndex(x, y), 255) << x << "," << y;

    FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    RECT box{-50, 0, 50, -30};  // device rows 40 to 70 of the window
    // Bottom-aligned in a box whose device rows end at 70 and centred on column 50, ink must fall
    // in window rows 54 to 69 and columns 42 to 57; screen coordinates add the window origin
    // (20,10).
    DrawText(dc, "Hi", -1, &box, DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_NOPREFIX);
    int inked = 0;
    for (int y = 10; y < 90; ++y)
        for (int x = 20; x < 120; ++x)
            if (Headless::ScreenIndex(x, y) == 255) {
                ++inked;
                EXPECT_GE(y - 10, 70 - 16) << x << "," << y;
                EXPECT_LT(y - 10, 70) << x << "," << y;
                EXPECT_GE(x - 20, 50 - 8) << x << "," << y;
                EXPECT_LT(x - 20, 50 + 8) << x << "," << y;
            }
    EXPECT_GT(inked, 10);
    ReleaseDC(w, dc);
    DestroyWindow(w);
}

}  // namespace
