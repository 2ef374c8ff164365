// The backend interface: what differs between a real window and the
// deterministic headless run. Everything above it is shared code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

constexpr uint64_t kNever = UINT64_MAX;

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

    // The message loop found nothing to do and has nothing to do before
    // `until` (kNever: nothing scheduled at all). Headless moves the clock
    // there; a real backend blocks until then or until input arrives.
    virtual void WaitUntil(uint64_t until) = 0;
    // A PeekMessage found nothing: headless steps the clock, so polling
    // loops move on; a real backend only gathers its input.
    virtual void IdlePoll() = 0;
    // Hands pending real input to DeliverInput.
    virtual void PumpInput() {}
    // What a real window shows now, as 0xAARRGGBB pixels at the screen's
    // size, top row first; false when there is no window to read.
    virtual bool ReadWindow(uint32_t* /*argb*/) { return false; }
    // Every top-level window of the program is minimised: a real window
    // iconifies itself (its restore comes back as InputEvent::Restore).
    virtual void Minimize() {}
    // The program's icon as 0xAARRGGBB pixels, top row first.
    virtual void SetAppIcon(const uint32_t* /*argb*/, int /*width*/, int /*height*/) {}
    // The title the desktop shows for the program's window.
    virtual void SetTitle(const char* /*title*/) {}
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

// Things that happen at a time of their own (scripted input, video frames,
// the end of a sound). A waiting message loop sleeps until the earliest
// nextDue, then fire delivers whatever is due by then (posting messages,
// injecting input).
struct EventSource {
    uint64_t (*nextDue)();
    void (*fire)(uint64_t now);
};
void RegisterEventSource(EventSource source);
uint64_t NextEventDue();
void FireDueEvents();

// Input as the devices report it, in screen coordinates; the window manager
// turns it into messages for the window under the pointer or with the focus.
struct InputEvent {
    // Close: the close box of the screen's window. Restore: the screen's
    // window brought back from an icon.
    // Wheel: `wheel` notches, away from the user positive.
    enum Kind { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Char, Close, Restore, Wheel };
    Kind kind = MouseMove;
    int x = 0;
    int y = 0;
    int button = 0;  // 0 left, 1 right, 2 middle
    unsigned vk = 0;
    unsigned ch = 0;  // Char: a character typed without a key of its own
    int wheel = 0;
};
void DeliverInput(const InputEvent& event);

// Joystick state as the devices (or the script) last reported it.
struct JoystickState {
    bool plugged = false;
    unsigned x = 32767;
    unsigned y = 32767;
    unsigned z = 32767;
    unsigned buttons = 0;
};
constexpr int kMaxJoysticks = 16;
JoystickState GetJoystick(int n);
void SetJoystick(int n, const JoystickState& state);

// One JSON object per line to the PLATFORM_RECORD file, when it is set.
// `fields` is the inside of the object, already in JSON form.
void RecordEvent(const char* kind, const std::string& fields);
std::string JsonString(const std::string& text);

}  // namespace plat
