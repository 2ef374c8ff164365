// The control-room frame: the one 640 x 480 popup in which a game is played
// or watched. It lays out the game view, the three panel slots, the coach
// panels and the bar line, keeps which panel each slot shows per mode (and
// in the settings file), and enlarges the game view on Escape and Space.
#include <cstring>

#include "display/display.h"
#include "frame.h"
#include "gamesetup.h"
#include "palette.h"
#include "playpane.h"
#include "sound.h"

namespace {

// Slot defaults that SetPanelTableEntry falls back to whenever a requested type is out of range or
// not allowed in the mode. The fourth table slot has a zero-height rectangle and no settings key.
constexpr int kDefaultTypes[CR_TABLE_SLOTS] = {PANEL_RADAR, PANEL_VCR, PANEL_QUICK_CAMERA,
                                               PANEL_DEFINE_CAMERA};
// The settings keys in the order they are read and written, with their mode
// and slot.
struct PanelKey {
    const char* name;
    int mode;
    int slot;
};
// Three visible slots for each of four modes; the fourth table slot is never read or written here,
// so only slots 0 to 2 persist between runs.
constexpr PanelKey kPanelKeys[] = {
    {"SeasonActionWnd1", CRMODE_SEASON, 0},         {"SeasonActionWnd2", CRMODE_SEASON, 1},
    {"SeasonActionWnd3", CRMODE_SEASON, 2},         {"ExhibitionActionWnd1", CRMODE_EXHIBITION, 0},
    {"ExhibitionActionWnd2", CRMODE_EXHIBITION, 1}, {"ExhibitionActionWnd3", CRMODE_EXHIBITION, 2},
    {"PracticeActionWnd1", CRMODE_PRACTICE, 0},     {"PracticeActionWnd2", CRMODE_PRACTICE, 1},
    {"PracticeActionWnd3", CRMODE_PRACTICE, 2},     {"HighlightActionWnd1", CRMODE_HIGHLIGHT, 0},
    {"HighlightActionWnd2", CRMODE_HIGHLIGHT, 1},   {"HighlightActionWnd3", CRMODE_HIGHLIGHT, 2},
};
constexpr const char* kSection = "ControlRoom";

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < CR_SLOTS;
}

// When a slot's panel already answers the type, the replacement keeps it.
bool RefusedInMode(int type, int mode)
{
    switch (type) {
        case PANEL_RADAR:
        case PANEL_VCR:
        case PANEL_QUICK_CAMERA:
            return false;
        case PANEL_DEFINE_CAMERA:
            return mode == CRMODE_PRACTICE;
        case PANEL_STADIUM_VISION:
        case PANEL_QUICK_STATS:
        case PANEL_DETAIL_SCORE:
            return mode != CRMODE_EXHIBITION && mode != CRMODE_SEASON;
        case PANEL_GAME_SCORE:
            return mode != CRMODE_SEASON;
        case PANEL_SET_BALL:
            return mode != CRMODE_PRACTICE;
        default:
            return true;
    }
}

DISPLAY* GameDisplay(HWND game)
{
    // Returns null for a missing window, so callers can pass the host's handle unchecked.
    return game ? reinterpret_cast<DISPLAY*>(GetGameWindowSlot(game, GAMESLOT_DISPLAY)) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(ControlRoomFrame, CFrameWnd)
ON_WM_ERASEBKGND()
ON_WM_CREATE()
ON_WM_LBUTTONDBLCLK()
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_PAINT()
ON_MESSAGE(WM_CONTROLROOM_MOVE, OnMoveTo)
ON_MESSAGE(WM_CLOSE, OnCloseFrame)
ON_MESSAGE(WM_PARENTNOTIFY, OnParentNotify)
ON_MESSAGE(WM_ROOM_BUTTON_CLICKED, OnButtonClicked)
ON_MESSAGE(WM_SETFOCUS, OnFocusChange)
ON_MESSAGE(WM_KILLFOCUS, OnFocusChange)
ON_WM_MOVE()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

ControlRoomFrame::ControlRoomFrame()
{
    // Fixed layout of the 640 x 480 client. The game view is 480 x 336 at the top left, and three
    // slots are stacked in the 160-pixel column to its right. The coaches sit under the game view.
    // Both bars share the bottom strip right of the 20-pixel switch button, so only one of them is
    // shown at a time.
    m_rcGameView.SetRect(0, 0, 480, 336);
    m_rcSlots[0].SetRect(480, 0, 640, 149);
    m_rcSlots[1].SetRect(480, 149, 640, 298);
    m_rcSlots[2].SetRect(480, 298, 640, 448);
    m_rcSlots[3].SetRect(480, 0, 640, 0);
    m_rcHomeCoach.SetRect(0, 336, 250, 448);
    m_rcVisitorCoach.SetRect(250, 336, 480, 448);
    m_rcScoreBar.SetRect(20, 448, 640, 480);
    m_rcCommandBar.SetRect(20, 448, 640, 480);
    m_rcSwitch.SetRect(0, 448, 20, 480);
    // Each entry starts at its slot's default, because -1 fails the range check in
    // SetPanelTableEntry.
    for (int slot = 0; slot < CR_TABLE_SLOTS; ++slot)
        for (int mode = CRMODE_EXHIBITION; mode <= CRMODE_HIGHLIGHT; ++mode)
            SetPanelTableEntry(slot, mode, -1);
    // The frame owns the sound system and deletes it in its destructor; every sound method below
    // checks it for null.
    m_pSound = new SoundSystem;
}

ControlRoomFrame::~ControlRoomFrame()
{
    // The table is saved on every destruction, so panels chosen with ReplacePanel come back on the
    // next run.
    WritePanelSettings();
    DeleteChildren();
    delete m_pSound;
    m_pSound = nullptr;
    if (m_hWnd) DestroyWindow();
}

int ControlRoomFrame::SetPanelTableEntry(int slot, int mode, int type)
{
    if (slot < 0 || slot >= CR_TABLE_SLOTS || mode < CRMODE_EXHIBITION || mode > CRMODE_HIGHLIGHT) return 0;
    // This uses PanelTypeAllowed, not RefusedInMode, which is the test ReplacePanel applies.
    bool allowed = type >= PANEL_TYPE_FIRST && type <= PANEL_TYPE_LAST && PanelTypeAllowed(mode, type);
    // The table is slot-major: each slot owns CR_MODES consecutive entries, and the mode is offset
    // by one. PanelTableEntry, ReadPanelSettings and ReplacePanel index it the same way.
    m_nTable[slot * CR_MODES + mode - 1] = allowed ? type : kDefaultTypes[slot];
    return 1;
}

int ControlRoomFrame::PanelTableEntry(int slot, int mode) const
{
    // An out-of-range slot or mode gives -1, which PanelTypeName rejects, so WritePanelSettings
    // skips it.
    if (slot < 0 || slot >= CR_TABLE_SLOTS || mode < CRMODE_EXHIBITION || mode > CRMODE_HIGHLIGHT) return -1;
    return m_nTable[slot * CR_MODES + mode - 1];
}

void ControlRoomFrame::SetMode(int mode)
{
    // Any out-of-range mode falls back to season, so table lookups always get a valid mode.
    m_nMode = mode >= CRMODE_EXHIBITION && mode <= CRMODE_HIGHLIGHT ? mode : CRMODE_SEASON;
}

void ControlRoomFrame::ReadPanelSettings()
{
    for (const PanelKey& key : kPanelKeys) {
        // An absent key yields no recognised name, so PanelTypeFromName returns -1 and the entry
        // keeps its constructor default.
        char value[128] = {};
        GetPrivateProfileString(kSection, key.name, "", value, sizeof value, GetIniPath());
        // A recognised name goes in as it stands, even where the mode would
        // not offer it: the panel factory makes it at the first entry.
        int type = PanelTypeFromName(value);
        if (type != -1) m_nTable[key.slot * CR_MODES + key.mode - 1] = type;
    }
}

void ControlRoomFrame::WritePanelSettings()
{
    for (const PanelKey& key : kPanelKeys) {
        char name[32];
        // Entries that name no valid type are left out of the file rather than written as blanks.
        if (PanelTypeName(PanelTableEntry(key.slot, key.mode), name))
            WritePrivateProfileString(kSection, key.name, name, GetIniPath());
    }
}

BOOL ControlRoomFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Assigning replaces every requested style bit, so the frame has no caption, border or system
    // menu.
    cs.style = WS_POPUP;
    return CFrameWnd::PreCreateWindow(cs);
}

int ControlRoomFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // m_rcSaved starts at the created position, so the Escape and Space views always have a frame
    // rectangle to restore.
    GetWindowRect(&m_rcSaved);
    if (!m_switchButton.Create("CC20Button", "", WS_CHILD | WS_VISIBLE | 0x400, m_rcSwitch, this,
                               IDC_SWITCH_BAR))
        MessageBox(m_hWnd, "Switch button creation failed", "MAIN", MB_ICONEXCLAMATION);
    // Read after the constructor filled in the defaults, so a valid saved name overrides its
    // slot's default.
    ReadPanelSettings();
    {
        CClientDC dc(this);
        SelectMasterPalette(dc.m_hDC);
    }
    // The brush is made once; OnCtlColor repeats the check, so whichever runs first creates it.
    if (!m_brush.m_hObject) m_brush.CreateSolidBrush(PALETTEINDEX(6));
    InitSound();
    return 0;
}

// ---- children ----------------------------------------------------------------

int ControlRoomFrame::CreatePanels()
{
    // Each visible slot gets a panel of this mode's table type. The first failure stops the loop,
    // and CreateChildren then deletes whatever was made.
    for (int slot = 0; slot < CR_SLOTS; ++slot) {
        m_pPanels[slot] = MakePanel(PanelTableEntry(slot, m_nMode));
        if (!m_pPanels[slot]) return 0;
    }
    m_pHomeCoach = new HomeCoachPanel;
    m_pVisitorCoach = new VisitorCoachPanel;
    // An existing host is kept, so a game window already attached survives a rebuild of the other
    // children.
    if (!m_pGameHost) m_pGameHost = new GameHostWnd;
    m_pScoreBar = new ScoreBar;
    m_pCommandBar = new CommandBar;
    return 1;
}

int ControlRoomFrame::CreateChildren()
{
    // A second call does nothing until DeleteChildren clears the flag.
    if (m_bChildrenCreated) return 1;
    if (!CreatePanels()) {
        MessageBox(m_hWnd, "Cannot Create Control Room Windows", "Message", MB_ICONEXCLAMATION);
        DeleteChildren();
        return 0;
    }
    bool made = true;
    // The chain of made stops at the first failed Create. Later children never get windows, and
    // DeleteChildren destroys and frees all of them alike.
    for (int slot = 0; slot < CR_SLOTS && made; ++slot) made = CreatePanelWindow(slot) != 0;
    made = made &&
           m_pHomeCoach->Create(nullptr, "", WS_CHILD | WS_VISIBLE, m_rcHomeCoach, this, CRPART_HOME_COACH);
    made = made && m_pVisitorCoach->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, m_rcVisitorCoach,
                                           this, CRPART_VISITOR_COACH);
    made = made && m_pScoreBar->Create(LoadShellCaption(IDS_SCORE_CLASS), "", WS_CHILD | WS_VISIBLE,
                                       m_rcScoreBar, this, CRPART_SCORE_BAR);
    made = made && m_pCommandBar->Create(nullptr, "", WS_CHILD | WS_VISIBLE, m_rcCommandBar, this,
                                         CRPART_COMMAND_BAR);
    if (!made) {
        DeleteChildren();
        return 0;
    }
    SyncPanelChoices();
    // The score bar starts out shown and the flag is cleared to match, so SwitchBars' first toggle
    // brings up the command bar.
    m_pCommandBar->ShowWindow(SW_HIDE);
    m_bCommandBarShown = 0;
    m_bChildrenCreated = 1;
    return 1;
}

int ControlRoomFrame::CreatePanelWindow(int slot)
{
    // An existing window is destroyed first, so Create never runs on an object that still holds
    // one; the child id is CRPART_SLOT0 + slot.
    if (slot < 0 || slot >= CR_TABLE_SLOTS || !m_pPanels[slot]) return 0;
    ControlRoomPanel* panel = m_pPanels[slot];
    if (panel->m_hWnd) panel->DestroyWindow();
    return panel->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, m_rcSlots[slot], this,
                         UINT(CRPART_SLOT0 + slot));
}

int ControlRoomFrame::DestroyPanelWindow(int slot)
{
    if (slot < 0 || slot >= CR_TABLE_SLOTS || !m_pPanels[slot] || !m_pPanels[slot]->m_hWnd) return 0;
    return m_pPanels[slot]->DestroyWindow();
}

int ControlRoomFrame::ReplacePanel(int slot, int type)
{
    if (!ValidSlot(slot)) return 0;
    // The practice list asks for DEFINE CAMERA in SET BALL's place.
    if (m_nMode == CRMODE_PRACTICE && type == PANEL_DEFINE_CAMERA) type = PANEL_SET_BALL;
    if (RefusedInMode(type, m_nMode)) return 0;
    if (type == PANEL_VCR) {
        for (int s = 0; s < CR_SLOTS; ++s)
            if (m_pPanels[s] && m_pPanels[s]->IsVcr()) return 0;
    } else if (m_pPanels[slot] && m_pPanels[slot]->IsType(type)) {
        return 1;
    }

    // The old panel is parked in the fourth entry while the new one gets its window. On failure
    // the old panel is put back, window and all, and the slot is unchanged.
    m_pPanels[3] = m_pPanels[slot];
    m_pPanels[slot] = MakePanel(type);
    bool made = m_pPanels[slot] && CreatePanelWindow(slot);
    if (!made) {
        delete m_pPanels[slot];
        m_pPanels[slot] = m_pPanels[3];
        m_pPanels[3] = nullptr;
        return 0;
    }
    // The old panel's window goes only after the new one exists, so the slot is never left without
    // a panel.
    if (ControlRoomPanel* old = m_pPanels[3]) {
        m_pPanels[3] = nullptr;
        if (old->m_hWnd) old->DestroyWindow();
        delete old;
    }
    // The table stores the type after substitution: in a practice, a DEFINE_CAMERA request is
    // stored as SET_BALL.
    m_nTable[slot * CR_MODES + m_nMode - 1] = type;
    ControlRoomPanel* panel = m_pPanels[slot];
    // The cast depends on MakePanel(PANEL_RADAR) making a RadarPanel; a new radar loads its
    // symbols here because PrepareShow ran before it existed.
    if (type == PANEL_RADAR) {
        auto* radar = static_cast<RadarPanel*>(panel);
        radar->LoadPlayerSymbols();
        radar->LoadMarkers();
    }
    panel->BuildPanelMenu(m_nMode);
    panel->SetSlot(slot);
    panel->CheckPanelItem(type, 1);
    return 1;
}

void ControlRoomFrame::SyncPanelChoices()
{
    if (!m_pCommandBar) return;
    // The list ids are CRPART_SLOT0 + slot, the same ids the panel windows are created with.
    for (int slot = 0; slot < CR_SLOTS; ++slot)
        m_pCommandBar->SetPanelChoice(CRPART_SLOT0 + slot, PanelTableEntry(slot, m_nMode));
}

void ControlRoomFrame::PrepareShow()
{
    for (int slot = 0; slot < CR_SLOTS; ++slot) {
        ControlRoomPanel* panel = m_pPanels[slot];
        if (!panel) continue;
        if (panel->IsQuickStats()) static_cast<QuickStatsPanel*>(panel)->LoadTeamLogos();
        if (panel->IsDetailScore()) static_cast<DetailScorePanel*>(panel)->LoadTeamLogos();
        // The radar frees its symbols and markers before loading them, so each show starts from a
        // fresh set.
        if (panel->IsRadar()) {
            auto* radar = static_cast<RadarPanel*>(panel);
            radar->FreePlayerSymbols();
            radar->FreeMarkers();
            radar->LoadPlayerSymbols();
            radar->LoadMarkers();
        }
        panel->BuildPanelMenu(m_nMode);
        panel->SetSlot(slot);
        panel->CheckPanelItem(PanelTableEntry(slot, m_nMode), 1);
    }
    // Runs after the existing panels are prepared. ReplacePanel returns early for a slot whose
    // panel already answers the type, so only slots whose type differs get a new panel.
    ApplyPanelTable();
    // The lists name the panels of this mode's table, not the last mode's
    // choices (SET BALL of a practice is DEFINE CAMERA's place in a game).
    SyncPanelChoices();
    if (m_pCommandBar) m_pCommandBar->SetMode(m_nMode);
}

void ControlRoomFrame::ApplyPanelTable()
{
    // Return values are ignored: a refused or failed replacement leaves the slot's current panel
    // in place.
    for (int slot = 0; slot < CR_SLOTS; ++slot) ReplacePanel(slot, PanelTableEntry(slot, m_nMode));
}

void ControlRoomFrame::ShowChildren(int show, int keepBar)
{
    for (int slot = 0; slot < CR_SLOTS; ++slot)
        if (m_pPanels[slot] && m_pPanels[slot]->m_hWnd) m_pPanels[slot]->ShowWindow(show);
    if (!keepBar) {
        // Only the bar currently in use is shown or hidden; the other one stays hidden.
        CWnd* bar = m_bCommandBarShown ? static_cast<CWnd*>(m_pCommandBar) : static_cast<CWnd*>(m_pScoreBar);
        if (bar && bar->m_hWnd) bar->ShowWindow(show);
    }
    for (CWnd* coach : {static_cast<CWnd*>(m_pHomeCoach), static_cast<CWnd*>(m_pVisitorCoach)})
        if (coach && coach->m_hWnd) coach->ShowWindow(show);
}

void ControlRoomFrame::DestroyChildWindows()
{
    // All windows are destroyed before DeleteChildren deletes their objects.
    for (int slot = 0; slot < CR_SLOTS; ++slot) DestroyPanelWindow(slot);
    for (CWnd* child : {static_cast<CWnd*>(m_pScoreBar), static_cast<CWnd*>(m_pHomeCoach),
                        static_cast<CWnd*>(m_pVisitorCoach), static_cast<CWnd*>(m_pCommandBar)})
        if (child && child->m_hWnd) child->DestroyWindow();
}

int ControlRoomFrame::DeleteChildren()
{
    DestroyChildWindows();
    for (ControlRoomPanel*& panel : m_pPanels) {
        delete panel;
        panel = nullptr;
    }
    delete m_pHomeCoach;
    delete m_pVisitorCoach;
    // Detach unhooks the game window from the host object, so deleting the host does not touch
    // that window.
    if (m_pGameHost && m_pGameHost->m_hWnd) m_pGameHost->Detach();
    delete m_pGameHost;
    delete m_pScoreBar;
    delete m_pCommandBar;
    m_pHomeCoach = nullptr;
    m_pVisitorCoach = nullptr;
    m_pGameHost = nullptr;
    m_pScoreBar = nullptr;
    m_pCommandBar = nullptr;
    // Cleared so that CreateChildren can build the children again.
    m_bChildrenCreated = 0;
    return 1;
}

// ---- the game host -------------------------------------------------------------

int ControlRoomFrame::CreateGameHost()
{
    if (!m_pGameHost) m_pGameHost = new GameHostWnd;
    // A host that still holds a window would lose it under a second one.
    if (m_pGameHost->m_hWnd) return 0;
    if (!m_pGameHost->Create(LoadShellCaption(IDS_GAME_CLASS), "", WS_CHILD | WS_VISIBLE, m_rcGameView, this,
                             CRPART_GAME))
        return 0;
    MarkGameView();
    return 1;
}

int ControlRoomFrame::AttachGameWindow(WPARAM, HWND window)
{
    if (!m_pGameHost) m_pGameHost = new GameHostWnd;
    // A failed Attach leaves the host empty and returns 0 without marking the view.
    if (!m_pGameHost->Attach(window)) return 0;
    MarkGameView();
    ::SetWindowPos(window, HWND_TOP, m_rcGameView.left, m_rcGameView.top, m_rcGameView.Width(),
                   m_rcGameView.Height(), SWP_SHOWWINDOW);
    return 1;
}

int ControlRoomFrame::DetachGameWindow(WPARAM, LPARAM)
{
    if (!m_pGameHost) return 0;
    // The view is unmarked while the host still holds the window, before Detach takes it away.
    UnmarkGameView();
    m_pGameHost->Detach();
    return 1;
}

// ---- bars and view modes ----------------------------------------------------------

void ControlRoomFrame::SwitchBars()
{
    // The two bars are always opposite: one shown and the other hidden, as the flag says.
    m_bCommandBarShown = !m_bCommandBarShown;
    if (m_pCommandBar && m_pCommandBar->m_hWnd)
        m_pCommandBar->ShowWindow(m_bCommandBarShown ? SW_SHOW : SW_HIDE);
    if (m_pScoreBar && m_pScoreBar->m_hWnd) m_pScoreBar->ShowWindow(m_bCommandBarShown ? SW_HIDE : SW_SHOW);
}

BOOL ControlRoomFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_SWITCH_BAR) {
        SwitchBars();
        KeysToGameView();
    }
    // Escape in a panel (the dialog keyboard's Cancel): the keys go back to
    // the game view.
    if (LOWORD(wParam) == IDCANCEL) KeysToGameView();
    // The command still goes to the base class after the keys are handed back.
    return CFrameWnd::OnCommand(wParam, lParam);
}

void ControlRoomFrame::OnLButtonDblClk(UINT flags, CPoint pt)
{
    SwitchBars();
    CFrameWnd::OnLButtonDblClk(flags, pt);
}

void ControlRoomFrame::PlaceGameWindow(const CRect& rect)
{
    HWND game = m_pGameHost ? m_pGameHost->m_hWnd : nullptr;
    if (!game) return;
    ::SetWindowPos(game, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                   SWP_NOZORDER | SWP_SHOWWINDOW);
    // The game's display is resized to the window's new size, so the renderer draws at that size.
    if (DISPLAY* display = GameDisplay(game)) SetDispSize(display, rect.Width(), rect.Height());
}

void ControlRoomFrame::RestoreNormalView(bool showBar)
{
    PlaceGameWindow(m_rcGameView);
    // View modes: 0 is normal, 1 is the Escape view inside the frame, and 2 is the Space view over
    // the whole desktop.
    m_nViewMode = 0;
    MarkGameView();
    // keepBar is !showBar. From mode 1 the bar was never hidden, so it is left alone; from mode 2
    // it was hidden and is shown again.
    ShowChildren(SW_SHOW, !showBar);
}

// The view modes belong to a game: leaving the room ends them, so the next
// game opens with its panels shown.
void ControlRoomFrame::EndEnlargedView()
{
    // Only mode 2 moved and resized the frame, so only mode 2 puts it back at m_rcSaved.
    if (m_nViewMode == 2)
        SetWindowPos(nullptr, m_rcSaved.left, m_rcSaved.top, m_rcSaved.Width(), m_rcSaved.Height(),
                     SWP_NOZORDER);
    if (m_nViewMode != 0) RestoreNormalView(m_nViewMode == 2);
}

// A close of the window ends the program (the frame is its main window): a
// game in the room leaves quietly first, so its objects are freed through
// its window while that still exists.
LRESULT ControlRoomFrame::OnCloseFrame(WPARAM, LPARAM)
{
    if (gControlRoomMode != CRMODE_NONE) LeaveControlRoom(1);
    return Default();
}

void ControlRoomFrame::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Keys act only while the host holds a game window. Space in mode 1 and Escape in mode 2 do
    // nothing; both go on to the base handler.
    if (m_pGameHost && m_pGameHost->m_hWnd) {
        if (key == VK_ESCAPE && m_nViewMode == 0) {
            GetWindowRect(&m_rcSaved);
            CRect frame;
            GetClientRect(&frame);
            // For a 640 x 480 client and the 32-pixel bar strip, the game grows to (0, 0, 640,
            // 448) and the bar stays below it.
            PlaceGameWindow(CRect(m_rcGameView.left, m_rcGameView.top, frame.right,
                                  frame.bottom - m_rcCommandBar.Height()));
            // keepBar is 1, so the bar stays visible under the enlarged game while the panels and
            // coaches hide.
            ShowChildren(SW_HIDE, 1);
            m_nViewMode = 1;
            MarkGameView();
        } else if (key == VK_ESCAPE && m_nViewMode == 1) {
            EndEnlargedView();
        } else if (key == VK_SPACE && m_nViewMode == 0) {
            CRect desktop;
            ::GetWindowRect(::GetDesktopWindow(), &desktop);
            GetWindowRect(&m_rcSaved);
            // The frame takes the desktop's rectangle; m_rcSaved holds the earlier one for
            // EndEnlargedView.
            SetWindowPos(nullptr, desktop.left, desktop.top, desktop.Width(), desktop.Height(),
                         SWP_NOZORDER | SWP_SHOWWINDOW);
            PlaceGameWindow(CRect(desktop.left, desktop.top, desktop.right, desktop.bottom));
            // keepBar is 0, so the bar hides as well and the game alone fills the desktop.
            ShowChildren(SW_HIDE, 0);
            m_nViewMode = 2;
            MarkGameView();
        } else if (key == VK_SPACE && m_nViewMode == 2) {
            EndEnlargedView();
        }
    }
    CFrameWnd::OnKeyDown(key, repeat, flags);
}

// ---- painting and moving ---------------------------------------------------------

BOOL ControlRoomFrame::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The client is painted black behind the children; returning TRUE tells Windows the erase is
    // done.
    dc->FillRect(client, CBrush::FromHandle(GetStockObject(BLACK_BRUSH)));
    return TRUE;
}

void ControlRoomFrame::OnPaint()
{
    // The children cover the client area; painting only erases what shows.
    CPaintDC dc(this);
}

LRESULT ControlRoomFrame::OnMoveTo(WPARAM, LPARAM lParam)
{
    // lParam points at two ints, x then y; a null pointer is ignored, and SWP_NOSIZE keeps the
    // frame's size.
    if (const auto* place = reinterpret_cast<const int*>(lParam))
        ::SetWindowPos(m_hWnd, HWND_TOP, place[0], place[1], 0, 0, SWP_NOSIZE);
    return 1;
}

void ControlRoomFrame::OnMove(int x, int y)
{
    CFrameWnd::OnMove(x, y);
    // Moves made while the frame is hidden are not reported.
    if (!IsWindowVisible()) return;
    CRect rect;
    GetWindowRect(&rect);
    if (HWND main = GetMainWindow())
        ::SendMessage(main, WM_CONTROLROOM_MOVE, 0, reinterpret_cast<LPARAM>(&rect));
    PlacePlayCallFrames(nullptr, m_hWnd);
}

void ControlRoomFrame::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
}

HBRUSH ControlRoomFrame::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    SelectMasterPalette(dc->m_hDC);
    // Controls draw with palette index 6 behind and index 0 for text, and get a brush of the same
    // index 6.
    dc->SetBkColor(PALETTEINDEX(6));
    dc->SetTextColor(PALETTEINDEX(0));
    if (!m_brush.m_hObject) m_brush.CreateSolidBrush(PALETTEINDEX(6));
    return (HBRUSH)m_brush.m_hObject;
}

// ---- sound --------------------------------------------------------------------------

int ControlRoomFrame::InitSound()
{
    ASSERT(m_pSound);
    // Each sound method returns 0 when there is no sound system, so callers see a failure rather
    // than a crash.
    return m_pSound ? m_pSound->Init() : 0;
}

int ControlRoomFrame::LoadSoundEffect(int key)
{
    ASSERT(m_pSound);
    LPCSTR file = EffectFileFromKey(key);
    // The key both finds the file and becomes the effect's id for PlaySoundEffect and
    // StopSoundEffect; a missing file or a -1 from LoadEffect gives 0.
    return m_pSound && file && m_pSound->LoadEffect(file, SOUND_EFFECT_FLAGS, key) != -1 ? 1 : 0;
}

int ControlRoomFrame::PlaySoundEffect(int key)
{
    ASSERT(m_pSound);
    return m_pSound ? m_pSound->PlayEffect(key) : 0;
}

int ControlRoomFrame::StopSoundEffect(int key)
{
    ASSERT(m_pSound);
    return m_pSound ? m_pSound->StopEffect(key) : 0;
}

int ControlRoomFrame::ReleaseSoundEffects()
{
    ASSERT(m_pSound);
    return m_pSound ? m_pSound->ReleaseAll() : 0;
}
