// yantic32: the controls' resource library. It holds every control picture
// and, when attached, installs its painters and sizes in quorvex32's table.
// It is loaded by name ("YANTIC32.DLL") through CCLoadResource.
#pragma once

#include "quorvex32.h"

extern "C" {

LPCCDEFAULTDATA CCResGetDefaultData(void);
BOOL LoadButtonRes(int id, LPBYTE* normal, LPBYTE* pushed, LPBYTE* disabled, LPBYTE* focus, LPBYTE* mask);
BOOL OnBitBtnPaint(HWND button, WORD state, LPPAINTSTRUCT paint, LPBYTE picture);
BOOL DrawBarTop(HWND bar, HDC dc, int pressed, int left, int top, int right, int bottom, LPBYTE picture);
BOOL DrawBarBottom(HWND bar, HDC dc, int pressed, int left, int top, int right, int bottom, LPBYTE picture);
BOOL DrawScrollRect(HDC dc, LPRECT rect);
BOOL DrawThumb(HWND bar, HDC dc, int tracking, int left, int top, int right, int bottom, LPBYTE picture);
BOOL DrawUpArrow(HWND bar, HDC dc, int pressed, int left, int top, int right, int bottom, LPBYTE picture);
BOOL DrawDnArrow(HWND bar, HDC dc, int pressed, int left, int top, int right, int bottom, LPBYTE picture);

}  // extern "C"
