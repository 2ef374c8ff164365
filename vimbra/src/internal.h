// What the library's modules share and do not export.
#pragma once

#include "vimbra/vimbra32.h"

namespace vimbra {

// Module source names for the assertion box and the debugger trace.
inline constexpr const char* kDibSource = "DIB";
inline constexpr const char* kAnimateSource = "ANIMATE";
inline constexpr const char* kCanvasSource = "CANVAS";

#define VIMBRA_ASSERT(source, cond) \
    do {                            \
        if (!(cond)) AnimAssertFail(source, __LINE__); \
    } while (0)

// ---- Pictures ------------------------------------------------------------
// The bytes a packed DIB's block holds: the allocator's size for our own
// blocks, else what the header says.
DWORD DibBlockSize(PDIB dib);
// A plain (uncoded) 8-bit picture of sane size.
bool IsPlainDib(PDIB dib);
// Height of a picture whatever its row order.
inline int DibHeight(const BITMAPINFOHEADER* bi) { return bi->biHeight < 0 ? -bi->biHeight : bi->biHeight; }
// The index colour table of pictures made from nothing: 16-bit indices 0..255.
void SetIndexColorTable(PDIB dib);
// Inclusive intersection; false when empty.
bool Intersect(RECT& out, const RECT& a, const RECT& b);
// Process-wide same-edges mode of the joining rule.
void SetSameEdgesMode(bool on);

// ---- Canvas --------------------------------------------------------------
int CanvasMake(CANVAS* canvas, int width, int height);
int CanvasMakeFromDib(CANVAS* canvas, PDIB dib);
int CanvasMakeStretched(CANVAS* canvas, PDIB dib, int stretch);
int CanvasMakeWithDib(CANVAS* canvas, PDIB dib);
void CanvasDestroy(CANVAS* canvas);
int CanvasWidth(const CANVAS* canvas);
int CanvasHeight(const CANVAS* canvas);
LONG CanvasStride(const CANVAS* canvas);
// Offset of canvas pixel (x, y), y from the top, and the step to the row above.
LONG CanvasOffset(const CANVAS* canvas, int x, int y);
LONG CanvasUpStep(const CANVAS* canvas);
int CanvasBlit(HDC dc, const RECT& rect, CANVAS* canvas, bool printing, const RGBQUAD* colours);
int CanvasBlitZoomed(HDC dc, const RECT& rect, CANVAS* canvas, int zoom, bool printing, const RGBQUAD* colours);
// Copies background area src (y from the top) with its bottom-left corner
// at canvas pixel (dstLeft, dstBottom).
int CanvasCopyBackground(CANVAS* canvas, PDIB background, const RECT& src, int dstLeft, int dstBottom);
// Each background pixel becomes a 2 x 2 block; src is in doubled scale.
int CanvasCopyBackgroundDoubled(CANVAS* canvas, PDIB background, const RECT& dst, const RECT& src);
int CanvasKeyedCopy(CANVAS* canvas, const BYTE* src, int width, int height, LONG srcStride, int x, int bottomY,
                    BYTE key);
// Colour table and palette operations.
int CanvasUploadColors(CANVAS* canvas);
int CanvasAnimateColors(CANVAS* canvas, int first, int count, const PALETTEENTRY* entries);
int CanvasTakeSystemPalette(CANVAS* canvas, HDC dc);
HPALETTE CanvasCreatePalette(CANVAS* canvas, int first, int last);
int CanvasRealize(CANVAS* canvas, HDC dc, UINT* realized, HPALETTE* previous);
int CanvasAdoptPalette(CANVAS* canvas, HPALETTE palette, int* read);
int CanvasRedirect(CANVAS* canvas, int dst, int src);
int CanvasSetColor(CANVAS* canvas, int index, const RGBQUAD& colour);
int CanvasSetColorRange(CANVAS* canvas, const RGBQUAD* table, int first, int last);
// Shows the canvas error box (once for a repeated error) and returns the code.
int CanvasError(int code, int line);

// ---- Instance ------------------------------------------------------------
void InvalidateRect(ANIMLIBINST* inst, const RECT& rect);
void EmptyInvalidList(ANIMLIBINST* inst);
// A sprite image's pixels: the storage start, its stride and height, and
// whether the source rectangle lies inside it.
struct ImagePixels {
    const BYTE* bits;
    LONG stride;
    int width;
    int height;
};
bool GetImagePixels(const DIBARRAYSTRUCT& image, ImagePixels& out);

}  // namespace vimbra
