// What the display's modules share among themselves.
#pragma once

#include "display/display.h"

// The flat field picture and its view (background types 1 and 2).
typedef struct FLATBACKGROUND {
    int32_t xOrigin, yOrigin;  // picture point at the view's top-left corner
    int32_t xScroll, yScroll;  // the last clamped origin
    int32_t nType;             // 1 (1:1) or 2 (doubled)
    int32_t nWidth, nHeight;   // of the view
} FLATBACKGROUND;

extern "C" {

// ---- dmisc.cpp ------------------------------------------------------------
// Zero-filled moveable global memory, locked for its whole life.
void* DispAlloc(size_t bytes);
void DispFree(void* p);
// A broken caller contract: the source and line go to the debugger output,
// and the call is refused.
void DispContractBroken(LPCSTR source, UINT line);

int DirectionFromPoints(int x1, int y1, int x2, int y2);
int QuantizeDirection(int direction, int previous, int previousQuantized, int directions);
int MirrorDirection(int direction, int previous, int previousQuantized, int directions, int* mirror);
// Frames of an animation when nothing is drawn (mode 2).
int CountingFrameCount(int animation);
// The next entry of the running-start table shared by all displays.
int NextStartFrame(void);
void ResetStartFrames(void);

// ---- fbbgrnd.cpp ----------------------------------------------------------
FLATBACKGROUND* CreateFlatBackground(ANIMLIBINST* inst, int width, int height, int type);
int FreeFlatBackground(FLATBACKGROUND* bg, ANIMLIBINST* inst);
int ResizeFlatBackground(FLATBACKGROUND* bg, int width, int height);
int SetFlatBackgroundType(FLATBACKGROUND* bg, ANIMLIBINST* inst, int type);
void CentreFlatBackground(FLATBACKGROUND* bg, int x, int y);
void UpdateFlatScroll(FLATBACKGROUND* bg, int* x, int* y);
void PaintFlatBackground(FLATBACKGROUND* bg, ANIMLIBINST* inst, HDC dc);

// ---- camlogic.cpp ---------------------------------------------------------
void ResetBallFollowing(void);

}  // extern "C"
