#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "plat/dialogs.h"
#include "plat/gdi.h"
#include "plat/headless_screen.h"
#include "user_test_util.h"

using namespace usertest;

namespace {

class Frames : public UserTest {};

TEST_F(Frames, ClientAreaFromTheFrame)
{
    struct Case {
        DWORD style;
        LRESULT shrinkBy;  // -1: the standard frame
        int w, h;
        int cw, ch;
    };
    const Case cases[] = {
        {WS_CHILD | WS_VISIBLE, 2, 160, 149, 156, 145},               // a panel's own answer
        {WS_CHILD | WS_VISIBLE | WS_BORDER, -1, 228, 110, 226, 108},  // plain border
        {WS_CHILD | WS_VISIBLE | WS_CAPTION, 0, 300, 200, 300, 200},  // answered unchanged: all client
        {WS_CHILD | WS_VISIBLE | WS_CAPTION, -1, 300, 200, 294, 175},
        {WS_CHILD | WS_VISIBLE | WS_THICKFRAME | WS_VSCROLL, -1, 100, 100, 76, 92},
    };
    HWND parent = Top(0, 0, 640, 480, WS_POPUP | WS_VISIBLE);
    for (const auto& c : cases) {
        Answers() = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            if (m != WM_NCCALCSIZE || h == parent || c.shrinkBy < 0) return std::nullopt;
            InflateRect(reinterpret_cast<RECT*>(l), -int(c.shrinkBy), -int(c.shrinkBy));
            return 0;
        };
        HWND w = Child(parent, 1, 10, 10, c.w, c.h, c.style);
        RECT r;
        GetClientRect(w, &r);
        EXPECT_EQ(r.right, c.cw) << std::hex << c.style << " " << c.shrinkBy;
        EXPECT_EQ(r.bottom, c.ch) << std::hex << c.style << " " << c.shrinkBy;
        DestroyWindow(w);
    }
}

TEST_F(Frames, HitTestOfTheStandardFrame)
{
    HWND w = Top(100, 100, 200, 150, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    struct Case {
        int x, y;
        LRESULT hit;
    };
    const Case cases[] = {{50, 50, HTNOWHERE},   {200, 200, HTCLIENT},    {150, 110, HTCAPTION},
                          {290, 110, HTCLOSE},   {272, 110, HTMAXBUTTON}, {256, 110, HTMINBUTTON},
                          {106, 110, HTSYSMENU}, {101, 150, HTLEFT},      {298, 248, HTBOTTOMRIGHT},
                          {200, 101, HTTOP}};
    for (auto c : cases)
        EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(Frames, CaptionDragMovesTheWindowWithMoves)
{
    HWND w = Top(100, 100, 200, 150, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    Drain();
    Headless::TraceMessages(w);
    Headless::Script("down 150 110\nmove 160 115\nmove 180 130\nup 180 130");
    Drain();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(Trace(w, {WM_MOVE}).size(), 2u);  // one per new position; the release where it stands is none
    EXPECT_EQ(GetCapture(), nullptr);

    Headless::Script("down 150 130\nmove 300 300\nkey ESCAPE");  // Escape puts it back
    Drain();
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 130);
}

TEST_F(Frames, CloseCommandsDestroy)
{
    for (int how = 0; how < 3; ++how) {
        Headless::Reset();
        HWND w = Top(100, 100, 200, 150, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        Drain();
        if (how == 0) SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (how == 1) Headless::Script("click 290 110");  // the close button, released over it
        if (how == 2) Headless::Script("key F4 alt");
        Drain();
        EXPECT_FALSE(IsWindow(w)) << how;
    }
}

TEST_F(Frames, InvalidationAndPaint)
{
    HWND w = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE, CS_HREDRAW);
    HWND c = Child(w, 1, 10, 10, 20, 20);
    Drain();
    std::vector<std::pair<HWND, RECT>> paints;
    int erases = 0;
    Answers() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_ERASEBKGND) ++erases;
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        paints.emplace_back(h, ps.rcPaint);
        EndPaint(h, &ps);
        return 0;
    };
    RECT a{0, 0, 50, 50}, b{100, 100, 120, 130};
    InvalidateRect(w, &a, TRUE);
    InvalidateRect(w, &b, FALSE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    Drain();
    ASSERT_EQ(paints.size(), 2u);  // parent first, then the child it covered
    EXPECT_EQ(paints[0].first, w);
    RECT both{0, 0, 120, 130};
    EXPECT_TRUE(EqualRect(&paints[0].second, &both));
    EXPECT_EQ(paints[1].first, c);
    EXPECT_EQ(erases, 2);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));

    paints.clear();
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    Drain();
    ASSERT_EQ(paints.size(), 1u);  // the child's part stays invalid
    EXPECT_EQ(paints[0].first, c);

    paints.clear();
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(paints.size(), 2u);  // painted before returning
}

TEST_F(Frames, UnpaintedWindowDoesNotStarveTimers)
{
    HWND w = Top();
    Answers() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT) return 0;  // neither paints nor validates
        return std::nullopt;
    };
    SetTimer(w, 1, 10, nullptr);
    MSG m;
    int paints = 0;
    for (;;) {
        GetMessage(&m, nullptr, 0, 0);
        if (m.message == WM_TIMER) break;
        paints += m.message == WM_PAINT;
        DispatchMessage(&m);
        ASSERT_LT(paints, 3);
    }
}

// A child whose paint makes the parent redraw everything (a palette
// realised in the child's paint changed the hardware, say): the parent's
// erase covers the child, so the child must be painted again.
TEST_F(Frames, InvalidationDuringAPaintBringsAnotherPaint)
{
    HWND w = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND c = Child(w, 1, 10, 10, 20, 20);
    Drain();
    Headless::ClearDebugText();
    std::vector<HWND> paints;
    bool redrawn = false;
    Answers() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        paints.push_back(h);
        if (h == c && !redrawn) {
            redrawn = true;
            RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        EndPaint(h, &ps);
        return 0;
    };
    InvalidateRect(c, nullptr, FALSE);
    Drain();
    EXPECT_EQ(paints, (std::vector<HWND>{c, w, c}));
    RECT u;
    EXPECT_FALSE(GetUpdateRect(c, &u, FALSE));
    EXPECT_EQ(Headless::DebugText().find("left the window invalid"), std::string::npos);
}

TEST_F(Frames, MessageBoxInATimerLetsOtherTimersFireAndTakesTheScriptedAnswer)
{
    HWND w = Top();
    Drain();
    std::vector<UINT_PTR> ticks;
    int answer = 0;
    Answers() = [&](HWND h, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_TIMER) return std::nullopt;
        ticks.push_back(id);
        if (id == 1) {
            KillTimer(h, 1);
            answer = MessageBox(h, "Save the game in progress?", "Leave", MB_YESNOCANCEL | MB_ICONQUESTION);
            PostQuitMessage(0);
        }
        return 0;
    };
    SetTimer(w, 1, 100, nullptr);
    SetTimer(w, 2, 30, nullptr);
    Headless::Script("at 250 answer box \"game in progress\" IDNO");
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(answer, IDNO);
    int inside = int(std::count(ticks.begin(), ticks.end(), 2));
    EXPECT_GE(inside, 8);  // 30 ms ticks up to the answer at 250 ms
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Leave");
    EXPECT_EQ(boxes[0].flags, UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[0].timeMs, 250u);
    EXPECT_TRUE(IsWindowEnabled(w));  // the owner is given back
}

// A box with a time-out closes by itself when nobody answers (headless it
// waits for its time instead of taking its default button), and an answer
// given in time is the answer.
TEST_F(Frames, MessageBoxTimeoutClosesByItselfUnlessAnsweredInTime)
{
    struct Case {
        const char* script;
        int answer;
        uint64_t elapsedMs;
    };
    const Case cases[] = {{"", MB_TIMEDOUT, 4000},
                          {"after 1000 answer box \"Score\" IDOK", IDOK, 1000},
                          {"after 9000 answer box \"Score\" IDOK", MB_TIMEDOUT, 4000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HWND w = Top();
        Drain();
        Headless::Script(c.script);
        const uint64_t start = Headless::NowMicros();
        EXPECT_EQ(MessageBoxTimeout(w, "TOUCHDOWN!", "Score", MB_OK, 0, 4000), c.answer);
        EXPECT_EQ((Headless::NowMicros() - start) / 1000, c.elapsedMs);
        EXPECT_TRUE(IsWindowEnabled(w));
        DestroyWindow(w);
    }
    EXPECT_EQ(MessageBoxTimeout(nullptr, "No time-out", "Box", MB_OK, 0, INFINITE),
              IDOK);  // at once, as ever
}

TEST_F(Frames, MessageBoxLineOnStandardErrorAndDefaultButton)
{
    struct Case {
        UINT flags;
        int answer;
    };
    const Case cases[] = {{MB_OK, IDOK},
                          {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                          {MB_YESNO, IDYES},
                          {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                          {MB_YESNO | MB_DEFBUTTON3, IDYES}};
    for (auto c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBox(nullptr, "Line one\nline two", "Warning!", c.flags | MB_TASKMODAL), c.answer);
        std::string err = ::testing::internal::GetCapturedStderr();
        char want[120];
        std::snprintf(want, sizeof want, "MessageBox: Warning! | Line one\\nline two | 0x%x\n",
                      unsigned(c.flags | MB_TASKMODAL));
        EXPECT_EQ(err, want);
    }
}

// Each icon is a picture of its own in the static colours: the stop sign
// red with a white cross, information and question a blue mark on white
// (two different marks), the exclamation a black mark on yellow.
TEST_F(Frames, MessageBoxIconsArePicturesOfTheirOwn)
{
    struct Case {
        UINT icon;
        std::vector<COLORREF> colours;  // each of them covers a good part of the icon
    };
    const Case cases[] = {
        {MB_ICONSTOP, {RGB(255, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)}},
        {MB_ICONINFORMATION, {RGB(255, 255, 255), RGB(0, 0, 255), RGB(0, 0, 0)}},
        {MB_ICONQUESTION, {RGB(255, 255, 255), RGB(0, 0, 255), RGB(0, 0, 0)}},
        {MB_ICONEXCLAMATION, {RGB(255, 255, 0), RGB(0, 0, 0)}},
    };
    std::vector<std::vector<BYTE>> pictures;
    for (const Case& c : cases) {
        Headless::Reset();
        HWND w = Top();
        Drain();
        std::vector<BYTE> icon;
        Answers() = [&](HWND h, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_TIMER) return std::nullopt;
            KillTimer(h, id);
            if (id == 1) {
                MessageBox(h, "Text beside the icon", "Icon", MB_OK | c.icon);
                PostQuitMessage(0);
            } else {
                // The box is up: its client area's icon, 32 pixels square.
                POINT at{12, 12};
                ClientToScreen(GetActiveWindow(), &at);
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) icon.push_back(Headless::ScreenIndex(at.x + x, at.y + y));
            }
            return 0;
        };
        SetTimer(w, 1, 10, nullptr);
        SetTimer(w, 2, 50, nullptr);
        Headless::Script("at 100 answer box \"Icon\" IDOK");
        MSG m;
        while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
        ASSERT_EQ(icon.size(), 32u * 32u) << c.icon;
        HDC dc = GetDC(nullptr);
        for (COLORREF colour : c.colours) {
            int n = 0;
            for (BYTE i : icon) {
                PALETTEENTRY hw{};
                GetSystemPaletteEntries(dc, i, 1, &hw);
                n += RGB(hw.peRed, hw.peGreen, hw.peBlue) == colour;
            }
            EXPECT_GT(n, 40) << "icon 0x" << std::hex << c.icon << " colour 0x" << colour;
        }
        ReleaseDC(nullptr, dc);
        pictures.push_back(icon);
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) EXPECT_NE(pictures[a], pictures[b]) << a << " " << b;
}

// A box answers the keyboard as a dialog does: the focus starts on the
// default button, Tab and the arrows move it, Space and Return press the
// focused button, a button's letter presses that button, Escape is Cancel
// (or the single button).
TEST_F(Frames, MessageBoxKeysMoveTheFocusAndPressTheButtons)
{
    struct Case {
        UINT flags;
        const char* keys;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO, "key N", IDNO},
        {MB_YESNO | MB_DEFBUTTON2, "key Y", IDYES},
        {MB_YESNO, "key TAB\nkey RETURN", IDNO},
        {MB_YESNO, "key RIGHT\nkey SPACE", IDNO},
        {MB_YESNOCANCEL, "key TAB shift\nkey SPACE", IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "key LEFT\nkey LEFT\nkey RETURN", IDYES},
        {MB_OKCANCEL, "key DOWN\nkey RETURN", IDCANCEL},
        {MB_OKCANCEL, "key SPACE", IDOK},
        {MB_OK, "key SPACE", IDOK},
        {MB_OKCANCEL, "key ESCAPE", IDCANCEL},
        {MB_OK, "key ESCAPE", IDOK},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        std::string script = "when \"Keys\" ";
        for (const char* k = c.keys; *k; ++k) script += *k == '\n' ? std::string("\n") : std::string(1, *k);
        ASSERT_TRUE(Headless::Script(script)) << c.keys;
        EXPECT_EQ(MessageBox(nullptr, "Which one?", "Keys", c.flags), c.answer) << c.keys;
    }
}

// The focused button shows it: its focus rectangle is drawn, and moves
// with Tab, and so does the default button's look.
TEST_F(Frames, MessageBoxShowsItsFocusedButton)
{
    HWND w = Top();
    Drain();
    std::vector<int> focused, looksDefault;
    Answers() = [&](HWND h, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_TIMER) return std::nullopt;
        KillTimer(h, id);
        if (id == 1) {
            MessageBox(h, "Keep it?", "Focus", MB_YESNO);
            PostQuitMessage(0);
            return 0;
        }
        HWND f = GetFocus();
        focused.push_back((SendMessage(f, BM_GETSTATE, 0, 0) & BST_FOCUS) ? GetDlgCtrlID(f) : 0);
        // The default look goes with the focus: one button has it.
        for (int button : {IDYES, IDNO})
            if ((GetWindowLong(GetDlgItem(GetParent(f), button), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON)
                looksDefault.push_back(button);
        if (id == 2) PostMessage(f, WM_KEYDOWN, VK_TAB, 0);
        return 0;
    };
    SetTimer(w, 1, 10, nullptr);
    SetTimer(w, 2, 50, nullptr);
    SetTimer(w, 3, 150, nullptr);
    Headless::Script("at 200 answer box \"Focus\" IDYES");
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(focused, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(looksDefault, (std::vector<int>{IDYES, IDNO}));
}

// A box whose message stands in its caption (the one-copy refusal) is as
// wide as the caption, which was cut at the box's edge.
// The desktop names the program's window after the program's own window:
// the first top-level window with a caption that no window owns, of a
// class the program registered. The title follows that window's caption;
// a window without a caption, an owned one and the layer's message boxes
// never name it then; when the window goes, the next such window does.
// Before the program has one, a box shown alone names it.
TEST_F(Frames, TheDesktopTitleIsTheProgramWindowsCaption)
{
    EXPECT_EQ(Headless::WindowTitle(), "");
    Headless::Script("answer box \"Alone\" IDOK");
    MessageBox(nullptr, "Text", "Alone", MB_OK);
    EXPECT_EQ(Headless::WindowTitle(), "Alone");
    CreateWindowEx(0, TestClass(), "Splash", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                   nullptr);
    EXPECT_EQ(Headless::WindowTitle(), "Alone");
    HWND main = Top();
    EXPECT_EQ(Headless::WindowTitle(), "Top");
    HWND owned = CreateWindowEx(0, TestClass(), "Owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100, main,
                                nullptr, nullptr, nullptr);
    SetWindowText(owned, "Owned again");
    EXPECT_EQ(Headless::WindowTitle(), "Top");
    SetWindowText(main, "Korvendal Vosk FB (idle camera)");
    EXPECT_EQ(Headless::WindowTitle(), "Korvendal Vosk FB (idle camera)");
    Headless::Script("answer box \"Box\" IDOK");
    MessageBox(nullptr, "Text", "Box", MB_OK);
    EXPECT_EQ(Headless::WindowTitle(), "Korvendal Vosk FB (idle camera)");
    HWND other = CreateWindowEx(0, TestClass(), "Other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
    EXPECT_EQ(Headless::WindowTitle(), "Korvendal Vosk FB (idle camera)");
    DestroyWindow(main);
    SetWindowText(other, "Other now");
    EXPECT_EQ(Headless::WindowTitle(), "Other now");
    DestroyWindow(other);
}

TEST_F(Frames, MessageBoxIsWideEnoughForItsCaption)
{
    HWND w = Top();
    Drain();
    const std::string caption = "Sorry, you may only run one copy of this program at a time.";
    int width = 0;
    Answers() = [&](HWND h, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_TIMER) return std::nullopt;
        KillTimer(h, id);
        if (id == 1) {
            MessageBox(h, "Error!!", caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
            PostQuitMessage(0);
            return 0;
        }
        RECT r;
        GetWindowRect(GetParent(GetFocus()), &r);
        width = r.right - r.left;
        return 0;
    };
    SetTimer(w, 1, 10, nullptr);
    SetTimer(w, 2, 50, nullptr);
    Headless::Script("at 200 answer box \"Error!!\" IDOK");
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    // The caption's 8-pixel characters and its close button.
    EXPECT_GE(width, int(caption.size()) * 8 + GetSystemMetrics(SM_CXSIZE));
}

// A box is as tall as its text wrapped at its words: words that wrap onto
// four lines get the room of the same words on four lines of their own, so
// the last is not cut off (the box counted lines of 60 characters, fewer
// than the words take). The program's own box, the start-up's without -D,
// is such a text.
TEST_F(Frames, MessageBoxIsTallEnoughForItsWrappedWords)
{
    HWND w = Top();
    const std::string word(31, 'w');
    std::string text;
    int height = 0;
    Answers() = [&](HWND h, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_TIMER) return std::nullopt;
        KillTimer(h, id);
        if (id == 1) {
            MessageBox(h, text.c_str(), "Error!!", MB_OK | MB_ICONEXCLAMATION);
            PostQuitMessage(0);
            return 0;
        }
        RECT r;
        GetWindowRect(GetParent(GetFocus()), &r);
        height = r.bottom - r.top;
        UpdateWindow(GetParent(GetFocus()));
        Headless::Screenshot((std::filesystem::temp_directory_path() / "wrapped_box.png").string());
        return 0;
    };
    auto boxHeight = [&](const std::string& t) {
        text = t;
        height = 0;
        Drain();
        SetTimer(w, 1, 10, nullptr);
        SetTimer(w, 2, 50, nullptr);
        Headless::Script("after 200 answer box \"Error!!\" IDOK");
        MSG m;
        while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
        return height;
    };
    const int ownLines = boxHeight(word + "\n" + word + "\n" + word + "\n" + word);
    const int wrapped = boxHeight(word + " " + word + " " + word + " " + word);
    EXPECT_GT(ownLines, 0);
    EXPECT_EQ(wrapped, ownLines);
    // Two lines at 60 characters, three at its words.
    const int sentence = boxHeight(
        "You probably don't have the command-line parameter set.  Put -D and the data directory after the "
        "program's name: redavira -D<data directory>");
    EXPECT_EQ(sentence, ownLines - 16);
}

TEST_F(Frames, ScriptedAnswerThatTheBoxDoesNotHaveFallsBackToTheDefault)
{
    Headless::Script("answer box \"*\" IDYES");
    EXPECT_EQ(MessageBox(nullptr, "Done", "Info", MB_OK), IDOK);
    EXPECT_NE(Headless::DebugText().find("not one of the box's buttons"), std::string::npos);
}

TEST_F(Frames, ScriptedBoxPatternsMatchWholeTextsInLinearTime)
{
    const std::string text(60, 'a');
    // No match, however the stars fall: the box takes its default button.
    Headless::Script("answer box \"a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b\" IDNO");
    EXPECT_EQ(MessageBox(nullptr, text.c_str(), "Info", MB_YESNO), IDYES);
    for (const char* pattern : {"A*A?A*", "*a", "?*"}) {
        Headless::Script(std::string("answer box \"") + pattern + "\" IDNO");
        EXPECT_EQ(MessageBox(nullptr, text.c_str(), "Info", MB_YESNO), IDNO) << pattern;
    }
}

TEST_F(Frames, AcceleratorTakesItsKeysForTheFrame)
{
    HACCEL table = LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(20));
    ASSERT_TRUE(table);
    HWND frame = Top();
    HWND other = Child(frame, 1, 0, 0, 10, 10);
    SetFocus(other);
    Drain();
    std::vector<WPARAM> commands;
    std::vector<UINT> keysSeen;
    Answers() = [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_COMMAND && h == frame) commands.push_back(wp);
        if (m == WM_KEYDOWN) keysSeen.push_back(UINT(wp));
        return std::nullopt;
    };
    Headless::Script("key F5\nkey O ctrl\nkey O\nkey F12 shift");
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        if (!TranslateAccelerator(frame, table, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(20, 1), MAKEWPARAM(24, 1)}));
    // Taken keys never reach the focus window; the others do.
    EXPECT_EQ(keysSeen, (std::vector<UINT>{VK_CONTROL, 'O', VK_SHIFT, VK_F12}));
    MSG f5{frame, WM_KEYDOWN, VK_F5, 0, 0, {}};
    HWND dead = Top();
    DestroyWindow(dead);
    EXPECT_EQ(TranslateAccelerator(dead, table, &f5), 0);
    EXPECT_EQ(TranslateAccelerator(nullptr, table, &f5), 0);
    DestroyAcceleratorTable(table);
}

TEST_F(Frames, PopupMenuMeasuresDrawsAndPostsAfterReturning)
{
    HWND owner = Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
    Drain();
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_OWNERDRAW, 301, (LPCSTR)(ULONG_PTR)0xA1);
    AppendMenu(menu, MF_OWNERDRAW | MF_CHECKED, 302, (LPCSTR)(ULONG_PTR)0xA2);
    AppendMenu(menu, MF_STRING | MF_GRAYED, 303, "Off");
    EXPECT_EQ(CheckMenuItem(menu, 301, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    std::vector<std::pair<UINT, UINT>> draws;  // item, action
    int measures = 0;
    bool commandDuringTrack = false, tracking = false;
    Answers() = [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            EXPECT_EQ(mis->CtlType, UINT(ODT_MENU));
            mis->itemWidth = 100;
            mis->itemHeight = 20;
            ++measures;
            return TRUE;
        }
        if (m == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            EXPECT_EQ(dis->itemData, dis->itemID == 301 ? 0xA1u : 0xA2u);
            draws.emplace_back(dis->itemID, dis->itemAction);
            return TRUE;
        }
        if (m == WM_COMMAND && tracking) commandDuringTrack = true;
        return std::nullopt;
    };
    // The menu opens at (50, 50): items at 51-70 and 71-90; pick the second.
    Headless::Script("click 80 80 right");
    tracking = true;
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 50, 50, 0, owner, nullptr));
    tracking = false;
    EXPECT_FALSE(commandDuringTrack);
    EXPECT_EQ(measures, 2);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0], (std::pair<UINT, UINT>{301, ODA_DRAWENTIRE}));
    EXPECT_EQ(draws[1], (std::pair<UINT, UINT>{302, ODA_DRAWENTIRE}));
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(m.wParam, MAKEWPARAM(302, 0));

    // An outside click or Escape cancels with nothing posted; grayed items never pick.
    for (const char* s : {"click 300 250", "key ESCAPE", "click 60 100\nkey ESCAPE"}) {
        Headless::Script(s);
        EXPECT_TRUE(TrackPopupMenu(menu, 0, 50, 50, 0, owner, nullptr)) << s;
        EXPECT_FALSE(PeekMessage(&m, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << s;
    }
    EXPECT_EQ(measures, 2);  // measured once, before the first show
    DestroyMenu(menu);
}

TEST_F(Frames, MenuBarItemWithoutPopupPostsItsCommand)
{
    HMENU bar = LoadMenu(GetModuleHandle(nullptr), "field");
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    HWND w = CreateWindowEx(0, TestClass(), "Field", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                            nullptr, bar, nullptr, nullptr);
    RECT r;
    GetClientRect(w, &r);
    EXPECT_EQ(r.bottom, 300 - 2 * 4 - 19 - 19);  // frame, caption and the bar
    Drain();
    std::vector<WPARAM> commands;
    Answers() = [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_COMMAND) commands.push_back(wp);
        return std::nullopt;
    };
    Headless::Script("click 10 32");  // "View", first on the bar
    Drain();
    EXPECT_EQ(commands, (std::vector<WPARAM>{2000}));
}

TEST_F(Frames, NestedMenuTemplateAndMalformedOnesRefused)
{
    HMENU m = LoadMenu(GetModuleHandle(nullptr), "NESTED");
    ASSERT_TRUE(m);
    HMENU file = GetSubMenu(m, 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(m, 101, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    char text[16];
    GetMenuString(m, 102, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Help");
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(LoadMenu(GetModuleHandle(nullptr), "NOSUCHMENU"), nullptr);
}

TEST_F(Frames, ScriptRejectsMalformedLines)
{
    const char* bad[] = {"click 10",
                         "key NOSUCHKEY",
                         "answer box Save IDOK",
                         "answer box \"Save\" IDMAYBE",
                         "at soon click 1 2",
                         "joy 99 1 2 3 4",
                         "type \"unclosed",
                         "down 1 2 double",
                         "fly 1 2",
                         "advance",
                         "quit now",
                         "close now",
                         "on Top click 1 2",
                         "on \"Top\" advance 5",
                         "on \"Top\" after 5 click 1 2",
                         "on \"Top\" on \"Top\" quit",
                         "on \"Top\"",
                         "poll",
                         "poll 0",
                         "poll 1001"};
    for (const char* line : bad) {
        std::string error;
        EXPECT_FALSE(Headless::Script(line, &error)) << line;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << line << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(
        Headless::Script("# comment\n\nwhen \"Top\" click control 7 in \"Top\"\nadvance 10\nquit 2", &error))
        << error;
}

// A game's frame pump looks at an empty queue between frames; "poll" sets
// how far each such look moves the clock, so a scripted game can run at a
// frame rate of its choosing instead of one frame a millisecond.
TEST_F(Frames, ScriptedPollStepSetsTheTimeAnEmptyLookTakes)
{
    Drain();
    MSG m;
    uint64_t t0 = Headless::NowMicros();
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Headless::NowMicros() - t0, 1000u);
    ASSERT_TRUE(Headless::Script("after 5 poll 25\nafter 100 quit 3"));
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(m.wParam, 3u);
    t0 = Headless::NowMicros();
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Headless::NowMicros() - t0, 25000u);
}

TEST_F(Frames, ScriptClickOnAControlAndQuit)
{
    HWND w = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
    HWND c = Child(w, 7, 50, 60, 40, 20);
    Drain();
    Headless::TraceMessages(c);
    Headless::Script("when \"Top\" click control 7 in \"top\"\nafter 40 quit 9");
    uint64_t t0 = Headless::NowMicros();
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_EQ(Headless::NowMicros() - t0, 40000u);
    for (auto& t : Headless::TracedMessages()) {
        if (t.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(t.lParam, MAKELPARAM(20, 10));
        }
    }
    EXPECT_EQ(Trace(c, {WM_LBUTTONDOWN}).size(), 1u);
}

// A standing rule acts each time a window of its pattern becomes visible,
// on that window: one shown twice is clicked twice, a second one of the same
// caption once, and a window of another caption never.
TEST_F(Frames, ScriptRuleActsOnEveryWindowThatAppears)
{
    HWND first = Top(100, 100, 300, 200, WS_POPUP);
    HWND second = Top(100, 320, 300, 100, WS_POPUP);
    HWND other = Top(420, 100, 100, 100, WS_POPUP);
    SetWindowText(first, "Call Offensive Play");
    SetWindowText(second, "Call Defensive Play");
    SetWindowText(other, "Call Timeout");
    HWND a = Child(first, 7, 50, 60, 40, 20), b = Child(second, 7, 10, 10, 40, 20),
         c = Child(other, 7, 0, 0, 40, 20);
    Drain();
    Headless::TraceMessages(a);
    Headless::TraceMessages(b);
    Headless::TraceMessages(c);
    static HWND shown[3];
    shown[0] = first, shown[1] = second, shown[2] = other;
    static int step = 0;
    step = 0;
    // Every 10 ms: the first shown, hidden, shown again, then the other two.
    SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        switch (step++) {
            case 0:
                ShowWindow(shown[0], SW_SHOWNA);
                break;
            case 1:
                ShowWindow(shown[0], SW_HIDE);
                break;
            case 2:
                ShowWindow(shown[0], SW_SHOWNA);
                break;
            case 3:
                ShowWindow(shown[1], SW_SHOWNA), ShowWindow(shown[2], SW_SHOWNA);
                break;
            default:
                break;
        }
    });
    // A rule's screenshot numbers its pictures by the times the rule acted.
    char folder[] = "/tmp/frames_rule_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string shot = std::string(folder) + "/pane{n}";
    std::string error;
    ASSERT_TRUE(
        Headless::Script("on \"call * play\" click control 7 in \"no such window\"\n"
                         "on \"call o*\" screenshot \"" +
                             shot + "\"\nat 100 quit 4",
                         &error))
        << error;
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(m.wParam, 4u);
    for (const char* name : {"/pane1.png", "/pane2.png", "/pane3.png"}) {
        const std::string file = folder + std::string(name);
        EXPECT_EQ(access(file.c_str(), F_OK) == 0, name != std::string("/pane3.png")) << name;
        unlink(file.c_str());
    }
    rmdir(folder);
    EXPECT_EQ(Trace(a, {WM_LBUTTONDOWN}).size(), 2u);
    EXPECT_EQ(Trace(b, {WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_EQ(Trace(c, {WM_LBUTTONDOWN}).size(), 0u);
    // "when" takes a pattern too.
    Headless::Script("when \"*offensive*\" click control 7 in \"Call O*\"\nquit 5");
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_EQ(Trace(a, {WM_LBUTTONDOWN}).size(), 3u);
}

// "when new" waits for the next window of its name, never for one already up
// as the line came: a pane about to go cannot satisfy a wait for the one
// after it. The same window hidden and shown again will do, and so will
// another of the name; "when" alone takes whatever is up.
TEST_F(Frames, ScriptWhenNewWaitsForAWindowShownAfterTheLineBefore)
{
    HWND pane = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
    HWND next = Top(100, 320, 300, 100, WS_POPUP);
    SetWindowText(pane, "Call Offensive Play");
    SetWindowText(next, "Call Defensive Play");
    HWND a = Child(pane, 7, 50, 60, 40, 20), b = Child(next, 7, 10, 10, 40, 20);
    Drain();
    Headless::TraceMessages(a);
    Headless::TraceMessages(b);
    static HWND shown[2];
    shown[0] = pane, shown[1] = next;
    static int step = 0;
    step = 0;
    // Every 10 ms: the pane hidden, shown again, then the other one shown
    // beside it.
    UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        switch (step++) {
            case 0: ShowWindow(shown[0], SW_HIDE); break;
            case 1: ShowWindow(shown[0], SW_SHOWNA); break;
            case 3: ShowWindow(shown[1], SW_SHOWNA); break;
            default: break;
        }
    });
    std::string error;
    ASSERT_TRUE(Headless::Script("when \"call * play\" click control 7 in \"Call O*\"\n"
                                 "when new \"call * play\" click control 7 in \"Call O*\"\n"
                                 "when new \"call * play\" click control 7 in \"Call D*\"\n"
                                 "quit 4",
                                 &error))
        << error;
    const uint64_t t0 = Headless::NowMicros();
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    KillTimer(nullptr, timer);
    EXPECT_EQ(m.wParam, 4u);
    // At once, then at 20 ms (shown again), then at 40 ms (the other one):
    // the pane up all along never counted as new.
    EXPECT_EQ(Headless::NowMicros() - t0, 40000u);
    EXPECT_EQ(Trace(a, {WM_LBUTTONDOWN}).size(), 2u);
    EXPECT_EQ(Trace(b, {WM_LBUTTONDOWN}).size(), 1u);
    for (const char* bad : {"when new click 1 1", "when new", "when new \"x\" \"y\" move 1 1"})
        EXPECT_FALSE(Headless::Script(bad, &error)) << bad;
}

// A rule that has a window to act on does not bring the next line forward:
// that line still comes at its own time.
TEST_F(Frames, ScriptRuleSetOffKeepsTheNextLineToItsTime)
{
    HWND w = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
    HWND c = Child(w, 7, 50, 60, 40, 20);
    Drain();
    Headless::TraceMessages(c);
    ASSERT_TRUE(Headless::Script("on \"Top\" click control 7 in \"x\"\nafter 40 quit 6"));
    uint64_t t0 = Headless::NowMicros();
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(m.wParam, 6u);
    EXPECT_EQ(Headless::NowMicros() - t0, 40000u);
    EXPECT_EQ(Trace(c, {WM_LBUTTONDOWN}).size(), 1u);
}

// The window's close box asks the active window to close (its procedure
// decides: here the default destroys it); with none active it ends the loop.
TEST_F(Frames, ScriptedCloseClosesTheActiveWindowThenEndsTheLoop)
{
    HWND w = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
    SetActiveWindow(w);
    Drain();
    ASSERT_EQ(GetActiveWindow(), w);
    Headless::TraceMessages(w);
    Headless::Script("close\nafter 10 close");
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(Trace(w, {WM_SYSCOMMAND}).size(), 1u);
}

// The screen's close box closes the program's main window, the one that
// owns the active window, as that window's own close box would: an owned
// window that ignores its close would otherwise lose the request.
TEST_F(Frames, ScriptedCloseClosesTheMainWindowThatOwnsTheActiveOne)
{
    HWND main = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
    HWND owned = CreateWindowEx(0, TestClass(0), "Owned", WS_POPUP | WS_VISIBLE, 150, 150, 100, 80, main,
                                nullptr, nullptr, nullptr);
    SetActiveWindow(owned);
    Drain();
    ASSERT_EQ(GetActiveWindow(), owned);
    Headless::TraceMessages(main);
    Headless::TraceMessages(owned);
    Headless::Script("close\nafter 10 close");
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(Trace(main, {WM_SYSCOMMAND}).size(), 1u);
    EXPECT_EQ(Trace(owned, {WM_SYSCOMMAND}).size(), 0u);
}

// Under a message box the main window is disabled and its close would go
// unheard: the program is asked to close as at a session's end, the box's
// loop ends on the quit message and hands it on. A window that refuses
// keeps the program, and the box waits on for its answer.
TEST_F(Frames, ScriptedCloseUnderAMessageBoxAsksTheProgramToClose)
{
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "agreed");
        HWND main = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
        SetActiveWindow(main);
        Drain();
        Answers() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (h == main && msg == WM_QUERYENDSESSION) return refuse ? FALSE : TRUE;
            return std::nullopt;
        };
        Headless::ClearTrace();
        Headless::TraceMessages(main);
        Headless::Script("on \"Question\" close\nafter 1000 answer box \"Keep?\" IDOK");
        const int answer = MessageBox(main, "Keep?", "Question", MB_OKCANCEL);
        EXPECT_EQ(Trace(main, {WM_QUERYENDSESSION}).size(), 1u);
        bool told = false;
        for (auto& t : Headless::TracedMessages())
            if (t.hwnd == main && t.message == WM_ENDSESSION)
                told = t.wParam == WPARAM(!refuse) && t.lParam == ENDSESSION_CLOSEAPP;
        EXPECT_TRUE(told);
        MSG m;
        EXPECT_EQ(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_QUIT, !refuse);
        // Cut short, the box answers nothing; refused, it waits on for its answer.
        EXPECT_EQ(answer, refuse ? IDOK : 0);
        Answers() = nullptr;
        DestroyWindow(main);
        Drain();
    }
}

// A box raised with no owner (the game's score boxes) is the active
// top-level window itself: its close was its OK, and the program went on.
// While a box waits, the close asks the program to close as a session's end.
TEST_F(Frames, ScriptedCloseAtAnOwnerlessBoxAsksTheProgramToClose)
{
    HWND main = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
    SetActiveWindow(main);
    Drain();
    Headless::ClearTrace();
    Headless::TraceMessages(main);
    Headless::Script("on \"Score\" close\nafter 1000 answer box \"TOUCHDOWN!\" IDOK");
    EXPECT_EQ(MessageBox(nullptr, "TOUCHDOWN!", "Score", MB_OK | MB_ICONWARNING), 0);
    EXPECT_EQ(Trace(main, {WM_QUERYENDSESSION}).size(), 1u);
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_QUIT);
    DestroyWindow(main);
    Drain();
}

}  // namespace
