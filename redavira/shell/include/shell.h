// The game shell: start-up, the settings it runs on, its one message loop and
// the clean-up at the end of the run. Everything here is process-wide and
// used from the user-interface thread only.
#pragma once

#include "plat/windows.h"

// Sizes of the shell's paths and shared text buffers.
#define SHELL_PATH_SIZE 512
#define SHELL_CAPTION_SIZE 128
#define SHELL_TEXT_SIZE 512

// The longest data directory that still leaves room for "\redavira.ini"
// inside a path of SHELL_PATH_SIZE.
#define SHELL_MAX_DATA_DIR (SHELL_PATH_SIZE - 1 - 13)

// String-table ids the shell loads.
enum {
    IDS_APPNAME = 500,
    IDS_ERROR = 506,
    IDS_ONE_COPY = 510,
    IDS_CANT_LOAD = 512,
    IDS_CLASS_ERROR = 515,
    IDS_MAIN_CLASS = 523,
    IDS_GAME_CLASS = 524,
    IDS_INI_NAME = 537,
    IDS_NO_COMMAND_LINE = 538,
    IDS_SEC_WINDOWS = 539,
    IDS_KEY_MAIN = 540,
    IDS_KEY_MUSIC = 541,
    IDS_KEY_WAVES = 542,
    IDS_KEY_INTRO = 543,
    IDS_SEC_OPTIONS = 544,
    IDS_SEC_PATHS = 545,
    IDS_KEY_CD = 547,
    IDS_KEY_INSTALL = 548,
    IDS_SEC_PROFILE = 549,
    IDS_KEY_FRAMES = 550,
    IDS_KEY_DETAIL = 551,
    IDS_KEY_DISPLAY = 552,
    IDS_KEY_THEME = 554,
    IDS_KEY_TRANS_SOUNDS = 555,
    IDS_KEY_TRANS_EFFECTS = 556,
    IDS_KEY_SCORE = 583,
    IDS_SEC_DEMO = 606,
    IDS_KEY_DEMOMODE = 607,
    IDS_DIALOG_FONT = 613,
    IDS_SCORE_FONT = 614,
    IDS_FONT_RES_EXT = 615,
    IDS_TRUETYPE_EXT = 616,
    IDS_SCORE_CLASS = 760,
    IDS_SCOREBOARD_CLASS = 761,
    IDS_MESSAGE_CLASS = 762
};

// The accelerator table of a running game and its commands.
#define GAME_ACCELERATORS 20
enum {
    IDM_GAME_RUN = 20,
    IDM_GAME_STEP = 21,
    IDM_GAME_F9 = 22,
    IDM_GAME_F10 = 23,
    IDM_OFFENSE_READY = 24,
    IDM_DEFENSE_READY = 25,
    IDM_GAME_F12 = 26,
    IDM_GAME_LEAVE = 27  // Ctrl+L: the command bar's leave, from the keyboard
};

// Window extra bytes of the shell's classes. Long 0 of a skinned window is
// the skin's pointer; a game window's object slots follow it, one
// pointer-sized slot each.
#define MAIN_WND_EXTRA 8
#define GAME_WND_SLOTS 11
#define GAME_WND_EXTRA (8 + 8 * GAME_WND_SLOTS)
#define GAME_WND_SLOT_OFFSET(n) (8 + 8 * (n))

struct ProgramSettings {
    int theme;
    int intro;
    int music;
    int waves;
    int details;  // shown by the preferences dialog; not kept in the settings file
    int trans_sounds;
    int trans_effects;
    int nMainX, nMainY, nMainWidth, nMainHeight;
    int nScoreX, nScoreY, nScoreWidth, nScoreHeight;
    int nCDDrive;  // 0 for drive A; -1 when no drive letter is set
    int install;
    int DemoMode;
    char szProgramDir[SHELL_PATH_SIZE];
    char szDataDir[SHELL_PATH_SIZE];
    char szIniPath[SHELL_PATH_SIZE];
};

// The frames a second the frame pump keeps a game at: "frames" in
// redavira.ini outside it is damage and reads as the default.
enum { SHELL_FRAMES_LOW = 10, SHELL_FRAMES_HIGH = 100 };

struct ProfileSettings {
    int frames;  // the engine's initial frames a second
    int display;
    int detail;
};

// Trace targets of DebugSettings::output.
enum { DEBUG_TO_DEBUGGER = 0, DEBUG_TO_LISTBOX = 1, DEBUG_TO_MESSAGEBOX = 2 };

struct DebugSettings {
    int output;
    int force;
    int manual;  // nonzero: the frame pump pauses after every step
};

// ---- Start-up, loop, end ---------------------------------------------------

// 1 when start-up succeeded; on failure the shell has shown why and cleaned up.
int ShellMain(HINSTANCE instance, HINSTANCE previous, LPCSTR commandLine, int show);
int InitShell(LPCSTR commandLine);
// 1 when a data directory stands. The program directory defaults it; "-D"
// (or "-d") takes the rest of the line cut at its last blank, later ones
// replacing earlier ones. An empty line or a directory too long for the
// settings path gives 0.
int ParseCommandLine(LPCSTR commandLine);
// Runs until the quit message and returns its wParam.
int ShellMessageLoop();
void TerminateShell();

// Releases the current accelerator table; with an id other than -1 loads
// that table and routes its commands to the window.
void SetAccelerators(HWND window, int tableId);
// Gives 1 when the loaded accelerator table took the message.
int TranslateShellAccelerator(MSG* msg);

// Caption and text from the string table; an ownerless box.
int StringMessageBox(UINT captionId, UINT textId, UINT style);

int RegisterShellClasses(HINSTANCE instance);
int LoadControlLibraries();
void AddShellFonts();
void UnregisterShell();

// ---- Settings file ---------------------------------------------------------

int ReadIniSettings();
// The settings are written to the file of the settings file's name and this
// suffix, which then replaces the settings file in one rename; 0 after a
// message box when the save failed.
#define SETTINGS_SAVE_SUFFIX ".new"
int WriteIniSettings();
// A drive letter's distance from "A" (either case); -1 for any other text.
int DriveLetterIndex(LPCSTR text);

// ---- Accessors ---------------------------------------------------------------

void GetOptions(ProgramSettings* out);
void SetOptions(const ProgramSettings* in);
void GetProfile(ProfileSettings* out);
void SetProfile(const ProfileSettings* in);
const DebugSettings* GetDebugSettings();
LPCSTR GetDataDir();
LPCSTR GetProgramDir();
LPCSTR GetIniPath();
// A number of redavira.ini; one outside [low, high] is damage, not a choice,
// and gives the fallback.
int ReadIniInt(LPCSTR section, LPCSTR key, int fallback, int low, int high);
int IsDemoMode();

HINSTANCE GetShellInstance();
HWND GetMainWindow();
void SetMainWindow(HWND window);
HWND GetDialogOwner();
void SetDialogOwner(HWND window);
HWND GetShellMessageWindow();
void SetShellMessageWindow(HWND window);
// The master palette and the skin's font, reached through their addresses by
// the skin and the main window.
HPALETTE* GetMasterPaletteSlot();
HFONT* GetSkinFontSlot();
HMODULE GetGridLibrary();

// The shell's two shared string buffers and the lookups that fill them.
LPSTR ShellCaptionBuffer();
LPSTR ShellTextBuffer();
LPCSTR LoadShellCaption(UINT id);
LPCSTR LoadShellText(UINT id);
