// The quick statistics panel: a small message board over the panels' board
// with the teams' logos and two text lines in six layouts, changing from one
// to the next through one of nine reveals over 21 ticks of a 50 ms timer.
#include <cmath>

#include "palette.h"
#include "panels.h"
#include "teamdata.h"
#include "utils.h"

namespace {

// Draws a board with logos and one or two text lines in one of kLayouts arrangements, and swaps it
// in through a reveal chosen by m_nTransition. StartTransition picks the layout and the reveal and
// starts the timer. On each tick, OnTimer asks StepShape for that step's region, clips to it and
// repaints with DrawContents, so the new contents appear only inside the growing or moving shape.
// Step 0 blacks out the panel first, and the tick after step 20 stops the timer and resets the
// step to 0. OnPaint draws the full contents unclipped.
constexpr UINT_PTR kTimer = 1;
constexpr UINT kTick = 50;
constexpr int kSteps = 20;  // steps 0-20 draw
constexpr int kLayouts = 6;
constexpr int kTransitions = 9;
constexpr double kPi = 3.14159265359;
constexpr UINT kCentred = DT_CENTER | DT_WORDBREAK;
constexpr UINT kCentredBoth = DT_CENTER | DT_VCENTER | DT_WORDBREAK;

void DrawLogo(HDC dc, HGLOBAL logo, const CRect& box)
{
    if (logo) DisplayDIBMem(dc, box.left + 2, box.top, SMLG_WIDTH, SMLG_HEIGHT, 0, 0, logo);
}

void DrawLine(HDC dc, const CString& text, CRect box, UINT format)
{
    DrawText(dc, text, -1, &box, format);
}

}  // namespace

BEGIN_MESSAGE_MAP(QuickStatsPanel, ControlRoomPanel)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

QuickStatsPanel::~QuickStatsPanel()
{
    if (m_hBackground) FreeResource(m_hBackground);
    if (m_revealed) DeleteObject(m_revealed);
}

int QuickStatsPanel::OnCreate(LPCREATESTRUCT cs)
{
    if (ControlRoomPanel::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    m_corner = std::atan2(double(h), double(w));
    // Example for a 100-pixel height: t0 = 6 and t1 = 55 give a 40-pixel logo box in each half,
    // and tc = 31 centres one in the whole height.
    const int t0 = (h - 72) / 4 - 1;
    const int t1 = h / 2 + t0 - 1;
    const int tc = (h - 36) / 2 - 1;
    m_visitorBox.SetRect(8, t0, 56, t0 + 40);
    m_homeBox.SetRect(8, t1, 56, t1 + 40);
    m_centreBox.SetRect(8, tc, 56, tc + 40);
    m_wideUpper.SetRect(4, 4, w - 4, h / 2 - 4);
    m_wideLower.SetRect(4, h / 2 + 4, w - 4, h - 4);
    m_upper.SetRect(60, 4, w - 4, h / 2 - 4);
    m_lower.SetRect(60, h / 2 + 4, w - 4, h - 4);
    m_side.SetRect(60, 4, w - 4, h - 4);

    m_hBackground = LoadPanelBoard(m_hWnd, "STAT");
    LoadTeamLogos();
    // Three rows of the 18-pixel face each, as many as a half-height box
    // holds beside a logo (the longer lines lost their fourth row).
    m_lines[1] = "Home team scored a touchdown";
    m_lines[0] = "Visitors having a bad day";
    m_font.CreateFont(18, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, "LiquidCrystal");
    return 0;
}

int QuickStatsPanel::SetLine(int line, LPCSTR text)
{
    if (line < 0 || line > 3) return 0;
    m_lines[line] = text ? text : "";
    return 1;
}

void QuickStatsPanel::StartTransition(int transition, int layout)
{
    // Ignored while a reveal is running.
    if (m_nStep > 0) return;
    // An out-of-range choice, such as -1, advances cyclically: layout 5 is followed by 0.
    m_nLayout = layout >= 0 && layout < kLayouts ? layout : (m_nLayout + 1) % kLayouts;
    m_nTransition =
        transition >= 0 && transition < kTransitions ? transition : (m_nTransition + 1) % kTransitions;
    if (m_hWnd) SetTimer(kTimer, kTick, nullptr);
}

void QuickStatsPanel::DrawContents(HDC dc)
{
    if (!dc) return;
    SelectMasterPalette(dc);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    if (m_hBackground) DisplayDIBRes(dc, 1, 0, w, h, 0, 0, m_hBackground);
    // Layouts 0 and 1 split the board into halves with a line; layouts 4 and 5 use the whole panel
    // with no logo.
    if (m_nLayout <= 1) {
        HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveToEx(dc, 0, h / 2, nullptr);
        LineTo(dc, w, h / 2);
        SelectObject(dc, pen);
    }
    if (m_nLayout == 0) {
        DrawLogo(dc, m_logos.visitor, m_visitorBox);
        DrawLogo(dc, m_logos.home, m_homeBox);
    } else if (m_nLayout == 2) {
        DrawLogo(dc, m_logos.visitor, m_centreBox);
    } else if (m_nLayout == 3) {
        DrawLogo(dc, m_logos.home, m_centreBox);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 0));
    HGDIOBJ font = m_font.m_hObject ? SelectObject(dc, m_font.m_hObject) : nullptr;
    switch (m_nLayout) {
        case 0:
            DrawLine(dc, m_lines[0], m_upper, kCentred);
            DrawLine(dc, m_lines[1], m_lower, kCentred);
            break;
        case 1:
            DrawLine(dc, m_lines[0], m_wideUpper, kCentred);
            DrawLine(dc, m_lines[1], m_wideLower, kCentred);
            break;
        case 2:
            DrawLine(dc, m_lines[0], m_side, kCentredBoth);
            break;
        case 3:
            DrawLine(dc, m_lines[1], m_side, kCentredBoth);
            break;
        case 4:
            DrawLine(dc, m_lines[0], client, kCentredBoth);
            break;
        // Layout 5 lands here, as would any value outside 0-4.
        default:
            DrawLine(dc, m_lines[1], client, kCentredBoth);
            break;
    }
    if (font) SelectObject(dc, font);
}

void QuickStatsPanel::OnPaint()
{
    CPaintDC paint(this);
    DrawContents(paint.m_hDC);
}

HRGN QuickStatsPanel::StepShape(int s) const
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // The strips of 1-4 are empty at step 0.
    const int across = s == 0 ? (w / 20) * 20 : w * (21 - s) / 20;
    const int down = s == 0 ? (h / 20) * 20 : h * (21 - s) / 20;
    // These margins shrink to 0 at step 20. With w = 200, a = 5*(20-s), so reveals 0 and 5 start
    // empty and end covering the width.
    const int a = ((w / 2) / 20) * (20 - s), b = ((h / 2) / 20) * (20 - s);
    switch (m_nTransition) {
        case 0:
            return CreateRectRgn(a, b, w - a, h - b);
        case 1:
            return CreateRectRgn((w / 20) * (20 - s), 0, across, h);
        case 2:
            return CreateRectRgn(w - across, 0, w - (w / 20) * (20 - s), h);
        case 3:
            return CreateRectRgn(0, s == 0 ? down : h * (20 - s) / 20, w, down);
        case 4:
            return CreateRectRgn(0, h - down, w, h - (h / 20) * (20 - s));
        case 5:
            return CreateRectRgn(a, 0, w - a, h);
        case 6:
            return CreateRectRgn(0, b, w, h - b);
        default: {
            // A rectangle of the panel's proportions growing while it turns.
            const int u = (w * (s + 1) / 2) / 20, v = (h * (s + 1) / 2) / 20;
            const double r = std::sqrt(double(u) * u + double(v) * v);
            const double turn = m_nTransition == 7 ? s * m_angleStep : -s * m_angleStep;
            const double sign = m_nTransition == 7 ? 1 : -1;
            // Corners sit at plus and minus the diagonal angle on each side, so the polygon is a
            // rectangle of the client's proportions. Reveal 8 mirrors the angles and turns the
            // other way.
            const double angles[4] = {m_corner, kPi - m_corner, m_corner + kPi, -m_corner};
            POINT points[4];
            for (int i = 0; i < 4; ++i) {
                const double phi = turn + sign * angles[i];
                points[i] = {int(w / 2 + r * std::cos(phi)), int(h / 2 + r * std::sin(phi))};
            }
            return CreatePolygonRgn(points, 4, ALTERNATE);
        }
    }
}

void QuickStatsPanel::OnTimer(UINT_PTR id)
{
    if (id != kTimer) return ControlRoomPanel::OnTimer(id);
    // Steps 0-20 draw, so the 22nd tick ends the reveal.
    if (m_nStep > kSteps) {
        m_nStep = 0;
        KillTimer(kTimer);
        return;
    }
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    CRect client;
    GetClientRect(&client);
    if (m_nStep == 0) {
        // Step 0 starts an empty revealed region and blacks out the panel, so the old contents
        // vanish before the shape grows.
        if (m_revealed) DeleteObject(m_revealed);
        m_revealed = CreateRectRgn(0, 0, 0, 0);
        FillSolid(dc, client, RGB(0, 0, 0));
    }
    HRGN shape = StepShape(m_nStep);
    HRGN clip = CreateRectRgn(client.left, client.top, client.right, client.bottom);
    // The box and band reveals draw only what this step adds.
    const bool adds = m_nTransition == 0 || m_nTransition >= 5;
    if (adds) {
        CombineRgn(clip, clip, m_revealed, RGN_DIFF);
        CombineRgn(m_revealed, shape, nullptr, RGN_COPY);
    }
    CombineRgn(clip, clip, shape, RGN_AND);
    SelectClipRgn(dc, clip);
    DrawContents(dc);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    DeleteObject(shape);
    // The step advances only after a successful GetDC; a tick without a DC retries the same step.
    ++m_nStep;
    ::ReleaseDC(m_hWnd, dc);
    ControlRoomPanel::OnTimer(id);
}
