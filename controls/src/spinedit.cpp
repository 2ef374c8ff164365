// CC20SpinEdit: a number field made of an edit child and a half-size
// vertical scroll bar in its right frame. The range, value and step come
// from the creation text ("min:max:value:step").
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace quorvex {

namespace {

// kShown: the value the field last showed by itself, which an empty entry
// stands for while it is being typed.
enum Slot { kEdit, kMin, kValue, kMax, kShowMin, kShowMax, kStep, kScroll, kShown };
constexpr int kEditId = 100, kScrollId = 101;
constexpr UINT_PTR kChangeTimer = 9910;
constexpr UINT kChangeDelay = 150;
constexpr int kShownSize = 32;

// The creation text of the spin edit made last, and the guard of the
// update step against its own re-showing.
char gCreationText[256];
bool gUpdating = false;
// Set while a left field shows its value again: that showing is no change.
bool gReshowing = false;
// The edit a click has just given the focus to, until the button comes up.
HWND gClickedInto = nullptr;

LONG_PTR Get(HWND hwnd, int slot)
{
    return GetSlot(hwnd, 0, slot);
}
void Set(HWND hwnd, int slot, LONG_PTR value)
{
    SetSlot(hwnd, 0, slot, value);
}
HWND Edit(HWND hwnd)
{
    return reinterpret_cast<HWND>(Get(hwnd, kEdit));
}
bool Formatted(HWND hwnd)
{
    return GetWindowLong(hwnd, GWL_STYLE) & CCSES_FORMAT;
}
int HalfSize()
{
    return Defaults().nScrollbarHalfSize;
}

// Leading digits with an optional sign, kept within 32 bits.
long ParseNumber(const char* text)
{
    long long v = std::strtoll(text, nullptr, 10);
    return long(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// The text value v is shown as; false when the parent destroyed the control
// while formatting it.
bool Format(HWND hwnd, LONG_PTR value, char (&buffer)[kShownSize])
{
    int64_t range = Get(hwnd, kMax) - Get(hwnd, kMin);
    int64_t shown = (int64_t(value) - Get(hwnd, kMin)) * (Get(hwnd, kShowMax) - Get(hwnd, kShowMin)) /
                        (range ? range : 1) +
                    Get(hwnd, kShowMin);
    std::snprintf(buffer, sizeof buffer, "%d", int(std::clamp<int64_t>(shown, INT32_MIN, INT32_MAX)));
    if (Formatted(hwnd)) {
        SendMessage(GetParent(hwnd), WM_COMMAND, MAKELONG(GetDlgCtrlID(hwnd), CWN_FORMAT),
                    reinterpret_cast<LPARAM>(buffer));
        buffer[kShownSize - 1] = 0;
        if (!IsWindow(hwnd)) return false;
    }
    return true;
}

void Show(HWND hwnd, LONG_PTR value)
{
    char buffer[kShownSize];
    if (Format(hwnd, value, buffer)) SetWindowText(Edit(hwnd), buffer);
}

void Store(HWND hwnd, LONG_PTR value)
{
    Set(hwnd, kValue, value);
    Set(hwnd, kShown, value);
    Show(hwnd, value);
}

// The value the edit's text stands for. Computed in 64 bits: the text
// times the step and the range can pass 32 bits.
LONG_PTR Parse(HWND hwnd)
{
    char text[10];
    WindowText(Edit(hwnd), text, int(sizeof text));
    int64_t sign = text[0] == '-' ? -1 : 1;
    int64_t n = ParseNumber(text);
    int64_t step = Get(hwnd, kStep);
    int64_t t = sign * std::llabs(n * step);
    int64_t showMin = Get(hwnd, kShowMin), span = Get(hwnd, kShowMax) - showMin;
    int64_t divisor = span * step;
    int64_t v = (t - showMin * step) * (Get(hwnd, kMax) - Get(hwnd, kMin)) / (divisor ? divisor : 1);
    return LONG_PTR((v & 0xFFFF) + Get(hwnd, kMin));
}

LONG_PTR Clamp(HWND hwnd, LONG_PTR v)
{
    return std::clamp(v, Get(hwnd, kMin), std::max(Get(hwnd, kMin), Get(hwnd, kMax)));
}

// A person is typing while the edit has the focus: the text is then theirs
// and is not rewritten under the caret.
bool Typing(HWND hwnd)
{
    HWND edit = Edit(hwnd);
    return edit && GetFocus() == edit;
}

// A typed text stands for a number when it starts with digits, after an
// optional sign; an empty field or a lone sign does not.
bool HoldsNumber(HWND hwnd)
{
    char text[10];
    WindowText(Edit(hwnd), text, int(sizeof text));
    const char* digits = text + (text[0] == '-' ? 1 : 0);
    return *digits >= '0' && *digits <= '9';
}

// A left field shows its value again (a typed entry that stood for no
// number, or one beyond the range, gives way to the value it left).
void ShowLeftValue(HWND hwnd)
{
    char shown[kShownSize], text[kShownSize];
    Set(hwnd, kShown, Get(hwnd, kValue));
    if (!Format(hwnd, Get(hwnd, kValue), shown)) return;
    WindowText(Edit(hwnd), text, int(sizeof text));
    if (std::strcmp(shown, text) == 0) return;
    gReshowing = true;
    SetWindowText(Edit(hwnd), shown);
    gReshowing = false;
}

LRESULT CALLBACK SpinEditChildProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);

LRESULT OnCreate(HWND hwnd, LPARAM lParam)
{
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    std::snprintf(gCreationText, sizeof gCreationText, "%s", cs->lpszName ? cs->lpszName : "");
    char work[sizeof gCreationText];
    std::memcpy(work, gCreationText, sizeof work);
    long fields[4] = {0, 0, 0, 0};
    int count = 0;
    for (char* token = std::strtok(work, " \t:,"); token && count < 4; token = std::strtok(nullptr, " \t:,"))
        fields[count++] = ParseNumber(token);
    long lo = fields[0], hi = fields[1], value = fields[2], step = fields[3];
    if (lo == hi) {
        lo = 0;
        hi = 100;
        value = 0;
    }
    if (step == 0) step = 1;
    Set(hwnd, kMin, lo);
    Set(hwnd, kMax, hi);
    Set(hwnd, kValue, value);
    Set(hwnd, kStep, step);
    Set(hwnd, kShowMin, lo);
    Set(hwnd, kShowMax, hi);
    auto inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(hwnd, GWL_HINSTANCE));
    DWORD editStyle = WS_CHILD | WS_VISIBLE | (Formatted(hwnd) ? ES_READONLY : 0);
    HWND edit = CreateWindowEx(0, "EDIT", "", editStyle, 0, 0, 0, 0, hwnd,
                               reinterpret_cast<HMENU>(INT_PTR(kEditId)), inst, nullptr);
    if (!edit) return -1;
    SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SpinEditChildProc));
    Set(hwnd, kEdit, reinterpret_cast<LONG_PTR>(edit));
    Show(hwnd, value);
    HWND bar = CreateWindowEx(0, "CC20Scroll", "", WS_CHILD | CCSBS_INFRAME | CCSBS_HALFSIZE | SBS_VERT, 0, 0,
                              0, 0, hwnd, reinterpret_cast<HMENU>(INT_PTR(kScrollId)), inst, nullptr);
    Set(hwnd, kScroll, reinterpret_cast<LONG_PTR>(bar));
    SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, 2 * HalfSize(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void Step(HWND hwnd, int code)
{
    if (HWND edit = Edit(hwnd)) SetFocus(edit);
    LONG_PTR v = Get(hwnd, kValue), s = Get(hwnd, kStep), lo = Get(hwnd, kMin), hi = Get(hwnd, kMax);
    switch (code) {
        case SB_LINEUP:
            v = v + s < hi ? v + s : hi;
            break;
        case SB_LINEDOWN:
            v = v - s > lo ? v - s : lo;
            break;
        case SB_PAGEUP:
            v = v + 10 * s < hi ? v + 10 * s : hi;
            break;
        case SB_PAGEDOWN:
            v = v - 10 * s > lo ? v - 10 * s : lo;
            break;
        case SB_TOP:
            if (v == lo) return;
            v = lo;
            break;
        case SB_BOTTOM:
            if (v == hi) return;
            v = hi;
            break;
    }
    Store(hwnd, v);
}

void OnEditNotice(HWND hwnd, int code)
{
    switch (code) {
        case EN_CHANGE:
            if (Formatted(hwnd) || gReshowing) return;
            if (Typing(hwnd)) {
                // What is typed counts once it is a number, held to the
                // range; an empty field stands for the value it showed.
                const bool number = HoldsNumber(hwnd);
                const LONG_PTR v = number ? Clamp(hwnd, Parse(hwnd)) : Get(hwnd, kShown);
                if (!number && v == Get(hwnd, kValue)) return;
                Set(hwnd, kValue, v);
            } else {
                Set(hwnd, kValue, Parse(hwnd));
            }
            SetTimer(hwnd, kChangeTimer, kChangeDelay, nullptr);
            return;
        case EN_UPDATE: {
            if (Formatted(hwnd) || gUpdating || Typing(hwnd)) return;
            gUpdating = true;
            LONG_PTR v = Parse(hwnd), c = Clamp(hwnd, v);
            if (c != v || gCreationText[0] == 0) Store(hwnd, c);
            gUpdating = false;
            return;
        }
        case EN_SETFOCUS:
            Set(hwnd, kShown, Get(hwnd, kValue));
            SendMessage(Edit(hwnd), EM_SETSEL, 0, -1);
            return;
        case EN_KILLFOCUS:
            if (!Formatted(hwnd)) ShowLeftValue(hwnd);
            return;
    }
}

LRESULT SetRange(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    LONG_PTR v = int(wParam) == -1 ? Get(hwnd, kValue) : LONG_PTR(int(wParam));
    LONG_PTR lo = LOWORD(lParam), hi = HIWORD(lParam);
    if (lo == hi) ++hi;
    Set(hwnd, kMin, lo);
    Set(hwnd, kMax, hi);
    Set(hwnd, kShowMin, lo);
    Set(hwnd, kShowMax, hi);
    Set(hwnd, kStep, 1);
    v = Clamp(hwnd, v);
    if (v != Get(hwnd, kValue)) {
        Store(hwnd, v);
        PostMessage(GetParent(hwnd), WM_COMMAND, MAKELONG(GetDlgCtrlID(hwnd), CWN_CHANGE),
                    reinterpret_cast<LPARAM>(hwnd));
    }
    return v;
}

bool Accepted(WPARAM ch)
{
    return (ch >= '0' && ch <= '9') || ch == VK_BACK || ch == '-' || ch == '.';
}

// The edit takes digits and signs only, and hands the keys that step the
// value to the spin edit. Home and End stay the edit's: they move the caret
// in what is being typed.
LRESULT CALLBACK SpinEditChildProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND spin = GetParent(edit);
    // The spin edit answers for its field, so whoever holds the spin (a
    // dialog, a grid with it in place) decides what its keys are.
    if (msg == WM_GETDLGCODE) return SendMessage(spin, msg, wParam, lParam);
    if (msg == WM_CHAR && !Accepted(wParam)) {
        MessageBeep(0);
        return 0;
    }
    // A click that brings the focus, or a double click, selects the whole
    // number, so what is typed next replaces it; a drag keeps what it
    // selected.
    if (msg == WM_LBUTTONDBLCLK) {
        LRESULT r = CallWindowProc(EditClassProc(), edit, msg, wParam, lParam);
        if (IsWindow(edit)) gClickedInto = edit;
        return r;
    }
    if (msg == WM_LBUTTONDOWN && GetFocus() != edit) {
        LRESULT r = CallWindowProc(EditClassProc(), edit, msg, wParam, lParam);
        if (IsWindow(edit) && GetFocus() == edit) gClickedInto = edit;
        return r;
    }
    if (msg == WM_LBUTTONUP && gClickedInto == edit) {
        gClickedInto = nullptr;
        LRESULT r = CallWindowProc(EditClassProc(), edit, msg, wParam, lParam);
        DWORD from = 0, to = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        if (from == to) SendMessage(edit, EM_SETSEL, 0, -1);
        return r;
    }
    if (msg == WM_KEYDOWN) {
        struct {
            WPARAM key;
            int code;
        } static constexpr kSteps[] = {
            {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_UP, SB_LINEUP}, {VK_DOWN, SB_LINEDOWN}};
        if (wParam == VK_ESCAPE) {
            SendMessage(spin, WM_KEYDOWN, VK_ESCAPE, 0);
            return 0;
        }
        for (const auto& s : kSteps)
            if (s.key == wParam) {
                SendMessage(spin, WM_VSCROLL, WPARAM(s.code), 0);
                return 0;
            }
    }
    return CallWindowProc(EditClassProc(), edit, msg, wParam, lParam);
}

}  // namespace

LRESULT SpinEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The field of a formatted spin is read-only only so that nothing is
    // typed into it; it is asked for in the colours of a field, as every
    // other spin's is, not of a label (the game's dialogs give fields their
    // own colours and leave labels to the system's grey).
    if (msg == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == Edit(hwnd)) msg = WM_CTLCOLOREDIT;
    if (IsColourMessage(msg)) return ForwardColour(GetParent(hwnd), msg, wParam, lParam);
    const int half = HalfSize();
    switch (msg) {
        case WM_CREATE:
            return OnCreate(hwnd, lParam);
        case CWM_SETVALUE: {
            LONG_PTR v = Clamp(hwnd, LONG_PTR(int(wParam)));
            Store(hwnd, v);
            return v;
        }
        case CWM_GETVALUE:
            return Get(hwnd, kValue);
        case CWM_SETRANGE:
            return SetRange(hwnd, wParam, lParam);
        case CWM_GETRANGE:
            return MAKELONG(WORD(Get(hwnd, kMin)), WORD(Get(hwnd, kMax)));
        case WM_VSCROLL:
            Step(hwnd, LOWORD(wParam));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) return SendMessage(GetParent(hwnd), msg, wParam, lParam);
            Step(hwnd, int(wParam));
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kEditId) OnEditNotice(hwnd, HIWORD(wParam));
            return 0;
        case WM_TIMER:
            if (wParam == kChangeTimer) {
                KillTimer(hwnd, kChangeTimer);
                SendMessage(GetParent(hwnd), WM_COMMAND, MAKELONG(GetDlgCtrlID(hwnd), CWN_CHANGE),
                            reinterpret_cast<LPARAM>(hwnd));
            }
            break;
        case WM_MOVE:
        case WM_SIZE: {
            HWND edit = Edit(hwnd);
            if (!edit) break;
            RECT client;
            GetClientRect(hwnd, &client);
            MoveWindow(edit, 0, (client.bottom - FontTextHeight(edit) + 1) / 2, client.right, client.bottom,
                       TRUE);
            break;
        }
        case WM_SETFOCUS:
            if (HWND edit = Edit(hwnd)) SetFocus(edit);
            break;
        case WM_SETFONT:
            return SendMessage(Edit(hwnd), msg, wParam, lParam);
        case WM_GETDLGCODE:
            // The field's own code: the field asks the spin for it.
            return Edit(hwnd) ? CallWindowProc(EditClassProc(), Edit(hwnd), msg, wParam, lParam) : 0;
        case WM_WINDOWPOSCHANGING:
            reinterpret_cast<WINDOWPOS*>(lParam)->cy = 2 * half;
            break;
        case WM_NCCALCSIZE: {
            RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(lParam);
            if (GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER)
                InflateRect(r, -Defaults().nBorderWidth, -Defaults().nBorderWidth);
            auto calc = Defaults().lpSpinEditNcCalc;
            if (!calc || !calc(hwnd, r, half)) r->right -= half;
            return WVR_REDRAW;
        }
        case WM_NCHITTEST: {
            int x = LOWORD(lParam), y = HIWORD(lParam);
            RECT w;
            GetWindowRect(hwnd, &w);
            auto test = Defaults().lpNcHitTest;
            if ((test && test(hwnd, &w, half, x, y)) || x >= w.right - half) return HTBORDER;
            return (x >= w.left && x < w.right && y >= w.top && y < w.bottom) ? HTCLIENT : HTNOWHERE;
        }
        case WM_NCPAINT:
            if (HWND bar = reinterpret_cast<HWND>(Get(hwnd, kScroll))) SendMessage(bar, WM_PAINT, 0, 0);
            if (GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER) PaintBorder(hwnd, half, half);
            return 0;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCMOUSEMOVE:
            if (wParam != HTBORDER && wParam != HTNOWHERE) return 0;
            if (msg == WM_NCLBUTTONDOWN) CWSetNCCapture(hwnd);
            if (msg == WM_NCLBUTTONUP || msg == WM_NCLBUTTONDBLCLK) CWReleaseNCCapture();
            SendMessage(reinterpret_cast<HWND>(Get(hwnd, kScroll)), msg, wParam, lParam);
            return 0;
        case WM_DESTROY:
            ReleaseCaptureOf(hwnd);
            if (gClickedInto == Edit(hwnd)) gClickedInto = nullptr;
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace quorvex
