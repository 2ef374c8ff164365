// Bitmaps, DIB blits and blits between DCs, and the canvas calls.
#include <algorithm>
#include <cstring>

#include "backend/backend.h"
#include "gdi/gdi_internal.h"
#include "plat/headless_screen.h"
#include "plat/wing.h"

namespace plat::gdi {

namespace {

// wingBottomUp sets the orientation that WinGRecommendDIBFormat reports. canvasBlits counts calls
// to the two WinG blits.
bool wingBottomUp = false;
int canvasBlits = 0;
// The bool exists only to register a reset hook during static initialisation. The hook clears
// wingBottomUp but leaves canvasBlits alone.
const bool blitRegistered = (RegisterResetHook([] { wingBottomUp = false; }), true);

HBITMAP NewBitmap(int width, int height, bool topDown, const RGBQUAD* colours, int nColours)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    auto b = std::make_unique<Bitmap>();
    b->type = OBJ_BITMAP;
    b->width = width;
    b->height = height;
    b->topDown = topDown;
    b->owned.assign(size_t((width + 3) & ~3) * size_t(height), 0);
    b->bits = b->owned.data();
    if (colours)
        std::memcpy(b->colours.data(), colours, sizeof(RGBQUAD) * size_t(std::clamp(nColours, 0, 256)));
    return AddObject(std::move(b));
}

// One source picture, as rows of indices into its own colour table, and the
// map from those to hardware indices.
struct Source {
    // bits points at the first row in memory. With topDown false that is the picture's bottom row.
    const BYTE* bits = nullptr;
    int width = 0, height = 0;
    // stride is the byte distance between rows, including padding.
    int stride = 0;
    bool topDown = false;
    int bitsPerPixel = 8;
    // Row r counted from the picture's top.
    const BYTE* Row(int r) const { return bits + size_t(topDown ? r : height - 1 - r) * size_t(stride); }
    // In a 1-bit row, bit 7 of each byte is the leftmost pixel. For x = 10 it reads byte 1,
    // shifted right by 7 - 2 = 5.
    BYTE Pixel(int x, int r) const
    {
        const BYTE* row = Row(r);
        if (bitsPerPixel == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
        return row[x];
    }
};

// Makes a negative extent positive, moving the start to the low end.
void Normalise(int& start, int& extent)
{
    // For example, start 10 with extent -4 becomes start 6 with extent 4, covering 6..9.
    if (extent < 0) {
        start += extent;
        extent = -extent;
    }
}

// Returns true only when all 256 entries map to themselves. That lets the 1:1 copy use memcpy.
bool IsIdentity(const BYTE* map)
{
    for (int i = 0; i < 256; ++i)
        if (map[i] != i) return false;
    return true;
}

// The copies a game makes every frame: 8-bit rows copied 1:1 or doubled
// (zoom 1 or 2), through the colour map, unflipped and with a plain source
// copy. Each destination pixel takes the same source pixel as the general
// loop of Stretch gives it (x * sw / dw is x / zoom here).
void CopyZoomed(DC& dc, int dx, int dy, int dw, int dh, const Source& src, int sx, int syTop, int zoom,
                const BYTE* map)
{
    Surface target = dc.Target();
    Region clip = dc.EffectiveClip();
    const bool identity = IsIdentity(map);
    const int left = dx + dc.origin.x;
    // Destination columns whose source column lies inside the picture.
    const int inside0 = left + std::max(0, -sx) * zoom;
    const int inside1 = left + std::max(0, src.width - sx) * zoom;
    for (int j = 0; j < dh; ++j) {
        // Each source row is repeated zoom times. Rows above or below the picture are skipped.
        const int r = syTop + j / zoom;
        if (r < 0 || r >= src.height) continue;
        const int ty = dy + j + dc.origin.y;
        auto* spans = clip.Row(ty);
        // A destination row with no visible spans is fully clipped.
        if (!spans) continue;
        BYTE* line = target.Row(ty);
        const BYTE* row = src.Row(r);
        for (const auto& span : *spans) {
            // The written range is the clip span, the destination rectangle and the inside range,
            // all intersected.
            const int a = std::max({span.x0, left, inside0}), b = std::min({span.x1, left + dw, inside1});
            if (a >= b) continue;
            BYTE* out = line + a;
            if (zoom == 1) {
                const BYTE* in = row + (sx + a - left);
                if (identity) {
                    std::memcpy(out, in, size_t(b - a));
                } else {
                    for (int k = 0; k < b - a; ++k) out[k] = map[in[k]];
                }
            } else {
                // Doubled: destination column left + i shows source column sx + i / 2.
                for (int tx = a; tx < b; ++tx) *out++ = map[row[sx + ((tx - left) >> 1)]];
            }
        }
    }
    // Only a non-memory DC is presented. Drawing into a memory DC shows only once it is blitted
    // elsewhere.
    if (dc.kind != DCKind::Memory) Present();
}

// Copies the source rectangle (sx, syTop, sw, sh) — syTop counted from the
// picture's top — onto the destination rectangle of device units,
// nearest-neighbour. Pixels whose source lies outside the picture are left
// alone, which clips the destination in proportion.
void Stretch(DC& dc, int dx, int dy, int dw, int dh, const Source& src, int sx, int syTop, int sw, int sh,
             const BYTE* map, DWORD rop)
{
    // A zero extent on either side draws nothing.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    // An axis is mirrored when exactly one of its two extents is negative. For example, dw -100
    // with sw 100 sets flipX, while both negative does not.
    bool flipX = (dw < 0) != (sw < 0), flipY = (dh < 0) != (sh < 0);
    Normalise(dx, dw);
    Normalise(dy, dh);
    Normalise(sx, sw);
    Normalise(syTop, sh);
    // The fast path needs SRCCOPY, no mirroring, an 8-bit source and an exact 1x or 2x size.
    // Anything else takes the general loop.
    if (rop == SRCCOPY && !flipX && !flipY && src.bitsPerPixel == 8) {
        for (int zoom : {1, 2})
            if (dw == sw * zoom && dh == sh * zoom)
                return CopyZoomed(dc, dx, dy, dw, dh, src, sx, syTop, zoom, map);
    }
    Surface target = dc.Target();
    Region clip = dc.EffectiveClip();
    for (int j = 0; j < dh; ++j) {
        // Scales the row index in 64 bits so j * sh cannot overflow. For example, sh 100 and dh 50
        // map j = 10 to syTop + 20. Mirroring counts j from the bottom.
        int r = syTop + int((long long)(flipY ? dh - 1 - j : j) * sh / dh);
        if (r < 0 || r >= src.height) continue;
        int ty = dy + j + dc.origin.y;
        auto* spans = clip.Row(ty);
        if (!spans) continue;
        BYTE* line = target.Row(ty);
        for (const auto& s : *spans) {
            // The span is intersected with the destination rectangle in surface coordinates.
            int a = std::max(s.x0, dx + dc.origin.x), b = std::min(s.x1, dx + dw + dc.origin.x);
            for (int tx = a; tx < b; ++tx) {
                int i = tx - dc.origin.x - dx;
                // Columns are scaled and mirrored the same way as rows. Those outside the source
                // picture are skipped.
                int c = sx + int((long long)(flipX ? dw - 1 - i : i) * sw / dw);
                if (c < 0 || c >= src.width) continue;
                BYTE v = map[src.Pixel(c, r)];
                // Each rop combines the mapped index with the existing byte. Any rop not listed,
                // SRCCOPY included, is a plain copy. For a 1-bit source only map entries 0 and 1
                // are used.
                switch (rop) {
                    case SRCINVERT:
                        line[tx] ^= v;
                        break;
                    case SRCAND:
                        line[tx] &= v;
                        break;
                    case SRCPAINT:
                        line[tx] |= v;
                        break;
                    case NOTSRCCOPY:
                        line[tx] = BYTE(~v);
                        break;
                    default:
                        line[tx] = v;
                        break;
                }
            }
        }
    }
    if (dc.kind != DCKind::Memory) Present();
}

// The colour map of a packed DIB's table for this DC.
void DIBMap(DC& dc, const BITMAPINFO* info, UINT usage, BYTE* map)
{
    // The table size is biClrUsed, or else 2 to the bit count, clamped to 256. Map entries past it
    // stay 0.
    int n = info->bmiHeader.biClrUsed ? int(info->bmiHeader.biClrUsed) : (1 << info->bmiHeader.biBitCount);
    n = std::clamp(n, 0, 256);
    std::memset(map, 0, 256);
    // With DIB_PAL_COLORS the table holds WORD indices into the DC's selected palette. An index
    // past its entries, or no palette at all, maps to 0.
    if (usage == DIB_PAL_COLORS) {
        auto* pal = Find<Palette>(dc.state.palette, OBJ_PAL);
        auto* idx = reinterpret_cast<const WORD*>(info->bmiColors);
        for (int i = 0; i < n; ++i) map[i] = pal && idx[i] < pal->entries.size() ? pal->map[idx[i]] : 0;
    } else {
        for (int i = 0; i < n; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            map[i] = NearestHardware(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
    }
}

bool ValidDIB(const BITMAPINFO* info)
{
    if (!info) return false;
    const auto& h = info->bmiHeader;
    // Accepts only uncompressed 8-bit or 1-bit pictures with a positive width and a nonzero
    // height. Only the low 16 bits of biCompression are compared.
    return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight != 0 &&
           (h.biBitCount == 8 || h.biBitCount == 1) && (h.biCompression & 0xFFFF) == BI_RGB;
}

Source SourceOf(const BITMAPINFO* info, LPCVOID bits)
{
    const auto& h = info->bmiHeader;
    Source s;
    s.bits = static_cast<const BYTE*>(bits);
    s.width = h.biWidth;
    s.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    s.topDown = h.biHeight < 0;
    s.bitsPerPixel = h.biBitCount;
    // Rows round up to 32 bits. Width 10 at 1 bit per pixel gives 4 bytes, and at 8 bits gives 12.
    s.stride = ((h.biWidth * h.biBitCount + 31) / 32) * 4;
    return s;
}

// Destination rectangle from logical coordinates, in device units.
void DeviceBox(const DC& dc, int x, int y, int w, int h, int* dx, int* dy, int* dw, int* dh)
{
    // The two corners are mapped separately, so the extents are differences that may be negative.
    // Stretch normalises them.
    POINT a = ToDevice(dc, {x, y}), b = ToDevice(dc, {x + w, y + h});
    *dx = a.x;
    *dy = a.y;
    *dw = b.x - a.x;
    *dh = b.y - a.y;
}

// bitsPerPixel keeps its default of 8, because DC surfaces hold one index per byte.
Source SourceOfDC(DC& dc)
{
    Surface s = dc.Target();
    Source src;
    src.bits = s.bits;
    src.width = s.width;
    src.height = s.height;
    src.stride = s.stride;
    src.topDown = s.topDown;
    return src;
}

// Rops that need no source are handled first, so srcHandle may be null for them. BLACKNESS fills
// with index 0 and WHITENESS with 255.
BOOL BlitDCs(HDC dstHandle, int x, int y, int w, int h, HDC srcHandle, int sx, int sy, int sw, int sh,
             DWORD rop)
{
    DC* dst = FindDC(dstHandle);
    if (!dst) return FALSE;
    int dx, dy, dw, dh;
    DeviceBox(*dst, x, y, w, h, &dx, &dy, &dw, &dh);
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY || rop == PATINVERT) {
        Painter paint(*dst);
        BYTE index = rop == WHITENESS ? 255 : 0;
        if (rop == DSTINVERT) paint.SetRop(R2_NOT);
        if (rop == PATCOPY || rop == PATINVERT) {
            auto* brush = Find<Brush>(dst->state.brush, OBJ_BRUSH);
            // A missing or null brush draws nothing but still reports success.
            if (!brush || brush->style == BS_NULL) return TRUE;
            index = ResolveColour(*dst, brush->colour);
            paint.SetRop(rop == PATINVERT ? R2_XORPEN : R2_COPYPEN);
        } else if (rop != DSTINVERT) {
            paint.SetRop(R2_COPYPEN);
        }
        Normalise(dx, dw);
        Normalise(dy, dh);
        for (int j = 0; j < dh; ++j) paint.Span(dy + j, dx, dx + dw, index);
        if (dst->kind != DCKind::Memory) Present();
        return TRUE;
    }
    DC* src = FindDC(srcHandle);
    if (!src) return FALSE;
    // The source DC is refreshed before its surface is read.
    src->Refresh();
    POINT sa = ToDevice(*src, {sx, sy}), sb = ToDevice(*src, {sx + sw, sy + sh});
    Source s = SourceOfDC(*src);
    if (!s.bits) return FALSE;
    BYTE identity[256];
    for (int i = 0; i < 256; ++i) identity[i] = BYTE(i);
    // Device contexts share the hardware indices, so blits copy indices.
    Stretch(*dst, dx, dy, dw, dh, s, sa.x + src->origin.x, sa.y + src->origin.y, sb.x - sa.x, sb.y - sa.y,
            identity, rop);
    return TRUE;
}

}  // namespace

int CanvasBlits()
{
    // Counts WinGBitBlt and WinGStretchBlt calls, whether they succeeded or not. The reset hook
    // does not clear it.
    return canvasBlits;
}

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    // The DC is ignored. The result is a blank bottom-up bitmap.
    return NewBitmap(width, height, false, nullptr, 0);
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, LPCVOID bits)
{
    // The plane count is ignored and rows are stored top-down. A failed creation, or no bits,
    // returns h as it is.
    HBITMAP h = NewBitmap(width, height, true, nullptr, 0);
    auto* b = Find<Bitmap>(h, OBJ_BITMAP);
    if (!b || !bits) return h;
    // Rows of the given depth, word-aligned, top row first.
    const BYTE* in = static_cast<const BYTE*>(bits);
    // 1-bit input rows round up to 16 bits. Any other depth is read as one byte per pixel with an
    // even row length. For example, width 5 gives 6 bytes.
    int inStride = bitsPerPixel == 1 ? ((width + 15) / 16) * 2 : ((width + 1) / 2) * 2;
    for (int y = 0; y < height; ++y) {
        BYTE* out = b->AsSurface().Row(y);
        for (int x = 0; x < width; ++x) {
            // A set bit becomes index 255 and a clear bit becomes 0.
            if (bitsPerPixel == 1)
                out[x] = (in[size_t(y) * size_t(inStride) + size_t(x >> 3)] >> (7 - (x & 7))) & 1 ? 255 : 0;
            else
                out[x] = in[size_t(y) * size_t(inStride) + size_t(x)];
        }
    }
    return h;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, LPVOID* bits, HANDLE, DWORD)
{
    // Only 8-bit sections are made. On failure *bits is set to null when given.
    if (!info || info->bmiHeader.biBitCount != 8 || info->bmiHeader.biWidth <= 0 ||
        info->bmiHeader.biHeight == 0) {
        if (bits) *bits = nullptr;
        return nullptr;
    }
    const auto& h = info->bmiHeader;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    int n = h.biClrUsed ? int(h.biClrUsed) : 256;
    // The colour table is copied only for DIB_RGB_COLORS, and up to 256 entries when biClrUsed is
    // 0.
    HBITMAP bm =
        NewBitmap(h.biWidth, height, h.biHeight < 0, usage == DIB_RGB_COLORS ? info->bmiColors : nullptr, n);
    auto* b = Find<Bitmap>(bm, OBJ_BITMAP);
    // *bits points at the bitmap's own storage, so writes through it change what later blits copy.
    if (bits) *bits = b ? b->bits : nullptr;
    return bm;
}

HBITMAP CreateDIBitmap(HDC dcHandle, const BITMAPINFOHEADER* header, DWORD init, LPCVOID bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (!header || header->biWidth <= 0 || header->biHeight == 0) return nullptr;
    int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // The bitmap is returned even when the initial data is absent or rejected. In that case it
    // stays zero-filled.
    HBITMAP bm = NewBitmap(header->biWidth, height, false, nullptr, 0);
    if (!(init & CBM_INIT) || !bits || !ValidDIB(info)) return bm;
    HDC mem = CreateCompatibleDC(nullptr);
    // The source DC's palette goes into the temporary DC, so DIB_PAL_COLORS indices resolve
    // against it.
    if (DC* src = FindDC(dcHandle)) SelectInto(*FindDC(mem), src->state.palette);
    HGDIOBJ old = SelectObject(mem, bm);
    SetDIBitsToDevice(mem, 0, 0, DWORD(header->biWidth), DWORD(height), 0, 0, 0, UINT(height), bits, info,
                      usage);
    SelectObject(mem, old);
    DeleteDC(mem);
    return bm;
}

UINT SetDIBColorTable(HDC handle, UINT start, UINT count, const RGBQUAD* colours)
{
    DC* dc = FindDC(handle);
    auto* b = dc ? Find<Bitmap>(dc->state.bitmap, OBJ_BITMAP) : nullptr;
    if (!b || !colours) return 0;
    UINT n = 0;
    // Entries at index 256 and above are dropped, and the number copied is returned. For example,
    // start 250 with count 10 copies 6.
    for (; n < count && start + n < 256; ++n) b->colours[start + n] = colours[n];
    return n;
}

UINT GetDIBColorTable(HDC handle, UINT start, UINT count, RGBQUAD* colours)
{
    DC* dc = FindDC(handle);
    auto* b = dc ? Find<Bitmap>(dc->state.bitmap, OBJ_BITMAP) : nullptr;
    if (!b || !colours) return 0;
    UINT n = 0;
    for (; n < count && start + n < 256; ++n) colours[n] = b->colours[start + n];
    return n;
}

int StretchDIBits(HDC handle, int x, int y, int w, int h, int sx, int sy, int sw, int sh, LPCVOID bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DC* dc = FindDC(handle);
    if (!dc || !bits || !ValidDIB(info)) return 0;
    Source src = SourceOf(info, bits);
    BYTE map[256];
    DIBMap(*dc, info, usage, map);
    // For a bottom-up picture the source y is counted from its bottom row.
    int top = src.topDown ? sy : src.height - sy - sh;
    int dx, dy, dw, dh;
    DeviceBox(*dc, x, y, w, h, &dx, &dy, &dw, &dh);
    Stretch(*dc, dx, dy, dw, dh, src, sx, top, sw, sh, map, rop);
    // Returns the number of source rows, not the number drawn.
    return sh < 0 ? -sh : sh;
}

int SetDIBitsToDevice(HDC handle, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan,
                      UINT scanLines, LPCVOID bits, const BITMAPINFO* info, UINT usage)
{
    DC* dc = FindDC(handle);
    if (!dc || !bits || !ValidDIB(info)) return 0;
    Source src = SourceOf(info, bits);
    // The bits hold scanLines rows starting at startScan (counted from the
    // bottom for a bottom-up picture); outside them nothing is drawn.
    int full = src.height;
    src.height = int(std::min<UINT>(scanLines, UINT(full)));
    int top;
    if (src.topDown) {
        top = sy - int(startScan);
    } else {
        // Row r of the band (from its top) is picture row full-1-(startScan+height-1-r).
        int pictureTop = full - sy - int(h);
        int bandTop = full - int(startScan) - src.height;
        top = pictureTop - bandTop;
    }
    BYTE map[256];
    DIBMap(*dc, info, usage, map);
    POINT d = ToDevice(*dc, {x, y});
    // w and h serve as both extents, so the copy is always 1:1. Only the start point is mapped to
    // device units.
    Stretch(*dc, d.x, d.y, int(w), int(h), src, sx, top, int(w), int(h), map, SRCCOPY);
    // Returns scanLines as passed, even when more than the picture's height.
    return int(scanLines);
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    return BlitDCs(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop)
{
    return BlitDCs(dst, x, y, w, h, src, sx, sy, sw, sh, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop)
{
    // PatBlt passes no source DC.
    return BlitDCs(dc, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}

// ---- The canvas calls ------------------------------------------------------

BOOL WinGRecommendDIBFormat(BITMAPINFO* info)
{
    if (!info) return FALSE;
    // Fills only the header and leaves the colour table alone. A height of -1 means top-down
    // unless bottom-up was chosen.
    std::memset(&info->bmiHeader, 0, sizeof(BITMAPINFOHEADER));
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 1;
    info->bmiHeader.biHeight = wingBottomUp ? 1 : -1;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    info->bmiHeader.biCompression = BI_RGB;
    return TRUE;
}

HDC WinGCreateDC(void)
{
    return CreateCompatibleDC(nullptr);
}

HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits)
{
    // The colour table is always read as RGB values.
    return CreateDIBSection(dc, info, DIB_RGB_COLORS, bits, nullptr, 0);
}

UINT WinGSetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colours)
{
    return SetDIBColorTable(dc, start, count, colours);
}

UINT WinGGetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours)
{
    return GetDIBColorTable(dc, start, count, colours);
}

BOOL WinGBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy)
{
    ++canvasBlits;
    return BlitDCs(dst, x, y, w, h, src, sx, sy, w, h, SRCCOPY);
}

BOOL WinGStretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh)
{
    ++canvasBlits;
    return BlitDCs(dst, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY);
}

}  // extern "C"

namespace Headless {

void SetWinGBottomUp(bool bottomUp)
{
    // Read by WinGRecommendDIBFormat. The reset hook puts it back to false.
    wingBottomUp = bottomUp;
}

}  // namespace Headless
