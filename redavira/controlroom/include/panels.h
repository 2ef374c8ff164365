// The switchable panels of the control room's three slots: the base class
// that gives every panel its frame, background, popup menu of panel types and
// type predicates; the owner-drawn menu; and the nine panel classes.
#pragma once

#include "afxwin.h"
#include "controlroom.h"
#include "teamdata.h"  // LoadTeamLogo

// Panel names as the menu and the command bar show them, by type; NULL
// outside 600-608.
LPCSTR PanelTypeCaption(int type);
// The panel types a mode offers, in menu order (any other mode: the first three).
struct PanelTypeList {
    const int* types;
    int count;
};
PanelTypeList PanelTypesOfMode(int mode);
bool PanelTypeAllowed(int mode, int type);

class PanelMenu : public CMenu {
   public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
};

class ControlRoomPanel : public CWnd {
   public:
    ControlRoomPanel();
    ~ControlRoomPanel() override = default;

    void BuildPanelMenu(int mode);
    void CheckPanelItem(int type, int flag);
    void SetSlot(int slot) { m_nSlot = slot; }
    int GetSlot() const { return m_nSlot; }
    PanelMenu& Menu() { return m_menu; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    virtual int IsRadar() { return 0; }
    virtual int IsQuickCamera() { return 0; }
    virtual int IsStadiumVision() { return 0; }
    virtual int IsVcr() { return 0; }
    virtual int IsQuickStats() { return 0; }
    virtual int IsSetBall() { return 0; }
    virtual int IsDetailScore() { return 0; }
    virtual int IsGameScore() { return 0; }
    virtual int IsDefineCamera() { return 0; }
    // The predicate of a panel type, 0 for any other number.
    int IsType(int type);

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnRButtonDown(UINT flags, CPoint pt) override;
    void OnNcPaint() override;
    void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    BOOL OnEraseBkgnd(CDC* dc) override;

   protected:
    PanelMenu m_menu;
    int m_nSlot = 0;
    CBrush m_brush;
    DECLARE_MESSAGE_MAP()
};

// Both teams' logos of the game in the room, as the score and statistics
// panels show them.
struct TeamLogos {
    HGLOBAL visitor = nullptr;
    HGLOBAL home = nullptr;
    ~TeamLogos() { Free(); }
    // Loads both anew; none without a game in the room. A missing one is
    // reported in a box with the caption.
    void Load(HWND owner, LPCSTR caption);
    void Free();
};

// The panels' board "BMP_BLANK" with its colour table made palette indices;
// NULL, reported in a box with the caption, when it cannot be had.
HGLOBAL LoadPanelBoard(HWND owner, LPCSTR caption);

// The nine panels. Each answers its own predicate; what they show is their own.
class RadarPanel : public ControlRoomPanel {
   public:
    int IsRadar() override { return 1; }
    void UpdateFromGame(GameEngineState*) {}
    void LoadPlayerSymbols() {}
    void LoadMarkers() {}
    void FreePlayerSymbols() {}
    void FreeMarkers() {}
};
class VcrPanel : public ControlRoomPanel {
   public:
    int IsVcr() override { return 1; }
};
class QuickCameraPanel : public ControlRoomPanel {
   public:
    int IsQuickCamera() override { return 1; }
};
class CameraDefinitionPanel : public ControlRoomPanel {
   public:
    int IsDefineCamera() override { return 1; }
    void SetLinkFlags(int, int) {}
};
class StadiumVisionPanel : public ControlRoomPanel {
   public:
    int IsStadiumVision() override { return 1; }
    void PlayVideo(LPCSTR file) { m_strVideo = file; }
    CString m_strVideo;
};
class QuickStatsPanel : public ControlRoomPanel {
   public:
    ~QuickStatsPanel() override;
    int IsQuickStats() override { return 1; }
    void LoadTeamLogos() { m_logos.Load(m_hWnd, "STAT"); }
    // 1 when the line (0-3) now holds a copy of the text; nothing is redrawn.
    int SetLine(int line, LPCSTR text);
    // Nothing while a transition runs; an argument out of range takes the
    // next transition (0-8) or layout (0-5).
    void StartTransition(int transition, int layout);
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    int Transition() const { return m_nTransition; }
    int Layout() const { return m_nLayout; }
    int Step() const { return m_nStep; }
    const CString& Line(int line) const { return m_lines[line]; }
    const CRect& VisitorBox() const { return m_visitorBox; }
    const CRect& HomeBox() const { return m_homeBox; }
    bool HasLogos() const { return m_logos.home && m_logos.visitor; }

   private:
    void DrawContents(HDC dc);
    // The part of the client area step s of the running transition shows.
    HRGN StepShape(int s) const;
    TeamLogos m_logos;
    CRect m_visitorBox, m_homeBox, m_centreBox;
    CRect m_wideUpper, m_wideLower, m_upper, m_lower, m_side;
    CString m_lines[4];
    HGLOBAL m_hBackground = nullptr;
    CFont m_font;
    int m_nTransition = 7;
    int m_nStep = 0;
    int m_nLayout = 0;
    double m_corner = 0.7853981633975;
    double m_angleStep = 0.314159265359;
    HRGN m_revealed = nullptr;
    DECLARE_MESSAGE_MAP()
};
class DetailScorePanel : public ControlRoomPanel {
   public:
    ~DetailScorePanel() override;
    int IsDetailScore() override { return 1; }
    // Loads both logos of the game in the room anew (none without a game).
    void LoadTeamLogos() { m_logos.Load(m_hWnd, "SCORE"); }
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    LRESULT DrawScores(WPARAM game, LPARAM);
    LRESULT DrawClocks(WPARAM, LPARAM referee);
    const CRect& VisitorBox() const { return m_visitorBox; }
    const CRect& HomeBox() const { return m_homeBox; }
    bool HasLogos() const { return m_logos.home && m_logos.visitor; }

   private:
    HDC TextDC();
    TeamLogos m_logos;
    HGLOBAL m_hBackground = nullptr;
    CRect m_visitorBox;
    CRect m_homeBox;
    CFont m_font;
    DECLARE_MESSAGE_MAP()
};
class GameScorePanel : public ControlRoomPanel {
   public:
    int IsGameScore() override { return 1; }
};
// Picks a yard line and a lateral spot for the next practice play.
class SetBallPanel : public ControlRoomPanel {
   public:
    ~SetBallPanel() override;
    int IsSetBall() override { return 1; }
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Hands the chosen spot, in inches from the field's centre, to the rules.
    void OnApply();
    LPCSTR SideLabel() const { return m_side; }
    LPCSTR LateralLabel() const { return m_lateral; }

   private:
    HGLOBAL m_hBackground = nullptr;
    CButton m_apply;
    HWND m_yardEdit = nullptr;
    HWND m_feetEdit = nullptr;
    LPCSTR m_side = "Offense";
    LPCSTR m_lateral = "Left";
    int m_nYardLine = 50;
    int m_nFeet = 20;
    DECLARE_MESSAGE_MAP()
};

// A new panel object of the type; NULL outside 600-608.
ControlRoomPanel* MakePanel(int type);
