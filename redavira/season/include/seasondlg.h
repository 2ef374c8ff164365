// The season dialog (11004, screen 2) and the season teams dialog (11006):
// their control ids, procedures and the calls their tests and the other
// season screens share.
#pragma once

#include "seasonscreens.h"

#define IDD_SEASON 11004
#define IDD_SEASON_TEAMS 11006

// The season dialog.
#define IDC_SEASON_GRID 1301
#define IDC_SEASON_BUILD 1302
#define IDC_SEASON_STANDINGS 1308
#define IDC_SEASON_WEEK 1310
#define IDC_SEASON_TEAM_LIST 1311
#define IDC_SEASON_SIM 1312
#define IDC_SEASON_SCHEDULES 1313
#define IDC_SEASON_PLAY 1314
#define IDC_SEASON_TEAMS 1315
#define IDC_SEASON_WEEKS 1316
#define IDC_SEASON_SAVE 1047
#define IDC_SEASON_LOAD 10103
#define IDC_SEASON_OPTIONS 10104
#define IDC_SEASON_DELETE 1192
#define IDC_SEASON_PRINT 10108
#define IDC_SEASON_WEATHER_EDIT 1958     // in-place combo box of column 4
#define IDC_SEASON_CONTROLLER_EDIT 1959  // in-place combo box of column 5

// The season teams dialog.
#define IDC_TEAMS_AVAILABLE 1801
#define IDC_TEAMS_REMOVE 1802  // "<<"
#define IDC_TEAMS_ADD 1803     // ">>"
#define IDC_TEAMS_ADD_ALL 1804
#define IDC_TEAMS_REMOVE_ALL 1805
#define IDC_TEAMS_MATCHUPS 1806
#define IDC_TEAMS_INCLUDED 1807
#define IDC_TEAMS_MAX_MEETINGS 1808
#define IDC_TEAMS_SWAP 1809
#define IDC_TEAMS_FILE_EDIT 1964  // in-place combo box of grid 1807
#define IDC_TEAMS_WEEK_EDIT 1965  // in-place spin edit of grid 1806

// Caption bitmaps of the screens the season dialog opens.
#define IDB_SEASON_CAPTION 13005
#define IDB_SEASON_OPTIONS_CAPTION 13009
#define IDB_WEEK_GAMES_CAPTION 13010
#define IDB_STANDINGS_CAPTION 13011
#define IDB_SEASON_TEAMS_CAPTION 13014
#define IDB_SCHEDULES_CAPTION 13016

INT_PTR CALLBACK SeasonDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The season screens' grids: light yellow text on grey with rules of the
// text's colour between rows and columns.
void SetSeasonGridLook(HWND grid);

// The height an in-place list over a grid's cell is created with: room
// for `items` rows, at most kInPlaceListRows (more scroll), and the list's
// frame. The list drops as tall as that in whole rows, as a desktop combo
// box drops several rows.
constexpr int kInPlaceListRows = 10;
int InPlaceListHeight(int items);

// The row of the season grid selected, and the game it shows (NULL when the
// row shows no game of the week).
int GetSeasonGridRow(HWND dialog);
SeasonGame* GetSeasonGridGame(HWND dialog, int row);

// The final score of the game the season dialog handed to the control room
// (setup is that set-up): the game's winner and loser, the points in the
// first score word of each side and state 5. 0, and nothing recorded, for
// any other set-up or a game no longer in the schedule; a tie names no
// winner (both -1).
int RecordSeasonGameResult(const GameSetup* setup, int visitorPoints, int homePoints);

// Set when the season teams dialog changed the teams or the matchups; the
// season dialog drops its schedule when it is shown again and clears the
// flag when it builds one.
int GetSeasonTeamsChanged();
void SetSeasonTeamsChanged(int changed);

// The OK checks of the season teams dialog over its working matchups: 1
// passed, 0 after a box naming the fault.
int CheckMaxMeetings(HWND dialog);
int CheckWeekConflicts(HWND dialog);
// List 1801 gets the season-list names whose key is not an included team.
void FillAvailableTeams(HWND dialog);
// The working matchup whose visitor is the team (among the first mark
// entries) or else whose home team is (among the complete ones); -1.
int FindTeamMatchup(int key, int mark);

// A team's small logo ("SMLG" of its data file) as a palette-index picture
// for the grids, loaded once per data file and kept until FreeSeasonLogos.
// NULL when the file has no whole logo.
HGLOBAL GetSeasonTeamLogo(const SeasonTeam* team);
void FreeSeasonLogos();
