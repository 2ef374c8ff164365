// The message queue and the loops: sent messages call the procedure at once;
// posted messages and input wait in arrival order, then WM_QUIT, then paints
// (parents first), then due timers. A loop that would wait moves the virtual
// clock on to the next thing that can happen, or ends the run when nothing
// ever can.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "backend/backend.h"
#include "backend/headless/script.h"
#include "plat/headless.h"
#include "user/gdi_link.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

struct Queued {
    MSG msg;
    bool input;
    UINT hit;
};

struct Seen {
    uint64_t micros;
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
};

struct MessageState {
    std::deque<Queued> queue;
    bool quitPending = false;
    int quitCode = 0;
    MSG last{};
    HWND synthPaint = nullptr;
    Seen recent[50]{};
    size_t recentCount = 0;
    bool dispatching = false;
    std::vector<HWND> tracedWindows;
    std::vector<std::string> tracedClasses;
    std::vector<Headless::TracedMessage> trace;
    uint64_t emptyLooks = 0;
    // When a loop last waited for a time of its own (the frame pump's next
    // frame): a program that plays on by itself is not waiting for input.
    uint64_t lastPaced = 0;
    // What the loop now looking at the queue takes (Retrieve's filter and
    // range); a look outside any loop takes everything.
    HWND lookFilter = nullptr;
    UINT lookFirst = 0, lookLast = 0;
};

MessageState& MessageData()
{
    static MessageState* s = new MessageState;
    return *s;
}

bool InRange(UINT m, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (m >= first && m <= last);
}

bool Matches(const MSG& m, HWND filter, UINT first, UINT last)
{
    if (!InRange(m.message, first, last)) return false;
    if (filter == (HWND)-1) return m.hwnd == nullptr;
    return !filter || (m.hwnd && IsDescendant(filter, m.hwnd));
}

void Remember(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool posted)
{
    auto& s = MessageData();
    s.recent[s.recentCount % 50] = Seen{CurrentBackend().NowMicros(), hwnd, msg, wParam, lParam, posted};
    ++s.recentCount;
    if (s.tracedWindows.empty() && s.tracedClasses.empty()) return;
    bool traced = false;
    for (HWND h : s.tracedWindows) traced |= h == hwnd;
    if (!traced && !s.tracedClasses.empty()) {
        if (Window* w = Find(hwnd))
            for (auto& c : s.tracedClasses) traced |= SameName(w->cls->name, c.c_str());
    }
    if (traced) s.trace.push_back(Headless::TracedMessage{hwnd, msg, wParam, lParam, posted});
}

}  // namespace

DWORD NowMs()
{
    return DWORD(CurrentBackend().NowMicros() / 1000);
}

LRESULT CallProc(HWND hwnd, WNDPROC proc, UINT msg, WPARAM wParam, LPARAM lParam)
{
    bool posted = MessageData().dispatching;
    MessageData().dispatching = false;
    Remember(hwnd, msg, wParam, lParam, posted);
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

void RemoveMessagesFor(HWND hwnd)
{
    auto& q = MessageData().queue;
    for (auto it = q.begin(); it != q.end();) it = it->msg.hwnd == hwnd ? q.erase(it) : it + 1;
    if (MessageData().synthPaint == hwnd) MessageData().synthPaint = nullptr;
}

void PaintBegun(HWND hwnd)
{
    // What is invalidated while it paints (a palette change that redraws the
    // dialog, say) stays for the next WM_PAINT: only a procedure that never
    // began painting is validated after the message.
    if (MessageData().synthPaint == hwnd) MessageData().synthPaint = nullptr;
}

void PostInput(const MSG& msg, UINT hit)
{
    MessageData().queue.push_back(Queued{msg, true, hit});
}

void PostFront(const MSG& msg)
{
    MessageData().queue.push_front(Queued{msg, false, 0});
}

bool Retrieve(MSG* out, HWND filter, UINT first, UINT last, UINT remove, bool wait, bool pollStep)
{
    auto& s = MessageData();
    struct Looking {
        MessageState& s;
        HWND filter;
        UINT first, last;
        Looking(MessageState& state, HWND f, UINT a, UINT b)
            : s(state), filter(state.lookFilter), first(state.lookFirst), last(state.lookLast)
        {
            s.lookFilter = f, s.lookFirst = a, s.lookLast = b;
        }
        ~Looking() { s.lookFilter = filter, s.lookFirst = first, s.lookLast = last; }
    } looking(s, filter, first, last);
    for (;;) {
        CurrentBackend().PumpInput();
        FireDueEvents();
        bool again = false;
        for (size_t i = 0; i < s.queue.size(); ++i) {
            if (!Matches(s.queue[i].msg, filter, first, last)) continue;
            Queued q = s.queue[i];
            if (remove & PM_REMOVE) {
                s.queue.erase(s.queue.begin() + long(i));
                if (q.input && !ProcessTakenInput(q.msg, q.hit)) {
                    again = true;  // swallowed; hooks may have changed the queue, so look again
                    break;
                }
                if (q.input && Gdi().takeKey &&
                    (q.msg.message == WM_KEYDOWN || q.msg.message == WM_SYSKEYDOWN) && Gdi().takeKey(q.msg)) {
                    again = true;  // became a command; look again
                    break;
                }
            }
            *out = q.msg;
            s.last = q.msg;
            return true;
        }
        if (again) continue;
        // WM_QUIT comes whatever the filter, as on Win32.
        if (s.quitPending) {
            *out = MSG{nullptr, WM_QUIT, WPARAM(s.quitCode), 0, NowMs(), CursorPos()};
            if (remove & PM_REMOVE) s.quitPending = false;
            s.last = *out;
            return true;
        }
        if (InRange(WM_PAINT, first, last)) {
            if (HWND p = FindPaintWindow(filter)) {
                *out = MSG{p, WM_PAINT, 0, 0, NowMs(), CursorPos()};
                if (remove & PM_REMOVE) s.synthPaint = p;
                s.last = *out;
                return true;
            }
        }
        if (InRange(WM_TIMER, first, last) && TakeDueTimer(filter, remove & PM_REMOVE, out)) {
            out->pt = CursorPos();
            s.last = *out;
            return true;
        }
        ++s.emptyLooks;
        if (!wait) {
            if (pollStep) CurrentBackend().IdlePoll();
            return false;
        }
        WaitForWork(filter);
    }
}

bool LoopIsQuiet()
{
    const auto& s = MessageData();
    for (const Queued& q : s.queue)
        if (Matches(q.msg, s.lookFilter, s.lookFirst, s.lookLast)) return false;
    if (s.quitPending) return false;
    return !InRange(WM_PAINT, s.lookFirst, s.lookLast) || !FindPaintWindow(s.lookFilter);
}

uint64_t EmptyLooks()
{
    return MessageData().emptyLooks;
}

void WaitForWork(HWND filter, uint64_t deadline)
{
    Backend& b = CurrentBackend();
    uint64_t next = NextEventDue();
    uint64_t timer = NextTimerDue(filter);
    const bool onlyTimers = next == kNever;
    next = std::min({next, timer, deadline});
    if (b.IsHeadless()) {
        if (next == kNever) Deadlock();
        // The program's script has ended and the loop waits for input that
        // can no longer come: its timers alone would keep it going for ever.
        // Time spent playing on by itself (the title's demo between its
        // panes, say) is not waiting.
        auto& s = MessageData();
        if (deadline != kNever) s.lastPaced = b.NowMicros();
        const uint64_t ended = script::ProgramScriptEndedAt();
        if (deadline == kNever && onlyTimers && ended != kNever &&
            b.NowMicros() >= std::max(ended, s.lastPaced) + kWaitAfterScriptMicros)
            StopRun("the script has ended and the program still waits for input");
        if (next <= b.NowMicros()) {
            b.IdlePoll();  // something due that this loop cannot take: let time pass
            return;
        }
    }
    b.WaitUntil(next);
}

std::string RecentMessages()
{
    auto& s = MessageData();
    std::string out;
    size_t n = s.recentCount < 50 ? s.recentCount : 50;
    for (size_t k = 0; k < n; ++k) {
        const Seen& e = s.recent[(s.recentCount - n + k) % 50];
        char line[160];
        std::snprintf(line, sizeof line, "  %llu.%03llu ms %p msg 0x%04x w 0x%llx l 0x%llx%s\r\n",
                      (unsigned long long)(e.micros / 1000), (unsigned long long)(e.micros % 1000),
                      (void*)e.hwnd, e.message, (unsigned long long)e.wParam, (unsigned long long)e.lParam,
                      e.posted ? " (queued)" : "");
        out += line;
    }
    return out;
}

void Deadlock()
{
    StopRun("the message loop waits and nothing is left to happen");
}

void StopRun(const char* why)
{
    std::string text = std::string("Headless run stopped: ") + why + "\r\nWindows:\r\n";
    for (HWND h : AllWindows())
        if (Window* w = Find(h)) text += "  " + DescribeWindow(w) + "\r\n";
    text += "Last messages:\r\n" + RecentMessages();
    OutputDebugString(text.c_str());
    // The debug sink dies with the process; the same report goes where a
    // person running the test will see it.
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(97);
}

void ResetMessages()
{
    auto& s = MessageData();
    s.queue.clear();
    s.quitPending = false;
    s.quitCode = 0;
    s.last = MSG{};
    s.synthPaint = nullptr;
    s.recentCount = 0;
    s.dispatching = false;
    s.tracedWindows.clear();
    s.tracedClasses.clear();
    s.trace.clear();
    s.emptyLooks = 0;
    s.lastPaced = 0;
}

}  // namespace plat::user

using namespace plat::user;

namespace Headless {

void TraceMessages(HWND hwnd)
{
    MessageData().tracedWindows.push_back(hwnd);
}

void TraceMessages(const char* className)
{
    if (className) MessageData().tracedClasses.push_back(className);
}

std::vector<TracedMessage> TracedMessages()
{
    return MessageData().trace;
}

void ClearTrace()
{
    MessageData().trace.clear();
}

std::string RecentMessages()
{
    return plat::user::RecentMessages();
}

}  // namespace Headless

extern "C" {

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : TopLevelWindows())
            if (Window* w = Find(top)) CallProc(top, w->proc, msg, wParam, lParam);
        return 0;
    }
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    return CallProc(hwnd, w->proc, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MSG m{hwnd, msg, wParam, lParam, NowMs(), CursorPos()};
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : TopLevelWindows()) {
            m.hwnd = top;
            MessageData().queue.push_back(Queued{m, false, 0});
        }
        return TRUE;
    }
    if (hwnd && !FindOrFail(hwnd)) return FALSE;
    MessageData().queue.push_back(Queued{m, false, 0});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    MessageData().quitPending = true;
    MessageData().quitCode = exitCode;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg || (hwnd && hwnd != (HWND)-1 && !FindOrFail(hwnd))) return -1;
    Retrieve(msg, hwnd, first, last, PM_REMOVE, true, false);
    return msg->message != WM_QUIT;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    if (!msg || (hwnd && hwnd != (HWND)-1 && !FindOrFail(hwnd))) return FALSE;
    return Retrieve(msg, hwnd, first, last, remove, false, true);
}

BOOL WaitMessage(void)
{
    MSG m;
    while (!Retrieve(&m, nullptr, 0, 0, PM_NOREMOVE, false, false)) WaitForWork(nullptr);
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD ms, DWORD)
{
    if (count != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    plat::Backend& b = plat::CurrentBackend();
    const uint64_t deadline = ms == INFINITE ? plat::kNever : b.NowMicros() + uint64_t(ms) * 1000;
    for (;;) {
        MSG m;
        if (Retrieve(&m, nullptr, 0, 0, PM_NOREMOVE, false, false)) return WAIT_OBJECT_0 + count;
        if (deadline != plat::kNever && b.NowMicros() >= deadline) return WAIT_TIMEOUT;
        WaitForWork(nullptr, deadline);
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool caps = GetKeyState(VK_CAPITAL) & 1;
    UINT ch = CharFromKey(UINT(msg->wParam), shift, caps, ctrl);
    if (!ch) return FALSE;
    UINT kind = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The character belongs to the keystroke just taken, so it comes next.
    PostFront(MSG{msg->hwnd, kind, ch, msg->lParam, msg->time, msg->pt});
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a procedure given to SetTimer is ever called: a WM_TIMER
        // posted with any other lParam goes to the window like any message.
        if (IsTimerProc(msg->lParam)) {
            reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
            return 0;
        }
    }
    if (!msg->hwnd) return 0;
    Window* w = FindOrFail(msg->hwnd);
    if (!w) return 0;
    HWND hwnd = msg->hwnd;
    MessageData().dispatching = true;
    LRESULT r = CallProc(hwnd, w->proc, msg->message, msg->wParam, msg->lParam);
    MessageData().dispatching = false;
    if (msg->message == WM_PAINT && MessageData().synthPaint == hwnd) {
        MessageData().synthPaint = nullptr;
        Window* again = Find(hwnd);
        if (again && NeedsPaint(again)) {
            // A procedure that neither painted nor validated would get
            // WM_PAINT for ever and starve the timers.
            OutputDebugString("WM_PAINT left the window invalid; validated\r\n");
            ValidateAll(again);
        }
    }
    return r;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

BOOL InSendMessage(void)
{
    return FALSE;
}

DWORD GetMessageTime(void)
{
    return MessageData().last.time;
}

DWORD GetMessagePos(void)
{
    const POINT& p = MessageData().last.pt;
    return DWORD(MAKELONG(p.x, p.y));
}

}  // extern "C"
