// yantic32: the default painters of the controls (shadowed gold text on
// check boxes, radio buttons, group boxes and statics; grey page areas of
// the scroll bars) and the faces of the game's bitmap buttons by id.
#include "yantic32.h"

namespace {

constexpr COLORREF kGold = 0x0207D3E7, kShadow = 0x02370000, kGrey = 0x007F7F7F, kYellow = 0x0000FFFF;

HINSTANCE hInstance = nullptr;
LPCCDEFAULTDATA lpCCDefaultData = nullptr;
HPEN hBevelPen = nullptr;
HPEN hGoldPen = nullptr;
COLORREF crText = kGold;
char szText[256];

BOOL PaintStatic(HWND hwnd, HDC dc, DWORD style, LPCSTR text);

void Install(LPCCDEFAULTDATA d)
{
    d->lpOnBitBtnPaint = OnBitBtnPaint;
    d->lpDrawBarTop = DrawBarTop;
    d->lpDrawBarBottom = DrawBarBottom;
    d->lpButtonLoadRes = LoadButtonRes;
    d->lpStaticPaint = PaintStatic;
    d->hDefaultBorderBrush = CreateSolidBrush(kGold);
    d->nScrollWidth = 15;
    d->nScrollHeight = 15;
    d->nScrollbarHalfSize = 10;
    d->nScrollbarHalfSizeHeight = 10;
    d->nComboHeight = 18;
    hBevelPen = CreatePen(PS_SOLID, 4, kGold);
    hGoldPen = CreatePen(PS_SOLID, 1, kYellow);
}

// Nothing of a library that leaves may stay in the table.
template <typename T>
void Forget(T& slot, T mine)
{
    if (slot == mine) slot = nullptr;
}

void Uninstall(LPCCDEFAULTDATA d)
{
    Forget(d->lpOnBitBtnPaint, &OnBitBtnPaint);
    Forget(d->lpDrawBarTop, &DrawBarTop);
    Forget(d->lpDrawBarBottom, &DrawBarBottom);
    Forget(d->lpButtonLoadRes, &LoadButtonRes);
    Forget(d->lpStaticPaint, &PaintStatic);
    DeleteObject(d->hDefaultBorderBrush);
    DeleteObject(hBevelPen);
    DeleteObject(hGoldPen);
    hBevelPen = hGoldPen = nullptr;
    d->hDefaultBorderBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// Text drawn twice: in the shadow colour, then 2 pixels up and left in
// crText.
void ShadowedText(HDC dc, LPCSTR text, RECT r, UINT format)
{
    SetTextColor(dc, kShadow);
    DrawText(dc, text, -1, &r, format);
    OffsetRect(&r, -2, -2);
    SetTextColor(dc, crText);
    DrawText(dc, text, -1, &r, format);
}

// The focus of a check box or radio button: a dotted rectangle around its
// text and the text's shadow (the shadow's rectangle given), within the
// client area.
void FrameTheText(HDC dc, RECT shadow, RECT client)
{
    if (!szText[0]) return;
    DrawText(dc, szText, -1, &shadow, DT_SINGLELINE | DT_CALCRECT);
    RECT frame{shadow.left - 3, shadow.top - 3, shadow.right + 1, shadow.bottom + 1};
    IntersectRect(&frame, &frame, &client);
    DrawFocusRect(dc, &frame);
}

void PaintGroupBox(HWND hwnd, HDC dc)
{
    RECT c;
    GetClientRect(hwnd, &c);
    int right = c.right, bottom = c.bottom;
    SIZE extent{0, 0};
    if (szText[0]) GetTextExtentPoint32(dc, szText, lstrlen(szText), &extent);
    int cx = int(extent.cx);
    HGDIOBJ oldPen = SelectObject(dc, hBevelPen);
    POINT bevel[] = {{3, 8}, {0, 8}, {0, bottom}, {right, bottom}, {right, 8}, {szText[0] ? cx + 10 : 0, 8}};
    Polyline(dc, bevel, 6);
    SelectObject(dc, hGoldPen);
    POINT gold[] = {{2, 9},          {0, 9},
                    {0, bottom - 2}, {right - 2, bottom - 2},
                    {right - 2, 9},  {szText[0] ? cx + 9 : 0, 9}};
    Polyline(dc, gold, 6);
    SelectObject(dc, oldPen);
    ShadowedText(dc, szText, RECT{10, 1, right - 2, bottom - 2}, DT_SINGLELINE);
}

BOOL PaintStatic(HWND hwnd, HDC dc, DWORD style, LPCSTR text)
{
    if (style & CCSS_BITMAP) {
        if (LPBYTE picture = CCStaticPicture(hwnd)) {
            const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(picture);
            SetDIBitsToDevice(dc, 0, 0, DWORD(h->biWidth), DWORD(h->biHeight), 0, 0, 0, UINT(h->biHeight),
                              picture + 1064, reinterpret_cast<const BITMAPINFO*>(picture), DIB_PAL_COLORS);
            return 1;
        }
    }
    UINT format = DT_WORDBREAK | ((style & SS_CENTER) ? DT_CENTER : (style & SS_RIGHT) ? DT_RIGHT : DT_LEFT);
    RECT r;
    GetClientRect(hwnd, &r);
    SetBkMode(dc, TRANSPARENT);
    crText = IsWindowEnabled(hwnd) ? kGold : kGrey;
    OffsetRect(&r, 2, 2);
    ShadowedText(dc, text ? text : "", r, format);
    return 1;
}

// A page area is given inclusive, and a rectangle without a pen leaves out
// its right column and bottom row: two more make the whole area. (With one,
// the column left of a horizontal thumb was never painted and kept the old
// thumb after it moved.)
BOOL GreyArea(HDC dc, int left, int top, int right, int bottom)
{
    right += 2;
    bottom += 2;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, left, top, right, bottom);
    SelectObject(dc, oldBrush);
    return 1;
}

}  // namespace

extern "C" {

BOOL YanticEntry(HINSTANCE instance, DWORD reason, LPVOID)
{
    hInstance = instance;
    if (reason == DLL_PROCESS_ATTACH) {
        if (!CCGetDefault(&lpCCDefaultData)) return FALSE;
        Install(lpCCDefaultData);
    } else if (reason == DLL_PROCESS_DETACH) {
        if (!lpCCDefaultData) return 0;
        Uninstall(lpCCDefaultData);
    }
    return TRUE;
}

LPCCDEFAULTDATA CCResGetDefaultData(void)
{
    return lpCCDefaultData;
}

BOOL LoadButtonRes(int id, LPBYTE* normal, LPBYTE* pushed, LPBYTE* disabled, LPBYTE* focus, LPBYTE* mask)
{
    LPBYTE* outs[] = {normal, pushed, disabled, focus, mask};
    for (int k = 0; k < 5; ++k)
        if (outs[k]) *outs[k] = LoadDIB(hInstance, MAKEINTRESOURCE(WORD(id + 1000 * k)));
    return 1;
}

BOOL OnBitBtnPaint(HWND button, WORD state, LPPAINTSTRUCT paint, LPBYTE picture)
{
    if (state & CCBS_BITMAP) return 0;
    HDC dc = paint->hdc;
    SetTextColor(dc, kShadow);
    crText = IsWindowEnabled(button) ? kGold : kGrey;
    SetBkMode(dc, TRANSPARENT);
    WORD type = LOWORD(GetWindowLong(button, GWL_STYLE));
    GetWindowText(button, szText, sizeof szText);
    switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(picture);
            SetDIBitsToDevice(dc, 0, 0, DWORD(h->biWidth), DWORD(h->biHeight), 0, 0, 0, UINT(h->biHeight),
                              picture + 1064, reinterpret_cast<const BITMAPINFO*>(picture), DIB_PAL_COLORS);
            RECT c;
            GetClientRect(button, &c);
            RECT r{c.left + h->biWidth + 4, c.top + 2, c.right, c.bottom};
            ShadowedText(dc, szText, r, DT_SINGLELINE);
            if (state & BST_FOCUS) FrameTheText(dc, r, c);
            return 1;
        }
        case BS_GROUPBOX:
            PaintGroupBox(button, dc);
            return 1;
    }
    return 0;
}

BOOL DrawBarTop(HWND, HDC dc, int, int left, int top, int right, int bottom, LPBYTE)
{
    return GreyArea(dc, left, top, right, bottom);
}

BOOL DrawBarBottom(HWND, HDC dc, int, int left, int top, int right, int bottom, LPBYTE)
{
    return GreyArea(dc, left, top, right, bottom);
}

BOOL DrawScrollRect(HDC dc, LPRECT rect)
{
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Rectangle(dc, rect->left, rect->top, rect->right, rect->bottom);
    SelectObject(dc, oldBrush);
    return 1;
}

BOOL DrawThumb(HWND, HDC, int, int, int, int, int, LPBYTE)
{
    return 0;
}

BOOL DrawUpArrow(HWND, HDC, int, int, int, int, int, LPBYTE)
{
    return 0;
}

BOOL DrawDnArrow(HWND, HDC, int, int, int, int, int, LPBYTE)
{
    return 0;
}

}  // extern "C"
