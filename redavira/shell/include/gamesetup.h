// A game's set-up record, the eight objects that hang on its game window, the
// per-game palette and the procedure of game windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/windows.h"

#pragma pack(push, 1)
// What the exhibition and practice dialogs, the demo and the season fill in
// before a game. Kept byte for byte, 3692 bytes.
struct GameSetup {
    int32_t nSize;     // 3692, written by the season only
    int32_t nVersion;  // 1, written by the season only
    int32_t nVisitorTeam;  // index in the team catalogue
    int32_t nHomeTeam;
    char szVisitorCoachFile[512];  // ".CPF"
    char szHomeCoachFile[512];
    char szVisitorPlaybook[512];  // ".PBK"
    char szHomePlaybook[512];
    char szVisitorTeamFile[512];  // ".TDF"
    char szHomeTeamFile[512];
    int32_t nVisitorCoachKind;  // COACH_KIND_
    int32_t nHomeCoachKind;
    int32_t nVisitorController;  // 0-5: joystick, keyboard, computer, joypad, mouse, remote
    int32_t nHomeController;
    int32_t nUnused3104;
    int32_t nSeasonWeek;  // 0-based week of a season game
    int32_t nSeasonGameWord6;
    int32_t nWeather;
    int32_t nWindSpeed;
    int32_t nWindDirection;  // 0-7 compass points from north clockwise; 8 in some season games
    int32_t nSeasonGameWords[13];
    char reserved3180[512];
};
#pragma pack(pop)
static_assert(sizeof(GameSetup) == 3692);
static_assert(offsetof(GameSetup, szVisitorCoachFile) == 16);
static_assert(offsetof(GameSetup, szHomeCoachFile) == 528);
static_assert(offsetof(GameSetup, szVisitorPlaybook) == 1040);
static_assert(offsetof(GameSetup, szHomePlaybook) == 1552);
static_assert(offsetof(GameSetup, szVisitorTeamFile) == 2064);
static_assert(offsetof(GameSetup, szHomeTeamFile) == 2576);
static_assert(offsetof(GameSetup, nVisitorCoachKind) == 3088);
static_assert(offsetof(GameSetup, nVisitorController) == 3096);
static_assert(offsetof(GameSetup, nSeasonWeek) == 3108);
static_assert(offsetof(GameSetup, nWeather) == 3116);
static_assert(offsetof(GameSetup, nWindDirection) == 3124);
static_assert(offsetof(GameSetup, nSeasonGameWords) == 3128);
static_assert(offsetof(GameSetup, reserved3180) == 3180);

#define GAMESETUP_SIZE 3692
#define GAMESETUP_VERSION 1

enum { COACH_KIND_COMPUTER = 1, COACH_KIND_HUMAN = 2 };

// The object slots of a game window.
enum {
    GAMESLOT_SETUP = 0,
    GAMESLOT_DISPLAY = 1,
    GAMESLOT_ENGINE = 2,
    GAMESLOT_COACH = 3,
    GAMESLOT_PLAYCALLING = 4,
    GAMESLOT_REFEREE = 5,
    GAMESLOT_TEAMTEXTS = 6,
    GAMESLOT_DISPLAYSTATE = 7,
    GAMESLOT_COUNT = 8
};

// A zero-filled set-up, locked; GlobalFree(GlobalHandle(setup)) releases it.
GameSetup* NewGameSetup();
LONG_PTR GetGameWindowSlot(HWND window, int n);
void SetGameWindowSlot(HWND window, int n, LONG_PTR value);

// Builds slots 0-7 of the game window; drawing is 1 for the control room's own
// game, 0 for a week tile. 1 when every object stands; 0 after a clear message
// when one could not be made, with everything made so far freed again and the
// slots cleared.
int InitGameObjects(HWND window, GameSetup* setup, int drawing);
// Frees slots 1-7 and clears them; slot 0 stays with its owner. 1.
int FreeGameObjects(HWND window);
void SetGamePalette(HWND window);
// 0 when the user cancels, else 1; nothing is saved either way.
int ConfirmSaveGame(HWND window);
LRESULT GameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
