// SIGTERM, SIGINT and SIGHUP (the terminal closed under the program) end the
// session of a program that reads messages, as the end of a Windows session
// ends its programs: every top-level window is asked (WM_QUERYENDSESSION) and
// told (WM_ENDSESSION), and the quit message then ends the loops, so the
// program leaves through its own end as it does after a close. The handler
// only notes the signal; the next message retrieval turns it into those
// messages. SIGPIPE is ignored: a write to a closed pipe fails as a write.
// The handlers are installed at the first retrieval, or earlier by
// PlatEndSessionOnSignals, which a game calls first thing so that no signal
// of its start-up ends it without its settings. A program that never reads
// messages (the generators) keeps the defaults: the signal ends it at once.
#include <csignal>

#include "backend/backend.h"
#include "plat/headless.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

volatile std::sig_atomic_t pendingSignal = 0;

extern "C" void NoteSignal(int signal)
{
    pendingSignal = signal;
}

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// SA_RESETHAND gives a second signal its default action, so a program stuck
// in some long work still ends.
void InstallHandlers()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal : kEndingSignals) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

uint64_t NextDue()
{
    InstallHandlers();
    return pendingSignal ? 0 : kNever;
}

void EndSession(uint64_t)
{
    const int signal = pendingSignal;
    pendingSignal = 0;
    RecordEvent("endsession", "\"signal\":" + std::to_string(signal));
    // A forced end: a refusal cannot keep the session.
    EndProgramSession(true);
}

const bool endsessionRegistered = (RegisterEventSource(EventSource{NextDue, EndSession}),
                                   RegisterResetHook([] { pendingSignal = 0; }), true);

}  // namespace

bool EndProgramSession(bool forced)
{
    const std::vector<HWND> tops = TopLevelWindows();
    bool agreed = true;
    for (HWND top : tops) {
        if (!IsWindow(top) || SendMessage(top, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP)) continue;
        agreed = false;
        if (!forced) break;  // the first refusal keeps the program
    }
    agreed = agreed || forced;
    for (HWND top : tops)
        if (IsWindow(top)) SendMessage(top, WM_ENDSESSION, agreed, ENDSESSION_CLOSEAPP);
    if (agreed) PostQuitMessage(0);
    return agreed;
}

}  // namespace plat::user

extern "C" void PlatEndSessionOnSignals(void)
{
    plat::user::InstallHandlers();
}
