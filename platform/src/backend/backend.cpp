/*
 * Holds the backend layer's process-wide state: the backend in use, the reset and init hook lists,
 * the timed event sources, the joystick slots and the event log. Each lives in a function-local
 * static or an anonymous-namespace global and is reached only through the functions here. The
 * backend is the headless one until InstallRealBackend swaps in one loaded from a shared library.
 * A waiting message loop asks NextEventDue how long it may sleep, then FireDueEvents runs whatever
 * is due by the backend's clock.
 */
#include "backend/backend.h"

#include <dlfcn.h>

#include <string>

#include "kernel/module_table.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace plat {

namespace {
// A function-local static, so the headless backend exists on first use whatever order other files'
// static initialisers run in.
std::unique_ptr<Backend>& Slot()
{
    static std::unique_ptr<Backend> backend = MakeHeadlessBackend();
    return backend;
}
}  // namespace

Backend& CurrentBackend()
{
    return *Slot();
}

void SetBackend(std::unique_ptr<Backend> backend)
{
    // Assigning destroys the previous backend.
    Slot() = std::move(backend);
}

namespace {
std::vector<void (*)()>& ResetHooks()
{
    static std::vector<void (*)()> hooks;
    return hooks;
}
}  // namespace

void RegisterResetHook(void (*hook)())
{
    ResetHooks().push_back(hook);
}

void RunResetHooks()
{
    // Hooks run in registration order; one registered twice runs twice.
    for (auto hook : ResetHooks()) hook();
}

namespace {
std::vector<void (*)()>& InitHooks()
{
    static std::vector<void (*)()> hooks;
    return hooks;
}
}  // namespace

void RegisterInitHook(void (*hook)())
{
    InitHooks().push_back(hook);
}

void RunInitHooks()
{
    for (auto hook : InitHooks()) hook();
}

bool InstallRealBackend()
{
    // The windowed backend is a library of its own, so nothing that runs
    // headless (tests, generators) needs the window system's libraries.
    std::string path = ProgramDirectory() + "/libplatform_sdl2.so";
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here and the headless
    // backend stays in place.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return false;
    using Factory = Backend* (*)();
    auto create = reinterpret_cast<Factory>(dlsym(lib, "PlatCreateSdlBackend"));
    Backend* backend = create ? create() : nullptr;
    if (!backend) return false;
    SetBackend(std::unique_ptr<Backend>(backend));
    return true;
}

namespace {
std::vector<EventSource>& Sources()
{
    static std::vector<EventSource> sources;
    return sources;
}

JoystickState joysticks[kMaxJoysticks];
// Registers at static initialisation a hook that returns every slot to an unplugged, centred
// state; the bool exists only so the registration runs.
const bool joystickReset = (RegisterResetHook([] {
                                for (auto& j : joysticks) j = JoystickState{};
                            }),
                            true);
}  // namespace

void RegisterEventSource(EventSource source)
{
    Sources().push_back(source);
}

uint64_t NextEventDue()
{
    // With no sources, or none scheduled, the result stays kNever; otherwise it is the smallest
    // nextDue.
    uint64_t next = kNever;
    for (const auto& s : Sources()) {
        uint64_t due = s.nextDue();
        if (due < next) next = due;
    }
    return next;
}

void FireDueEvents()
{
    // Read once, so every source is judged against the same instant; one whose fire schedules it
    // again at or before now waits for the next call.
    uint64_t now = CurrentBackend().NowMicros();
    for (const auto& s : Sources())
        if (s.nextDue() <= now) s.fire(now);
}

JoystickState GetJoystick(int n)
{
    // An index outside 0 to 15 reads as an unplugged joystick; SetJoystick ignores it.
    if (n < 0 || n >= kMaxJoysticks) return JoystickState{};
    return joysticks[n];
}

void SetJoystick(int n, const JoystickState& state)
{
    if (n >= 0 && n < kMaxJoysticks) joysticks[n] = state;
}

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

void RecordEvent(const char* kind, const std::string& fields)
{
    // The platform's own log, not a file of the system: written directly.
    static std::FILE* file = [] {
        // Opened on the first call only; if the variable is unset or empty, logging stays off for
        // the whole process.
        const char* path = std::getenv("PLATFORM_RECORD");
        return path && *path ? std::fopen(path, "wb") : nullptr;
    }();
    if (!file) return;
    unsigned long long ms = CurrentBackend().NowMicros() / 1000;
    // For example, kind "click" with fields "x":3 at 2500000 microseconds gives
    // {"t":2500,"kind":"click","x":3}.
    std::fprintf(file, "{\"t\":%llu,\"kind\":%s%s%s}\n", ms, JsonString(kind).c_str(), fields.empty() ? "" : ",",
                 fields.c_str());
    // Flushed after each line, so the log is complete up to the last event even if the process
    // ends abruptly.
    std::fflush(file);
}

}  // namespace plat
