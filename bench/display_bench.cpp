// Speed of a drawn game frame (engine step, display feed, camera, field,
// 23 sprites with their shadows, composition and the blit to the game
// view) at 640x480, and of games whose display only counts frames.
#include <benchmark/benchmark.h>

#include <string>

#include "brennic/testkit.h"
#include "cammgr.h"
#include "dispfeed.h"
#include "display/display.h"
#include "plat/windows.h"
#include "referee.h"

namespace {
HWND gView = nullptr;
}

HWND GetControlRoomWindow(int part) { return part == 100 ? gView : nullptr; }

namespace {

using namespace brennic::testkit;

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
    // One play; returns the frames fed.
    int Play(FakeShell& shell, int k)
    {
        PlaySetup setup;
        setup.play[0] = k % 3 == 0 ? plays::ShotgunVerticals() : k % 3 == 1 ? plays::IFormDive() : plays::IFormToss();
        setup.play[1] = k % 2 ? plays::Base43() : plays::Cover2();
        setup.lineup[0] = LineupFor(setup.play[0], 1);
        setup.lineup[1] = LineupFor(setup.play[1], 40);
        int frames = 0;
        shell.onFrame = [&](GameEngineState* s, int) {
            UpdateGameView(s, display, state, 0);
            ++frames;
        };
        ResetCameraSmoothing(0, 0);
        shell.RunPlay(setup);
        return frames;
    }
    DISPLAY* display = nullptr;
    DisplayState* state = nullptr;
};

LRESULT CALLBACK ViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

void BM_DrawnGameFrame(benchmark::State& bench)
{
    WNDCLASS wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = "DisplayBenchView";
    RegisterClass(&wc);
    gView = CreateWindow("DisplayBenchView", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                         nullptr);
    Game game(DISPMODE_DRAWING);
    if (!game.display) {
        bench.SkipWithError("no drawing display: is the data directory generated?");
        return;
    }
    FakeShell shell(11);
    int64_t frames = 0;
    int k = 0;
    for (auto _ : bench) frames += game.Play(shell, k++);
    bench.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    DestroyWindow(gView);
    gView = nullptr;
}
BENCHMARK(BM_DrawnGameFrame)->Unit(benchmark::kMillisecond);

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
