// The exhibition set-up (dialog 11002, screen 1), the practice set-up
// (dialog 11001, screen 7) and the title's random demo set-up: teams,
// playbooks, coaches, controllers and weather into a GameSetup, then the
// control room.
#pragma once

#include "gamesetup.h"
#include "plat/windows.h"

#define IDD_EXHIBITION_SETUP 11002
#define IDD_PRACTICE_SETUP 11001

#define IDC_SETUP_HOME_TEAM 1200
#define IDC_SETUP_HOME_PLAYBOOK 1201
#define IDC_SETUP_HOME_COACH 1202
#define IDC_SETUP_VISITOR_PLAYBOOK 1203
#define IDC_SETUP_VISITOR_TEAM 1204
#define IDC_SETUP_VISITOR_COACH 1205
#define IDC_SETUP_HOME_CONTROLLER 1220  // 1220-1225: joystick .. remote
#define IDC_SETUP_VISITOR_CONTROLLER 1230
#define IDC_SETUP_GO 1187
#define IDC_SETUP_COMPARE 1191
#define IDC_SETUP_OPTIONS 10104
#define IDC_SETUP_LOAD 10103
#define IDC_SETUP_DELETE 1192
#define IDC_SETUP_PRINT 10108

#define CONTROLLER_COUNT 6
#define CONTROLLER_COMPUTER 2
#define CONTROLLER_MOUSE 4

// The controllers last chosen for each side, kept for the whole run.
int GetSetupController(int home);

// Fills the team, playbook, coach and weather boxes and draws two different
// teams. 0 after a clear message when the team list holds fewer than two
// teams (nothing is drawn then).
int InitSetupDialog(HWND dialog, GameSetup* setup);
// Selects the default playbook and coach of the team chosen in combo box
// 1200 (home) or 1204 (visitor).
void SelectTeamDefaults(HWND dialog, int teamCombo);
// The dialog's choices into the zero-filled set-up. A dialog without
// visitor boxes (the practice) gives the visitor the home team's choices.
void ReadGameSetupDialog(HWND dialog, GameSetup* setup);

// Draws two different teams into a new set-up for the demo, both coached as
// humans; the previous demo set-up is freed. Without two teams it gives a
// clear message and leaves no set-up.
void MakeDemoGameSetup();
GameSetup* GetDemoGameSetup();

INT_PTR CALLBACK GameSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PracticeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
