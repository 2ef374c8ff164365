// The off-screen canvas every instance composes its scene in: an 8-bit
// WinG bitmap in a WinG device context, with its colour table and the
// instance's logical palette.
#pragma once

#include <cstddef>

#include "plat/gdi.h"
#include "plat/wing.h"
#include "vimbra/dib.h"

// Codes the canvas operations return (0 is success).
#define CANVAS_ERR_GRAPHICS 1   // a WinG or graphics call failed, or no WinG bitmap
#define CANVAS_ERR_MEMORY 2     // no memory for a temporary header
#define CANVAS_ERR_NULL 3       // a NULL canvas or argument
#define CANVAS_ERR_NODC 4       // a NULL device context, or no WinG bitmap to take colours
#define CANVAS_ERR_CREATE 5     // the WinG device context or bitmap could not be made
#define CANVAS_ERR_FORMAT 6     // WinG recommends something other than 8 bits, 1 plane

typedef struct tagCANVAS {
    HPALETTE hPalette;     // the logical palette, or NULL
    PDIB pDIB;             // remembered for SetOffScreenDib; never drawn from or freed
    HBITMAP hWinGBitmap;
    HBITMAP hOldBitmap;    // selected in the device context before ours
    HDC hWinGDC;
    BOOL bTopDown;         // WinG recommended top-down rows
    BOOL bPaletteReady;    // the system palette was taken; uploads happen from then on
    LPBYTE pBits;
    // Header and table together form the bitmap info handed to WinG and
    // to draw callbacks, so the table must follow the header directly.
    BITMAPINFOHEADER bi;
    RGBQUAD PalColors[256];
} CANVAS, *PCANVAS;
static_assert(offsetof(CANVAS, PalColors) == offsetof(CANVAS, bi) + sizeof(BITMAPINFOHEADER));

extern "C" {

// Kept for callers of the doubling switch; doubling is always done by the library.
int EnableManualDoubling(BOOL on);

}  // extern "C"
