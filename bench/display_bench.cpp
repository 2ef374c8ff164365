// Speed of a drawn game frame (engine step, display feed, camera, field,
// the objects in view with their shadows, composition and the blit to the
// game view) at 640x480, and of games whose display only counts frames.
//
// Every iteration of the drawn-frame measures plays the same set of plays
// from the same seed with a display made afresh, so the frames timed are
// the same at any iteration count; a checksum of what the display reports
// on every frame proves it, and the run fails when two sets differ.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "brennic/testkit.h"
#include "cammgr.h"
#include "conversion.h"
#include "dispfeed.h"
#include "display/display.h"
#include "fakeroom.h"
#include "plat/windows.h"
#include "referee.h"

namespace {
HWND gView = nullptr;
}

// The running-start frames come from one table shared by every display;
// each set starts it afresh.
extern "C" void ResetStartFrames(void);

namespace {

using namespace brennic::testkit;

constexpr uint64_t kSeed = 11;
constexpr int kPlaysPerSet = 6;  // each offence against each defence

// A computer-against-computer series of plays fed to one display.
struct Game {
    explicit Game(int mode)
    {
        SetCurrentDirectory(GAME_DATA_DIR);
        InitCameraManager(0, 0);
        display = InitDisp(640, 480, DISPBG_FIELD, mode);
        if (!display) return;
        InitDispObjects(display, DISPLAY_OBJECT_COUNT, DREQ_DISP_SHOW | DREQ_DISP_SHADOW_ON);
        DispDebugSetPalette(display);
        AttachCameraToDisp(display, nullptr, 640, 480);
        state = NewDisplayState();
        _REFEREE r{};
        r.nQuarter = 1;
        r.nPossession = 1;
        SetDisplayMapping(&r, state);
    }
    ~Game()
    {
        FreeDisplayState(state);
        DestroyDisp(display);
    }
    // One play; `frame` runs after each frame is drawn. Returns the frames fed.
    template <typename F>
    int Play(FakeShell& shell, int k, F frame)
    {
        PlaySetup setup;
        setup.play[0] = k % 3 == 0   ? plays::ShotgunVerticals()
                        : k % 3 == 1 ? plays::IFormDive()
                                     : plays::IFormToss();
        setup.play[1] = k % 2 ? plays::Base43() : plays::Cover2();
        setup.lineup[0] = LineupFor(setup.play[0], 1);
        setup.lineup[1] = LineupFor(setup.play[1], 40);
        int frames = 0;
        shell.onFrame = [&](GameEngineState* s, int) {
            UpdateGameView(s, display, state, 0);
            frame();
            ++frames;
        };
        ResetCameraSmoothing(0, 0);
        shell.RunPlay(setup);
        return frames;
    }
    int Play(FakeShell& shell, int k)
    {
        return Play(shell, k, [] {});
    }
    DISPLAY* display = nullptr;
    DisplayState* state = nullptr;
};

LRESULT CALLBACK ViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProc(w, m, wp, lp);
}

// The drawn frames of the set, each followed by `after`; the frames a second
// are counted over the timed sets only.
template <typename F>
void DrawnFrames(benchmark::State& bench, F after)
{
    WNDCLASS wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = "DisplayBenchView";
    RegisterClass(&wc);
    gView = CreateWindow("DisplayBenchView", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                         nullptr, nullptr);
    TheFakeControlRoom().gameView = gView;  // the feed paints into the room's game view
    int64_t frames = 0;
    uint64_t first = 0;
    bool firstSet = true;
    for (auto _ : bench) {
        bench.PauseTiming();
        auto game = std::make_unique<Game>(DISPMODE_DRAWING);
        ResetStartFrames();
        if (!game->display) {
            bench.SkipWithError("no drawing display: is the data directory generated?");
            break;
        }
        FakeShell shell(kSeed);
        uint64_t sum = 0;
        bench.ResumeTiming();
        for (int k = 0; k < kPlaysPerSet; ++k)
            frames += game->Play(shell, k, [&] {
                after();
                // What the display reports: cheap, and it changes with any
                // frame, direction or animation that differs.
                for (int i = 0; i < DISPLAY_OBJECT_COUNT; ++i) {
                    const DISPLAYOBJECT& o = game->display->pObjects[i];
                    sum = sum * 1099511628211ull + uint64_t(o.idAnim) * 64 + uint64_t(o.nFrame);
                }
            });
        bench.PauseTiming();
        game.reset();
        ResetStartFrames();
        if (!firstSet && sum != first) {
            bench.SkipWithError("two sets drew different frames");
            break;
        }
        first = sum;
        firstSet = false;
        bench.ResumeTiming();
    }
    bench.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    bench.counters["frames_per_set"] =
        benchmark::Counter(double(frames) / double(std::max<int64_t>(bench.iterations(), 1)));
    DestroyWindow(gView);
    gView = TheFakeControlRoom().gameView = nullptr;
}

// (a) the 8-bit frame.
void BM_DrawnGameFrame(benchmark::State& bench)
{
    DrawnFrames(bench, [] {});
}
BENCHMARK(BM_DrawnGameFrame)->Unit(benchmark::kMillisecond);

// (b) the frame and its conversion to 32-bit colour, as the real window
// converts the screen before it shows it.
void BM_DrawnGameFrameShown(benchmark::State& bench)
{
    TimedConversion convert;
    DrawnFrames(bench, [&] { convert(); });
    convert.Report(bench);
}
BENCHMARK(BM_DrawnGameFrameShown)->Unit(benchmark::kMillisecond);

// A game of 140 plays whose display draws nothing, as the week's other
// games run.
void BM_CountingGame(benchmark::State& bench)
{
    Game game(DISPMODE_COUNTING);
    int64_t games = 0;
    for (auto _ : bench) {
        FakeShell shell(uint64_t(20 + games));
        for (int k = 0; k < 140; ++k) game.Play(shell, k);
        ++games;
    }
    bench.counters["games_per_second"] = benchmark::Counter(double(games), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CountingGame)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
