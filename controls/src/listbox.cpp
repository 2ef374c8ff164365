// CC20ListBox and CC20ComboList: the system list box with a picture scroll
// bar drawn in its frame. The combo list also answers the combo messages
// for its combo box and reports colours to it.
#include <algorithm>
#include <cstring>

#include "internal.h"

namespace quorvex {

namespace {

enum Slot { kScroll, kOwner };

int Base()
{
    return ListBoxBase().extra;
}

LRESULT CallBase(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProc(ListBoxBase().proc, hwnd, msg, wParam, lParam);
}

bool IsComboList(HWND hwnd)
{
    char name[32];
    return GetClassName(hwnd, name, sizeof name) && lstrcmpi(name, "CC20ComboList") == 0;
}

DWORD Style(HWND hwnd)
{
    return DWORD(GetWindowLong(hwnd, GWL_STYLE));
}

HWND ScrollChild(HWND hwnd)
{
    return reinterpret_cast<HWND>(GetSlot(hwnd, Base(), kScroll));
}

// The items that do not fit in the rows the list shows whole.
int ItemsOutOfSight(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int itemHeight = int(CallBase(hwnd, LB_GETITEMHEIGHT, 0, 0));
    int rows = itemHeight > 0 ? int(client.bottom / itemHeight) : 1;
    if (rows <= 0) rows = 1;
    return std::max(0, int(CallBase(hwnd, LB_GETCOUNT, 0, 0)) - rows);
}

// A list has a bar when its style asks for one, the child exists and there
// is something to scroll: a list that shows all its items leaves the bar's
// band blank rather than show a bar that moves nothing.
HWND Bar(HWND hwnd)
{
    if (!(Style(hwnd) & (WS_VSCROLL | WS_HSCROLL)) || ItemsOutOfSight(hwnd) == 0) return nullptr;
    return ScrollChild(hwnd);
}

bool OnBand(WPARAM hit)
{
    return hit == HTBORDER || hit == HTNOWHERE;
}

// The bar's range follows the items: one step for every item that does
// not fit. The frame is drawn again, since the bar may come or go.
void UpdateRange(HWND hwnd)
{
    HWND bar = ScrollChild(hwnd);
    if (!bar) return;
    SendMessage(bar, CWM_SETRANGE, 0, std::min(ItemsOutOfSight(hwnd), 0xFFFF));
    if (IsWindowVisible(hwnd)) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void RefreshBar(HWND hwnd)
{
    HWND bar = Bar(hwnd);
    if (!bar) return;
    SendMessage(bar, CWM_SETVALUE, WPARAM(GetScrollPos(hwnd, SB_VERT)), 0);
    SendMessage(bar, WM_PAINT, 0, 0);
}

// The frame takes more than the border: the combo list keeps a band of the
// bar's width along its bottom that neither its rows nor its bar cover.
// Filled with the list's own background, so a dropped list never shows what
// lay on the screen there before it (the controls of the dialog below).
void FillFrameGap(HWND hwnd)
{
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    OffsetRect(&window, -window.left, -window.top);
    HDC dc = GetWindowDC(hwnd);
    HWND parent = GetParent(hwnd);
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(hwnd)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProc(parent ? parent : hwnd, WM_CTLCOLORLISTBOX,
                                                       reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    FillRect(dc, &window, brush);
    ReleaseDC(hwnd, dc);
}

LRESULT OnCreate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    if (cs->style & (WS_VSCROLL | WS_HSCROLL)) {
        DWORD style = WS_CHILD | CCSBS_INFRAME | ((cs->style & WS_VSCROLL) ? SBS_VERT : 0);
        HWND bar =
            CreateWindowEx(0, "CC20Scroll", "", style, 0, 0, 0, 0, hwnd, nullptr,
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtr(hwnd, GWL_HINSTANCE)), nullptr);
        SetSlot(hwnd, Base(), kScroll, reinterpret_cast<LONG_PTR>(bar));
    }
    if (IsComboList(hwnd)) SetSlot(hwnd, Base(), kOwner, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    return CallBase(hwnd, WM_CREATE, wParam, lParam);
}

LRESULT OnNcCalcSize(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    RECT* r =
        wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    RECT proposed = *r;
    DWORD style = Style(hwnd);
    bool combo = IsComboList(hwnd);
    int border = Defaults().nBorderWidth, w = Defaults().nScrollWidth;
    if (style & WS_BORDER) {
        InflateRect(r, -border, -border);
        if (combo) r->right -= 1;
    }
    auto calc = Defaults().lpListBoxNcCalc;
    if (!calc || !calc(hwnd, r, w)) {
        if (combo) {
            r->right += 1 - w;
            r->bottom += 1 - w;
        } else {
            if (style & WS_VSCROLL) r->right -= w;
            if (style & WS_HSCROLL) r->bottom -= w;
        }
    }
    if (r->right > r->left && r->bottom > r->top) return 0;
    *r = proposed;
    return CallBase(hwnd, WM_NCCALCSIZE, wParam, lParam);
}

LRESULT OnNcHitTest(HWND hwnd, LPARAM lParam)
{
    int x = LOWORD(lParam), y = HIWORD(lParam);
    RECT w;
    GetWindowRect(hwnd, &w);
    if (Bar(hwnd)) {
        int thick = Defaults().nScrollWidth;
        auto test = Defaults().lpNcHitTest;
        bool vertical = Style(hwnd) & WS_VSCROLL;
        if ((test && test(hwnd, &w, thick, x, y)) || (vertical && x >= w.right - thick) ||
            (!vertical && y >= w.bottom - thick))
            return HTBORDER;
    }
    return (x >= w.left && x < w.right && y >= w.top && y < w.bottom) ? HTCLIENT : HTNOWHERE;
}

UINT ListMessageOf(UINT cb)
{
    switch (cb) {
        case CB_ADDSTRING:
            return LB_ADDSTRING;
        case CB_DELETESTRING:
            return LB_DELETESTRING;
        case CB_INSERTSTRING:
            return LB_INSERTSTRING;
        case CB_RESETCONTENT:
            return LB_RESETCONTENT;
        case CB_GETCOUNT:
            return LB_GETCOUNT;
        case CB_GETCURSEL:
            return LB_GETCURSEL;
        case CB_GETLBTEXT:
            return LB_GETTEXT;
        case CB_GETLBTEXTLEN:
            return LB_GETTEXTLEN;
        case CB_FINDSTRING:
            return LB_FINDSTRING;
        case CB_SELECTSTRING:
            return LB_SELECTSTRING;
        case CB_SETCURSEL:
            return LB_SETCURSEL;
        case CB_GETITEMDATA:
            return LB_GETITEMDATA;
        case CB_SETITEMDATA:
            return LB_SETITEMDATA;
        case CB_SETITEMHEIGHT:
            return LB_SETITEMHEIGHT;
        case CB_GETITEMHEIGHT:
            return LB_GETITEMHEIGHT;
        case CB_FINDSTRINGEXACT:
            return LB_FINDSTRINGEXACT;
    }
    return 0;
}

bool ChangesItems(UINT lb)
{
    return lb == LB_ADDSTRING || lb == LB_INSERTSTRING || lb == LB_DELETESTRING || lb == LB_RESETCONTENT;
}

}  // namespace

}  // namespace quorvex

using namespace quorvex;

extern "C" LRESULT BMListWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    bool combo = IsComboList(hwnd);
    if (combo) {
        if (UINT lb = ListMessageOf(msg)) {
            LRESULT r = CallBase(hwnd, lb, wParam, lParam);
            if (ChangesItems(lb)) UpdateRange(hwnd);
            return r;
        }
    }
    switch (msg) {
        case WM_CREATE:
            return OnCreate(hwnd, wParam, lParam);
        case WM_PAINT: {
            LRESULT r = CallBase(hwnd, msg, wParam, lParam);
            RefreshBar(hwnd);
            return r;
        }
        case WM_NCPAINT: {
            FillFrameGap(hwnd);
            RefreshBar(hwnd);
            if (Style(hwnd) & WS_BORDER) {
                int w = Defaults().nScrollWidth;
                int cut = combo ? w : (ScrollChild(hwnd) ? w : 0);
                PaintBorder(hwnd, combo ? w : Defaults().nScrollbarHalfSize, cut);
            }
            return 0;
        }
        case WM_NCCALCSIZE:
            return OnNcCalcSize(hwnd, wParam, lParam);
        case WM_NCHITTEST:
            return OnNcHitTest(hwnd, lParam);
        case WM_NCLBUTTONDOWN:
            if (!Bar(hwnd) || !OnBand(wParam)) return 0;
            if (!combo) {
                // A scroll gesture in a list ends any open combo box's hold
                // on the mouse.
                CCUnhookMouse();
                CWReleaseNCCapture();
            }
            CWSetNCCapture(hwnd);
            SendMessage(Bar(hwnd), msg, wParam, lParam);
            return 0;
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
            CWReleaseNCCapture();
            if (HWND bar = Bar(hwnd)) SendMessage(bar, msg, wParam, lParam);
            return 0;
        case WM_NCMOUSEMOVE:
            if (Bar(hwnd) && OnBand(wParam)) SendMessage(Bar(hwnd), msg, wParam, lParam);
            return 0;
        case WM_VSCROLL: {
            LRESULT r = CallBase(hwnd, msg, wParam, lParam);
            HWND bar = Bar(hwnd);
            int pos = GetScrollPos(hwnd, SB_VERT);
            if (bar && pos != int(SendMessage(bar, CWM_GETVALUE, 0, 0)))
                SendMessage(bar, CWM_SETVALUE, WPARAM(pos), 1);
            return r;
        }
        case WM_LBUTTONDOWN: {
            SendMessage(hwnd, WM_SETFOCUS, 0, 0);
            if (!combo) return CallBase(hwnd, msg, wParam, lParam);
            // A dropped list never keeps the keys: they stay where they were
            // (the combo's box, as a rule), so once the pick closes the list
            // Tab, Escape and the rest work from the box and not from a
            // hidden window of the desktop.
            const HWND had = GetFocus();
            const LRESULT r = CallBase(hwnd, msg, wParam, lParam);
            if (had != hwnd && GetFocus() == hwnd && had && IsWindow(had)) SetFocus(had);
            return r;
        }
        case WM_ACTIVATEAPP:
            if (combo && !wParam && IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_HIDE);
            return CallBase(hwnd, msg, wParam, lParam);
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_RESETCONTENT: {
            LRESULT r = CallBase(hwnd, msg, wParam, lParam);
            if (!combo) UpdateRange(hwnd);
            return r;
        }
        case WM_DESTROY:
            ReleaseCaptureOf(hwnd);
            break;
    }
    if (IsColourMessage(msg)) {
        HWND to = combo ? reinterpret_cast<HWND>(GetSlot(hwnd, Base(), kOwner)) : GetParent(hwnd);
        return ForwardColour(to, msg, wParam, lParam);
    }
    return CallBase(hwnd, msg, wParam, lParam);
}
