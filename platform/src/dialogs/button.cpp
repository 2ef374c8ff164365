// The "Button" class: push buttons, check boxes, radio buttons and group
// boxes. The state word lives at extra-byte offset 0 and the button changes
// only its bits 0-3 (a superclass keeps its own bits above them). Every
// state change goes through a message the button sends itself, so a
// superclass sees, and may refuse, each of them; painting happens only in
// WM_PAINT.
#include <vector>

#include "dialogs/dialogs_internal.h"

namespace plat::dialogs {

namespace {

// Side in pixels of the check box square and of the radio button circle; PaintCheck centres it
// vertically and starts the label 4 pixels to its right.
constexpr int kBox = 13;

struct Tracking {
    bool mouse = false;  // pressed with the mouse, capture held
    bool space = false;  // pressed with the space bar
};

// Per-window press tracking. Find results are checked for null wherever they are used, and Get is
// used only where a flag is being set.
StateMap<Tracking>& ButtonTable()
{
    static auto* m = new StateMap<Tracking>;
    return *m;
}

UINT Type(HWND hwnd)
{
    return UINT(GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK);
}

WORD State(HWND hwnd)
{
    return GetWindowWord(hwnd, 0);
}

// Replaces only the bits in mask, and writes and repaints only when the word really changes, so
// repeated BM_SETSTATE or BM_SETCHECK with the same value cause no redraw. For example, old 0x9
// (focus and checked) with mask BST_PUSHED and bits BST_PUSHED gives 0xD. The repaint is requested
// without erasing.
void SetStateBits(HWND hwnd, WORD mask, WORD bits)
{
    WORD old = State(hwnd);
    WORD now = WORD((old & ~mask) | (bits & mask));
    if (now == old) return;
    SetWindowWord(hwnd, 0, now);
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool IsCheckType(UINT t)
{
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

bool IsRadioType(UINT t)
{
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// The other automatic radio buttons of the button's group: the siblings
// from the group's first (WS_GROUP) up to the next group.
std::vector<HWND> GroupRadios(HWND hwnd)
{
    // If the button has no parent, or is not found among its parent's children, the result is
    // empty. Example: with children A(WS_GROUP), B, C and D(WS_GROUP), asking for C walks back to
    // A and collects A and B if they are automatic radios, stopping at D.
    std::vector<HWND> out;
    HWND parent = GetParent(hwnd);
    if (!parent) return out;
    std::vector<HWND> sibs;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) sibs.push_back(c);
    size_t self = 0;
    while (self < sibs.size() && sibs[self] != hwnd) ++self;
    if (self == sibs.size()) return out;
    size_t first = self;
    while (first > 0 && !(GetWindowLong(sibs[first], GWL_STYLE) & WS_GROUP)) --first;
    for (size_t i = first; i < sibs.size(); ++i) {
        if (i > first && (GetWindowLong(sibs[i], GWL_STYLE) & WS_GROUP)) break;
        if (sibs[i] == hwnd) continue;
        if ((GetWindowLong(sibs[i], GWL_STYLE) & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
        out.push_back(sibs[i]);
    }
    return out;
}

// The end of a press released over the button: unpush, the automatic
// check change, then the click.
void Click(HWND hwnd)
{
    // Each SendMessage here may reach a superclass that destroys the window, which is why IsWindow
    // is checked before every later step.
    SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
    if (!IsWindow(hwnd)) return;
    switch (Type(hwnd)) {
        case BS_AUTOCHECKBOX:
            SendMessage(hwnd, BM_SETCHECK, (State(hwnd) & BST_CHECKED) ? BST_UNCHECKED : BST_CHECKED, 0);
            break;
        case BS_AUTO3STATE:
            // Cycles 0 to 1 to 2 and back to 0, that is unchecked, checked, indeterminate.
            SendMessage(hwnd, BM_SETCHECK, WPARAM(((State(hwnd) & 3) + 1) % 3), 0);
            break;
        case BS_AUTORADIOBUTTON:
            // The button checks itself first and then unchecks the other automatic radios of its
            // group. Plain BS_RADIOBUTTON and BS_CHECKBOX change nothing and only notify.
            SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
            for (HWND other : GroupRadios(hwnd))
                if (IsWindow(other)) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
            break;
    }
    if (IsWindow(hwnd)) Notify(hwnd, BN_CLICKED);
}

bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT c;
    GetClientRect(hwnd, &c);
    // The coordinates go through SHORT so that a point left of or above the button stays negative
    // and falls outside the rectangle. PtInRect excludes the right and bottom edges.
    POINT p{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))};
    return PtInRect(&c, p);
}

void DrawLabel(HWND hwnd, HDC dc, RECT r, UINT format)
{
    char text[256];
    // Reads at most 255 characters. A button with no text draws no label, and a disabled one draws
    // it in gray.
    int n = GetWindowText(hwnd, text, sizeof text);
    if (n <= 0) return;
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, SysColour(COLOR_GRAYTEXT));
    DrawText(dc, text, n, &r, format);
}

void PaintPush(HWND hwnd, HDC dc, const RECT& c, WORD state, HBRUSH brush)
{
    FillRect(dc, &c, brush);
    bool pushed = state & BST_PUSHED;
    // A default push button, or any focused one, gets a one-pixel black frame with the bevel drawn
    // inside it.
    bool strong = Type(hwnd) == BS_DEFPUSHBUTTON || (state & BST_FOCUS);
    RECT r = c;
    if (strong) {
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &r, black);
        DeleteObject(black);
        InflateRect(&r, -1, -1);
    }
    DrawBevel(dc, r, pushed);
    RECT text = r;
    // The label shifts by one pixel down and right while the button is pushed, so the caption
    // appears pressed in.
    if (pushed) OffsetRect(&text, 1, 1);
    DrawLabel(hwnd, dc, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (state & BST_FOCUS) {
        RECT f = r;
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, &f);
    }
}

void PaintCheck(HWND hwnd, HDC dc, const RECT& c, WORD state, HBRUSH brush, bool radio)
{
    FillRect(dc, &c, brush);
    // Centres the box using c.bottom alone, which works because a client rectangle's top is 0. A
    // 20-pixel-high client gives a box spanning rows 3 to 16.
    int top = (c.bottom - kBox) / 2;
    RECT box{c.left, top, c.left + kBox, top + kBox};
    // While the button is pushed, the inside of the box takes the button face colour instead of
    // the window colour.
    COLORREF inside = (state & BST_PUSHED) ? SysColour(COLOR_BTNFACE) : SysColour(COLOR_WINDOW);
    if (radio) {
        HBRUSH fill = CreateSolidBrush(inside);
        HPEN pen = CreatePen(PS_SOLID, 1, SysColour(COLOR_BTNSHADOW));
        HGDIOBJ ob = SelectObject(dc, fill), op = SelectObject(dc, pen);
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(fill);
        DeleteObject(pen);
        if (state & BST_CHECKED) {
            HBRUSH dot = CreateSolidBrush(RGB(0, 0, 0));
            ob = SelectObject(dc, dot);
            op = SelectObject(dc, GetStockObject(NULL_PEN));
            // The dot sits 4 pixels inside the top-left and 3 inside the bottom-right of the
            // 13-pixel circle.
            Ellipse(dc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
            SelectObject(dc, ob);
            SelectObject(dc, op);
            DeleteObject(dot);
        }
    } else {
        FillSolid(dc, box, inside);
        DrawBevel(dc, box, true);
        // Masks with 3 so that the pushed and focus bits cannot hide the indeterminate value; that
        // state shows as a shadow-coloured square inset by 3 pixels.
        if ((state & 3) == BST_INDETERMINATE) {
            RECT g = box;
            InflateRect(&g, -3, -3);
            FillSolid(dc, g, SysColour(COLOR_BTNSHADOW));
        } else if (state & BST_CHECKED) {
            // A tick of two strokes, three pixels thick.
            for (int t = 0; t < 3; ++t) {
                // For a box at (0,3) and t=0, the first stroke runs down-right from (3,8) to
                // (5,10) and the second runs up-right from (5,10) to (9,6). Rows t=1 and t=2
                // repeat this one pixel lower each.
                int x = box.left + 3, y = box.top + 5 + t;
                for (int i = 0; i < 3; ++i) SetPixel(dc, x + i, y + i, RGB(0, 0, 0));
                for (int i = 0; i < 5; ++i) SetPixel(dc, x + 2 + i, y + 2 - i, RGB(0, 0, 0));
            }
        }
    }
    RECT text{box.right + 4, c.top, c.right, c.bottom};
    DrawLabel(hwnd, dc, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (state & BST_FOCUS) {
        RECT f = text;
        char label[256];
        int n = GetWindowText(hwnd, label, sizeof label);
        SIZE s{};
        if (n > 0) GetTextExtentPoint32(dc, label, n, &s);
        // The focus rectangle hugs the text, not the whole label area. For a 20-pixel client and
        // 14-pixel text it spans rows 2 to 18. It is not drawn when there is no text.
        f.right = f.left + s.cx + 2;
        f.left -= 1;
        int mid = (c.top + c.bottom) / 2;
        f.top = mid - s.cy / 2 - 1;
        f.bottom = mid + s.cy / 2 + 1;
        if (n > 0) DrawFocusRect(dc, &f);
    }
}

void PaintGroup(HWND hwnd, HDC dc, const RECT& c, HBRUSH brush)
{
    int half = LineHeight(ControlFont(hwnd)) / 2;
    // The frame starts half a line below the top so that its top edge runs through the middle of
    // the caption.
    RECT frame{c.left, c.top + half, c.right, c.bottom};
    HBRUSH shadow = CreateSolidBrush(SysColour(COLOR_BTNSHADOW));
    HBRUSH light = CreateSolidBrush(SysColour(COLOR_BTNHIGHLIGHT));
    RECT inner = frame;
    // A highlight frame shifted by one pixel, under a shadow frame shrunk by one pixel, gives an
    // etched line.
    OffsetRect(&inner, 1, 1);
    FrameRect(dc, &inner, light);
    inner = frame;
    inner.right -= 1;
    inner.bottom -= 1;
    FrameRect(dc, &inner, shadow);
    DeleteObject(shadow);
    DeleteObject(light);
    char text[256];
    int n = GetWindowText(hwnd, text, sizeof text);
    if (n <= 0) return;
    SIZE s{};
    GetTextExtentPoint32(dc, text, n, &s);
    // Filling the caption area with the background brush cuts a gap in the frame 8 pixels from the
    // left, 4 pixels wider than the text, and the text is drawn 2 pixels in.
    RECT label{c.left + 8, c.top, c.left + 8 + s.cx + 4, c.top + s.cy};
    FillRect(dc, &label, brush);
    label.left += 2;
    DrawLabel(hwnd, dc, label, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void PaintButton(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    UINT type = Type(hwnd);
    RECT c;
    GetClientRect(hwnd, &c);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(hwnd));
    WORD state = State(hwnd);
    if (type == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        // Maps the pushed bit to ODS_SELECTED and the focus bit to ODS_FOCUS. The parent draws the
        // whole button.
        dis.itemState = ((state & BST_PUSHED) ? ODS_SELECTED : 0) | ((state & BST_FOCUS) ? ODS_FOCUS : 0) |
                        (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = c;
        if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), (LPARAM)&dis);
    } else {
        bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON;
        // Push types ask the parent with WM_CTLCOLORBTN and all others with WM_CTLCOLORSTATIC.
        HBRUSH brush = ControlColour(hwnd, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
        // The parent's colour handler may have destroyed the button or changed its state, so the
        // window is checked and the state read again after the call.
        if (IsWindow(hwnd)) {
            state = State(hwnd);
            if (push)
                PaintPush(hwnd, dc, c, state, brush);
            else if (type == BS_GROUPBOX)
                PaintGroup(hwnd, dc, c, brush);
            else
                PaintCheck(hwnd, dc, c, state, brush, IsRadioType(type));
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void EndTracking(HWND hwnd)
{
    Tracking* t = ButtonTable().Find(hwnd);
    if (!t || (!t->mouse && !t->space)) return;
    t->mouse = t->space = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (State(hwnd) & BST_PUSHED) SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
}

}  // namespace

void ResetButtons()
{
    ButtonTable().Clear();
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Text, enable and font messages are handled in common and answered before any button logic
    // runs.
    if (LRESULT r; RepaintOnChange(hwnd, msg, wParam, lParam, r)) return r;
    switch (msg) {
        case WM_GETDLGCODE: {
            UINT t = Type(hwnd);
            // Owner-drawn and user buttons count as non-default push buttons. Any other type
            // except a group box is a plain DLGC_BUTTON, with radio types flagged as such.
            if (t == BS_GROUPBOX) return DLGC_STATIC;
            if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (t == BS_PUSHBUTTON || t == BS_USERBUTTON || t == BS_OWNERDRAW)
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (IsRadioType(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        }
        case WM_NCHITTEST:
            // Clicks on a group box fall through to the windows beneath it.
            if (Type(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
            break;
        case WM_PAINT:
            PaintButton(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as already erased; PaintPush and PaintCheck fill the whole
            // client themselves.
            return 1;
        case WM_SETFOCUS:
            SetStateBits(hwnd, BST_FOCUS, BST_FOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Losing focus abandons any press in progress without a click. That may destroy the
            // window, hence the check.
            EndTracking(hwnd);
            if (IsWindow(hwnd)) SetStateBits(hwnd, BST_FOCUS, 0);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (Type(hwnd) == BS_GROUPBOX) return 0;
            // SetFocus can run handlers that destroy the button, so the window is checked before
            // capture is taken.
            if (GetFocus() != hwnd) SetFocus(hwnd);
            if (!IsWindow(hwnd)) return 0;
            SetCapture(hwnd);
            ButtonTable().Get(hwnd).mouse = true;
            SendMessage(hwnd, BM_SETSTATE, TRUE, 0);
            return 0;
        case WM_MOUSEMOVE: {
            Tracking* t = ButtonTable().Find(hwnd);
            if (!t || !t->mouse || GetCapture() != hwnd) return 0;
            bool in = Inside(hwnd, lParam);
            // While the button is held, dragging out of it unpushes it and dragging back in pushes
            // it again. A message is sent only on a change.
            if (in != bool(State(hwnd) & BST_PUSHED)) SendMessage(hwnd, BM_SETSTATE, in, 0);
            return 0;
        }
        case WM_LBUTTONUP: {
            Tracking* t = ButtonTable().Find(hwnd);
            if (!t || !t->mouse) return 0;
            // The flag is cleared before ReleaseCapture so that the WM_CAPTURECHANGED it triggers
            // is not treated as a cancel.
            t->mouse = false;
            bool in = Inside(hwnd, lParam);
            if (GetCapture() == hwnd) ReleaseCapture();
            if (!IsWindow(hwnd)) return 0;
            // Releasing inside the button clicks; releasing outside only unpushes it.
            if (in)
                Click(hwnd);
            else if (State(hwnd) & BST_PUSHED)
                SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
            return 0;
        }
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            // Losing capture or a cancel during a mouse press ends it without a click.
            if (Tracking* t = ButtonTable().Find(hwnd); t && t->mouse) EndTracking(hwnd);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && Type(hwnd) != BS_GROUPBOX) {
                Tracking& t = ButtonTable().Get(hwnd);
                // Auto-repeat key-downs, and a space pressed during a mouse press, change nothing
                // but are still consumed.
                if (!t.space && !t.mouse) {
                    t.space = true;
                    SendMessage(hwnd, BM_SETSTATE, TRUE, 0);
                }
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE) {
                Tracking* t = ButtonTable().Find(hwnd);
                if (t && t->space) {
                    t->space = false;
                    Click(hwnd);
                }
                return 0;
            }
            break;
        case WM_CHAR:
            // The character that a space press generates is consumed here.
            if (wParam == ' ') return 0;
            break;
        case BM_GETCHECK:
            return State(hwnd) & (BST_CHECKED | BST_INDETERMINATE);
        case BM_SETCHECK: {
            UINT t = Type(hwnd);
            if (!IsCheckType(t) && !IsRadioType(t)) return 0;
            WORD v = WORD(wParam & 3);
            // Two-state types and radios keep only BST_CHECKED, so wParam 2 (indeterminate)
            // unchecks them; only the three-state types keep it.
            if (IsRadioType(t) || t == BS_CHECKBOX || t == BS_AUTOCHECKBOX) v &= BST_CHECKED;
            SetStateBits(hwnd, BST_CHECKED | BST_INDETERMINATE, v);
            return 0;
        }
        case BM_GETSTATE:
            return State(hwnd);
        case BM_SETSTATE:
            SetStateBits(hwnd, BST_PUSHED, wParam ? BST_PUSHED : 0);
            return 0;
        case BM_SETSTYLE: {
            LONG style = GetWindowLong(hwnd, GWL_STYLE);
            // Replaces only the type bits of the style. A nonzero lParam redraws with erase.
            SetWindowLong(hwnd, GWL_STYLE, LONG((style & ~BS_TYPEMASK) | (LONG(wParam) & BS_TYPEMASK)));
            if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case BM_CLICK:
            if (!IsWindowEnabled(hwnd)) return 0;
            // A disabled button ignores BM_CLICK. Otherwise it passes through the pushed state
            // before Click unpushes it, so a superclass sees both changes.
            SendMessage(hwnd, BM_SETSTATE, TRUE, 0);
            if (IsWindow(hwnd)) Click(hwnd);
            return 0;
        case WM_NCDESTROY:
            // Drops the press tracking and the stored font, then falls through to DefWindowProc.
            ButtonTable().Erase(hwnd);
            ForgetControlFont(hwnd);
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace plat::dialogs
