// The master palette selected into a device context, not forced to the
// background, and realized: every control-room window draws by index.
#pragma once

#include "afxwin.h"
#include "shell.h"

inline void SelectMasterPalette(HDC dc)
{
    HPALETTE* master = GetMasterPaletteSlot();
    if (!dc || !master || !*master) return;
    SelectPalette(dc, *master, FALSE);
    RealizePalette(dc);
}

// The colour messages of windows that give their children the palette and
// no brush.
inline HBRUSH PaletteOnlyCtlColor(CDC* dc)
{
    if (dc) SelectMasterPalette(dc->m_hDC);
    return nullptr;
}

// Fills a rectangle with a solid brush of the colour.
inline void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}
