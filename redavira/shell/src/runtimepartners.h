// The calls the game runtime makes into parts of the program that are built
// elsewhere: the player display, the display feed and the camera manager.
// Weak, like the shell's own partner calls: a program without one of these
// parts leaves the call out and the game goes on without its picture. When a
// part lands, include its header here in place of its lines.
#pragma once

#include "brennic/brennic.h"
#include "plat/windows.h"

#define RUNTIME_PARTNER __attribute__((weak))

struct _REFEREE;
struct DisplayState;

// The player display (pellan32 exports).
extern "C" {
struct DISPLAY;
RUNTIME_PARTNER DISPLAY* InitDisp(int width, int height, int background, int mode);
RUNTIME_PARTNER int InitDispObjects(DISPLAY* display, int count, DWORD requests);
RUNTIME_PARTNER void DestroyDisp(DISPLAY* display);
RUNTIME_PARTNER void DispSetPaletteColors(DISPLAY* display, const RGBQUAD* table, int first, int count);
RUNTIME_PARTNER int SetDispObjectNumOnJersey(DISPLAY* display, int object, int number, int show);
RUNTIME_PARTNER void UpdateDisp(DISPLAY* display, HDC dc, const RECT* rect);
}

// The display feed.
RUNTIME_PARTNER DisplayState* NewDisplayState();
RUNTIME_PARTNER int FreeDisplayState(DisplayState* state);
RUNTIME_PARTNER int SetDisplayMapping(_REFEREE* referee, DisplayState* state);
RUNTIME_PARTNER void ClearPlayerShadows(void* display, DisplayState* state);
RUNTIME_PARTNER int SelectControlledPlayer(void* display, DisplayState* state, int team, int index);
RUNTIME_PARTNER int SetMarker(DisplayState* state, int slot, GameEngineState* engine, void* display, int team,
                              int index);

// The camera manager and the control room's camera commands.
RUNTIME_PARTNER void ResetCameraSmoothing(int ignored, int primed);
#include "controlroom.h"
RUNTIME_PARTNER int SwitchCameraByCommand(int command);
