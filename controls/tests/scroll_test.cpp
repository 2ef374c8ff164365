// CC20Scroll: values, repeats, drags, and what it draws.
#include <string>
#include <vector>

#include "host.h"

namespace {

using ctltest::At;
using ctltest::ControlsTest;
using ctltest::Notes;
using ctltest::RunScript;

std::vector<ctltest::Note> Scrolls()
{
    std::vector<ctltest::Note> out;
    for (const auto& n : Notes())
        if (n.msg == WM_VSCROLL || n.msg == WM_HSCROLL) out.push_back(n);
    return out;
}

TEST_F(ControlsTest, ScrollValuesAndRanges)
{
    HWND bar = Make("CC20Scroll", "", SBS_VERT, 300, 50, 15, 200, 9);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SendMessage(bar, SBM_GETRANGE, 0, 0), MAKELONG(0, 100));  // in the result, not the parameters
    EXPECT_EQ(SendMessage(bar, CWM_SETVALUE, 500, 0), 0);
    EXPECT_EQ(SendMessage(bar, CWM_GETVALUE, 0, 0), 100);
    EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 40, 1), 100);
    SendMessage(bar, CWM_SETRANGE, 10, 20);
    EXPECT_EQ(SendMessage(bar, CWM_GETRANGE, 0, 0), 0x0014000A);
    EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 40);  // a new range does not move the position
    // SetScrollRange takes the range with a redraw as without one.
    for (BOOL redraw : {FALSE, TRUE}) {
        SetScrollRange(bar, SB_CTL, 0, 2 + redraw, redraw);
        EXPECT_EQ(SendMessage(bar, SBM_GETRANGE, 0, 0), MAKELONG(0, 2 + redraw)) << redraw;
    }
}

TEST_F(ControlsTest, HoldingAnArrowNoticesAtThePressThenEvery25msAfter200)
{
    HWND bar = Make("CC20Scroll", "", SBS_VERT, 300, 50, 15, 200, 9);
    RunScript("down " + At(307, 57) + "\nafter 330 up " + At(307, 57));
    auto s = Scrolls();
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s[0].wParam, WPARAM(MAKELONG(SB_LINEUP, 0)));
    EXPECT_EQ(s[0].lParam, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(s[1].ms - s[0].ms, 225u);
    for (size_t i = 2; i < s.size(); ++i) EXPECT_EQ(s[i].ms - s[i - 1].ms, 25u);
    EXPECT_EQ(s.size(), 1u + (330 - 200) / 25);
    EXPECT_EQ(SendMessage(bar, CWM_GETVALUE, 0, 0), 0);  // the bar never moves itself
}

TEST_F(ControlsTest, DraggingTheThumbTracksAndEndsOnlyInsideTheBand)
{
    Make("CC20Scroll", "", SBS_VERT, 300, 50, 15, 200, 9);
    // Released far to the side: tracked, but no end position.
    RunScript("down " + At(307, 70) + "\nafter 10 move " + At(307, 170) + "\nafter 10 move " + At(600, 170) +
              "\nafter 10 up " + At(600, 170));
    auto s = Scrolls();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(LOWORD(s[0].wParam), SB_THUMBTRACK);
    for (const auto& n : s) EXPECT_NE(LOWORD(n.wParam), SB_THUMBPOSITION);
    Notes().clear();
    RunScript("down " + At(307, 70) + "\nafter 10 move " + At(307, 170) + "\nafter 10 up " + At(307, 170));
    s = Scrolls();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(LOWORD(s.back().wParam), SB_THUMBPOSITION);
    int pos = HIWORD(s.back().wParam);
    EXPECT_GT(pos, 40);
    EXPECT_LT(pos, 90);
}

// A thumb dropped stands for the position nearest where it was dropped,
// not the one below it: past the middle of a step is the next step. The
// bar (track 154 pixels, the thumb grabbed 5 into it) has four positions,
// as a list of seven items showing four has.
TEST_F(ControlsTest, AThumbDroppedStandsForTheNearestPosition)
{
    HWND bar = Make("CC20Scroll", "", SBS_VERT, 300, 50, 15, 200, 9);
    SetScrollRange(bar, SB_CTL, 0, 3, FALSE);
    const struct {
        int y;  // where the press is let go, on the screen
        int position;
    } kCases[] = {
        {90, 0},   // 20 of 154: 0.39 of a step
        {100, 1},  // 30: 0.58
        {120, 1},  // 50: 0.97
        {170, 2},  // 100: 1.95
        {210, 3},  // 140: 2.73
        {230, 3},  // past the end of the track
    };
    for (const auto& c : kCases) {
        Notes().clear();
        RunScript("down " + At(307, 70) + "\nafter 60 move " + At(307, c.y) + "\nafter 60 up " + At(307, c.y));
        auto s = Scrolls();
        ASSERT_FALSE(s.empty()) << c.y;
        EXPECT_EQ(LOWORD(s.back().wParam), SB_THUMBPOSITION) << c.y;
        EXPECT_EQ(HIWORD(s.back().wParam), c.position) << c.y;
    }
}

// A press held as a person holds it, on an arrow, the track or the thumb of
// a bar that is a stop of the keyboard, gives that bar the keys, so the keys
// then move it and not the control that had them; a bar that is no stop
// leaves the keys where they were.
TEST_F(ControlsTest, APressOnABarThatIsAStopGivesItTheKeys)
{
    HWND stop = Make("CC20Scroll", "", WS_TABSTOP, 100, 100, 200, 15, 7);
    HWND plain = Make("CC20Scroll", "", 0, 100, 200, 200, 15, 8);
    HWND other = Make("CC20Scroll", "", WS_TABSTOP, 100, 300, 200, 15, 9);
    const struct {
        const char* part;
        int x;     // the press's place along the bar
        int code;  // what the press tells
    } presses[] = {
        {"left arrow", 104, SB_LINELEFT},
        {"right arrow", 295, SB_LINERIGHT},
        {"track", 250, SB_PAGERIGHT},
        {"thumb", 122, -1},
    };
    for (const auto& p : presses)
        for (HWND bar : {stop, plain}) {
            SCOPED_TRACE(std::string(p.part) + (bar == stop ? " of a stop" : " of a bar that is no stop"));
            SendMessage(bar, CWM_SETVALUE, 0, 1);
            SetFocus(other);
            ctltest::Drain();
            Notes().clear();
            RECT r;
            GetWindowRect(bar, &r);
            const std::string at = At(p.x, int(r.top) + 7);
            RunScript("down " + at + "\nafter 120 up " + at);
            const auto s = Scrolls();
            ASSERT_FALSE(s.empty());
            if (p.code >= 0) {
                EXPECT_EQ(LOWORD(s[0].wParam), p.code);
            }
            EXPECT_EQ(GetFocus(), bar == stop ? stop : other);
            // End goes to the bar that has the keys.
            Notes().clear();
            RunScript("key END");
            const auto e = Scrolls();
            ASSERT_EQ(e.size(), 1u);
            EXPECT_EQ(e[0].lParam, reinterpret_cast<LPARAM>(bar == stop ? stop : other));
        }
}

TEST_F(ControlsTest, AnEmptyRangePutsTheThumbAtTheStartAndAHalfBarShowsOnlyArrows)
{
    HWND bar = Make("CC20Scroll", "", SBS_VERT, 300, 50, 15, 200, 9);
    SendMessage(bar, CWM_SETRANGE, 0, 0);
    SendMessage(bar, CWM_SETVALUE, 0, 0);
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    EXPECT_EQ(Headless::ScreenIndex(307, 50 + 15 + 3), 178);  // the thumb's face right below the arrow
    EXPECT_EQ(Headless::ScreenIndex(303, 50 + 7), 170);       // the arrow's plate

    HWND half = Make("CC20Scroll", "", SBS_VERT | CCSBS_HALFSIZE, 350, 50, 11, 22, 10);
    UpdateWindow(half);
    for (int y = 50; y < 72; ++y) {
        BYTE i = Headless::ScreenIndex(355, y);
        EXPECT_TRUE(i == 170 || i == 181 || i == 175 || i == 26) << y << " " << int(i);
    }
}

// What the parent does on the first notice of a press: each keeps the
// button-up from reaching the bar, as the game's own dialogs do.
enum class Reaction {
    Busy,        // a box of its own for 600 ms: the window is disabled meanwhile
    Capture,     // takes the mouse: the release goes to the parent
    CancelMode,  // a modal loop begins and cancels the bar's capture
};
Reaction gReaction;
bool gReacted;

LRESULT CALLBACK ReactingHost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = ctltest::HostProc(hwnd, msg, wParam, lParam);
    const bool notice = msg == WM_VSCROLL || (msg == WM_COMMAND && HIWORD(wParam) == CWN_CHANGE);
    if (!notice || gReacted) return r;
    gReacted = true;
    switch (gReaction) {
        case Reaction::Busy:
            EnableWindow(hwnd, FALSE);
            ctltest::RunFor(600);
            EnableWindow(hwnd, TRUE);
            break;
        case Reaction::Capture:
            SetCapture(hwnd);
            break;
        case Reaction::CancelMode:
            if (HWND c = GetCapture()) SendMessage(c, WM_CANCELMODE, 0, 0);
            break;
    }
    return r;
}

// A press held 400 ms whose release never reaches the bar ends with what
// took it away: one step, not a run to the end of the range.
TEST_F(ControlsTest, AnArrowWhoseReleaseIsLostStepsOnce)
{
    SetWindowLongPtr(host_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ReactingHost));
    struct {
        const char* name;
        const char* cls;
        const char* text;
        DWORD style;
        int width;  // the arrows lie at the right edge of both
        Reaction reaction;
    } const cases[] = {
        {"spin edit, a box on its change", "CC20SpinEdit", "0:100:10:1", 0, 60, Reaction::Busy},
        {"bar, a box on its notice", "CC20Scroll", "", SBS_VERT, 15, Reaction::Busy},
        {"bar, a modal loop cancels it", "CC20Scroll", "", SBS_VERT, 15, Reaction::CancelMode},
        {"bar, the parent takes the mouse", "CC20Scroll", "", SBS_VERT, 15, Reaction::Capture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND control = Make(c.cls, c.text, c.style, 300, 50, c.width, 200, 9);
        ctltest::RunFor(300);
        RECT r;
        GetWindowRect(control, &r);
        const std::string arrow = At(r.right - 5, r.top + 5);
        Notes().clear();
        gReaction = c.reaction;
        gReacted = false;
        RunScript("down " + arrow + "\nafter 400 up " + arrow);
        ctltest::RunFor(400);
        EXPECT_TRUE(gReacted);
        if (c.style)
            EXPECT_EQ(Scrolls().size(), 1u);
        else
            EXPECT_EQ(SendMessage(control, CWM_GETVALUE, 0, 0), 11);
        EXPECT_NE(GetCapture(), control);
        ReleaseCapture();
        DestroyWindow(control);
    }
}

}  // namespace

namespace {

// The pixels of a horizontal bar's track, between its arrows, to see what
// the focus changes on it.
std::vector<BYTE> Track(HWND bar)
{
    RECT r;
    GetWindowRect(bar, &r);
    LPCCDEFAULTDATA d = nullptr;
    CCGetDefault(&d);
    const int arrow = d->nScrollWidth + 1;
    std::vector<BYTE> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + arrow; x < r.right - arrow; ++x) out.push_back(Headless::ScreenIndex(x, y));
    return out;
}

}  // namespace

// A focused bar takes the keys a system bar takes, telling its parent as a
// press of that part would (the position in the high word, the bar itself
// still unmoved), and shows that it has the focus until it loses it.
TEST_F(ControlsTest, AFocusedBarTakesTheKeysAndShowsTheFocus)
{
    HWND across = Make("CC20Scroll", "", WS_TABSTOP, 100, 100, 200, 15, 7);
    HWND down = Make("CC20Scroll", "", SBS_VERT | WS_TABSTOP, 400, 50, 15, 200, 8);
    SendMessage(across, CWM_SETVALUE, 40, 0);
    const struct {
        HWND bar;
        const char* key;
        int code;  // -1: nothing told
    } cases[] = {
        {across, "RIGHT", SB_LINERIGHT},
        {across, "LEFT", SB_LINELEFT},
        {across, "UP", -1},
        {across, "PRIOR", SB_PAGELEFT},
        {across, "NEXT", SB_PAGERIGHT},
        {across, "HOME", SB_LEFT},
        {across, "END", SB_RIGHT},
        {down, "DOWN", SB_LINEDOWN},
        {down, "UP", SB_LINEUP},
        {down, "RIGHT", -1},
        {down, "END", SB_BOTTOM},
        {down, "A", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SendMessage(c.bar, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
        SetFocus(c.bar);
        ctltest::Drain();
        Notes().clear();
        RunScript(std::string("key ") + c.key);
        auto s = Scrolls();
        if (c.code < 0) {
            EXPECT_TRUE(s.empty()) << c.key;
            continue;
        }
        ASSERT_EQ(s.size(), 1u) << c.key;
        EXPECT_EQ(s[0].msg, UINT(c.bar == across ? WM_HSCROLL : WM_VSCROLL)) << c.key;
        EXPECT_EQ(s[0].wParam, WPARAM(MAKELONG(c.code, c.bar == across ? 40 : 0))) << c.key;
        EXPECT_EQ(s[0].lParam, reinterpret_cast<LPARAM>(c.bar)) << c.key;
    }
    EXPECT_EQ(SendMessage(across, CWM_GETVALUE, 0, 0), 40);

    // The focus shows on the bar that has it, and goes with it; a new
    // position drawn keeps it shown.
    SetFocus(host_);
    ctltest::Drain();
    const std::vector<BYTE> plain = Track(across);
    SetFocus(across);
    ctltest::Drain();
    const std::vector<BYTE> focused = Track(across);
    EXPECT_NE(focused, plain);
    SendMessage(across, CWM_SETVALUE, 60, 1);
    SendMessage(across, CWM_SETVALUE, 40, 1);
    ctltest::Drain();
    EXPECT_EQ(Track(across), focused);
    SetFocus(down);
    ctltest::Drain();
    EXPECT_EQ(Track(across), plain);
}
