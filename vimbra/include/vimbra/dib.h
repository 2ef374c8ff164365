// Packed 8-bit DIBs, bitmap files, rectangles and the library's block
// allocator and version.
#pragma once

#include "plat/windows.h"

// A packed DIB: one ALLOCATE block holding the 40-byte info header, 256
// four-byte colour entries and the pixels, bottom-up rows padded to 4.
typedef BITMAPINFOHEADER* PDIB;

#define DIB_HEADER_BYTES 40
#define DIB_COLOR_BYTES 1024
#define DIB_PIXEL_OFFSET (DIB_HEADER_BYTES + DIB_COLOR_BYTES)

// Bytes per stored row of an 8-bit picture.
#define DIB_STRIDE(width) ((((DWORD)(width)) + 3) & ~3u)
// The pixels and the colour table of a packed DIB.
#define DIB_BITS(dib) ((LPBYTE)(dib) + DIB_PIXEL_OFFSET)
#define DIB_COLORS(dib) ((RGBQUAD*)((LPBYTE)(dib) + DIB_HEADER_BYTES))
// The low word of biCompression says how the pixels are coded (0 plain);
// the high word holds the marker colour of a difference picture.
#define DIB_CODING(dib) ((dib)->biCompression & 0xFFFF)
#define DIB_MARKER(dib) (((dib)->biCompression >> 16) & 0xFFFF)

extern "C" {

// ---- Blocks, version -----------------------------------------------------
LPVOID ALLOCATE(DWORD bytes);
void FREE(LPVOID p);
WORD AnimVersion(void);
WORD AnimRevision(void);
int AnimVersionString(LPSTR buffer);

// ---- Pictures ------------------------------------------------------------
PDIB OpenDIB(LPCSTR path);
BOOL WriteDIB(LPCSTR path, PDIB dib);
PDIB CreateDIB(int width, int height);
PDIB CreateCompatibleDIB(PDIB dib);
PDIB CopyDIB(PDIB dib);
void CopyDIBPaletteToDIB(PDIB dst, PDIB src);
PDIB CopyDIBRectToDIB(PDIB dib, int left, int top, int right, int bottom, BOOL* allZero);
PDIB PadCopyDIB(PDIB dib, int left, int top, int right, int bottom);
PDIB TrimDIB(PDIB dib, LPRECT rect, LPPOINT origin);
PDIB GetDIBMinRect(PDIB dib, int* left, int* right, int* bottomRow, int* topRow);
WORD ChecksumDIB(PDIB dib);
PDIB DeltaDIB(PDIB newDib, PDIB reference);
PDIB DeltaOffsetDIB(PDIB newDib, int x, int y, PDIB reference);
int GetDIBTemplateNumbers(PDIB sheet, LPPOINT cell);
void DIBFindNewRects(PDIB dib, LPRECT rects, int* count, int minSize, BOOL tighten, BOOL sameEdges, int split);
void DeleteDIB(PDIB dib);
BOOL FillDIBRect(LPBITMAPINFOHEADER header, LPBYTE bits, LPRECT rect, BYTE colour);
LPBYTE GetDIBPixelAddress(PDIB dib, int x, int y);
LPBYTE GetPixelAddress(LPBYTE bits, int x, int y, int width, int height);
DWORD GetPixelOffsetTopDown(int x, int y, int width, int height, BOOL topDown);

// ---- Rectangles (inclusive on all four sides) ---------------------------
BOOL DibIsRectEmpty(LPRECT rect);
void DibSetRectEmpty(LPRECT rect);
BOOL DibUnionRect(LPRECT out, LPRECT a, LPRECT b);
BOOL DibIntersectRect(LPRECT out, LPRECT a, LPRECT b);
void SetJoinRectOverhead(LONG overhead);
BOOL ShouldJoinRect(LPRECT a, LPRECT b);

// ---- The library's diagnostic outlets -----------------------------------
// A failed assertion: a stop box, then the process ends (exit code 3).
[[noreturn]] void AnimAssertFail(LPCSTR source, UINT line);
// A line to the debugger output; the code is accepted and not shown.
void AnimDebugTrace(LPCSTR source, int line, LPCSTR message, int code);
// Dispatches the calling thread's pending messages; a quit request is put
// back for the caller's own loop to see.
void DibPumpMessages(void);

}  // extern "C"
