// CC20Scroll: a scroll bar drawn from the part pictures, in its own window
// or in its parent's frame. It reports presses, repeats and drags to its
// parent and never moves itself: the parent sets the position.
#include <algorithm>
#include <cstdlib>

#include "internal.h"

namespace quorvex {

namespace {

enum Word {
    kUpPressed,
    kDownPressed,
    kPageUpPressed,
    kPageDownPressed,
    kDragging,
    kInterval,
    kActive,
    kPos = 9,
    kMin,
    kMax,
    kGrab
};
enum Part { kUp, kDown, kPageUp, kPageDown, kThumb, kNone };
constexpr UINT_PTR kRepeatTimer = 1;
constexpr COLORREF kFocusColour = 0x0207D3E7;  // the controls' gold
// A vertical bar stops repeating while the cursor is this far outside it.
constexpr int kRepeatSlack = 10;

// The parts, recomputed from the bar's values before every use (one
// process-wide scratch set, as only one bar is worked at a time).
struct Parts {
    RECT bar, up, down, thumb, pageUp, pageDown;
};
Parts gParts;
RECT gDragged;

int GetW(HWND hwnd, int word)
{
    return GetWindowWord(hwnd, 2 * word);
}
void SetW(HWND hwnd, int word, int value)
{
    SetWindowWord(hwnd, 2 * word, WORD(value));
}

DWORD Style(HWND hwnd)
{
    return DWORD(GetWindowLong(hwnd, GWL_STYLE));
}
bool Vertical(HWND hwnd)
{
    return Style(hwnd) & SBS_VERT;
}
bool InFrame(HWND hwnd)
{
    return Style(hwnd) & CCSBS_INFRAME;
}
int Thickness(HWND hwnd)
{
    return (Style(hwnd) & CCSBS_HALFSIZE) ? Defaults().nScrollbarHalfSize : Defaults().nScrollWidth;
}
int Range(HWND hwnd)
{
    int r = std::abs(GetW(hwnd, kMax) - GetW(hwnd, kMin));
    return r ? r : 1;
}

void Reset(HWND hwnd)
{
    for (int w = kUpPressed; w <= kDragging; ++w) SetW(hwnd, w, 0);
    SetW(hwnd, kInterval, Defaults().nSlowScroll);
    SetW(hwnd, kActive, kNone);
}

RECT BarRect(HWND hwnd)
{
    int a = Thickness(hwnd);
    RECT r;
    if (!InFrame(hwnd)) {
        GetClientRect(hwnd, &r);
        (Vertical(hwnd) ? r.right : r.bottom) = a;
        return r;
    }
    GetWindowRect(GetParent(hwnd), &r);
    auto calc = Defaults().lpScrollNcCalc;
    if (!calc || !calc(hwnd, &r, a)) {
        if (Vertical(hwnd))
            r.left = r.right - a;
        else
            r.top = r.bottom - a;
    }
    return r;
}

void ComputeParts(HWND hwnd)
{
    Parts& p = gParts;
    int a = Thickness(hwnd);
    p.bar = BarRect(hwnd);
    int offset = GetW(hwnd, kPos) - GetW(hwnd, kMin), range = Range(hwnd);
    const RECT& b = p.bar;
    if (Vertical(hwnd)) {
        int h = b.bottom - b.top;
        p.up = {b.left, b.top, b.right, b.top + a - 1};
        p.down = {b.left, b.bottom - a, b.right, b.bottom};
        int top = b.top + a + (h - 3 * a) * offset / range;
        int bottom = top + a;
        if (p.down.top < top + a) bottom = top + 1;
        top = std::max<int>(top, p.up.bottom + 1);
        if (bottom < p.up.bottom + 1) bottom = top - 1;
        p.thumb = {b.left, top, b.right, bottom};
        p.pageUp = {b.left, p.up.bottom + 1, b.right, top};
        p.pageDown = {b.left, bottom + 1, b.right, p.down.top};
    } else {
        int w = b.right - b.left;
        p.up = {b.left, b.top, b.left + a - 1, b.bottom};
        p.down = {b.right - a, b.top, b.right, b.bottom};
        int left = b.left + a + (w - 3 * a) * offset / range;
        p.thumb = {left, b.top, left + a - 1, b.bottom};
        p.pageUp = {b.left + a, b.top, left - 1, b.bottom};
        p.pageDown = {left + a, b.top, p.down.left, b.bottom};
    }
}

bool Inside(const RECT& r, POINT pt)
{
    return pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom;
}

int PictureId(HWND hwnd, Part part, bool pressed)
{
    if (part == kThumb) return pressed ? 30022 : 30021;
    int first;
    if (Style(hwnd) & CCSBS_HALFSIZE)
        first = part == kUp ? 30024 : 30027;
    else if (Vertical(hwnd))
        first = part == kUp ? 30009 : 30012;
    else
        first = part == kUp ? 30015 : 30018;
    return first + (pressed ? 1 : 0);
}

void DrawPicture(HDC dc, const RECT& r, LPBYTE picture)
{
    if (!picture) return;
    int w = 0, h = 0;
    CCGetDIBSize(picture, &w, &h);
    w = std::min<int>(w, r.right - r.left + 1);
    h = std::min<int>(h, r.bottom - r.top + 1);
    if (w > 0 && h > 0) CCDrawDIBResource(dc, r.left, r.top, w, h, 0, 0, picture);
}

// A DC in the bar's coordinates: its client area, or the parent's window
// with screen coordinates.
class BarDC {
   public:
    explicit BarDC(HWND hwnd) : hwnd_(hwnd)
    {
        if (InFrame(hwnd)) {
            owner_ = GetParent(hwnd);
            dc_ = GetWindowDC(owner_);
            RECT w;
            GetWindowRect(owner_, &w);
            SetWindowOrgEx(dc_, w.left, w.top, nullptr);
        } else {
            owner_ = hwnd;
            dc_ = GetDC(hwnd);
        }
        SendMessage(GetParent(hwnd), WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc_),
                    reinterpret_cast<LPARAM>(hwnd));
    }
    ~BarDC() { ReleaseDC(owner_, dc_); }
    HDC dc() const { return dc_; }

   private:
    HWND hwnd_, owner_;
    HDC dc_;
};

void DrawArrow(HWND hwnd, HDC dc, Part part)
{
    const RECT& r = part == kUp ? gParts.up : gParts.down;
    int pressed = GetW(hwnd, part == kUp ? kUpPressed : kDownPressed);
    LPBYTE picture = DefaultPicture(PictureId(hwnd, part, pressed != 0));
    auto draw = part == kUp ? Defaults().lpDrawUpArrow : Defaults().lpDrawDnArrow;
    if (!draw || !draw(hwnd, dc, pressed, r.left, r.top, r.right, r.bottom, picture))
        DrawPicture(dc, r, picture);
}

void DrawPage(HWND hwnd, HDC dc, Part part)
{
    const RECT& r = part == kPageUp ? gParts.pageUp : gParts.pageDown;
    if (Vertical(hwnd) ? r.top >= r.bottom : r.left >= r.right) return;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    int pressed = GetW(hwnd, part == kPageUp ? kPageUpPressed : kPageDownPressed);
    auto draw = part == kPageUp ? Defaults().lpDrawBarTop : Defaults().lpDrawBarBottom;
    if (!draw || !draw(hwnd, dc, pressed, r.left, r.top, r.right, r.bottom, nullptr))
        Rectangle(dc, r.left, r.top, r.right + 2, r.bottom + 2);
    SelectObject(dc, oldPen);
}

void DrawThumb(HWND hwnd, HDC dc)
{
    const RECT& r = gParts.thumb;
    if (GetW(hwnd, kDragging) || (Vertical(hwnd) && r.top >= r.bottom)) return;
    LPBYTE picture = DefaultPicture(30021);
    auto draw = Defaults().lpDrawThumb;
    if (!draw || !draw(hwnd, dc, 0, r.left, r.top, r.right, r.bottom, picture)) DrawPicture(dc, r, picture);
}

void DrawDragged(HDC dc, RECT r)
{
    HGDIOBJ oldBrush = SelectObject(dc, Defaults().hDefaultBorderBrush);
    auto draw = Defaults().lpDrawScrollRect;
    if (!draw || !draw(dc, &r)) DrawPicture(dc, r, DefaultPicture(30022));
    SelectObject(dc, oldBrush);
}

// A bar in its own window with the focus shows it as a frame in the
// controls' gold round its track, inside the arrows, so Tab can be followed
// to it (a dotted rectangle drawn by inversion hardly shows on the grey).
void DrawFocus(HWND hwnd, HDC dc)
{
    if (InFrame(hwnd) || GetFocus() != hwnd) return;
    const Parts& p = gParts;
    RECT r = Vertical(hwnd) ? RECT{p.bar.left, p.up.bottom + 1, p.bar.right, p.down.top}
                            : RECT{p.up.right + 1, p.bar.top, p.down.left, p.bar.bottom};
    RECT client;
    GetClientRect(hwnd, &client);
    IntersectRect(&r, &r, &client);
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH gold = CreateSolidBrush(kFocusColour);
    FrameRect(dc, &r, gold);
    DeleteObject(gold);
}

void DrawPart(HWND hwnd, Part part)
{
    BarDC bdc(hwnd);
    switch (part) {
        case kUp:
        case kDown:
            DrawArrow(hwnd, bdc.dc(), part);
            break;
        case kPageUp:
        case kPageDown:
            DrawPage(hwnd, bdc.dc(), kPageUp);
            DrawPage(hwnd, bdc.dc(), kPageDown);
            break;
        case kThumb:
            DrawPage(hwnd, bdc.dc(), kPageUp);
            DrawPage(hwnd, bdc.dc(), kPageDown);
            DrawThumb(hwnd, bdc.dc());
            if (GetW(hwnd, kDragging)) DrawDragged(bdc.dc(), gDragged);
            break;
        case kNone:
            return;
    }
    // The track was drawn again over the focus; the arrows lie outside it.
    if (part != kUp && part != kDown) DrawFocus(hwnd, bdc.dc());
}

void PaintAll(HWND hwnd, HDC dc)
{
    ComputeParts(hwnd);
    DrawArrow(hwnd, dc, kUp);
    DrawPage(hwnd, dc, kPageUp);
    DrawThumb(hwnd, dc);
    DrawPage(hwnd, dc, kPageDown);
    DrawArrow(hwnd, dc, kDown);
    DrawFocus(hwnd, dc);
}

void Notify(HWND hwnd, int code, int pos)
{
    PostMessage(GetParent(hwnd), Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKELONG(code, pos),
                reinterpret_cast<LPARAM>(hwnd));
}

bool InDragBand(HWND hwnd, POINT pt)
{
    const Parts& p = gParts;
    if (Vertical(hwnd))
        return pt.x >= p.thumb.left && pt.x <= p.thumb.right && pt.y >= p.pageUp.top &&
               pt.y <= p.pageDown.bottom;
    return pt.y >= p.thumb.top && pt.y <= p.thumb.bottom && pt.x >= p.pageUp.left && pt.x <= p.pageDown.right;
}

// The position a drag that ends at pt stands for.
int DragPosition(HWND hwnd, POINT pt)
{
    const Parts& p = gParts;
    int width = Defaults().nScrollWidth, grab = short(GetW(hwnd, kGrab));
    int offset, track;
    if (Vertical(hwnd)) {
        offset = pt.y - p.up.top - (width + grab);
        track = p.pageDown.bottom - p.pageUp.top - width - 1;
    } else {
        offset = pt.x - p.up.left - (width + grab);
        track = p.pageDown.right - p.pageUp.left - width;
    }
    offset = std::clamp(offset, 0, std::max(track, 0));
    // The position nearest the point: a thumb dropped past the middle of a
    // step stands on the next one, as the thumb is then drawn nearest there.
    if (track <= 0) track = 1;
    return (offset * Range(hwnd) + track / 2) / track + GetW(hwnd, kMin);
}

// Presses a part that notices its parent at once: an arrow or a page area.
// Parts 0-3 are their own pressed words and notice codes.
void PressPart(HWND hwnd, Part part)
{
    SetW(hwnd, part, 1);
    SetW(hwnd, kActive, part);
    DrawPart(hwnd, part);
    Notify(hwnd, part, GetW(hwnd, kPos));
}

void Press(HWND hwnd, POINT pt)
{
    SetW(hwnd, kInterval, Defaults().nSlowScroll);
    ComputeParts(hwnd);
    const Parts& p = gParts;
    if (Inside(p.up, pt)) {
        PressPart(hwnd, kUp);
    } else if (Inside(p.down, pt)) {
        PressPart(hwnd, kDown);
    } else if (Inside(p.thumb, pt)) {
        SetW(hwnd, kGrab, Vertical(hwnd) ? pt.y - p.thumb.top : pt.x - p.thumb.left);
        SetW(hwnd, kDragging, 1);
        SetW(hwnd, kActive, kThumb);
        gDragged = p.thumb;
        BarDC bdc(hwnd);
        DrawDragged(bdc.dc(), gDragged);
    } else if (Inside(p.pageUp, pt)) {
        PressPart(hwnd, kPageUp);
    } else if (Inside(p.pageDown, pt)) {
        PressPart(hwnd, kPageDown);
    }
    SetTimer(hwnd, kRepeatTimer, UINT(Defaults().nSlowScroll), nullptr);
}

void Track(HWND hwnd, POINT pt)
{
    int active = GetW(hwnd, kActive);
    if (active == kNone) return;
    ComputeParts(hwnd);
    const Parts& p = gParts;
    if (active < kThumb) {
        const RECT* rects[] = {&p.up, &p.down, &p.pageUp, &p.pageDown};
        bool in = Inside(*rects[active], pt);
        if (in != (GetW(hwnd, active) != 0)) {
            SetW(hwnd, active, in ? 1 : 0);
            DrawPart(hwnd, Part(active));
        }
        return;
    }
    if (Vertical(hwnd) && p.thumb.top >= p.thumb.bottom) return;
    BarDC bdc(hwnd);
    DrawPage(hwnd, bdc.dc(), kPageUp);
    DrawPage(hwnd, bdc.dc(), kPageDown);
    int pos = DragPosition(hwnd, pt);
    if (pos != GetW(hwnd, kPos)) {
        int lo = GetW(hwnd, kMin), hi = GetW(hwnd, kMax);
        pos = std::clamp(pos, std::min(lo, hi), std::max(lo, hi));
        if (InDragBand(hwnd, pt)) {
            int width = Defaults().nScrollWidth, grab = short(GetW(hwnd, kGrab));
            if (Vertical(hwnd)) {
                int start = p.pageUp.top, end = p.pageDown.bottom - width + 1;
                int top = std::clamp(int(pt.y) - grab, start, std::max(start, end));
                gDragged = {p.thumb.left, top, p.thumb.right, top + width - 1};
            } else {
                int start = p.pageUp.left, end = p.pageDown.right - width + 1;
                int left = std::clamp(int(pt.x) - grab, start, std::max(start, end));
                gDragged = {left, p.thumb.top, left + width - 1, p.thumb.bottom};
            }
            Notify(hwnd, SB_THUMBTRACK, pos);
        }
    }
    gParts.thumb = gDragged;
    DrawDragged(bdc.dc(), gDragged);
    DrawFocus(hwnd, bdc.dc());
}

// Ends the gesture: no more repeats, the pressed part drawn up again. The
// part that was active is returned.
int EndGesture(HWND hwnd)
{
    KillTimer(hwnd, kRepeatTimer);
    ComputeParts(hwnd);
    int active = GetW(hwnd, kActive);
    Reset(hwnd);
    if (active != kNone) DrawPart(hwnd, Part(active));
    return active;
}

void Release(HWND hwnd, POINT pt)
{
    if (EndGesture(hwnd) == kThumb && InDragBand(hwnd, pt))
        Notify(hwnd, SB_THUMBPOSITION, DragPosition(hwnd, pt));
}

// A gesture ended without its release: nothing more is posted, and the
// capture the press took (the bar's own, or its owner's in the frame) is let
// go, or every later click would still come here.
void Cancel(HWND hwnd)
{
    EndGesture(hwnd);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (InFrame(hwnd)) ReleaseCaptureOf(GetParent(hwnd));
}

// Whether the bar, and the windows it lies in, still take input. A box that
// the press's own notice raises disables the bar's window, and the release
// then goes nowhere (input to a disabled window is dropped): the box's
// appearing ends the gesture, as a person's release would.
bool TakesInput(HWND hwnd)
{
    for (HWND w = hwnd; w; w = (Style(w) & WS_CHILD) ? GetParent(w) : nullptr)
        if (!IsWindowEnabled(w)) return false;
    return true;
}

void Repeat(HWND hwnd)
{
    if (!TakesInput(hwnd)) {
        Cancel(hwnd);
        return;
    }
    if (GetW(hwnd, kInterval) == Defaults().nSlowScroll) {
        SetW(hwnd, kInterval, Defaults().nFastScroll);
        SetTimer(hwnd, kRepeatTimer, UINT(Defaults().nFastScroll), nullptr);
        return;
    }
    int active = GetW(hwnd, kActive);
    if (active >= kThumb) return;
    ComputeParts(hwnd);
    if (Vertical(hwnd)) {
        POINT pt;
        GetCursorPos(&pt);
        if (!InFrame(hwnd)) ScreenToClient(hwnd, &pt);
        const Parts& p = gParts;
        if (pt.x < p.up.left - kRepeatSlack || pt.x > p.down.right + kRepeatSlack ||
            pt.y < p.up.top - kRepeatSlack || pt.y > p.down.bottom + kRepeatSlack)
            return;
    }
    Notify(hwnd, active, GetW(hwnd, kPos));
}

void SetPosition(HWND hwnd, WPARAM value, LPARAM redraw, LRESULT* previous)
{
    *previous = GetW(hwnd, kPos);
    int lo = GetW(hwnd, kMin), hi = GetW(hwnd, kMax);
    SetW(hwnd, kPos, std::clamp(int(value & 0xFFFF), std::min(lo, hi), std::max(lo, hi)));
    if (!(redraw & 1)) return;
    ComputeParts(hwnd);
    DrawPart(hwnd, kThumb);
}

POINT PointOf(LPARAM lParam)
{
    return POINT{short(LOWORD(lParam)), short(HIWORD(lParam))};
}

}  // namespace

}  // namespace quorvex

using namespace quorvex;

extern "C" LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_CREATE:
            Reset(hwnd);
            SetW(hwnd, kPos, 0);
            SetW(hwnd, kMin, 0);
            SetW(hwnd, kMax, 100);
            return 0;
        case WM_PAINT:
        case WM_NCPAINT:
            if (InFrame(hwnd)) {
                BarDC bdc(hwnd);
                PaintAll(hwnd, bdc.dc());
                return 1;
            } else {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                SendMessage(GetParent(hwnd), WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(hwnd));
                PaintAll(hwnd, dc);
                EndPaint(hwnd, &ps);
                DefWindowProc(hwnd, msg, wParam, lParam);
                return 0;
            }
        case WM_ERASEBKGND:
            return 1;
        case SBM_SETPOS:
        case CWM_SETVALUE: {
            LRESULT previous;
            SetPosition(hwnd, wParam, lParam, &previous);
            return previous;
        }
        case SBM_GETPOS:
        case CWM_GETVALUE:
            return GetW(hwnd, kPos);
        case SBM_SETRANGE:
        case CWM_SETRANGE:
            SetW(hwnd, kMin, int(wParam));
            SetW(hwnd, kMax, int(lParam));
            return 0;
        case SBM_SETRANGEREDRAW:
            // SetScrollRange with a redraw asks in this form: the range as
            // above, then the thumb drawn where it now stands.
            SetW(hwnd, kMin, int(wParam));
            SetW(hwnd, kMax, int(lParam));
            ComputeParts(hwnd);
            DrawPart(hwnd, kThumb);
            return 0;
        case SBM_GETRANGE:
        case CWM_GETRANGE:
            return MAKELONG(GetW(hwnd, kMin), GetW(hwnd, kMax));
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A bar that is a stop of the keyboard takes the keys with a
            // press on any of its parts, as a desktop bar control does, so
            // the keys then move the bar that was pressed.
            if ((Style(hwnd) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
            Press(hwnd, PointOf(lParam));
            SetCapture(hwnd);
            if (msg == WM_LBUTTONDBLCLK) PostMessage(hwnd, WM_LBUTTONUP, wParam, lParam);
            return 0;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            Press(hwnd, PointOf(lParam));
            if (msg == WM_NCLBUTTONDBLCLK) PostMessage(hwnd, WM_NCLBUTTONUP, wParam, lParam);
            return 0;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            if (GetKeyState(VK_LBUTTON) < 0) Track(hwnd, PointOf(lParam));
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_LBUTTONUP:
            Release(hwnd, PointOf(lParam));
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_NCLBUTTONUP:
            Release(hwnd, PointOf(lParam));
            return 0;
        case WM_TIMER:
            Repeat(hwnd);
            return 0;
        case WM_GETDLGCODE:
            return InFrame(hwnd) ? 0 : DLGC_WANTARROWS;
        case WM_KEYDOWN: {
            // A focused bar takes the keys a system bar takes and tells its
            // parent as a press of that part would.
            const int code = PlatScrollKeyCode(UINT(wParam), Vertical(hwnd));
            if (code >= 0) Notify(hwnd, code, GetW(hwnd, kPos));
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (!InFrame(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_CAPTURECHANGED:
            // Another window takes the mouse, or a modal loop begins and
            // cancels the bar's hold on it: the release will not come here.
            Cancel(hwnd);
            return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
