// The ball placer: two spin edits that read like the field's markings (yard
// line 0-50 on the offense's side, then 49 down to 0 on the defense's; 20
// feet left through 0 to 20 feet right) and "Apply", which hands the spot to
// the rules for the next practice play.
#include <cstdio>
#include <cstdlib>

#include "palette.h"
#include "panels.h"
#include "quorvex32.h"
#include "rules.h"
#include "utils.h"

namespace {

constexpr UINT kApply = 10093;
constexpr UINT kYardEdit = 10076;
constexpr UINT kFeetEdit = 10075;
constexpr int kFieldPicture = 9904;
constexpr int kInchesPerYard = 36;
constexpr int kInchesPerFoot = 12;
constexpr int kMidfieldYard = 50;
constexpr int kCentreFeet = 20;
constexpr RECT kSideLabel{0, 75, 55, 95};
constexpr RECT kLateralLabel{97, 120, 147, 140};

void Label(HDC dc, int x, int y, const char* text)
{
    TextOut(dc, x, y, text, lstrlen(text));
}

}  // namespace

BEGIN_MESSAGE_MAP(SetBallPanel, ControlRoomPanel)
ON_WM_PAINT()
ON_WM_CREATE()
ON_COMMAND(kApply, OnApply)
END_MESSAGE_MAP()

SetBallPanel::~SetBallPanel()
{
    if (m_hBackground) FreeResource(m_hBackground);
}

int SetBallPanel::OnCreate(LPCREATESTRUCT cs)
{
    if (ControlRoomPanel::OnCreate(cs) == -1) return -1;
    m_hBackground = LoadDIBRes(AfxGetInstanceHandle(), MAKEINTRESOURCE(kFieldPicture));
    if (!m_hBackground)
        MessageBox(m_hWnd, "Cannot show field", "SETBALL", MB_OK);
    else if (auto* picture = static_cast<LPBITMAPINFOHEADER>(LockResource(m_hBackground)))
        NormalizeColorTableRes(picture);
    if (!m_apply.Create("Apply", WS_CHILD | WS_VISIBLE, CRect(10, 120, 50, 140), this, kApply))
        PanelWarning(m_hWnd, "Cannot create OK button");
    m_yardEdit = CreatePanelSpinEdit(m_hWnd, kYardEdit, "0:100:50:1", RECT{55, 75, 95, 100});
    if (!m_yardEdit) PanelWarning(m_hWnd, "SETBALL Spin Edit for Y Creation Failed");
    m_feetEdit = CreatePanelSpinEdit(m_hWnd, kFeetEdit, "0:40:20:1", RECT{55, 105, 95, 130});
    if (!m_feetEdit) PanelWarning(m_hWnd, "VCR Spin Edit for FRAME Creation Failed");
    return 0;
}

void SetBallPanel::OnPaint()
{
    CPaintDC paint(this);
    HDC dc = paint.m_hDC;
    if (!dc) return;
    CRect client = DrawPanelPicture(m_hWnd, dc, m_hBackground, 0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 0));
    DrawText(dc, "Set Ball Location", -1, &client, DT_CENTER);
    Label(dc, 0, 75, m_side);
    Label(dc, 97, 75, "Yards");
    Label(dc, 97, 105, "Feet on");
    Label(dc, 97, 120, m_lateral);
}

BOOL SetBallPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id != kYardEdit && id != kFeetEdit) return ControlRoomPanel::OnCommand(wParam, lParam);
    auto* text = reinterpret_cast<char*>(lParam);
    if (HIWORD(wParam) != CWN_FORMAT || !text) return 1;
    // The spin edit's buffer is 32 bytes; what is written back is shown.
    constexpr size_t kBuffer = 32;
    const int value = std::atoi(text);
    if (id == kFeetEdit) {
        m_nFeet = value;
        m_lateral = value <= kCentreFeet ? "Left" : "Right";
        std::snprintf(text, kBuffer, "%d", value <= kCentreFeet ? kCentreFeet - value : value - kCentreFeet);
        InvalidateRect(&kLateralLabel, TRUE);
    } else {
        m_nYardLine = value;
        m_side = value <= kMidfieldYard ? "Offense" : "Defense";
        if (value > kMidfieldYard) std::snprintf(text, kBuffer, "%d", 2 * kMidfieldYard - value);
        InvalidateRect(&kSideLabel, TRUE);
    }
    return 1;
}

void SetBallPanel::OnApply()
{
    SetPendingBallSpot(kInchesPerFoot * m_nFeet - kInchesPerFoot * kCentreFeet,
                       kInchesPerYard * m_nYardLine - kInchesPerYard * kMidfieldYard);
}
