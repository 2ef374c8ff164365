// The season's screens and the dialogs they open: the season dialog, the
// season teams, the schedule and standings, the week's other games, the
// options dialog and the team matchup. Each is modeless and hides the screen
// that opened it until it closes.
#pragma once

#include "gamesetup.h"
#include "plat/windows.h"
#include "season.h"

// Screen 2 of the screen stack: the season dialog (11004), or NULL.
HWND OpenSeasonScreen();
// The game set-up of one season game, both sides coached by the computer;
// the caller frees it. NULL when either team is not a season team.
GameSetup* BuildSeasonGameSetup(const SeasonGame* game, const SeasonTeam* teams);

HWND OpenSeasonTeamsDialog(HWND owner, SeasonTeam* teams, int* count);
HWND OpenScheduleDialog(HWND owner, SeasonTeam* teams, SeasonInfo* info);
HWND OpenStandingsDialog(HWND owner, SeasonInfo* info);
HWND OpenWeekGamesDialog(HWND owner, SeasonInfo* info, SeasonTeam* teams);
// The week's games dialog while it exists; the control room hands a watched
// game's window back to it with WM_USER + 300.
HWND GetWeekGamesWindow();
LRESULT GameTileWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Kind 0 is the season's options (11005), kind 1 the exhibition's (11003).
struct GameOpts;
GameOpts* OpenOptionsDialog(HWND owner, int kind);

// The matchup of two teams by their set-up names; the opener is hidden
// until the matchup closes.
HWND TeamMatchup(HWND opener, const char* firstTeam, const char* secondTeam);
