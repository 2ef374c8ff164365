// The game-flow state machine, one step per frame of the game's task.
#include "gameflow.h"

#include <map>
#include <vector>

#include "cammgr.h"
#include "cointoss.h"
#include "controlroom.h"
#include "debugout.h"
#include "dispfeed.h"
#include "gamesetup.h"
#include "joystick.h"
#include "lineup.h"
#include "mainwnd.h"
#include "ombrek.h"
#include "playcall.h"
#include "rules.h"
#include "shell.h"
#include "teamdata.h"

namespace {

// A side that cannot get a play this often runs the engine's default play,
// so a game never waits in play selection for a call that cannot come.
constexpr int kMaxCallFailures = 3;
constexpr int kDemoCameraBase = 10010;
constexpr int kDemoCameraLast = 6;  // the seventh numbered camera

// What one game keeps between its frames beyond the task record: the step of
// the after-play sequence and the play it is judging, and how often each side
// failed to get its play.
struct FlowState {
    int afterPlayStep = 0;
    int callFailures[2] = {};
    // The play a side had loaded when it was asked to call again (-1: none),
    // which runs should the engine snap before the new call is in.
    int recalled[2] = {-1, -1};
    RulesInput play{};
    std::vector<RulesEvent> events;
};

std::map<const GameTask*, FlowState> gFlow;
bool gCoinTossFlag = true;
PlayObserver gObserver = nullptr;
void* gObserverData = nullptr;

FlowState& Flow(const GameTask* task)
{
    return gFlow[task];
}

// The setting comes from redavira.ini: one outside the numbered cameras
// (damage, however large) asks for no camera rather than overflowing.
void DemoCamera(int frameMode, int setting)
{
    if (setting < 0 || setting > kDemoCameraLast) setting = -1;
    if (DemoPlays() && frameMode == FRAMEMODE_CONTROLROOM) SwitchCameraByCommand(kDemoCameraBase + setting);
}

void ClearShadows(GameTask* task)
{
    if (task->pDisplayState) ClearPlayerShadows(task->pDisplay, task->pDisplayState);
}

int* SubState(GameTask* task, int side)
{
    return side == SIDE_HOME ? &task->nHomeCallState : &task->nVisitorCallState;
}

// The score bar or tile draws the score, the possession mark, the down and
// the quarter afresh.
void RedrawScores(const GameTask* task)
{
    if (task->hMessageWnd)
        PostMessage(task->hMessageWnd, WM_GAME_REDRAW_ALL, reinterpret_cast<WPARAM>(task->hGameWnd), 0);
}

bool ClockExpired(const _REFEREE* referee)
{
    return (referee->uClockStatus & CLOCK_TIME_EXPIRED) != 0;
}

int ReadNoCoin()
{
    return static_cast<int>(GetPrivateProfileInt("Debug", "nocoin", 0, GetIniPath()));
}

bool TaskAlive(const GameTask* task, HWND window)
{
    return FindGameTask(window) == task;
}

// ---- States ----------------------------------------------------------------

int PreGame(int frameMode)
{
    GameTask* task = GetCurrentGameTask();
    if (!task) return GAMESTATE_PREGAME;
    DemoCamera(frameMode, GetGameTaskSettings()->pregameCam);
    ClearShadows(task);
    gFlow.erase(task);
    return GAMESTATE_START;
}

int StartOfGame(int frameMode)
{
    GameTask* task = GetCurrentGameTask();
    if (!task || !task->pReferee || !task->pSetup) return GAMESTATE_START;
    task->nVisitorCallState = task->nHomeCallState = CALLSTATE_START;
    const GameSetup* setup = task->pSetup;

    // The title's demo has nobody to call the coin: its toss is automatic.
    if ((frameMode == FRAMEMODE_CONTROLROOM && (ReadNoCoin() || DemoPlays())) ||
        frameMode == FRAMEMODE_TILE || frameMode == FRAMEMODE_TILE_INSIDE) {
        SetCoinTossHomeTeam(setup->szHomeTeamFile);
        StartKickoff(task, AutoCoinToss());
        return task->pReferee->nGameState;
    }
    if (frameMode == FRAMEMODE_PRACTICE) {
        StartScrimmage(task);
        return task->pReferee->nGameState;
    }
    if (gCoinTossFlag) {
        gCoinTossFlag = false;
        HWND window = task->hGameWnd;
        HWND owner = GetControlRoomWindow(CRPART_GAME);
        const TeamTexts* texts = task->pTeamTexts;
        int done = CoinToss(owner ? owner : window, texts ? texts->home->shortSchoolName : "",
                            texts ? texts->visitor->shortSchoolName : "", setup->nHomeCoachKind,
                            setup->nVisitorCoachKind, setup->szHomeTeamFile, setup->nWeather, setup->nWindSpeed,
                            setup->nWindDirection);
        // The toss runs its own message loop: the control room may have been
        // left and this task freed meanwhile. Only a finished toss may go on.
        if (!done || !TaskAlive(task, window)) {
            gCoinTossFlag = true;
            return GAMESTATE_START;
        }
    }
    const CoinTossResult* toss = GetCoinTossResult();
    if (!toss) return GAMESTATE_START;
    gCoinTossFlag = true;
    StartKickoff(task, toss);
    return task->pReferee->nGameState;
}

int NextSnap(int frameMode)
{
    GameTask* task = GetCurrentGameTask();
    if (!task || !task->pEngine || !task->pReferee) return GAMESTATE_NEXTSNAP;
    GameEngineState* engine = task->pEngine;
    if (task->nHomeCallState != CALLSTATE_WAIT_SNAP) {
        engine->bPlayOver = 0;
        task->nVisitorCallState = task->nHomeCallState = CALLSTATE_WAIT_SNAP;
        const _REFEREE* referee = task->pReferee;
        engine->nNextPlayContext = frameMode == FRAMEMODE_PRACTICE ? PLAYCONTEXT_SCRIMMAGE : referee->nPlayContext;
        engine->nNextDown = referee->nDown;
        engine->nNextToGo = referee->nToGo;
        engine->nCommand = ENGINE_CMD_NEXT_SNAP;
        GameFrame(engine);
    }
    if (!engine->bTeamReady[0] || !engine->bTeamReady[1]) return GAMESTATE_NEXTSNAP;
    if (DemoPlays() && frameMode == FRAMEMODE_CONTROLROOM) CountDemoPlay();
    return GAMESTATE_CALL;
}

// Sends the engine's default play for the side: an all-zero lineup and a play
// body the engine refuses, which it answers with its own play for the slot.
void LoadDefaultPlay(PlayCallSide* side, GameEngineState* engine)
{
    BuildLineup(nullptr, side);
    auto* lineup = side->hLineup ? static_cast<Lineup*>(GlobalLock(side->hLineup)) : nullptr;
    engine->nCommandSize = ENGINE_LINEUP_SIZE;
    engine->nCommand = side->offense == 0 ? ENGINE_CMD_LINEUP0 : ENGINE_CMD_LINEUP1;
    engine->pCommandData = lineup;
    if (lineup) GameFrame(engine);
    if (lineup) GlobalUnlock(side->hLineup);
    BrennicControlTag refused{0, 1, 0, 0, -1};
    engine->nCommandSize = sizeof refused;
    engine->nCommand = side->offense == 0 ? ENGINE_CMD_PLAY0 : ENGINE_CMD_PLAY1;
    engine->pCommandData = &refused;
    GameFrame(engine);
    engine->pCommandData = nullptr;
}

// Retrieves and loads the side's chosen play; false when there is none.
bool TakeChosenPlay(GameTask* task, PlayCallSide& side, int frameMode)
{
    if (side.playBlock) GlobalFree(GlobalHandle(side.playBlock));
    side.playBlock = nullptr;
    int count = 0;
    PLAYLIST* list = SidePlayList(&side, &count);
    if (!list || side.chosenPlay < 0 || side.chosenPlay >= count) {
        DebugPrintf("Play %d is not in the %s list of %d plays", side.chosenPlay,
                    side.offense == 0 ? "offense" : "defense", count);
        return false;
    }
    side.playBlock = RetrievePlay(side.playbook, &list[side.chosenPlay]);
    if (!side.playBlock) {
        DebugPrintf("Play %d could not be retrieved", side.chosenPlay);
        return false;
    }
    if (!LoadPlayIntoGame(&side, side.playBlock)) return false;
    if (frameMode != FRAMEMODE_TILE) SetJerseyNumbers(&side, side.sideNumber, task->pDisplay);
    return true;
}

int CallPlays(int frameMode)
{
    GameTask* task = GetCurrentGameTask();
    if (!task || !task->pPlayCalling || !task->pReferee || !task->pEngine) return GAMESTATE_CALL;
    PlayCalling* calling = task->pPlayCalling;
    _REFEREE* referee = task->pReferee;
    const GameEngineState* engine = task->pEngine;
    FlowState& flow = Flow(task);

    // Both plays were lined up before a side was asked again, so the engine
    // may snap before that side's new call: the play it had runs.
    if (engine->bSnap) {
        for (int s : {SIDE_VISITOR, SIDE_HOME}) {
            PlayCallSide& side = calling->side[s];
            if (flow.recalled[s] < 0) continue;
            if (side.hPanes[0]) ShowWindow(side.hPanes[0], SW_HIDE);
            if (side.hFrame) ShowWindow(side.hFrame, SW_HIDE);
            side.chosenPlay = flow.recalled[s];
            flow.recalled[s] = -1;
            *SubState(task, s) = CALLSTATE_LOADED;
        }
    }
    bool bothWaiting = task->nVisitorCallState == CALLSTATE_WAIT_SNAP && task->nHomeCallState == CALLSTATE_WAIT_SNAP;
    bool ready = engine->bTeamReady[0] && engine->bTeamReady[1];
    if (bothWaiting && (ready || frameMode == FRAMEMODE_TILE)) {
        task->nVisitorCallState = task->nHomeCallState = CALLSTATE_MAY_CALL;
        if (!ClockExpired(referee)) referee->uClockStatus |= CLOCK_PLAY_RUNNING;
        DemoCamera(frameMode, GetGameTaskSettings()->huddleCam);
    }
    for (int s : {SIDE_VISITOR, SIDE_HOME}) {
        PlayCallSide& side = calling->side[s];
        int* state = SubState(task, s);
        if (*state == CALLSTATE_MAY_CALL) {
            *state = CALLSTATE_CALLING;
            side.pSubState = state;
            RequestPlay(&side, referee, task->hGameWnd);
        }
        if (*state != CALLSTATE_CHOSEN) continue;
        if (TakeChosenPlay(task, side, frameMode)) {
            flow.callFailures[s] = 0;
            flow.recalled[s] = -1;
            *state = CALLSTATE_LOADED;
        } else if (++flow.callFailures[s] >= kMaxCallFailures) {
            DebugPrintf("The %s side runs the default play", side.name);
            LoadDefaultPlay(&side, task->pEngine);
            flow.callFailures[s] = 0;
            *state = CALLSTATE_LOADED;
        } else {
            // Call again on the next frame; the other side keeps its play.
            *state = CALLSTATE_MAY_CALL;
        }
    }
    bool loaded = task->nVisitorCallState == CALLSTATE_LOADED && task->nHomeCallState == CALLSTATE_LOADED;
    return loaded ? GAMESTATE_PRESNAP : GAMESTATE_CALL;
}

void FollowCarrier(GameTask* task, bool mark)
{
    const EnginePlayer* carrier = task->pEngine->pBallCarrier;
    if (!carrier || !task->pDisplayState) return;
    SelectControlledPlayer(task->pDisplay, task->pDisplayState, carrier->nTeam, carrier->nIndex);
    if (mark)
        SetMarker(task->pDisplayState, 0, task->pEngine, task->pDisplay, carrier->nTeam, carrier->nIndex);
}

int PreSnap(int frameMode)
{
    GameTask* task = GetCurrentGameTask();
    if (!task || !task->pEngine || !task->pReferee) return GAMESTATE_PRESNAP;
    if (!task->pEngine->bSnap) {
        DemoCamera(frameMode, GetGameTaskSettings()->preplayCam);
        return GAMESTATE_PRESNAP;
    }
    _REFEREE* referee = task->pReferee;
    if (!ClockExpired(referee))
        referee->uClockStatus = (referee->uClockStatus | CLOCK_GAME_RUNNING) & ~CLOCK_PLAY_RUNNING;
    if (CollectGameEvents(task) == EV_GAIN) FollowCarrier(task, false);
    return GAMESTATE_PLAY;
}

int RunningPlay(int frameMode)
{
    GameTask* task = GetCurrentGameTask();
    if (!task || !task->pEngine) return GAMESTATE_PLAY;
    if (task->pEngine->bPlayOver) {
        ResetCameraSmoothing(0, 0);
        CollectGameEvents(task);
        ClearShadows(task);
        return GAMESTATE_AFTERPLAY;
    }
    if (CollectGameEvents(task) == EV_GAIN) FollowCarrier(task, true);
    // Joystick 0 steers the marked player; its second button alone moves the
    // mark on to the next receiver.
    if (task->pDisplayState) {
        JoystickReading stick;
        if (ReadJoystick(0, &stick) == 1)
            NextReceiverMarker(task->pDisplayState, 0, task->pEngine, task->pDisplay);
        else
            SteerControlledPlayer(&task->pDisplayState->Slots[0], &stick);
    }
    return GAMESTATE_PLAY;
}

int AfterPlay(int frameMode)
{
    GameTask* task = GetCurrentGameTask();
    if (!task || !task->pEngine || !task->pReferee) return GAMESTATE_AFTERPLAY;
    FlowState& flow = Flow(task);
    _REFEREE* referee = task->pReferee;
    DemoCamera(frameMode, GetGameTaskSettings()->postplayCam);
    switch (flow.afterPlayStep) {
        case 0: {
            task->pEngine->bSnap = 0;
            // The results are judged from the play as it stood before the
            // rules moved the ball on.
            flow.events.assign(static_cast<size_t>(std::max(referee->nEvents, 1)), RulesEvent{});
            FillRulesInput(referee, task->pEngine, &flow.play, flow.events.data(), referee->nEvents);
            if (gObserver) gObserver(task, flow.play, DecidePlayOutcome(flow.play), gObserverData);
            int quarter = referee->nQuarter;
            if (frameMode == FRAMEMODE_PRACTICE)
                EndOfPracticePlay(task->pEngine, referee);
            else
                EndOfPlay(task->pEngine, referee);
            if (referee->nQuarter != quarter && task->pDisplayState)
                SetDisplayMapping(referee, task->pDisplayState);
            break;
        }
        case 1:
        case 2: {
            // One step builds and books the three results: nothing of them
            // outlives the frame.
            if (flow.afterPlayStep == 2) break;
            t_playres results[3];
            BuildPlayResults(flow.play, DecidePlayOutcome(flow.play), results);
            if (task->hCoach) UpdateStats(task->hCoach, results);
            break;
        }
        case 3:
            RedrawScores(task);
            break;
        case 4:
            AddPlayHistory(task->pPlayCalling);
            break;
        case 5:
            if (frameMode == FRAMEMODE_PRACTICE)
                ResetPracticePlayEvents(referee);
            else
                ResetPlayEvents(referee);
            break;
        default:
            flow.afterPlayStep = 0;
            ClearShadows(task);
            return referee->nGameState;
    }
    ++flow.afterPlayStep;
    return GAMESTATE_AFTERPLAY;
}

int ChangeOfPossession(int frameMode)
{
    GameTask* task = GetCurrentGameTask();
    if (!task || !task->pReferee) return GAMESTATE_CHANGE;
    _REFEREE* referee = task->pReferee;
    referee->nPossession = referee->nPossession != 1 ? 1 : 0;
    if (task->pPlayCalling)
        SwapOffense(&task->pPlayCalling->side[SIDE_HOME], &task->pPlayCalling->side[SIDE_VISITOR]);
    if (task->pEngine) task->pEngine->nSwapSides = 1;
    if (task->pDisplayState) SetDisplayMapping(referee, task->pDisplayState);
    // The score's possession mark moves with the ball now, not after the
    // next play.
    RedrawScores(task);
    return GAMESTATE_NEXTSNAP;
}

// The game is over: the clock stays at 0:00, the score stands, and the task
// stops so that the pump hands its frames to whoever still plays.
int GameOver(int frameMode)
{
    GameTask* task = GetCurrentGameTask();
    if (task && (task->dwFlags & TASK_RUNNING)) {
        RedrawScores(task);
        StopGameTask(task->hGameWnd);
    }
    return GAMESTATE_OVER;
}

}  // namespace

GameFlowStateFn GameFlowStates[GAMESTATE_COUNT] = {
    nullptr,       PreGame,  StartOfGame, CallPlays, PreSnap, RunningPlay,        AfterPlay,
    NextSnap,      GameOver, nullptr,     nullptr,   nullptr, ChangeOfPossession, ChangeOfPossession,
    nullptr,       nullptr,  nullptr,     nullptr,   nullptr, nullptr};

int LoadPlayIntoGame(PlayCallSide* side, t_playdef* play)
{
    if (!side || !play) return 0;
    auto* engine = reinterpret_cast<GameEngineState*>(GetGameWindowSlot(side->hGameWnd, GAMESLOT_ENGINE));
    HGLOBAL handle = BuildLineup(play, side);
    auto* lineup = handle ? static_cast<Lineup*>(GlobalLock(handle)) : nullptr;
    if (!engine || !lineup) {
        if (lineup) GlobalUnlock(handle);
        return 0;
    }
    // The engine copies both inputs as it takes them.
    engine->nCommandSize = ENGINE_LINEUP_SIZE;
    engine->nCommand = side->offense == 0 ? ENGINE_CMD_LINEUP0 : ENGINE_CMD_LINEUP1;
    engine->pCommandData = lineup;
    GameFrame(engine);
    GlobalUnlock(handle);
    engine->nCommandSize = play->nPlaySize;
    engine->nCommand = side->offense == 0 ? ENGINE_CMD_PLAY0 : ENGINE_CMD_PLAY1;
    engine->pCommandData = reinterpret_cast<uint8_t*>(play) + sizeof(t_playdef);
    GameFrame(engine);
    engine->pCommandData = nullptr;
    return 1;
}

void RecallPlay(GameTask* task, int side)
{
    if (!task || !task->pPlayCalling || !task->pEngine) return;
    // Only a play that is in and not yet snapped can be called again; a side
    // still calling is being asked already, and during a play and after it
    // every side calls at the next snap anyway.
    const bool beforeSnap = task->nGameState == GAMESTATE_CALL || task->nGameState == GAMESTATE_PRESNAP;
    int* state = SubState(task, side);
    if (!beforeSnap || task->pEngine->bSnap || *state != CALLSTATE_LOADED) return;
    Flow(task).recalled[side] = task->pPlayCalling->side[side].chosenPlay;
    *state = CALLSTATE_MAY_CALL;
    task->nGameState = GAMESTATE_CALL;
}

void ResetGameFlow()
{
    gFlow.clear();
    gCoinTossFlag = true;
}

void ForgetGameFlow(const GameTask* task)
{
    gFlow.erase(task);
}

void SetPlayObserver(PlayObserver observer, void* user)
{
    gObserver = observer;
    gObserverData = user;
}
