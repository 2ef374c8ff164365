#include "gametask.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dispfeed.h"
#include "fakeroom.h"
#include "plat/headless.h"
#include "shell.h"
#include "shelltest.h"

// A small engine in place of the real one: it counts frames, remembers the
// commands it carried out and when each frame ran.
namespace {
struct FrameRecord {
    GameEngineState* state;
    int command;
    uint64_t micros;
};
std::vector<FrameRecord> gFrames;
}  // namespace

extern "C" void GameFrame(GameEngineState* state)
{
    gFrames.push_back({state, state->nCommand, Headless::NowMicros()});
    state->nCommand = 0;
}

namespace {

// The control room's side of the frame handlers: leaving takes the game out.
int LeaveWithTheGame(int)
{
    HWND window = GetActiveGameWindow();
    DeactivateGameTask(window);
    DeleteGameTask(window);
    return 1;
}

// One game: an engine state with a ball and 22 players, on a window whose
// procedure carries out the debug commands as the game window does.
struct FakeGame {
    GameEngineState state{};
    EngineBall ball{};
    EnginePlayer players[2][11]{};
    HWND window = nullptr;

    FakeGame()
    {
        state.pBall = &ball;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i) state.pTeam[t][i] = &players[t][i];
        ball.bInPlay = 1;
        ball.nZ = 40;
        window = CreateWindowEx(0, "FakeGameWindow", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
        SetWindowLongPtr(window, GAME_WND_SLOT_OFFSET(2), reinterpret_cast<LONG_PTR>(&state));
    }
    ~FakeGame()
    {
        if (IsWindow(window)) DestroyWindow(window);
    }
    int Frames() const
    {
        int n = 0;
        for (const auto& f : gFrames) n += f.state == &state;
        return n;
    }
};

LRESULT FakeGameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        switch (LOWORD(wp)) {
            case IDM_GAME_RUN:
                RunTask(w);
                return 0;
            case IDM_GAME_STEP:
                StepTask(w);
                return 0;
            case IDM_OFFENSE_READY:
                SideReady(0);
                return 0;
            case IDM_DEFENSE_READY:
                SideReady(1);
                return 0;
        }
    }
    return DefWindowProc(w, msg, wp, lp);
}

class Tasks : public ShellDirTest {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShellDirTest::SetUp());
        WNDCLASS wc{};
        wc.lpfnWndProc = FakeGameProc;
        wc.cbWndExtra = GAME_WND_EXTRA;
        wc.lpszClassName = "FakeGameWindow";
        RegisterClass(&wc);
        gFrames.clear();
        ResetFakeControlRoom();
        TheFakeControlRoom().onLeave = LeaveWithTheGame;
    }
    void TearDown() override
    {
        GameTaskManager(nullptr, nullptr, TASKOP_RESET);
        SetAccelerators(nullptr, -1);
        games_.clear();
        UnregisterClass("FakeGameWindow", nullptr);
        ShellDirTest::TearDown();
    }
    void Start(const std::string& ini)
    {
        UseSettings(ini);
        InitGameTasks();
    }
    FakeGame& NewGame(int mode, bool run = true)
    {
        games_.push_back(std::make_unique<FakeGame>());
        FakeGame& g = *games_.back();
        EXPECT_EQ(CreateGameTask(g.window, mode), 1);
        if (run) {
            EXPECT_EQ(RunGameTask(g.window), 1);
        }
        return g;
    }
    std::vector<std::unique_ptr<FakeGame>> games_;
};

TEST_F(Tasks, TheTableHoldsThirtyTwoTasksAndRefusesTheNext)
{
    Start("");
    for (int i = 0; i < MAX_GAME_TASKS; ++i) NewGame(FRAMEMODE_TILE, false);
    size_t blocks = Headless::LiveBlocks().size();
    FakeGame extra;
    EXPECT_EQ(CreateGameTask(extra.window, FRAMEMODE_TILE), 0);
    EXPECT_EQ(GetGameTaskTable()->nCount, MAX_GAME_TASKS);
    EXPECT_EQ(Headless::LiveBlocks().size(), blocks);
    HWND w = extra.window;
    int index = 0;
    EXPECT_EQ(GameTaskManager(&w, &index, TASKOP_CREATE), 0);
    EXPECT_EQ(index, -1);
}

TEST_F(Tasks, ANewTaskTakesTheWindowsObjects)
{
    Start("");
    FakeGame g;
    for (int n = 0; n < 7; ++n)
        if (n != 2) SetWindowLongPtr(g.window, GAME_WND_SLOT_OFFSET(n), 0x1000 + n);
    // The display state is made ready for the task, so it must be a real one.
    DisplayState* state = NewDisplayState();
    SetWindowLongPtr(g.window, GAME_WND_SLOT_OFFSET(7), reinterpret_cast<LONG_PTR>(state));
    ASSERT_EQ(CreateGameTask(g.window, FRAMEMODE_CONTROLROOM), 1);
    GameTask* t = FindGameTask(g.window);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(reinterpret_cast<intptr_t>(t->pSetup), 0x1000);
    EXPECT_EQ(reinterpret_cast<intptr_t>(t->pDisplay), 0x1001);
    EXPECT_EQ(t->pEngine, &g.state);
    EXPECT_EQ(reinterpret_cast<intptr_t>(t->hCoach), 0x1003);
    EXPECT_EQ(reinterpret_cast<intptr_t>(t->pPlayCalling), 0x1004);
    EXPECT_EQ(reinterpret_cast<intptr_t>(t->pReferee), 0x1005);
    EXPECT_EQ(reinterpret_cast<intptr_t>(t->pTeamTexts), 0x1006);
    EXPECT_EQ(t->pDisplayState, state);
    EXPECT_EQ(t->nGameState, 1);
    EXPECT_EQ(t->nVisitorCallState, 1);
    EXPECT_EQ(t->nHomeCallState, 1);
    EXPECT_EQ(t->hMessageWnd, g.window);
    EXPECT_EQ(t->dwFlags, 0u);
    EXPECT_EQ(CreateGameTask(g.window, FRAMEMODE_COUNT), 0);
    GameTaskManager(nullptr, nullptr, TASKOP_RESET);
    FreeDisplayState(state);
}

TEST_F(Tasks, AdaptFrameRate)
{
    const std::pair<DWORD, int> cases[] = {{500, 35},  {2000, 12}, {4000, 10}, {0, 15005},
                                           {1, 15005}, {3000, 10}, {2999, 10}, {0x70000000, 10}};
    GameEngineState s{};
    for (const auto& [ms, rate] : cases) {
        AdaptFrameRate(&s, ms);
        EXPECT_EQ(s.nFramesPerSecond, rate) << ms;
    }
    AdaptFrameRate(nullptr, 500);
}

TEST_F(Tasks, WithoutATaskThePumpReturnsAtOnce)
{
    Start("");
    EXPECT_EQ(PumpGameTask(), 0);
    FakeGame& g = NewGame(FRAMEMODE_TILE, false);
    EXPECT_EQ(PumpGameTask(), 0);  // created but never run: not current
    EXPECT_EQ(g.Frames(), 0);
}

// A frame runs only when one is due, at the profile's "frames" rate (30
// without one); a week's tiles share the frames out so that each gets that
// rate. In between the pump waits, so the frames stand evenly apart on the
// clock instead of one on every empty look at the queue.
TEST_F(Tasks, ThePumpRunsFramesAtTheProfilesRate)
{
    struct Case {
        int mode, games, frames, wantPerGame;
    } cases[] = {{FRAMEMODE_CONTROLROOM, 1, 30, 30},
                 {FRAMEMODE_CONTROLROOM, 1, 0, 30},
                 {FRAMEMODE_PRACTICE, 1, 60, 62},
                 {FRAMEMODE_TILE, 3, 30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.frames);
        Start("");
        ProfileSettings profile{c.frames, 30, 3};
        SetProfile(&profile);
        std::vector<FakeGame*> games;
        for (int i = 0; i < c.games; ++i) games.push_back(&NewGame(c.mode));
        gFrames.clear();
        const uint64_t start = Headless::NowMicros();
        ASSERT_TRUE(Headless::Script("after 1000 quit"));
        PumpGameTask();
        MSG quit{};
        ASSERT_EQ(GetMessage(&quit, nullptr, 0, 0), 0);
        for (FakeGame* g : games) EXPECT_NEAR(g->Frames(), c.wantPerGame, 2);
        // Evenly apart: no two frames of a game closer than the rate allows
        // (whole milliseconds, less one for the clock's reading).
        const uint64_t gap = (1000u / static_cast<uint64_t>(c.frames ? c.frames : 30) - 1) * 1000;
        for (FakeGame* g : games) {
            uint64_t last = start;
            bool first = true;
            for (const auto& f : gFrames) {
                if (f.state != &g->state) continue;
                if (!first) {
                    EXPECT_GE(f.micros - last, gap);
                }
                last = f.micros;
                first = false;
            }
        }
        GameTaskManager(nullptr, nullptr, TASKOP_RESET);
    }
}

TEST_F(Tasks, ManualModeAdvancesOneFramePerF8AndRunsOnF5)
{
    Start("[DEBUG]\r\nmanual=1\r\n");
    FakeGame& g = NewGame(FRAMEMODE_TILE);
    ShowWindow(g.window, SW_SHOW);
    SetFocus(g.window);
    SetAccelerators(g.window, GAME_ACCELERATORS);
    ASSERT_TRUE(Headless::Script("at 100 key F8\nat 200 key F8\nat 300 key F8\nat 400 quit 5"));
    EXPECT_EQ(ShellMessageLoop(), 5);
    std::vector<int> perStep(5, 0);
    for (const auto& f : gFrames) ++perStep[f.micros / 100000];
    // The first message after the start lets one frame pass before the pause.
    EXPECT_EQ(perStep, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_NE(Headless::DebugText().find("step"), std::string::npos);

    // F5 runs the game on, frame after frame at the frame rate, until the
    // quit message, which the pump's own loop hands back to the shell's.
    gFrames.clear();
    SetAccelerators(g.window, GAME_ACCELERATORS);
    ASSERT_TRUE(Headless::Script("at 500 key F5\nat 1500 quit 6"));
    EXPECT_EQ(ShellMessageLoop(), 6);
    EXPECT_GT(g.Frames(), 20);
    EXPECT_EQ(GetKeepRunningFlag(), 1);
}

TEST_F(Tasks, AMessageTheAcceleratorsTakeIsNotFollowedByAFrame)
{
    Start("");
    FakeGame& g = NewGame(FRAMEMODE_TILE);
    SetAccelerators(g.window, GAME_ACCELERATORS);
    PostMessage(g.window, WM_KEYDOWN, VK_F8, 0);
    PostQuitMessage(3);
    EXPECT_EQ(ShellMessageLoop(), 3);
    EXPECT_EQ(g.Frames(), 0);
    EXPECT_NE(Headless::DebugText().find("step"), std::string::npos);
}

TEST_F(Tasks, AQuitMessageMetInsideThePumpIsKept)
{
    Start("");
    FakeGame& g = NewGame(FRAMEMODE_TILE);
    PostQuitMessage(9);
    EXPECT_EQ(PumpGameTask(), 1);
    MSG msg{};
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, WPARAM(9));
    EXPECT_EQ(g.Frames(), 0);
}

TEST_F(Tasks, TilesTakeTurnsFrameByFrame)
{
    Start("");
    FakeGame& a = NewGame(FRAMEMODE_TILE);
    FakeGame& b = NewGame(FRAMEMODE_TILE);
    ASSERT_TRUE(Headless::Script("at 1000 quit"));
    PumpGameTask();
    ASSERT_GT(gFrames.size(), 10u);
    for (size_t i = 0; i < gFrames.size(); ++i) EXPECT_EQ(gFrames[i].state, i % 2 ? &b.state : &a.state) << i;
}

TEST_F(Tasks, DeletingTheCurrentTileMakesTheFirstRunningOneCurrent)
{
    Start("");
    FakeGame& a = NewGame(FRAMEMODE_TILE);
    FakeGame& b = NewGame(FRAMEMODE_TILE);
    FakeGame& c = NewGame(FRAMEMODE_TILE);
    ASSERT_EQ(NextGameTask(-1), 1);
    ASSERT_EQ(GetCurrentGameTask(), FindGameTask(b.window));
    DeleteGameTask(b.window);
    EXPECT_EQ(GetCurrentGameTask(), FindGameTask(a.window));
    EXPECT_EQ(GetGameTaskTable()->nCount, 2);

    // With the first one stopped, the next running one.
    StopGameTask(a.window);
    ASSERT_EQ(GetCurrentGameTask(), FindGameTask(c.window));
    NewGame(FRAMEMODE_TILE);
    ASSERT_EQ(NextGameTask(-1), 1);
    DeleteGameTask(GetCurrentGameTask()->hGameWnd);
    EXPECT_EQ(GetCurrentGameTask(), FindGameTask(c.window));
    DeleteGameTask(a.window);
    DeleteGameTask(c.window);
    EXPECT_EQ(GetCurrentGameTask(), nullptr);
    EXPECT_EQ(GetGameTaskTable()->nCount, 0);
}

TEST_F(Tasks, ActivationBringsATileIntoTheForegroundAndBack)
{
    Start("");
    FakeGame& a = NewGame(FRAMEMODE_TILE);
    FakeGame& b = NewGame(FRAMEMODE_TILE);
    ActivateGameTask(b.window);
    GameTask* tb = FindGameTask(b.window);
    EXPECT_EQ(GetActiveGameWindow(), b.window);
    EXPECT_EQ(GetCurrentGameTask(), tb);
    EXPECT_EQ(tb->nFrameMode, FRAMEMODE_TILE_INSIDE);
    EXPECT_EQ(tb->dwFlags, DWORD(TASK_RUNNING | TASK_FOREGROUND));
    EXPECT_EQ(FindGameTask(a.window)->dwFlags & TASK_RUNNING, 0u);

    RunGameTask(a.window);
    DeactivateGameTask(b.window);
    EXPECT_EQ(GetActiveGameWindow(), nullptr);
    EXPECT_EQ(tb->nFrameMode, FRAMEMODE_TILE);
    EXPECT_EQ(tb->hMessageWnd, b.window);
    EXPECT_EQ(tb->dwFlags, 0u);
    EXPECT_EQ(GetCurrentGameTask(), FindGameTask(a.window));
}

TEST_F(Tasks, CollisionSoundOnlyForTheUsersOwnGame)
{
    struct Case {
        int mode;
        int sound;
        bool expected;
    };
    const Case cases[] = {{FRAMEMODE_CONTROLROOM, 1, true},
                          {FRAMEMODE_CONTROLROOM, 0, false},
                          {FRAMEMODE_TILE, 1, false},
                          {FRAMEMODE_PRACTICE, 1, false}};
    for (const Case& c : cases) {
        Start("[Debug]\r\nmanual=1\r\nsound=" + std::to_string(c.sound) + "\r\n");
        TheFakeControlRoom().sounds.clear();
        FakeGame& g = NewGame(c.mode);
        g.players[1][4].nContact = 1;
        PumpGameTask();
        EXPECT_EQ(g.Frames(), 1) << c.mode;
        EXPECT_EQ(TheFakeControlRoom().sounds == std::vector<int>{EFFECT_COLLISION}, c.expected)
            << c.mode << " " << c.sound;
    }
}

// Play frames counted through LimitPlayFrames: the frame on which the play
// was ended, 0 when it never was within `limit` frames.
int EndingFrame(GameTask* t, FakeGame& g, int limit, int deadBallAt = -1)
{
    for (int frame = 1; frame <= limit; ++frame) {
        g.state.nEvents = frame == deadBallAt ? 1 : 0;
        g.state.Events[0].nType = frame == deadBallAt ? EV_DEAD : EV_GAIN;
        gFrames.clear();
        LimitPlayFrames(t);
        if (!gFrames.empty()) {
            EXPECT_EQ(gFrames[0].command, ENGINE_CMD_END_PLAY);
            EXPECT_EQ(g.state.bPlayOver, 1);
            return frame;
        }
    }
    return 0;
}

TEST_F(Tasks, ALongPlayIsEndedWithTheWhistle)
{
    Start("");
    FakeGame& g = NewGame(FRAMEMODE_CONTROLROOM);
    GameTask* t = FindGameTask(g.window);
    t->nGameState = 1;
    LimitPlayFrames(t);
    t->nGameState = GAMESTATE_RUNNING_PLAY;
    // Without "maxframes", 30 seconds at 30 frames a second: longer than
    // any play of football.
    EXPECT_EQ(EndingFrame(t, g, 2000), kDefaultMaxFrames + 2);
    EXPECT_EQ(TheFakeControlRoom().sounds, std::vector<int>{EFFECT_WHISTLE});
}

TEST_F(Tasks, APlayEndsAtOnceWhenTheBallIsDownOrThePlayOver)
{
    Start("");
    FakeGame& g = NewGame(FRAMEMODE_CONTROLROOM);
    GameTask* t = FindGameTask(g.window);
    struct Case {
        int inPlay, z, over;
    };
    for (const Case& c : {Case{0, 40, 0}, Case{1, 0, 0}, Case{1, 40, 1}}) {
        t->nGameState = 1;
        LimitPlayFrames(t);
        t->nGameState = GAMESTATE_RUNNING_PLAY;
        g.ball.bInPlay = c.inPlay, g.ball.nZ = c.z, g.state.bPlayOver = c.over;
        EXPECT_EQ(EndingFrame(t, g, 5), 1) << c.inPlay << c.z << c.over;
    }
}

TEST_F(Tasks, AfterADeadBallAPlayLastsAboutThirtyFramesMore)
{
    Start("");
    FakeGame& g = NewGame(FRAMEMODE_CONTROLROOM);
    GameTask* t = FindGameTask(g.window);
    t->nGameState = 1;
    LimitPlayFrames(t);
    t->nGameState = GAMESTATE_RUNNING_PLAY;
    int end = EndingFrame(t, g, 200, 10);
    EXPECT_GT(end, 10 + 30);
    EXPECT_LE(end, 10 + 32);
}

// "maxframes" keeps its meaning for a person who sets it; it is read once as
// each play starts, never on the frames between plays.
TEST_F(Tasks, MaxframesIsReadAsEachPlayStarts)
{
    Start("[Debug]\r\nsound=0\r\nmaxframes=80\r\n");
    FakeGame& g = NewGame(FRAMEMODE_CONTROLROOM);
    GameTask* t = FindGameTask(g.window);
    t->nGameState = 1;
    LimitPlayFrames(t);
    t->nGameState = GAMESTATE_RUNNING_PLAY;
    LimitPlayFrames(t);  // the play's first frame reads it
    WritePrivateProfileString("Debug", "maxframes", "10", GetIniPath());
    EXPECT_EQ(EndingFrame(t, g, 200), 81);  // changed during the play: not yet
    g.state.bPlayOver = 0;
    t->nGameState = 1;
    LimitPlayFrames(t);
    t->nGameState = GAMESTATE_RUNNING_PLAY;
    EXPECT_EQ(EndingFrame(t, g, 200), 12);
    // A limit below one frame is damage, not a choice: the default holds.
    WritePrivateProfileString("Debug", "maxframes", "-5", GetIniPath());
    g.state.bPlayOver = 0;
    t->nGameState = 1;
    LimitPlayFrames(t);
    t->nGameState = GAMESTATE_RUNNING_PLAY;
    EXPECT_EQ(EndingFrame(t, g, 2000), kDefaultMaxFrames + 2);
    EXPECT_TRUE(TheFakeControlRoom().sounds.empty());
}

TEST_F(Tasks, ADemoGameLeavesAfterItsPlaysAndThePumpLetsGoOfIt)
{
    Start("[Demo]\r\nDemoMode=1\r\nnumplays=2\r\n[DEBUG]\r\nmanual=1\r\n");
    DemoOnScreen demo;
    FakeGame& g = NewGame(FRAMEMODE_CONTROLROOM);
    ActivateGameTask(g.window);
    ASSERT_TRUE(Headless::Script("at 1000 quit"));
    CountDemoPlay();
    PumpGameTask();  // manual is overridden in demo mode: frames run on
    EXPECT_GT(g.Frames(), 10);
    EXPECT_EQ(TheFakeControlRoom().leaves, 0);
    EXPECT_EQ(GetRunFlag(), 1);

    MSG quit{};
    ASSERT_EQ(GetMessage(&quit, nullptr, 0, 0), 0);
    CountDemoPlay();
    gFrames.clear();
    PumpGameTask();
    EXPECT_EQ(TheFakeControlRoom().leaves, 1);
    EXPECT_EQ(g.Frames(), 1);
    EXPECT_EQ(GetGameTaskTable()->nCount, 0);
    EXPECT_EQ(GetCurrentGameTask(), nullptr);
}

}  // namespace
