/*
 * Tests the skin's non-client layout, hit testing, caption-button press tracking, per-window
 * caption bitmaps and tiled dialog backgrounds. Pure layout tests fill a zeroed SkinState with
 * SkinFlagsFromStyle and then call LayoutSkinNonClient on it. Window tests use the SkinnedWindow
 * fixture, which sets up the skin and the master palette before any skinned window is made.
 * Drawing is checked by comparing the headless screen's palette indices, pixel by pixel, with the
 * pixels of the bitmap that should have been drawn there.
 */
#include "skin.h"

#include <gtest/gtest.h>

#include <vector>

#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "windowtest.h"

namespace {

// One layout row: a window style and menu flag as input, then the flags, client rectangle and
// element count the skin must derive for the given window rectangle.
struct LayoutCase {
    const char* what;
    DWORD style;
    BOOL menu;
    DWORD flags;
    RECT window;
    RECT client;
    int elements;
};

// Each kind of window the program makes, laid out over its window rectangle.
const LayoutCase kLayouts[] = {
    {"main window", MAIN_WINDOW_STYLE, FALSE, 0x82D00, {0, 0, 640, 480}, {20, 20, 640, 480}, 6},
    {"bordered pop-up", WS_POPUP | WS_BORDER, FALSE, 0x6800, {0, 0, 340, 200}, {21, 21, 339, 199}, 4},
    {"preferences",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | 0x100 | 0x1000,
     FALSE,
     0x8F900,
     {0, 0, 400, 300},
     {20, 20, 396, 296},
     6},
    {"frameless screen", WS_POPUP | WS_VISIBLE, FALSE, 0, {0, 0, 620, 460}, {0, 0, 620, 460}, 0},
    {"dialog frame alone", WS_POPUP | WS_DLGFRAME, FALSE, 0xA800, {0, 0, 100, 80}, {20, 20, 96, 76}, 4},
    {"strips and menu",
     WS_CHILD | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL,
     TRUE,
     0x70001,
     {0, 0, 100, 100},
     {0, 0, 85, 85},
     4},
};

// Each row starts from a zeroed state, and the flags are stored before layout because
// LayoutSkinNonClient is given the state that holds them.
TEST(SkinLayout, FlagsAndClientAreaOfEachKindOfWindow)
{
    for (const LayoutCase& c : kLayouts) {
        SkinState s{};
        s.dwFlags = SkinFlagsFromStyle(c.style, c.menu);
        EXPECT_EQ(s.dwFlags, c.flags) << c.what;
        // For the main window, a 640x480 window gives a client rectangle of {20, 20, 640, 480}: a
        // 20-pixel caption row on top, a 20-pixel strip on the left, and nothing on the right or
        // bottom.
        RECT client = LayoutSkinNonClient(&s, c.window);
        EXPECT_TRUE(EqualRect(&client, &c.client)) << c.what << ": " << client.left << "," << client.top
                                                   << "," << client.right << "," << client.bottom;
        EXPECT_EQ(s.nElements, c.elements) << c.what;
    }
}

// On a 640-wide main window, close takes x 620..640 and minimise takes 600..620. The system box
// takes 0..20, the caption fills the gap from 20 to 600, and the strip runs down the left from y
// 20 to 480.
TEST(SkinLayout, MainWindowButtonsFromTheRightAndCaptionBetween)
{
    SkinState s{};
    s.dwFlags = SkinFlagsFromStyle(MAIN_WINDOW_STYLE, FALSE);
    LayoutSkinNonClient(&s, RECT{0, 0, 640, 480});
    struct Want {
        int code;
        RECT rc;
    };
    // The elements array is indexed by hit-test code, so each code reads its own rectangle.
    for (const Want& w : {Want{HTCLOSE, {620, 0, 640, 20}}, Want{HTMINBUTTON, {600, 0, 620, 20}},
                          Want{HTSYSMENU, {0, 0, 20, 20}}, Want{HTCAPTION, {20, 0, 600, 20}},
                          Want{SKIN_ELEMENT_STRIP, {0, 20, 20, 480}}})
        EXPECT_TRUE(EqualRect(&s.elements[w.code].rc, &w.rc)) << "element " << w.code;
    // No frame, no maximise button.
    EXPECT_TRUE(IsRectEmpty(&s.elements[HTBORDER].rc));
    // An empty rectangle marks an element that this style does not have.
    EXPECT_TRUE(IsRectEmpty(&s.elements[HTMAXBUTTON].rc));
}

// Windows made here use the skinned test class, and the skin and palette are set up first so that
// creation and painting find them.
class SkinnedWindow : public ::testing::Test {
   protected:
    void SetUp() override
    {
        SetUpSkin();
        UseMasterPalette();
    }
    HWND Make(int x, int y, int w, int h, DWORD style = MAIN_WINDOW_STYLE | WS_VISIBLE)
    {
        return CreateWindowEx(0, SkinnedTestClass(), "", style, x, y, w, h, nullptr, nullptr,
                              GetModuleHandle(nullptr), nullptr);
    }
    // MAKELPARAM packs the screen point into two 16-bit halves, the form WM_NCHITTEST expects.
    static int Hit(HWND window, int x, int y)
    {
        return static_cast<int>(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)));
    }
    // Drains the queue, keeping WM_SYSCOMMAND undispatched so that a posted close or minimise is
    // only recorded. Every other message is dispatched, which lets pending paints run.
    static std::vector<MSG> Posted(HWND window)
    {
        std::vector<MSG> out;
        MSG msg;
        while (PeekMessage(&msg, window, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_SYSCOMMAND)
                out.push_back(msg);
            else
                DispatchMessage(&msg);
        }
        return out;
    }
};

TEST_F(SkinnedWindow, StripsTheSystemMenuAndHitsItsElements)
{
    HWND w = Make(0, 0, 640, 480);
    ASSERT_TRUE(w);
    // The skin takes WS_SYSMENU out of the style, because it draws its own system box.
    EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_SYSMENU, 0);
    RECT client;
    GetClientRect(w, &client);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    // The client origin sits at screen (20, 20), past the caption and the strip, which leaves a
    // client area of 620x460.
    EXPECT_EQ(origin.x, 20);
    EXPECT_EQ(origin.y, 20);
    EXPECT_EQ(client.right, 620);
    EXPECT_EQ(client.bottom, 460);
    // The window is at the origin, so these screen points are also window coordinates.
    EXPECT_EQ(Hit(w, 630, 10), HTCLOSE);
    EXPECT_EQ(Hit(w, 610, 10), HTMINBUTTON);
    EXPECT_EQ(Hit(w, 300, 10), HTCAPTION);
    EXPECT_EQ(Hit(w, 10, 10), HTSYSMENU);
    EXPECT_EQ(Hit(w, 10, 300), SKIN_ELEMENT_STRIP);
    EXPECT_EQ(Hit(w, 300, 300), HTCLIENT);
}

// The point comes as two signed halves: a window partly left of and above
// the screen's origin still hits its own elements.
TEST_F(SkinnedWindow, HitTestOfAWindowLeftOfAndAboveTheOrigin)
{
    // Moved by (-100, -50), close spans screen x 520..540 and y -50..-30, the caption spans x
    // -80..500, and the system box spans -100..-80. The client area begins at (-80, -30).
    HWND w = Make(-100, -50, 640, 480);
    ASSERT_TRUE(w);
    EXPECT_EQ(Hit(w, 530, -40), HTCLOSE);
    EXPECT_EQ(Hit(w, -50, -40), HTCAPTION);
    EXPECT_EQ(Hit(w, -90, -40), HTSYSMENU);
    EXPECT_EQ(Hit(w, -90, 100), SKIN_ELEMENT_STRIP);
    EXPECT_EQ(Hit(w, -70, -20), HTCLIENT);
}

// Only the hit code in wParam changes between steps, while the point stays on the close button. So
// the outcome follows the code that each message carries.
TEST_F(SkinnedWindow, CaptionButtonPressesPostTheirCommandOnlyWhenReleasedOnThem)
{
    struct Step {
        UINT message;
        int code;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<WPARAM> posted;
    };
    const Case cases[] = {
        {"click on close", {{WM_NCLBUTTONDOWN, HTCLOSE}, {WM_NCLBUTTONUP, HTCLOSE}}, {SC_CLOSE}},
        {"dragged off close",
         {{WM_NCLBUTTONDOWN, HTCLOSE}, {WM_NCMOUSEMOVE, HTCLIENT}, {WM_NCLBUTTONUP, HTCLIENT}},
         {}},
        {"dragged off and back",
         {{WM_NCLBUTTONDOWN, HTCLOSE},
          {WM_NCMOUSEMOVE, HTNOWHERE},
          {WM_NCMOUSEMOVE, HTCLOSE},
          {WM_NCLBUTTONUP, HTCLOSE}},
         {SC_CLOSE}},
        {"minimise", {{WM_NCLBUTTONDOWN, HTMINBUTTON}, {WM_NCLBUTTONUP, HTMINBUTTON}}, {SC_MINIMIZE}},
        {"double click on the system box", {{WM_NCLBUTTONDBLCLK, HTSYSMENU}}, {SC_CLOSE}},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, so no press is left over from an earlier case.
        HWND w = Make(0, 0, 640, 480);
        for (const Step& s : c.steps) SendMessage(w, s.message, s.code, MAKELPARAM(630, 10));
        std::vector<WPARAM> posted;
        for (const MSG& m : Posted(w)) posted.push_back(m.wParam);
        EXPECT_EQ(posted, c.posted) << c.what;
        // The press mask must be clear after every sequence, including those that post nothing.
        EXPECT_EQ(GetSkinState(w)->dwPressedMask, 0u) << c.what;
        DestroyWindow(w);
    }
}

// The caption that a window gives through the query is drawn in place of
// the skin's own.
TEST_F(SkinnedWindow, CaptionFromTheQueryIsDrawn)
{
    // Static, so the capture-less lambda below can reach it and still convert to a window
    // procedure pointer.
    static HGLOBAL own = nullptr;
    own = LoadDIBRes(GetModuleHandle(nullptr), MAKEINTRESOURCE(13008));
    NormalizeColorTableRes(static_cast<LPBITMAPINFOHEADER>(LockResource(own)));
    auto proc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // Answers the bitmap query for index 0 by writing the handle through lp; every message,
        // the query included, then goes on to SkinWndProc.
        if (m == WM_SKIN_QUERY_BITMAP && wp == 0) *reinterpret_cast<HGLOBAL*>(lp) = own;
        return SkinWndProc(w, m, wp, lp);
    };
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "OwnCaption";
    RegisterClass(&wc);
    HWND mine = CreateWindowEx(0, "OwnCaption", "", MAIN_WINDOW_STYLE | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                               nullptr, GetModuleHandle(nullptr), nullptr);
    HWND plain = Make(0, 0, 640, 480, WS_BORDER | WS_VISIBLE);
    // Moved to y 100 so that its caption, one pixel inside the border, starts at (1, 101) without
    // overlapping the first window.
    SetWindowPos(plain, nullptr, 0, 100, 640, 100, SWP_NOZORDER);
    HGLOBAL generic = GetSkinElementBitmap(HTCAPTION, 0);
    ASSERT_TRUE(own && generic);
    // Passing no window drains and dispatches the queue for all of the thread's windows, so both
    // windows paint before the screen is read.
    Posted(nullptr);
    int ownDiffers = 0, genericDiffers = 0;
    // The caption of the window at (0, 0) starts at x 20; the bordered one's
    // at x 1, y 101.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 18; ++y) {
            // Compares a 200x18 region of each caption with its source bitmap.
            ownDiffers += Headless::ScreenIndex(20 + x, y) != BitmapPixel(own, x, y);
            genericDiffers += Headless::ScreenIndex(1 + x, 101 + y) != BitmapPixel(generic, x, y);
        }
    EXPECT_EQ(ownDiffers, 0);
    EXPECT_EQ(genericDiffers, 0);
    DestroyWindow(mine);
    UnregisterClass("OwnCaption", GetModuleHandle(nullptr));
}

// A window's own caption replaces the skin's for that window only: the
// skin's shared bitmap stays in its table for every other window.
TEST_F(SkinnedWindow, ReplacingACaptionLeavesTheSharedBitmapAlone)
{
    HGLOBAL shared = GetSkinElementBitmap(HTCAPTION, 0);
    ASSERT_TRUE(shared);
    HWND first = Make(0, 0, 640, 480);
    HGLOBAL title = LoadDIBRes(GetModuleHandle(nullptr), MAKEINTRESOURCE(13002));
    EXPECT_EQ(SetCaptionBitmaps(first, 0, title, nullptr), 1);
    // A second identical call still reports success.
    EXPECT_EQ(SetCaptionBitmaps(first, 0, title, nullptr), 1);
    EXPECT_EQ(GetSkinState(first)->elements[HTCAPTION].hBitmapA, title);
    // A null second bitmap leaves the B slot holding the skin's bitmap for index 1.
    EXPECT_EQ(GetSkinState(first)->elements[HTCAPTION].hBitmapB, GetSkinElementBitmap(HTCAPTION, 1));
    HWND second = Make(0, 0, 640, 480);
    EXPECT_EQ(GetSkinState(second)->elements[HTCAPTION].hBitmapA, shared);
    auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(shared));
    // The shared bitmap keeps its own header dimensions after another window's caption has been
    // replaced.
    EXPECT_EQ(header->biWidth, 617);
    EXPECT_EQ(header->biHeight, 20);
    // A window that is not skinned has nothing to replace.
    HWND plain = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Returns 0 when the window has no skin state.
    EXPECT_EQ(SetCaptionBitmaps(plain, 0, title, nullptr), 0);
}

// The tile's pattern stays fixed to the client origin however the update
// rectangle falls.
TEST_F(SkinnedWindow, TiledDialogBackgroundFollowsTheClientOrigin)
{
    // A WS_POPUP with no border, so its client origin is the window corner (30, 40), which the
    // offsets in differs assume.
    HWND dlg = CreateWindowEx(0, SKIN_DIALOG_CLASS, "", WS_POPUP | WS_VISIBLE | SKIN_STYLE_TILED, 30, 40, 400,
                              300, nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(GetSkinState(dlg));
    // The dialog hears of each tiling first.
    static int notices = 0;
    notices = 0;
    DLGPROC counter = [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR {
        notices += m == WM_SKIN_TILING;
        return FALSE;
    };
    SetWindowLongPtr(dlg, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(counter));
    // The first paint sends exactly one WM_SKIN_TILING to the dialog procedure.
    UpdateWindow(dlg);
    EXPECT_EQ(notices, 1);
    HGLOBAL tile = LoadDIBRes(GetModuleHandle(nullptr), MAKEINTRESOURCE(21000));
    auto differs = [&](const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += Headless::ScreenIndex(30 + x, 40 + y) != BitmapPixel(tile, x % 128, y % 128);
        return n;
    };
    EXPECT_EQ(differs(RECT{0, 0, 400, 300}), 0);
    // Blank a part and repaint only an odd rectangle inside it.
    HDC dc = GetDC(dlg);
    RECT blank{50, 70, 250, 230};
    FillRect(dc, &blank, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(dlg, dc);
    // Not aligned with the tile or with the blanked area. Its left edge x 77 must take tile column
    // 77, which holds only if the source offset comes from the client origin.
    RECT odd{77, 91, 213, 219};
    InvalidateRect(dlg, &odd, TRUE);
    UpdateWindow(dlg);
    // Only the repainted rectangle is checked; the rest of the blanked area stays black.
    EXPECT_EQ(differs(odd), 0);
    DestroyWindow(dlg);
}

// A dialog procedure that answers a colour message with a brush of its own
// gets it to the control; any other answer (TRUE, FALSE) leaves the skin's.
TEST_F(SkinnedWindow, DialogMayAnswerAColourMessageWithItsOwnBrush)
{
    HWND dlg = CreateWindowEx(0, SKIN_DIALOG_CLASS, "", WS_POPUP | SKIN_STYLE_TILED, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandle(nullptr), nullptr);
    ASSERT_TRUE(dlg);
    static HBRUSH own = nullptr;
    static INT_PTR answer = 0;
    own = CreateSolidBrush(RGB(1, 2, 3));
    DLGPROC proc = [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR {
        return m == WM_CTLCOLOREDIT ? answer : FALSE;
    };
    SetWindowLongPtr(dlg, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    HDC dc = GetDC(dlg);
    // The skin's own brush for static controls, which must be non-zero.
    LRESULT skin = SendMessage(dlg, WM_CTLCOLORSTATIC, WPARAM(dc), 0);
    EXPECT_NE(skin, 0);
    for (INT_PTR a : {INT_PTR(own), INT_PTR(TRUE), INT_PTR(FALSE)}) {
        answer = a;
        // Only the procedure's own brush is passed through. TRUE and FALSE both give the same
        // brush that the skin gave for the static message.
        EXPECT_EQ(SendMessage(dlg, WM_CTLCOLOREDIT, WPARAM(dc), 0), a == INT_PTR(own) ? a : skin) << a;
    }
    ReleaseDC(dlg, dc);
    DestroyWindow(dlg);
    // Deleted only after the dialog is gone, so it is never freed while still in use.
    DeleteObject(own);
}

TEST(SkinTiling, PartsCoverTheRectangleFromTheSourceOffset)
{
    SetUpSkin();
    UseMasterPalette();
    HDC screen = GetDC(nullptr);
    // The master palette is selected and realized so that screen indices are comparable with the
    // tile's pixels.
    SelectPalette(screen, *GetMasterPaletteSlot(), FALSE);
    RealizePalette(screen);
    // Source offset (200, 300), destination (10, 20), size 300x150. Screen (10, 20) should get
    // tile pixel (200 % 128, 300 % 128) = (72, 44).
    TileDialogBackground(screen, 200, 300, 10, 20, 300, 150);
    ReleaseDC(nullptr, screen);
    HGLOBAL tile = LoadDIBRes(GetModuleHandle(nullptr), MAKEINTRESOURCE(21000));
    int differs = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            differs +=
                Headless::ScreenIndex(10 + x, 20 + y) != BitmapPixel(tile, (200 + x) % 128, (300 + y) % 128);
    EXPECT_EQ(differs, 0);
    // Pixels just past the right edge (x 310) and just below the bottom (y 170) stay 0, so nothing
    // is drawn outside the rectangle.
    EXPECT_EQ(Headless::ScreenIndex(310, 20), 0);
    EXPECT_EQ(Headless::ScreenIndex(10, 170), 0);
}

}  // namespace
