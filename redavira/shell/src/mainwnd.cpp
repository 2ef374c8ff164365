// The main window, its master palette, the screen stack and the title
// screen.
#include "mainwnd.h"

#include <algorithm>
#include <cstring>

#include "controlroom.h"
#include "debugout.h"
#include "display/display.h"
#include "gamesetup.h"
#include "gametask.h"
#include "prefs.h"
#include "scorewnd.h"
#include "seasonscreens.h"
#include "setupdlg.h"
#include "skin.h"
#include "teamedit.h"
#include "utils.h"

namespace {

// The palette bitmap and the shared colour table that feeds the master
// palette.
HGLOBAL gPaletteBitmap = nullptr;
LPRGBQUAD gColorTable = nullptr;
bool gFirstPalette = true;
// The title picture's colours, taken once for the process: drawing the
// picture turns its colour table into palette indices for good, so the end of
// a run keeps them for the next start.
RGBQUAD gTitleColours[256];
bool gTitleColoursSaved = false;

int gStack[SCREEN_STACK_SIZE];
int gTop = -1;
HWND gScreenDialog = nullptr;
int gCaption = 0;
// The main window was told that the session ends.
bool gSessionEnding = false;
// The title's control that had the keyboard, or whose press left it, when
// the title last went: the title made again gives it the keyboard back.
int gTitleFocus = 0;

struct ScreenDialog {
    int screen;
    int templateId;
    DLGPROC* proc;
    int caption;
};

DLGPROC gExhibitionProc = GameSetupDlgProc;
DLGPROC gTeamEditorProc = TeamEditorDlgProc;
DLGPROC gPracticeProc = PracticeDlgProc;

const ScreenDialog kScreenDialogs[] = {
    {SCREEN_EXHIBITION, 11002, &gExhibitionProc, 13004},
    {SCREEN_TEAM_EDITOR, 11010, &gTeamEditorProc, 13012},
    {SCREEN_PRACTICE, 11001, &gPracticeProc, 13007},
};
constexpr int kSeasonCaption = 13005;

// The title's commands that leave it for another screen.
struct TitleExit {
    int command;
    int screen;
    int mode;
};
const TitleExit kTitleExits[] = {
    {IDC_TITLE_GAME, SCREEN_EXHIBITION, SCREEN_PUSH},
    {IDC_TITLE_SEASON, SCREEN_SEASON, SCREEN_PUSH},
    {IDC_TITLE_PRACTICE, SCREEN_PRACTICE, SCREEN_PUSH},
    {IDC_TITLE_TEAMS, SCREEN_TEAM_EDITOR, SCREEN_PUSH},
    {IDC_TITLE_QUIT, -1, SCREEN_POP},
    {IDCANCEL, -1, SCREEN_POP},
    {1313, SCREEN_SCHEDULES, SCREEN_PUSH},
    {1308, SCREEN_STANDINGS, SCREEN_PUSH},
    {3004, SCREEN_STANDINGS, SCREEN_PUSH},
};

HGLOBAL LoadFixedBitmap(int id)
{
    HGLOBAL bitmap = LoadDIBRes(GetShellInstance(), MAKEINTRESOURCE(id));
    if (bitmap) NormalizeColorTableRes(static_cast<LPBITMAPINFOHEADER>(LockResource(bitmap)));
    return bitmap;
}

void PostScreen(int screen, int mode)
{
    PostMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, static_cast<WPARAM>(screen), mode);
}

// The demo plays the title's random set-up in the control room; without a
// set-up (too few teams) or when the room cannot take it, nothing is shown.
bool StartDemo()
{
    GameSetup* setup = GetDemoGameSetup();
    return setup && SetControlRoom(setup, nullptr, CRMODE_EXHIBITION);
}

// One of the title's buttons that a person can reach (the title itself
// may not be shown yet).
HWND TitleButton(HWND dialog, int id)
{
    HWND control = id ? GetDlgItem(dialog, id) : nullptr;
    const bool usable =
        control && (GetWindowLong(control, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(control);
    return usable ? control : nullptr;
}

// The title's button whose press left it (a click leaves the keyboard
// where it was), or else the control with the keyboard.
void KeepTitleFocus(HWND dialog, int command)
{
    HWND focus = TitleButton(dialog, command);
    if (!focus) focus = GetFocus();
    if (focus && IsChild(dialog, focus)) gTitleFocus = GetDlgCtrlID(focus);
}

// The keyboard goes back to the control kept when the title last went, as
// a desktop window gives it back to the button that opened a screen; true
// when it did.
bool RestoreTitleFocus(HWND dialog)
{
    HWND control = TitleButton(dialog, gTitleFocus);
    if (!control) return false;
    SetFocus(control);
    return true;
}

// The title goes and the main window is told which screen comes next.
void LeaveTitle(HWND dialog, int screen, int mode, int command = 0)
{
    KeepTitleFocus(dialog, command);
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(dialog);
    PostScreen(screen, mode);
    gScreenDialog = nullptr;
}

HWND CreateTitle()
{
    HWND title =
        CreateDialogParam(GetShellInstance(), MAKEINTRESOURCE(IDD_TITLE), GetMainWindow(), TitleDlgProc, 0);
    if (!title) {
        MessageBox(nullptr, "Error Creating Title Dlg.", "Error", MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    SetScreenCaption(IDB_TITLE_CAPTION);
    if (IsDemoMode()) SetTimer(title, TITLE_DEMO_TIMER, TITLE_DEMO_DELAY, nullptr);
    return title;
}

HWND CreateScreen(int screen)
{
    if (screen == SCREEN_TITLE) return CreateTitle();
    // A demo that cannot start would leave a screen with nothing on it and no
    // way back: the title comes back instead.
    if (screen == SCREEN_DEMO) {
        if (!StartDemo()) PostScreen(-1, SCREEN_POP);
        return nullptr;
    }
    HWND dialog = nullptr;
    int caption = 0;  // stays 0 for the screens that show nothing
    if (screen == SCREEN_SEASON) {
        dialog = OpenSeasonScreen();
        caption = kSeasonCaption;
    } else {
        for (const ScreenDialog& s : kScreenDialogs) {
            if (s.screen != screen) continue;
            if (*s.proc)
                dialog = CreateDialogParam(GetShellInstance(), MAKEINTRESOURCE(s.templateId), GetMainWindow(),
                                           *s.proc, 0);
            caption = s.caption;
        }
    }
    if (dialog)
        SetScreenCaption(caption);
    else if (caption)
        PostScreen(-1, SCREEN_POP);
    return dialog;
}

void TakeTitleColours()
{
    LPRGBQUAD table = gColorTable;
    if (!table) return;
    if (!gTitleColoursSaved) {
        LoadBitmapColors(MAKEINTRESOURCE(IDB_TITLE_ART), 10, 245);
        std::memcpy(gTitleColours, table, sizeof gTitleColours);
        gTitleColoursSaved = true;
    } else {
        std::memcpy(table, gTitleColours, sizeof gTitleColours);
    }
}

// How much longer the title must be left alone before its demo starts; 0
// when it has been for its seven seconds. A title under a box or dialog of
// its own (disabled), hidden, no longer the screen shown, or with a mouse
// button held on it waits another seven seconds; otherwise the seven count
// from the person's last input (a timer armed earlier, or fired late, does
// not cut them short).
DWORD TitleWaitsFor(HWND title)
{
    if (title != gScreenDialog || !IsWindowVisible(title) || !IsWindowEnabled(title)) return TITLE_DEMO_DELAY;
    for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        if (GetAsyncKeyState(button) & 0x8000) return TITLE_DEMO_DELAY;
    LASTINPUTINFO input{sizeof input, 0};
    if (!GetLastInputInfo(&input)) return 0;
    const DWORD alone = GetTickCount() - input.dwTime;
    return alone < TITLE_DEMO_DELAY ? TITLE_DEMO_DELAY - alone : 0;
}

BOOL DialogResult(HWND dialog, LRESULT result)
{
    SetWindowLongPtr(dialog, DWL_MSGRESULT, result);
    return TRUE;
}

}  // namespace

// ---- The main window -------------------------------------------------------------

int CreateMainWindow(ProgramSettings* settings)
{
    ProgramSettings fallback{};
    ProgramSettings& p = settings ? *settings : fallback;
    p.nMainWidth = std::min(p.nMainWidth, MAIN_MAX_WIDTH);
    p.nMainHeight = std::min(p.nMainHeight, MAIN_MAX_HEIGHT);
    char caption[SHELL_CAPTION_SIZE];
    LoadString(GetShellInstance(), IDS_APPNAME, caption, sizeof caption);
    char className[SHELL_CAPTION_SIZE];
    LoadString(GetShellInstance(), IDS_MAIN_CLASS, className, sizeof className);
    HWND window = CreateWindowEx(0, className, caption, MAIN_WINDOW_STYLE, p.nMainX, p.nMainY, p.nMainWidth,
                                 p.nMainHeight, nullptr, nullptr, GetShellInstance(), nullptr);
    if (!window) {
        DebugPrintf("\r\nMain Window creation failure");
        return 0;
    }
    SetMainWindow(window);
    // A new main window starts with no screens.
    gTop = -1;
    gScreenDialog = nullptr;
    gSessionEnding = false;
    gTitleFocus = 0;
    HPALETTE palette = LoadMainPalette(IDB_PALETTE);
    SetDialogOwner(window);
    if (!SetMainPalette(palette)) MessageBox(nullptr, "Error initializing palette!", "Palette Error", MB_OK);
    ShowWindow(window, SW_SHOW);
    return CreateMessageWindow();
}

// The screen or box the main window shows on top of itself: the first
// shown, enabled window it owns, in z-order.
static HWND ShownPopupOf(HWND window)
{
    struct Search {
        HWND owner, found;
    } search{window, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (GetWindow(w, GW_OWNER) != s->owner || !IsWindowVisible(w) || !IsWindowEnabled(w)) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsColourMessage(message)) {
        SelectMasterPalette(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    switch (message) {
        case WM_CREATE:
            SetTimer(window, MAIN_START_TIMER, MAIN_START_DELAY, nullptr);
            SetCaptionBitmaps(window, 0, LoadFixedBitmap(IDB_TITLE_CAPTION),
                              LoadFixedBitmap(IDB_TITLE_CAPTION + 1));
            SetCaptionBitmaps(window, 1, LoadFixedBitmap(IDB_MAIN_STRIP),
                              LoadFixedBitmap(IDB_MAIN_STRIP + 1));
            return 0;
        case WM_TIMER:
            if (wParam != MAIN_START_TIMER) break;
            KillTimer(window, MAIN_START_TIMER);
            SendMessage(window, WM_MAIN_SHOW_SCREEN, SCREEN_TITLE, SCREEN_PUSH);
            return 0;
        case WM_DESTROY:
            LoadMainPalette(-1);
            GameTaskManager(nullptr, nullptr, TASKOP_SHUTDOWN);
            PostQuitMessage(0);
            DebugPrintf("\r\n Terminating...");
            return 0;
        case WM_MOVE:
            if (IsWindowVisible(window)) {
                HWND frame = GetControlRoomWindow(CRPART_FRAME);
                RECT rc;
                GetWindowRect(window, &rc);
                if (frame) SendMessage(frame, WM_MAIN_MOVE_TO, 0, reinterpret_cast<LPARAM>(&rc));
            }
            break;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            if (!info) break;
            info->ptMaxSize = POINT{800, 600};
            info->ptMaxTrackSize = POINT{800, 600};
            return 0;
        }
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
                DebugPrintf("\r\nScreen Saver disabled!");
                return 1;
            }
            break;
        case WM_CLOSE:
            // The screen shown asks first about work the close would lose;
            // a screen that stays keeps the program.
            if (gScreenDialog && IsWindow(gScreenDialog) &&
                SendMessage(gScreenDialog, WM_SCREEN_QUERY_CLOSE, 0, 0))
                return 0;
            break;
        case WM_QUERYNEWPALETTE:
            RealizeMasterPaletteIn(window);
            return 1;
        case WM_PALETTECHANGED:
            RealizeMasterPaletteIn(window);
            return 0;
        case WM_MAIN_MOVE_TO:
            if (auto* rc = reinterpret_cast<const RECT*>(lParam))
                SetWindowPos(window, nullptr, rc->left, rc->top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            return 0;
        case WM_SETFOCUS:
            // The main window only holds the screens: the keyboard goes on to
            // the one shown (back from the control room, say), which puts it
            // on the control that had it.
            if (HWND popup = ShownPopupOf(window)) {
                SetFocus(popup);
                return 0;
            }
            break;
        case WM_MAIN_SHOW_SCREEN:
            ShowScreen(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_ENDSESSION:
            // The quit message that follows unwinds every loop first; the
            // game is closed once nothing of it runs any more.
            if (wParam) gSessionEnding = true;
            return 0;
        default:
            break;
    }
    return SkinWndProc(window, message, wParam, lParam);
}

int SessionEnding()
{
    return gSessionEnding ? 1 : 0;
}

// ---- The master palette ---------------------------------------------------------

HPALETTE LoadMainPalette(int bitmapId)
{
    if (gPaletteBitmap) FreeResource(gPaletteBitmap);
    gPaletteBitmap = nullptr;
    if (gColorTable) GlobalFree(GlobalHandle(gColorTable));
    gColorTable = nullptr;
    if (bitmapId == -1) return nullptr;
    gPaletteBitmap = LoadDIBRes(GetShellInstance(), MAKEINTRESOURCE(bitmapId));
    if (!gPaletteBitmap) {
        DebugPrintf("\r\nERROR Loading Resource");
        return nullptr;
    }
    auto* header = static_cast<LPBITMAPINFOHEADER>(LockResource(gPaletteBitmap));
    if (!header) {
        DebugPrintf("\r\nERROR Locking Resource");
        return nullptr;
    }
    HDC screen = GetDC(nullptr);
    gColorTable = CopySystemPalette(screen, 256);
    ReleaseDC(nullptr, screen);
    if (!gColorTable) return nullptr;
    // The chart is read for its colours and never drawn: its colour table is
    // left as compiled (not made palette indices, a change that would stay
    // in the program's data), so a second start reads the same colours.
    GetColorsFromPDIB(header, gColorTable, 10, 245);
    return BuildCustomPalette(gColorTable, 10, 245);
}

int SetMainPalette(HPALETTE palette)
{
    if (!palette) return 0;
    HPALETTE* master = GetMasterPaletteSlot();
    HPALETTE previous = *master;
    *master = palette;
    HWND main = GetMainWindow();
    HDC dc = GetDC(main);
    HPALETTE replaced = SelectPalette(dc, palette, FALSE);
    if (replaced && replaced != palette && replaced != GetStockObject(DEFAULT_PALETTE))
        DeleteObject(replaced);
    if (!gFirstPalette && previous && previous != palette && previous != replaced) DeleteObject(previous);
    gFirstPalette = false;
    RealizePalette(dc);
    ReleaseDC(main, dc);
    InvalidateRect(main, nullptr, TRUE);
    UpdateWindow(main);
    GameTask* task = GetCurrentGameTask();
    if (task && task->pDisplay && gColorTable)
        DispSetPaletteColors(static_cast<DISPLAY*>(task->pDisplay), gColorTable, 10, 236);
    return 1;
}

void ReleaseMainPalette()
{
    LoadMainPalette(-1);
    HPALETTE* master = GetMasterPaletteSlot();
    // Before the first SetMainPalette the slot holds a palette of someone
    // else's, which is theirs to free.
    if (!gFirstPalette && *master) DeleteObject(*master);
    *master = nullptr;
    gFirstPalette = true;
}

LPRGBQUAD GetColorTable()
{
    return gColorTable;
}

// ---- Screens -------------------------------------------------------------------------

void ShowScreen(int screen, int mode)
{
    if (gScreenDialog && IsWindow(gScreenDialog)) return;
    gScreenDialog = nullptr;
    if (mode == SCREEN_POP) {
        gTop = std::max(gTop - 1, -1);
        if (gTop == -1) {
            PostMessage(GetMainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        }
        screen = gStack[gTop];
    } else if (mode == SCREEN_PUSH) {
        if (gTop + 1 >= SCREEN_STACK_SIZE) {
            // Refused: nothing is written past the stack and nothing changes.
            DebugPrintf("\r\nLots of PUSHing!");
            return;
        }
        gStack[++gTop] = screen;
    }
    gScreenDialog = CreateScreen(screen);
}

void SetScreenCaption(int bitmapId)
{
    gCaption = bitmapId;
    HWND main = GetMainWindow();
    SetCaptionBitmaps(main, 0, LoadFixedBitmap(bitmapId), nullptr);
    RedrawSkinSystemBox(main);
}

int GetScreenCaption()
{
    return gCaption;
}

int GetScreenStack(int* screens, int size)
{
    int count = gTop + 1;
    for (int i = 0; screens && i < count && i < size; ++i) screens[i] = gStack[i];
    return count;
}

HWND GetScreenDialog()
{
    return gScreenDialog;
}

bool DemoPlays()
{
    return gTop >= 0 && gStack[gTop] == SCREEN_DEMO && !gScreenDialog;
}

void LeaveDemoScreen()
{
    if (DemoPlays()) PostScreen(-1, SCREEN_POP);
}

void SetScreenDialog(HWND dialog)
{
    gScreenDialog = dialog;
}

// ---- The title screen -----------------------------------------------------------------

INT_PTR CALLBACK TitleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
        case WM_INITDIALOG:
            TakeTitleColours();
            return RestoreTitleFocus(dialog) ? FALSE : TRUE;
        case WM_ERASEBKGND:
            DrawBitmapWithPalette(MAKEINTRESOURCE(IDB_TITLE_ART), 0, 0, 0, 0, 620, 460, 0, 0,
                                  reinterpret_cast<HDC>(wParam));
            return DialogResult(dialog, 1);
        case WM_COMMAND:
            return TitleCommand(dialog, LOWORD(wParam));
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
            TitleCommand(dialog, IDCANCEL);
            return TRUE;
        case WM_ENABLE:
            // Back from a box or dialog of its own: the seven seconds start
            // again from here.
            if (wParam && IsDemoMode()) SetTimer(dialog, TITLE_DEMO_TIMER, TITLE_DEMO_DELAY, nullptr);
            return FALSE;
        case WM_TIMER:
            if (wParam != TITLE_DEMO_TIMER) return FALSE;
            if (const DWORD wait = TitleWaitsFor(dialog)) {
                SetTimer(dialog, TITLE_DEMO_TIMER, wait, nullptr);
                return TRUE;
            }
            KillTimer(dialog, TITLE_DEMO_TIMER);
            MakeDemoGameSetup();
            LeaveTitle(dialog, SCREEN_DEMO, SCREEN_PUSH);
            return TRUE;
        default:
            return FALSE;
    }
}

int TitleCommand(HWND dialog, int command)
{
    for (const TitleExit& e : kTitleExits)
        if (command == e.command) {
            LeaveTitle(dialog, e.screen, e.mode, command);
            return 1;
        }
    if ((command >= 40013 && command <= 40018) || (command >= 40025 && command <= 40029)) {
        LeaveTitle(dialog, SCREEN_STANDINGS, SCREEN_PUSH);
        return 1;
    }
    switch (command) {
        case IDC_TITLE_PREFERENCES:
            KeepTitleFocus(dialog, command);
            EnableWindow(dialog, FALSE);
            ShowPreferences();
            EnableWindow(dialog, TRUE);
            RestoreTitleFocus(dialog);
            return 1;
        case IDOK: {
            int top = gTop >= 0 ? gStack[gTop] : -1;
            if (top == SCREEN_EXHIBITION) DebugPrintf("\r\nGame Ok");
            if (top == SCREEN_SEASON) DebugPrintf("\r\nSeason Ok");
            if (top == SCREEN_PRACTICE) DebugPrintf("\r\nPractice Ok");
            LeaveTitle(dialog, SCREEN_DEMO, SCREEN_PUSH);
            return 1;
        }
        case IDC_TITLE_HELP:
            MessageBox(dialog, "Help Goes Here.", "Help", MB_OK | MB_ICONINFORMATION);
            return 1;
        default:
            return 0;
    }
}
