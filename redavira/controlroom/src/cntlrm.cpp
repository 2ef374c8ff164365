// The application object and the plain functions through which the shell
// and the season screens reach the control room: the window getter, the
// command dispatcher, the panel broadcasts, the sound facade, and bringing a
// game into the frame and taking it out again.
#include "cammgr.h"
#include "display/display.h"
#include "frame.h"
#include "gamesetup.h"
#include "gametask.h"
#include "mainwnd.h"
#include "referee.h"
#include "rules.h"
#include "seasondlg.h"
#include "seasonscreens.h"
#include "shell.h"

// The frame is created in InitInstance and deleted in Run. The mode and game window are set by
// SetControlRoom and cleared when leaving or on a failed entry.
ControlRoomFrame* gControlRoomFrame = nullptr;
int gControlRoomMode = CRMODE_NONE;
HWND gControlRoomGameWindow = nullptr;

namespace {

// The parent a watched game's window had before the frame adopted it, and
// what it looked like there.
HWND gPreviousParent = nullptr;
// Client size of a season tile before the frame adopted it, used to size its display again on
// leaving.
SIZE gTileSize{};

HWND WindowOf(CWnd* wnd)
{
    return wnd ? wnd->m_hWnd : nullptr;
}

// The slot of each panel type for command 1040.
constexpr int kFixedSlots[] = {0, 1, 2, 0, 2, 2, 2, 2, 0};

// Refuses a type out of range or already shown in any slot. Otherwise it replaces the table's slot
// for that type: the second type goes to slot 1. Only a ReplacePanel result of 1 counts as
// success.
int ShowPanelInFixedSlot(ControlRoomFrame* frame, int type)
{
    if (type < PANEL_TYPE_FIRST || type > PANEL_TYPE_LAST) return 0;
    for (int slot = 0; slot < CR_SLOTS; ++slot)
        if (frame->m_pPanels[slot] && frame->m_pPanels[slot]->IsType(type)) return 0;
    if (frame->ReplacePanel(kFixedSlots[type - PANEL_TYPE_FIRST], type) != 1) return 0;
    frame->SyncPanelChoices();
    return 1;
}

int AttachAndAdopt(ControlRoomFrame* frame, HWND window)
{
    // The frame records the window before it is reparented. A null SetParent result is taken as
    // failure and the record is undone.
    if (!frame->AttachGameWindow(0, window)) return 0;
    gPreviousParent = ::SetParent(window, frame->m_hWnd);
    if (!gPreviousParent) {
        frame->DetachGameWindow(0, 0);
        return 0;
    }
    return 1;
}

// Turns a command code into a frame call. Unknown codes, MOVE and SET_MODE return 0.
int FrameCommand(ControlRoomFrame* frame, int code, WPARAM a, LPARAM b)
{
    switch (code) {
        case CRCMD_CREATE_CHILDREN:
            return frame->CreateChildren();
        case CRCMD_REPLACE_PANEL: {
            int result = frame->ReplacePanel(int(a), int(b));
            // The panel choices are synced even when the replace failed.
            frame->SyncPanelChoices();
            return result;
        }
        case CRCMD_SHOW:
            frame->PrepareShow();
            frame->ShowWindow(SW_SHOW);
            return 1;
        case CRCMD_HIDE:
            // The view modes and the bar belong to the game leaving: the next
            // opens with its panels and its score bar shown.
            frame->EndEnlargedView();
            if (frame->CommandBarShown()) frame->SwitchBars();
            frame->ShowWindow(SW_HIDE);
            return 1;
        case CRCMD_SHOW_PANEL:
            return ShowPanelInFixedSlot(frame, int(a));
        case CRCMD_MOVE:
            // Sent, not posted, so the move is handled before this returns.
            frame->SendMessage(WM_CONTROLROOM_MOVE, a, b);
            return 0;
        case CRCMD_CREATE_GAME_HOST:
            return frame->CreateGameHost();
        case CRCMD_ATTACH_GAME:
            return AttachAndAdopt(frame, reinterpret_cast<HWND>(b));
        case CRCMD_DETACH_GAME:
            if (!frame->DetachGameWindow(a, b)) return 0;
            ::SetParent(reinterpret_cast<HWND>(b), gPreviousParent);
            return 1;
        case CRCMD_DESTROY_GAME:
            // With no game host, destroying counts as done.
            return frame->m_pGameHost && frame->m_pGameHost->m_hWnd ? frame->m_pGameHost->DestroyWindow() : 1;
        case CRCMD_SET_MODE:
            frame->SetMode(int(b));
            return 0;
        default:
            return 0;
    }
}

// Visits every slot, casting each panel the predicate accepts to Panel. Without a frame it does
// nothing.
template <typename Panel, typename Fn>
void ForEachPanel(int (ControlRoomPanel::*predicate)(), Fn fn)
{
    if (!gControlRoomFrame) return;
    for (int slot = 0; slot < CR_SLOTS; ++slot) {
        ControlRoomPanel* panel = gControlRoomFrame->m_pPanels[slot];
        if (panel && (panel->*predicate)()) fn(static_cast<Panel*>(panel));
    }
}

void ControlRoomBox(LPCSTR text, LPCSTR caption)
{
    MessageBox(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

DISPLAY* DisplayOf(HWND window)
{
    return reinterpret_cast<DISPLAY*>(GetGameWindowSlot(window, GAMESLOT_DISPLAY));
}

}  // namespace

// ---- the window getter and the dispatcher -------------------------------------------

HWND GetControlRoomWindow(int part)
{
    // Without a frame every part is null.
    ControlRoomFrame* frame = gControlRoomFrame;
    if (!frame) return nullptr;
    switch (part) {
        case CRPART_FRAME:
            return frame->m_hWnd;
        case CRPART_GAME:
            return WindowOf(frame->m_pGameHost);
        case CRPART_HOME_COACH:
            return WindowOf(frame->m_pHomeCoach);
        case CRPART_VISITOR_COACH:
            return WindowOf(frame->m_pVisitorCoach);
        case CRPART_SCORE_BAR:
            return WindowOf(frame->m_pScoreBar);
        case CRPART_COMMAND_BAR:
            return WindowOf(frame->m_pCommandBar);
        case CRPART_SLOT0:
        case CRPART_SLOT1:
        case CRPART_SLOT2:
            // The three slot parts are consecutive, so the offset from CRPART_SLOT0 is the slot
            // index.
            return WindowOf(frame->m_pPanels[part - CRPART_SLOT0]);
        default:
            return nullptr;
    }
}

int ControlRoomCommand(int target, int code, WPARAM a, LPARAM b)
{
    // Without a frame every command returns 0.
    if (!gControlRoomFrame) return 0;
    if (target == CRTARGET_FRAME) return FrameCommand(gControlRoomFrame, code, a, b);
    // The only command outside the frame reaches every camera definition panel shown; it returns 0
    // even then.
    if (target == CRTARGET_DEFINE_CAMERAS && code == CRCMD_SET_LINK_FLAGS)
        ForEachPanel<CameraDefinitionPanel>(&ControlRoomPanel::IsDefineCamera, [&](CameraDefinitionPanel* p) {
            p->SetLinkFlags(int(a), int(b));
        });
    return 0;
}

void UpdateRadarPanels(GameEngineState* state)
{
    ForEachPanel<RadarPanel>(&ControlRoomPanel::IsRadar, [&](RadarPanel* p) { p->UpdateFromGame(state); });
}

void PlayStadiumVision(LPCSTR file)
{
    // A null file is passed on as an empty name.
    ForEachPanel<StadiumVisionPanel>(&ControlRoomPanel::IsStadiumVision,
                                     [&](StadiumVisionPanel* p) { p->PlayVideo(file ? file : ""); });
}

void SetQuickStatsLine(int line, LPCSTR text)
{
    ForEachPanel<QuickStatsPanel>(&ControlRoomPanel::IsQuickStats,
                                  [&](QuickStatsPanel* p) { p->SetLine(line, text); });
}

void StartQuickStatsTransition(int transition, int layout)
{
    ForEachPanel<QuickStatsPanel>(&ControlRoomPanel::IsQuickStats,
                                  [&](QuickStatsPanel* p) { p->StartTransition(transition, layout); });
}

// ---- the sound facade ------------------------------------------------------------------
// The frame exists from start-up to exit; a test program that runs games
// without one simply hears nothing.

int InitSoundEffects()
{
    // Each sound call returns 0 while there is no frame.
    return gControlRoomFrame ? gControlRoomFrame->InitSound() : 0;
}

int LoadSoundEffect(int key)
{
    return gControlRoomFrame ? gControlRoomFrame->LoadSoundEffect(key) : 0;
}

int ReleaseSoundEffects()
{
    return gControlRoomFrame ? gControlRoomFrame->ReleaseSoundEffects() : 0;
}

int PlaySoundEffect(int key)
{
    return gControlRoomFrame ? gControlRoomFrame->PlaySoundEffect(key) : 0;
}

int StopSoundEffect(int key)
{
    return gControlRoomFrame ? gControlRoomFrame->StopSoundEffect(key) : 0;
}

// ---- entering and leaving ------------------------------------------------------------------

namespace {

// What an entry has done so far, undone in reverse order when a later step fails.
struct Entry {
    HWND window = nullptr;
    // The tile's window procedure before the swap, restored on failure.
    WNDPROC tileProc = nullptr;
    bool attached = false, hostMade = false, objects = false, task = false, sounds = false, shown = false,
         active = false;

    // Undoes the steps recorded, last first: deactivate, hide, sounds, task, objects, host,
    // detach, window procedure. It clears the mode so LeaveControlRoom sees an empty room. Always
    // returns 0, so callers can return it directly.
    int Fail(LPCSTR text, LPCSTR caption)
    {
        if (text) ControlRoomBox(text, caption);
        if (active) DeactivateGameTask(window);
        if (shown) ControlRoomCommand(CRTARGET_FRAME, CRCMD_HIDE, 0, 0);
        if (sounds) ReleaseSoundEffects();
        if (task) DeleteGameTask(window);
        if (objects) FreeGameObjects(window);
        if (hostMade) ControlRoomCommand(CRTARGET_FRAME, CRCMD_DESTROY_GAME, 0, 0);
        if (attached)
            ControlRoomCommand(CRTARGET_FRAME, CRCMD_DETACH_GAME, 0, reinterpret_cast<LPARAM>(window));
        if (tileProc) SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tileProc));
        gControlRoomMode = CRMODE_NONE;
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return 0;
    }
};

constexpr const char* kSetCaption = "SET CONTROL ROOM";

bool GameIsOver(HWND window)
{
    auto* referee = reinterpret_cast<const _REFEREE*>(GetGameWindowSlot(window, GAMESLOT_REFEREE));
    // No referee counts as a game not over.
    return referee && referee->nGameState == GAMESTATE_GAME_OVER;
}

// A finished game the season dialog handed in goes back into the season's
// schedule; the season ignores any other game.
void ReportFinalScore(HWND window)
{
    auto* setup = reinterpret_cast<const GameSetup*>(GetGameWindowSlot(window, GAMESLOT_SETUP));
    auto* referee = reinterpret_cast<const _REFEREE*>(GetGameWindowSlot(window, GAMESLOT_REFEREE));
    // GameIsOver has already checked that the referee is not null.
    if (setup && GameIsOver(window)) RecordSeasonGameResult(setup, referee->nScore[0], referee->nScore[1]);
}

}  // namespace

int SetControlRoom(GameSetup* setup, HWND window, int mode)
{
    // A season game needs its existing window; other modes need a setup. Otherwise nothing is
    // done.
    if ((mode != CRMODE_SEASON && !setup) || (mode == CRMODE_SEASON && !window)) return 0;
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    Entry entry;
    // The frame learns the mode before its children are created.
    ControlRoomCommand(CRTARGET_FRAME, CRCMD_SET_MODE, 0, mode);
    gControlRoomMode = mode;
    if (!ControlRoomCommand(CRTARGET_FRAME, CRCMD_CREATE_CHILDREN, 0, 0))
        return entry.Fail("Control Room Windows Creation Failed", kSetCaption);

    if (window) {
        entry.window = window;
        RECT tile;
        GetClientRect(window, &tile);
        // The window procedure is swapped before attaching, and the old one kept for Fail. The
        // tile size is read before the frame changes it.
        entry.tileProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GameWndProc)));
        if (!ControlRoomCommand(CRTARGET_FRAME, CRCMD_ATTACH_GAME, 0, reinterpret_cast<LPARAM>(window)))
            return entry.Fail("Attach Game Window Failed", kSetCaption);
        entry.attached = true;
        // Saved only once the attach has succeeded.
        gTileSize = {tile.right, tile.bottom};
        gControlRoomGameWindow = window;
        RECT client;
        // Read again after adoption, so the display takes the window's new size.
        GetClientRect(window, &client);
        if (DISPLAY* display = DisplayOf(window)) DispSetMode(display, 1, client.right, client.bottom, 0);
        // The room shows this game's teams in their own uniforms, not those
        // of the game the room held last.
        SetGamePalette(window);
    } else {
        if (!ControlRoomCommand(CRTARGET_FRAME, CRCMD_CREATE_GAME_HOST, 0, 0))
            return entry.Fail("Control Room Game Window Creation Failed", kSetCaption);
        entry.hostMade = true;
        // A new host's window is the room's game window.
        gControlRoomGameWindow = GetControlRoomWindow(CRPART_GAME);
        entry.window = gControlRoomGameWindow;
        if (!gControlRoomGameWindow) return entry.Fail("Cannot Access Game Window", kSetCaption);
        // The objects report their own failure.
        if (!InitGameObjects(gControlRoomGameWindow, setup, 1)) return entry.Fail(nullptr, nullptr);
        entry.objects = true;
        SetGamePalette(gControlRoomGameWindow);
        if (!CreateGameTask(gControlRoomGameWindow, mode))
            return entry.Fail("Create Game Task Failed", kSetCaption);
        entry.task = true;
        // The three effects are loaded without checking results, and sounds are marked for release
        // regardless.
        for (int key : {1, int(EFFECT_COLLISION), int(EFFECT_WHISTLE)}) LoadSoundEffect(key);
        entry.sounds = true;
    }
    if (!ControlRoomCommand(CRTARGET_FRAME, CRCMD_SHOW, 0, 0))
        return entry.Fail("Show Control Room Failed", kSetCaption);
    entry.shown = true;
    if (!gControlRoomGameWindow) return entry.Fail("Bad Game Window Handle", "Message");
    // The task must run before it is activated; active is set only after both.
    if (!RunGameTask(gControlRoomGameWindow)) return entry.Fail("ActivateGame Task Failed", "Message");
    ActivateGameTask(gControlRoomGameWindow);
    entry.active = true;
    RECT client;
    GetClientRect(gControlRoomGameWindow, &client);
    // The camera is sized to the game window's client area.
    AttachCameraToDisp(DisplayOf(gControlRoomGameWindow), nullptr, client.right, client.bottom);
    HWND scoreBar = GetControlRoomWindow(CRPART_SCORE_BAR);
    if (!scoreBar) return entry.Fail("Bad Score Window Handle", "Message");
    // The score bar receives the shell's messages while the room is open.
    SetShellMessageWindow(scoreBar);

    // The main window stays hidden until LeaveControlRoom shows it again.
    if (HWND main = GetMainWindow()) ShowWindow(main, SW_HIDE);
    PlayStadiumVision("");
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return 1;
}

int LeaveControlRoom(int quiet)
{
    // The shutdown of the tile tasks calls this with no game in the room.
    if (gControlRoomMode == CRMODE_NONE) return 1;
    HWND window = gControlRoomGameWindow;
    // Sounds are released even when the user then declines the save and the room stays open.
    ReleaseSoundEffects();
    // A finished game has nothing left to save.
    if (!quiet && !GameIsOver(window) && !ConfirmSaveGame(window)) return 0;
    DeactivateGameTask(window);
    // Exhibition and practice games belong to the room and are destroyed; a season game goes back
    // to its tile.
    if (gControlRoomMode == CRMODE_EXHIBITION || gControlRoomMode == CRMODE_PRACTICE) {
        if (gControlRoomMode == CRMODE_EXHIBITION) ReportFinalScore(window);
        DeleteGameTask(window);
        if (!FreeGameObjects(window))
            MessageBox(nullptr, "Unable to Free Game Data!", "Error", MB_ICONEXCLAMATION);
        if (!ControlRoomCommand(CRTARGET_FRAME, CRCMD_DESTROY_GAME, 0, reinterpret_cast<LPARAM>(window)))
            MessageBox(nullptr, "Destroy Game Window Failed", "Message", MB_OK);
    } else if (gControlRoomMode == CRMODE_SEASON) {
        // The tile draws again as a tile, at the size it had.
        if (DISPLAY* display = DisplayOf(window)) DispSetMode(display, 2, gTileSize.cx, gTileSize.cy, 0);
        if (!ControlRoomCommand(CRTARGET_FRAME, CRCMD_DETACH_GAME, 0, reinterpret_cast<LPARAM>(window)))
            MessageBox(nullptr, "Detach Game Window Failed", "Message", MB_OK);
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GameTileWndProc));
        // The week's games window is sent the returned window handle.
        SendMessage(GetWeekGamesWindow(), WM_USER + 300, 0, reinterpret_cast<LPARAM>(window));
    }
    // Cleared before hiding, so a later call sees no game in the room.
    gControlRoomMode = CRMODE_NONE;
    if (!ControlRoomCommand(CRTARGET_FRAME, CRCMD_HIDE, 0, 0))
        MessageBox(nullptr, "Hide Control Room Failed", "Message", MB_OK);
    if (HWND main = GetMainWindow()) ShowWindow(main, SW_SHOW);
    LeaveDemoScreen();
    return 1;
}

// ---- the application object -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ControlRoomApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

ControlRoomApp::ControlRoomApp()
{
    gControlRoomFrame = nullptr;
}

ControlRoomApp::~ControlRoomApp()
{
    // Run has already deleted the frame and cleared the pointer, so this finds null unless Run
    // never finished.
    delete gControlRoomFrame;
    gControlRoomFrame = nullptr;
}

BOOL ControlRoomApp::InitInstance()
{
    // The shell starts first; if it fails, the application ends before any frame exists.
    if (!ShellMain(m_hInstance, nullptr, m_lpCmdLine, 1)) return FALSE;
    auto* frame = new ControlRoomFrame;
    // A popup at m_rcFrame, kept hidden until SetControlRoom shows it.
    if (!frame->Create(nullptr, "Control Room", WS_POPUP, m_rcFrame, nullptr, nullptr)) {
        delete frame;
        return FALSE;
    }
    frame->ShowWindow(SW_HIDE);
    m_pMainWnd = frame;
    gControlRoomFrame = frame;
    m_bStarted = TRUE;
    return TRUE;
}

int ControlRoomApp::Run()
{
    int code = ShellMessageLoop();
    // The panel choices are written and the frame destroyed here, while the
    // platform is still whole, not among the static destructors; no longer
    // the main window, its end asks for no second quit.
    m_pMainWnd = nullptr;
    delete gControlRoomFrame;
    gControlRoomFrame = nullptr;
    // The exit code is the message loop's; ExitInstance's result is not used.
    ExitInstance();
    return code;
}
