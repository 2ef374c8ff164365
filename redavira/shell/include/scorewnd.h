// The score, scoreboard and message window classes of the shell.
#pragma once

#include "plat/windows.h"

// Messages of a scoreboard window: names and scores, and the two clocks.
#define WM_SCOREBOARD_TEAMS (WM_USER + 200)
#define WM_SCOREBOARD_CLOCKS (WM_USER + 201)

LRESULT CALLBACK ScoreWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScoreboardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MessageWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sets (flag nonzero) or reads the placement of the shell's small score
// window. That window is never made, so this changes nothing on screen.
void SetScoreWindowPlacement(int flag);
// The hidden message window, owned by the main window. 1 or 0.
int CreateMessageWindow();
