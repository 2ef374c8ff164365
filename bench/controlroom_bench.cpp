// Speed and memory of a game in the control room: two computer coaches play
// an exhibition in the room as the program shows it (the game view drawn,
// the radar and the panels updated and painted, everything on the one
// 640x480 screen), one frame at a time as the pump runs them.
//
//   BM_ControlRoomWholeGame  one whole game of 15-minute quarters from the
//                            room's entry to its end: frames, frames a
//                            second, and the process's peak resident memory
//                            (run it alone for the memory figure).
//   BM_ControlRoomFrame      frames a second at steady state, once the
//                            first play has run; a game that ends makes way
//                            for a new one, off the clock.
//   BM_ControlRoomFrameShown the same with the real window's conversion of
//                            the screen to 32-bit colour after every frame.
//
// Every game is played from the same seed on a copy of the generated data.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "cammgr.h"
#include "cointoss.h"
#include "controlroom.h"
#include "conversion.h"
#include "crgame.h"
#include "gamedriver.h"
#include "gameflow.h"
#include "gameopts.h"
#include "gametask.h"
#include "plat/headless.h"
#include "plat/windows.h"
#include "seasonenv.h"
#include "shell.h"

namespace {

constexpr unsigned kSeed = 3;
constexpr int kQuarterMinutes = 15;  // the program's own length
constexpr int kMsPerFrame = 30;      // virtual time between frames
constexpr int64_t kMaxFrames = 400000;

double PeakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The data directory copied once, set up as the game driver plays.
const std::string& DataDir()
{
    static const std::string dir = [] {
        std::string path = Headless::ScratchFolder("controlroom-bench");
        return gamedriver::PrepareDataDir(GAME_DATA_DIR, path, kQuarterMinutes) ? path : std::string();
    }();
    return dir;
}

// The program's start-up as far as the room needs it: settings, tasks, the
// palette, the controls and fonts, and the hidden frame.
bool StartProgram()
{
    static bool started = false;
    if (started) return true;
    const std::string& dir = DataDir();
    if (dir.empty() || !ParseCommandLine(("-D" + dir).c_str()) || !SetCurrentDirectory(dir.c_str()))
        return false;
    ReadIniSettings();
    SetSeasonDataDir(dir.c_str());
    InitCameraManager(0, 0);
    LoadControlLibraries();
    AddShellFonts();
    started = UseMasterPalette() && MakeFrame();
    return started;
}

// One exhibition of two computer coaches in the room.
class RoomGame {
   public:
    RoomGame()
    {
        FreeGameOpts();
        InitGameTasks();
        ResetGameFlow();
        ResetCoinToss();
        Headless::SetSeed(kSeed);
        setup_ = NewComputerGame(0, 1);
        entered_ = setup_ && SetControlRoom(setup_, nullptr, CRMODE_EXHIBITION) == 1;
        if (entered_) window_ = gControlRoomGameWindow;
    }
    ~RoomGame()
    {
        if (gControlRoomMode) LeaveControlRoom(1);
        if (setup_) GlobalFree(GlobalHandle(setup_));
        Headless::ClearSeed();
    }
    RoomGame(const RoomGame&) = delete;
    RoomGame& operator=(const RoomGame&) = delete;

    bool Entered() const { return entered_; }
    // One frame and the messages it left (the panels' paints among them);
    // false once the game runs no more frames.
    bool Frame()
    {
        const GameTaskTable* table = GetGameTaskTable();
        DWORD before = table->dwFrameCounter;
        Headless::Advance(kMsPerFrame);
        // The pump lets one frame through each step ([DEBUG] manual).
        for (int tries = 0; tries < 64 && table->dwFrameCounter == before; ++tries) {
            StepTask(window_);
            PumpGameTask();
        }
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        if (table->dwFrameCounter == before) return false;
        ++frames_;
        return !Finished() && frames_ < kMaxFrames;
    }
    bool Finished() const
    {
        const GameTask* task = FindGameTask(window_);
        return task && task->nGameState == GAMESTATE_OVER;
    }
    // Frames until the first play has started; false if the game never gets there.
    bool ToFirstPlay()
    {
        while (Frame())
            if (const GameTask* task = FindGameTask(window_); task && task->nGameState == GAMESTATE_PLAY)
                return true;
        return false;
    }
    int64_t Frames() const { return frames_; }
    int Score(int side) const
    {
        const GameTask* task = FindGameTask(window_);
        return task && task->pReferee ? task->pReferee->nScore[side] : -1;
    }
    int Quarter() const
    {
        const GameTask* task = FindGameTask(window_);
        return task && task->pReferee ? task->pReferee->nQuarter : -1;
    }

   private:
    GameSetup* setup_ = nullptr;
    HWND window_ = nullptr;
    bool entered_ = false;
    int64_t frames_ = 0;
};

void BM_ControlRoomWholeGame(benchmark::State& bench)
{
    if (!StartProgram()) {
        bench.SkipWithError("no program start: is the data directory generated?");
        return;
    }
    const double before = PeakResidentMB();
    int64_t frames = 0;
    for (auto _ : bench) {
        RoomGame game;
        if (!game.Entered()) {
            bench.SkipWithError("the control room refused the game");
            break;
        }
        while (game.Frame()) {
        }
        frames += game.Frames();
        bench.counters["visitor"] = game.Score(0);
        bench.counters["home"] = game.Score(1);
        bench.counters["quarter"] = game.Quarter();
        if (!game.Finished()) {
            bench.SkipWithError("the game stopped before its end");
            break;
        }
    }
    bench.counters["frames"] = double(frames);
    bench.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    bench.counters["peak_MB_before"] = before;
    bench.counters["peak_MB"] = PeakResidentMB();
}
BENCHMARK(BM_ControlRoomWholeGame)->Unit(benchmark::kSecond)->Iterations(1);

// Frames at steady state, each followed by `after`.
template <typename F>
void SteadyFrames(benchmark::State& bench, F after)
{
    if (!StartProgram()) {
        bench.SkipWithError("no program start: is the data directory generated?");
        return;
    }
    auto game = std::make_unique<RoomGame>();
    if (!game->Entered() || !game->ToFirstPlay()) {
        bench.SkipWithError("the game in the room never reached its first play");
        return;
    }
    for (auto _ : bench) {
        if (!game->Frame()) {
            bench.PauseTiming();
            game.reset();
            game = std::make_unique<RoomGame>();
            bool ready = game->Entered() && game->ToFirstPlay();
            bench.ResumeTiming();
            if (!ready) {
                bench.SkipWithError("a new game never reached its first play");
                break;
            }
        }
        after();
    }
    bench.counters["frames_per_second"] =
        benchmark::Counter(double(bench.iterations()), benchmark::Counter::kIsRate);
}

void BM_ControlRoomFrame(benchmark::State& bench)
{
    SteadyFrames(bench, [] {});
}
BENCHMARK(BM_ControlRoomFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_ControlRoomFrameShown(benchmark::State& bench)
{
    TimedConversion convert;
    SteadyFrames(bench, [&] { convert(); });
    convert.Report(bench);
}
BENCHMARK(BM_ControlRoomFrameShown)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
