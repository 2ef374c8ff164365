// The pixel loops: copies, keyed copies, fills, patterns, mirroring,
// doubling and masks over rows of 8-bit pixels. They know no headers:
// each walks h rows from the given start, adding the signed strides after
// each row, so bottom-up and top-down pictures differ only in the start
// address and the sign of the stride.
#pragma once

#include "plat/wintypes.h"

extern "C" {

void CopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss);
void CopyDIBBitsX(LPBYTE base, LONG offset, const BYTE* src, int w, int h, LONG ds, LONG ss);
void TransCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key);
void TransCopyDIBBitsX(LPBYTE base, LONG offset, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key);
void CopyDIBBitsReverseX(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss);
void FillDIBBits(LPBYTE dst, int w, int h, LONG stride, BYTE colour);
void PaintHorizDIBBits(LPBYTE dst, int count, BYTE colour);
void ShadowCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key, BYTE shadow);
void HazeCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key, BYTE haze, BYTE phase,
                     BYTE patternA, BYTE patternB);
void GhostCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key, BYTE phase,
                      BYTE patternA, BYTE patternB);
void StretchDIBBits2x(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss);
void ZeroDIBUsingMonoMask(LPBYTE dst, const BYTE* mask, int w, int h, LONG ds, LONG maskStride);
void ZeroDIBUsingWidenedMonoMask(LPBYTE dst, const BYTE* mask, int w, int h, LONG ds, LONG maskStride);

// The doubler at base + offset, for doubled backgrounds (not exported).
void StretchDIBBits2xX(LPBYTE base, LONG offset, const BYTE* src, int w, int h, LONG ds, LONG ss);

}  // extern "C"
