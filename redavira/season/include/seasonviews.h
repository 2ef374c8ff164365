// The season's views that the season dialog opens: one team's schedule
// (11008), the standings (11007) and the week's other games (11009), each a
// game of the week running in a tile of its own. The Open* calls are in
// seasonscreens.h; these are their parts.
#pragma once

#include "plat/windows.h"
#include "season.h"

#define IDD_STANDINGS 11007
#define IDD_SCHEDULE 11008
#define IDD_WEEK_GAMES 11009

#define IDC_VIEW_CLOSE 10100
#define IDC_STANDINGS_LIST 1308
#define IDC_STANDINGS_VICTORIES 1101
#define IDC_STANDINGS_LOSSES 1102
#define IDC_SCHEDULE_TEAM 1900
#define IDC_SCHEDULE_GRID 1901
#define IDC_WEEK_JUMP_IN 1051
#define IDC_WEEK_PAUSE 1052
#define IDC_WEEK_SPEED 1053
#define IDC_WEEK_NAME 1054  // "Week 3"

// The caption the season dialog shows again when a view closes.
#define SEASON_CAPTION_BITMAP 13005
// The views' own captions.
#define WEEK_GAMES_CAPTION_BITMAP 13010
#define STANDINGS_CAPTION_BITMAP 13011
#define SCHEDULE_CAPTION_BITMAP 13016

// The week's games dialog takes back a game window the control room gives
// up (lParam).
#define WM_WEEK_TAKE_TILE (WM_USER + 300)

// ---- Schedule ----------------------------------------------------------------

#define SCHEDULE_COLUMNS 5
#define SCHEDULE_ROW_HEIGHT 37
#define SCHEDULE_SCORE_CHARS 14

// One row of the schedule, one per week of the season.
struct ScheduleInfo {
    int week;       // from 1
    int opponent;   // key, -1 for a rest week
    char name[64];  // "BYE" for a rest week
    char place;     // 'H', 'A' or 'B' (rest)
    char result;    // 'W', 'L', 'T', or 0 while not played
    char score[SCHEDULE_SCORE_CHARS];
};

// Combo box 1900: the names of the season's teams; the first is selected.
void FillScheduleTeams(HWND dialog);
// Grid 1901: columns, colours, one row a week.
void SetupScheduleGrid(HWND dialog);
// The rows for the team at that index among the season's teams, with their
// check states in the grid.
void FillSchedule(int team, HWND dialog);
// Answers the grid's cell request.
void ScheduleCellText(HWND dialog);
// Turns the selected row's game around in the season's schedule; a rest
// row does nothing.
void ToggleScheduleHomeAway(HWND dialog);
// The rows as filled last (as many as the season has weeks), NULL without.
const ScheduleInfo* GetScheduleRows(int* count);

// ---- Standings ---------------------------------------------------------------

// List 1308: "%3d %s" of rank and name for each season team, best first;
// lists 1101 and 1102 each team's wins and losses ("%2d %s") in that order.
void DisplayTeam(HWND dialog);
// 1 + the number of season teams that stand above the team through the
// week: more wins less losses in the played games of weeks 0 to `week`, or
// as many and a larger statistic for the week.
int GetTeamStatRank(int key, int week);

// ---- The week's other games --------------------------------------------------

#define WEEK_TILES_SHOWN 10
#define WEEK_TILE_WIDTH 240
#define WEEK_TILE_HEIGHT 80
#define WEEK_TILES_LEFT 10
#define WEEK_TILES_TOP 11
#define WEEK_SCROLL_LEFT 490
#define WEEK_SCROLL_HEIGHT 400

void CreateWeekTiles(HWND dialog);
// 1 when every tile's game runs; 0 after a message when the week cannot be
// started (then no tile runs a game).
int StartWeekGames(HWND dialog);
void StopWeekGames(HWND dialog);
void PauseWeekGames(HWND dialog);
void ResumeWeekGames(HWND dialog);
void ScrollWeekTiles(HWND dialog, int code);
// "" for 0; "1st", "2nd", "3rd", "4th", " F " for 1-5 (and "" past them).
void GetPeriodName(int period, char* out);
// Paints the tile into the rectangle of its client area.
void PaintGameTile(HWND tile, HDC dc, const RECT* rect);

// The tiles as they stand: their count, the windows, the first shown.
int GetWeekTileCount();
HWND GetWeekTile(int index);
int GetWeekScrollPosition();
// The tile selected for Jump In, or -1.
int GetSelectedWeekTile();
