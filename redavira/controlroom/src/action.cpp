// The base of the switchable panels: a 2-pixel green frame in the non-client
// area, a dark background, the master palette and a popup menu of the panel
// types the mode allows; choosing one replaces the panel in its slot.
#include "palette.h"
#include "panels.h"
#include "quorvex32.h"

namespace {

// OnNcCalcSize shrinks the client area by this on every side and DrawPaneBorder draws this many
// one-pixel frames, so changing it moves both together; the client area never overlaps the border.
constexpr int kFrameWidth = 2;
constexpr int kSmallFontHeight = 14;
constexpr int kSmallFontWidth = 6;
constexpr int kListFontHeight = 16;
// The mode number itself picks the row, so the row order must follow the CRMODE numbers; unused
// entries of a row are zero and are ignored through kModeTypeCounts.
constexpr int kModeTypes[][8] = {
    {PANEL_RADAR, PANEL_VCR, PANEL_QUICK_CAMERA},
    {PANEL_RADAR, PANEL_VCR, PANEL_QUICK_CAMERA, PANEL_DEFINE_CAMERA, PANEL_STADIUM_VISION, PANEL_QUICK_STATS,
     PANEL_DETAIL_SCORE},
    {PANEL_RADAR, PANEL_VCR, PANEL_QUICK_CAMERA, PANEL_DEFINE_CAMERA, PANEL_STADIUM_VISION, PANEL_QUICK_STATS,
     PANEL_DETAIL_SCORE, PANEL_GAME_SCORE},
    {PANEL_RADAR, PANEL_VCR, PANEL_QUICK_CAMERA, PANEL_SET_BALL},
    {PANEL_RADAR, PANEL_VCR, PANEL_QUICK_CAMERA, PANEL_DEFINE_CAMERA},
};
// How many entries of each kModeTypes row are real, e.g. 4 for the row holding PANEL_SET_BALL; a
// count larger than its row's list would hand out zero types.
constexpr int kModeTypeCounts[] = {3, 7, 8, 4, 4};
// Indexed by type minus PANEL_TYPE_FIRST, so this order must follow the panel type numbers.
constexpr const char* kCaptions[] = {"RADAR",          "VCR",         "QUICK CAMERA", "DEFINE CAMERA",
                                     "STADIUM VISION", "QUICK STATS", "DETAIL SCORE", "GAME SCORE",
                                     "SET BALL"};

}  // namespace

LPCSTR PanelTypeCaption(int type)
{
    // E.g. type 602 is index 2, "QUICK CAMERA"; any type outside the range gives NULL rather than
    // reading past the table.
    return type >= PANEL_TYPE_FIRST && type <= PANEL_TYPE_LAST ? kCaptions[type - PANEL_TYPE_FIRST] : nullptr;
}

PanelTypeList PanelTypesOfMode(int mode)
{
    // Any mode outside the range falls back to row 0, the three panels every mode offers.
    int row = mode >= CRMODE_EXHIBITION && mode <= CRMODE_HIGHLIGHT ? mode : 0;
    return {kModeTypes[row], kModeTypeCounts[row]};
}

bool PanelTypeAllowed(int mode, int type)
{
    PanelTypeList list = PanelTypesOfMode(mode);
    // A linear search over at most eight types.
    for (int i = 0; i < list.count; ++i)
        if (list.types[i] == type) return true;
    return false;
}

HWND CreatePanelSpinEdit(HWND panel, UINT id, LPCSTR setting, const RECT& rect)
{
    // The setting string becomes the window text, which the spin edit class reads as its limits;
    // the id is the child id its notifications carry.
    return CreateWindow("CC20SpinEdit", setting, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CCSES_FORMAT, rect.left,
                        rect.top, rect.right - rect.left, rect.bottom - rect.top, panel,
                        reinterpret_cast<HMENU>(UINT_PTR(id)), AfxGetInstanceHandle(), nullptr);
}

void PanelWarning(HWND panel, LPCSTR text)
{
    MessageBox(panel, text, "Warning", MB_ICONWARNING);
}

BOOL CreatePanelSmallFont(CFont& font)
{
    return font.CreateFont(kSmallFontHeight, kSmallFontWidth, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0,
                           "System");
}

BOOL CreatePanelListFont(CFont& font)
{
    return font.CreateFont(kListFontHeight, kSmallFontWidth, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0,
                           "System");
}

ControlRoomPanel* MakePanel(int type)
{
    switch (type) {
        case PANEL_RADAR:
            return new RadarPanel;
        case PANEL_VCR:
            return new VcrPanel;
        case PANEL_QUICK_CAMERA:
            return new QuickCameraPanel;
        case PANEL_DEFINE_CAMERA:
            return new CameraDefinitionPanel;
        case PANEL_STADIUM_VISION:
            return new StadiumVisionPanel;
        case PANEL_QUICK_STATS:
            return new QuickStatsPanel;
        case PANEL_DETAIL_SCORE:
            return new DetailScorePanel;
        case PANEL_GAME_SCORE:
            return new GameScorePanel;
        case PANEL_SET_BALL:
            return new SetBallPanel;
        default:
            return nullptr;
    }
}

// Focus gained and focus lost share one handler, since either only changes the border colour.
BEGIN_MESSAGE_MAP(ControlRoomPanel, RoomPane)
ON_WM_RBUTTONDOWN()
ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
ON_MESSAGE(WM_SETFOCUS, OnFocusChange)
ON_MESSAGE(WM_KILLFOCUS, OnFocusChange)
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_CTLCOLOR()
ON_WM_CREATE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

ControlRoomPanel::ControlRoomPanel()
{
    // On failure m_hMenu stays NULL; every later menu use checks it, so the panel works without a
    // menu.
    if (!m_menu.CreatePopupMenu())
        MessageBox(nullptr, "PopUp Menu Creation Failed", "Action", MB_ICONEXCLAMATION);
}

// Dispatches to the virtual predicates, so only the subclass that overrides a predicate answers 1
// for its own type.
int ControlRoomPanel::IsType(int type)
{
    switch (type) {
        case PANEL_RADAR:
            return IsRadar();
        case PANEL_VCR:
            return IsVcr();
        case PANEL_QUICK_CAMERA:
            return IsQuickCamera();
        case PANEL_DEFINE_CAMERA:
            return IsDefineCamera();
        case PANEL_STADIUM_VISION:
            return IsStadiumVision();
        case PANEL_QUICK_STATS:
            return IsQuickStats();
        case PANEL_DETAIL_SCORE:
            return IsDetailScore();
        case PANEL_GAME_SCORE:
            return IsGameScore();
        case PANEL_SET_BALL:
            return IsSetBall();
        default:
            return 0;
    }
}

void ControlRoomPanel::BuildPanelMenu(int mode)
{
    // Rebuilding from empty keeps the menu in step with a mode change; deleting position 0 until
    // none remain clears it.
    if (!m_menu.m_hMenu) return;
    while (m_menu.GetMenuItemCount() > 0) m_menu.DeleteMenu(0, MF_BYPOSITION);
    PanelTypeList list = PanelTypesOfMode(mode);
    for (int i = 0; i < list.count; ++i)
        m_menu.AppendMenu(MF_OWNERDRAW, UINT_PTR(list.types[i]), PanelTypeCaption(list.types[i]));
}

void ControlRoomPanel::CheckPanelItem(int type, int flag)
{
    // Looked up by command id, which is the panel type number the menu was built with.
    if (m_menu.m_hMenu) m_menu.CheckMenuItem(UINT(type), MF_BYCOMMAND | (flag ? MF_CHECKED : MF_UNCHECKED));
}

BOOL ControlRoomPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    // Only menu choices carry ids in the panel type range; other ids, such as those of a
    // subclass's controls, go to CWnd.
    if (id >= PANEL_TYPE_FIRST && id <= PANEL_TYPE_LAST) {
        // This panel may be deleted by the replacement: nothing of it is
        // touched afterwards.
        ControlRoomCommand(CRTARGET_FRAME, CRCMD_REPLACE_PANEL, WPARAM(m_nSlot), LPARAM(id));
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

int ControlRoomPanel::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    CClientDC dc(this);
    // The master palette must be selected before a PALETTEINDEX brush is made, or the index would
    // not map to the panel colours.
    SelectMasterPalette(dc.m_hDC);
    if (!m_brush.m_hObject) m_brush.CreateSolidBrush(PALETTEINDEX(6));
    return 0;
}

void ControlRoomPanel::OnRButtonDown(UINT flags, CPoint pt)
{
    ClientToScreen(&pt);
    // The panel owns the popup, so a chosen type arrives as WM_COMMAND at OnCommand.
    if (m_menu.m_hMenu) m_menu.TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
    CWnd::OnRButtonDown(flags, pt);
}

// Shift+F10 or the menu key on the panel, or on a button of it: the panel
// menu at the panel's top-left corner, worked with the arrows and Return.
// (A right click opens it at the mouse, above.)
LRESULT ControlRoomPanel::OnContextMenu(WPARAM, LPARAM)
{
    CPoint corner(0, 0);
    ClientToScreen(&corner);
    if (m_menu.m_hMenu) m_menu.TrackPopupMenu(0, corner.x, corner.y, this);
    return 0;
}

// A panel with the keyboard itself (F6 reached it, and it has no controls)
// shows it in its border.
LRESULT ControlRoomPanel::OnFocusChange(WPARAM, LPARAM)
{
    // A region of 1 repaints the whole non-client area, redrawing the border in its new colour.
    SendMessage(WM_NCPAINT, 1, 0);
    return 0;
}

void ControlRoomPanel::OnNcPaint()
{
    // Two one-pixel frames, so the green border is two pixels wide on every
    // side, wholly inside the window; yellow while the panel has the keys.
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(&rect);
    // Window coordinates start at the window's top-left corner, so the rectangle is shifted to
    // origin zero for the window DC.
    rect.OffsetRect(-rect.left, -rect.top);
    // Only focus on the panel itself lights the border; focus on one of its controls leaves it
    // green.
    DrawPaneBorder(dc.m_hDC, rect, ::GetFocus() == m_hWnd);
}

void DrawPaneBorder(HDC dc, RECT rect, bool keys)
{
    CBrush brush(keys ? RGB(255, 255, 0) : RGB(0, 255, 0));
    // Each pass draws one frame then moves inward by one pixel, e.g. 2 passes give a 2-pixel
    // border.
    for (int i = 0; i < kFrameWidth; ++i) {
        ::FrameRect(dc, &rect, (HBRUSH)brush.m_hObject);
        ::InflateRect(&rect, -1, -1);
    }
}

void ControlRoomPanel::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    ::InflateRect(&params->rgrc[0], -kFrameWidth, -kFrameWidth);
}

HBRUSH ControlRoomPanel::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    SelectMasterPalette(dc->m_hDC);
    // Controls get the same palette background as the brush returned below, so their text cells
    // match the panel.
    dc->SetBkColor(PALETTEINDEX(6));
    dc->SetTextColor(PALETTEINDEX(0));
    if (!m_brush.m_hObject) m_brush.CreateSolidBrush(PALETTEINDEX(6));
    return (HBRUSH)m_brush.m_hObject;
}

BOOL ControlRoomPanel::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The whole client area is filled before the base erase runs.
    FillSolid(dc->m_hDC, client, RGB(15, 5, 5));
    return CWnd::OnEraseBkgnd(dc);
}
