// Helpers of the window tests: the skin set up as start-up sets it up and
// the master palette realised.
#pragma once

#include "mainwnd.h"
#include "plat/windows.h"
#include "shell.h"
#include "skin.h"
#include "utils.h"

// Registers the dialog class and loads the skin's bitmaps once per run.
inline void SetUpSkin()
{
    static SkinSetup setup;
    static bool done = false;
    if (done) return;
    setup = {GetModuleHandle(nullptr), GetMasterPaletteSlot(), GetSkinFontSlot(), LoadDIBRes, DisplayDIBRes,
             NormalizeColorTableRes};
    done = RegisterSkin(&setup) == 1;
}

// A window class of the test's own on the skin's window procedure.
inline const char* SkinnedTestClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = SkinWndProc;
        wc.cbWndExtra = sizeof(void*);
        wc.hInstance = GetModuleHandle(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "SkinnedTest";
        registered = RegisterClass(&wc) != 0;
    }
    return "SkinnedTest";
}

// The master palette from the palette chart, realised on the screen.
inline void UseMasterPalette()
{
    HPALETTE palette = LoadMainPalette(IDB_PALETTE);
    *GetMasterPaletteSlot() = palette;
    HDC screen = GetDC(nullptr);
    SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    ReleaseDC(nullptr, screen);
}

// The pixel of an 8-bit resource bitmap, rows counted from the top.
inline BYTE BitmapPixel(HGLOBAL bitmap, int x, int y)
{
    auto* h = static_cast<const BITMAPINFOHEADER*>(LockResource(bitmap));
    const BYTE* bits = reinterpret_cast<const BYTE*>(h) + h->biSize + 256 * 4;
    int stride = (h->biWidth + 3) & ~3;
    return bits[(h->biHeight - 1 - y) * stride + x];
}
