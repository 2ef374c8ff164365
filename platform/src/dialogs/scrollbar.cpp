// Scroll bars: the "ScrollBar" control and the bars a window has in its
// frame (WS_HSCROLL, WS_VSCROLL), with one state each and one tracking loop.
// A bar reports presses to its owner (the parent of a control, with lParam
// the control; the window itself for its own bars, lParam NULL) and moves
// its thumb only while it is dragged: the owner sets the position.
#include <algorithm>

#include "dialogs/dialogs_internal.h"
#include "user/modal.h"

namespace plat::dialogs {

namespace {

// Implements scroll bars, both the scroll bar control and the bars drawn in a window's frame. Each
// window gets a Bars record with one BarInfo each for SB_HORZ, SB_VERT and SB_CTL. The exported
// SetScrollInfo family reads and writes these through Store and Fetch, forwarding SB_CTL requests
// to the control as SBM_* messages. Lay turns a rectangle and a BarInfo into arrow, page and thumb
// rectangles that both painting and hit testing use. A press runs RunTrack, a modal loop holding
// the pointer capture, with a repeat timer for arrows and pages and Drag for the thumb. The single
// global current pointer marks the press in progress.
constexpr int kBar = 16;
// A held arrow or page repeats first after 400 ms, then every 50 ms.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;
// One timer id serves every bar, since RunTrack allows only one press at a time.
constexpr UINT_PTR kRepeatTimer = 0x5C0B;

enum Part { None, ArrowLow, PageLow, Thumb, PageHigh, ArrowHigh };

// pos is the position set by the owner. trackPos is where the thumb has been dragged, and is used
// only while dragging. pressed is the arrow or page part drawn pushed in.
struct BarInfo {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int trackPos = 0;
    Part pressed = None;
    bool dragging = false;
};

struct Bars {
    BarInfo bar[3];  // SB_HORZ, SB_VERT, SB_CTL
    // Frame bars start with range 0..100, and the control's bar starts at 0..0.
    Bars() { bar[SB_HORZ].max = bar[SB_VERT].max = 100; }
};

StateMap<Bars>& ScrollTable()
{
    static auto* m = new StateMap<Bars>;
    return *m;
}

BarInfo& Info(HWND hwnd, int bar)
{
    return ScrollTable().Get(hwnd).bar[bar];
}

// Highest position the thumb can reach. For example, min 0, max 99 and page 10 give 90; page 0
// gives max. The result is never below min.
int MaxPos(const BarInfo& b)
{
    return std::max(b.min, b.max - std::max(b.page - 1, 0));
}

struct Layout {
    bool vertical;
    RECT low, pageLow, thumb, pageHigh, high;
    int trackStart, trackLength, thumbLength;
    bool hasThumb;
};

// The parts of a bar lying in `r` (any coordinates) for a thumb at `pos`.
Layout Lay(const RECT& r, bool vertical, const BarInfo& b, int pos)
{
    Layout l{};
    l.vertical = vertical;
    int start = vertical ? r.top : r.left;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thick = vertical ? r.right - r.left : r.bottom - r.top;
    // Arrows are square, but on a bar shorter than two thicknesses each takes half the length. For
    // example, a vertical bar 16 wide and 100 long has 16-pixel arrows and a 68-pixel track
    // starting at 16.
    int arrow = std::min(thick, length / 2);
    l.trackStart = start + arrow;
    l.trackLength = std::max(0, length - 2 * arrow);
    int range = b.max - b.min;
    // A thumb needs a non-empty range, at least 8 pixels of track, and a page no larger than the
    // range.
    l.hasThumb = range > 0 && l.trackLength >= 8 && (b.page == 0 || b.page <= range);
    l.thumbLength = 0;
    int thumbAt = l.trackStart;
    if (l.hasThumb) {
        // The thumb is page/(range+1) of the track, at least 8 pixels, or square when there is no
        // page. For example, range 0..99, page 10 and track 68 give 6, which is raised to 8.
        l.thumbLength = b.page > 0 ? std::max(8, int(int64_t(l.trackLength) * b.page / (range + 1))) : thick;
        l.thumbLength = std::min(l.thumbLength, l.trackLength);
        int span = MaxPos(b) - b.min;
        int free = l.trackLength - l.thumbLength;
        int at = std::clamp(pos, b.min, MaxPos(b)) - b.min;
        // Positions map linearly onto the free track, using 64-bit products so large ranges do not
        // overflow. For example, span 90, free 60 and pos 45 put the thumb 30 pixels into the
        // track.
        thumbAt = l.trackStart + (span > 0 ? int(int64_t(free) * at / span) : 0);
    }
    auto seg = [&](int a, int z) {
        return vertical ? RECT{r.left, a, r.right, z} : RECT{a, r.top, z, r.bottom};
    };
    int end = start + length;
    l.low = seg(start, start + arrow);
    l.high = seg(end - arrow, end);
    if (l.hasThumb) {
        l.pageLow = seg(l.trackStart, thumbAt);
        l.thumb = seg(thumbAt, thumbAt + l.thumbLength);
        l.pageHigh = seg(thumbAt + l.thumbLength, end - arrow);
    } else {
        // Without a thumb, the whole track becomes the high page part, so a press on it pages
        // down.
        l.pageLow = seg(l.trackStart, l.trackStart);
        l.thumb = seg(l.trackStart, l.trackStart);
        l.pageHigh = seg(l.trackStart, end - arrow);
    }
    return l;
}

Part HitPart(const Layout& l, POINT p)
{
    // Arrows are tested first, so they win over any overlap with the other parts.
    if (PtInRect(&l.low, p)) return ArrowLow;
    if (PtInRect(&l.high, p)) return ArrowHigh;
    if (l.hasThumb && PtInRect(&l.thumb, p)) return Thumb;
    if (PtInRect(&l.pageLow, p)) return PageLow;
    if (PtInRect(&l.pageHigh, p)) return PageHigh;
    return None;
}

void Triangle(HDC dc, const RECT& r, bool vertical, bool low, bool enabled)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Sized to a quarter of the shorter side, at least 2, and pointing toward the low or high end.
    // The brush is made and deleted on each call, and the null pen leaves no outline.
    int s = std::max(2, int(std::min(r.right - r.left, r.bottom - r.top)) / 4);
    POINT pts[3];
    if (vertical) {
        int d = low ? -1 : 1;
        pts[0] = POINT{cx - s, cy - d * s / 2};
        pts[1] = POINT{cx + s, cy - d * s / 2};
        pts[2] = POINT{cx, cy + d * (s / 2 + 1)};
    } else {
        int d = low ? -1 : 1;
        pts[0] = POINT{cx - d * s / 2, cy - s};
        pts[1] = POINT{cx - d * s / 2, cy + s};
        pts[2] = POINT{cx + d * (s / 2 + 1), cy};
    }
    HBRUSH ink = CreateSolidBrush(enabled ? RGB(0, 0, 0) : SysColour(COLOR_GRAYTEXT));
    HGDIOBJ ob = SelectObject(dc, ink), op = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, pts, 3);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(ink);
}

void PaintBar(HDC dc, const RECT& r, bool vertical, const BarInfo& b, HBRUSH track, bool enabled)
{
    // While dragging, the thumb is drawn at trackPos, so it follows the pointer before the owner
    // has moved pos.
    Layout l = Lay(r, vertical, b, b.dragging ? b.trackPos : b.pos);
    FillRect(dc, &l.pageLow, track);
    FillRect(dc, &l.pageHigh, track);
    if (b.pressed == PageLow) InvertRect(dc, &l.pageLow);
    if (b.pressed == PageHigh) InvertRect(dc, &l.pageHigh);
    for (int k = 0; k < 2; ++k) {
        const RECT& a = k == 0 ? l.low : l.high;
        FillSolid(dc, a, SysColour(COLOR_BTNFACE));
        bool pressed = b.pressed == (k == 0 ? ArrowLow : ArrowHigh);
        DrawBevel(dc, a, pressed);
        RECT inner = a;
        if (pressed) OffsetRect(&inner, 1, 1);
        // Arrows are greyed when the window is disabled or the bar has no thumb.
        Triangle(dc, inner, vertical, k == 0, enabled && l.hasThumb);
    }
    if (l.hasThumb) {
        FillSolid(dc, l.thumb, SysColour(COLOR_BTNFACE));
        DrawBevel(dc, l.thumb, false);
    }
}

// ---- tracking ----

struct Track {
    HWND hwnd;  // the control, or the window owning the bar
    int bar;    // SB_CTL, SB_HORZ or SB_VERT
    bool vertical;
    // The part first pressed; repeats and the pressed look apply only to it.
    Part part;
    int grab;  // pointer minus thumb start along the bar
    // Latest pointer position in screen coordinates, which the repeat timer tests.
    POINT last;
    plat::user::ModalLoop* loop;
};

// Set only while RunTrack's loop runs. It refuses a second press and gives the timer callback the
// track.
Track* current = nullptr;

// The bar's rectangle on the screen.
bool ScreenBarRect(HWND hwnd, int bar, RECT* out)
{
    // A control bar is its whole client area.
    if (bar == SB_CTL) {
        RECT c;
        if (!GetClientRect(hwnd, &c)) return false;
        POINT o{0, 0};
        ClientToScreen(hwnd, &o);
        OffsetRect(&c, o.x, o.y);
        *out = c;
        return true;
    }
    RECT cr{0, 0, 0, 0};
    if (!GetClientRect(hwnd, &cr)) return false;
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    OffsetRect(&cr, o.x, o.y);
    // Frame bars are placed kBar pixels thick against the right or bottom edge of the client area.
    if (bar == SB_VERT)
        *out = RECT{cr.right, cr.top, cr.right + kBar, cr.bottom};
    else
        *out = RECT{cr.left, cr.bottom, cr.right, cr.bottom + kBar};
    return true;
}

bool IsVertical(HWND hwnd, int bar)
{
    if (bar == SB_CTL) return (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0;
    return bar == SB_VERT;
}

void Redraw(HWND hwnd, int bar)
{
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    // A frame bar whose style bit is off is not redrawn. The empty rectangle with RDW_FRAME
    // invalidates the frame without touching the client area.
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return;
    RECT none{0, 0, 0, 0};
    RedrawWindow(hwnd, &none, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

void Send(HWND hwnd, int bar, WORD code, int pos)
{
    bool vertical = IsVertical(hwnd, bar);
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    // Only thumb codes carry a position, truncated to the 16-bit high word.
    WPARAM w = MAKEWPARAM(code, (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? WORD(SHORT(pos)) : 0);
    if (bar == SB_CTL) {
        if (HWND parent = GetParent(hwnd)) SendMessage(parent, msg, w, (LPARAM)hwnd);
    } else {
        SendMessage(hwnd, msg, w, 0);
    }
}

// Thumb and None map to SB_ENDSCROLL; RunTrack and RepeatTick call this only for arrow and page
// parts.
WORD CodeOf(Part p)
{
    switch (p) {
        case ArrowLow:
            return SB_LINEUP;
        case ArrowHigh:
            return SB_LINEDOWN;
        case PageLow:
            return SB_PAGEUP;
        case PageHigh:
            return SB_PAGEDOWN;
        default:
            return SB_ENDSCROLL;
    }
}

Part PartUnder(const Track& t, POINT screen)
{
    RECT r;
    if (!ScreenBarRect(t.hwnd, t.bar, &r)) return None;
    BarInfo& b = Info(t.hwnd, t.bar);
    // Hit tests against the owner's pos, not the dragged position.
    return HitPart(Lay(r, t.vertical, b, b.pos), screen);
}

void RepeatTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (!current || !IsWindow(current->hwnd)) return;
    Track& t = *current;
    // Resetting the timer turns the 400 ms first delay into the 50 ms repeat after the first tick.
    KillTimer(t.hwnd, kRepeatTimer);
    SetTimer(t.hwnd, kRepeatTimer, kRepeatMs, RepeatTick);
    // A press repeats only while the pointer stays on the part it began on.
    if (PartUnder(t, t.last) == t.part) Send(t.hwnd, t.bar, CodeOf(t.part), 0);
}

void Drag(Track& t, POINT screen)
{
    RECT r;
    if (!ScreenBarRect(t.hwnd, t.bar, &r)) return;
    BarInfo& b = Info(t.hwnd, t.bar);
    // The layout at pos is used only for track start and lengths, which do not depend on the
    // position.
    Layout l = Lay(r, t.vertical, b, b.pos);
    // grab keeps the pointer at the same spot within the thumb that it first pressed.
    int along = (t.vertical ? screen.y : screen.x) - t.grab - l.trackStart;
    int free = l.trackLength - l.thumbLength;
    int span = MaxPos(b) - b.min;
    // Pixels map back to positions rounded to the nearest. For example, free 60, span 90 and along
    // 30 give (2700 + 30) / 60 = 45.
    int pos = b.min + (free > 0 ? int((int64_t(std::clamp(along, 0, free)) * span + free / 2) / free) : 0);
    // Nothing is sent while the pointer moves within a single position.
    if (pos == b.trackPos) return;
    b.trackPos = pos;
    Redraw(t.hwnd, t.bar);
    Send(t.hwnd, t.bar, SB_THUMBTRACK, pos);
}

void RunTrack(HWND hwnd, int bar, POINT screen)
{
    // A press while another is being tracked is ignored.
    if (current) return;
    RECT r;
    if (!ScreenBarRect(hwnd, bar, &r)) return;
    Track t{hwnd, bar, IsVertical(hwnd, bar), None, 0, screen, nullptr};
    {
        BarInfo& b = Info(hwnd, bar);
        Layout l = Lay(r, t.vertical, b, b.pos);
        t.part = HitPart(l, screen);
        if (t.part == None) return;
        // The thumb is never drawn pressed; dragging is shown by the thumb moving instead.
        b.pressed = t.part == Thumb ? None : t.part;
        if (t.part == Thumb) {
            b.dragging = true;
            b.trackPos = b.pos;
            t.grab = (t.vertical ? screen.y - l.thumb.top : screen.x - l.thumb.left);
        }
    }
    Redraw(hwnd, bar);
    plat::user::ModalLoop loop;
    loop.disableOwner = false;
    loop.self = hwnd;
    t.loop = &loop;
    current = &t;
    SetCapture(hwnd);
    if (t.part != Thumb) {
        // The first step is sent at once, and repeats follow from the timer.
        Send(hwnd, bar, CodeOf(t.part), 0);
        if (IsWindow(hwnd)) SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, RepeatTick);
    }
    POINT releasedAt = screen;
    bool released = false;
    loop.filter = [&](MSG& m) {
        // Losing capture ends the loop. Each mouse message records the pointer for the repeat
        // timer. A move drags the thumb, or marks the pressed part only while the pointer is over
        // it.
        if (GetCapture() != hwnd) {
            loop.ended = true;
            return false;
        }
        UINT msg = plat::user::AsClientMouse(m.message);
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
            t.last = m.pt;
            if (msg == WM_MOUSEMOVE) {
                if (t.part == Thumb) Drag(t, m.pt);
                Info(hwnd, bar).pressed = (t.part != Thumb && PartUnder(t, m.pt) == t.part) ? t.part : None;
            } else if (msg == WM_LBUTTONUP) {
                releasedAt = m.pt;
                released = true;
                loop.ended = true;
            }
            return true;
        }
        return m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST;
    };
    loop.idle = [&] {
        if (GetCapture() != hwnd) loop.ended = true;
    };
    if (IsWindow(hwnd)) plat::user::RunModalLoop(loop);
    // current is cleared before the final notifications, so a handler that starts a new press is
    // not refused.
    current = nullptr;
    if (!IsWindow(hwnd)) return;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    BarInfo& b = Info(hwnd, bar);
    bool wasDrag = b.dragging;
    int finalPos = b.trackPos;
    b.pressed = None;
    b.dragging = false;
    Redraw(hwnd, bar);
    // SB_THUMBPOSITION follows only a drag ended by releasing the button, not one ended by losing
    // capture. It uses the release point so the last move is not missed.
    if (wasDrag && released) {
        Drag(t, releasedAt);
        if (!IsWindow(hwnd)) return;
        finalPos = Info(hwnd, bar).trackPos;
        Send(hwnd, bar, SB_THUMBPOSITION, finalPos);
    }
    // Every press ends with SB_ENDSCROLL while the window exists.
    if (IsWindow(hwnd)) Send(hwnd, bar, SB_ENDSCROLL, 0);
}

int Store(HWND hwnd, int bar, const SCROLLINFO* si, bool redraw)
{
    BarInfo& b = Info(hwnd, bar);
    if (si->fMask & SIF_RANGE) {
        b.min = si->nMin;
        // A max below min is raised to min.
        b.max = std::max(si->nMin, si->nMax);
    }
    // The page is capped at the number of positions, max - min + 1.
    if (si->fMask & SIF_PAGE) b.page = int(std::min<UINT>(si->nPage, UINT(b.max - b.min + 1)));
    if (si->fMask & SIF_POS) b.pos = si->nPos;
    // pos is re-clamped on every store, even one that changes only the range or page. For example,
    // min 0, max 9, page 6 and pos 7 store 4. The clamped value is returned.
    b.pos = std::clamp(b.pos, b.min, MaxPos(b));
    if (redraw) Redraw(hwnd, bar);
    return b.pos;
}

void Fetch(HWND hwnd, int bar, SCROLLINFO* si)
{
    const BarInfo& b = Info(hwnd, bar);
    if (si->fMask & SIF_RANGE) {
        si->nMin = b.min;
        si->nMax = b.max;
    }
    if (si->fMask & SIF_PAGE) si->nPage = UINT(b.page);
    if (si->fMask & SIF_POS) si->nPos = b.pos;
    // During a drag, the track position reports where the thumb is, not pos.
    if (si->fMask & SIF_TRACKPOS) si->nTrackPos = b.dragging ? b.trackPos : b.pos;
}

void PaintControl(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    // The track brush comes from ControlColour, so the parent can colour the bar.
    HBRUSH brush = ControlColour(hwnd, dc, WM_CTLCOLORSCROLLBAR);
    if (IsWindow(hwnd)) {
        RECT c;
        GetClientRect(hwnd, &c);
        PaintBar(dc, c, IsVertical(hwnd, SB_CTL), Info(hwnd, SB_CTL), brush, IsWindowEnabled(hwnd));
    }
    EndPaint(hwnd, &ps);
}

void ScrollKey(HWND hwnd, WPARAM vk)
{
    // Each key becomes one step followed by SB_ENDSCROLL; keys that map to -1 send nothing.
    const int code = PlatScrollKeyCode(UINT(vk), IsVertical(hwnd, SB_CTL));
    if (code < 0) return;
    Send(hwnd, SB_CTL, WORD(code), 0);
    if (IsWindow(hwnd)) Send(hwnd, SB_CTL, SB_ENDSCROLL, 0);
}

bool ValidBar(HWND hwnd, int bar)
{
    // Accepts only SB_HORZ, SB_VERT and SB_CTL on an existing window, setting
    // ERROR_INVALID_PARAMETER otherwise.
    if (!IsWindow(hwnd) || bar < SB_HORZ || bar > SB_CTL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

void ResetScrollBars()
{
    // Drops every bar's state and forgets the press being tracked.
    ScrollTable().Clear();
    current = nullptr;
}

void PaintWindowBars(HWND hwnd, HDC windowDC)
{
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    if (!(style & (WS_VSCROLL | WS_HSCROLL))) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    HBRUSH track = CreateSolidBrush(SysColour(COLOR_SCROLLBAR));
    bool enabled = IsWindowEnabled(hwnd);
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) continue;
        RECT r;
        ScreenBarRect(hwnd, bar, &r);
        // The bars are located in screen coordinates and shifted by the window's origin, because
        // the DC covers the whole window.
        OffsetRect(&r, -wr.left, -wr.top);
        PaintBar(windowDC, r, bar == SB_VERT, Info(hwnd, bar), track, enabled);
    }
    // With both bars present, the square where they meet is filled with the button face colour.
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        RECT v, h;
        ScreenBarRect(hwnd, SB_VERT, &v);
        ScreenBarRect(hwnd, SB_HORZ, &h);
        RECT corner{v.left, h.top, v.right, h.bottom};
        OffsetRect(&corner, -wr.left, -wr.top);
        FillSolid(windowDC, corner, SysColour(COLOR_BTNFACE));
    }
    DeleteObject(track);
}

void TrackWindowBar(HWND hwnd, int hit, POINT screen)
{
    // Any hit code other than HTVSCROLL tracks the horizontal bar.
    RunTrack(hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ, screen);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_NCCREATE:
            // The control starts with an empty 0..0 range, so it shows no thumb until a range is
            // set.
            ScrollTable().Get(hwnd) = Bars{};
            break;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_PAINT:
            PaintControl(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // A bar control that is a tab stop takes the keys with a press,
            // so the keys then move the bar pressed.
            if ((GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
            POINT p{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))};
            // Layout and tracking work in screen coordinates, so the client point is converted
            // first.
            ClientToScreen(hwnd, &p);
            RunTrack(hwnd, SB_CTL, p);
            return 0;
        }
        case WM_KEYDOWN:
            ScrollKey(hwnd, wParam);
            return 0;
        case SBM_SETPOS: {
            // Returns the previous position; lParam is the redraw flag. The stored value is
            // clamped to the range.
            int old = Info(hwnd, SB_CTL).pos;
            SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, int(wParam), 0};
            Store(hwnd, SB_CTL, &si, lParam != 0);
            return old;
        }
        case SBM_GETPOS:
            return Info(hwnd, SB_CTL).pos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            // Returns the previous position, while the new one is re-clamped into the new range.
            int old = Info(hwnd, SB_CTL).pos;
            SCROLLINFO si{sizeof si, SIF_RANGE, int(wParam), int(lParam), 0, 0, 0};
            Store(hwnd, SB_CTL, &si, msg == SBM_SETRANGEREDRAW);
            return old;
        }
        case SBM_GETRANGE: {
            const BarInfo& b = Info(hwnd, SB_CTL);
            // Either pointer may be null and is then skipped.
            if (wParam) *reinterpret_cast<int*>(wParam) = b.min;
            if (lParam) *reinterpret_cast<int*>(lParam) = b.max;
            return 0;
        }
        case SBM_SETSCROLLINFO:
            if (!lParam) return 0;
            // Returns the clamped position, or 0 with no structure; wParam is the redraw flag.
            return Store(hwnd, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
        case SBM_GETSCROLLINFO:
            if (!lParam) return FALSE;
            Fetch(hwnd, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam));
            return TRUE;
        case SBM_ENABLE_ARROWS:
            // Returns TRUE without changing anything.
            return TRUE;
        case WM_NCDESTROY:
            ScrollTable().Erase(hwnd);
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace plat::dialogs

using namespace plat::dialogs;

extern "C" {

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    // Returns the new clamped position, or 0 on bad arguments, which a caller cannot tell apart
    // from position 0.
    if (!info || !ValidBar(hwnd, bar)) return 0;
    if (bar == SB_CTL) return int(SendMessage(hwnd, SBM_SETSCROLLINFO, WPARAM(redraw), (LPARAM)info));
    return Store(hwnd, bar, info, redraw != FALSE);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!info || !ValidBar(hwnd, bar)) return FALSE;
    if (bar == SB_CTL) return SendMessage(hwnd, SBM_GETSCROLLINFO, 0, (LPARAM)info) != 0;
    Fetch(hwnd, bar, info);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    if (!ValidBar(hwnd, bar)) return 0;
    // Returns the position before the change.
    if (bar == SB_CTL) return int(SendMessage(hwnd, SBM_SETPOS, WPARAM(pos), redraw));
    int old = Info(hwnd, bar).pos;
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    Store(hwnd, bar, &si, redraw != FALSE);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    if (!ValidBar(hwnd, bar)) return 0;
    if (bar == SB_CTL) return int(SendMessage(hwnd, SBM_GETPOS, 0, 0));
    return Info(hwnd, bar).pos;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    if (!ValidBar(hwnd, bar)) return FALSE;
    if (bar == SB_CTL) {
        SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(min), LPARAM(max));
        return TRUE;
    }
    SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
    Store(hwnd, bar, &si, redraw != FALSE);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max)
{
    if (!ValidBar(hwnd, bar)) return FALSE;
    if (bar == SB_CTL) {
        SendMessage(hwnd, SBM_GETRANGE, (WPARAM)min, (LPARAM)max);
        return TRUE;
    }
    const BarInfo& b = Info(hwnd, bar);
    if (min) *min = b.min;
    if (max) *max = b.max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!ValidBar(hwnd, bar)) return FALSE;
    // Showing or hiding a control bar always returns TRUE, whatever ShowWindow returns.
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE) || TRUE;
    DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL | WS_HSCROLL;
    LONG style = GetWindowLong(hwnd, GWL_STYLE);
    LONG want = show ? (style | LONG(bits)) : (style & ~LONG(bits));
    if (want != style) {
        SetWindowLong(hwnd, GWL_STYLE, want);
        // The frame-changed flag makes the frame get recalculated after the style bits flip, so
        // the bar space appears or disappears.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT)
{
    // Checks only the arguments; arrows are never disabled.
    return ValidBar(hwnd, int(bar)) ? TRUE : FALSE;
}

}  // extern "C"

// The keys a focused scroll bar control takes, shared with the custom bars:
// the arrows along the bar step it (those across it do nothing), the page
// keys page it, Home and End go to its ends.
extern "C" int PlatScrollKeyCode(UINT vk, BOOL vertical)
{
    // Returns -1 for keys the bar does not take.
    switch (vk) {
        case VK_UP:
            return vertical ? SB_LINEUP : -1;
        case VK_DOWN:
            return vertical ? SB_LINEDOWN : -1;
        case VK_LEFT:
            return vertical ? -1 : SB_LINELEFT;
        case VK_RIGHT:
            return vertical ? -1 : SB_LINERIGHT;
        case VK_PRIOR:
            return SB_PAGEUP;
        case VK_NEXT:
            return SB_PAGEDOWN;
        case VK_HOME:
            return SB_TOP;
        case VK_END:
            return SB_BOTTOM;
        default:
            return -1;
    }
}
