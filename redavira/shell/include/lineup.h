// A play's eleven players as the engine takes them, their jersey numbers on
// the display, and a player's grade for the roster panes.
#pragma once

#include "plat/windows.h"

struct PlayCallSide;
struct RosterPlayer;
struct t_playdef;

// The side's Lineup handle (unlocked), built for the play; NULL when the
// block cannot be had.
HGLOBAL BuildLineup(t_playdef* play, PlayCallSide* side);
void SetJerseyNumbers(PlayCallSide* side, int sideNumber, void* display);
// 0-100; with a buffer, its word ("Legendary!" .. "Worthless").
int GetPlayerGrade(const RosterPlayer* player, int position, LPSTR text);
