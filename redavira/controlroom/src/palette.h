// Every control-room window draws by index through the skin's master palette
// (SelectMasterPalette).
#pragma once

#include "afxwin.h"
#include "shell.h"
#include "skin.h"

// The game's own entries of the master palette; the system's colours lie
// round them.
constexpr int kFirstColour = 10;
constexpr int kLastColour = 245;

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

// A picture resource of the program with its colour table made palette
// indices. When it is missing (noResource) or cannot be locked (noLock) the
// owner says so in a box with the caption and the warning icon; the handle,
// possibly NULL, is returned either way.
HGLOBAL LoadRoomPicture(HWND owner, LPCSTR name, LPCSTR caption, LPCSTR noLock, LPCSTR noResource);

// The score board's face (string 612) 18 pixels high and 12 wide, as the
// score displays draw with it; made narrower until `sample` takes no more
// than `room` pixels, so that a stand-in face (the font file missing or
// damaged) keeps the clock and the quarter in their places.
BOOL CreateScoreFont(CFont& font, HDC dc, LPCSTR sample, int room);

// The start of a panel's painting: the master palette selected and the
// picture, when there is one, drawn over the client area from (x, 0). Returns
// the client rectangle.
CRect DrawPanelPicture(HWND panel, HDC dc, HGLOBAL picture, int x);
