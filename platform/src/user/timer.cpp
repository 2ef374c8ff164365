// Timers: due at start + k * period exactly on the backend clock; a late
// timer yields one WM_TIMER however many periods passed. Timers are made
// into messages when nothing else waits, so they fire inside any loop,
// modal ones included.
#include <set>

#include "backend/backend.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// The shortest period, as on the system the programs were written for.
constexpr uint64_t kMinPeriodMicros = 10000;

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    uint64_t period;
    uint64_t due;
    TIMERPROC proc;
    uint64_t order;
};

struct TimerState {
    std::vector<Timer> timers;
    uint64_t order = 0;
    std::set<LPARAM> procs;  // every procedure ever given to SetTimer
};

TimerState& TimerData()
{
    static TimerState* s = new TimerState;
    return *s;
}

bool Matches(const Timer& t, HWND filter)
{
    if (filter == (HWND)-1) return t.hwnd == nullptr;
    return !filter || (t.hwnd && IsDescendant(filter, t.hwnd));
}

Timer* FindTimer(HWND hwnd, UINT_PTR id)
{
    for (auto& t : TimerData().timers)
        if (t.hwnd == hwnd && t.id == id) return &t;
    return nullptr;
}

}  // namespace

uint64_t NextTimerDue(HWND filter)
{
    uint64_t next = kNever;
    for (const auto& t : TimerData().timers)
        if (Matches(t, filter) && t.due < next) next = t.due;
    return next;
}

bool TakeDueTimer(HWND filter, bool remove, MSG* out)
{
    uint64_t now = CurrentBackend().NowMicros();
    Timer* best = nullptr;
    for (auto& t : TimerData().timers) {
        if (t.due > now || !Matches(t, filter)) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
    }
    if (!best) return false;
    *out = MSG{best->hwnd, WM_TIMER, best->id, (LPARAM)best->proc, DWORD(now / 1000), POINT{}};
    if (remove) {
        uint64_t late = (now - best->due) / best->period;
        best->due += (late + 1) * best->period;
    }
    return true;
}

bool IsTimerProc(LPARAM proc)
{
    return TimerData().procs.count(proc) != 0;
}

void KillTimersOf(HWND hwnd)
{
    auto& v = TimerData().timers;
    for (auto it = v.begin(); it != v.end();) it = it->hwnd == hwnd ? v.erase(it) : it + 1;
}

void ResetTimers()
{
    TimerData().timers.clear();
}

}  // namespace plat::user

using namespace plat::user;

extern "C" {

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc)
{
    if (hwnd && !FindOrFail(hwnd)) return 0;
    auto& s = TimerData();
    uint64_t period = uint64_t(ms) * 1000;
    if (period < kMinPeriodMicros) period = kMinPeriodMicros;
    uint64_t now = plat::CurrentBackend().NowMicros();
    if (!hwnd && (id == 0 || !FindTimer(nullptr, id))) {
        // A timer without a window gets a fresh id.
        id = 1;
        while (FindTimer(nullptr, id)) ++id;
    }
    if (proc) s.procs.insert((LPARAM)proc);
    if (Timer* t = FindTimer(hwnd, id)) {
        t->period = period;
        t->due = now + period;
        t->proc = proc;
        t->order = ++s.order;
    } else {
        s.timers.push_back(Timer{hwnd, id, period, now + period, proc, ++s.order});
    }
    return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& v = TimerData().timers;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->hwnd == hwnd && it->id == id) {
            v.erase(it);
            return TRUE;
        }
    return FALSE;
}

}  // extern "C"
