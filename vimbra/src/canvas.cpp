// The off-screen canvas: a WinG bitmap in the orientation WinG recommends,
// the copies into it, the blits out of it and its colour table.
#include <algorithm>
#include <cstring>

#include "internal.h"

namespace vimbra {

namespace {

// The error last shown in a box; repeats of it go to the debugger only,
// so a scene painted without a canvas does not stack up boxes.
int g_shownCode = 0;
// Both values are zero until a box has been shown, and Make zeroes them again after a canvas is
// built, so the first failure after a successful make always gets a box.
int g_shownLine = 0;

// Passes the failing source line, so two different failure sites with the same code still count as
// different errors for the box rule in CanvasError.
#define CANVAS_FAIL(code) CanvasError(code, __LINE__)

// A header followed by a full 256-entry colour table, the layout an 8-bit BITMAPINFO needs, so
// WinGRecommendDIBFormat and StretchDIBits have room for the table behind the header.
struct BitmapInfo256 {
    BITMAPINFOHEADER bi;
    RGBQUAD colours[256];
};

// PALETTEENTRY runs red, green, blue, flags while RGBQUAD runs blue, green, red, reserved; the
// flags are dropped and the reserved byte is set to 0.
RGBQUAD ToQuad(const PALETTEENTRY& e) { return RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0}; }

// Hands a range of the table to the WinG bitmap.
int HandRange(CANVAS* canvas, int first, int count)
{
    // With no DC or bitmap yet this is not an error: the colours stay in PalColors and Make hands
    // the whole table over once the bitmap exists. Callers keep first+count within 256.
    if (!canvas->hWinGDC || !canvas->hWinGBitmap || count <= 0) return 0;
    // WinGSetDIBColorTable reports how many entries it set, so zero is taken as failure.
    if (WinGSetDIBColorTable(canvas->hWinGDC, UINT(first), UINT(count), &canvas->PalColors[first]) == 0)
        return CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
    return 0;
}

int Make(CANVAS* canvas, int width, int height)
{
    if (!canvas || width < 1 || height < 1) return CANVAS_FAIL(CANVAS_ERR_NULL);
    BitmapInfo256 info{};
    // WinG fills in its preferred header; of it only the bit count, the planes and the sign of the
    // height are used, and width and height are replaced below.
    if (!WinGRecommendDIBFormat(reinterpret_cast<BITMAPINFO*>(&info))) return CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
    OutputDebugString(info.bi.biHeight < 0 ? "WinG prefers top-down DIBs.\r\n" : "WinG prefers bottom-up DIBs!\r\n");
    // All the copy code works on one byte per pixel with a 256-colour table, so any other
    // recommendation is refused.
    if (info.bi.biBitCount != 8 || info.bi.biPlanes != 1) return CANVAS_FAIL(CANVAS_ERR_FORMAT);

    // On a remake the DC is kept but the old bitmap is first deselected by putting back the DC's
    // original bitmap, because GDI cannot delete a bitmap still selected into a DC; pBits is
    // cleared since its memory goes with that bitmap.
    if (canvas->hWinGDC) {
        if (canvas->hWinGBitmap) {
            SelectObject(canvas->hWinGDC, canvas->hOldBitmap);
            DeleteObject(canvas->hWinGBitmap);
            canvas->hWinGBitmap = nullptr;
        }
        canvas->pBits = nullptr;
    } else {
        canvas->hWinGDC = WinGCreateDC();
        if (!canvas->hWinGDC) return CANVAS_FAIL(CANVAS_ERR_CREATE);
    }

    canvas->bi = info.bi;
    canvas->bTopDown = info.bi.biHeight < 0;
    canvas->bi.biWidth = width;
    // The sign of biHeight keeps WinG's preferred row order: a 320 x 200 canvas on a top-down
    // system gets biHeight -200 and biSizeImage DIB_STRIDE(320) * 200.
    canvas->bi.biHeight = canvas->bTopDown ? -height : height;
    canvas->bi.biSizeImage = DIB_STRIDE(width) * DWORD(height);
    void* bits = nullptr;
    HBITMAP bitmap =
        WinGCreateBitmap(canvas->hWinGDC, reinterpret_cast<const BITMAPINFO*>(&canvas->bi), &bits);
    // On failure the DC is deleted as well, so the canvas is left with no DC and the next Make
    // starts by creating a new one.
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        DeleteDC(canvas->hWinGDC);
        canvas->hWinGDC = nullptr;
        canvas->pBits = nullptr;
        return CANVAS_FAIL(CANVAS_ERR_CREATE);
    }
    // The displaced bitmap is kept so Make and CanvasDestroy can select it back before deleting
    // the canvas bitmap.
    canvas->hOldBitmap = SelectObject(canvas->hWinGDC, bitmap);
    canvas->hWinGBitmap = bitmap;
    canvas->pBits = static_cast<LPBYTE>(bits);
    // Sends PalColors to the new bitmap, but only once bPaletteReady has been set.
    CanvasUploadColors(canvas);
    g_shownCode = g_shownLine = 0;
    return 0;
}

// The platform's DIB stretch call, for printer contexts: the bits go out
// with RGB colours through a header that keeps the canvas's row order.
int PrintBlit(HDC dc, const RECT& rect, CANVAS* canvas, int zoom, const RGBQUAD* colours)
{
    if (!canvas->pBits) return CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
    // Rectangles are inclusive: left 10 and right 19 give a width of 10.
    const int w = rect.right - rect.left + 1;
    const int h = rect.bottom - rect.top + 1;
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(&canvas->bi);
    BitmapInfo256* temp = nullptr;
    // With a colour table given, a heap copy of the header is made with those colours appended,
    // and that copy is what StretchDIBits reads.
    if (colours) {
        temp = static_cast<BitmapInfo256*>(ALLOCATE(sizeof(BitmapInfo256)));
        if (!temp) return CANVAS_FAIL(CANVAS_ERR_MEMORY);
        temp->bi = canvas->bi;
        std::memcpy(temp->colours, colours, sizeof temp->colours);
        info = reinterpret_cast<const BITMAPINFO*>(temp);
    }
    const int height = CanvasHeight(canvas);
    // For a bottom-up canvas the source y counts from the bitmap's bottom row: with height 200 and
    // rect.bottom 49 it is 150.
    const int sy = canvas->bTopDown ? rect.top : height - 1 - rect.bottom;
    // Only the destination is scaled: with zoom 2, a rectangle at left 10 and 10 wide lands at x
    // 20 and 20 wide.
    const int lines = StretchDIBits(dc, rect.left * zoom, rect.top * zoom, w * zoom, h * zoom, rect.left, sy, w, h,
                                    canvas->pBits, info, DIB_RGB_COLORS, SRCCOPY);
    FREE(temp);
    // StretchDIBits returns the number of scan lines copied, so 0 is a failure.
    return lines == 0 ? CANVAS_FAIL(CANVAS_ERR_GRAPHICS) : 0;
}

}  // namespace

// Always writes the error to the debugger. It shows a box only when the code or the line differs
// from the last one shown, and it returns code so that callers can return CANVAS_FAIL(...)
// directly.
int CanvasError(int code, int line)
{
    char text[WSPRINTF_LIMIT + 1];
    wsprintf(text, "Canvas error %d at line %d\r\n", code, line);
    OutputDebugString(text);
    if (code != g_shownCode || line != g_shownLine) {
        g_shownCode = code;
        g_shownLine = line;
        MessageBox(nullptr, text, kCanvasSource, MB_OK | MB_ICONSTOP);
    }
    return code;
}

int CanvasMake(CANVAS* canvas, int width, int height) { return Make(canvas, width, height); }

// The canvas takes the DIB's size but pDIB is cleared, unlike CanvasMakeWithDib, which keeps the
// DIB.
int CanvasMakeFromDib(CANVAS* canvas, PDIB dib)
{
    if (!canvas || !dib) return CANVAS_FAIL(CANVAS_ERR_NULL);
    canvas->pDIB = nullptr;
    return Make(canvas, dib->biWidth, DibHeight(dib));
}

int CanvasMakeStretched(CANVAS* canvas, PDIB dib, int stretch)
{
    if (!canvas || !dib) return CANVAS_FAIL(CANVAS_ERR_NULL);
    canvas->pDIB = nullptr;
    // The products are 64-bit so they cannot overflow before the range check: a width of 320 with
    // stretch 2 gives 640. A stretch of zero or less gives w < 1 and is refused.
    const int64_t w = int64_t(dib->biWidth) * stretch;
    const int64_t h = int64_t(DibHeight(dib)) * stretch;
    if (w < 1 || h < 1 || w > 0x7FFF || h > 0x7FFF) return CANVAS_FAIL(CANVAS_ERR_NULL);
    return Make(canvas, int(w), int(h));
}

int CanvasMakeWithDib(CANVAS* canvas, PDIB dib)
{
    if (!canvas || !dib) return CANVAS_FAIL(CANVAS_ERR_NULL);
    canvas->pDIB = dib;
    return Make(canvas, dib->biWidth, DibHeight(dib));
}

// Every handle field is nulled, so a second call does nothing and a later Make creates a fresh DC.
// PalColors and hPalette are left as they are.
void CanvasDestroy(CANVAS* canvas)
{
    if (!canvas) return;
    if (canvas->hWinGDC) {
        if (canvas->hWinGBitmap) {
            SelectObject(canvas->hWinGDC, canvas->hOldBitmap);
            DeleteObject(canvas->hWinGBitmap);
        }
        DeleteDC(canvas->hWinGDC);
    }
    canvas->hWinGDC = nullptr;
    canvas->hWinGBitmap = nullptr;
    canvas->hOldBitmap = nullptr;
    canvas->pBits = nullptr;
}

// Without bits both sizes are 0, which ClipToCanvas reads as no canvas.
int CanvasWidth(const CANVAS* canvas) { return canvas->pBits ? canvas->bi.biWidth : 0; }
int CanvasHeight(const CANVAS* canvas) { return canvas->pBits ? DibHeight(&canvas->bi) : 0; }
LONG CanvasStride(const CANVAS* canvas) { return LONG(DIB_STRIDE(canvas->bi.biWidth)); }

LONG CanvasOffset(const CANVAS* canvas, int x, int y)
{
    // y counts rows from the top of the scene. On a bottom-up canvas of height 200, y 0 is row 199
    // of memory, so the offset is 199 * stride + x.
    const int row = canvas->bTopDown ? y : CanvasHeight(canvas) - 1 - y;
    return LONG(row) * CanvasStride(canvas) + x;
}

// The byte step from a row to the one drawn above it: back one stride on a top-down canvas,
// forward one on a bottom-up one. The copy routines start at the bottom row's offset and move by
// this step.
LONG CanvasUpStep(const CANVAS* canvas) { return canvas->bTopDown ? -CanvasStride(canvas) : CanvasStride(canvas); }

int CanvasBlit(HDC dc, const RECT& rect, CANVAS* canvas, bool printing, const RGBQUAD* colours)
{
    return CanvasBlitZoomed(dc, rect, canvas, 1, printing, colours);
}

int CanvasBlitZoomed(HDC dc, const RECT& rect, CANVAS* canvas, int zoom, bool printing, const RGBQUAD* colours)
{
    if (!canvas) return CANVAS_FAIL(CANVAS_ERR_NULL);
    if (!dc) return CANVAS_FAIL(CANVAS_ERR_NODC);
    const int w = rect.right - rect.left + 1;
    const int h = rect.bottom - rect.top + 1;
    // An empty or inverted rectangle paints nothing and is not an error; a zoom below 1 is treated
    // as 1.
    if (w < 1 || h < 1) return 0;
    if (zoom < 1) zoom = 1;
    // The printing path needs only pBits, not the WinG DC or bitmap.
    if (printing) return PrintBlit(dc, rect, canvas, zoom, colours);
    if (!canvas->hWinGBitmap || !canvas->hWinGDC) return CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
    const BOOL ok = zoom == 1 ? WinGBitBlt(dc, rect.left, rect.top, w, h, canvas->hWinGDC, rect.left, rect.top)
                              : WinGStretchBlt(dc, rect.left * zoom, rect.top * zoom, w * zoom, h * zoom,
                                               canvas->hWinGDC, rect.left, rect.top, w, h);
    return ok ? 0 : CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
}

int CanvasCopyBackground(CANVAS* canvas, PDIB background, const RECT& src, int dstLeft, int dstBottom)
{
    if (!canvas || !background) return CANVAS_FAIL(CANVAS_ERR_NULL);
    if (!canvas->pBits) return CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
    const LONG ss = LONG(DIB_STRIDE(background->biWidth));
    // The background is addressed as bottom-up from its biHeight. src has the top row as 0, so
    // with biHeight 480 and src.bottom 99 the copy starts 380 rows into the bits, at the source's
    // bottom row.
    const BYTE* from = DIB_BITS(background) + size_t(background->biHeight - 1 - src.bottom) * size_t(ss) + src.left;
    // dstLeft and dstBottom place the source's bottom-left pixel on the canvas; from there the
    // rows go upward.
    CopyDIBBitsX(canvas->pBits, CanvasOffset(canvas, dstLeft, dstBottom), from, src.right - src.left + 1,
                 src.bottom - src.top + 1, CanvasUpStep(canvas), ss);
    return 0;
}

int CanvasCopyBackgroundDoubled(CANVAS* canvas, PDIB background, const RECT& dst, const RECT& src)
{
    if (!canvas || !background) return CANVAS_FAIL(CANVAS_ERR_NULL);
    if (!canvas->pBits) return CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
    const LONG ss = LONG(DIB_STRIDE(background->biWidth));
    // src is in doubled coordinates and is halved into background pixels: src 0..639 by 0..479
    // reads columns 0..319 with its bottom at row 239.
    const int bottom = src.bottom / 2;
    const BYTE* from = DIB_BITS(background) + size_t(background->biHeight - 1 - bottom) * size_t(ss) + src.left / 2;
    StretchDIBBits2xX(canvas->pBits, CanvasOffset(canvas, dst.left, dst.bottom), from,
                      (src.right - src.left + 1) / 2, (src.bottom - src.top + 1) / 2, CanvasUpStep(canvas), ss);
    return 0;
}

int CanvasKeyedCopy(CANVAS* canvas, const BYTE* src, int width, int height, LONG srcStride, int x, int bottomY,
                    BYTE key)
{
    if (!canvas || !src) return CANVAS_FAIL(CANVAS_ERR_NULL);
    if (!canvas->pBits) return CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
    // bottomY is the canvas row of the source's bottom row, and key is handed on unchanged to the
    // copy routine.
    TransCopyDIBBitsX(canvas->pBits, CanvasOffset(canvas, x, bottomY), src, width, height, CanvasUpStep(canvas),
                      srcStride, key);
    return 0;
}

int CanvasUploadColors(CANVAS* canvas)
{
    if (!canvas) return CANVAS_FAIL(CANVAS_ERR_NULL);
    // Only CanvasTakeSystemPalette sets bPaletteReady in this module; until then uploads do
    // nothing and succeed.
    if (!canvas->bPaletteReady) return 0;
    return HandRange(canvas, 0, 256);
}

int CanvasAnimateColors(CANVAS* canvas, int first, int count, const PALETTEENTRY* entries)
{
    // A zero count returns success before any argument is checked.
    if (count == 0) return 0;
    if (!canvas || !entries) return CANVAS_FAIL(CANVAS_ERR_NULL);
    if (first < 0 || count < 0 || first + count > 256) return CANVAS_FAIL(CANVAS_ERR_NULL);
    // The colours are stored before the DC check, so they survive a NODC failure and reach the
    // bitmap at the next upload.
    for (int i = 0; i < count; ++i) canvas->PalColors[first + i] = ToQuad(entries[i]);
    if (!canvas->hWinGDC) return CANVAS_FAIL(CANVAS_ERR_NODC);
    if (int err = HandRange(canvas, first, count)) return err;
    // AnimatePalette changes only entries created with PC_RESERVED, that is, the first..last range
    // given to CanvasCreatePalette.
    if (canvas->hPalette && !AnimatePalette(canvas->hPalette, UINT(first), UINT(count), entries))
        return CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
    return 0;
}

int CanvasTakeSystemPalette(CANVAS* canvas, HDC dc)
{
    if (!canvas) return CANVAS_FAIL(CANVAS_ERR_NULL);
    if (!dc) return CANVAS_FAIL(CANVAS_ERR_NODC);
    // Switching the static colours off and on makes the system refresh its palette.
    SetSystemPaletteUse(dc, SYSPAL_NOSTATIC);
    SetSystemPaletteUse(dc, SYSPAL_STATIC);
    PALETTEENTRY entries[256]{};
    // Returns 0 when the entries cannot be read, for instance on a device without a palette.
    if (GetSystemPaletteEntries(dc, 0, 256, entries) == 0) return CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
    for (int i = 0; i < 256; ++i) canvas->PalColors[i] = ToQuad(entries[i]);
    canvas->bPaletteReady = TRUE;
    return CanvasUploadColors(canvas);
}

HPALETTE CanvasCreatePalette(CANVAS* canvas, int first, int last)
{
    if (!canvas) {
        CANVAS_FAIL(CANVAS_ERR_NULL);
        return nullptr;
    }
    // Laid out like LOGPALETTE but with room for all 256 entries; 0x300 is the LOGPALETTE version.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[256];
    } lp{0x300, 256, {}};
    // first = last = -255 is the plain form: no index can be reserved, and no entry gets
    // PC_NOCOLLAPSE.
    const bool plain = first == -255 && last == -255;
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = canvas->PalColors[i];
        BYTE flags = 0;
        if (i >= first && i <= last) flags |= PC_RESERVED;
        // Indices 0..9 and 246..255 are the system's static colours and keep their default
        // mapping. With first 10 and last 20, entries 10..20 are both reserved and no-collapse.
        if (!plain && i >= 10 && i <= 245) flags |= PC_NOCOLLAPSE;
        lp.entries[i] = PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, flags};
    }
    HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&lp));
    if (!palette) {
        CANVAS_FAIL(CANVAS_ERR_GRAPHICS);
        return nullptr;
    }
    // The handle it replaces stays valid: clients keep it selected in their own contexts.
    canvas->hPalette = palette;
    CanvasUploadColors(canvas);
    return palette;
}

int CanvasRealize(CANVAS* canvas, HDC dc, UINT* realized, HPALETTE* previous)
{
    // The outputs are cleared first, so they hold defined values on every return.
    if (realized) *realized = 0;
    if (previous) *previous = nullptr;
    if (!canvas) return CANVAS_FAIL(CANVAS_ERR_NULL);
    // The colour table goes to the bitmap even when there is no palette to realize.
    CanvasUploadColors(canvas);
    if (!canvas->hPalette) return 0;
    if (!dc) return CANVAS_FAIL(CANVAS_ERR_NODC);
    HPALETTE old = SelectPalette(dc, canvas->hPalette, FALSE);
    const UINT n = RealizePalette(dc);
    if (previous) *previous = old;
    // A GDI_ERROR from RealizePalette is reported as 0 entries realized.
    if (realized) *realized = n == GDI_ERROR ? 0 : n;
    return 0;
}

int CanvasAdoptPalette(CANVAS* canvas, HPALETTE palette, int* read)
{
    if (read) *read = 0;
    if (!canvas || !palette) return CANVAS_FAIL(CANVAS_ERR_NULL);
    PALETTEENTRY entries[256]{};
    const UINT n = GetPaletteEntries(palette, 0, 256, entries);
    // GetPaletteEntries returns how many entries it copied. A palette shorter than 256 entries
    // leaves the rest of PalColors unchanged, and a failed read (0) changes none of them.
    for (UINT i = 0; i < n && i < 256; ++i) canvas->PalColors[i] = ToQuad(entries[i]);
    canvas->hPalette = palette;
    if (read) *read = int(n);
    return CanvasUploadColors(canvas);
}

int CanvasRedirect(CANVAS* canvas, int dst, int src)
{
    if (!canvas || dst < 0 || dst > 255 || src < 0 || src > 255) return CANVAS_FAIL(CANVAS_ERR_NULL);
    canvas->PalColors[dst] = canvas->PalColors[src];
    return HandRange(canvas, dst, 1);
}

int CanvasSetColor(CANVAS* canvas, int index, const RGBQUAD& colour)
{
    if (!canvas || index < 0 || index > 255) return CANVAS_FAIL(CANVAS_ERR_NULL);
    canvas->PalColors[index] = colour;
    return HandRange(canvas, index, 1);
}

int CanvasSetColorRange(CANVAS* canvas, const RGBQUAD* table, int first, int last)
{
    if (!canvas || !table) return CANVAS_FAIL(CANVAS_ERR_NULL);
    // The range is clamped: -5..300 becomes 0..255. Entry i comes from table[i], so the table must
    // reach index last. A range that is empty after clamping succeeds with nothing done.
    first = std::max(first, 0);
    last = std::min(last, 255);
    if (last < first) return 0;
    std::memcpy(&canvas->PalColors[first], &table[first], sizeof(RGBQUAD) * size_t(last - first + 1));
    return HandRange(canvas, first, last - first + 1);
}

}  // namespace vimbra

// Accepts the flag and returns 0 without storing it.
extern "C" int EnableManualDoubling(BOOL) { return 0; }
