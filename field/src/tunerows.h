// What the two camera-tuning dialogs share: rows of scroll bars, each with
// its limits and its value, and the dialog procedure that steps them.
#pragma once

#include "plat/windows.h"

struct TUNEROW {
    int min, max, page, line, value;
};

// The limits of a row, set again at every opening.
struct TUNELIMITS {
    int min, max, page, line;
};

// One dialog kind: its process-wide rows and the state of its open dialog.
struct TUNEDIALOG {
    TUNEROW* rows;
    const TUNELIMITS* limits;
    int count;
    int firstId;  // the first row's scroll bar; its value text is 20 further
    LPCSTR templateName;
    DLGPROC proc;
    HWND hAppWnd;  // receives a command at every scroll
    HFONT hFont;
    LOGFONT logfont;
    bool open;
};

// Loads field's own file for the template and runs the dialog modally:
// 1 for OK, 0 for Cancel (or when one of this kind is already open), -1
// when the file or the dialog cannot be had.
int RunTuneDialog(TUNEDIALOG& d, HWND owner);
INT_PTR TuneDialogProc(TUNEDIALOG& d, HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The value a scroll code gives a row; false for codes a row ignores.
bool StepTuneRow(const TUNEROW& row, WORD code, short thumb, int* value);
