// The off-screen canvas calls: DIB sections drawn and blitted by index.
#pragma once

#include "plat/gdi.h"

extern "C" {

PLATAPI BOOL WinGRecommendDIBFormat(BITMAPINFO* info);
PLATAPI HDC WinGCreateDC(void);
PLATAPI HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits);
PLATAPI UINT WinGSetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colours);
PLATAPI UINT WinGGetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours);
PLATAPI BOOL WinGBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy);
PLATAPI BOOL WinGStretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh);

}  // extern "C"
