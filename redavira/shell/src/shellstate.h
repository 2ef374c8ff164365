// The shell's process-wide records, shared by its own modules.
#pragma once

#include "shell.h"

struct ShellGlobals {
    ProgramSettings program;
    ProfileSettings profile;
    DebugSettings debug;
    HINSTANCE hInstance;
    HWND hMainWnd;
    HWND hDialogOwner;
    HWND hMessageWnd;
    HPALETTE hMasterPalette;
    HFONT hSkinFont;
    HMODULE hGridLibrary;
    HACCEL hAccel;
    HWND hAccelWnd;
    BOOL bTerminated;
    BOOL bDataDirTooLong;
    char szCaption[SHELL_CAPTION_SIZE];
    char szText[SHELL_TEXT_SIZE];
};

// Hands back a reference rather than a copy, so a field one module sets in the record is the value
// every other caller then reads.
ShellGlobals& ShellState();
