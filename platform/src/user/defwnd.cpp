// The default handling of messages. Some programs call DefWindowProc after
// every message, handled or not, so each default here must be harmless after
// a handler has done its own work.
#include <cstring>

#include "plat/gdi.h"
#include "user/gdi_link.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// Copies at most size - 1 bytes and always terminates the copy. With text "Hello" and size 4 it
// writes "Hel" and returns 3. A null buffer or zero size writes nothing and returns 0.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) return 0;
    size_t n = text.size();
    if (n > size - 1) n = size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return LRESULT(n);
}

LRESULT SysCommand(HWND hwnd, Window* w, WPARAM wParam, LPARAM lParam)
{
    POINT pt{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))};
    // The low four bits are masked off, so SC_MOVE + HTCAPTION from NcButtonDown and SC_SIZE plus
    // an edge offset still match their cases. The unmasked wParam goes on to MoveSizeLoop.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MOVE:
    case SC_SIZE:
        // A maximised or minimised window is neither moved nor sized.
        if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) MoveSizeLoop(hwnd, UINT(wParam), pt);
        break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_MOUSEMENU: MenuBarLoop(hwnd, pt); break;
    default: break;  // SC_KEYMENU, SC_SCREENSAVE and the rest do nothing here
    }
    return 0;
}

LRESULT NcButtonDown(HWND hwnd, Window* w, WPARAM hit, LPARAM lParam)
{
    switch (hit) {
    // A press on the caption starts a move loop through the same WM_SYSCOMMAND path a program
    // could send.
    case HTCAPTION: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam); break;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE: TrackFrameButton(hwnd, int(hit)); break;
    case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam); break;
    case HTHSCROLL:
    case HTVSCROLL:
        if (Gdi().trackScrollBar)
            Gdi().trackScrollBar(hwnd, int(hit), POINT{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))});
        break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The edge becomes an offset from HTLEFT plus one: HTLEFT gives SC_SIZE + 1. Only a window
        // with a thick frame can be sized from its border.
        if (w->style & WS_THICKFRAME) SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
        break;
    default: break;
    }
    return 0;
}

// Shift+F10 and the menu key ask for the focused window's context menu, at
// no point of the mouse's (-1, -1: the window places it itself).
void KeyboardContextMenu(HWND hwnd)
{
    SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), MAKELPARAM(-1, -1));
}

}  // namespace

}  // namespace plat::user

using namespace plat::user;

extern "C" LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // An integer resource name is not taken as text. The text is still noted so the desktop
        // title can follow it.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        NoteWindowText(w);
        return TRUE;
    }
    case WM_NCCALCSIZE: return DefaultNcCalcSize(w, wParam != 0, lParam);
    // Both words are sign-extended so that points left of or above the screen origin stay
    // negative.
    case WM_NCHITTEST: return DefaultHitTest(w, POINT{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))});
    case WM_NCPAINT:
        if (Gdi().paintFrame) Gdi().paintFrame(hwnd, w->ncActive);
        return 0;
    case WM_NCACTIVATE:
        // The state is kept so that a later WM_NCPAINT draws the frame the same way. The frame is
        // repainted only when the window shows.
        w->ncActive = wParam != 0;
        if (Gdi().paintFrame && Visible(w)) Gdi().paintFrame(hwnd, w->ncActive);
        return TRUE;
    case WM_NCLBUTTONDOWN: return NcButtonDown(hwnd, w, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        // A double click on the caption toggles between maximised and restored, but only for
        // windows with a maximise box.
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        // A second quick press on a window's scroll bar is a press like the first.
        if (wParam == HTVSCROLL || wParam == HTHSCROLL) return NcButtonDown(hwnd, w, wParam, lParam);
        return 0;
    case WM_SETTEXT:
        // A null lParam clears the text. The frame is redrawn only when every bit of WS_CAPTION is
        // set.
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if ((w->style & WS_CAPTION) == WS_CAPTION) InvalidateFrame(w);
        NoteWindowText(w);
        return TRUE;
    case WM_GETTEXT: return CopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    // The default close destroys the window without asking.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return SysCommand(hwnd, w, wParam, lParam);
    case WM_MOUSEWHEEL:
        // A child that does not scroll hands the wheel to its parent.
        if ((w->style & WS_CHILD) && w->parent) return SendMessage(w->parent, msg, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 0x2000 of the high word is bit 29 of lParam, which PostKey sets while Alt is down,
        // so this is Alt+F4. The close is posted to the top-level window, so it also works while a
        // child has the focus, and runs after the current message.
        if (wParam == VK_F4 && (HIWORD(lParam) & 0x2000)) {
            Window* top = TopLevelOf(w);
            if (top) PostMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        // GetKeyState is negative while Shift's down bit is set in the taken-message state.
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) KeyboardContextMenu(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_APPS) KeyboardContextMenu(hwnd);
        return 0;
    case WM_CONTEXTMENU:
        // A child without a menu of its own leaves it to its parent.
        if ((w->style & WS_CHILD) && w->parent) return SendMessage(w->parent, msg, wParam, lParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        // With no class brush, nothing is erased and 0 is returned.
        if (!w->cls->brush) return 0;
        // The whole client area whatever mapping the DC holds (an own DC
        // may keep one, as the play view's does).
        RECT r;
        GetClientRect(hwnd, &r);
        if (wParam) {
            // The two corners of the rectangle are converted as two points.
            DPtoLP((HDC)wParam, reinterpret_cast<LPPOINT>(&r), 2);
            FillRect((HDC)wParam, &r, w->cls->brush);
        }
        // Returns 1 even when wParam holds no DC.
        return 1;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp) return 0;
        if (!(wp->flags & SWP_NOCLIENTSIZE)) {
            // Minimised wins over maximised when both style bits are set.
            WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                                                                 : SIZE_RESTORED;
            RECT c = w->client;
            SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
            // The WM_SIZE handler may have destroyed the window, so it is looked up again before
            // WM_MOVE reads its client rectangle.
            w = Find(hwnd);
            if (!w) return 0;
        }
        if (!(wp->flags & SWP_NOCLIENTMOVE)) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // A child asks its parent first, and any nonzero answer from the parent wins. Otherwise
        // the window activates.
        if (w->IsChild() && !IsTopLevel(w)) {
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        // A parent that handled the cursor ends the search. Otherwise the class cursor applies
        // only over the client area, and FALSE there means the class has none.
        if (w->IsChild() && !IsTopLevel(w) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (LOWORD(lParam) == HTCLIENT) {
            if (w->cls->cursor) SetCursor(w->cls->cursor);
            return w->cls->cursor ? TRUE : FALSE;
        }
        // HTERROR is compared after sign extension. The beep sounds only for a button press, not
        // for a move.
        if (SHORT(LOWORD(lParam)) == HTERROR) {
            UINT button = HIWORD(lParam);
            if (button == WM_LBUTTONDOWN || button == WM_RBUTTONDOWN || button == WM_MBUTTONDOWN) MessageBeep(0);
        }
        // Everywhere outside the client area, and for HTERROR, the arrow is shown.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Controls get black text on the button-face colour with an opaque background. The brush
        // is returned even when no DC came with the message.
        if (wParam) {
            SetTextColor((HDC)wParam, RGB(0, 0, 0));
            SetBkColor((HDC)wParam, GetSysColor(COLOR_BTNFACE));
            SetBkMode((HDC)wParam, OPAQUE);
        }
        return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
    case WM_CANCELMODE:
        // Capture is released only when this window holds it.
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_QUERYOPEN:
    // Returning TRUE agrees. EndProgramSession counts any nonzero answer as agreement.
    case WM_QUERYENDSESSION: return TRUE;
    case WM_SHOWWINDOW:
    case WM_GETMINMAXINFO:
    default: return 0;
    }
}
