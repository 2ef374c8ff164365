/*
 * Drives scripted mouse and keyboard input through the headless layer into test windows and checks
 * what reaches them: mouse hooks that watch or swallow messages, double-click timing, client and
 * non-client coordinates, the activation and focus order of a click, disabled windows, capture,
 * key state, last-input time and hit-testing by point. Each test builds windows with the fixture's
 * Top and Child helpers and turns on tracing with Headless::TraceMessages. It then feeds a
 * Headless::Script, pumps the queue with Drain or a GetMessage loop, and reads the result back
 * through Trace or Headless::TracedMessages. Hook state sits in namespace-level globals that the
 * hook procedures and the tests that install them share.
 */
#include "user_test_util.h"

using namespace usertest;

namespace {

// No members of its own; the UserTest base clears Answers before and after each test, so a handler
// set here never leaks into the next test.
class Input : public UserTest {};

// The installed hook's handle, kept global so both hook procedures can hand it to CallNextHookEx;
// each test that sets it also unhooks it.
HHOOK hook;
std::vector<std::pair<UINT, UINT>> hooked;  // message, hit code
// Read by MouseHook: when true, left-button down and up are eaten. It keeps its value across
// tests, so each test that hooks sets it first.
bool swallowDowns;

// Records every HC_ACTION call as (message, hit-test code), then either eats a left-button press
// or passes the call down the chain.
LRESULT CALLBACK MouseHook(int code, WPARAM w, LPARAM l)
{
    auto* mh = reinterpret_cast<MOUSEHOOKSTRUCT*>(l);
    if (code == HC_ACTION) hooked.emplace_back(UINT(w), mh->wHitTestCode);
    // A nonzero return keeps the message from the window; moves are never eaten, so the window
    // still sees the click's WM_MOUSEMOVE.
    if (code == HC_ACTION && swallowDowns && (w == WM_LBUTTONDOWN || w == WM_LBUTTONUP)) return 1;
    return CallNextHookEx(hook, code, w, l);
}

TEST_F(Input, MouseHookThatSwallowsAClickKeepsItFromTheWindow)
{
    HWND w = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    Drain();
    hooked.clear();
    swallowDowns = true;
    // A mouse hook on this thread only; from here on the click's move reaches the window but its
    // down and up do not.
    hook = SetWindowsHookEx(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
    Headless::TraceMessages(w);
    Headless::Script("click 50 60");
    Drain();
    EXPECT_TRUE(Trace(w, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    EXPECT_EQ(Trace(w, {WM_MOUSEMOVE}).size(), 1u);
    // The hook saw all three messages of the click, the two it swallowed included.
    EXPECT_EQ(hooked.size(), 3u);
    UnhookWindowsHookEx(hook);
    // After unhooking, the same click reaches the window. The trace still holds the first click's
    // move, so only button messages are compared.
    Headless::Script("click 50 60");
    Drain();
    EXPECT_EQ(Trace(w, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(Input, CaptureHookSeesClientOverTheCaptureAndNowhereElse)
{
    // The non-client capture of the skinned windows: with the capture set,
    // the hook re-posts each mouse message as its non-client twin.
    HWND w = Top(100, 100, 100, 100, WS_POPUP | WS_VISIBLE);
    Drain();
    // Static because the lambda below has no captures (it must convert to a hook procedure) and so
    // cannot see the local w.
    static HWND target;
    target = w;
    hooked.clear();
    swallowDowns = false;
    // Installed with thread id 0. The hook swallows every mouse message and posts its non-client
    // counterpart to target, with the hook's hit code as wParam.
    hook = SetWindowsHookEx(
        WH_MOUSE,
        [](int code, WPARAM m, LPARAM l) -> LRESULT {
            auto* mh = reinterpret_cast<MOUSEHOOKSTRUCT*>(l);
            hooked.emplace_back(UINT(m), mh->wHitTestCode);
            if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
                // Subtracting 0x160 turns WM_MOUSEMOVE (0x200) into WM_NCMOUSEMOVE (0xA0). The
                // point is the hook's screen point.
                PostMessage(target, UINT(m) - 0x160, mh->wHitTestCode, MAKELPARAM(mh->pt.x, mh->pt.y));
                return 1;
            }
            return CallNextHookEx(hook, code, m, l);
        },
        nullptr, 0);
    SetCapture(w);
    Headless::TraceMessages(w);
    // w covers screen (100,100)-(200,200), so the first move falls inside it and the second
    // outside. With the capture held, the test expects HTCLIENT for the first and HTNOWHERE for
    // the second.
    Headless::Script("move 150 150\nmove 10 10");
    Drain();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (auto& t : Headless::TracedMessages())
        if (t.message == WM_NCMOUSEMOVE) got.emplace_back(t.message, t.wParam);
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_NCMOUSEMOVE, HTCLIENT}, {WM_NCMOUSEMOVE, HTNOWHERE}}));
    UnhookWindowsHookEx(hook);
    ReleaseCapture();
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskAndInTime)
{
    // A window class style, a script, and the button messages the window should see, in order.
    struct Case {
        UINT cls;
        const char* script;
        std::vector<UINT> expect;
    };
    // The first two cases differ only in the pause between clicks: 300 ms gives a double click,
    // 600 ms two single ones. The third moves 10 pixels between clicks and gets none, while a move
    // of (2,1) in the first still pairs. Without CS_DBLCLKS even a scripted double is two plain
    // clicks.
    const Case cases[] = {
        {CS_DBLCLKS, "click 20 20\nafter 300 click 22 21", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {CS_DBLCLKS, "click 20 20\nafter 600 click 20 20", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {CS_DBLCLKS, "click 20 20\nclick 30 20", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {0, "click 20 20 double", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {CS_DBLCLKS, "click 20 20 right double", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}},
    };
    for (const auto& c : cases) {
        Headless::Reset();
        // A fresh window per case, of that case's class style, after the headless state is reset.
        HWND w = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, c.cls);
        Drain();
        Headless::TraceMessages(w);
        ASSERT_TRUE(Headless::Script(c.script));
        // Drain never lets time pass, so the "after" delays need this blocking GetMessage loop
        // until the script reports done.
        while (!Headless::ScriptDone()) {
            MSG m;
            GetMessage(&m, nullptr, 0, 0);
            DispatchMessage(&m);
        }
        Drain();
        auto buttons = Trace(w, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                                 WM_RBUTTONDBLCLK});
        EXPECT_EQ(buttons, c.expect) << c.script;
    }
}

TEST_F(Input, ClientMouseMessagesCarryClientPointsAndKeys)
{
    HWND w = Top(100, 50, 200, 200, WS_POPUP | WS_VISIBLE);
    Drain();
    Headless::TraceMessages(w);
    Headless::Script("key SHIFT\ndown 110 70");  // shift is up again by the click
    Drain();
    for (auto& t : Headless::TracedMessages())
        if (t.message == WM_LBUTTONDOWN) {
            // The window sits at screen (100,50) and the press at (110,70). A WS_POPUP has no
            // frame, so the client point is (10,20).
            EXPECT_EQ(SHORT(LOWORD(t.lParam)), 10);
            EXPECT_EQ(SHORT(HIWORD(t.lParam)), 20);
            // Shift is up again by the press, so wParam carries only MK_LBUTTON.
            EXPECT_EQ(t.wParam, WPARAM(MK_LBUTTON));
        }
    // The button stays down between the separate down and up lines; GetKeyState sets the high bit,
    // which reads as a negative value.
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) < 0);
    Headless::Script("up 110 70");
    Drain();
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) < 0);
}

TEST_F(Input, NonClientMessagesCarryTheHitCodeAndScreenPoint)
{
    // A caption window at screen (100,100), 200 wide; the point (150,110) falls in its caption
    // bar.
    HWND w = Top(100, 100, 200, 150, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    Drain();
    Headless::TraceMessages(w);
    Headless::Script("move 150 110");  // in the caption
    Drain();
    bool seen = false;
    for (auto& t : Headless::TracedMessages())
        if (t.message == WM_NCMOUSEMOVE) {
            seen = true;
            EXPECT_EQ(t.wParam, WPARAM(HTCAPTION));
            // Non-client messages carry the screen point unchanged, not client coordinates.
            EXPECT_EQ(t.lParam, MAKELPARAM(150, 110));
        }
    EXPECT_TRUE(seen);
}

TEST_F(Input, ClickActivatesAndParentsHearOfIt)
{
    HWND a = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    // Child id 5 at (20,20), 50x50, in a at the screen origin, so the click at (30,40) lands on
    // the child.
    HWND child = Child(a, 5, 20, 20, 50, 50);
    HWND b = Top(300, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    Drain();
    // b, created last, is active, so the click must move activation over to a.
    ASSERT_EQ(GetActiveWindow(), b);
    Headless::TraceMessages(a);
    Headless::TraceMessages(child);
    Headless::TraceMessages(b);
    Headless::Script("click 30 40");
    Drain();
    std::vector<std::pair<HWND, UINT>> seq;
    for (auto& t : Headless::TracedMessages())
        if (t.message == WM_MOUSEACTIVATE || t.message == WM_NCACTIVATE || t.message == WM_ACTIVATE ||
            t.message == WM_QUERYNEWPALETTE || t.message == WM_SETFOCUS || t.message == WM_KILLFOCUS ||
            t.message == WM_PARENTNOTIFY || t.message == WM_LBUTTONDOWN)
            if (t.hwnd != a || t.message != WM_MOUSEACTIVATE) seq.emplace_back(t.hwnd, t.message);
    // Expected: the child is asked first, b is deactivated before a is activated, the focus leaves
    // b for a, the parent is told of the press, and only then does the child get the button down.
    std::vector<std::pair<HWND, UINT>> expect = {
        {child, WM_MOUSEACTIVATE}, {b, WM_NCACTIVATE},       {b, WM_ACTIVATE},   {a, WM_NCACTIVATE},
        {a, WM_ACTIVATE},          {a, WM_QUERYNEWPALETTE}, {b, WM_KILLFOCUS},  {a, WM_SETFOCUS},
        {a, WM_PARENTNOTIFY},      {child, WM_LBUTTONDOWN}};
    EXPECT_EQ(seq, expect);
    for (auto& t : Headless::TracedMessages())
        if (t.message == WM_PARENTNOTIFY) {
            EXPECT_EQ(LOWORD(t.wParam), WM_LBUTTONDOWN);
            // a is a frameless popup at the origin, so the point in a's client coordinates equals
            // the click's screen point.
            EXPECT_EQ(t.lParam, MAKELPARAM(30, 40));
        }
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(Input, NoActivateAnswerKeepsTheActiveWindow)
{
    // list is created hidden and shown with SW_SHOWNA, so it is visible without becoming active
    // and main stays the active window.
    HWND list = Top(0, 0, 100, 100, WS_POPUP);
    HWND main = Top(200, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    ShowWindow(list, SW_SHOWNA);
    Answers() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // MA_NOACTIVATE: the click is still delivered, but list is not activated.
        if (m == WM_MOUSEACTIVATE && h == list) return MA_NOACTIVATE;
        return std::nullopt;
    };
    Headless::TraceMessages(list);
    Headless::Script("click 10 10");
    Drain();
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(Trace(list, {WM_LBUTTONDOWN}).size(), 1u);
}

TEST_F(Input, DisabledWindowGetsNoInputAndBeeps)
{
    HWND w = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    // Child at (10,10), 30x30, lying under the click at (20,20), then disabled.
    HWND c = Child(w, 1, 10, 10, 30, 30);
    EnableWindow(c, FALSE);
    Drain();
    Headless::TraceMessages(c);
    Headless::TraceMessages(w);
    Headless::Script("click 20 20");
    Drain();
    EXPECT_TRUE(Trace(c, {WM_LBUTTONDOWN}).empty());
    EXPECT_EQ(Trace(w, {WM_LBUTTONDOWN}).size(), 1u);  // the parent takes a disabled child's clicks
    // With the parent disabled as well, neither the click nor the key reaches it, and the test
    // expects one beep in all.
    EnableWindow(w, FALSE);
    Headless::ClearTrace();
    Headless::Script("click 20 20\nkey A");
    Drain();
    EXPECT_TRUE(Trace(w, {WM_LBUTTONDOWN, WM_KEYDOWN}).empty());
    EXPECT_EQ(Headless::Beeps().size(), 1u);
}

TEST_F(Input, FocusAndCaptureSequences)
{
    HWND w = Top();
    HWND a = Child(w, 1, 0, 0, 10, 10), b = Child(w, 2, 20, 0, 10, 10);
    SetFocus(a);
    Headless::TraceMessages(a);
    Headless::TraceMessages(b);
    // SetFocus returns the window that had the focus. The loser hears WM_KILLFOCUS naming the
    // gainer, then the gainer hears WM_SETFOCUS naming the loser.
    EXPECT_EQ(SetFocus(b), a);
    auto t = Headless::TracedMessages();
    // Only a and b are traced, and the switch sends them these two messages and nothing else.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].hwnd, a);
    EXPECT_EQ(t[0].message, UINT(WM_KILLFOCUS));
    EXPECT_EQ((HWND)t[0].wParam, b);
    EXPECT_EQ(t[1].hwnd, b);
    EXPECT_EQ(t[1].message, UINT(WM_SETFOCUS));
    EXPECT_EQ((HWND)t[1].wParam, a);

    Headless::ClearTrace();
    // SetCapture returns the former capture window: none at first, then a, which is told with
    // WM_CAPTURECHANGED.
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(Trace(a, {WM_CAPTURECHANGED}).size(), 1u);
    Headless::Script("down 300 300");  // far outside: still to the capture, in its client coordinates
    Drain();
    bool got = false;
    for (auto& m : Headless::TracedMessages())
        if (m.hwnd == b && m.message == WM_LBUTTONDOWN) {
            got = true;
            RECT r;
            GetWindowRect(b, &r);
            // b has no frame, so its window left is its client origin: x = 300 - r.left. SHORT
            // keeps a negative coordinate signed.
            EXPECT_EQ(SHORT(LOWORD(m.lParam)), 300 - r.left);
        }
    EXPECT_TRUE(got);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

// A key waiting in the queue goes to the window that has the focus when it
// is read, not the one that had it when the key was pressed: a click just
// before typing moves the focus first.
TEST_F(Input, KeysGoToTheFocusWhenTheyAreRead)
{
    HWND w = Top();
    HWND a = Child(w, 1, 0, 0, 10, 10), b = Child(w, 2, 20, 0, 10, 10);
    SetFocus(a);
    Headless::TraceMessages(a);
    Headless::TraceMessages(b);
    Headless::Script("key A");
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // the script's key is queued
    SetFocus(b);
    Drain();
    EXPECT_EQ(Trace(a, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}).size(), 0u);
    // Down, char, up: Drain translates the key-down into WM_CHAR before the key-up is read.
    EXPECT_EQ(Trace(b, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

// A key held as a person holds it: `key VK down` presses it (modifiers
// first) and `key VK up`, a while later, lets it go (modifiers after it);
// the key reads as down in between. A line asking for both is refused.
TEST_F(Input, AKeyHeldGoesDownAndComesUpOnItsOwnLines)
{
    HWND w = Top();
    SetFocus(w);
    Drain();
    Headless::TraceMessages(w);
    // The down line runs at once; the up line is due 120 ms later and runs only when the clock is
    // advanced.
    ASSERT_TRUE(Headless::Script("key A shift down\nafter 120 key A shift up"));
    Drain();
    // Shift goes down, then A, and the pair translates to one WM_CHAR.
    EXPECT_EQ(Trace(w, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR}));
    EXPECT_LT(GetKeyState('A'), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    // Advance moves the virtual clock; at 60 ms the up line is not yet due.
    Headless::Advance(60);
    Drain();
    EXPECT_LT(GetKeyState('A'), 0) << "still held";
    Headless::Advance(60);
    Drain();
    // At 120 ms A comes up and then shift, adding two key-ups.
    EXPECT_EQ(Trace(w, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
    EXPECT_GE(GetKeyState('A'), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    std::string error;
    // A line asking for both down and up is refused, and the error text names the word "up".
    EXPECT_FALSE(Headless::Script("key A down up", &error));
    EXPECT_NE(error.find("up"), std::string::npos) << error;
}

// The time of the person's last input: a key, a move or a button, as
// GetTickCount read it then; the program's own SetCursorPos is no input.
TEST_F(Input, LastInputIsThePersonsLatestKeyOrMouse)
{
    Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    Drain();
    // cbSize must be set; the checks at the end show that a wrong size, or no structure, is
    // refused.
    LASTINPUTINFO info{sizeof info, 0};
    const struct {
        const char* line;
        bool input;
    } cases[] = {{"key A", true},    {"move 30 40", true}, {"down 50 60", true},
                 {"up 50 60", true}, {"wheel 1", true},    {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "SetCursorPos");
        ASSERT_TRUE(GetLastInputInfo(&info));
        const DWORD before = info.dwTime;
        // 250 ms pass before each input, so a new time always differs from the previous one.
        Headless::Advance(250);
        const DWORD now = GetTickCount();
        if (c.line)
            Headless::Script(c.line);
        else
            SetCursorPos(120, 130);
        Drain();
        ASSERT_TRUE(GetLastInputInfo(&info));
        if (c.input) {
            // The input's time must lie between the clock read just before it and the clock after
            // Drain.
            EXPECT_GE(info.dwTime, now);
            EXPECT_LE(info.dwTime, GetTickCount());
        } else {
            EXPECT_EQ(info.dwTime, before);
        }
    }
    LASTINPUTINFO wrong{0, 7};
    EXPECT_FALSE(GetLastInputInfo(&wrong));
    EXPECT_FALSE(GetLastInputInfo(nullptr));
}

TEST_F(Input, MapVirtualKeyToCharacters)
{
    struct Case {
        UINT vk;
        UINT ch;
    };
    for (Case c : {Case{'A', 'A'}, Case{'7', '7'}, Case{VK_SPACE, ' '}, Case{VK_OEM_MINUS, '-'}, Case{VK_F5, 0},
                   Case{VK_RETURN, '\r'}})
        EXPECT_EQ(MapVirtualKey(c.vk, 2), c.ch) << c.vk;
    // Type 0 maps a virtual key to a scan code and type 1 maps it back, so the round trip gives
    // 'Q'.
    EXPECT_EQ(MapVirtualKey(MapVirtualKey('Q', 0), 1), UINT('Q'));
}

}  // namespace

TEST_F(Input, WindowAndChildFromPoint)
{
    // Window at screen (100,100). Child a at client (10,10), 50x30, covers screen
    // (110,110)-(160,140); the hidden child covers (200,110)-(250,140).
    HWND top = Top(100, 100, 200, 150, WS_POPUP | WS_VISIBLE);
    HWND a = Child(top, 1, 10, 10, 50, 30);
    HWND hidden = Child(top, 2, 100, 10, 50, 30, WS_CHILD);
    EXPECT_EQ(WindowFromPoint(POINT{115, 115}), a);
    EXPECT_EQ(WindowFromPoint(POINT{205, 115}), top);  // a hidden child is passed over
    EXPECT_EQ(WindowFromPoint(POINT{400, 400}), nullptr);
    // ChildWindowFromPoint takes client coordinates and, unlike WindowFromPoint, returns a hidden
    // child. It returns the parent itself where there is no child, and nullptr outside the parent.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 15}), a);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{105, 15}), hidden);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{150, 120}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{500, 15}), nullptr);
}
