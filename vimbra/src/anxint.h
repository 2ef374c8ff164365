// What the frame, number and projector modules share and do not export.
#pragma once

#include <cstddef>

#include "internal.h"
#include "vimbra/anxcode.h"
#include "vimbra/projector.h"

namespace vimbra {

inline constexpr const char* kAnxSource = "ANXFRAME";
inline constexpr const char* kProjectorSource = "PROJCTOR";

// Bytes of a frame's header and rectangle table.
inline size_t AnxHeadBytes(const ANXFRAMEHEADER* frame)
{
    return sizeof(ANXFRAMEHEADER) + 8 * size_t(frame->NumRects > 0 ? frame->NumRects : 0);
}

// The segment number (0..14) that a jersey-mask colour codes as; 0 for any
// colour that is not part of a mask.
BYTE MaskSegment(BYTE colour);

// Which source pixels a scaling keeps: keep[i] for i < size; returns the
// scaled size. size is at most ANX_MAX_LINE_PIXELS and percent 0..100.
int MakeKeepList(int size, int percent, bool* keep);

// The 16-bit lit-segment pattern of a player number 0..99.
WORD NumberPattern(int number);

// Draws the number whose mask frame is given into decoded rows (stride
// bytes apart, bottom row first, width x height), with the mask's columns
// starting at x (or, flipped, ending at column x - 1 from the right end) and
// its bottom row y rows up. Pixels outside the rows are never touched; the
// mask is read no further than maskLimit bytes from its start.
void DrawNumberMask(LPBYTE rows, int width, int height, LONG stride, const ANXFRAMEHEADER* mask, size_t maskLimit,
                    int x, int y, int percent, bool flip, WORD pattern, BYTE colour);

// A third decoding mode beside ANX_DECODE_PLAIN and ANX_DECODE_LINES: what
// the line decoder makes of the header and rectangles, with every pixel 0,
// for a frame placed where it is not drawn.
constexpr int kDecodeLinesPlaceOnly = 3;

// AnxUnFHARLEFrame with the bytes that may be read from the frame and from
// the number frame given (SIZE_MAX when unknown).
PANXFRAMEHEADER DecodeAnxFrame(const ANXFRAMEHEADER* frame, size_t frameLimit, const ANXFRAMEHEADER* numberFrame,
                               size_t numberLimit, const WORD* table, LPVOID buffer, DWORD bufferSize, int percent,
                               int number, BYTE numberColor, bool flip, int mode);

// The bytes needed to decode a frame (header, rectangles, pixels).
size_t DecodedFrameBytes(const ANXFRAMEHEADER* frame);

// The second colour set's table: colours first..first+count-1 move by add.
void ShiftFharleTable(const WORD* from, WORD* to, BYTE first, BYTE count, BYTE add);

}  // namespace vimbra
