// Calls into parts of the program that are built elsewhere and may be
// missing from a build: the control bar, the play-calling frames and the
// week's games. Weak, so a build without one leaves the call out.
#pragma once

#include "plat/windows.h"

#define CR_PARTNER __attribute__((weak))

// The control bar's item description.
struct CntlbarItemDesc {
    char szClass[32];
    char szText[64];
    int32_t nId;
    int32_t nPosition;  // -1 appends
    int32_t nWidth;
    int32_t nHeight;
    DWORD dwStyle;
};
struct CntlbarItemList {
    int32_t nCount;
    CntlbarItemDesc* pItems;
};
typedef LRESULT (*CntlbarCommandProc)(UINT message, WPARAM wParam, LPARAM lParam, HWND bar);
typedef void (*CntlbarPaintProc)(HWND bar, PAINTSTRUCT* paint);
CR_PARTNER HWND CreateCntlbar(HWND parent, int ignored, CntlbarCommandProc command, int left, int top,
                              int right, int bottom, DWORD flags, CntlbarPaintProc paint, COLORREF colour,
                              HINSTANCE instance, LPCSTR caption, int gap, int topMargin, int leftMargin,
                              CntlbarItemList* items);

CR_PARTNER void PlacePlayCallFrames(HWND frame, HWND reference);

CR_PARTNER LRESULT GameTileWndProc(HWND, UINT, WPARAM, LPARAM);
CR_PARTNER HWND GetWeekGamesWindow();
