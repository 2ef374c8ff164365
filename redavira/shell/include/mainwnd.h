// The main window, the master palette it carries, and the screens it hosts:
// a stack of screen numbers, the title screen and the screens of the season
// and team management, each a modeless dialog on the main window.
#pragma once

#include "plat/windows.h"
#include "shell.h"

// Messages to the main window.
#define WM_MAIN_MOVE_TO (WM_USER + 101)      // lParam RECT*: move to its top-left corner
#define WM_MAIN_SHOW_SCREEN (WM_USER + 103)  // wParam screen, lParam mode
// Sent by the main window to the screen dialog before the window closes (its
// close box, a window manager's close): a screen holding work the close
// would lose may ask about it, and its result (DWLP_MSGRESULT) is nonzero
// when it keeps the program open.
#define WM_SCREEN_QUERY_CLOSE (WM_APP + 50)

// Screens.
enum {
    SCREEN_TITLE = 0,
    SCREEN_EXHIBITION = 1,
    SCREEN_SEASON = 2,
    SCREEN_TEAM_EDITOR = 3,
    SCREEN_DEMO = 5,
    SCREEN_PRACTICE = 7,
    SCREEN_SCHEDULES = 8,
    SCREEN_STANDINGS = 9
};
// ShowScreen modes.
enum { SCREEN_POP = 0, SCREEN_PUSH = 1, SCREEN_SHOW = 2 };
#define SCREEN_STACK_SIZE 11

// Timers.
#define MAIN_START_TIMER 1
#define MAIN_START_DELAY 800
#define TITLE_DEMO_TIMER 99
#define TITLE_DEMO_DELAY 7000

// The window style: system menu and minimise box, and the skin's close
// button and left strip; the skin draws the caption.
#define MAIN_WINDOW_STYLE 0xA2100
#define MAIN_MAX_WIDTH 640
#define MAIN_MAX_HEIGHT 480

// The title screen's commands.
enum {
    IDC_TITLE_GAME = 1105,
    IDC_TITLE_SEASON = 1106,
    IDC_TITLE_PRACTICE = 1107,
    IDC_TITLE_TEAMS = 1108,
    IDC_TITLE_PREFERENCES = 1109,
    IDC_TITLE_QUIT = 1110,
    IDC_TITLE_HELP = 1111
};

// Pictures.
enum { IDB_TITLE_ART = 2002, IDB_PALETTE = 2004, IDB_MAIN_STRIP = 13000, IDB_TITLE_CAPTION = 13002 };
#define IDD_TITLE 11000

// 1 when the main window and the message window were made.
int CreateMainWindow(ProgramSettings* settings);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A palette from colours 10-245 of the bitmap over the system's static
// colours, or 0; -1 only releases what the last call held.
HPALETTE LoadMainPalette(int bitmapId);
int SetMainPalette(HPALETTE palette);
// The end of a run: the master palette the shell made is freed and its slot
// emptied, so a later start in this process begins as the first did.
void ReleaseMainPalette();
LPRGBQUAD GetColorTable();

void ShowScreen(int screen, int mode);
void SetScreenCaption(int bitmapId);
// The caption bitmap last set.
int GetScreenCaption();
INT_PTR CALLBACK TitleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int TitleCommand(HWND dialog, int command);

// Whether the game played is the title's demo: the demo is the screen on
// top (it has no dialog). The one test of the demo's own rules (its picks,
// cameras, boxes, play count and input hooks); a person's own game started
// from the title in demo mode is not the demo: it keeps its panes, its
// plays and its rules. Only the title's timer, in demo mode, makes the
// demo's set-up: without one the demo screen plays nothing and goes at once.
bool DemoPlays();
// When the demo is the screen on top, it goes and the title comes back; the
// control room calls this whenever a game leaves it.
void LeaveDemoScreen();

// 1 once the main window has been told that the session ends (a signal to
// the program): the shell's loop then closes the whole game after it ends.
int SessionEnding();

// The stack as it stands, bottom first, and the screen dialog shown.
int GetScreenStack(int* screens, int size);
HWND GetScreenDialog();
// The screens of the season and team management clear it when they close.
void SetScreenDialog(HWND dialog);
