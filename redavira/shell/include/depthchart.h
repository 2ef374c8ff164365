// A side's players during a game: position and depth names, the position-group
// filter of the roster lists, the roster grid's cell texts, and the moves of
// the depth-chart pane (its group and depth radio buttons).
#pragma once

#include <cstddef>

#include "plat/windows.h"
#include "teamedit.h"

struct DepthChartChunk;
struct PlayCallSide;
struct RosterPlayer;

// The depth-chart pane's buttons: groups "C" .. "S", "None", depths 1-7.
#define IDC_DEPTH_GROUP_FIRST 1310
#define IDC_DEPTH_NONE 1325
#define IDC_DEPTH_FIRST 1326
#define DEPTH_BUTTONS 7
// The eight position-group boxes: 1400 quarterbacks (bit 128) .. 1407 kickers (bit 1).
#define IDC_POSITION_GROUP_FIRST 1400
#define POSITION_GROUP_BOXES 8
#define POSITION_FILTER_ALL 0xFF
// Roster grid columns (1-based).
#define ROSTER_COLUMN_NUMBER 1
#define ROSTER_COLUMN_NAME 2
#define ROSTER_COLUMN_POSITION 3
#define ROSTER_COLUMN_DEPTH 4
#define ROSTER_COLUMN_YEAR 5
#define ROSTER_COLUMN_HEIGHT 6
#define ROSTER_COLUMN_WEIGHT 7
#define ROSTER_COLUMN_GRADE 8
#define NO_NAME_TEXT "--"

// The abbreviation of a position code; "--" for -1 and for any code a team
// file may hold outside 0-14. The buffer holds at least 4 characters.
void GetPositionName(int position, LPSTR buffer);
// The slot of the first depth-chart entry holding the number, with its group
// abbreviation and 1-based depth; -1 with "--" and depth -1 when absent.
int FindDepthChartSlot(const DepthChartChunk* chart, int number, LPSTR group, int* depth);
// The depth text of the grids: "%s%d" (group and depth) or "--".
void DepthText(const DepthChartChunk* chart, int number, LPSTR buffer, size_t size);
// "Freshman" .. "Senior" from the program's strings; "--" outside 0-3.
void GetYearName(int year, LPSTR buffer, int size);
// The text of one roster grid cell; "--" for values the table cannot name.
void RosterCellText(const RosterPlayer* player, const DepthChartChunk* chart, int column, LPSTR buffer,
                    size_t size);
// The roster grids' colours and switches (gold on night blue, no rules,
// whole-row selection), shared by the in-game roster and the team editor.
void SetRosterGridLook(HWND grid);
// Whether a player's position passes the position-group filter.
bool PassesPositionFilter(const RosterPlayer* player, int filter);
// The row-th player (0-based) among the first count records passing the
// filter; NULL when there is none.
const RosterPlayer* FilteredPlayer(const RosterPlayer* roster, int count, int filter, int row);
int CountFilteredPlayers(const RosterPlayer* roster, int count, int filter);

// GetPositionFilter, the mask of the checked group boxes, is the team
// editor's (teamedit.h).

// Disables the depth buttons beyond the group's slots, moving a check beyond
// them to its last depth.
void EnableDepthButtons(HWND dialog, int group);
// Checks the slot's group and depth; "None" and depth 7 for -1.
void ShowDepthSlot(HWND dialog, const DepthChartChunk* chart, int slot);
// Takes the slot's player out of his group, the rest moving up; 0 (after a
// message) when he is the group's only player.
int RemoveFromDepthChart(HWND dialog, PlayCallSide* side, int slot);
// Puts the side's selected player at the slot, the group's following players
// moving down; a slot past the group's filled ones takes the first empty one.
void InsertIntoDepthChart(HWND dialog, PlayCallSide* side, int slot);
// Moves the selected player to the checked group and depth (or out of the
// chart with "None").
void ApplyDepthChoice(HWND dialog, PlayCallSide* side);
// The side's selected roster record, locked (unlock the roster), or NULL.
RosterPlayer* LockSelectedPlayer(PlayCallSide* side);
