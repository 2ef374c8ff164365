// The innermost loops of the library. Each handles four pixels a step
// (whole 32-bit words for copies and fills, four byte tests for keyed
// copies) and the remainder after, with no calls out and no allocation.
#include <cstdint>
#include <cstring>
#include <utility>

#include "vimbra/pixels.h"

namespace {

// memcpy lets four pixels be read at any address, aligned or not.
inline uint32_t Load32(const BYTE* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store32(BYTE* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Non-zero when any byte of v is zero.
inline uint32_t HasZeroByte(uint32_t v) { return (v - 0x01010101u) & ~v & 0x80808080u; }

// Repeats a byte in all four lanes: 0x2A becomes 0x2A2A2A2A.
inline uint32_t Spread(BYTE b) { return 0x01010101u * b; }

inline BYTE RotateLeft(BYTE v, unsigned n)
{
    n &= 7;
    // n is taken modulo 8; for n 0 both halves equal v, so v comes back unchanged.
    return BYTE((v << n) | (v >> ((8 - n) & 7)));
}

void CopyRow(BYTE* d, const BYTE* s, int w)
{
    int x = 0;
    for (; x + 4 <= w; x += 4) Store32(d + x, Load32(s + x));
    for (; x < w; ++x) d[x] = s[x];
}

void KeyedRow(BYTE* d, const BYTE* s, int w, BYTE key)
{
    const uint32_t keys = Spread(key);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const uint32_t v = Load32(s + x);
        // XOR with the spread key zeroes exactly the bytes equal to the key. With no zero byte,
        // all four pixels are opaque and one store suffices.
        if (!HasZeroByte(v ^ keys)) {
            Store32(d + x, v);  // four opaque pixels
        } else if (v != keys) {
            for (int i = 0; i < 4; ++i)
                if (s[x + i] != key) d[x + i] = s[x + i];
        }
    }
    for (; x < w; ++x)
        if (s[x] != key) d[x] = s[x];
}

// Zeroes the pixels of one mask byte's eight whose bit is clear.
inline void ApplyMaskByte(BYTE* d, BYTE m, int count)
{
    // Bit 7 is the leftmost pixel. count is below 8 only for the last byte of a row.
    if (count == 8 && m == 0xFF) return;
    if (count == 8 && m == 0) {
        std::memset(d, 0, 8);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (!(m & (0x80 >> i))) d[i] = 0;
}

}  // namespace

extern "C" {

void CopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss)
{
    if (w <= 0 || h <= 0) return;
    // Strides are signed, so a negative one walks rows backward through memory.
    for (int y = 0; y < h; ++y, dst += ds, src += ss) CopyRow(dst, src, w);
}

void CopyDIBBitsX(LPBYTE base, LONG offset, const BYTE* src, int w, int h, LONG ds, LONG ss)
{
    // The destination is given as a base plus an offset; otherwise this is the same as
    // CopyDIBBits.
    CopyDIBBits(base + offset, src, w, h, ds, ss);
}

void TransCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key)
{
    if (w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y, dst += ds, src += ss) KeyedRow(dst, src, w, key);
}

void TransCopyDIBBitsX(LPBYTE base, LONG offset, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key)
{
    TransCopyDIBBits(base + offset, src, w, h, ds, ss, key);
}

void CopyDIBBitsReverseX(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss)
{
    if (w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y, dst += ds, src += ss) {
        BYTE* d = dst + w - 1;
        int x = 0;
        for (; x + 4 <= w; x += 4, d -= 4) {
            const uint32_t v = Load32(src + x);
            // Byte-swapping reverses four pixels, which end at d. Source 1,2,3,4 lands in the last
            // four places as 4,3,2,1.
            Store32(d - 3, __builtin_bswap32(v));
        }
        for (; x < w; ++x, --d) *d = src[x];
    }
}

void FillDIBBits(LPBYTE dst, int w, int h, LONG stride, BYTE colour)
{
    if (w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y, dst += stride) std::memset(dst, colour, size_t(w));
}

void PaintHorizDIBBits(LPBYTE dst, int count, BYTE colour)
{
    if (count <= 0) return;
    std::memset(dst, colour, size_t(count));
}

void ShadowCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key, BYTE shadow)
{
    if (w <= 0 || h <= 0) return;
    const uint32_t keys = Spread(key);
    const uint32_t shadows = Spread(shadow);
    for (int y = 0; y < h; ++y, dst += ds, src += ss) {
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            const uint32_t v = Load32(src + x);
            if (!HasZeroByte(v ^ keys)) {
                // Every non-key pixel becomes the shadow colour; key pixels leave the destination
                // as it was.
                Store32(dst + x, shadows);
            } else if (v != keys) {
                for (int i = 0; i < 4; ++i)
                    if (src[x + i] != key) dst[x + i] = shadow;
            }
        }
        for (; x < w; ++x)
            if (src[x] != key) dst[x] = shadow;
    }
}

// Haze and ghost test one pattern bit a pixel: the rows take A, B, A, ...;
// inside a row the pattern turns left one place after every pixel, so the
// pixels read bits 0, 7, 6, ... 1, 0, 7 of it.
void HazeCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key, BYTE haze, BYTE phase,
                     BYTE patternA, BYTE patternB)
{
    if (w <= 0 || h <= 0) return;
    // An odd phase swaps the row patterns, and phase>>1 rotates both. Phase 3 swaps them and turns
    // each left by one place.
    if (phase & 1) std::swap(patternA, patternB);
    patternA = RotateLeft(patternA, phase >> 1);
    patternB = RotateLeft(patternB, phase >> 1);
    for (int y = 0; y < h; ++y, dst += ds, src += ss) {
        BYTE pattern = (y & 1) ? patternB : patternA;
        for (int x = 0; x < w; ++x) {
            // Pattern bit 0 chooses the haze colour over the source pixel.
            if (src[x] != key) dst[x] = (pattern & 1) ? haze : src[x];
            pattern = RotateLeft(pattern, 1);
        }
    }
}

void GhostCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key, BYTE phase,
                      BYTE patternA, BYTE patternB)
{
    if (w <= 0 || h <= 0) return;
    if (phase & 1) std::swap(patternA, patternB);
    patternA = RotateLeft(patternA, phase >> 1);
    patternB = RotateLeft(patternB, phase >> 1);
    for (int y = 0; y < h; ++y, dst += ds, src += ss) {
        BYTE pattern = (y & 1) ? patternB : patternA;
        for (int x = 0; x < w; ++x) {
            // Non-key pixels are copied only where the pattern bit is clear; set bits let the
            // destination show through.
            if (src[x] != key && !(pattern & 1)) dst[x] = src[x];
            pattern = RotateLeft(pattern, 1);
        }
    }
}

void StretchDIBBits2x(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss)
{
    if (w <= 0 || h <= 0) return;
    // Each source pixel becomes a 2×2 block, so the destination moves two rows for every source
    // row.
    for (int y = 0; y < h; ++y, dst += 2 * ds, src += ss) {
        BYTE* a = dst;
        BYTE* b = dst + ds;
        int x = 0;
        for (; x + 2 <= w; x += 2) {
            const uint32_t p = src[x], q = src[x + 1];
            // On a little-endian machine p fills the first two bytes: p 5 and q 9 store 5,5,9,9.
            const uint32_t v = p | (p << 8) | (q << 16) | (q << 24);
            Store32(a + 2 * x, v);
            Store32(b + 2 * x, v);
        }
        for (; x < w; ++x) a[2 * x] = a[2 * x + 1] = b[2 * x] = b[2 * x + 1] = src[x];
    }
}

void StretchDIBBits2xX(LPBYTE base, LONG offset, const BYTE* src, int w, int h, LONG ds, LONG ss)
{
    StretchDIBBits2x(base + offset, src, w, h, ds, ss);
}

void ZeroDIBUsingMonoMask(LPBYTE dst, const BYTE* mask, int w, int h, LONG ds, LONG maskStride)
{
    if (w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y, dst += ds, mask += maskStride) {
        int x = 0;
        // One mask bit per pixel and one mask byte per eight pixels; the last byte of a row covers
        // only the pixels that remain.
        for (const BYTE* m = mask; x < w; x += 8, ++m) ApplyMaskByte(dst + x, *m, w - x < 8 ? w - x : 8);
    }
}

// A pixel stays when its own mask bit or the one to its left is set, so
// masked text keeps a one-pixel rim; the carry restarts on every row.
void ZeroDIBUsingWidenedMonoMask(LPBYTE dst, const BYTE* mask, int w, int h, LONG ds, LONG maskStride)
{
    if (w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y, dst += ds, mask += maskStride) {
        BYTE carry = 0;
        int x = 0;
        for (const BYTE* m = mask; x < w; x += 8, ++m) {
            // Shifting right moves each set bit onto the pixel to its right, and the carry brings
            // in the previous byte's last pixel. A byte 0x01 followed by 0x00 widens the second
            // byte to 0x80, so its first pixel is kept.
            const BYTE widened = BYTE(*m | (*m >> 1) | (carry << 7));
            carry = *m & 1;
            ApplyMaskByte(dst + x, widened, w - x < 8 ? w - x : 8);
        }
    }
}

}  // extern "C"
