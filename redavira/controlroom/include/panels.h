// The switchable panels of the control room's three slots: the base class
// that gives every panel its frame, background, popup menu of panel types and
// type predicates; the owner-drawn menu; and the nine panel classes.
#pragma once

#include <ctime>

#include "afxwin.h"
#include "controlroom.h"
#include "teamdata.h"

struct tagANIMLIBINST;
typedef struct tagANIMLIBINST ANIMLIBINST;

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

// Posted by a pane of the room to its frame once it has handled the click of
// one of its buttons: wParam the pane, lParam the button.
#define WM_ROOM_BUTTON_CLICKED (WM_USER + 150)

// The 2-pixel border of a pane of the room, inside the rectangle: yellow
// while the pane has the keys, green otherwise.
void DrawPaneBorder(HDC dc, RECT rect, bool keys);

// A pane of the room that the keys go round (a panel, a coach panel, the
// command bar): a pane of controls, which Tab goes through, and whose
// buttons' clicks it reports to the frame after handling them.
class RoomPane : public CWnd {
   public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class ControlRoomPanel : public RoomPane {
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
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnFocusChange(WPARAM wParam, LPARAM lParam);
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

// The panels' spin edits: read-only, each value they show offered to the
// panel to format first (setting "minimum:maximum:start:scale"); NULL when
// the control cannot be made.
HWND CreatePanelSpinEdit(HWND panel, UINT id, LPCSTR setting, const RECT& rect);
// A failed set-up step of a panel, in a box captioned "Warning".
void PanelWarning(HWND panel, LPCSTR text);
// The narrow face in which the panels' small captions fit their boxes.
BOOL CreatePanelSmallFont(CFont& font);
// The narrow face, as tall as a list's rows, in which the panels' choice
// lists show their longest names whole.
BOOL CreatePanelListFont(CFont& font);

// The parameters the camera definition panels send in live input.
struct CameraParams;
extern CameraParams gCameraDefinitionParams;

// The camera definition panel's small view of the stadium, drawn through the
// raster library by the field renderer from its own scene and camera
// (gPreviewScene, gPreviewCamera; the latest view's pair). A view whose
// scene or camera could not be made draws nothing.
class CameraPreviewView : public CWnd {
   public:
    ~CameraPreviewView() override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    // The camera's eye in inches and its pixels per inch; it keeps looking
    // at the field's centre.
    void SetPositionAndZoom(int x, int y, int z, double magnification);
    bool Prepared() const { return m_bPrepared; }

   private:
    void Release();
    ANIMLIBINST* m_pInst = nullptr;
    bool m_bPrepared = false;
    DECLARE_MESSAGE_MAP()
};

// The nine panels. Each answers its own predicate; what they show is their own.
// A top-down map of the field that follows the ball: yard lines, end zones,
// both teams' players as O and X symbols (the ball carrier lit) and the
// ball, drawn through an animation instance of its own at 6 inches a pixel.
class RadarPanel : public ControlRoomPanel {
   public:
    static constexpr int kPlayers = 11;
    static constexpr int kYardLines = 20;
    // The field picture the sprites build, in panel pixels.
    static constexpr int kFieldWidth = 344;
    static constexpr int kFieldLength = 600;
    static constexpr int kEndZoneLength = 60;
    static constexpr int kInchesPerPixel = 6;

    ~RadarPanel() override;
    int IsRadar() override { return 1; }
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    // Moves every sprite for the state and paints; nothing for NULL or while
    // the panel could not make its instance, canvas, ball or yard lines.
    void UpdateFromGame(GameEngineState* state);
    // 1 when every symbol (markers) and its sprites are ready; otherwise
    // what was added is taken back, the failure reported, and 0.
    int LoadPlayerSymbols();
    int LoadMarkers();
    int FreePlayerSymbols();
    int FreeMarkers();

    // Panel pixels of a distance in field inches (truncated toward zero).
    static int ToPixels(int inches) { return inches / kInchesPerPixel; }
    // Top-left of the field picture that puts the ball at the panel's middle
    // in each axis where the panel is smaller than the picture.
    static POINT OriginFor(int width, int height, int ballX, int ballY);

    POINT Origin() const { return m_origin; }
    POINT Centre() const { return m_centre; }
    bool SymbolsLoaded() const { return m_bSymbolsLoaded; }
    bool MarkersLoaded() const { return m_bMarkersLoaded; }
    tagANIMLIBINST* Instance() const { return m_pInstance; }

   private:
    struct Symbol {
        int image = -1;
        HGLOBAL resource = nullptr;
    };
    int LoadBall();
    int LoadYardLines();
    int FreeBall();
    int DeleteYardLines();
    // A picture of the program as a sprite image; -1 (and nothing held) when
    // it cannot be found, loaded, locked or added.
    // With report, a picture that cannot be found or loaded is said so.
    int AddPicture(int id, Symbol* symbol, bool report);
    void FreePicture(Symbol* symbol);
    void FreeSprite(int* sprite);
    void ComputeOrigin(int ballX, int ballY);
    void ComputeCentre();
    void ShowYardLines();
    void ShowMarkers();
    void ShowPlayers(GameEngineState* state);
    void HighlightPlayer(int team, int index);
    void ShowBall(int ballX, int ballY);
    void Paint();

    tagANIMLIBINST* m_pInstance = nullptr;
    bool m_bCanvas = false;
    bool m_bPainted = false;  // by the game at least once
    int m_nBallSprite = -1;
    int m_nYardLineSprites[kYardLines] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_nSymbolSprites[2][kPlayers] = {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
                                         {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
    int m_nMarkerSprites[2] = {-1, -1};
    Symbol m_yardLine, m_ball;
    Symbol m_plain[2], m_lit[2];  // by team: O, X
    Symbol m_markers[2];          // top, bottom end zone
    POINT m_origin{0, 0};
    POINT m_centre{0, 0};
    int m_nHighlightTeam = -1;
    int m_nHighlightIndex = -1;
    int m_nWidth = 160;
    int m_nHeight = 149;
    bool m_bMarkersLoaded = false;
    bool m_bSymbolsLoaded = false;
    bool m_bBallLoaded = false;
    bool m_bYardLinesLoaded = false;
    DECLARE_MESSAGE_MAP()
};
class VcrPanel : public ControlRoomPanel {
   public:
    int IsVcr() override { return 1; }
    ~VcrPanel() override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Releases the four keys that exclude one another (rewind to fast
    // forward); stop, slow and pause keep their states.
    void ClearTransportButtons();
    const CString& ClockText() const { return m_clockText; }
    bool ClockSet() const { return m_nClockSet != 0; }
    bool ClockShown() const { return m_nBlink != 0; }

   private:
    int Checked(int index) const;
    void SetChecked(int index, int check);
    void ReportTransport(int action);
    void ShowUnsetClock();
    // What a tick of the clock's timer does: the time read, the face or the
    // blink brought up to date and redrawn.
    void ReadClock();
    CWnd m_buttons[7];
    HWND m_spinEdits[2] = {};
    CString m_clockText;
    CFont m_clockFont;
    time_t m_clockTime = 0;
    int m_nClockSet = 0;
    int m_nBlink = 0;
    DECLARE_MESSAGE_MAP()
};
// Fourteen buttons over the field miniature, each making one named game
// camera current.
class QuickCameraPanel : public ControlRoomPanel {
   public:
    static constexpr int kButtons = 14;
    // Looks every camera up now: cameras added later are not seen, and a name
    // the manager does not know selects camera 0.
    QuickCameraPanel();
    ~QuickCameraPanel() override;
    int IsQuickCamera() override { return 1; }
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The camera index of a button id, -1 for any other id.
    int CameraOfButton(UINT id) const;

   private:
    HGLOBAL m_hBackground = nullptr;
    HWND m_buttons[kButtons] = {};
    int m_nCameras[kButtons] = {};
    DECLARE_MESSAGE_MAP()
};
class CameraDefinitionPanel : public ControlRoomPanel {
   public:
    int IsDefineCamera() override { return 1; }
    CameraDefinitionPanel();
    ~CameraDefinitionPanel() override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLiveCam();
    void OnLiveInput();
    void OnApply();
    // Which parts of the panel's values live input sends: the position when
    // a is nonzero, the zoom when b is positive.
    void SetLinkFlags(int a, int b);
    // Places the preview camera, or in live input sends the linked values to
    // the game's current camera.
    void ApplyCameraSettings();
    void RotateAzimuthUp();
    void RotateAzimuthDown();
    void RaiseElevation();
    void LowerElevation();
    double Azimuth() const { return m_azimuth; }
    double Elevation() const { return m_elevation; }
    bool Live() const { return m_nLive != 0; }
    bool PositionLinked() const { return m_nPositionLinked != 0; }
    bool ZoomLinked() const { return m_nZoomLinked != 0; }
    CameraPreviewView& Preview() { return m_preview; }

   private:
    static void FillBehaviourList(CWnd& list, bool targets);
    int SelectionOf(CWnd& list);
    CWnd m_rotate[4];
    HWND m_spinEdits[3] = {};
    CameraPreviewView m_preview;
    CWnd m_lists[2];
    CButton m_liveCam, m_liveInput, m_apply;
    CFont m_buttonFont, m_listFont;
    double m_radius = 3600.0;
    double m_azimuth = 1.570796326795;
    double m_elevation = 0.38397243543868;
    double m_zoomDivisor = 100.0;
    double m_zoomNumerator = 100.0;
    int m_nUserCamera = 1;
    int m_nSavedCamera = -1;
    int m_nLive = 0;
    int m_nPositionLinked = 0;
    int m_nZoomLinked = 1;
    DECLARE_MESSAGE_MAP()
};
// The stadium's video screen: its board, and a video window over it while a
// clip plays.
class StadiumVisionPanel : public ControlRoomPanel {
   public:
    StadiumVisionPanel();
    ~StadiumVisionPanel() override;
    int IsStadiumVision() override { return 1; }
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    LRESULT OnNotifyMode(WPARAM window, LPARAM mode);
    // Plays the file (the configured one when empty; a relative name is in
    // the data directory) in the video window, made when there is none.
    void PlayVideo(LPCSTR file);
    bool VideoAvailable() const { return m_bVideo; }
    HWND PlaybackWindow() const { return m_hPlayback; }
    const CString& FileName() const { return m_strFile; }

   private:
    bool m_bVideo = false;
    HWND m_hPlayback = nullptr;
    HGLOBAL m_hBackground = nullptr;
    CString m_strFile;
    DECLARE_MESSAGE_MAP()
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
    void DrawName(HDC dc, int y, const char* name, int width);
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
    LRESULT OnGetDefaultId(WPARAM wParam, LPARAM lParam);
    LPCSTR SideLabel() const { return m_side; }
    LPCSTR LateralLabel() const { return m_lateral; }

   private:
    HGLOBAL m_hBackground = nullptr;
    CButton m_apply;
    CFont m_labelFont;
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
