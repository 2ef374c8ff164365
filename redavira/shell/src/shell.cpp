// The shell's entry: the data directory and settings, the skin, the window
// classes, the control libraries and fonts, the main window, the game tasks
// and the camera manager; its one message loop; and the clean-up at the end.
#include "shell.h"

#include <string>

#include "cammgr.h"
#include "cntlbar.h"
#include "controlroom.h"
#include "datachange.h"
#include "debugout.h"
#include "gameopts.h"
#include "gamesetup.h"
#include "gametask.h"
#include "joystick.h"
#include "mainwnd.h"
#include "quorvex32.h"
#include "scorewnd.h"
#include "season.h"
#include "seasonenv.h"
#include "shellstate.h"
#include "skin.h"
#include "teamexport.h"
#include "utils.h"

namespace {

// The score board's outline font as AddShellFonts added it, so the end of
// the run removes exactly that one.
std::string gScoreFontResource;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

void ShowSeasonMessage(const char* caption, const char* text)
{
    MessagePrintf(caption, "%s", text);
}

std::string ShellString(UINT id)
{
    char text[SHELL_TEXT_SIZE];
    LoadString(GetShellInstance(), id, text, sizeof text);
    return text;
}

std::string InDataDir(UINT nameId, UINT extId = 0)
{
    return JoinDataPath(GetDataDir(), (ShellString(nameId) + (extId ? ShellString(extId) : "")).c_str());
}

// What interrupted saves leave in the data directory: the settings' copy
// written before it is renamed, the season's and an import's members'
// copies of earlier builds (the season and an import are now changes in
// one step, whose leftovers FinishDataChanges removes), and the platform's
// own (a file copy, a profile rewrite, a chunk file's commit). None
// outlives its save, so one found at start-up is left from a run that ended
// part-way, and would otherwise stay for good. A "Temp.tmp" is kept: the
// catalogue rewrites no longer write one (they are changes in one step as
// well), so it is a person's.
void RemoveLeftoverSaveFiles()
{
    const std::string settingsCopy = ShellString(IDS_INI_NAME) + SETTINGS_SAVE_SUFFIX;
    const char* const patterns[] = {settingsCopy.c_str(), SEASON_TEMP_FILE, FTD_MEMBER_TEMP_PATTERN,
                                    ".copy.??????",       ".ini.??????",    "*.~mm"};
    for (const char* pattern : patterns) RemoveDataFiles(pattern);
}

// A change cut short that cannot be finished now is told: why, and what a
// person can do. With none of it made the old files are whole and the game
// goes on on them; with part of it made the lists and the saved season may
// not match, so the program ends with nothing changed. The journal and its
// files stay either way (nothing is set aside or removed: what is in the
// way is a person's), and a later start finishes the change once the
// folder can be written or what stands in the way is gone. False to end.
bool FinishDataChangesOrSay()
{
    DataChangeFault fault;
    const UnfinishedChange left = FinishDataChanges(&fault);
    if (left == UnfinishedChange::None) return true;
    const bool partMade = left == UnfinishedChange::PartMade;
    const std::string& staged = fault.move.temp;
    const std::string& target = fault.move.target;
    const std::string cannotPut =
        ", so the journal " DATA_JOURNAL_FILE " cannot put the new " + target + " in its place";
    std::string why, remedy;
    // With none of the change made the old files are whole, but for a target
    // that is no file: the game cannot read that one.
    std::string goesOn = "The game goes on with them as they were before it. ";
    switch (fault.kind) {
        case DataChangeFault::Kind::StagedIsNotAFile:
            why = staged + " there, which the journal " DATA_JOURNAL_FILE " names as the new " + target +
                  (fault.folder ? ", is a folder, not a file"
                                : ", is not a file but a FIFO, a socket or a device");
            // The new contents are lost with the staged file: finishing the
            // rest leaves the target as it was beside files already new.
            remedy = partMade ? "Removing " + staged +
                                    " lets the next start finish the rest of the change; " + target +
                                    " then stays as it was, and may not match the files the change "
                                    "has already replaced."
                              : "Removing " DATA_JOURNAL_FILE " drops the change for good.";
            break;
        case DataChangeFault::Kind::TargetIsNotAFile:
            why = TargetInTheWayText(fault) + cannotPut;
            remedy = std::string(fault.folder ? "Once that folder is moved or renamed"
                                              : "Once it is moved or removed") +
                     ", the next start finishes the change.";
            goesOn = "The game goes on with the other files as they were before it, and without " + target +
                     ", which it cannot read while " + (fault.folder ? "that folder" : "it") + " is there. ";
            break;
        case DataChangeFault::Kind::TargetIsReadOnly:
            why = TargetInTheWayText(fault) + cannotPut;
            remedy = "Once its owner may write it again, the next start finishes the change.";
            break;
        case DataChangeFault::Kind::System:
            why = FileErrorReason(fault.error);
            remedy = "The change is finished at a start when the folder can be written.";
            break;
    }
    const std::string text =
        "The last change of the team lists or the saved season could not be finished in the folder " +
        std::string(GetDataDir()) + ": " + why + ".\n" +
        (partMade
             ? "Part of it is made, so the teams and the saved season may not match. The program ends and "
               "changes nothing. "
             : goesOn) +
        remedy;
    MessageBox(nullptr, text.c_str(), LoadShellCaption(IDS_ERROR),
               MB_OK | (partMade ? MB_ICONSTOP : MB_ICONWARNING));
    return !partMade;
}

std::string StartingDirectory()
{
    std::string dir(GetCurrentDirectory(0, nullptr), '\0');
    dir.resize(GetCurrentDirectory(DWORD(dir.size()), dir.data()));
    return dir;
}

void RefuseLongDataDir()
{
    char text[SHELL_TEXT_SIZE];
    wsprintf(text, "The data directory given with -D is too long: it may hold at most %d characters.",
             SHELL_MAX_DATA_DIR);
    MessageBox(nullptr, text, LoadShellCaption(IDS_ERROR), MB_ICONWARNING);
}

bool EnterDataDir()
{
    if (SetCurrentDirectory(GetDataDir())) return true;
    char text[SHELL_TEXT_SIZE];
    wsprintf(text, "The data directory \"%.400s\" cannot be opened.", GetDataDir());
    MessageBox(nullptr, text, LoadShellCaption(IDS_ERROR), MB_ICONWARNING);
    return false;
}

void InstallSkin()
{
    ShellGlobals& g = ShellState();
    BindProgramPalette(GetColorTable, &g.hMasterPalette);
    // The skin keeps the record's values for the whole run.
    static SkinSetup setup;
    setup = {g.hInstance, &g.hMasterPalette, &g.hSkinFont, LoadDIBRes, DisplayDIBRes, NormalizeColorTableRes};
    RegisterSkin(&setup);
}

// False when the user declines to run on a screen of fewer than 256 colours.
bool CheckScreenColours()
{
    HDC dc = GetDC(nullptr);
    bool go = true;
    if (GetDeviceCaps(dc, BITSPIXEL) < 8) {
        MessageBeep(MB_ICONEXCLAMATION);
        go = MessageBox(nullptr, "This program requires 256 colors", "Warning!",
                        MB_OKCANCEL | MB_ICONWARNING | MB_TASKMODAL) == IDOK;
    }
    ReleaseDC(nullptr, dc);
    return go;
}

struct ShellClass {
    UINT nameId;
    UINT style;
    int extra;
    bool icon;
    int brush;
    WNDPROC* proc;
    LPCSTR failureTrace;
};

WNDPROC gMainProc = MainWndProc;
WNDPROC gGameProc = GameWndProc;
WNDPROC gScoreProc = ScoreWndProc;
WNDPROC gScoreboardProc = ScoreboardWndProc;
WNDPROC gMessageProc = MessageWndProc;

const ShellClass kShellClasses[] = {
    {IDS_MAIN_CLASS, CS_VREDRAW | CS_HREDRAW | CS_OWNDC, MAIN_WND_EXTRA, true, NULL_BRUSH, &gMainProc,
     nullptr},
    {IDS_GAME_CLASS, CS_VREDRAW | CS_HREDRAW | CS_OWNDC, GAME_WND_EXTRA, false, GRAY_BRUSH, &gGameProc,
     nullptr},
    {IDS_SCORE_CLASS, CS_OWNDC, 0, false, NULL_BRUSH, &gScoreProc, "\r\n<-CreateWindowClasses SCORE ERROR"},
    {IDS_SCOREBOARD_CLASS, CS_OWNDC, 0, false, BLACK_BRUSH, &gScoreboardProc,
     "\r\n<-CreateWindowClasses SCOREBOARD ERROR"},
    {IDS_MESSAGE_CLASS, 0, 0, false, BLACK_BRUSH, &gMessageProc, "\r\n<-CreateWindowClasses MESSAGE error!"},
};

}  // namespace

ShellGlobals& ShellState()
{
    static ShellGlobals globals;
    return globals;
}

// ---- Start-up ------------------------------------------------------------------

int ShellMain(HINSTANCE instance, HINSTANCE previous, LPCSTR commandLine, int)
{
    ShellState() = ShellGlobals{};
    ShellState().hInstance = instance;
    if (previous) {
        StringMessageBox(IDS_ONE_COPY, IDS_ERROR, MB_ICONWARNING);
        return 0;
    }
    int result = InitShell(commandLine);
    if (result) return result;
    TerminateShell();
    return 0;
}

int InitShell(LPCSTR commandLine)
{
    ShellGlobals& g = ShellState();
    if (!ParseCommandLine(commandLine)) {
        if (!g.bDataDirTooLong) StringMessageBox(IDS_ERROR, IDS_NO_COMMAND_LINE, MB_ICONWARNING);
        return 0;
    }
    // One copy of the program a data directory: two would each rewrite the
    // team lists and the saved season from what they read, and one's
    // start-up sweep would remove the other's files in the middle of a
    // change. Refused before anything in the directory is read, swept or
    // replayed; a directory that cannot be opened is for EnterDataDir to
    // report.
    if (!HoldDataDir(GetDataDir())) {
        StringMessageBox(IDS_ONE_COPY, IDS_ERROR, MB_ICONWARNING);
        return 0;
    }
    if (!EnterDataDir()) return 0;
    SetSeasonDataDir(GetDataDir());
    RemoveLeftoverSaveFiles();
    SetSeasonMessageSink(ShowSeasonMessage);
    // A change of the team lists and the saved season cut short is made
    // whole before anything reads them.
    if (!FinishDataChangesOrSay()) return 0;

    ReadIniSettings();
    InstallSkin();
    if (!CheckScreenColours()) return 0;

    if (!RegisterShellClasses(g.hInstance)) {
        StringMessageBox(IDS_CLASS_ERROR, IDS_ERROR, MB_ICONWARNING);
        return 0;
    }
    if (!LoadControlLibraries()) return 0;
    RegisterCntlbarClass(g.hInstance);
    AddShellFonts();

    CreateMainWindow(&g.program);
    CreateDebugWindow(g.hMainWnd);
    if (!g.hMainWnd || !IsWindow(g.hMainWnd)) {
        StringMessageBox(IDS_CANT_LOAD, IDS_ERROR, MB_ICONWARNING);
        return 0;
    }

    InitGameTasks();
    InitCameraManager(0, 0);
    return 1;
}

int ParseCommandLine(LPCSTR commandLine)
{
    ShellGlobals& g = ShellState();
    ProgramSettings& p = g.program;
    g.bDataDirTooLong = FALSE;

    char module[SHELL_PATH_SIZE] = {};
    GetModuleFileName(nullptr, module, sizeof module);
    std::string program = module;
    size_t cut = program.find_last_of("\\/");
    program = cut == std::string::npos ? std::string() : program.substr(0, cut);
    lstrcpyn(p.szProgramDir, program.c_str(), SHELL_PATH_SIZE);
    lstrcpyn(p.szDataDir, p.szProgramDir, SHELL_PATH_SIZE);

    std::string line = commandLine ? commandLine : "";
    if (line.find_first_not_of(" \t") == std::string::npos) return 0;

    bool tooLong = false;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i + 1 < line.size() && line[i] == '-' && (line[i + 1] == 'D' || line[i + 1] == 'd')) {
            std::string dir = line.substr(i + 2);
            size_t blank = dir.find_last_of(" \t");
            if (blank != std::string::npos) dir.resize(blank);
            // A relative directory is taken from where the program was
            // started: start-up changes into the data directory and then
            // builds every path on it.
            if (IsRelativePath(dir.c_str())) dir = JoinDataPath(StartingDirectory().c_str(), dir.c_str());
            tooLong = dir.size() > SHELL_MAX_DATA_DIR;
            if (!tooLong) lstrcpyn(p.szDataDir, dir.c_str(), SHELL_PATH_SIZE);
        }
        while (i < line.size() && !IsBlank(line[i])) ++i;
    }
    if (tooLong) {
        g.bDataDirTooLong = TRUE;
        RefuseLongDataDir();
        return 0;
    }

    std::string ini = JoinDataPath(p.szDataDir, ShellString(IDS_INI_NAME).c_str());
    lstrcpyn(p.szIniPath, ini.c_str(), SHELL_PATH_SIZE);
    return p.szDataDir[0] ? 1 : 0;
}

int RegisterShellClasses(HINSTANCE instance)
{
    for (const ShellClass& c : kShellClasses) {
        std::string name = ShellString(c.nameId);
        WNDCLASS wc{};
        wc.style = c.style;
        // A part of the program that is not built in leaves its class on the
        // default procedure, so the class still exists for whoever makes a window.
        wc.lpfnWndProc = *c.proc ? *c.proc : DefWindowProc;
        wc.cbWndExtra = c.extra;
        wc.hInstance = instance;
        wc.hIcon = c.icon ? LoadIcon(instance, MAKEINTRESOURCE(56)) : nullptr;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(c.brush));
        wc.lpszClassName = name.c_str();
        if (!RegisterClass(&wc)) {
            if (c.failureTrace) DebugPrintf("%s", c.failureTrace);
            StringMessageBox(IDS_CLASS_ERROR, IDS_ERROR, MB_ICONWARNING);
            return 0;
        }
    }
    return 1;
}

int LoadControlLibraries()
{
    LPCCDEFAULTDATA defaults = nullptr;
    if (!CCGetDefault(&defaults)) return 0;
    if (!CCLoadResource(nullptr)) return 0;
    ShellState().hGridLibrary = LoadLibrary("JURVEL.DLL");
    return ShellState().hGridLibrary ? 1 : 0;
}

void AddShellFonts()
{
    AddFontResource(InDataDir(IDS_DIALOG_FONT).c_str());
    // The outline file is added itself, read into memory: a font resource
    // file written beside it would need a writable data directory, and one
    // left empty by a full disk hid the face.
    std::string trueType = InDataDir(IDS_SCORE_FONT, IDS_TRUETYPE_EXT);
    if (AddFontResource(trueType.c_str()))
        gScoreFontResource = trueType;
    else
        DebugPrintf("\r\nThe score board font %s does not load: the score bar draws a stand-in face",
                    trueType.c_str());
}

// ---- Loop and end --------------------------------------------------------------

void SetAccelerators(HWND window, int tableId)
{
    ShellGlobals& g = ShellState();
    if (g.hAccel) DestroyAcceleratorTable(g.hAccel);
    g.hAccel = nullptr;
    g.hAccelWnd = nullptr;
    if (tableId == -1) return;
    g.hAccel = LoadAccelerators(GetShellInstance(), MAKEINTRESOURCE(tableId));
    g.hAccelWnd = window;
}

// The accelerators first (Ctrl+L leaves the room from a panel too), then the
// control room's keyboard in its panels.
int TranslateShellAccelerator(MSG* msg)
{
    ShellGlobals& g = ShellState();
    if (g.hAccel && TranslateAccelerator(g.hAccelWnd, g.hAccel, msg)) return 1;
    return TranslateControlRoomKey(msg);
}

int ShellMessageLoop()
{
    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        if (EndDemoOnKey(msg)) continue;
        if (TranslateShellAccelerator(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        PumpGameTask();
    }
    // The end of the session (a signal to the program) closes the whole game
    // once the loops have unwound, as the main window's close does: every
    // game left without a question and its tasks freed, out here where no
    // game code is running any more.
    if (HWND main = GetMainWindow(); SessionEnding() && main && IsWindow(main)) DestroyWindow(main);
    TerminateShell();
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

void TerminateShell()
{
    ShellGlobals& g = ShellState();
    if (g.bTerminated) return;
    g.bTerminated = TRUE;
    SetAccelerators(nullptr, -1);
    UnregisterShell();
    ReleaseMainPalette();
}

void UnregisterShell()
{
    ShellGlobals& g = ShellState();
    if (!gScoreFontResource.empty()) RemoveFontResource(gScoreFontResource.c_str());
    if (g.hSkinFont) DeleteObject(g.hSkinFont);
    g.hSkinFont = nullptr;
    SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    gScoreFontResource.clear();

    for (UINT id : {IDS_MAIN_CLASS, IDS_GAME_CLASS, IDS_SCORE_CLASS})
        UnregisterClass(ShellString(id).c_str(), g.hInstance);

    FreeGameOpts();
    if (g.hGridLibrary) FreeLibrary(g.hGridLibrary);
    g.hGridLibrary = nullptr;
}

int StringMessageBox(UINT captionId, UINT textId, UINT style)
{
    return MessageBox(nullptr, LoadShellText(textId), LoadShellCaption(captionId), style);
}

// ---- Accessors -------------------------------------------------------------------

void GetOptions(ProgramSettings* out)
{
    if (out) *out = ShellState().program;
}

void SetOptions(const ProgramSettings* in)
{
    if (in) ShellState().program = *in;
}

void GetProfile(ProfileSettings* out)
{
    if (out) *out = ShellState().profile;
}

void SetProfile(const ProfileSettings* in)
{
    if (in) ShellState().profile = *in;
}

const DebugSettings* GetDebugSettings()
{
    return &ShellState().debug;
}

LPCSTR GetDataDir()
{
    return ShellState().program.szDataDir;
}

LPCSTR GetProgramDir()
{
    return ShellState().program.szProgramDir;
}

LPCSTR GetIniPath()
{
    return ShellState().program.szIniPath;
}

int IsDemoMode()
{
    return ShellState().program.DemoMode;
}

HINSTANCE GetShellInstance()
{
    // Before start-up has stored it, the program's own.
    HINSTANCE inst = ShellState().hInstance;
    return inst ? inst : GetModuleHandle(nullptr);
}

HWND GetMainWindow()
{
    return ShellState().hMainWnd;
}

void SetMainWindow(HWND window)
{
    ShellState().hMainWnd = window;
}

HWND GetDialogOwner()
{
    return ShellState().hDialogOwner;
}

void SetDialogOwner(HWND window)
{
    ShellState().hDialogOwner = window;
}

HWND GetShellMessageWindow()
{
    return ShellState().hMessageWnd;
}

void SetShellMessageWindow(HWND window)
{
    ShellState().hMessageWnd = window;
}

HPALETTE* GetMasterPaletteSlot()
{
    return &ShellState().hMasterPalette;
}

HFONT* GetSkinFontSlot()
{
    return &ShellState().hSkinFont;
}

HMODULE GetGridLibrary()
{
    return ShellState().hGridLibrary;
}

LPSTR ShellCaptionBuffer()
{
    return ShellState().szCaption;
}

LPSTR ShellTextBuffer()
{
    return ShellState().szText;
}

LPCSTR LoadShellCaption(UINT id)
{
    LoadString(GetShellInstance(), id, ShellState().szCaption, SHELL_CAPTION_SIZE);
    return ShellState().szCaption;
}

LPCSTR LoadShellText(UINT id)
{
    LoadString(GetShellInstance(), id, ShellState().szText, SHELL_TEXT_SIZE);
    return ShellState().szText;
}
