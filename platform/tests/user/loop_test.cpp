/*
 * Checks the headless message loop: the order in which sent, posted, paint and timer messages come
 * out, timer periods on the virtual clock, how WM_QUIT crosses nested loops, modal loops and
 * message filters, the characters TranslateMessage makes, MsgWaitForMultipleObjects timing, and
 * the report when a loop would wait forever. Time moves only as the layer lets it, so the tests
 * compare exact microsecond counts from Headless::NowMicros. Most tests set Answers to reply to
 * chosen messages and then pump with Drain or an explicit GetMessage loop.
 */
#include "plat/mmsystem.h"
#include "user_test_util.h"

using namespace usertest;

namespace {

class Loops : public UserTest {};

TEST_F(Loops, PostedMessagesComeAfterEverySentOne)
{
    HWND w = Top();
    std::vector<UINT> seen;
    // Only WM_USER and above are recorded. Sends made inside the first handler run at once,
    // nested, while the posts wait behind every send.
    Answers() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m < WM_USER) return std::nullopt;
        seen.push_back(m);
        if (m == WM_USER) {
            PostMessage(h, WM_USER + 1, 0, 0);
            SendMessage(h, WM_USER + 2, 0, 0);
            PostMessage(h, WM_USER + 3, 0, 0);
            SendMessage(h, WM_USER + 4, 0, 0);
        }
        return 0;
    };
    PostMessage(w, WM_USER, 0, 0);
    Drain();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_USER + 2, WM_USER + 4, WM_USER + 1, WM_USER + 3}));
}

TEST_F(Loops, PostedBeforePaintBeforeTimer)
{
    HWND w = Top();
    Drain();  // the first paint
    SetTimer(w, 1, 10, nullptr);
    // The timer is already due before the paint and the post exist; the expected order still puts
    // the post first and the timer last.
    Headless::Advance(10);
    InvalidateRect(w, nullptr, FALSE);
    PostMessage(w, WM_USER, 0, 0);
    std::vector<UINT> order;
    MSG m;
    // Each GetMessage returns one message; the count of three stops the loop before it could wait
    // on an empty queue.
    for (int i = 0; i < 3 && GetMessage(&m, nullptr, 0, 0); ++i) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(Loops, PostedPaintReachesTheProcedure)
{
    HWND w = Top();
    Drain();
    RECT painted{};
    int paints = 0;
    Answers() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        ++paints;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted = ps.rcPaint;
        EndPaint(h, &ps);
        return 0;
    };
    // Posted directly, with nothing made invalid; the test expects exactly one paint.
    PostMessage(w, WM_PAINT, 0, 0);
    Drain();
    EXPECT_EQ(paints, 1);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_TRUE(EqualRect(&painted, &client));  // nothing invalid: the whole client area
}

TEST_F(Loops, TimerFiresExactlyOnItsPeriod)
{
    HWND w = Top();
    Drain();
    uint64_t start = Headless::NowMicros();
    // A 150 ms timer must tick at 150, 300 and 450 ms exactly, in microseconds of virtual time.
    SetTimer(w, 9910, 150, nullptr);
    std::vector<uint64_t> at;
    MSG m;
    while (at.size() < 3 && GetMessage(&m, nullptr, 0, 0)) {
        if (m.message == WM_TIMER) at.push_back(Headless::NowMicros() - start);
        DispatchMessage(&m);
    }
    EXPECT_EQ(at, (std::vector<uint64_t>{150000, 300000, 450000}));
}

TEST_F(Loops, LateTimerTicksOnceAndKeepsItsPhase)
{
    HWND w = Top();
    Drain();
    uint64_t start = Headless::NowMicros();
    SetTimer(w, 1, 100, nullptr);
    // 350 ms pass with no loop running: three periods are missed, yet only one WM_TIMER waits.
    Headless::Advance(350);
    int ticks = 0;
    MSG m;
    while (PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ++ticks;
    EXPECT_EQ(ticks, 1);
    // The next tick keeps the original phase, 400 ms from the start, not 350 + 100.
    ASSERT_TRUE(GetMessage(&m, nullptr, WM_TIMER, WM_TIMER));
    EXPECT_EQ(Headless::NowMicros() - start, 400000u);
    // KillTimer succeeds once and then fails for an id that is no longer set.
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
}

TEST_F(Loops, QuitInsideANestedPeekLoopEndsTheOuterLoop)
{
    HWND w = Top();
    Answers() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER) return std::nullopt;
        PostQuitMessage(5);
        MSG inner;
        // A nested loop receives WM_QUIT whatever its filter, and passes it
        // outward by posting it again...
        while (PeekMessage(&inner, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE)) {
            if (inner.message == WM_QUIT) {
                PostQuitMessage(int(inner.wParam));
                break;
            }
            DispatchMessage(&inner);
        }
        return 0;
    };
    PostMessage(w, WM_USER, 0, 0);
    // A message that the nested loop's filter matches is queued behind WM_USER.
    PostMessage(w, WM_USER + 1, 0, 0);
    MSG m;
    int dispatched = 0;
    while (GetMessage(&m, nullptr, 0, 0)) {
        DispatchMessage(&m);
        ++dispatched;
    }
    // The outer loop ends with the quit code that the nested loop posted again.
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 5u);
    // ...and only the loop that takes it ends: WM_QUIT comes once.
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Loops, QuitIsRetrievedWhateverTheFilter)
{
    HWND w = Top();
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG m;
    // A message inside the range comes first, then WM_QUIT, once.
    ASSERT_TRUE(PeekMessage(&m, w, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER));
    // A key-range filter matches nothing queued, yet WM_QUIT comes back with its code.
    ASSERT_TRUE(PeekMessage(&m, w, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 7u);
    PostQuitMessage(8);
    // GetMessage returns 0 on WM_QUIT even with a mouse-only filter.
    EXPECT_EQ(GetMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST), 0);
    EXPECT_EQ(m.wParam, 8u);
    // Each quit is retrieved once, and the WM_USER left earlier is still queued.
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(&m, w, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(Loops, QuitInsideAModalLoopIsPassedOutward)
{
    HWND w = Top();
    // The 50 ms timer brings control into the handler, which posts the quit before opening the two
    // boxes.
    SetTimer(w, 1, 50, nullptr);
    Answers() = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER) {
            KillTimer(h, 1);
            PostQuitMessage(3);
            // The box ends on the quit before anybody answered it: no
            // button's answer, not even its default's (Yes to an overwrite,
            // say), and every box after it ends at once the same way.
            EXPECT_EQ(MessageBox(h, "Quit now?", "Q", MB_YESNO), 0);
            EXPECT_EQ(MessageBox(h, "Overwrite?", "Q", MB_OKCANCEL | MB_DEFBUTTON2), 0);
        }
        return std::nullopt;
    };
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    // The outer loop sees the quit code posted in the handler, carried out past both boxes.
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Loops, EmptyPeekStepsTheClockAndGetMessageJumpsToTheNextTimer)
{
    HWND w = Top();
    Drain();
    uint64_t t0 = Headless::NowMicros();
    MSG m;
    // An empty PeekMessage advances the virtual clock by 1 ms, so a loop that only peeks still
    // moves time forward.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Headless::NowMicros() - t0, 1000u);
    SetTimer(w, 2, 700, nullptr);
    t0 = Headless::NowMicros();
    // With nothing queued, GetMessage jumps the clock straight to the 700 ms timer.
    GetMessage(&m, nullptr, 0, 0);
    EXPECT_EQ(m.message, UINT(WM_TIMER));
    EXPECT_EQ(Headless::NowMicros() - t0, 700000u);
}

TEST_F(Loops, TimerProcedureIsCalledOnlyForItsOwnTimer)
{
    static int calls;
    calls = 0;
    auto proc = [](HWND, UINT, UINT_PTR, DWORD) { ++calls; };
    // With no window, SetTimer picks the id and returns it; 0 would mean failure.
    UINT_PTR id = SetTimer(nullptr, 0, 20, proc);
    ASSERT_NE(id, 0u);
    MSG m;
    GetMessage(&m, nullptr, 0, 0);
    DispatchMessage(&m);
    EXPECT_EQ(calls, 1);
    // A WM_TIMER posted with a made-up lParam must not be called as code.
    HWND w = Top();
    PostMessage(w, WM_TIMER, 1, (LPARAM)0x12345678);
    Drain();
    EXPECT_EQ(calls, 1);
    KillTimer(nullptr, id);
}

TEST_F(Loops, TranslateMessageMakesCharacters)
{
    HWND w = Top();
    Drain();
    // The script is queued before the handler is set, but nothing is dispatched until Drain.
    Headless::Script("type \"aB1!\"\nkey RETURN\nkey ESCAPE\nkey BACK\nkey F5");
    std::string chars;
    Answers() = [&](HWND, UINT m, WPARAM c, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CHAR) chars += char(c);
        return std::nullopt;
    };
    Drain();
    // RETURN, ESCAPE and BACK give \r, \x1b and \b; F5 gives no character.
    EXPECT_EQ(chars, std::string("aB1!\r\x1b\b"));
    EXPECT_EQ(GetFocus(), w);
}

// A frame pump waits for its next frame or the next message, whichever comes
// first, and never spins on an empty queue.
TEST_F(Loops, MsgWaitEndsAtTheFirstMessageOrAtItsTime)
{
    HWND w = Top();
    Drain();
    struct Case {
        const char* what;
        void (*arrange)(HWND);
        DWORD wait;
        DWORD want;
        uint64_t wantMicros;  // virtual time the wait took
    } cases[] = {
        {"nothing comes", [](HWND) {}, 50, WAIT_TIMEOUT, 50000},
        {"a message already waits", [](HWND h) { PostMessage(h, WM_USER, 0, 0); }, 50, WAIT_OBJECT_0, 0},
        {"a timer falls due first", [](HWND h) { SetTimer(h, 7, 20, nullptr); }, 100, WAIT_OBJECT_0, 20000},
        {"a timer due after the wait", [](HWND h) { SetTimer(h, 7, 300, nullptr); }, 100, WAIT_TIMEOUT, 100000},
        {"a scripted click comes", [](HWND) { ASSERT_TRUE(Headless::Script("after 30 click 150 150")); }, 100, WAIT_OBJECT_0, 30000},
        {"no time at all", [](HWND) {}, 0, WAIT_TIMEOUT, 0},
        {"no time limit", [](HWND h) { SetTimer(h, 7, 40, nullptr); }, INFINITE, WAIT_OBJECT_0, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets up its trigger; with no handles, the wait returns WAIT_OBJECT_0 on input
        // and WAIT_TIMEOUT at its limit.
        c.arrange(w);
        const uint64_t t0 = Headless::NowMicros();
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, c.wait, QS_ALLINPUT), c.want);
        // For example, a 20 ms timer inside a 100 ms wait ends it at 20000 µs, while a 300 ms
        // timer ends a 100 ms wait at 100000 µs.
        EXPECT_EQ(Headless::NowMicros() - t0, c.wantMicros);
        // Timer 7 is killed and the queue drained so that one case's leftovers cannot reach the
        // next.
        KillTimer(w, 7);
        Drain();
    }
    // The layer has no kernel objects to wait on.
    HANDLE h = w;
    SetLastError(0);
    // Any handle passed in makes the call fail with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, FALSE, 10, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(Loops, DeadlockEndsTheRunWithItsReport)
{
    // Each block runs in a child process. A loop waiting with nothing pending makes the layer exit
    // with code 97, and the report names the window's class and caption and lists its last
    // messages.
    EXPECT_EXIT(
        {
            Top();
            MSG m;
            while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
        },
        ::testing::ExitedWithCode(97), "nothing is left to happen(.|\n)*UserTest0 \"Top\"(.|\n)*Last messages");
    // A wait for a message with no time limit is a loop waiting too.
    EXPECT_EXIT(
        {
            Top();
            Drain();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
        },
        ::testing::ExitedWithCode(97), "nothing is left to happen");
}

}  // namespace
