// Painting bookkeeping: each window's update region, erase flag, internal
// paint flag and pending frame; WM_PAINT is made from them when nothing else
// waits, parents before children.
#include "user/dcs.h"
#include "user/gdi_link.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// How far a change reaches down the tree: None keeps it in the window, Unclipped passes it to
// children unless the window has WS_CLIPCHILDREN, All always passes it on.
enum class Children { None, Unclipped, All };

// The client area in the window's own client coordinates, so its origin is 0,0; for example, a
// client rect of {10,20,110,70} gives {0,0,100,50}.
RECT ClientArea(const Window* w)
{
    return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

void Spread(Window* w, const RECT& area, bool erase, Children mode, bool frame);

// Passes a change in the parent's client coordinates on to its children.
void SpreadToChildren(Window* w, const RECT& area, bool erase, Children mode, bool frame)
{
    // With None, or with Unclipped under WS_CLIPCHILDREN, the children keep their update regions
    // as they are.
    if (mode == Children::None) return;
    if (mode == Children::Unclipped && (w->style & WS_CLIPCHILDREN)) return;
    for (HWND c : w->children) {
        Window* cw = Find(c);
        if (!cw) continue;
        // The area and the child's window and client rects are all in this window's client
        // coordinates, so they can be intersected directly.
        RECT inWindow = Intersect(area, cw->window);
        if (RectEmpty(inWindow)) continue;
        // This converts the part over the child's client area to the child's own coordinates: a
        // child client of {10,10,60,40} and an inWindow of {0,0,30,30} give {10,10,30,30}, then
        // {0,0,20,20}.
        RECT local = Offset(Intersect(inWindow, cw->client), -cw->client.left, -cw->client.top);
        // The ring is the part of the change that falls on the child's non-client frame.
        Region ring(inWindow);
        ring.Subtract(cw->client);
        bool touchesFrame = !ring.Empty();
        // The child's frame is marked only when the change covers some of its frame.
        Spread(cw, local, erase, mode, frame || touchesFrame);
    }
}

// The area is clipped to the client area before it is added. The erase flag is set only when
// something was actually added. The frame flag is set even when nothing was added.
void Spread(Window* w, const RECT& area, bool erase, Children mode, bool frame)
{
    RECT r = Intersect(area, ClientArea(w));
    if (!RectEmpty(r)) {
        w->update.Add(r);
        if (erase) w->erase = true;
    }
    if (frame) w->frameDirty = true;
    // Children get only the clipped rect. An empty rect is normalised to {0,0,0,0}, so it meets no
    // child and none is touched.
    SpreadToChildren(w, r, erase, mode, false);
}

// A null area empties the whole update region. Otherwise only the area, clipped to the client, is
// taken out. Children are reached through their client rects only.
void Unspread(Window* w, const RECT* area, Children mode)
{
    RECT r = area ? Intersect(*area, ClientArea(w)) : ClientArea(w);
    if (area)
        w->update.Subtract(r);
    else
        w->update.Clear();
    // A pending erase is dropped once nothing is left to paint.
    if (w->update.Empty()) w->erase = false;
    if (mode == Children::None || (mode == Children::Unclipped && (w->style & WS_CLIPCHILDREN))) return;
    for (HWND c : w->children) {
        Window* cw = Find(c);
        if (!cw) continue;
        RECT local = Offset(Intersect(r, cw->client), -cw->client.left, -cw->client.top);
        if (!RectEmpty(local)) Unspread(cw, &local, mode);
    }
}

// A region takes precedence over a rect, and with neither the whole client area is used. ok is
// false only when the region could not be read.
Region RegionFrom(HWND hwnd, const RECT* rect, HRGN rgn, bool* ok)
{
    Window* w = Find(hwnd);
    *ok = true;
    if (rgn) {
        Region r;
        if (RegionRects(rgn, &r)) return r;
        // Without the drawing side a region cannot be read; the whole client
        // area is the safe answer for invalidation.
        *ok = false;
        return Region(ClientArea(w));
    }
    return Region(rect ? *rect : ClientArea(w));
}

// The frame is painted first, with WM_NCPAINT and wParam 1, and then the background. Each flag is
// cleared before its message is sent. The window is looked up again afterwards because the handler
// may destroy it.
void EraseNow(Window* w, Children mode)
{
    HWND hwnd = w->handle;
    if (w->frameDirty) {
        w->frameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        w = Find(hwnd);
        if (!w) return;
    }
    // No WM_ERASEBKGND is sent when the update region is empty, even if the erase flag is set.
    if (w->erase && !w->update.Empty()) {
        w->erase = false;
        HDC dc = GetDC(hwnd);
        SendMessage(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0);
        ReleaseDC(hwnd, dc);
        w = Find(hwnd);
        if (!w) return;
    }
    if (mode == Children::None) return;
    // The child list is copied because the erase handlers may add, remove or reorder children.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        if (Window* cw = Find(c)) EraseNow(cw, mode);
}

}  // namespace

// The process has one link, built on the first call.
GdiLink& Gdi()
{
    static GdiLink link;
    return link;
}

// An internal paint or a dirty frame needs a WM_PAINT even when the update region is empty.
bool NeedsPaint(const Window* w)
{
    return !w->update.Empty() || w->internalPaint || w->frameDirty;
}

namespace {

// The first window of w's tree, parents before children and in z-order, that
// waits for its paint; a hidden window hides its whole tree. The message
// loop asks this whenever its queue is empty, so it walks only what shows.
HWND FirstToPaint(const Window* w)
{
    if (!(w->style & WS_VISIBLE)) return nullptr;
    // A parent that needs painting is returned before any of its children are looked at.
    if (NeedsPaint(w)) return w->handle;
    for (HWND c : w->children)
        if (const Window* cw = Find(c))
            if (HWND h = FirstToPaint(cw)) return h;
    return nullptr;
}

}  // namespace

HWND FindPaintWindow(HWND filter)
{
    // The filter -1 means messages without a window, so no window is ever returned for it.
    if (filter == (HWND)-1) return nullptr;
    if (filter) {
        const Window* f = Find(filter);
        // A given filter must be a live window other than the desktop, and it and all its
        // ancestors must be shown. Only its own subtree is searched.
        return f && f != Desktop() && Visible(f) ? FirstToPaint(f) : nullptr;
    }
    // With no filter, top-level windows are searched in z-order, top first.
    for (HWND top : Desktop()->children)
        if (const Window* w = Find(top))
            if (HWND h = FirstToPaint(w)) return h;
    return nullptr;
}

void Invalidate(Window* w, const RECT* clientRect, bool erase, bool children)
{
    // The frame is never marked here. children maps to All, not to Unclipped, so WS_CLIPCHILDREN
    // does not stop the change.
    Spread(w, clientRect ? *clientRect : ClientArea(w), erase, children ? Children::All : Children::None,
           false);
}

void InvalidateFrame(Window* w)
{
    w->frameDirty = true;
}

// Clears every reason for a WM_PAINT at once, without touching the children.
void ValidateAll(Window* w)
{
    w->update.Clear();
    w->erase = false;
    w->internalPaint = false;
    w->frameDirty = false;
}

void SendPaintNow(HWND hwnd, bool children)
{
    Window* w = Find(hwnd);
    // A window that is hidden, itself or through an ancestor, is skipped together with its whole
    // subtree.
    if (!w || !Visible(w)) return;
    if (NeedsPaint(w)) {
        SendMessage(hwnd, WM_PAINT, 0, 0);
        w = Find(hwnd);
        if (!w) return;
    }
    if (!children) return;
    // The child list is copied because WM_PAINT handlers may change it. Each child is checked
    // again for its own visibility.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) SendPaintNow(c, true);
}

}  // namespace plat::user

using namespace plat::user;

extern "C" {

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase)
{
    return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    // A null window is refused here, whereas RedrawWindow treats null as the whole screen.
    if (!hwnd) return FALSE;
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn)
{
    if (!hwnd) return FALSE;
    return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags)
{
    if (!hwnd) {
        // The whole screen: every top-level window and everything in it.
        for (HWND top : TopLevelWindows()) RedrawWindow(top, nullptr, nullptr, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    Window* w = FindOrFail(hwnd);
    if (!w) return FALSE;
    // RDW_ALLCHILDREN wins when it is given together with RDW_NOCHILDREN.
    Children mode = (flags & RDW_ALLCHILDREN)  ? Children::All
                    : (flags & RDW_NOCHILDREN) ? Children::None
                                               : Children::Unclipped;
    bool ok;
    Region area = RegionFrom(hwnd, rect, rgn, &ok);
    if (flags & RDW_INVALIDATE) {
        // The region is spread one rectangle at a time. An unreadable region has already become
        // the whole client area, so ok does not matter here.
        for (const RECT& r : area.Rects()) Spread(w, r, (flags & RDW_ERASE) != 0, mode, false);
        if (flags & RDW_FRAME) InvalidateFrame(w);
        if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    } else if (flags & RDW_VALIDATE) {
        // An unreadable region fails before any state has changed.
        if (!ok) return FALSE;
        if (!rect && !rgn)
            Unspread(w, nullptr, mode);
        else
            for (const RECT& r : area.Rects()) Unspread(w, &r, mode);
        if (flags & RDW_NOFRAME) w->frameDirty = false;
        if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
        if (flags & RDW_NOERASE) w->erase = false;
    }
    // RDW_UPDATENOW takes precedence over RDW_ERASENOW. Either one also acts when the call neither
    // invalidated nor validated anything.
    if (flags & RDW_UPDATENOW)
        SendPaintNow(hwnd, mode != Children::None);
    else if (flags & RDW_ERASENOW)
        EraseNow(w, mode);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    Window* w = FindOrFail(hwnd);
    if (!w) return FALSE;
    // The bounds are read before any erasing, and an empty region gives {0,0,0,0}.
    if (rect) *rect = w->update.Bounds();
    // Only the window itself is erased; its children are left alone.
    if (erase && w->erase && !w->update.Empty()) EraseNow(w, Children::None);
    w = Find(hwnd);
    return w && !w->update.Empty();
}

BOOL UpdateWindow(HWND hwnd)
{
    if (!FindOrFail(hwnd)) return FALSE;
    // Children are always included, and each is painted only if it needs it.
    SendPaintNow(hwnd, true);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    Window* w = FindOrFail(hwnd);
    if (!w || !ps) return nullptr;
    // A dirty frame is painted before the client paint begins.
    if (w->frameDirty) {
        w->frameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        w = Find(hwnd);
        if (!w) return nullptr;
    }
    // A WM_PAINT sent or posted with nothing invalid repaints the whole
    // client area, so windows that are told to paint always do.
    bool direct = w->update.Empty() && !w->internalPaint;
    Region area = direct ? Region(ClientArea(w)) : w->update;
    // No background erase happens in the direct case, even if the erase flag was set.
    bool erase = w->erase && !direct;
    // The state is cleared before WM_ERASEBKGND, so invalidations made by the erase handler remain
    // for a later WM_PAINT.
    w->update.Clear();
    w->internalPaint = false;
    w->erase = false;
    PaintBegun(hwnd);
    *ps = PAINTSTRUCT{};
    ps->rcPaint = area.Bounds();
    // The paint DC is made for exactly the area taken from the window.
    ps->hdc = PaintDC(hwnd, area);
    if (erase) {
        LRESULT done = SendMessage(hwnd, WM_ERASEBKGND, (WPARAM)ps->hdc, 0);
        // fErase is TRUE when WM_ERASEBKGND answered 0, meaning the background still needs
        // erasing; without an erase it stays FALSE from the zeroed struct.
        ps->fErase = done ? FALSE : TRUE;
    }
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps) return FALSE;
    // The window handle is not checked, so any non-null PAINTSTRUCT yields TRUE.
    if (ps->hdc) EndPaintDC(hwnd, ps->hdc);
    return TRUE;
}

}  // extern "C"
