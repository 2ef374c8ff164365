// The coach personality editor (dialog 11025): one coach-personality file,
// whose whole content is one raw t_coach of 76 bytes, edited through nine
// scroll bars of 1-10 and the name. Modeless, on the main window.
#pragma once

#include "ombrek.h"
#include "plat/windows.h"

#define IDD_COACH_EDITOR 11025
#define COACH_FILE_SIZE 76
static_assert(sizeof(t_coach) == COACH_FILE_SIZE);

// Scroll bar of personality byte k (0 = bIntelligence) is 1065 + k, the
// static that shows it 1002 + k. Bytes 6, 7 and 11 have no control, and
// byte 10 (bRunVsPass) has no static: 1012 is the name edit.
#define IDC_COACH_FIRST_SCROLL 1065
#define IDC_COACH_FIRST_STATIC 1002
#define IDC_COACH_NAME 1012
#define IDC_COACH_SAVE 191
#define IDC_COACH_DEFAULTS 192
#define IDC_COACH_PRINT 44
#define COACH_VALUES 12
#define COACH_MIN_VALUE 1
#define COACH_MAX_VALUE 10

// The record the editor shows and saves (process-wide).
t_coach* EditedCoach();

// A new coach: "New Coach" and every value 5.
void NewCoach(t_coach* coach);

// Opens the file (NULL: none) and reads its 76 bytes; a file that does not
// open gives the box "Bad file open" and a new coach, as does no path. Then
// creates the modeless editor on the owner. The opener (the team editor) is
// shown again when the editor goes. The dialog, or NULL.
HWND OpenCoachEditor(HWND owner, const char* path, HWND opener = nullptr);

// Each scroll bar present takes its byte, each value static the value, and
// the edit the name.
void ShowCoachPersonality(HWND dialog, const t_coach* coach);

// The value a horizontal scroll code gives, from the bar's value and the
// thumb's position; always within 1-10.
int CoachScrollValue(int code, int thumb, int value);

INT_PTR CALLBACK CoachDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
