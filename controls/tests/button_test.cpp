// CC20Button: faces, state, auto-repeat, hit masks and notices.
#include <algorithm>
#include <string>
#include <vector>

#include "host.h"
#include "plat/headless_screen.h"
#include "yantic32.h"

namespace {

using ctltest::At;
using ctltest::Codes;
using ctltest::ControlsTest;
using ctltest::Notes;
using ctltest::RunScript;

// The pixel rows the last painter call received; Drawn clears it before each paint.
std::vector<BYTE> gSeen;
bool gPainted = false;

BOOL Recorder(HWND, WORD, LPPAINTSTRUCT, LPBYTE picture)
{
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(picture);
    // Copies only the padded pixel rows after the 1064-byte header and table, so comparisons with
    // FacePixels ignore the header.
    gSeen.assign(picture + 1064, picture + 1064 + ((h->biWidth + 3) & ~3) * h->biHeight);
    gPainted = true;
    return 1;
}

// The composed picture a paint of the button hands its painter (empty
// when nothing is painted).
std::vector<BYTE> Drawn(HWND button)
{
    // The painter hook is swapped in only around one forced, immediate paint and then restored, so
    // other paints in the test are not recorded.
    LPCCDEFAULTDATA d = nullptr;
    CCGetDefault(&d);
    auto saved = d->lpOnBitBtnPaint;
    d->lpOnBitBtnPaint = Recorder;
    gSeen.clear();
    gPainted = false;
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);
    d->lpOnBitBtnPaint = saved;
    return gSeen;
}

std::vector<BYTE> FacePixels(int id)
{
    // Loads the face from the library already loaded in the process; an absent id gives an empty
    // vector.
    LPBYTE face = LoadDIB(GetModuleHandle("YANTIC32"), MAKEINTRESOURCE(id));
    if (!face) return {};
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(face);
    return std::vector<BYTE>(face + 1064, face + 1064 + ((h->biWidth + 3) & ~3) * h->biHeight);
}

TEST_F(ControlsTest, AutoRepeatButtonHeldSendsARepeatEvery200ms)
{
    HWND b = Make("CC20Button", "Repeat", CCBS_AUTOREPEAT | BS_PUSHBUTTON, 100, 100, 26, 22, 77);
    ASSERT_NE(b, nullptr);
    // The button is held for 1100 ms. At one repeat per 200 ms that is five repeats (1100 / 200 =
    // 5.5), and the release then adds the single BN_CLICKED.
    RunScript("down " + At(110, 110) + "\nafter 1100 up " + At(110, 110));
    EXPECT_EQ(Codes(77),
              (std::vector<int>{CWN_REPEAT, CWN_REPEAT, CWN_REPEAT, CWN_REPEAT, CWN_REPEAT, BN_CLICKED}));
}

TEST_F(ControlsTest, StateBitsAndTheStyleThatFreezesThem)
{
    HWND frozen = Make("CC20Button", "Frozen", CCBS_NOSTATE | BS_CHECKBOX, 10, 10, 100, 16, 1);
    HWND check = Make("CC20Button", "Check", BS_CHECKBOX, 10, 40, 100, 16, 2);
    SendMessage(frozen, BM_SETCHECK, 1, 0);
    SendMessage(frozen, BM_SETSTATE, 1, 0);
    SendMessage(check, BM_SETCHECK, 1, 0);
    // With CCBS_NOSTATE, both BM_SETCHECK and BM_SETSTATE leave the frozen box reading unchecked
    // and with no state bits in its low nibble.
    EXPECT_EQ(SendMessage(frozen, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(frozen, BM_GETSTATE, 0, 0) & 0xF, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The state word carries the creation style's upper bits.
    EXPECT_EQ(SendMessage(frozen, BM_GETSTATE, 0, 0) & 0xFFF0, CCBS_NOSTATE);
}

TEST_F(ControlsTest, TheFaceFollowsTheState)
{
    // 1116 has no disabled face, 10000 has one; neither has a focus face.
    struct {
        int id;
        bool checked, focused, disabled;
        int face;
    } const cases[] = {
        {1116, false, false, false, 1116},  {1116, true, false, false, 2116},
        {1116, true, false, true, 2116},    {1116, false, true, false, 1116},
        {1116, false, false, true, 1116},   {10000, true, false, true, 12000},
        {10000, false, false, true, 12000}, {10000, false, true, false, 10000},
    };
    for (const auto& c : cases) {
        // The control id chooses the faces, so each case creates a fresh button with its own id.
        HWND b = Make("CC20Button", "", CCBS_BITMAP | BS_CHECKBOX, 10, 10, 100, 40, c.id);
        ASSERT_NE(b, nullptr);
        if (c.checked) SendMessage(b, BM_SETCHECK, 1, 0);
        if (c.focused) SetFocus(b);
        if (c.disabled) EnableWindow(b, FALSE);
        EXPECT_EQ(Drawn(b), FacePixels(c.face)) << c.id << " " << c.checked << c.focused << c.disabled;
        DestroyWindow(b);
    }
}

// What the window shows on the screen once painted again, row by row.
std::vector<BYTE> Repainted(HWND w)
{
    // The window is repainted at once, then its screen palette indices are read row by row, so
    // entry i lies in column i % width.
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    RECT r;
    GetWindowRect(w, &r);
    std::vector<BYTE> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(Headless::ScreenIndex(x, y));
    return out;
}

// A modeless dialog whose background is the stripes and that leaves the
// buttons' colour message to the default (the system's grey brush), as the
// game's dialogs do.
INT_PTR CALLBACK StripedDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    // wParam is read as a device context only for the two messages that carry one.
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (msg == WM_ERASEBKGND) {
        ctltest::PaintStripes(dlg, dc);
        return TRUE;
    }
    if (msg == WM_CTLCOLORBTN) {
        // Realises the master palette on the button's context but returns FALSE, so the default
        // handling still supplies the brush.
        SelectPalette(dc, ctltest::MasterPal(), FALSE);
        RealizePalette(dc);
    }
    return FALSE;
}

HWND StripedDialogAt(HWND owner, int x, int y, int w, int h)
{
    // All 32 bytes are zero apart from the style, so the template also declares no items.
    // DLGTEMPLATE must sit on a four-byte boundary, hence alignas(4).
    alignas(4) BYTE block[32]{};  // the header, then no menu, class or title
    auto* t = reinterpret_cast<DLGTEMPLATE*>(block);
    t->style = WS_POPUP | WS_VISIBLE;
    HWND dlg = CreateDialogIndirectParam(GetModuleHandle(nullptr), t, owner, StripedDialog, 0);
    // The template gives no position or size, so the dialog is placed after creation.
    SetWindowPos(dlg, nullptr, x, y, w, h, SWP_NOZORDER);
    return dlg;
}

// Tab onto a check box shows a dotted rectangle around its text, over the
// parent's own background; Tab away takes it off again, pixel for pixel.
// Space toggles the box; the arrows move along a group of radio buttons,
// checking each.
TEST_F(ControlsTest, TabShowsTheFocusOfACheckBoxAndTakesItAway)
{
    constexpr int kTop = 200;
    HWND dlg = StripedDialogAt(host_, 0, kTop, 400, 100);
    ASSERT_NE(dlg, nullptr);
    auto make = [dlg](const char* text, DWORD style, int x, int y, int id) {
        return CreateWindowEx(0, "CC20Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, 120,
                              20, dlg, reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandle(nullptr),
                              nullptr);
    };
    HWND kick = make("Kickers", BS_AUTOCHECKBOX, 11, 10, 1),
         punt = make("Punters", BS_AUTOCHECKBOX, 11, 40, 2);
    HWND run = make("Run", BS_AUTORADIOBUTTON | WS_GROUP, 200, 10, 3),
         pass = make("Pass", BS_AUTORADIOBUTTON, 200, 40, 4);
    // Focus starts on the second box so that Shift+Tab moves it back onto the first.
    SetFocus(punt);
    UpdateWindow(dlg);
    ctltest::Drain();
    const std::vector<BYTE> plain = Repainted(kick);
    RunScript("key TAB shift");
    ASSERT_EQ(GetFocus(), kick);
    const std::vector<BYTE> focused = Repainted(kick);
    RECT r;
    GetWindowRect(kick, &r);
    const int width = r.right - r.left;
    int changed = 0, left = width, right = 0;
    // Collects the count of differing pixels and the leftmost and rightmost columns where the
    // focused capture differs.
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] == focused[i]) continue;
        ++changed;
        left = std::min(left, int(i) % width);
        right = std::max(right, int(i) % width);
    }
    EXPECT_GT(changed, 40);  // a dotted rectangle
    // Changes starting past column 14 lie right of the check square, around the text.
    EXPECT_GT(left, 14);     // around the text, not the box
    EXPECT_GT(right, left + 40);
    // Right of the text, the parent's stripes, focused or not.
    for (const auto* shown : {&plain, &focused})
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = right + 1; x < width; ++x)
                ASSERT_EQ((*shown)[size_t(y * width + x)], ctltest::Stripe(r.left + x)) << x << "," << y;
    // Tab forward returns the focus to the second box, and the first must then match its unfocused
    // capture exactly.
    RunScript("key TAB");
    EXPECT_EQ(GetFocus(), punt);
    EXPECT_EQ(Repainted(kick), plain);
    RunScript("key TAB shift\nkey SPACE");
    EXPECT_EQ(SendMessage(kick, BM_GETCHECK, 0, 0), BST_CHECKED);
    RunScript("key SPACE");
    EXPECT_EQ(SendMessage(kick, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessage(run, BM_SETCHECK, BST_CHECKED, 0);
    // From the first box, two Tabs reach the checked radio button that opens the group. Down then
    // moves to the next radio, which checks it and clears the first.
    RunScript("key TAB\nkey TAB\nkey DOWN");
    EXPECT_EQ(GetFocus(), pass);
    EXPECT_EQ(SendMessage(pass, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(run, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    DestroyWindow(dlg);
}

// A focused button whose faces have no focus picture shows the focus as a
// dotted rectangle inside its edge, and only while it has the focus.
TEST_F(ControlsTest, AFocusedButtonWithoutAFocusFaceShowsTheFocus)
{
    // Face 1116 has no focus picture, as the face test above shows, so focus must be drawn as a
    // rectangle.
    HWND b = Make("CC20Button", "", CCBS_BITMAP | BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 100, 40, 1116);
    ASSERT_NE(b, nullptr);
    auto screen = [b] { return Repainted(b); };
    const std::vector<BYTE> plain = screen();
    SetFocus(b);
    const std::vector<BYTE> focused = screen();
    RECT r;
    GetWindowRect(b, &r);
    const int width = r.right - r.left;
    int changed = 0, top = 0, bottom = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] == focused[i]) continue;
        ++changed;
        // Changes are scanned in row order, so the first change fixes top and the last fixes
        // bottom; a top of 3 puts the rectangle three rows inside the edge.
        const int y = int(i) / width;
        top = changed == 1 ? y : top;
        bottom = y;
    }
    EXPECT_GT(changed, 40);  // a dotted rectangle inside the face's edge
    EXPECT_EQ(top, 3);
    EXPECT_GT(bottom, top + 4);
    SetFocus(nullptr);
    // Removing the focus must restore the unfocused pixels exactly.
    EXPECT_EQ(screen(), plain);
    DestroyWindow(b);
}

TEST_F(ControlsTest, FacesByNameAndNamesTooLongToUse)
{
    LPCCDEFAULTDATA d = nullptr;
    CCGetDefault(&d);
    auto loader = d->lpButtonLoadRes;
    // With no loader, the faces come from the window text. Assets_test shows that the
    // COMBOBOXBTN_D and COMBOBOXBTN_U names match bitmaps 30030 and 31030.
    d->lpButtonLoadRes = nullptr;  // faces by window text only
    HWND named = Make("CC20Button", "COMBOBOXBTN", CCBS_BITMAP | BS_CHECKBOX, 10, 10, 15, 18, 500);
    std::string huge(300, 'X');
    // A 300-character name still creates the window, but no face is found, so Drawn stays empty.
    HWND longName = Make("CC20Button", huge.c_str(), CCBS_BITMAP | BS_CHECKBOX, 40, 10, 15, 18, 501);
    d->lpButtonLoadRes = loader;
    EXPECT_EQ(Drawn(named), FacePixels(30030));
    SendMessage(named, BM_SETCHECK, 1, 0);
    EXPECT_EQ(Drawn(named), FacePixels(31030));
    ASSERT_TRUE(IsWindow(longName));
    EXPECT_TRUE(Drawn(longName).empty());
    // A reload by a name far longer than any buffer finds nothing and
    // writes nothing past its end.
    d->lpButtonLoadRes = nullptr;
    SendMessage(named, CWM_RELOADBITMAPS, 0, reinterpret_cast<LPARAM>(huge.c_str()));
    d->lpButtonLoadRes = loader;
    // After a reload by a name that matches nothing, the button has no face to paint.
    EXPECT_TRUE(Drawn(named).empty());
}

TEST_F(ControlsTest, ReloadingADefaultFacedButtonTakesTheDefaultsAgain)
{
    // A check box without CCBS_BITMAP uses the library's default face 30003; a reload by another
    // name keeps that face.
    HWND check = Make("CC20Button", "Check", BS_CHECKBOX, 10, 10, 100, 16, 3);
    EXPECT_EQ(Drawn(check), FacePixels(30003));
    SendMessage(check, CWM_RELOADBITMAPS, 0, reinterpret_cast<LPARAM>("Other"));
    EXPECT_EQ(Drawn(check), FacePixels(30003));
    HWND group = Make("CC20Button", "", BS_GROUPBOX, 10, 40, 100, 60, 4);
    EXPECT_FALSE(Drawn(group).empty());
}

TEST_F(ControlsTest, ThePainterTakesOnlyWholeCheckRadioAndGroupStyles)
{
    // The painter is taken straight from the library's exports so that its own return value can be
    // checked for each style.
    auto paint = reinterpret_cast<decltype(&OnBitBtnPaint)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandle("YANTIC32"), "OnBitBtnPaint")));
    ASSERT_NE(paint, nullptr);
    struct {
        DWORD style;
        BOOL painted;
    } const cases[] = {
        {BS_AUTOCHECKBOX, 1},
        {BS_AUTOCHECKBOX | CCBS_AUTOREPEAT, 0},
        {BS_RADIOBUTTON, 1},
        {BS_GROUPBOX, 1},
        {BS_PUSHBUTTON, 0},
        {BS_DEFPUSHBUTTON, 0},
        {CCBS_BITMAP | BS_CHECKBOX, 0},
    };
    LPBYTE picture = CCCreateDIB(14, 14);
    for (const auto& c : cases) {
        HWND b = Make("CC20Button", "Text", c.style, 10, 10, 100, 16, 9);
        PAINTSTRUCT ps{};
        ps.hdc = GetDC(b);
        // Passes the button's first extra-bytes word as the WORD argument. Only check, radio and
        // group styles without CCBS_AUTOREPEAT or CCBS_BITMAP report that they painted.
        EXPECT_EQ(paint(b, GetWindowWord(b, 0), &ps, picture), c.painted) << std::hex << c.style;
        ReleaseDC(b, ps.hdc);
        DestroyWindow(b);
    }
    CCFreeDIB(picture);
}

TEST_F(ControlsTest, FocusFromElsewhereIsSharedWithTheParent)
{
    HWND shares = Make("CC20Button", "", CCBS_PARENTFOCUS | BS_PUSHBUTTON, 10, 10, 26, 22, 11);
    HWND plain = Make("CC20Button", "", BS_PUSHBUTTON, 40, 10, 26, 22, 12);
    SetFocus(plain);
    Notes().clear();
    // With CCBS_PARENTFOCUS, taking focus from another window sends the parent one WM_SETFOCUS
    // whose wParam is the window that lost focus. The button still reports BST_FOCUS.
    SetFocus(shares);
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Notes()[0].msg, UINT(WM_SETFOCUS));
    EXPECT_EQ(Notes()[0].wParam, reinterpret_cast<WPARAM>(plain));
    EXPECT_TRUE(SendMessage(shares, BM_GETSTATE, 0, 0) & BST_FOCUS);
    Notes().clear();
    // Focus leaving the sharing button produces no notice at all.
    SetFocus(plain);
    EXPECT_TRUE(Notes().empty());
}

// Set by the test before the button is created, so that MaskedFaces can hand it over as the hit
// mask.
LPBYTE gMask = nullptr;
// Ignores the id and gives face 1047 (72 by 24) with no pushed, disabled or focus face.
BOOL MaskedFaces(int, LPBYTE* normal, LPBYTE* pushed, LPBYTE* disabled, LPBYTE* focus, LPBYTE* mask)
{
    *normal = LoadDIB(GetModuleHandle("YANTIC32"), MAKEINTRESOURCE(1047));
    *pushed = *disabled = *focus = nullptr;
    *mask = gMask;
    return 1;
}

TEST_F(ControlsTest, HitMaskDecidesWhereTheButtonIs)
{
    gMask = CCCreateDIB(72, 24);  // left half off, right half on
    for (int y = 0; y < 24; ++y)
        for (int x = 36; x < 72; ++x) *CCGetDIBPixel(gMask, x, y) = 1;
    LPCCDEFAULTDATA d = nullptr;
    CCGetDefault(&d);
    auto loader = d->lpButtonLoadRes;
    d->lpButtonLoadRes = MaskedFaces;
    // At 100,100, screen point 110,110 falls in the mask's zero left half, and 160,110 in its
    // right half. Point 180,130 is 80,30 in the button, beyond the 72 by 24 mask.
    HWND b = Make("CC20Button", "", CCBS_BITMAP | CCBS_HITNOTIFY | BS_PUSHBUTTON, 100, 100, 72, 24, 1047);
    d->lpButtonLoadRes = loader;
    ctltest::Drain();
    Notes().clear();
    EXPECT_EQ(SendMessage(b, WM_NCHITTEST, 0, MAKELONG(110, 110)), HTNOWHERE);
    ctltest::Drain();
    // A point where the mask is zero is reported as HTNOWHERE and sends the parent nothing.
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(SendMessage(b, WM_NCHITTEST, 0, MAKELONG(160, 110)), HTCLIENT);
    EXPECT_EQ(SendMessage(b, WM_NCHITTEST, 0, MAKELONG(180, 130)), HTNOWHERE);  // past the mask
    ctltest::Drain();
    // The hit inside and the hit past the mask together yield exactly one WM_PARENTNOTIFY. Its
    // wParam packs the control id with WM_NCHITTEST.
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Notes()[0].msg, UINT(WM_PARENTNOTIFY));
    EXPECT_EQ(Notes()[0].wParam, WPARAM(MAKELONG(1047, WM_NCHITTEST)));
    DestroyWindow(b);
    CCFreeDIB(gMask);
}

}  // namespace
