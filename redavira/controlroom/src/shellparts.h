// The week's games, which are still being written: until they land the
// calls are weak and a watched game is not handed back to a tile.
#pragma once

#include "plat/windows.h"

#define CR_PARTNER __attribute__((weak))

CR_PARTNER LRESULT GameTileWndProc(HWND, UINT, WPARAM, LPARAM);
CR_PARTNER HWND GetWeekGamesWindow();
