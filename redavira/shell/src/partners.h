// The calls the shell makes into the program's other parts: the game
// window, the season and team screens, the custom controls, the camera
// manager, the joystick, the game runtime, the display feed and the control
// room.
//
// They are declared weak: a program built without one of those parts (a test
// program, or the game while that part is still being written) leaves the
// call out, and the shell goes on as far as the part reaches. When a part
// lands, include its own header here in place of its lines below, so that its
// declarations are checked against these calls.
#pragma once

#include "gametask.h"
#include "plat/windows.h"
#include "playcall.h"
#include "quorvex32.h"
#include "setupdlg.h"
#include "shell.h"
#include "teamedit.h"

#define PARTNER __attribute__((weak))

// Platform calls that not every build of the platform offers yet.
extern "C" PARTNER HICON LoadIcon(HINSTANCE instance, LPCSTR name);

// The game window.
PARTNER LRESULT GameWndProc(HWND, UINT, WPARAM, LPARAM);

// The season screen, which the screen stack opens.
PARTNER HWND OpenSeasonScreen();

// Camera manager and joystick.
PARTNER int InitCameraManager(int maxCameras, int maxBehaviours);
PARTNER int DetectJoysticks();

// Game runtime and display feed.
typedef int (*GameFlowStateFn)(int frameMode);
PARTNER extern GameFlowStateFn GameFlowStates[GAMESTATE_COUNT];
PARTNER void TickGameClock(GameTask* task);
PARTNER void UpdateGameView(GameEngineState* state, void* display, DisplayState* displayState, int unused);
PARTNER int ResetDisplaySelection(DisplayState* displayState, int unused);

// Control room: its own header checks these calls; they stay weak only
// because the shell's test programs run games without it.
#include "controlroom.h"
PARTNER HWND GetControlRoomWindow(int part);
PARTNER void UpdateRadarPanels(GameEngineState* state);
PARTNER int PlaySoundEffect(int key);
PARTNER int LeaveControlRoom(int quiet);
