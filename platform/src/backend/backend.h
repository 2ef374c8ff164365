// The backend interface: what differs between a real window and the
// deterministic headless run. Everything above it is shared code.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool IsHeadless() const = 0;
    // Microseconds since PlatInit.
    virtual uint64_t NowMicros() = 0;
    // A read of the millisecond clock; headless moves time on a little, so a
    // busy wait on the clock ends.
    virtual uint64_t ReadClockMicros() = 0;
    virtual void SleepMicros(uint64_t us) = 0;
};

// The backend in use. Before PlatInit it is the headless one.
Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);
std::unique_ptr<Backend> MakeHeadlessBackend();

// Each area of the layer that keeps per-test state registers how to clear it;
// Headless::Reset runs them all.
void RegisterResetHook(void (*hook)());
void RunResetHooks();

// Areas that must be set up once the backend is chosen (built-in window
// classes, the screen) register here; PlatInit runs them before attaching
// the modules.
void RegisterInitHook(void (*hook)());
void RunInitHooks();

// Loads the real-window backend; false when it cannot run here.
bool InstallRealBackend();

}  // namespace plat
