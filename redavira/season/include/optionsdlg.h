// The game options dialog: one procedure for the exhibition's options
// (template 11003) and the season's (11005). OpenOptionsDialog
// (seasonscreens.h) opens it over the calling screen, which it hides until
// the dialog goes.
#pragma once

#include "gameopts.h"
#include "plat/windows.h"

#define IDD_GAME_OPTIONS 11003
#define IDD_SEASON_OPTIONS 11005

// Each control's id is 1500 + the byte offset / 4 of its word in GameOpts.
#define IDC_OPTIONS_BASE 1500
#define IDC_OPTIONS_OF(field) (IDC_OPTIONS_BASE + int(offsetof(GameOpts, field) / 4))
#define IDC_OPTIONS_SAVE 1047
#define IDC_OPTIONS_DEFAULTS 10105
#define IDC_OPTIONS_APPLY 10109

// The captions the dialog leaves on the main window when it goes.
#define IDB_CAPTION_EXHIBITION 13004
#define IDB_CAPTION_SEASON 13005
#define IDB_CAPTION_GAME_OPTIONS 13006

INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The options dialog while it is open, else NULL.
HWND GetOptionsDialog();

// The record shown in the dialog's controls, and the controls read back
// into it. Each kind reads only what its template carries: a switch missing
// from the template reads as off; the game kind leaves the highlights and
// the distance as they were, the season kind the log file name.
void ShowGameOpts(HWND dialog, const GameOpts* opts, int kind);
void ReadGameOptsDialog(HWND dialog, GameOpts* opts, int kind);
