// The team matchup (template 11032): the two teams' name artwork and a pair
// of facing bars for each of eight position groups, and the group dialog
// (11033) with ten facing bars, one per rating. TeamMatchup
// (seasonscreens.h) opens it; each dialog hides the one that opened it
// until it closes.
#pragma once

#include "plat/windows.h"
#include "teamdata.h"

#define IDD_TEAM_MATCHUP 11032
#define IDD_GROUP_RATINGS 11033
#define IDB_MATCHUP_BAR 9320
#define IDC_MATCHUP_FIRST_GROUP 2  // 2-9: quarterbacks .. kickers
#define IDC_MATCHUP_CLOSE 10100
#define IDC_GROUP_TITLE 1208

#define MATCHUP_GROUP_VALUES 9
#define MATCHUP_GROUP_ROWS 8
#define MATCHUP_RATING_VALUES 10
#define MATCHUP_VALUE_MIN 10
#define MATCHUP_VALUE_MAX 100

// The bars: 1.5 pixels a percent, 30 high; the first team's grows left from
// x 190, the second team's right from x 330.
#define MATCHUP_BAR_HEIGHT 30
#define MATCHUP_FIRST_BAR_END 190
#define MATCHUP_SECOND_BAR_START 330
#define MATCHUP_GROUP_ROW_Y(i) (72 + 42 * (i))
#define MATCHUP_RATING_ROW_Y(i) (78 + 36 * (i))

// A bar of value v (percent, held to 0-100): where it is drawn and which
// part of the bar bitmap it takes.
struct MatchupBar {
    int x, width, srcX;
};
MatchupBar FirstTeamBar(int value);
MatchupBar SecondTeamBar(int value);

// The bars rate a roster: each is the mean of some ratings (0-100) over a
// group's players, scaled to 10-100 (a mean of 0 is 10, of 100 is 100);
// a group with no players has no bar (0). RateGroups gives the eight group
// bars in the matchup's row order (quarterbacks, running backs, receivers,
// offensive line, defensive line, defensive backs, linebackers, kickers),
// each on the ratings that group is played for, then the mean of those
// bars; RateGroup gives the group's ten ratings in the group dialog's row
// order (Run .. Kicking).
void RateGroups(const RosterPlayer* roster, int count, int* values);
void RateGroup(const RosterPlayer* roster, int count, int groupBit, int* values);
// The same for team 0 or 1 of the open matchup, from the rosters it read
// when it opened (the group dialog's for the group it shows).
void MakeGroupRatings(int team, int* values);
void MakeRatingValues(int team, int* values);
// The team's "IMAG" as the matchup draws it, or NULL when its file has none
// or the block is not a whole 8-bit picture of a size that fits the screen.
HGLOBAL LoadMatchupArt(const char* path);
void DrawMatchupArt(HDC dc);
void DrawGroupBars(HDC dc);
void DrawRatingBars(HDC dc);
HWND OpenGroupDialog(HWND matchup, int groupBit);
// The title of the kept group bit into out (at least 16 characters); -1 for
// a bit that has none.
int GetGroupTitle(char* out);

// The values the dialogs show now, team 0 or 1.
const int* GetGroupValues(int team);
const int* GetRatingValues(int team);
HWND GetMatchupDialog();
HWND GetGroupDialog();

INT_PTR CALLBACK MatchupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GroupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
