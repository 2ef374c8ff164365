// The real-window backend: the 8-bit screen shown through the hardware
// palette in a window scaled by a whole factor, real mouse, keyboard and
// joysticks, and the mixer's stream on the audio device.
#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/sdl2/display.h"
#include "gdi/gdi_internal.h"
#include "mm/audio.h"
#include "plat/user.h"

namespace plat::sdl2 {

namespace {

using Clock = std::chrono::steady_clock;

// While drawing goes on without a wait, it is shown this long after the
// first drawing not yet shown; a wait of the message loop shows whatever is
// left at once. So a frame drawn in one go between two waits is shown once,
// at its wait, and not half-drawn at its first blit as well.
constexpr uint64_t kPresentIntervalUs = 15000;

// The present log (PLATFORM_PRESENT_LOG) keeps the first frames shown at a
// wait, enough for a start-up and its first screens, and stays small however
// long the program runs.
constexpr int kIdleFramesLogged = 64;

unsigned VirtualKey(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z) return unsigned('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return unsigned('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return unsigned(VK_F1 + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return unsigned(VK_NUMPAD1 + (k - SDLK_KP_1));
    static const struct {
        SDL_Keycode key;
        unsigned vk;
    } table[] = {
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_TAB, VK_TAB},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_UP, VK_UP},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_INSERT, VK_INSERT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},
        {SDLK_PAUSE, VK_PAUSE},
        {SDLK_CAPSLOCK, VK_CAPITAL},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_MULTIPLY, VK_MULTIPLY},
        {SDLK_KP_PLUS, VK_ADD},
        {SDLK_KP_MINUS, VK_SUBTRACT},
        {SDLK_KP_DIVIDE, VK_DIVIDE},
        {SDLK_KP_PERIOD, VK_DECIMAL},
        {SDLK_SEMICOLON, VK_OEM_1},
        {SDLK_EQUALS, VK_OEM_PLUS},
        {SDLK_COMMA, VK_OEM_COMMA},
        {SDLK_MINUS, VK_OEM_MINUS},
        {SDLK_PERIOD, VK_OEM_PERIOD},
        {SDLK_SLASH, VK_OEM_2},
        {SDLK_BACKQUOTE, VK_OEM_3},
        {SDLK_LEFTBRACKET, VK_OEM_4},
        {SDLK_BACKSLASH, VK_OEM_5},
        {SDLK_RIGHTBRACKET, VK_OEM_6},
        {SDLK_QUOTE, VK_OEM_7},
    };
    for (const auto& e : table)
        if (e.key == k) return e.vk;
    return 0;
}

// Whether a Wayland compositor's socket is where the library would look
// for it: the display's name as a path, or under the runtime folder, which
// must be given as a full path. Without that folder the library only
// writes "XDG_RUNTIME_DIR is invalid or not set in the environment." to the
// terminal, ahead of the program's own message that no window can open.
bool WaylandSocketThere(const char* display)
{
    if (const char* socket = std::getenv("WAYLAND_SOCKET"); socket && *socket) return true;  // handed over
    std::string path = display;
    if (path[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || runtime[0] != '/') return false;
        path = std::string(runtime) + "/" + path;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool ShowsAWindow(const char* videoDriver)
{
    return videoDriver && (std::strcmp(videoDriver, "x11") == 0 || std::strcmp(videoDriver, "wayland") == 0);
}

class SdlBackend;
SdlBackend* active = nullptr;

class SdlBackend : public Backend {
   public:
    bool Open()
    {
        // An 8-bit 640 x 480 screen scaled by a whole factor needs no GPU:
        // SDL's software renderer, drawing straight into the window's own
        // surface, starts in about half the time of a GPU renderer and
        // without its libraries (a fifth of the memory). SDL_RENDER_DRIVER
        // and SDL_FRAMEBUFFER_ACCELERATION in the environment still choose.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SIGTERM and SIGINT end the session through the window manager's
        // messages (user/endsession.cpp), not as a click on the close box.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The click that activates the window is the person's click too,
        // as on the desktops the game imitates: SDL drops a press that
        // comes with the focus unless told otherwise.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_Init(SDL_INIT_JOYSTICK) != 0 || !OpenVideo()) return false;
        const gdi::Screen& screen = gdi::TheScreen();
        int scale = 1;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
            while (screen.width * (scale + 1) <= mode.w * 9 / 10 &&
                   screen.height * (scale + 1) <= mode.h * 9 / 10)
                ++scale;
        // Hidden until the program shows a window: what it shows first
        // decides the window's size (ShowIfDirty).
        scale_ = scale;
        view_ = {0, 0, screen.width, screen.height};
        window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   screen.width * scale, screen.height * scale, SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        WatchDisplay(window_);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) return false;
        SDL_RenderSetLogicalSize(renderer_, screen.width, screen.height);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     screen.width, screen.height);
        if (!texture_) return false;
        start_ = Clock::now();
        OpenAudio();
        OpenJoysticks();
        return true;
    }

    // Each window system is tried only where its variable names a display.
    // Left to itself, SDL goes on from the window systems it cannot reach to
    // drivers that draw nowhere (off-screen, dummy, a console's frame
    // buffer), and a game there would run unseen for ever. SDL_VIDEODRIVER
    // in the environment still chooses, but only a window counts.
    static bool OpenVideo()
    {
        static const struct {
            const char* variable;
            const char* driver;
        } systems[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};
        for (const auto& system : systems) {
            const char* display = std::getenv(system.variable);
            if (!display || !*display) continue;
            if (std::strcmp(system.driver, "wayland") == 0 && !WaylandSocketThere(display)) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, system.driver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return ShowsAWindow(SDL_GetCurrentVideoDriver());
        }
        return false;
    }

    ~SdlBackend() override
    {
        if (audio_) {
            mm::AttachAudioDevice(false);
            SDL_CloseAudioDevice(audio_);
        }
        for (auto* j : joysticks_)
            if (j) SDL_JoystickClose(j);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool IsHeadless() const override { return false; }
    uint64_t NowMicros() override
    {
        return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
    }
    uint64_t ReadClockMicros() override { return NowMicros(); }
    void SleepMicros(uint64_t us) override
    {
        ShowIfDirty(true);
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    }

    void WaitUntil(uint64_t until) override
    {
        ShowIfDirty(true);
        // Whatever was drawn since the last wait is all on the window now:
        // the program has finished a screen and waits for its next event.
        if (drawnSinceWait_) {
            drawnSinceWait_ = false;
            if (idleFramesLogged_ < kIdleFramesLogged) {
                ++idleFramesLogged_;
                LogPresent("idle_frame_us");
            }
        }
        int timeout = -1;
        if (until != kNever) {
            uint64_t now = NowMicros();
            timeout = until <= now ? 0 : int(std::min<uint64_t>((until - now + 999) / 1000, 1000));
        } else {
            timeout = 100;  // joysticks and the window still need looking at
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeout)) Handle(e);
        PumpInput();
    }

    void IdlePoll() override { PumpInput(); }

    void Minimize() override
    {
        iconified_ = true;
        SDL_MinimizeWindow(window_);
    }

    void SetTitle(const char* title) override
    {
        if (window_) SDL_SetWindowTitle(window_, title);
    }

    void SetAppIcon(const uint32_t* argb, int width, int height) override
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height,
                                                                  32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

    void PumpInput() override
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        ReadJoysticks();
        ShowIfDirty(false);
    }

    // The window's picture in its place on the screen (black around a
    // window that shows message boxes only).
    bool ReadWindow(uint32_t* out) override
    {
        ShowIfDirty(true);
        const gdi::Screen& s = gdi::TheScreen();
        if (view_.w == s.width && view_.h == s.height)
            return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out, s.width * 4) == 0;
        // Read at the window's own size, a pixel of the screen every
        // scale_ pixels.
        const int w = view_.w * scale_;
        std::vector<uint32_t> shown(size_t(w) * size_t(view_.h * scale_));
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), w * 4) != 0)
            return false;
        std::fill(out, out + size_t(s.width) * size_t(s.height), 0xFF000000u);
        for (int y = 0; y < view_.h; ++y)
            for (int x = 0; x < view_.w; ++x)
                out[size_t(view_.y + y) * size_t(s.width) + size_t(view_.x + x)] =
                    shown[size_t(y * scale_) * size_t(w) + size_t(x * scale_)];
        return true;
    }

    void MarkDirty()
    {
        drawnSinceWait_ = true;
        if (!dirty_) {
            dirty_ = true;
            dirtySince_ = NowMicros();
            return;
        }
        ShowIfDirty(false);
    }

    int Shown() const { return shown_; }

   private:
    // What the window shows: the whole screen once the program has shown a
    // window other than a message box; before that, just the boxes shown
    // (a program whose first word is a box, as a second copy refused at
    // start-up, shows a box, not a black screen with a box on it that
    // covers the first copy's window). False while nothing is shown.
    bool ChooseView(SDL_Rect& view)
    {
        const gdi::Screen& s = gdi::TheScreen();
        view = {0, 0, s.width, s.height};
        if (wholeScreen_) return true;
        struct Shown {
            RECT bounds{};
            bool any = false, boxesOnly = true;
        } shown;
        EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                auto& found = *reinterpret_cast<Shown*>(p);
                RECT r;
                if (!IsWindowVisible(w) || !GetWindowRect(w, &r)) return TRUE;
                char name[16] = "";
                GetClassName(w, name, sizeof name);
                found.boxesOnly = found.boxesOnly && std::strcmp(name, "MessageBox") == 0;
                if (found.any)
                    UnionRect(&found.bounds, &found.bounds, &r);
                else
                    found.bounds = r;
                found.any = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&shown));
        if (!shown.any) return false;
        wholeScreen_ = !shown.boxesOnly;
        RECT screen{0, 0, s.width, s.height}, in;
        if (shown.boxesOnly && IntersectRect(&in, &shown.bounds, &screen))
            view = {int(in.left), int(in.top), int(in.right - in.left), int(in.bottom - in.top)};
        return true;
    }

    void ShowIfDirty(bool now)
    {
        if (!dirty_) return;
        uint64_t t = NowMicros();
        if (!now && t - dirtySince_ < kPresentIntervalUs) return;
        SDL_Rect view;
        if (!ChooseView(view)) return;
        if (view.x != view_.x || view.y != view_.y || view.w != view_.w || view.h != view_.h || !shownYet_) {
            view_ = view;
            SDL_SetWindowSize(window_, view.w * scale_, view.h * scale_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            SDL_RenderSetLogicalSize(renderer_, view.w, view.h);
            SDL_ShowWindow(window_);
            shownYet_ = true;
        }
        dirty_ = false;
        const gdi::Screen& s = gdi::TheScreen();
        SDL_UpdateTexture(texture_, nullptr, argb_.Convert(s), s.width * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, &view_, nullptr);
        SDL_RenderPresent(renderer_);
        ++shown_;
        if (!firstDrawnLogged_ && gdi::CanvasBlits() > 0) {
            firstDrawnLogged_ = true;
            LogPresent("first_drawn_frame_us");
        }
    }

    // With PLATFORM_PRESENT_LOG=path, a line for each moment the start-up
    // benchmark looks for, with the time in microseconds of the system's
    // monotonic clock: the first frame the program drew through its canvas
    // shown, and each frame shown as the message loop went to wait with
    // something newly drawn. The file is started afresh by the first line.
    void LogPresent(const char* what)
    {
        const char* path = std::getenv("PLATFORM_PRESENT_LOG");
        if (!path || !*path) return;
        if (FILE* f = std::fopen(path, logStarted_ ? "a" : "w")) {
            logStarted_ = true;
            const auto now =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
            std::fprintf(f, "%s %lld\n", what, static_cast<long long>(now.count()));
            std::fclose(f);
        }
    }

    void Handle(const SDL_Event& e)
    {
        InputEvent in;
        switch (e.type) {
            case SDL_QUIT:
                in.kind = InputEvent::Close;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    dirty_ = true;
                    ShowIfDirty(true);
                }
                if (e.window.event != SDL_WINDOWEVENT_RESTORED || !iconified_) return;
                iconified_ = false;
                in.kind = InputEvent::Restore;
                break;
            case SDL_MOUSEMOTION:
                in.kind = InputEvent::MouseMove;
                in.x = e.motion.x + view_.x;
                in.y = e.motion.y + view_.y;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                in.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown : InputEvent::MouseUp;
                in.x = e.button.x + view_.x;
                in.y = e.button.y + view_.y;
                in.button = e.button.button == SDL_BUTTON_RIGHT    ? 1
                            : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                   : 0;
                break;
            case SDL_MOUSEWHEEL:
                in.kind = InputEvent::Wheel;
                in.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (!in.wheel) return;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                in.kind = e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
                in.vk = VirtualKey(e.key.keysym.sym);
                if (!in.vk) return;
                break;
            case SDL_JOYDEVICEADDED:
            case SDL_JOYDEVICEREMOVED:
                OpenJoysticks();
                return;
            default:
                return;
        }
        DeliverInput(in);
    }

    void OpenAudio()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{}, have{};
        want.freq = int(mm::kOutputRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 512;
        want.callback = [](void*, Uint8* stream, int len) {
            mm::MixAudio(reinterpret_cast<int16_t*>(stream), size_t(len) / 4);
        };
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!audio_) return;
        mm::AttachAudioDevice(true);
        SDL_PauseAudioDevice(audio_, 0);
    }

    void OpenJoysticks()
    {
        for (auto* j : joysticks_)
            if (j) SDL_JoystickClose(j);
        joysticks_.clear();
        int n = std::min(SDL_NumJoysticks(), kMaxJoysticks);
        for (int i = 0; i < n; ++i) joysticks_.push_back(SDL_JoystickOpen(i));
        for (int i = n; i < kMaxJoysticks; ++i) SetJoystick(i, JoystickState{});
    }

    void ReadJoysticks()
    {
        for (size_t i = 0; i < joysticks_.size(); ++i) {
            SDL_Joystick* j = joysticks_[i];
            JoystickState st;
            st.plugged = j && SDL_JoystickGetAttached(j);
            if (st.plugged) {
                auto axis = [&](int a) {
                    return a < SDL_JoystickNumAxes(j) ? unsigned(int(SDL_JoystickGetAxis(j, a)) + 32768)
                                                      : 32767u;
                };
                st.x = axis(0);
                st.y = axis(1);
                st.z = axis(2);
                for (int b = 0; b < std::min(SDL_JoystickNumButtons(j), 32); ++b)
                    if (SDL_JoystickGetButton(j, b)) st.buttons |= 1u << b;
            }
            SetJoystick(int(i), st);
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    std::vector<SDL_Joystick*> joysticks_;
    gdi::ArgbScreen argb_;
    Clock::time_point start_;
    uint64_t dirtySince_ = 0;  // when the first drawing not yet shown was done
    int shown_ = 0;            // pictures shown
    bool dirty_ = true;
    int scale_ = 1;
    SDL_Rect view_{};           // the part of the screen the window shows
    bool wholeScreen_ = false;  // from the first window other than a message box on
    bool shownYet_ = false;
    bool firstDrawnLogged_ = false;
    bool drawnSinceWait_ = false;
    bool iconified_ = false;  // minimised by the program, until the window manager restores it
    bool logStarted_ = false;
    int idleFramesLogged_ = 0;
};

}  // namespace

}  // namespace plat::sdl2

extern "C" __attribute__((visibility("default"))) plat::Backend* PlatCreateSdlBackend()
{
    auto* b = new plat::sdl2::SdlBackend;
    if (!b->Open()) {
        delete b;
        return nullptr;
    }
    plat::sdl2::active = b;
    plat::gdi::SetPresenter([](const plat::gdi::Screen&) {
        if (plat::sdl2::active) plat::sdl2::active->MarkDirty();
    });
    return b;
}

// For the checks of when the window shows what was drawn: pictures shown.
extern "C" __attribute__((visibility("default"))) int PlatSdlPictures()
{
    return plat::sdl2::active ? plat::sdl2::active->Shown() : -1;
}

// For the check that the window shows what the headless screen holds.
extern "C" __attribute__((visibility("default"))) int PlatSdlReadBack(uint32_t* out)
{
    return plat::sdl2::active && plat::sdl2::active->ReadWindow(out) ? 1 : 0;
}
