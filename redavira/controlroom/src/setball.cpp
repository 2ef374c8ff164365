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

// Typing in the fields. They show a number read from the side named beside
// them and take no text of their own (the spin edit's field is read-only
// when its parent words its numbers), so digits are read here: a digit is
// added to the number shown, or starts it again when the number would pass
// the field's largest (50 yards, 20 feet) or the whole of it was selected;
// Backspace drops the last digit. The number stays on the side shown. A digit
// that throws away digits typed before it (the 0 of a 60 typed in the yards)
// beeps, as a field refusing a key does: what was typed did not go in.
WNDPROC gFieldProc = nullptr;
// Kept on the panel: the field last typed into and the value its digits made
// (plus one, so that 0 is no value), until it changes otherwise (its arrows,
// another field).
constexpr char kTypedField[] = "TypedField";
constexpr char kTypedValue[] = "TypedValue";

LRESULT CALLBACK TypedField(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND spin = GetParent(edit);
    const bool digit = wParam >= '0' && wParam <= '9';
    if (message != WM_CHAR || !(digit || wParam == VK_BACK) || !spin)
        return CallWindowProc(gFieldProc, edit, message, wParam, lParam);
    // Yards run 0-100 and read 0-50 from either goal; feet run 0-40 and
    // read 20-0 on the left, 0-20 on the right.
    const bool yards = GetDlgCtrlID(spin) == int(kYardEdit);
    const int largest = yards ? kMidfieldYard : kCentreFeet;
    const int value = int(SendMessage(spin, CWM_GETVALUE, 0, 0));
    const bool lowSide = value <= largest;
    const int shown =
        yards ? (lowSide ? value : 2 * largest - value) : (lowSide ? largest - value : value - largest);
    DWORD from = 0, to = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    const bool whole = to > from && int(to - from) >= GetWindowTextLength(edit);
    int typed = shown;
    if (wParam == VK_BACK) {
        typed = whole ? 0 : shown / 10;
    } else {
        const int d = int(wParam - '0');
        const bool passes = shown * 10 + d > largest;
        typed = whole || passes ? d : shown * 10 + d;
        const HWND panel = GetParent(spin);
        const bool typedLast = GetProp(panel, kTypedField) == edit &&
                               reinterpret_cast<INT_PTR>(GetProp(panel, kTypedValue)) == value + 1;
        if (passes && !whole && typedLast) MessageBeep(0);
    }
    const int next =
        yards ? (lowSide ? typed : 2 * largest - typed) : (lowSide ? largest - typed : largest + typed);
    SendMessage(spin, CWM_SETVALUE, WPARAM(next), 0);
    SetProp(GetParent(spin), kTypedField, edit);
    SetProp(GetParent(spin), kTypedValue, reinterpret_cast<HANDLE>(INT_PTR(next) + 1));
    const int length = GetWindowTextLength(edit);
    SendMessage(edit, EM_SETSEL, WPARAM(length), LPARAM(length));
    return 0;
}

void TakeDigits(HWND spin)
{
    for (HWND child = spin ? GetWindow(spin, GW_CHILD) : nullptr; child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = "";
        GetClassName(child, name, sizeof name);
        if (lstrcmpi(name, "EDIT") != 0) continue;
        WNDPROC was = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TypedField)));
        if (was && was != TypedField) gFieldProc = was;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(SetBallPanel, ControlRoomPanel)
ON_WM_PAINT()
ON_WM_CREATE()
ON_COMMAND(kApply, OnApply)
ON_MESSAGE(DM_GETDEFID, OnGetDefaultId)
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
    if (!m_apply.Create("Apply", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 120, 50, 140), this, kApply))
        PanelWarning(m_hWnd, "Cannot create OK button");
    m_yardEdit = CreatePanelSpinEdit(m_hWnd, kYardEdit, "0:100:50:1", RECT{55, 75, 95, 100});
    if (!m_yardEdit) PanelWarning(m_hWnd, "SETBALL Spin Edit for Y Creation Failed");
    m_feetEdit = CreatePanelSpinEdit(m_hWnd, kFeetEdit, "0:40:20:1", RECT{55, 105, 95, 130});
    if (!m_feetEdit) PanelWarning(m_hWnd, "VCR Spin Edit for FRAME Creation Failed");
    TakeDigits(m_yardEdit);
    TakeDigits(m_feetEdit);
    CreatePanelSmallFont(m_labelFont);
    // Tab goes from the yard line to the feet and then to Apply.
    if (m_apply.m_hWnd)
        ::SetWindowPos(m_apply.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

// Return in the fields applies the spot, as the panel's default button.
LRESULT SetBallPanel::OnGetDefaultId(WPARAM, LPARAM)
{
    return MAKELONG(kApply, DC_HASDEFID);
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
    // The labels in the panels' narrow face: in the stock face (8 pixels a
    // letter) "Offense" and "Defense" ran under the yard line's field at 55.
    HGDIOBJ was = m_labelFont.m_hObject ? SelectObject(dc, m_labelFont.m_hObject) : nullptr;
    Label(dc, 0, 75, m_side);
    Label(dc, 97, 75, "Yards");
    Label(dc, 97, 105, "Feet on");
    Label(dc, 97, 120, m_lateral);
    if (was) SelectObject(dc, was);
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
