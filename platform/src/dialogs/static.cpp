// The "Static" class: text, filled rectangles and frames, and a picture.
// Without SS_NOTIFY a static is transparent to the mouse, so a label laid
// over other controls never takes their clicks.
#include "dialogs/dialogs_internal.h"

namespace plat::dialogs {

namespace {

// Holds the image handle set on each window through STM_SETIMAGE or STM_SETICON. The map is
// created on the heap once and never deleted, so it is not destroyed at program exit.
StateMap<HGDIOBJ>& Images()
{
    static auto* m = new StateMap<HGDIOBJ>;
    return *m;
}

// The control's type is the style masked by SS_TYPEMASK. SS_ICON and SS_BITMAP are therefore
// compared as whole values, not tested as flag bits.
UINT Kind(HWND hwnd)
{
    return UINT(GetWindowLong(hwnd, GWL_STYLE) & SS_TYPEMASK);
}

// Fills the client rectangle with the brush first, so an empty caption still paints the
// background. GetWindowText caps the text at 1023 characters.
void PaintText(HWND hwnd, HDC dc, const RECT& c, DWORD style, HBRUSH brush)
{
    FillRect(dc, &c, brush);
    char text[1024];
    int n = GetWindowText(hwnd, text, sizeof text);
    if (n <= 0) return;
    UINT format = DT_EXPANDTABS;
    // SS_CENTER and SS_RIGHT wrap words. SS_SIMPLE and SS_LEFTNOWORDWRAP stay on one line. Every
    // other type, SS_LEFT included, is drawn left-aligned and wrapped.
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT | DT_WORDBREAK;
            break;
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            format |= DT_LEFT | DT_SINGLELINE;
            break;
        default:
            format |= DT_LEFT | DT_WORDBREAK;
            break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // A disabled static draws in the grey-text colour. Otherwise the DC's current text colour is
    // used.
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, SysColour(COLOR_GRAYTEXT));
    // DrawText takes a non-const rectangle, so it gets a copy and the caller's rectangle stays
    // intact.
    RECT r = c;
    DrawText(dc, text, n, &r, format);
}

// Draws only a stored bitmap, at the client's top-left and at its own size with no scaling. An
// icon handle, a null handle or no entry leaves just the background fill.
void PaintPicture(HWND hwnd, HDC dc, const RECT& c, HBRUSH brush)
{
    FillRect(dc, &c, brush);
    HGDIOBJ* image = Images().Find(hwnd);
    if (!image || !*image || GetObjectType(*image) != OBJ_BITMAP) return;
    BITMAP bm{};
    GetObject(*image, sizeof bm, &bm);
    // BitBlt copies between DCs, so the bitmap goes into a temporary memory DC. The previous
    // selection is put back before that DC is deleted.
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, *image);
    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Chooses what to draw from the style's type. The control font is selected for the whole paint and
// restored before EndPaint.
void PaintStatic(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(hwnd, &c);
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(hwnd));
    // Draws a one-pixel outline of the client rectangle with a temporary brush, which is deleted
    // at once.
    auto frame = [&](COLORREF colour) {
        HBRUSH b = CreateSolidBrush(colour);
        FrameRect(dc, &c, b);
        DeleteObject(b);
    };
    switch (style & SS_TYPEMASK) {
        case SS_BLACKRECT:
            FillSolid(dc, c, SysColour(COLOR_WINDOWFRAME));
            break;
        case SS_GRAYRECT:
            FillSolid(dc, c, SysColour(COLOR_BTNSHADOW));
            break;
        case SS_WHITERECT:
            FillSolid(dc, c, SysColour(COLOR_WINDOW));
            break;
        case SS_BLACKFRAME:
            frame(SysColour(COLOR_WINDOWFRAME));
            break;
        case SS_GRAYFRAME:
            frame(SysColour(COLOR_BTNSHADOW));
            break;
        case SS_WHITEFRAME:
            frame(SysColour(COLOR_WINDOW));
            break;
        case SS_ETCHEDFRAME:
            DrawBevel(dc, c, true);
            break;
        case SS_ICON:
        case SS_BITMAP: {
            // The IsWindow check stops painting if the window no longer exists after ControlColour
            // returns.
            HBRUSH brush = ControlColour(hwnd, dc, WM_CTLCOLORSTATIC);
            if (IsWindow(hwnd)) PaintPicture(hwnd, dc, c, brush);
            break;
        }
        default: {
            HBRUSH brush = ControlColour(hwnd, dc, WM_CTLCOLORSTATIC);
            if (IsWindow(hwnd)) PaintText(hwnd, dc, c, style, brush);
            break;
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

}  // namespace

void ResetStatics()
{
    Images().Clear();
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // RepaintOnChange sees every message first. When it reports the message handled, its result r
    // is returned and nothing below runs.
    if (LRESULT r; RepaintOnChange(hwnd, msg, wParam, lParam, r)) return r;
    switch (msg) {
        case WM_NCCREATE: {
            // A picture static's text names its resource, not a caption.
            if (Kind(hwnd) == SS_ICON || Kind(hwnd) == SS_BITMAP) {
                // The caller's CREATESTRUCT is left untouched. DefWindowProc gets a copy with no
                // name, so it stores no window text.
                auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
                if (cs) {
                    CREATESTRUCT copy = *cs;
                    copy.lpszName = nullptr;
                    return DefWindowProc(hwnd, msg, wParam, (LPARAM)&copy);
                }
            }
            break;
        }
        case WM_NCHITTEST:
            // The style is read at each hit test, so setting or clearing SS_NOTIFY takes effect at
            // once.
            if (!(GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY)) return HTTRANSPARENT;
            break;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_PAINT:
            PaintStatic(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // Returning 1 marks the background as erased. PaintStatic fills it itself, so no
            // separate erase happens.
            return 1;
        case WM_LBUTTONDOWN:
            // A click returns 0 whether or not SS_NOTIFY is set, and it notifies only with the
            // flag.
            if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY) Notify(hwnd, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY) Notify(hwnd, STN_DBLCLK);
            return 0;
        case STM_SETIMAGE:
        case STM_SETICON: {
            // STM_SETIMAGE carries the handle in lParam and STM_SETICON carries it in wParam. Both
            // share one slot, so setting an icon replaces a bitmap. The previous handle, possibly
            // null, is returned.
            HGDIOBJ& slot = Images().Get(hwnd);
            HGDIOBJ old = slot;
            slot = (HGDIOBJ)(msg == STM_SETIMAGE ? lParam : (LPARAM)wParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return (LRESULT)old;
        }
        case STM_GETIMAGE:
        case STM_GETICON: {
            HGDIOBJ* slot = Images().Find(hwnd);
            // Returns 0 for a window that never had an image set.
            return slot ? (LRESULT)*slot : 0;
        }
        case WM_NCDESTROY:
            // WM_NCDESTROY is a window's last message, so its entries are dropped here. It then
            // goes on to DefWindowProc.
            Images().Erase(hwnd);
            ForgetControlFont(hwnd);
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace plat::dialogs
