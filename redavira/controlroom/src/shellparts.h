// Calls into parts of the program that are built elsewhere and may be
// missing from a build: the play-calling frames and the week's games. Weak, so a
// build without one leaves the call out.
#pragma once

#include "plat/windows.h"

#define CR_PARTNER __attribute__((weak))

CR_PARTNER void PlacePlayCallFrames(HWND frame, HWND reference);

CR_PARTNER LRESULT GameTileWndProc(HWND, UINT, WPARAM, LPARAM);
CR_PARTNER HWND GetWeekGamesWindow();
