// What every system control does alike: notifying its parent, asking it for
// colours, keeping its font; and bringing the classes up at start.
#include "backend/backend.h"
#include "dialogs/dialogs_internal.h"

namespace plat::dialogs {

namespace {

// Font set per control via WM_SETFONT, shared by every control class here.
StateMap<HFONT>& Fonts()
{
    static auto* m = new StateMap<HFONT>;
    return *m;
}

}  // namespace

void Notify(HWND ctl, WORD code)
{
    HWND parent = GetParent(ctl);
    if (!parent) return;
    // Packs the control ID in the low word and the code in the high word. A control without a
    // parent notifies nobody.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ctl), code), (LPARAM)ctl);
}

HBRUSH ControlColour(HWND ctl, HDC dc, UINT msg)
{
    HWND parent = GetParent(ctl);
    HBRUSH brush = nullptr;
    // If the parent returns no brush, default processing supplies one, run on the parent or, if
    // there is none, on the control.
    if (parent) brush = (HBRUSH)SendMessage(parent, msg, (WPARAM)dc, (LPARAM)ctl);
    if (!brush) brush = (HBRUSH)DefWindowProc(parent ? parent : ctl, msg, (WPARAM)dc, (LPARAM)ctl);
    return brush;
}

HFONT ControlFont(HWND ctl)
{
    // No entry, or a stored null font, falls back to the stock system font.
    if (HFONT* f = Fonts().Find(ctl); f && *f) return *f;
    return (HFONT)GetStockObject(SYSTEM_FONT);
}

void SetControlFont(HWND ctl, HFONT font)
{
    Fonts().Get(ctl) = font;
}

void ForgetControlFont(HWND ctl)
{
    Fonts().Erase(ctl);
}

bool RepaintOnChange(HWND ctl, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
        case WM_SETTEXT:
            // Default processing stores the text first; the repaint with erase follows.
            result = DefWindowProc(ctl, msg, wParam, lParam);
            InvalidateRect(ctl, nullptr, TRUE);
            return true;
        case WM_ENABLE:
            InvalidateRect(ctl, nullptr, TRUE);
            result = 0;
            return true;
        case WM_SETFONT:
            SetControlFont(ctl, (HFONT)wParam);
            // The font is always stored, but redrawn only when lParam asks for it.
            if (lParam) InvalidateRect(ctl, nullptr, TRUE);
            result = 0;
            return true;
        case WM_GETFONT:
            result = (LRESULT)ControlFont(ctl);
            return true;
    }
    // False means the caller handles the message itself.
    return false;
}

int LineHeight(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Measures on a screen DC, falling back to 16 if the metrics report no positive height.
    return tm.tmHeight > 0 ? int(tm.tmHeight) : 16;
}

int TextWidth(HDC dc, const std::string& text, size_t count)
{
    // A count past the end is cut to the text length; for example, "abc" with count 10 measures 3
    // characters.
    if (count > text.size()) count = text.size();
    if (count == 0) return 0;
    SIZE s{};
    GetTextExtentPoint32(dc, text.data(), int(count), &s);
    return int(s.cx);
}

COLORREF SysColour(int index)
{
    return GetSysColor(index);
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void DrawBevel(HDC dc, RECT r, bool pressed)
{
    auto hline = [&](int x0, int x1, int y, COLORREF c) { FillSolid(dc, RECT{x0, y, x1, y + 1}, c); };
    auto vline = [&](int x, int y0, int y1, COLORREF c) { FillSolid(dc, RECT{x, y0, x + 1, y1}, c); };
    // Rectangles under 2 pixels in either dimension get no bevel.
    if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
    COLORREF light = SysColour(COLOR_BTNHIGHLIGHT), shadow = SysColour(COLOR_BTNSHADOW), dark = RGB(0, 0, 0);
    // Pressed: shadow top and left, black bottom and right, and no inner line.
    if (pressed) {
        hline(r.left, r.right, r.top, shadow);
        vline(r.left, r.top, r.bottom, shadow);
        hline(r.left, r.right, r.bottom - 1, dark);
        vline(r.right - 1, r.top, r.bottom, dark);
        return;
    }
    hline(r.left, r.right, r.top, light);
    vline(r.left, r.top, r.bottom, light);
    hline(r.left, r.right, r.bottom - 1, dark);
    vline(r.right - 1, r.top, r.bottom, dark);
    // Raised: an inner shadow line inside the black bottom and right edges, only when both sides
    // exceed 3 pixels.
    if (r.right - r.left > 3 && r.bottom - r.top > 3) {
        hline(r.left + 1, r.right - 1, r.bottom - 2, shadow);
        vline(r.right - 2, r.top + 1, r.bottom - 1, shadow);
    }
}

void ResetControls()
{
    // Clears the shared font map, then each control kind's own state.
    Fonts().Clear();
    ResetButtons();
    ResetStatics();
    ResetEdits();
    ResetListBoxes();
    ResetScrollBars();
    ResetDialogs();
}

}  // namespace plat::dialogs
