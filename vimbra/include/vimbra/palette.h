// The master palette of an instance: taken from the system palette, loaded
// with the program's colours, realized, and animated for fades to and from
// black, the X-ray cross-fade, colour cycling and palette scrolling.
#pragma once

#include "vimbra/animate.h"

extern "C" {

void InitMasterPalette(ANIMLIBINST* inst, HDC dc);
HPALETTE CreateMasterPalette(ANIMLIBINST* inst, int first, int last);
HPALETTE MasterPalette(ANIMLIBINST* inst);
void AddColor(ANIMLIBINST* inst, int index, const RGBQUAD* colour);
void ColorsFromTable(ANIMLIBINST* inst, const RGBQUAD* table, int first, int last);
void ColorsFromBI(ANIMLIBINST* inst, PDIB dib, int first, int last);
int SetAnimPalette(ANIMLIBINST* inst, HPALETTE palette);
UINT SetPalette(ANIMLIBINST* inst, HDC dc);
HPALETTE SetPaletteEx(ANIMLIBINST* inst, HDC dc, UINT* realized);
void RedirectColor(ANIMLIBINST* inst, int dst, int src);
BOOL FadeBlacknessScene(ANIMLIBINST* inst, BOOL up);
BOOL FadeBlacknessSceneLimited(ANIMLIBINST* inst, BOOL up, int first, int last);
void SetBlacknessFade(ANIMLIBINST* inst, BOOL on);
void SetBlacknessFadeLimited(ANIMLIBINST* inst, BOOL on, int first, int last);
void SetXrayFade(ANIMLIBINST* inst, const RGBQUAD* colours, BOOL on);
BOOL FadeXrayScene(ANIMLIBINST* inst, BOOL up);
void CyclePalette(ANIMLIBINST* inst, int first, int last);
PDIB CreateScrollingDIB(ANIMLIBINST* inst, int cellWidth, int cellHeight, int across, int down);
void ScrollPaletteFromDIB(ANIMLIBINST* inst, int dx, int dy, PDIB picture);
int NumColorsReserved(ANIMLIBINST* inst);

}  // extern "C"
