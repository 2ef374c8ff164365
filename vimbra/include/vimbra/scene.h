// Scene painting: each invalid rectangle is composed in the canvas
// (background, draw callbacks by depth band, sprites from far to near) and
// blitted to the window.
#pragma once

#include "vimbra/animate.h"

// Wipe directions of PaintSceneSFX (any other value: right to left).
#define SFX_TOP_TO_BOTTOM 2
#define SFX_BOTTOM_TO_TOP 3
#define SFX_LEFT_TO_RIGHT 4
#define SFX_RIGHT_TO_LEFT 5

extern "C" {

void PaintScene(ANIMLIBINST* inst, HDC dc);
void PaintSceneRect(ANIMLIBINST* inst, HDC dc, LPRECT rect);
void PaintSceneStretch(ANIMLIBINST* inst, HDC dc, int zoom);
void PaintScenePartialDepth(ANIMLIBINST* inst, HDC dc, int nearDepth, int farDepth);
void PaintSceneStretchPlus(ANIMLIBINST* inst, HDC dc, int zoom, int dx, int dy);
void PaintSceneSFX(ANIMLIBINST* inst, HDC dc, int kind);
void SetDebugInvalidRects(ANIMLIBINST* inst, BOOL on);
void EnablePrinter(ANIMLIBINST* inst, BOOL on);
void ResetFixupPaintTimes(ANIMLIBINST* inst);
void GetFixupPaintTimes(ANIMLIBINST* inst, DWORD* composeMs, DWORD* blitMs);

}  // extern "C"
