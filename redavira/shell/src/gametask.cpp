// Game tasks and the frame pump.
#include "gametask.h"

#include <algorithm>
#include <climits>

#include "controlroom.h"
#include "debugout.h"
#include "dispfeed.h"
#include "gameflow.h"
#include "gamesetup.h"
#include "joystick.h"
#include "mainwnd.h"
#include "plat/mmsystem.h"
#include "playcall.h"
#include "rules.h"
#include "shell.h"

namespace {

GameTaskTable gTable;
GameTaskSettings gSettings;

// Pump and debug state.
int gRun = 1;
int gKeepRunning = 0;
int gLastStep = 0;
int gDemoPlays = 0;
bool gDemoEndAsked = false;   // a person answered one of the demo's boxes
bool gDemoEndWanted = false;  // a key or a click on the demo's screen
HHOOK gDemoKeys = nullptr;
HHOOK gDemoMouse = nullptr;

// The pace: when the next frame is due (timeGetTime), and when the last
// frame ended.
bool gPaced = false;
DWORD gNextFrameAt = 0;
DWORD gLastFrameEnd = 0;

constexpr int kFramesPerSample = 15;
constexpr DWORD kFarSampleTime = 0x8FFFFFFF;
constexpr int kFramesAfterDeadBall = 30;
constexpr int kDefaultFrameRate = 30;
// A frame that ends this long after the one before (the game waited for a
// person, or a modal box ran inside the frame) measures no rate: the
// engine's rate is sampled afresh from there.
constexpr DWORD kStalledFrameMs = 250;

void SetCurrent(int index)
{
    if (index >= 0 && index < gTable.nCount) {
        gTable.nCurrent = index;
        gTable.pCurrent = gTable.pTasks[index];
    } else {
        gTable.nCurrent = -1;
        gTable.pCurrent = nullptr;
    }
}

void ClearActive()
{
    gTable.nActive = -1;
    gTable.hActiveWnd = nullptr;
}

int IndexOf(HWND window)
{
    int index = -1;
    GameTaskManager(&window, &index, TASKOP_FIND);
    return index;
}

bool IsRunning(const GameTask* task)
{
    return task && (task->dwFlags & TASK_RUNNING);
}

// The first running task at or after `start`, going round; -1 when none runs.
int FirstRunningFrom(int start)
{
    for (int k = 0; k < gTable.nCount; ++k) {
        int i = (start + k) % gTable.nCount;
        if (IsRunning(gTable.pTasks[i])) return i;
    }
    return -1;
}

bool IsInTable(const GameTask* task)
{
    for (int i = 0; i < gTable.nCount; ++i)
        if (gTable.pTasks[i] == task) return true;
    return false;
}

void FreeTask(GameTask* task)
{
    if (task) GlobalFree(GlobalHandle(task));
}

void FreeAllTasks()
{
    for (int i = 0; i < gTable.nCount; ++i) {
        FreeTask(gTable.pTasks[i]);
        gTable.pTasks[i] = nullptr;
    }
    gTable.nCount = 0;
}

bool AnyContact(const GameEngineState* state)
{
    for (auto* team : state->pTeam)
        for (int i = 0; i < 11; ++i)
            if (team[i] && team[i]->nContact) return true;
    return false;
}

// The drawing and panels of a frame mode; then the play limit, one game-flow
// step and, for a tile, the hand-over to the next tile.
int RunFrameHandler(int mode, DWORD frame, bool feed, bool radar)
{
    GameTask* task = gTable.pCurrent;
    if (!task || !task->pEngine) return 0;
    if (feed) UpdateGameView(task->pEngine, task->pDisplay, task->pDisplayState, 0);
    if (radar) UpdateRadarPanels(task->pEngine);
    if (mode == FRAMEMODE_CONTROLROOM && gSettings.sound && AnyContact(task->pEngine))
        PlaySoundEffect(EFFECT_COLLISION);
    LimitPlayFrames(task);
    if (task->nGameState >= 0 && task->nGameState < GAMESTATE_COUNT && GameFlowStates[task->nGameState]) {
        int next = GameFlowStates[task->nGameState](mode);
        // A state that leaves the control room frees this task.
        if (!IsInTable(task)) return 0;
        task->nGameState = next;
    }
    if (mode == FRAMEMODE_TILE) NextGameTask(-1);
    return CheckTaskStep(gTable.pCurrent);
}

int FrameModeIdle(DWORD)
{
    return CheckTaskStep(gTable.pCurrent);
}

int FrameModeControlRoom(DWORD frame)
{
    return RunFrameHandler(FRAMEMODE_CONTROLROOM, frame, true, (frame & 1) != 0);
}

int FrameModeTile(DWORD frame)
{
    return RunFrameHandler(FRAMEMODE_TILE, frame, frame % 3 != 2, false);
}

int FrameModePractice(DWORD frame)
{
    return RunFrameHandler(FRAMEMODE_PRACTICE, frame, (frame & 1) != 0, (frame & 1) == 0);
}

int FrameModeTileInside(DWORD frame)
{
    bool third = frame % 3 == 0;
    return RunFrameHandler(FRAMEMODE_TILE_INSIDE, frame, !third, third);
}

// Milliseconds until the next frame is due; 0 when it is.
DWORD UntilNextFrame()
{
    if (!gPaced) return 0;
    const auto left = static_cast<int32_t>(gNextFrameAt - timeGetTime());
    return left > 0 ? static_cast<DWORD>(left) : 0;
}

// Books the frame about to run against the pace. A frame later than a whole
// interval (a slow machine, a wait) starts the pace afresh instead of
// running the missed frames back to back.
void TakeFrameTime()
{
    const DWORD now = timeGetTime();
    const DWORD interval = FrameIntervalMs();
    if (!gPaced || static_cast<int32_t>(now - gNextFrameAt) >= static_cast<int32_t>(interval))
        gNextFrameAt = now;
    gNextFrameAt += interval;
    gPaced = true;
}

// One frame of the current task. 0 ends the pump's loop.
int RunOneFrame()
{
    GameTask* task = gTable.pCurrent;
    if (!task->pEngine) return 0;
    GameFrame(task->pEngine);
    ++gTable.dwFrameCounter;
    int mode = task->nFrameMode;
    int step = (mode >= 0 && mode < FRAMEMODE_COUNT) ? FrameModeHandlers[mode](gTable.dwFrameCounter) : 0;

    // The handler may have switched tasks, or left the control room and freed
    // the task that ran; the clock and the rate go to the task current now.
    GameTask* now = gTable.pCurrent;
    if (!now) return 0;
    TickGameClock(now);
    const DWORD time = timeGetTime();
    const bool stalled = time - gLastFrameEnd > kStalledFrameMs;
    gLastFrameEnd = time;
    if (stalled || now->dwSampleTime == kFarSampleTime) {
        now->nFramesSinceSample = 0;
        now->dwSampleTime = time;
    } else if (++now->nFramesSinceSample >= kFramesPerSample) {
        now->nFramesSinceSample = 0;
        AdaptFrameRate(now->pEngine, time - now->dwSampleTime);
        now->dwSampleTime = time;
    }
    return step;
}

// The demo's own windows: the control room and the play-calling frames in
// it, not a box shown over them (a box takes its own answer).
bool OnDemoScreen(HWND window)
{
    HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (!top || !gTable.pCurrent) return false;
    if (top == GetControlRoomWindow(CRPART_FRAME)) return true;
    const PlayCalling* calling = gTable.pCurrent->pPlayCalling;
    return calling && (top == calling->side[0].hFrame || top == calling->side[1].hFrame);
}

// The demo ends in the loop, out of the hook: the message wakes it.
LRESULT AskDemoEnd()
{
    gDemoEndWanted = true;
    PostMessage(GetMainWindow(), WM_NULL, 0, 0);
    return 1;
}

// Any key ends the demo. The panes, which take the focus as a person's
// would, are dialogs: their keyboard (Tab, Escape, Return, the arrows)
// would take the keys before the loop saw them.
LRESULT CALLBACK DemoKeys(int code, WPARAM key, LPARAM info)
{
    constexpr LPARAM kReleased = LPARAM(1) << 31;
    if (code == HC_ACTION && !(info & kReleased) && DemoPlays() && OnDemoScreen(GetFocus()))
        return AskDemoEnd();
    return CallNextHookEx(gDemoKeys, code, key, info);
}

// So does a click anywhere on its screen.
LRESULT CALLBACK DemoMouse(int code, WPARAM message, LPARAM info)
{
    const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(info);
    const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                       message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN ||
                       message == WM_NCMBUTTONDOWN;
    if (code == HC_ACTION && press && mouse && DemoPlays() && OnDemoScreen(mouse->hwnd))
        return AskDemoEnd();
    return CallNextHookEx(gDemoMouse, code, message, info);
}

void WatchDemoInput(bool on)
{
    if (on && !gDemoKeys) {
        gDemoKeys = SetWindowsHookEx(WH_KEYBOARD, DemoKeys, nullptr, GetCurrentThreadId());
        gDemoMouse = SetWindowsHookEx(WH_MOUSE, DemoMouse, nullptr, GetCurrentThreadId());
    } else if (!on && gDemoKeys) {
        UnhookWindowsHookEx(gDemoKeys);
        if (gDemoMouse) UnhookWindowsHookEx(gDemoMouse);
        gDemoKeys = gDemoMouse = nullptr;
    }
    gDemoEndWanted = false;
}

}  // namespace

const FrameModeHandler FrameModeHandlers[FRAMEMODE_COUNT] = {FrameModeIdle, FrameModeControlRoom,
                                                             FrameModeTile, FrameModePractice,
                                                             FrameModeIdle, FrameModeTileInside};

void InitGameTasks()
{
    GameTaskManager(nullptr, nullptr, TASKOP_RESET);
    gRun = 1;
    gKeepRunning = 0;
    gLastStep = 0;
    gDemoPlays = 0;
    gPaced = false;
    DetectJoysticks();
    gSettings = GameTaskSettings{1, kDefaultMaxFrames, 4, 2, 4, 0, 3};
    if (IsDemoMode()) {
        gSettings.pregameCam = ReadIniInt("Demo", "pregameCam", 2, INT_MIN, INT_MAX);
        gSettings.huddleCam = ReadIniInt("Demo", "huddleCam", 4, INT_MIN, INT_MAX);
        gSettings.preplayCam = ReadIniInt("Demo", "preplayCam", 0, INT_MIN, INT_MAX);
        gSettings.postplayCam = ReadIniInt("Demo", "postplayCam", 3, INT_MIN, INT_MAX);
        // Fewer than one play would leave every demo before it showed anything.
        gSettings.numplays = ReadIniInt("Demo", "numplays", 4, 1, 1000);
    }
    gSettings.sound = ReadIniInt("Debug", "sound", 1, 0, 1);
}

int GameTaskManager(HWND* window, int* index, int operation)
{
    switch (operation) {
        case TASKOP_CREATE: {
            if (index) *index = -1;
            if (gTable.nCount >= MAX_GAME_TASKS) return 0;
            HGLOBAL block = GlobalAlloc(GHND, sizeof(GameTask));
            auto* task = static_cast<GameTask*>(GlobalLock(block));
            if (!task) {
                if (block) GlobalFree(block);
                return 0;
            }
            task->hGameWnd = window ? *window : nullptr;
            int at = gTable.nCount++;
            gTable.pTasks[at] = task;
            if (index) *index = at;
            return 1;
        }
        case TASKOP_RESET:
            FreeAllTasks();
            gTable = GameTaskTable{};
            SetCurrent(-1);
            ClearActive();
            return 1;
        case TASKOP_DELETE: {
            int at = index ? *index : -1;
            if (at < 0 || at >= gTable.nCount) return 0;
            FreeTask(gTable.pTasks[at]);
            for (int i = at; i + 1 < gTable.nCount; ++i) gTable.pTasks[i] = gTable.pTasks[i + 1];
            gTable.pTasks[--gTable.nCount] = nullptr;
            if (gTable.nCurrent == at)
                SetCurrent(-1);
            else if (gTable.nCurrent > at)
                --gTable.nCurrent;
            if (gTable.nActive == at)
                ClearActive();
            else if (gTable.nActive > at)
                --gTable.nActive;
            return 1;
        }
        case TASKOP_STOP_ALL:
            for (int i = 0; i < gTable.nCount; ++i) gTable.pTasks[i]->dwFlags &= ~TASK_RUNNING;
            SetCurrent(-1);
            return 1;
        case TASKOP_SHUTDOWN:
            if (gTable.pCurrent) LeaveControlRoom(1);
            if (gTable.nCount > 0) DebugPrintf("Warning:  %d Game Tasks active!", gTable.nCount);
            FreeAllTasks();
            SetCurrent(-1);
            ClearActive();
            return 1;
        case TASKOP_FIND:
            if (index) *index = -1;
            if (!window || !*window) return 0;
            for (int i = 0; i < gTable.nCount; ++i) {
                if (gTable.pTasks[i]->hGameWnd == *window) {
                    if (index) *index = i;
                    return 1;
                }
            }
            return 0;
        case TASKOP_NEXT:
            if (!index) return 0;
            if (gTable.nCount == 0) {
                *index = -1;
                return 0;
            }
            *index = *index < 0 ? 0 : (*index + 1) % gTable.nCount;
            return 1;
        default:
            return 0;
    }
}

int CreateGameTask(HWND gameWindow, int frameMode)
{
    if (!gameWindow || frameMode < 0 || frameMode >= FRAMEMODE_COUNT) return 0;
    int index = -1;
    if (!GameTaskManager(&gameWindow, &index, TASKOP_CREATE)) return 0;
    GameTask* task = gTable.pTasks[index];
    auto slot = [gameWindow](int n) { return GetWindowLongPtr(gameWindow, GAME_WND_SLOT_OFFSET(n)); };
    task->pSetup = reinterpret_cast<GameSetup*>(slot(0));
    task->pDisplay = reinterpret_cast<void*>(slot(1));
    task->pEngine = reinterpret_cast<GameEngineState*>(slot(2));
    task->hCoach = reinterpret_cast<HGLOBAL>(slot(3));
    task->pPlayCalling = reinterpret_cast<PlayCalling*>(slot(4));
    task->pReferee = reinterpret_cast<_REFEREE*>(slot(5));
    task->pTeamTexts = reinterpret_cast<TeamTexts*>(slot(6));
    task->pDisplayState = reinterpret_cast<DisplayState*>(slot(7));
    task->nGameState = 1;
    task->nVisitorCallState = 1;
    task->nHomeCallState = 1;
    task->hMessageWnd = gameWindow;
    task->nFrameMode = frameMode;
    if (task->pDisplayState) ResetDisplaySelection(task->pDisplayState, 0);
    return 1;
}

int CheckGameTaskRoom(HWND owner, int count)
{
    const int room = MAX_GAME_TASKS - gTable.nCount;
    if (count <= room) return 1;
    char text[256];
    wsprintf(text,
             "This week has %d games, but only %d games can run at once.\nThe week's games were not started.",
             count, room);
    MessageBox(owner, text, "Week's Games", MB_OK | MB_ICONSTOP);
    return 0;
}

int RunGameTask(HWND gameWindow)
{
    int index = IndexOf(gameWindow);
    if (index < 0) return 0;
    GameTask* task = gTable.pTasks[index];
    task->dwFlags |= TASK_RUNNING;
    task->dwSampleTime = kFarSampleTime;
    if (!gTable.pCurrent) SetCurrent(index);
    return 1;
}

int StopGameTask(HWND gameWindow)
{
    int index = IndexOf(gameWindow);
    if (index < 0) return 0;
    GameTask* task = gTable.pTasks[index];
    task->dwFlags &= ~TASK_RUNNING;
    if (gTable.nCount > 1 && task == gTable.pCurrent) NextGameTask(-1);
    return 1;
}

void DeleteGameTask(HWND gameWindow)
{
    int index = IndexOf(gameWindow);
    if (index < 0) return;
    bool wasCurrent = index == gTable.nCurrent;
    GameTaskManager(&gameWindow, &index, TASKOP_DELETE);
    if (gTable.nCount == 0)
        SetCurrent(-1);
    else if (wasCurrent)
        SetCurrent(FirstRunningFrom(0));
}

void ActivateGameTask(HWND gameWindow)
{
    int index = IndexOf(gameWindow);
    if (index < 0) return;
    GameTaskManager(nullptr, nullptr, TASKOP_STOP_ALL);
    GameTask* task = gTable.pTasks[index];
    SetCurrent(index);
    gTable.nActive = index;
    gTable.hActiveWnd = gameWindow;
    task->dwFlags |= TASK_RUNNING | TASK_FOREGROUND;
    if (task->nFrameMode == FRAMEMODE_TILE) task->nFrameMode = FRAMEMODE_TILE_INSIDE;
    task->hMessageWnd = GetControlRoomWindow(CRPART_SCORE_BAR);
    if (DemoPlays()) {
        gDemoPlays = 0;
        gDemoEndAsked = false;
        WatchDemoInput(true);
    }
    SendMessage(task->hMessageWnd, WM_GAME_REDRAW_ALL, reinterpret_cast<WPARAM>(gameWindow), 0);
    SetAccelerators(gameWindow, GAME_ACCELERATORS);
}

void DeactivateGameTask(HWND gameWindow)
{
    WatchDemoInput(false);
    int index = IndexOf(gameWindow);
    if (index < 0) return;
    GameTask* task = gTable.pTasks[index];
    task->hMessageWnd = gameWindow;
    task->dwFlags &= ~TASK_FOREGROUND;
    StopGameTask(gameWindow);
    if (task->nFrameMode == FRAMEMODE_TILE_INSIDE) task->nFrameMode = FRAMEMODE_TILE;
    // Nothing is in the foreground any more; another running tile, if there
    // is one, goes on as the current task.
    ClearActive();
    if (!IsRunning(gTable.pCurrent)) SetCurrent(FirstRunningFrom(index));
}

HWND GetActiveGameWindow()
{
    return gTable.nActive >= 0 ? gTable.hActiveWnd : nullptr;
}

int NextGameTask(int gameState)
{
    if (gTable.nCount <= 1 || !gTable.pCurrent) return 0;
    if (gameState != -1 && gTable.pCurrent->nGameState != gameState) return 0;
    for (int k = 1; k < gTable.nCount; ++k) {
        int i = (gTable.nCurrent + k) % gTable.nCount;
        if (IsRunning(gTable.pTasks[i])) {
            SetCurrent(i);
            return 1;
        }
    }
    return 0;
}

int PumpGameTask()
{
    if (!gTable.pCurrent || !gTable.pCurrent->hGameWnd) return 0;
    int step = 1;
    while (step) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Put it back for the shell's own loop, which ends the program.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (EndDemoOnKey(msg)) return 1;
            if (TranslateShellAccelerator(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            step = CheckTaskStep(gTable.pCurrent);
            continue;
        }
        if (!gRun || !IsRunning(gTable.pCurrent)) return 1;
        // Nothing moves until the person calls: the shell's loop sleeps until
        // the message that brings the call (or anything else) comes.
        if (GameAwaitsPerson(gTable.pCurrent)) return 1;
        if (DWORD wait = UntilNextFrame()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
            continue;
        }
        TakeFrameTime();
        step = RunOneFrame();
    }
    gLastStep = step;
    return 1;
}

DWORD FrameIntervalMs()
{
    ProfileSettings profile{};
    GetProfile(&profile);
    const int rate = std::clamp(profile.frames > 0 ? profile.frames : kDefaultFrameRate,
                                int(SHELL_FRAMES_LOW), int(SHELL_FRAMES_HIGH));
    const DWORD interval = 1000u / static_cast<DWORD>(rate);
    const GameTask* task = gTable.pCurrent;
    if (!task || task->nFrameMode != FRAMEMODE_TILE) return interval;
    DWORD tiles = 0;
    for (int i = 0; i < gTable.nCount; ++i)
        if (IsRunning(gTable.pTasks[i]) && gTable.pTasks[i]->nFrameMode == FRAMEMODE_TILE) ++tiles;
    return tiles > 1 ? std::max<DWORD>(1, interval / tiles) : interval;
}

bool GameAwaitsPerson(const GameTask* task)
{
    if (!task || task->nGameState != GAMESTATE_CALL || !task->pPlayCalling) return false;
    bool person = false;
    for (int s : {SIDE_VISITOR, SIDE_HOME}) {
        const int state = s == SIDE_HOME ? task->nHomeCallState : task->nVisitorCallState;
        const bool human = task->pPlayCalling->side[s].coachKind != COACH_KIND_COMPUTER;
        if (state == CALLSTATE_CALLING && human)
            person = true;
        else if (state != CALLSTATE_LOADED)
            return false;  // a call to ask for or a play to load takes a frame
    }
    return person;
}

bool EndDemoOnKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN && !gDemoEndWanted) return false;
    if (!DemoPlays() || !gTable.pCurrent) return false;
    // Leaving frees the task and brings the title back.
    gDemoEndWanted = false;
    LeaveControlRoom(1);
    return true;
}

int GameMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    if (!DemoPlays()) return MessageBox(owner, text, caption, flags);
    const int answer = MessageBoxTimeout(owner, text, caption, flags, 0, kDemoBoxMs);
    if (answer != MB_TIMEDOUT) gDemoEndAsked = true;
    return answer;
}

bool RefereePlaysInTile(const _REFEREE* referee)
{
    for (int i = 0; referee && i < gTable.nCount; ++i)
        if (gTable.pTasks[i] && gTable.pTasks[i]->pReferee == referee)
            return gTable.pTasks[i]->nFrameMode == FRAMEMODE_TILE;
    return false;
}

int CheckTaskStep(GameTask* task)
{
    if (!task || !task->hGameWnd || !IsWindow(task->hGameWnd) || !task->pEngine) return 0;
    if (GetDebugSettings()->manual && !gKeepRunning) gRun = 0;
    if (DemoPlays()) {
        gRun = 1;
        gKeepRunning = 1;
        if (gDemoPlays >= gSettings.numplays || gDemoEndAsked) {
            // Leaving frees this task: nothing may touch it afterwards.
            LeaveControlRoom(1);
            return 0;
        }
    }
    return 1;
}

void AdaptFrameRate(GameEngineState* state, DWORD elapsed)
{
    if (!state) return;
    if (elapsed == 0) elapsed = 1;
    DWORD rate = 15000u / elapsed + 5;
    state->nFramesPerSecond = static_cast<int32_t>(rate < 10 ? 10 : rate);
}

void LimitPlayFrames(GameTask* task)
{
    if (!task || !task->pEngine) return;
    GameEngineState* state = task->pEngine;
    if (task->nGameState != GAMESTATE_RUNNING_PLAY) {
        task->nPlayFrames = 0;
        task->bDeadBallSeen = 0;
        return;
    }
    // Read once as each play starts, so that a person who sets it has it
    // from the next play on. Each game counts its own play: a week's tiles
    // take turns frame by frame.
    if (task->nPlayFrames == 0) {
        gSettings.maxframes = ReadIniInt("Debug", "maxframes", kDefaultMaxFrames, 1, 1000000);
        task->nPlayFrameLimit = gSettings.maxframes;
    }
    int frames = task->nPlayFrames++;
    const EngineBall* ball = state->pBall;
    bool over =
        frames > task->nPlayFrameLimit || state->bPlayOver || !ball || !ball->bInPlay || ball->nZ == 0;
    if (over) {
        state->nCommand = ENGINE_CMD_END_PLAY;
        GameFrame(state);
        state->bPlayOver = 1;
        task->bDeadBallSeen = 0;
        if (gSettings.sound) PlaySoundEffect(EFFECT_WHISTLE);
        return;
    }
    if (state->nEvents > 0 && state->Events[0].nType == EV_DEAD && !task->bDeadBallSeen) {
        task->nPlayFrames = std::max(1, task->nPlayFrameLimit - kFramesAfterDeadBall);
        task->bDeadBallSeen = 1;
    }
}

void RunTask(HWND gameWindow)
{
    if (!gTable.pCurrent || gTable.pCurrent->hGameWnd != gameWindow) return;
    DebugPrintf("run");
    gRun = 1;
    gKeepRunning = 1;
}

void StepTask(HWND gameWindow)
{
    if (!gTable.pCurrent || gTable.pCurrent->hGameWnd != gameWindow) return;
    DebugPrintf("step");
    gRun = 1;
    if (GetDebugSettings()->manual) gKeepRunning = 0;
}

void SideReady(int offense)
{
    GameTask* task = gTable.pCurrent;
    if (!task || !task->pPlayCalling) return;
    for (int side = SIDE_VISITOR; side <= SIDE_HOME; ++side)
        if (PlayCallingOffenseFlag(task->pPlayCalling, side) == offense) {
            RecallPlay(task, side);
            return;
        }
}

const GameTaskTable* GetGameTaskTable()
{
    return &gTable;
}

GameTask* GetCurrentGameTask()
{
    return gTable.pCurrent;
}

GameTask* FindGameTask(HWND gameWindow)
{
    int index = IndexOf(gameWindow);
    return index >= 0 ? gTable.pTasks[index] : nullptr;
}

const GameTaskSettings* GetGameTaskSettings()
{
    return &gSettings;
}

int GetRunFlag()
{
    return gRun;
}

int GetKeepRunningFlag()
{
    return gKeepRunning;
}

int GetDemoPlayCount()
{
    return gDemoPlays;
}

void CountDemoPlay()
{
    ++gDemoPlays;
}
