// Position, size, z-order and visibility. Without a backing store, every
// area a change uncovers is invalidated in the windows that now show there.
#include "backend/backend.h"
#include "user/gdi_link.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// A handle that no longer resolves to a window counts as not topmost.
bool Topmost(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

// Only top-level windows without the child style can be activated; SetWindowPos drops activation
// for any other window.
bool Activatable(const Window* w)
{
    return IsTopLevel(w) && !w->IsChild();
}

// True when inserting after `after` would leave the z-order as it is.
bool AlreadyAt(Window* w, HWND after)
{
    // A window with no parent counts as already in place, so SetWindowPos skips its z-order step;
    // one missing from its parent's list returns false so the insert still runs.
    Window* p = Find(w->parent);
    if (!p) return true;
    const auto& sib = p->children;
    size_t i = 0;
    while (i < sib.size() && sib[i] != w->handle) ++i;
    if (i == sib.size()) return false;
    bool top = (w->exStyle & WS_EX_TOPMOST) != 0;
    // Index 0 is the front of the sibling list: ZOrderInsert puts HWND_TOPMOST at the start and
    // HWND_BOTTOM at the end.
    if (after == HWND_TOPMOST) return top && i == 0;
    if (after == HWND_NOTOPMOST) return !top;
    if (after == HWND_TOP) {
        if (i == 0) return true;
        // HWND_TOP places a plain top-level window just below the topmost band, so sitting
        // directly under a topmost sibling already counts. For example, with siblings [T(topmost),
        // A], A is at index 1 below T and nothing moves.
        return IsTopLevel(w) && !top && Topmost(sib[i - 1]);
    }
    if (after == HWND_BOTTOM) return i + 1 == sib.size();
    // Any other `after` matches only when w sits directly behind it.
    return i > 0 && sib[i - 1] == after;
}

void Maximized(Window* w, RECT* out)
{
    if (IsTopLevel(w)) {
        RECT screen{0, 0, kScreenWidth, kScreenHeight};
        // Scroll bars are left out so they do not widen the frame measured here.
        RECT client = StandardClient(w->style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle, false, screen);
        // The frame goes just off the screen, so the client area fills it
        // below the caption.
        LONG fx = client.left - screen.left;
        *out = RECT{-fx, -fx, kScreenWidth + fx, kScreenHeight + fx};
        // The window may change the computed place and size through WM_GETMINMAXINFO; only
        // ptMaxPosition and ptMaxSize are read back.
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{out->right - out->left, out->bottom - out->top};
        mmi.ptMaxPosition = POINT{out->left, out->top};
        mmi.ptMinTrackSize = POINT{112, 27};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        SendMessage(w->handle, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
        *out = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                    mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
    } else {
        // A child fills its parent's client area, placed at the origin.
        Window* p = Find(w->parent);
        *out = RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    }
}

// Whether w is owned by owner, directly or through others.
bool OwnedBy(const Window* w, HWND owner)
{
    // The walk stops after 64 steps, which bounds it if owners form a cycle; w itself is not
    // counted as owned by its own handle.
    int depth = 0;
    for (const Window* o = w; o && o->owner && depth < 64; o = Find(o->owner), ++depth)
        if (o->owner == owner) return true;
    return false;
}

// An owned window always lies above its owner: the windows that hwnd owns,
// directly or through others, move to just above it, in their order.
void KeepOwnedAbove(std::vector<HWND>& sib, HWND hwnd)
{
    // Handles that no longer resolve give a null window, which OwnedBy treats as not owned.
    auto ownedBy = [&](HWND h) { return OwnedBy(Find(h), hwnd); };
    // Nothing moves unless one of them lies below the owner.
    size_t ownerPos = 0;
    while (ownerPos < sib.size() && sib[ownerPos] != hwnd) ++ownerPos;
    // If hwnd is absent, ownerPos equals the size, this loop never runs and nothing moves.
    bool below = false;
    for (size_t i = ownerPos + 1; i < sib.size(); ++i) below = below || ownedBy(sib[i]);
    if (!below) return;
    std::vector<HWND> owned, rest;
    // Splitting into two lists keeps each group in its former order.
    for (HWND h : sib) (ownedBy(h) ? owned : rest).push_back(h);
    sib.clear();
    for (HWND h : rest) {
        // The owned block goes in just ahead of the owner, which is just above it. For example,
        // [B, A, C] with A owning B and C becomes [B, C, A].
        if (h == hwnd) sib.insert(sib.end(), owned.begin(), owned.end());
        sib.push_back(h);
    }
}

// Hides the visible windows that `owner` owns, directly or through others,
// marking them; or shows again those it hid so.
void ShowOwnedWith(HWND owner, bool show)
{
    for (HWND h : TopLevelWindows()) {
        // Either message below can destroy the owner, so the loop stops once it is gone.
        if (!IsWindow(owner)) return;
        Window* o = Find(h);
        if (!o) continue;
        bool owned = false;
        for (Window* up = Find(o->owner); up && !owned; up = Find(up->owner)) owned = up->handle == owner;
        // Hiding touches only visible owned windows; showing touches only those this function hid
        // earlier, so windows the program hid itself stay hidden.
        if (!owned || (show ? !o->hiddenWithOwner : !(o->style & WS_VISIBLE))) continue;
        // ShowWindow clears this mark, so an explicit request later overrides the owner's state.
        o->hiddenWithOwner = !show;
        SendMessage(h, WM_SHOWWINDOW, show, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
        // The WM_SHOWWINDOW handler may have destroyed h.
        if (!IsWindow(h)) continue;
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Whether a top-level window shows other than as an icon.
bool AnyNormalTopLevelShown()
{
    // ShowWindow calls this after a minimise to decide whether the backend should minimise as
    // well.
    for (HWND h : TopLevelWindows())
        if (Window* o = Find(h); o && (o->style & WS_VISIBLE) && !(o->style & WS_MINIMIZE)) return true;
    return false;
}

}  // namespace

// hwnd is removed first so it never appears twice; Find(hwnd) must resolve, since w is used
// without a check.
void ZOrderInsert(Window* parent, HWND hwnd, HWND after)
{
    auto& sib = parent->children;
    for (auto it = sib.begin(); it != sib.end(); ++it)
        if (*it == hwnd) {
            sib.erase(it);
            break;
        }
    Window* w = Find(hwnd);
    // The topmost band applies only among the desktop's children; for other parents firstPlain is
    // the start of the list.
    bool topLevel = parent->handle == DesktopHandle();
    // The index is read again at each call, so it reflects the list after the removal above.
    auto firstPlain = [&] {
        size_t i = 0;
        while (topLevel && i < sib.size() && Topmost(sib[i])) ++i;
        return sib.begin() + long(i);
    };
    if (after == HWND_TOPMOST) {
        w->exStyle |= WS_EX_TOPMOST;
        sib.insert(sib.begin(), hwnd);
    } else if (after == HWND_NOTOPMOST) {
        w->exStyle &= ~WS_EX_TOPMOST;
        sib.insert(firstPlain(), hwnd);
    } else if (after == HWND_TOP) {
        sib.insert((w->exStyle & WS_EX_TOPMOST) ? sib.begin() : firstPlain(), hwnd);
    } else if (after == HWND_BOTTOM) {
        // Sending a window to the bottom also ends its topmost state.
        w->exStyle &= ~WS_EX_TOPMOST;
        sib.push_back(hwnd);
    } else {
        // An `after` that is not found, including null or hwnd itself, puts the window at the
        // bottom.
        auto pos = sib.end();
        for (auto it = sib.begin(); it != sib.end(); ++it)
            if (*it == after) {
                pos = it + 1;
                break;
            }
        // A plain top-level window cannot go above the topmost band. For example, with [T1, T2, A]
        // and after = T1, pos is index 1 while firstPlain is 2, so A goes to index 2.
        if (topLevel && !(w->exStyle & WS_EX_TOPMOST) && pos < firstPlain()) pos = firstPlain();
        sib.insert(pos, hwnd);
    }
    if (topLevel) KeepOwnedAbove(sib, hwnd);
}

void InvalidateExposed(const Region& area, HWND except)
{
    // An empty area returns early without calling the desktop hook.
    if (area.Empty()) return;
    Region left = area;
    for (HWND h : AllWindows()) {
        // Windows that IsDescendant places under `except` are skipped, so the moved window does
        // not invalidate itself.
        if (except && IsDescendant(except, h)) continue;
        Window* o = Find(h);
        if (!o || !Visible(o)) continue;
        Region vis = VisibleRegion(o, false);
        Region hit;
        for (const RECT& r : vis.Rects())
            for (const RECT& a : area.Rects()) hit.Add(Intersect(r, a));
        if (hit.Empty()) continue;
        // What no window claims is left for the desktop at the end.
        left.Subtract(hit);
        RECT cr = ScreenClientRect(o);
        Region client = hit.Intersected(cr);
        for (const RECT& r : client.Rects()) {
            // Invalidate takes client coordinates, so the screen rectangle is shifted by the
            // client's screen origin.
            RECT local = Offset(r, -cr.left, -cr.top);
            Invalidate(o, &local, true, false);
        }
        Region frame = hit;
        frame.Subtract(cr);
        // Any part outside the client area lands on the frame, and the whole frame is then
        // invalidated.
        if (!frame.Empty()) InvalidateFrame(o);
    }
    // Without the hook, the uncovered desktop area is not repainted.
    if (!left.Empty() && Gdi().exposeDesktop) Gdi().exposeDesktop(left);
}

}  // namespace plat::user

using namespace plat::user;

extern "C" {

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = FindOrFail(hwnd);
    if (!w || w->handle == DesktopHandle()) return FALSE;
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    bool visible = (w->style & WS_VISIBLE) != 0;
    // SWP_SHOWWINDOW and SWP_HIDEWINDOW count only when they change the state; if both survive,
    // showing wins.
    if (visible) flags &= ~SWP_SHOWWINDOW;
    if (!visible) flags &= ~SWP_HIDEWINDOW;
    if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW)) flags &= ~SWP_HIDEWINDOW;
    RECT cur = w->window;
    if (flags & SWP_NOMOVE) {
        x = cur.left;
        y = cur.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = cur.right - cur.left;
        cy = cur.bottom - cur.top;
    }
    // A request that changes nothing is flagged as such. For example, with cur = {10,10,110,60},
    // x=10, y=10, cx=100, cy=50 and flags 0, both SWP_NOMOVE and SWP_NOSIZE are added.
    if (x == cur.left && y == cur.top) flags |= SWP_NOMOVE;
    if (cx == cur.right - cur.left && cy == cur.bottom - cur.top) flags |= SWP_NOSIZE;
    if (!(flags & SWP_NOZORDER) && AlreadyAt(w, after)) flags |= SWP_NOZORDER;
    bool willShow = visible ? !(flags & SWP_HIDEWINDOW) : (flags & SWP_SHOWWINDOW) != 0;
    // Activation happens only when it would change something: a showing, enabled, activatable
    // window that is not already active.
    bool activate = !(flags & SWP_NOACTIVATE) && Activatable(w) && willShow && GetActiveWindow() != hwnd &&
                    !(w->style & WS_DISABLED);
    if (!activate) flags |= SWP_NOACTIVATE;
    // When nothing changes, the call returns TRUE without sending any message.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER)) == (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER) &&
        !(flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) && !activate)
        return TRUE;

    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        // The receiver may destroy the window, so it is looked up again.
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
        w = Find(hwnd);
        if (!w) return FALSE;
        // The receiver may have changed the place, the size or the flags.
        flags = wp.flags;
        cur = w->window;
        if (flags & SWP_NOMOVE) wp.x = cur.left, wp.y = cur.top;
        if (flags & SWP_NOSIZE) wp.cx = cur.right - cur.left, wp.cy = cur.bottom - cur.top;
        if (wp.cx < 0) wp.cx = 0;
        if (wp.cy < 0) wp.cy = 0;
        // The move and size flags are worked out again from the receiver's values against the
        // current rectangle.
        flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        if (wp.x == cur.left && wp.y == cur.top) flags |= SWP_NOMOVE;
        if (wp.cx == cur.right - cur.left && wp.cy == cur.bottom - cur.top) flags |= SWP_NOSIZE;
    }
    RECT newWindow{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    // The old visible region is taken before any geometry changes so the uncovered part can be
    // computed afterwards.
    Region before = Visible(w) ? VisibleRegion(w, false) : Region();
    RECT oldClient = w->client;
    POINT oldOrigin = ClientOrigin(w);
    RECT newClient;
    if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = newWindow;
        p.rgrc[1] = w->window;
        p.rgrc[2] = w->client;
        p.lppos = &wp;
        // rgrc[0] holds the new window rectangle, rgrc[1] the old window and rgrc[2] the old
        // client; on return rgrc[0] is taken as the new client rectangle.
        SendMessage(hwnd, WM_NCCALCSIZE, TRUE, (LPARAM)&p);
        w = Find(hwnd);
        if (!w) return FALSE;
        newClient = p.rgrc[0];
    } else {
        // Without a size or frame change, the client rectangle moves by the same offset as the
        // window.
        newClient = Offset(w->client, newWindow.left - w->window.left, newWindow.top - w->window.top);
    }
    w->window = newWindow;
    w->client = newClient;
    // Raising a top-level window raises the windows it owns along with it:
    // whatever of theirs the move uncovers is theirs to paint again.
    std::vector<std::pair<HWND, Region>> ownedBefore;
    // The owned windows' regions are read before the z-order changes, so the comparison below
    // shows what the raise uncovers.
    if (!(flags & SWP_NOZORDER) && !(flags & SWP_NOREDRAW) && IsTopLevel(w))
        for (HWND h : TopLevelWindows())
            if (const Window* o = Find(h); o && h != hwnd && OwnedBy(o, hwnd) && Visible(o))
                ownedBefore.emplace_back(h, VisibleRegion(o, false));
    // The insert-after handle comes from wp, so a change made during WM_WINDOWPOSCHANGING takes
    // effect.
    if (!(flags & SWP_NOZORDER)) ZOrderInsert(Find(w->parent), hwnd, wp.hwndInsertAfter);
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    for (auto& [h, was] : ownedBefore)
        if (const Window* o = Find(h)) {
            Region gained = VisibleRegion(o, false);
            gained.Subtract(was);
            InvalidateExposed(gained, nullptr);
        }

    bool sized = (newClient.right - newClient.left) != (oldClient.right - oldClient.left) ||
                 (newClient.bottom - newClient.top) != (oldClient.bottom - oldClient.top);
    POINT newOrigin = ClientOrigin(w);
    bool moved = newOrigin.x != oldOrigin.x || newOrigin.y != oldOrigin.y;
    // These client flags are reported only to WM_WINDOWPOSCHANGED.
    if (!sized) flags |= SWP_NOCLIENTSIZE;
    if (newClient.left == oldClient.left && newClient.top == oldClient.top) flags |= SWP_NOCLIENTMOVE;

    if (!(flags & SWP_NOREDRAW)) {
        if (!before.Empty()) {
            // Whatever the window covered before and no longer covers is repainted by the windows
            // now shown there.
            Region exposed = before;
            if (Visible(w)) exposed.Subtract(VisibleRegion(w, false));
            InvalidateExposed(exposed, hwnd);
        }
        if (Visible(w)) {
            // A move, show, frame change or z-order change repaints the whole client area.
            bool whole = moved || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || !(flags & SWP_NOZORDER);
            if (!whole && sized) {
                UINT cs = w->cls->style;
                bool wider = (newClient.right - newClient.left) != (oldClient.right - oldClient.left);
                bool taller = (newClient.bottom - newClient.top) != (oldClient.bottom - oldClient.top);
                // CS_HREDRAW or CS_VREDRAW forces a full repaint when the matching dimension
                // changed.
                whole = (wider && (cs & CS_HREDRAW)) || (taller && (cs & CS_VREDRAW));
                if (!whole) {
                    // Only what the new size adds needs drawing.
                    Region added(
                        RECT{0, 0, newClient.right - newClient.left, newClient.bottom - newClient.top});
                    // For example, a client growing from 100x50 to 120x50 invalidates only
                    // {100,0,120,50}; a shrink leaves nothing to draw.
                    added.Subtract(
                        RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top});
                    for (const RECT& r : added.Rects()) Invalidate(w, &r, true, true);
                }
            }
            if (whole) Invalidate(w, nullptr, true, true);
            if (whole || !(flags & SWP_NOSIZE)) InvalidateFrame(w);
        }
    }

    WINDOWPOS done = wp;
    done.flags = flags;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&done);
    // A receiver that destroyed the window still gets TRUE.
    if (!IsWindow(hwnd)) return TRUE;

    if (flags & SWP_HIDEWINDOW) {
        HWND focus = GetFocus();
        // Focus leaves the hidden tree: it goes to the top-level window if that is another window
        // and still visible, and is cleared otherwise.
        if (focus && IsDescendant(hwnd, focus)) {
            Window* top = TopLevelOf(Find(hwnd));
            if (top && top->handle != hwnd && Visible(top))
                SetFocus(top->handle);
            else
                SetFocus(nullptr);
        }
        if (GetActiveWindow() == hwnd) ActivateNext(hwnd);
    }
    // Activation comes last, after WM_WINDOWPOSCHANGED.
    if (activate) ActivateWindow(hwnd, false);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // With repaint FALSE nothing is invalidated, including the area the move uncovers.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd)
{
    // SWP_NOACTIVATE is not passed, so this may also activate the window.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int cmd)
{
    Window* w = FindOrFail(hwnd);
    if (!w || w->handle == DesktopHandle()) return FALSE;
    // Clearing the mark means ShowOwnedWith will no longer bring this window back on its own.
    w->hiddenWithOwner = false;  // what the program asks for now stands
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    UINT noActivate = 0;
    RECT target = w->window;
    // By default only the visibility changes.
    UINT posFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    bool show = true;

    auto saveRestore = [&] {
        // The normal rectangle is saved only while the window is neither minimised nor maximised,
        // so going from minimised to maximised keeps the original.
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->restore = w->window;
    };
    switch (cmd) {
        case SW_HIDE:
            show = false;
            break;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            noActivate = SWP_NOACTIVATE;
            break;
        case SW_SHOW:
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            // Restoring a window that is already normal only shows it.
            if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
                w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
                target = w->restore;
                posFlags = SWP_NOZORDER | SWP_FRAMECHANGED;
            }
            break;
        case SW_SHOWMAXIMIZED:
            saveRestore();
            w->style &= ~WS_MINIMIZE;
            w->style |= WS_MAXIMIZE;
            Maximized(w, &target);
            // Maximized sends WM_GETMINMAXINFO, which may destroy the window.
            w = Find(hwnd);
            if (!w) return FALSE;
            posFlags = SWP_NOZORDER | SWP_FRAMECHANGED;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            saveRestore();
            w->style &= ~WS_MAXIMIZE;
            w->style |= WS_MINIMIZE;
            // A minimised window is parked off the screen.
            target = RECT{-32000, -32000, -32000 + 160, -32000 + 24};
            posFlags = SWP_NOZORDER | SWP_FRAMECHANGED;
            // SW_SHOWMINIMIZED activates; the other two minimise commands do not.
            noActivate = cmd == SW_SHOWMINIMIZED ? 0 : SWP_NOACTIVATE;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            // An unknown command returns the earlier visibility without changing anything.
            return wasVisible;
    }

    if (!show) {
        // Hiding an already hidden window sends no message.
        if (!wasVisible) return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!IsWindow(hwnd)) return TRUE;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    if (!wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!IsWindow(hwnd)) return FALSE;
    }
    // A top-level window minimised takes the windows it owns out of sight
    // with it, and restored brings them back, as on Win32.
    const bool stateChanged = IsTopLevel(w) && (posFlags & SWP_FRAMECHANGED);
    // This is read after the switch, so it reflects the new state.
    const bool minimised = (w->style & WS_MINIMIZE) != 0;
    // posFlags always includes SWP_NOZORDER, so HWND_TOP does not raise the window; for an already
    // visible window, SetWindowPos drops SWP_SHOWWINDOW.
    SetWindowPos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, posFlags | SWP_SHOWWINDOW | noActivate);
    if (stateChanged && minimised) {
        ShowOwnedWith(hwnd, false);
        // The backend is minimised only when no top-level window remains shown other than as an
        // icon.
        if (!AnyNormalTopLevelShown()) plat::CurrentBackend().Minimize();
    } else if (stateChanged) {
        ShowOwnedWith(hwnd, true);
    }
    // A window minimised without activation gives up activation if it held it.
    if ((cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE) && GetActiveWindow() == hwnd) ActivateNext(hwnd);
    return wasVisible;
}

}  // extern "C"
