// The non-client model: window and client rectangles on the screen, the
// standard frame (borders, caption, menu bar, scroll bars), hit testing,
// visible regions, and the move, size and caption-button loops.
#include "user/gdi_link.h"
#include "user/modal.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// The move, size and caption-button loops hold the mouse. `take` sees each
// message first, mouse messages read as client ones, and ends the loop by
// setting `ended`; the mouse and key messages it leaves are swallowed.
// Losing the capture to anyone ends the loop as well.
void RunCaptureLoop(HWND hwnd, const std::function<bool(const MSG& m, UINT msg, bool& ended)>& take)
{
    // The capture loops disable no window, so RunModalLoop's disabled list stays empty. Setting
    // self to hwnd also ends the loop if the window is destroyed while it is being dragged.
    ModalLoop loop;
    loop.disableOwner = false;
    loop.self = hwnd;
    loop.filter = [&](MSG& m) {
        // Capture is checked here as well as in idle, because idle runs only when the queue is
        // empty. Returning false lets this message still be translated and dispatched.
        if (GetCapture() != hwnd) {
            loop.ended = true;
            return false;
        }
        UINT msg = AsClientMouse(m.message);
        if (take(m, msg, loop.ended)) return true;
        // Returning true makes RunModalLoop skip dispatch, so mouse and key messages that take
        // leaves unconsumed are dropped. The range test uses the mapped msg, so non-client mouse
        // messages are dropped too. Paints, timers and other messages still go through.
        return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST);
    };
    // This catches a capture taken away by a call that posts nothing, once the queue has run dry.
    loop.idle = [&] {
        if (GetCapture() != hwnd) loop.ended = true;
    };
    RunModalLoop(loop);
    // The capture is released only if hwnd still holds it, so a capture another window has taken
    // is left alone.
    if (GetCapture() == hwnd) ReleaseCapture();
}

int FrameWidth(DWORD style, DWORD exStyle)
{
    // The order gives precedence: a thick frame beats a dialog frame, which beats a plain border.
    if (style & WS_THICKFRAME) return kThickFrame;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return kDlgFrame;
    if (style & WS_BORDER) return kBorder;
    return 0;
}

bool HasCaption(DWORD style)
{
    // WS_CAPTION is WS_BORDER together with WS_DLGFRAME, so both bits must be set; either one
    // alone gives no caption.
    return (style & WS_CAPTION) == WS_CAPTION;
}

// The caption buttons, right to left: close, then maximise and minimise.
struct CaptionButtons {
    RECT close{}, max{}, min{}, sysMenu{};
};

CaptionButtons CaptionLayout(const Window* w, const RECT& caption)
{
    CaptionButtons b;
    // Without WS_SYSMENU all four rectangles stay zero, so the hit test reports the whole strip as
    // HTCAPTION.
    if (!(w->style & WS_SYSMENU)) return b;
    int top = caption.top + 2, bottom = caption.bottom - 3;
    b.sysMenu = RECT{caption.left, caption.top, caption.left + kCaption, caption.bottom};
    // Close sits 2 pixels in from the caption's right edge R, and a 2-pixel gap follows it. With
    // button width k, the maximise button ends at R-4-k and the minimise button at R-4-2k.
    int right = caption.right - 2;
    b.close = RECT{right - kCaptionButton, top, right, bottom};
    right -= kCaptionButton + 2;
    // Either style lays out both the maximise and the minimise button.
    if (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        b.max = RECT{right - kCaptionButton, top, right, bottom};
        right -= kCaptionButton;
        b.min = RECT{right - kCaptionButton, top, right, bottom};
    }
    return b;
}

int SizeHit(const RECT& wr, POINT p, int frame)
{
    // Corners take a caption-sized stretch of each edge, as users expect.
    bool left = p.x < wr.left + frame, right = p.x >= wr.right - frame;
    bool top = p.y < wr.top + frame, bottom = p.y >= wr.bottom - frame;
    bool nearLeft = p.x < wr.left + kCaption, nearRight = p.x >= wr.right - kCaption;
    bool nearTop = p.y < wr.top + kCaption, nearBottom = p.y >= wr.bottom - kCaption;
    // Top and bottom are tested before left and right. A point 5 pixels below the top, inside the
    // left frame, fails `top` and reaches the `left` branch; there nearTop turns it into
    // HTTOPLEFT.
    if (top) return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
    if (bottom) return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
    if (right) return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
    return HTNOWHERE;
}

}  // namespace

POINT ParentOrigin(const Window* w)
{
    Window* p = Find(w->parent);
    // A window with no parent, or whose parent has none, gets (0,0), so its rectangles are read as
    // screen coordinates. Deeper windows add each ancestor's client offset through ClientOrigin,
    // recursively.
    if (!p || !p->parent) return POINT{0, 0};
    return ClientOrigin(p);
}

POINT ClientOrigin(const Window* w)
{
    if (!w->parent) return POINT{0, 0};
    POINT o = ParentOrigin(w);
    // For example, if the parent's client origin is (100,50) on screen and w->client starts at
    // (4,30), the result is (104,80).
    return POINT{o.x + w->client.left, o.y + w->client.top};
}

RECT ScreenWindowRect(const Window* w)
{
    POINT o = ParentOrigin(w);
    return Offset(w->window, o.x, o.y);
}

RECT ScreenClientRect(const Window* w)
{
    POINT o = ParentOrigin(w);
    return Offset(w->client, o.x, o.y);
}

bool HasMenuBar(const Window* w)
{
    return !w->IsChild() && w->menu && IsMenu(w->menu);
}

RECT StandardClient(DWORD style, DWORD exStyle, bool hasMenu, const RECT& window)
{
    RECT r = window;
    int f = FrameWidth(style, exStyle);
    r.left += f;
    r.top += f;
    r.right -= f;
    r.bottom -= f;
    if (HasCaption(style)) r.top += kCaption;
    if (hasMenu) r.top += kMenuBar;
    if (style & WS_VSCROLL) r.right -= kScrollBar;
    if (style & WS_HSCROLL) r.bottom -= kScrollBar;
    // A window smaller than its frame gets an empty client at the inner edge rather than an
    // inverted rectangle.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

LRESULT DefaultNcCalcSize(Window* w, bool calcValid, LPARAM lParam)
{
    if (!lParam) return 0;
    // With calcValid, lParam is an NCCALCSIZE_PARAMS and only rgrc[0] is rewritten; otherwise it
    // is a single RECT. Both are converted in place from window to client.
    RECT* r =
        calcValid ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    *r = StandardClient(w->style, w->exStyle, HasMenuBar(w), *r);
    return 0;
}

LRESULT DefaultHitTest(Window* w, POINT p)
{
    RECT wr = ScreenWindowRect(w);
    if (!In(wr, p)) return HTNOWHERE;
    // The tests go from the inside out: client, frame, caption, menu bar, scroll bars. Each step
    // shrinks wr, so later tests measure from the area that remains.
    if (In(ScreenClientRect(w), p)) return HTCLIENT;
    int f = FrameWidth(w->style, w->exStyle);
    if (f > 0) {
        RECT inner{wr.left + f, wr.top + f, wr.right - f, wr.bottom - f};
        if (!In(inner, p)) {
            // A maximised or minimised window reports HTBORDER on its thick frame, so no size can
            // start from it.
            if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE)))
                return SizeHit(wr, p, f);
            return HTBORDER;
        }
        wr = inner;
    }
    if (HasCaption(w->style)) {
        RECT caption{wr.left, wr.top, wr.right, wr.top + kCaption};
        if (In(caption, p)) {
            CaptionButtons b = CaptionLayout(w, caption);
            if (In(b.close, p)) return HTCLOSE;
            if (In(b.max, p)) return HTMAXBUTTON;
            if (In(b.min, p)) return HTMINBUTTON;
            if (In(b.sysMenu, p)) return HTSYSMENU;
            return HTCAPTION;
        }
        wr.top += kCaption;
    }
    if (HasMenuBar(w)) {
        if (p.y < wr.top + kMenuBar) return HTMENU;
        wr.top += kMenuBar;
    }
    if ((w->style & WS_VSCROLL) && p.x >= wr.right - kScrollBar) {
        // The corner where both scroll bars meet is the size grip.
        if ((w->style & WS_HSCROLL) && p.y >= wr.bottom - kScrollBar) return HTSIZE;
        return HTVSCROLL;
    }
    if ((w->style & WS_HSCROLL) && p.y >= wr.bottom - kScrollBar) return HTHSCROLL;
    return HTNOWHERE;
}

Region VisibleRegion(const Window* w, bool clientOnly)
{
    if (!Visible(w)) return Region();
    Region r(clientOnly ? ScreenClientRect(w) : ScreenWindowRect(w));
    r.Intersect(RECT{0, 0, kScreenWidth, kScreenHeight});
    // Ancestors without a parent are skipped, so only client areas below the top level clip the
    // region.
    for (Window* a = Find(w->parent); a && a->parent; a = Find(a->parent)) r.Intersect(ScreenClientRect(a));
    for (const Window* cur = w; cur && cur->parent; cur = Find(cur->parent)) {
        Window* p = Find(cur->parent);
        if (!p) break;
        // Siblings listed before cur are treated as lying above it and are cut out. Top-level
        // windows always clip this way; child windows only with WS_CLIPSIBLINGS. Because the loop
        // climbs through the ancestors, siblings covering any ancestor are cut out too.
        if (!IsTopLevel(cur) && !(cur->style & WS_CLIPSIBLINGS)) continue;
        for (HWND sib : p->children) {
            if (sib == cur->handle) break;
            Window* s = Find(sib);
            if (s && (s->style & WS_VISIBLE)) r.Subtract(ScreenWindowRect(s));
        }
    }
    // Children are removed only from the client region, and only under WS_CLIPCHILDREN.
    if (clientOnly && (w->style & WS_CLIPCHILDREN)) {
        for (HWND c : w->children) {
            Window* cw = Find(c);
            if (cw && (cw->style & WS_VISIBLE)) r.Subtract(ScreenWindowRect(cw));
        }
    }
    return r;
}

void MoveSizeLoop(HWND hwnd, UINT command, POINT start)
{
    Window* w = Find(hwnd);
    if (!w) return;
    // The low four bits carry the edge. For example, SC_SIZE|5 moves the top and right edges.
    bool sizing = (command & 0xFFF0) == SC_SIZE;
    int edge = int(command &
                   0x000F);  // WMSZ_: 1 left, 2 right, 3 top, 4-5 top corners, 6 bottom, 7-8 bottom corners
    RECT orig = w->window;
    MINMAXINFO mmi{};
    // The defaults are a 112 x 27 minimum and the screen as maximum. Only a size asks the window
    // to change them.
    mmi.ptMinTrackSize = POINT{112, 27};
    mmi.ptMaxTrackSize = POINT{kScreenWidth, kScreenHeight};
    mmi.ptMaxSize = mmi.ptMaxTrackSize;
    if (sizing) SendMessage(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);

    // The capture must be held before the loop starts, since RunCaptureLoop ends as soon as hwnd
    // no longer holds it.
    SetCapture(hwnd);
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    auto place = [&](POINT pt) {
        // Each placement starts again from orig using the total displacement since start, so
        // clamping at one step never carries over into the next.
        LONG dx = pt.x - start.x, dy = pt.y - start.y;
        RECT r = orig;
        if (!sizing) {
            r = Offset(r, dx, dy);
        } else {
            bool left = edge == 1 || edge == 4 || edge == 7;
            bool right = edge == 2 || edge == 5 || edge == 8;
            bool top = edge >= 3 && edge <= 5;
            bool bottom = edge >= 6 && edge <= 8;
            if (left) r.left += dx;
            if (right) r.right += dx;
            if (top) r.top += dy;
            if (bottom) r.bottom += dy;
            // The dragged edge gives way and the opposite edge stays put. For example, with right
            // at 300 and a minimum of 112, dragging the left edge to 220 (width 80) puts left back
            // at 188.
            auto clampSize = [](LONG& lo, LONG& hi, bool moveLo, LONG minSize, LONG maxSize) {
                LONG size = hi - lo;
                LONG want = size < minSize ? minSize : size > maxSize ? maxSize : size;
                if (want == size) return;
                if (moveLo)
                    lo = hi - want;
                else
                    hi = lo + want;
            };
            clampSize(r.left, r.right, left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
            clampSize(r.top, r.bottom, top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
        }
        // A move keeps the size, which is why SWP_NOSIZE is passed when not sizing.
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
    };

    RunCaptureLoop(hwnd, [&](const MSG& m, UINT msg, bool& ended) {
        switch (msg) {
            case WM_MOUSEMOVE:
                place(m.pt);
                return true;
            case WM_LBUTTONUP:
                place(m.pt);
                ended = true;
                return true;
            case WM_KEYDOWN:
                if (m.wParam == VK_ESCAPE) {
                    // Escape puts back the rectangle from before the drag; Return keeps the
                    // current one.
                    SetWindowPos(hwnd, nullptr, orig.left, orig.top, orig.right - orig.left,
                                 orig.bottom - orig.top, SWP_NOZORDER | SWP_NOACTIVATE);
                    ended = true;
                } else if (m.wParam == VK_RETURN) {
                    ended = true;
                }
                return true;
        }
        return false;
    });
    // The window may have died during the loop, which also ends the loop; WM_EXITSIZEMOVE goes
    // only to a live window.
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void TrackFrameButton(HWND hwnd, int hit)
{
    SetCapture(hwnd);
    POINT releasedAt{};
    bool released = false;
    RunCaptureLoop(hwnd, [&](const MSG& m, UINT msg, bool& ended) {
        // The mapped msg is tested, so a release reported as WM_NCLBUTTONUP counts as well.
        if (msg == WM_LBUTTONUP) {
            releasedAt = m.pt;
            released = true;
            ended = true;
            return true;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            ended = true;
            return true;
        }
        return false;
    });
    if (!released || !IsWindow(hwnd)) return;
    // Only a release over the same button counts.
    LRESULT over = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(releasedAt.x, releasedAt.y));
    if (over != hit) return;
    // Any hit other than close or minimise is taken as the maximise button: it restores a zoomed
    // window and maximises any other.
    UINT cmd = hit == HTCLOSE       ? SC_CLOSE
               : hit == HTMINBUTTON ? SC_MINIMIZE
               : IsZoomed(hwnd)     ? SC_RESTORE
                                    : SC_MAXIMIZE;
    SendMessage(hwnd, WM_SYSCOMMAND, cmd, MAKELPARAM(releasedAt.x, releasedAt.y));
}

bool WindowScreenRect(HWND hwnd, RECT* out)
{
    Window* w = Find(hwnd);
    if (!w || !out) return false;
    *out = ScreenWindowRect(w);
    return true;
}

bool ClientScreenRect(HWND hwnd, RECT* out)
{
    Window* w = Find(hwnd);
    if (!w || !out) return false;
    *out = ScreenClientRect(w);
    return true;
}

Region WindowVisibleRegion(HWND hwnd, bool clientOnly)
{
    Window* w = Find(hwnd);
    return w ? VisibleRegion(w, clientOnly) : Region();
}

bool FrameIsActive(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && w->ncActive;
}

}  // namespace plat::user

using namespace plat::user;

extern "C" {

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* w = FindOrFail(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ScreenWindowRect(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = FindOrFail(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt)
{
    Window* w = FindOrFail(hwnd);
    if (!w || !pt) return FALSE;
    POINT o = ClientOrigin(w);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt)
{
    Window* w = FindOrFail(hwnd);
    if (!w || !pt) return FALSE;
    POINT o = ClientOrigin(w);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count)
{
    // A null handle stands for the desktop on either side.
    Window* a = from ? FindOrFail(from) : Desktop();
    Window* b = to ? FindOrFail(to) : Desktop();
    if (!a || !b) return 0;
    POINT oa = ClientOrigin(a), ob = ClientOrigin(b);
    LONG dx = oa.x - ob.x, dy = oa.y - ob.y;
    for (UINT i = 0; pts && i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    // For example, mapping from a client origin of (100,50) to one of (20,10) adds 80 and 40 to
    // each point, and returns 80 in the low word and 40 in the high word.
    return MAKELONG(dx, dy);
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) return FALSE;
    // The frame is the difference between a window and its standard client.
    RECT probe{0, 0, 1000, 1000};
    // Scroll-bar styles are dropped, so only frame, caption and menu widen the rectangle. With
    // frame f and a caption, left moves out by f and top by f plus kCaption.
    RECT client = StandardClient(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu != FALSE, probe);
    rect->left -= client.left - probe.left;
    rect->top -= client.top - probe.top;
    rect->right += probe.right - client.right;
    rect->bottom += probe.bottom - client.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

}  // extern "C"
