// Game tasks: every running game (the user's own in the control room, and
// each of the week's other games in its tile) is a task. The frame pump that
// the shell's message loop calls after each message steps the current task
// at the profile's frame rate, and waits for messages in between.
#pragma once

#include "brennic/brennic.h"
#include "plat/windows.h"

struct GameSetup;
struct PlayCalling;
struct _REFEREE;
struct TeamTexts;
struct DisplayState;

#define MAX_GAME_TASKS 32

// GameTask::dwFlags
#define TASK_RUNNING 0x1
#define TASK_FOREGROUND 0x8

// Frame modes.
enum {
    FRAMEMODE_NONE = 0,
    FRAMEMODE_CONTROLROOM = 1,  // the user's own game
    FRAMEMODE_TILE = 2,         // a week game in its tile
    FRAMEMODE_PRACTICE = 3,
    FRAMEMODE_UNUSED = 4,
    FRAMEMODE_TILE_INSIDE = 5,  // a week game taken into the control room
    FRAMEMODE_COUNT = 6
};

// Game-flow states the task layer itself looks at.
enum { GAMESTATE_RUNNING_PLAY = 5, GAMESTATE_COUNT = 20 };

// Messages to a task's message window.
#define WM_GAME_REDRAW_ALL (WM_USER + 200)
#define WM_GAME_REDRAW_CLOCK (WM_USER + 201)

// GameTaskManager operations.
enum {
    TASKOP_CREATE = 0,
    TASKOP_RESET = 1,
    TASKOP_DELETE = 3,
    TASKOP_STOP_ALL = 10,
    TASKOP_SHUTDOWN = 11,
    TASKOP_FIND = 12,
    TASKOP_NEXT = 14
};

// Sound effect keys the frame handlers play.
enum { EFFECT_COLLISION = 16, EFFECT_WHISTLE = 32 };

struct GameTask {
    HWND hGameWnd;
    GameEngineState* pEngine;
    HGLOBAL hCoach;
    void* pDisplay;  // pellan32's DISPLAY
    GameSetup* pSetup;
    PlayCalling* pPlayCalling;
    _REFEREE* pReferee;
    TeamTexts* pTeamTexts;
    DisplayState* pDisplayState;
    HWND hMessageWnd;
    int nFramesSinceSample;
    DWORD dwSampleTime;
    int nGameState;
    int nVisitorCallState;
    int nHomeCallState;
    DWORD dwFlags;
    int nFrameMode;
    // The live play's frames and its limit ("maxframes", read as it starts),
    // and whether its dead ball has been seen.
    int nPlayFrames;
    int nPlayFrameLimit;
    int bDeadBallSeen;
};

struct GameTaskTable {
    GameTask* pTasks[MAX_GAME_TASKS];
    int nCount;
    GameTask* pCurrent;
    int nCurrent;
    int nActive;
    HWND hActiveWnd;
    DWORD dwFrameCounter;
};

// The settings the task layer keeps: read at start-up ("sound", and the demo
// keys in demo mode) and as each play starts ("maxframes").
struct GameTaskSettings {
    int sound;
    int maxframes;
    int numplays;
    int pregameCam;
    int huddleCam;
    int preplayCam;
    int postplayCam;
};

void InitGameTasks();
int GameTaskManager(HWND* window, int* index, int operation);
int CreateGameTask(HWND gameWindow, int frameMode);
// 1 when count more tasks fit the table; else 0 after a box that names the
// count, so a week of more games than can run at once is refused whole.
int CheckGameTaskRoom(HWND owner, int count);
int RunGameTask(HWND gameWindow);
int StopGameTask(HWND gameWindow);
void DeleteGameTask(HWND gameWindow);
void ActivateGameTask(HWND gameWindow);
void DeactivateGameTask(HWND gameWindow);
HWND GetActiveGameWindow();
int NextGameTask(int gameState);
// Runs the current task's frames as they fall due and the messages that come
// between them; returns when no task runs, when the game waits for a person's
// call (the shell's loop then blocks until a message comes), or on WM_QUIT.
int PumpGameTask();
// Milliseconds from one frame to the next at the profile's frame rate; a
// week's tiles share out the frames so that each gets that rate.
DWORD FrameIntervalMs();
// True while the current game waits for a person to call a play and nothing
// on the field moves: no frame is due until a message comes.
bool GameAwaitsPerson(const GameTask* task);
// A key pressed while the title's demo plays: the demo leaves the control
// room and the message is taken (true); any other message is left (false).
bool EndDemoOnKey(const MSG& msg);
// A message box of the game. While the title's demo plays nobody need be
// there: the box closes by itself after kDemoBoxMs, and a person who answers
// it ends the demo at the next step, as a key would. Elsewhere the box waits
// for its answer.
inline constexpr DWORD kDemoBoxMs = 4000;
int GameMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
// Whether the game of that referee plays in a week's tile (not taken into
// the control room).
bool RefereePlaysInTile(const _REFEREE* referee);
int CheckTaskStep(GameTask* task);
void AdaptFrameRate(GameEngineState* state, DWORD elapsed);
// The frame limit of a live play when "maxframes" is not set: 30 seconds at
// 30 frames a second, longer than any play of football.
inline constexpr int kDefaultMaxFrames = 900;
void LimitPlayFrames(GameTask* task);
void RunTask(HWND gameWindow);
void StepTask(HWND gameWindow);
void SideReady(int offense);

// The frame-mode handlers, indexed by the frame mode; each gets the frame
// counter and returns the step result.
typedef int (*FrameModeHandler)(DWORD frameCounter);
extern const FrameModeHandler FrameModeHandlers[FRAMEMODE_COUNT];

const GameTaskTable* GetGameTaskTable();
GameTask* GetCurrentGameTask();
GameTask* FindGameTask(HWND gameWindow);
const GameTaskSettings* GetGameTaskSettings();

// The pump and debug state.
int GetRunFlag();
int GetKeepRunningFlag();
int GetDemoPlayCount();
// Game-flow state 7 counts each demo play here.
void CountDemoPlay();
