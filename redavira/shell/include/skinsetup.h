// What the shell hands the window skin at start-up.
#pragma once

#include "plat/windows.h"

typedef HGLOBAL (*SkinBitmapLoader)(HINSTANCE instance, LPCSTR bitmap);
typedef void (*SkinBitmapPainter)(HDC dc, int x, int y, int width, int height, int srcX, int srcY,
                                  HGLOBAL bitmap);
typedef void (*SkinColorTableFixer)(LPBITMAPINFOHEADER header);

struct SkinSetup {
    HINSTANCE hInstance;
    HPALETTE* phMasterPalette;  // read through each time, so a new palette is seen
    HFONT* phFont;
    SkinBitmapLoader pfnLoadBitmap;
    SkinBitmapPainter pfnPaintBitmap;
    SkinColorTableFixer pfnFixColorTable;
};
