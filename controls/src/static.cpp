// CC20Static: a label drawn over its parent's background from its own copy
// of the text, or a picture chosen by control id. CC20Edit: the system
// edit with its text drawn in the controls' gold and a frame.
#include <algorithm>
#include <cstring>
#include <string>

#include "internal.h"

namespace quorvex {

namespace {

constexpr COLORREF kGold = 0x0207D3E7, kGrey = 0x007F7F7F;

bool PictureStyle(HWND hwnd)
{
    return GetWindowLong(hwnd, GWL_STYLE) & CCSS_BITMAP;
}

int PictureSlot()
{
    static int offset = [] {
        WNDCLASS wc{};
        return GetClassInfo(nullptr, "STATIC", &wc) ? wc.cbWndExtra : 0;
    }();
    return offset;
}

HGLOBAL TextCopy(HWND hwnd)
{
    return reinterpret_cast<HGLOBAL>(GetWindowLongPtr(hwnd, GWL_USERDATA));
}

void StoreText(HWND hwnd, const char* text)
{
    if (HGLOBAL old = TextCopy(hwnd)) GlobalFree(old);
    size_t n = std::strlen(text);
    HGLOBAL copy = GlobalAlloc(GHND, n + 1);
    if (copy) {
        std::memcpy(GlobalLock(copy), text, n + 1);
        GlobalUnlock(copy);
    }
    SetWindowLongPtr(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(copy));
}

// Releases the picture: a block the static owns is freed, a picture of
// the resource library or of a caller is only let go.
void ReleasePicture(HWND hwnd)
{
    auto picture = reinterpret_cast<LPBYTE>(GetWindowLongPtr(hwnd, PictureSlot()));
    if (picture && GetWindowLongPtr(hwnd, GWL_USERDATA) == 1) {
        HGLOBAL block = GlobalHandle(picture);
        GlobalUnlock(block);
        GlobalFree(block);
    }
    SetWindowLongPtr(hwnd, PictureSlot(), 0);
    SetWindowLongPtr(hwnd, GWL_USERDATA, 0);
}

BOOL DefaultStaticPaint(HWND hwnd, HDC dc, DWORD style, LPCSTR text)
{
    if (style & CCSS_BITMAP) {
        BlitPicture(dc, 0, 0, CCStaticPicture(hwnd), true);
        return 1;
    }
    RECT r;
    GetClientRect(hwnd, &r);
    UINT format = DT_WORDBREAK | ((style & SS_CENTER) ? DT_CENTER : (style & SS_RIGHT) ? DT_RIGHT : DT_LEFT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(hwnd) ? kGold : kGrey);
    DrawText(dc, text, -1, &r, format);
    return 1;
}

void PaintStaticWindow(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SendMessage(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                reinterpret_cast<LPARAM>(hwnd));
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    HGLOBAL copy = PictureStyle(hwnd) ? nullptr : TextCopy(hwnd);
    const char* text = copy ? static_cast<const char*>(GlobalLock(copy)) : "";
    auto painter = Defaults().lpStaticPaint;
    if (!painter || !painter(hwnd, dc, style, text)) DefaultStaticPaint(hwnd, dc, style, text);
    if (copy) GlobalUnlock(copy);
    EndPaint(hwnd, &ps);
}

LRESULT GetTextCopy(HWND hwnd, WPARAM size, LPSTR out)
{
    if (!out || size == 0) return 0;
    HGLOBAL copy = TextCopy(hwnd);
    const char* text = copy ? static_cast<const char*>(GlobalLock(copy)) : "";
    size_t n = std::min(std::strlen(text), size_t(size) - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
    if (copy) GlobalUnlock(copy);
    return LRESULT(n);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            if (PictureStyle(hwnd)) {
                LPBYTE picture = LoadDIB(Defaults().hResource, MAKEINTRESOURCE(GetDlgCtrlID(hwnd)));
                CCSetDIBPalIndices(picture);
                SetWindowLongPtr(hwnd, PictureSlot(), reinterpret_cast<LONG_PTR>(picture));
                SetWindowLongPtr(hwnd, GWL_USERDATA, 0);
            } else {
                StoreText(hwnd, cs->lpszName ? cs->lpszName : "");
            }
            break;
        }
        case WM_DESTROY:
            if (PictureStyle(hwnd)) {
                SendMessage(hwnd, CWM_SETDIB, 0, 0);
            } else if (HGLOBAL copy = TextCopy(hwnd)) {
                GlobalFree(copy);
                SetWindowLongPtr(hwnd, GWL_USERDATA, 0);
            }
            break;
        case WM_SETTEXT:
            // A picture static keeps its owner flag where a text static
            // keeps its copy; its text is only the window's.
            if (PictureStyle(hwnd)) break;
            if (!lParam) return 0;
            StoreText(hwnd, reinterpret_cast<LPCSTR>(lParam));
            SendMessage(hwnd, WM_PAINT, 0, 0);
            ShowWindow(hwnd, SW_HIDE);
            ShowWindow(hwnd, SW_SHOW);
            return 0;
        case WM_GETTEXT:
            if (PictureStyle(hwnd)) break;
            return GetTextCopy(hwnd, wParam, reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH:
            if (PictureStyle(hwnd)) break;
            if (HGLOBAL copy = TextCopy(hwnd)) {
                LRESULT n = LRESULT(std::strlen(static_cast<const char*>(GlobalLock(copy))));
                GlobalUnlock(copy);
                return n;
            }
            return 0;
        case WM_PAINT:
            PaintStaticWindow(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 0;
        case WM_NCPAINT:
            if (GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER) PaintBorder(hwnd, 1, 0);
            return 0;
        case CWM_SETDIB:
            if (!PictureStyle(hwnd)) return 0;
            ReleasePicture(hwnd);
            if (auto picture = reinterpret_cast<LPBYTE>(lParam)) {
                CCSetDIBPalIndices(picture);
                SetWindowLongPtr(hwnd, PictureSlot(), lParam);
                SetWindowLongPtr(hwnd, GWL_USERDATA, wParam != 0);
                RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            }
            return 1;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

namespace {

// Every paint covers the whole field before the text, so nothing of a
// longer text it showed before stays on screen: with the parent's brush,
// or, when the parent gives none to fill with, its background.
void ClearEdit(HWND hwnd, HDC dc, HBRUSH brush)
{
    if (!brush || brush == GetStockObject(NULL_BRUSH)) {
        EraseWithParent(hwnd, dc);
        return;
    }
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush);
}

// The text stands this far inside the field's left edge, as the system
// edit places it, so a click lands the caret where the text shows it.
constexpr int kTextMargin = 2;
constexpr COLORREF kShadow = 0x02370000;

// What the system edit would show of its caret and selection, over the
// text shown from its first visible character: the selection (what typing
// replaces) in the field's colours reversed, or a steady one-pixel caret,
// while the field has the focus.
void ShowCaretAndSelection(HWND hwnd, HDC dc, const std::string& text, size_t first, const RECT& r)
{
    if (GetFocus() != hwnd) return;
    DWORD lo = 0, hi = 0;
    SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    const size_t n = text.size();
    const size_t from = std::clamp<size_t>(lo, first, n), to = std::clamp<size_t>(hi, first, n);
    if (hi < first || (lo == hi && lo != from)) return;  // all of it out of sight on the left
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int y = int(r.top + (r.bottom - r.top - tm.tmHeight) / 2);
    auto xOf = [&](size_t i) {
        SIZE size{};
        if (i > first) GetTextExtentPoint32(dc, text.data() + first, int(i - first), &size);
        return int(r.left + size.cx);
    };
    const int x0 = xOf(from), x1 = lo == hi ? x0 + 1 : xOf(to);
    if (x0 >= r.right || (lo != hi && from == to)) return;
    RECT band{x0, y, std::min<int>(x1, r.right), int(y + tm.tmHeight)};
    HBRUSH gold = CreateSolidBrush(IsWindowEnabled(hwnd) ? kGold : kGrey);
    FillRect(dc, &band, gold);
    DeleteObject(gold);
    if (lo == hi) return;
    SetTextColor(dc, kShadow);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, x0, y, text.data() + from, int(to - from));
    RestoreDC(dc, saved);
}

void PaintEditWindow(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // The parent realises the palette the gold is taken from.
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(
        GetParent(hwnd), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    ClearEdit(hwnd, dc, brush);
    // The text in the edit's own face, from the first character the system
    // edit keeps in sight (it scrolls the line to keep the caret there), so
    // what shows is what a click or the caret lands on.
    std::string text(size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(size_t(std::max(0, GetWindowText(hwnd, text.data(), int(text.size())))));
    const size_t first = std::min(size_t(SendMessage(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0)), text.size());
    HGDIOBJ face = reinterpret_cast<HGDIOBJ>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFace = face ? SelectObject(dc, face) : nullptr;
    RECT r;
    GetClientRect(hwnd, &r);
    r.left += kTextMargin;
    r.right -= kTextMargin;
    SetTextColor(dc, IsWindowEnabled(hwnd) ? kGold : kGrey);
    DrawText(dc, text.data() + first, int(text.size() - first), &r, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    r.right += kTextMargin;  // room for the caret after the last character
    ShowCaretAndSelection(hwnd, dc, text, first, r);
    if (oldFace) SelectObject(dc, oldFace);
    EndPaint(hwnd, &ps);
    // Without a border style the frame lies on the client's edge, which the
    // clearing covered.
    PaintBorder(hwnd, Defaults().nScrollWidth, 0);
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsColourMessage(msg)) return ForwardColour(GetParent(hwnd), msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT:
            PaintEditWindow(hwnd);
            return 0;
        case WM_NCPAINT:
            PaintBorder(hwnd, Defaults().nScrollWidth, 0);
            return 0;
    }
    return CallWindowProc(EditBase().proc, hwnd, msg, wParam, lParam);
}

}  // namespace quorvex
