// The VCR panel: a recorder's row of keys for replays, which hold their
// checked states as a recorder's keys do and report each change to the
// replay hook; two spin edits for the replay's time and frame; and a clock
// that blinks 12 : 00 AM until it is clicked and then keeps the local time.
#include <cstdio>

#include "palette.h"
#include "panels.h"
#include "plat/crt.h"
#include "quorvex32.h"

namespace {

enum Key { kStop, kRewind, kReverse, kPlay, kFastForward, kSlow, kPause, kKeys };
constexpr UINT kFirstKey = 10050;
constexpr UINT kTimeEdit = 10073;
constexpr UINT kFrameEdit = 10074;
constexpr int kKeyWidth = 22;
constexpr RECT kTimeRect{0, 95, 40, 120};
constexpr RECT kFrameRect{110, 95, 150, 120};
constexpr const char* kSpinSetting = "1:100:10:1";
constexpr RECT kClockBox{50, 50, 120, 65};
constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kBlinkPeriod = 1000;
constexpr UINT kMinute = 60000;

enum Replay { kReplayStop, kReplayRewind, kReplayReverse, kReplayPlay, kReplayFastForward };

// The recorder's face of the clock: 12-hour, midnight and noon as 12.
CString ClockFace(int hour, int minute)
{
    char text[32];
    const bool pm = hour >= 12;
    int shown = hour % 12;
    if (shown == 0) shown = 12;
    std::snprintf(text, sizeof text, pm ? "%2.2d : %2.2d PM" : "%2.2d : %2.2d AM", shown, minute);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(VcrPanel, ControlRoomPanel)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

VcrPanel::~VcrPanel()
{
    for (HWND& edit : m_spinEdits) {
        if (edit && IsWindow(edit)) ::DestroyWindow(edit);
        edit = nullptr;
    }
}

int VcrPanel::OnCreate(LPCREATESTRUCT cs)
{
    if (ControlRoomPanel::OnCreate(cs) == -1) return -1;
    for (int i = 0; i < kKeys; ++i) {
        const CRect rect(i * kKeyWidth, 1, (i + 1) * kKeyWidth, 21);
        if (!m_buttons[i].Create("CC20Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CCBS_BITMAP, rect,
                                 this, kFirstKey + UINT(i)))
            PanelWarning(m_hWnd, "VCR Button Creation Failed");
    }
    m_spinEdits[0] = CreatePanelSpinEdit(m_hWnd, kTimeEdit, kSpinSetting, kTimeRect);
    if (!m_spinEdits[0]) PanelWarning(m_hWnd, "VCR Spin Edit for TIME Creation Failed");
    m_spinEdits[1] = CreatePanelSpinEdit(m_hWnd, kFrameEdit, kSpinSetting, kFrameRect);
    if (!m_spinEdits[1]) PanelWarning(m_hWnd, "VCR Spin Edit for FRAME Creation Failed");
    // The recorder's face fits its box only in the narrow face.
    CreatePanelSmallFont(m_clockFont);
    m_clockTime = plat_time(nullptr);
    ShowUnsetClock();
    return 0;
}

void VcrPanel::ShowUnsetClock()
{
    m_nClockSet = 0;
    m_clockText = ClockFace(0, 0);
    SetTimer(kClockTimer, kBlinkPeriod, nullptr);
}

int VcrPanel::Checked(int index) const
{
    return m_buttons[index].m_hWnd &&
           ::SendMessage(m_buttons[index].m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void VcrPanel::SetChecked(int index, int check)
{
    if (m_buttons[index].m_hWnd) ::SendMessage(m_buttons[index].m_hWnd, BM_SETCHECK, WPARAM(check), 0);
}

void VcrPanel::ClearTransportButtons()
{
    for (int key = kRewind; key <= kFastForward; ++key) SetChecked(key, 0);
}

// Play and reverse play go on at the speed slow and pause choose.
void VcrPanel::ReportTransport(int action)
{
    ReplayAction(action, Checked(kPause), Checked(kSlow));
}

BOOL VcrPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == kTimeEdit || id == kFrameEdit) return TRUE;  // nothing reads them yet
    if (id < kFirstKey || id >= kFirstKey + kKeys) return ControlRoomPanel::OnCommand(wParam, lParam);
    const int key = int(id - kFirstKey);
    switch (key) {
        case kStop:
            ClearTransportButtons();
            ReplayAction(kReplayStop, 0, 0);
            break;
        case kRewind:
        case kFastForward:
            // Winding runs at full speed: slow and pause let go.
            ClearTransportButtons();
            SetChecked(kPause, 0);
            SetChecked(kSlow, 0);
            SetChecked(key, 1);
            ReplayAction(key == kRewind ? kReplayRewind : kReplayFastForward, 0, 0);
            break;
        case kReverse:
        case kPlay:
            ClearTransportButtons();
            SetChecked(key, 1);
            ReportTransport(key == kReverse ? kReplayReverse : kReplayPlay);
            break;
        default:  // slow, pause: ignored while winding
            if (!Checked(kRewind) && !Checked(kFastForward)) SetChecked(key, !Checked(key));
            if (Checked(kReverse)) ReportTransport(kReplayReverse);
            if (Checked(kPlay)) ReportTransport(kReplayPlay);
            break;
    }
    return TRUE;
}

void VcrPanel::OnTimer(UINT_PTR id)
{
    ReadClock();
    ControlRoomPanel::OnTimer(id);
}

void VcrPanel::ReadClock()
{
    m_clockTime = plat_time(nullptr);
    if (m_nClockSet) {
        if (const struct tm* local = plat_localtime(&m_clockTime))
            m_clockText = ClockFace(local->tm_hour, local->tm_min);
    } else {
        m_nBlink = !m_nBlink;
    }
    InvalidateRect(&kClockBox, TRUE);
}

void VcrPanel::OnLButtonDown(UINT flags, CPoint pt)
{
    // The box's own edges are outside it.
    if (pt.x > kClockBox.left && pt.x < kClockBox.right && pt.y > kClockBox.top && pt.y < kClockBox.bottom) {
        KillTimer(kClockTimer);
        if (m_nClockSet) {
            ShowUnsetClock();
        } else {
            m_nClockSet = 1;
            SetTimer(kClockTimer, kMinute, nullptr);
            m_nBlink = 1;
            ReadClock();
        }
    }
    ControlRoomPanel::OnLButtonDown(flags, pt);
}

void VcrPanel::OnPaint()
{
    CPaintDC paint(this);
    HDC dc = paint.m_hDC;
    if (!dc) return;
    SelectMasterPalette(dc);
    SetBkMode(dc, TRANSPARENT);
    FillSolid(dc, kClockBox, RGB(10, 10, 10));
    SetTextColor(dc, RGB(200, 200, 200));
    if (m_nBlink) {
        HGDIOBJ old = m_clockFont.m_hObject ? SelectObject(dc, m_clockFont.m_hObject) : nullptr;
        TextOut(dc, kClockBox.left, kClockBox.top, m_clockText, m_clockText.GetLength());
        if (old) SelectObject(dc, old);
    }
    SetTextColor(dc, RGB(255, 255, 0));
    TextOut(dc, 0, 80, "Time", 4);
    TextOut(dc, 110, 80, "Frame", 5);
}
