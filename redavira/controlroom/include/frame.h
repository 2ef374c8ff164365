// The control-room frame and the windows it lays out: the game host, the
// score bar, the command bar and the two coach panels.
#pragma once

#include <string>
#include <vector>

#include "afxwin.h"
#include "controlroom.h"
#include "panels.h"

class SoundSystem;

#define CR_SLOTS 3
#define CR_TABLE_SLOTS 4
#define CR_MODES 4

// Control ids of the frame's children.
enum {
    IDC_SWITCH_BAR = 10067,
    IDC_PANEL_LIST0 = 10080,
    IDC_TIMEOUT = 3006,
    IDC_AUDIBLE = 3010,
    IDC_COMMAND_FIRST = 10000,
    IDC_COMMAND_LEAVE = 10001
};

// Holds the game window inside the frame. It handles no message itself, so a
// window it created keeps the game window class's own procedure.
class GameHostWnd : public CWnd {};

struct _REFEREE;
// What the score bar shows where the down and distance stand, and where the
// quarter stands.
std::string ScoreBarDown(const _REFEREE& referee);
std::string ScoreBarQuarter(const _REFEREE& referee);

class ScoreBar : public CWnd {
   public:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnDestroy() override;
    LRESULT OnRedrawAll(WPARAM wParam, LPARAM lParam);
    LRESULT OnRedrawClock(WPARAM wParam, LPARAM lParam);

   protected:
    HGLOBAL m_hPicture = nullptr;
    LPBITMAPINFOHEADER m_pPicture = nullptr;
    CFont m_font;
    void Patch(HDC dc, int x, int y, int width, int height);
    DECLARE_MESSAGE_MAP()
};

// The coach panels are twins: their id, style, picture and caption differ.
class CoachPanel : public RoomPane {
   public:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnDestroy() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override { return CWnd::OnCommand(wParam, lParam); }
    const CRect& TimeOutRect() const { return m_rcTimeOut; }
    const CRect& AudibleRect() const { return m_rcAudible; }

   protected:
    CoachPanel(int picture, LPCSTR caption) : picture_(picture), caption_(caption) {}
    CWnd m_timeOut, m_audible;
    CRect m_rcTimeOut{10, 30, 92, 58};
    CRect m_rcAudible{102, 30, 184, 58};
    HGLOBAL m_hPicture = nullptr;
    LPBITMAPINFOHEADER m_pPicture = nullptr;
    DECLARE_MESSAGE_MAP()

   private:
    int picture_;
    LPCSTR caption_;
};
class HomeCoachPanel : public CoachPanel {
   public:
    HomeCoachPanel() : CoachPanel(9906, "HMCOACH") {}
};
class VisitorCoachPanel : public CoachPanel {
   public:
    VisitorCoachPanel() : CoachPanel(9907, "VSCOACH") {}
};

class CommandBar : public RoomPane {
   public:
    CommandBar();
    void SetPanelChoice(int control, int type);
    void SetMode(int mode);
    void FillPanelList(CWnd* list, int mode);
    int Choice(int list) const { return list >= 0 && list < CR_SLOTS ? m_nChoices[list] : -1; }
    HWND ButtonRow() const { return m_hButtonRow; }
    CWnd* List(int list) { return list >= 0 && list < CR_SLOTS ? &m_lists[list] : nullptr; }
    // Closes a dropped list, so none floats over what the game shows next.
    void CloseLists();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnPanelChoice0() { OnPanelChoice(0); }
    void OnPanelChoice1() { OnPanelChoice(1); }
    void OnPanelChoice2() { OnPanelChoice(2); }

   protected:
    void OnPanelChoice(int list);
    CWnd m_lists[20];
    CRect m_rcLists[20];
    int m_nLists = CR_SLOTS;
    int m_nChoices[20] = {};
    HWND m_hButtonRow = nullptr;
    CStringArray m_names;
    CFont m_listFont;
    DECLARE_MESSAGE_MAP()
};

class ControlRoomFrame : public CFrameWnd {
   public:
    ControlRoomFrame();
    ~ControlRoomFrame() override;

    int CreateChildren();
    int ReplacePanel(int slot, int type);
    void SyncPanelChoices();
    void PrepareShow();
    void ApplyPanelTable();
    int CreateGameHost();
    int AttachGameWindow(WPARAM a, HWND window);
    int DetachGameWindow(WPARAM a, LPARAM b);
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    int SetPanelTableEntry(int slot, int mode, int type);
    int PanelTableEntry(int slot, int mode) const;
    int CreatePanelWindow(int slot);
    int DestroyPanelWindow(int slot);
    void ShowChildren(int show, int keepBar);
    void ReadPanelSettings();
    void WritePanelSettings();
    int DeleteChildren();
    void DestroyChildWindows();
    void SwitchBars();
    void RestoreNormalView(bool showBar);
    // Back to the normal view from either enlarged one (leaving the room).
    void EndEnlargedView();
    int ViewMode() const { return m_nViewMode; }
    int CommandBarShown() const { return m_bCommandBarShown; }
    // The keys in the room (roomkeys.cpp, docs/controlroom.md): the keyboard
    // in the panels (F6 among them, the dialog keyboard inside them), 1 when
    // the key was taken; the keys given to the game view.
    int TranslateRoomKey(MSG* msg);
    void KeysToGameView();

    int InitSound();
    int LoadSoundEffect(int key);
    int PlaySoundEffect(int key);
    int StopSoundEffect(int key);
    int ReleaseSoundEffects();
    SoundSystem* Sound() const { return m_pSound; }

    ControlRoomPanel* m_pPanels[CR_TABLE_SLOTS] = {};
    GameHostWnd* m_pGameHost = nullptr;
    ScoreBar* m_pScoreBar = nullptr;
    HomeCoachPanel* m_pHomeCoach = nullptr;
    VisitorCoachPanel* m_pVisitorCoach = nullptr;
    CommandBar* m_pCommandBar = nullptr;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnLButtonDblClk(UINT flags, CPoint pt) override;
    void OnNcPaint() override {}
    void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) override {}
    void OnPaint() override;
    LRESULT OnMoveTo(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseFrame(WPARAM wParam, LPARAM lParam);
    // The button a press of the mouse went down on, and a pane's button
    // clicked (docs/controlroom.md).
    LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonClicked(WPARAM wParam, LPARAM lParam);
    LRESULT OnFocusChange(WPARAM wParam, LPARAM lParam);
    void OnMove(int x, int y) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

   protected:
    SoundSystem* m_pSound = nullptr;
    int m_nTable[CR_TABLE_SLOTS * CR_MODES] = {};
    int m_nMode = CRMODE_SEASON;
    CRect m_rcGameView, m_rcSlots[CR_TABLE_SLOTS], m_rcHomeCoach, m_rcVisitorCoach, m_rcScoreBar,
        m_rcCommandBar, m_rcSaved;
    int m_bCommandBarShown = 0;
    int m_bChildrenCreated = 0;
    CWnd m_switchButton;
    CRect m_rcSwitch;
    int m_nViewMode = 0;
    // The button the last press of the left mouse button in the room went
    // down on, until the next press or a key.
    HWND m_hMouseButton = nullptr;
    CBrush m_brush;
    int CreatePanels();
    void PlaceGameWindow(const CRect& rect);
    std::vector<HWND> KeyboardPanes() const;
    void NextPane(bool back);
    // The game view marked as shown with its panes, where it shows that it
    // has the keys (DrawGameViewKeys); unmarked before it is handed back.
    void MarkGameView();
    void UnmarkGameView();
    DECLARE_MESSAGE_MAP()
};

// The one frame, NULL before start-up made it.
extern ControlRoomFrame* gControlRoomFrame;

// The application object: runs the shell's start-up and loop and owns the frame.
class ControlRoomApp : public CWinApp {
   public:
    ControlRoomApp();
    ~ControlRoomApp() override;
    BOOL InitInstance() override;
    int Run() override;

    CRect m_rcFrame{0, 0, 640, 480};
    // TRUE once start-up has made the frame.
    BOOL m_bStarted = FALSE;

   protected:
    DECLARE_MESSAGE_MAP()
};
