// The preferences dialog: shows the program settings, and stores them with
// the choices made in it.
#pragma once

#include "plat/windows.h"

#define IDD_PREFERENCES 11013
#define IDB_PREFERENCES_CAPTION 13008

enum {
    IDC_PREF_SAVE = 1047,
    IDC_PREF_TITLE_MUSIC = 1140,
    IDC_PREF_TITLE_SEQUENCE = 1141,
    IDC_PREF_TRANS_SOUNDS = 1142,
    IDC_PREF_CD_DRIVE = 1143,
    IDC_PREF_RUN_DIR = 1144,
    IDC_PREF_TRANS_EFFECTS = 1147,
    IDC_PREF_APPLY_TOO = 1190,
    IDC_PREF_CLOSE = 10100,
    IDC_PREF_DEFAULTS = 10105,
    IDC_PREF_APPLY = 10109
};

// Runs the dialog on a copy of the settings; its result.
INT_PTR ShowPreferences();
INT_PTR CALLBACK PreferencesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
