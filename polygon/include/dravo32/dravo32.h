// dravo32: clipping of screen polygons to a rectangle and filling of convex
// polygons into 8-bit DIBs. The library keeps no state and allocates nothing.
#pragma once

#include <cstdint>

#include "plat/wintypes.h"

#define DRAVOAPI __attribute__((visibility("default")))

extern "C" {

// A screen point: column, then row counted from the top of the picture.
#pragma pack(push, 1)
typedef struct sSPOINT {
    int16_t x;
    int16_t y;
} sSPOINT;
#pragma pack(pop)
static_assert(sizeof(sSPOINT) == 4);

// Fill modes of FillConvexPoly.
#define FILL_SOLID 0
#define FILL_PANEL 1
#define FILL_SHEAR 2

// Solid fill: the colour index (low byte used) and the colour repeated in
// all four bytes, written by the fill.
typedef struct sFILLPOLY {
    int32_t pic;
    int32_t palidx;
} sFILLPOLY;

// Texture tiled in screen space.
typedef struct sPANELPOLY {
    BITMAPINFOHEADER* tdib;
    BYTE* tbits;
    sSPOINT* tvertex;  // not read
    int32_t tix, tiy;  // top-left texel of the tile (column, image row from the top)
    int32_t tw, th;    // tile size in texels
    int32_t dix, diy;  // screen point of the tile's top-left texel
    int32_t tsll;      // written: texture step of one image row up, in bytes
    int32_t ty;        // written: rows left before the texture row wraps
    BYTE* tscnln;      // written: current texture row at tile column 0
    BYTE* wscnln;      // written: the row to wrap to
} sPANELPOLY;

// Texture whose rows start at the polygon's left edge.
typedef struct sSHEARPOLY {
    BITMAPINFOHEADER* tdib;
    BYTE* tbits;
    int32_t tvx, tvy;  // not read
    int32_t tix, tiy;
    int32_t tw, th;
    int32_t dix, diy;
    int32_t outcodes;  // not read
    int32_t smx;       // written: screen x at which the texture rows start
    int32_t isi;       // written: tile column at smx
    int32_t tsll;
    int32_t ty;
    BYTE* tscnln;
    BYTE* wscnln;
} sSHEARPOLY;

// Replaces the polygon by its part inside the inclusive rectangle (the two y
// bounds in either order) and rewrites the count; 0 when nothing is inside.
// The array must have room for three times the input count.
DRAVOAPI void ClipToRect(int left, int y0, int right, int y1, sSPOINT* pts, int* count);

// Fills the whole pixel array of an 8-bit picture with one colour index.
DRAVOAPI void ClearDib(const BITMAPINFOHEADER* dib, void* bits, int colour);

// ClipToRect against the whole picture.
DRAVOAPI void ClipToDib(const BITMAPINFOHEADER* dib, sSPOINT* pts, int* count);

// Region codes with exclusive upper bounds: (OR of all codes) << 4 | (AND of
// all codes). Bits: 1 x < left, 2 x >= right, 4 y < top, 8 y >= bottom.
DRAVOAPI int OutCodes(int left, int y0, int right, int y1, const sSPOINT* pts, int count);

// Scan-converts one convex polygon, counter-clockwise on the screen, into the
// picture. Nothing is ever written outside the picture.
DRAVOAPI void FillConvexPoly(const BITMAPINFOHEADER* dib, void* bits, const sSPOINT* pts, int count, int mode,
                             void* params);

}  // extern "C"
