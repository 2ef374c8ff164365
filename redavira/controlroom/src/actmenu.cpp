// The panels' popup menu, drawn by the owner in the palette's colours: the
// chosen panel type marked by a triangle.
#include <algorithm>

#include "palette.h"
#include "panels.h"

namespace {
constexpr int kItemWidth = 110;
constexpr int kItemHeight = 20;
constexpr int kTextLeft = 16;
constexpr int kTextRight = 6;
}  // namespace

// At least as wide as the caption in the menu's face, so that no panel name
// is cut ("DEFINE CAMERA" is wider than the 110 pixels laid out).
void PanelMenu::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    int width = kItemWidth;
    auto* caption = reinterpret_cast<LPCSTR>(mis->itemData);
    if (HDC dc = caption ? ::GetDC(nullptr) : nullptr) {
        SIZE size{};
        if (GetTextExtentPoint32(dc, caption, lstrlen(caption), &size))
            width = std::max(width, kTextLeft + int(size.cx) + kTextRight);
        ::ReleaseDC(nullptr, dc);
    }
    mis->itemWidth = UINT(width);
    mis->itemHeight = kItemHeight;
}

void PanelMenu::DrawItem(LPDRAWITEMSTRUCT dis)
{
    HDC dc = dis->hDC;
    SelectMasterPalette(dc);
    const RECT& item = dis->rcItem;
    bool highlighted = (dis->itemState & ODS_SELECTED) && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT));
    FillSolid(dc, item, PALETTEINDEX(highlighted ? 5 : 6));
    SetBkMode(dc, TRANSPARENT);
    if (dis->itemState & ODS_CHECKED) {
        int middle = item.top + (item.bottom - item.top) / 2;
        POINT mark[3] = {{item.left + 4, middle - 5}, {item.left + 8, middle}, {item.left + 4, middle + 5}};
        HBRUSH brush = CreateSolidBrush(PALETTEINDEX(0));
        HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(0));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        Polygon(dc, mark, 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    SetTextColor(dc, PALETTEINDEX(0));
    RECT text = item;
    text.left = kTextLeft;
    auto* caption = reinterpret_cast<LPCSTR>(dis->itemData);
    if (caption) DrawText(dc, caption, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
