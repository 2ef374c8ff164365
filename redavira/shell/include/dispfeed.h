// The display feed: maps the engine's two lists of 11 players and its ball
// onto the player display's 23 objects, feeds the display every drawn
// frame, lets the camera manager follow the play, and places the
// controlled player's shadow and the receiver markers.
#pragma once

#include <cstdint>

#include "brennic/brennic.h"

struct _REFEREE;
struct DISPLAY;

#define DISPLAY_MARKER_SLOTS 4
#define DISPLAY_BALL_OBJECT 22
#define DISPLAY_OBJECT_COUNT 23

// Shadow types the feed hands to the display.
enum {
    FEED_SHADOW_PLAIN = 0,
    FEED_SHADOW_CONTROLLED = 1,
    FEED_SHADOW_MARKER_BASE = 3  // + slot
};

struct DisplayMarkerSlot {
    int32_t nReserved0;  // 0 after a reset; read by nothing
    int32_t nReserved1;  // 1 after a reset; read by nothing
    EnginePlayer* pPlayer;
    int32_t nObject;  // the display object carrying the marker, -1 for none
    int32_t nReserved4;
    int32_t nReserved5;
};

// Slot 7 of the game window.
struct DisplayState {
    int32_t nDirection;          // +1 or -1; 0 until the first mapping
    int32_t nPlayerObject[22];   // by engine player: the first list, then the second
    int32_t nFirstListObject[11];
    int32_t nSecondListObject[11];
    int32_t nSelected;           // -1 for none
    int32_t nControlled;         // display object of the controlled player, -1 for none
    DisplayMarkerSlot Slots[DISPLAY_MARKER_SLOTS];
};

DisplayState* NewDisplayState();
int FreeDisplayState(DisplayState* state);
int SetDisplayMapping(_REFEREE* referee, DisplayState* state);
void UpdateGameView(GameEngineState* engine, void* display, DisplayState* state, int unused);
int ResetDisplaySelection(DisplayState* state, int unused);
void ClearPlayerShadows(void* display, DisplayState* state);
void ShadowsOff(void* display, DisplayState* state);
int SelectControlledPlayer(void* display, DisplayState* state, int team, int index);
int GetPlayerDisplayIndex(DisplayState* state, int team, int index);
// Puts every engine player's jersey number on his display object; 0 (and
// nothing written) while the engine has no lineups yet.
int NumberJerseysFromEngine(void* display, DisplayState* state, GameEngineState* engine);
int SetMarker(DisplayState* state, int slot, GameEngineState* engine, void* display, int team, int index);
int NextReceiverMarker(DisplayState* state, int slot, GameEngineState* engine, void* display);
// The player's index 0..10 within its list, -1 when the pointer is NULL or
// not one of the engine's 22 players.
int GetEnginePlayerSlot(GameEngineState* engine, EnginePlayer* const* player);
// The facing (0..31) along which a camera looks, from its view (target
// minus position) on the field's ground plane and the direction sign of the
// picture; -1 when it looks straight down.
int CameraViewFacing(double fx, double fy, int direction);
