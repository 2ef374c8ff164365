// Anx animation frames: the frame header as the sprite images see it.
#pragma once

#include <cstddef>

#include "plat/wintypes.h"

#pragma pack(push, 1)

typedef struct tagOLDRECT {
    SHORT left;
    SHORT top;
    SHORT right;
    SHORT bottom;
} OLDRECT;
static_assert(sizeof(OLDRECT) == 8);

typedef struct tagOLDPOINT {
    SHORT x;
    SHORT y;
} OLDPOINT;
static_assert(sizeof(OLDPOINT) == 4);

// The first 32 bytes of every frame block; the rectangle table and the
// pixels follow.
typedef struct tagANXFRAMEHEADER {
    BYTE cVersion;      // 4
    BYTE cHeaderSize;   // 32
    SHORT NumRects;     // 0: the frame shows frame iDataFrame
    DWORD BufSize;      // bytes of pixel data once decoded
    DWORD Compression;  // low word: coding (0 raw); high word: difference marker
    OLDRECT cropRect;   // relative to the sprite's anchor point
    OLDPOINT deltaOffset;
    SHORT iOffsetX;
    SHORT iOffsetY;
    SHORT iOffsetZ;
    SHORT iDataFrame;
} ANXFRAMEHEADER, *PANXFRAMEHEADER;
static_assert(sizeof(ANXFRAMEHEADER) == 32);
static_assert(offsetof(ANXFRAMEHEADER, Compression) == 8);
static_assert(offsetof(ANXFRAMEHEADER, cropRect) == 12);
static_assert(offsetof(ANXFRAMEHEADER, deltaOffset) == 20);
static_assert(offsetof(ANXFRAMEHEADER, iDataFrame) == 30);

#pragma pack(pop)

// The rectangle table and the pixel data of a frame.
#define ANX_RECTS(frame) ((OLDRECT*)((LPBYTE)(frame) + sizeof(ANXFRAMEHEADER)))
#define ANX_PIXELS(frame) ((LPBYTE)(frame) + sizeof(ANXFRAMEHEADER) + 8 * (frame)->NumRects)
