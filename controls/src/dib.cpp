// Pictures: bitmap resources as packed 8-bit DIBs, scratch pictures, the
// palette of a picture and text pictures from a strip of letter glyphs.
#include <cctype>
#include <cstdint>
#include <vector>

#include "internal.h"

namespace quorvex {

namespace {

constexpr int kColours = 256;

// The record StringToBitmap uses when given none; its strip is loaded at
// each call.
CCBITMAPFONT DefaultFont()
{
    CCBITMAPFONT f{};
    f.nCellWidth = 12;
    f.nGlyphHeight = 15;
    f.nSpaceIndex = 2;
    f.nOtherIndex = 38;
    constexpr LONG letters[26] = {8, 7, 7, 7, 6, 7, 7, 7, 3, 5, 7, 6, 8,
                                  7, 7, 7, 8, 7, 6, 7, 6, 7, 8, 9, 7, 6};
    for (int i = 0; i < 26; ++i) f.nWidths[i] = letters[i];
    f.nWidths[36] = 4;
    f.nWidths[37] = -1;
    f.nWidths[38] = 0;
    return f;
}

constexpr int kWidthCount = int(sizeof(CCBITMAPFONT::nWidths) / sizeof(LONG));

// The width entry of a character, or -1 for an entry outside the table.
int EntryOf(const CCBITMAPFONT& f, unsigned char c, bool* glyph)
{
    c = static_cast<unsigned char>(std::toupper(c));
    *glyph = true;
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    *glyph = false;
    LONG e = c == ' ' ? f.nSpaceIndex : f.nOtherIndex;
    return e >= 0 && e < kWidthCount ? int(e) : -1;
}

// Total width of the text, or -1 when the record would copy from outside
// its strip or step backwards over the picture.
long TextPictureWidth(const CCBITMAPFONT& f, const char* text, int stripWidth, int stripHeight)
{
    if (f.nGlyphHeight < 0 || f.nCellWidth < 0 || f.nGlyphHeight >= stripHeight) return -1;
    long width = 0;
    for (const char* p = text; *p; ++p) {
        bool glyph;
        int e = EntryOf(f, static_cast<unsigned char>(*p), &glyph);
        if (e < 0) return -1;
        LONG w = f.nWidths[e];
        if (w < -1 || w > 4096) return -1;
        if (glyph && w > 0 && int64_t(e) * f.nCellWidth + w > stripWidth) return -1;
        width += w + 1;
    }
    return width;
}

}  // namespace

void BlitPicture(HDC dc, int x, int y, const BYTE* picture, bool pal)
{
    if (!picture) return;
    const BITMAPINFOHEADER* h = Header(picture);
    SetDIBitsToDevice(dc, x, y, DWORD(h->biWidth), DWORD(h->biHeight), 0, 0, 0, UINT(h->biHeight),
                      picture + kPixelOffset, reinterpret_cast<const BITMAPINFO*>(picture),
                      pal ? DIB_PAL_COLORS : DIB_RGB_COLORS);
}

}  // namespace quorvex

using namespace quorvex;

extern "C" {

LPBYTE LoadDIB(HMODULE module, LPCSTR name)
{
    HRSRC res = FindResource(module, name, RT_BITMAP);
    if (!res) return nullptr;
    auto* picture = static_cast<LPBYTE>(LockResource(LoadResource(module, res)));
    DWORD size = SizeofResource(module, res);
    if (!picture || size < kPixelOffset) return nullptr;
    // The controls address every picture as 8 bits with a full colour
    // table; anything else would be read and written past its end.
    const BITMAPINFOHEADER* h = Header(picture);
    if (h->biSize != 40 || h->biBitCount != 8 || h->biWidth <= 0 || h->biHeight <= 0 ||
        kPixelOffset + uint64_t(RowBytes(h->biWidth)) * uint64_t(h->biHeight) > size)
        return nullptr;
    DWORD old;
    VirtualProtect(picture, size, PAGE_READWRITE, &old);
    return picture;
}

void CCSetDIBPalIndices(LPBYTE picture)
{
    if (!picture) return;
    auto* table = reinterpret_cast<WORD*>(picture + Header(picture)->biSize);
    for (int i = 0; i < kColours; ++i) table[i] = WORD(i);
}

LPBYTE CCCreateDIB(int width, int height)
{
    if (width <= 0 || height <= 0) return nullptr;
    DWORD image = DWORD(RowBytes(width)) * DWORD(height);
    HGLOBAL block = GlobalAlloc(GHND, kPixelOffset + image);
    if (!block) return nullptr;
    auto* picture = static_cast<LPBYTE>(GlobalLock(block));
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(picture);
    h->biSize = 40;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = 8;
    h->biCompression = 0;
    h->biSizeImage = image;
    h->biClrUsed = kColours;
    h->biClrImportant = kColours;
    CCSetDIBPalIndices(picture);
    return picture;
}

void CCFreeDIB(LPBYTE picture)
{
    if (!picture) return;
    HGLOBAL block = GlobalHandle(picture);
    GlobalUnlock(block);
    GlobalFree(block);
}

void CCGetDIBSize(const BYTE* picture, int* width, int* height)
{
    if (!picture) return;
    if (width) *width = Header(picture)->biWidth;
    if (height) *height = Header(picture)->biHeight;
}

LPBYTE CCGetDIBPixel(LPBYTE picture, int x, int y)
{
    if (!picture) return nullptr;
    LONG w = Header(picture)->biWidth, h = Header(picture)->biHeight;
    if (x < 0 || y < 0 || x >= w || y >= h) return nullptr;
    return picture + kPixelOffset + size_t(h - y - 1) * size_t(RowBytes(w)) + size_t(x);
}

void CCDrawDIBResource(HDC dc, int x, int y, int width, int height, int srcX, int srcY, const BYTE* picture)
{
    if (!picture) return;
    LONG h = Header(picture)->biHeight;
    // The blit counts source rows from the bottom of a bottom-up picture.
    SetDIBitsToDevice(dc, x, y, DWORD(width), DWORD(height), srcX, int(h) - srcY - height, 0, UINT(h),
                      picture + kPixelOffset, reinterpret_cast<const BITMAPINFO*>(picture), DIB_PAL_COLORS);
}

HPALETTE CreateDIBPalette(const BYTE* picture)
{
    if (!picture) return nullptr;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(LOGPALETTE) + kColours * sizeof(PALETTEENTRY));
    if (!block) return nullptr;
    auto* pal = static_cast<LOGPALETTE*>(GlobalLock(block));
    pal->palVersion = 0x300;
    pal->palNumEntries = kColours;
    const auto* table = reinterpret_cast<const RGBQUAD*>(picture + Header(picture)->biSize);
    for (int i = 0; i < kColours; ++i)
        pal->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    HPALETTE palette = CreatePalette(pal);
    GlobalUnlock(block);
    GlobalFree(block);
    return palette;
}

HGLOBAL StringToBitmap(LPCCBITMAPFONT font, int height, LPSTR text)
{
    CCBITMAPFONT record;
    if (font) {
        record = *font;
    } else {
        record = DefaultFont();
        record.lpStrip = LoadDIB(Defaults().hResource, MAKEINTRESOURCE(29000));
    }
    if (!text || !record.lpStrip) return nullptr;
    int stripW = 0, stripH = 0;
    CCGetDIBSize(record.lpStrip, &stripW, &stripH);
    // Glyph rows 1 to glyph height land on the same rows of the picture,
    // so a lower picture would be written below its first row.
    if (height < record.nGlyphHeight + 1) return nullptr;
    long width = TextPictureWidth(record, text, stripW, stripH);
    if (width <= 0 || width > 0x7FFF) return nullptr;
    LPBYTE picture = CCCreateDIB(int(width), height);
    if (!picture) return nullptr;

    const LONG dstRow = RowBytes(width), srcRow = RowBytes(stripW);
    LPBYTE dstStart = picture + kPixelOffset + size_t(height - 1 - record.nGlyphHeight) * size_t(dstRow);
    const BYTE* srcStart =
        record.lpStrip + kPixelOffset + size_t(stripH - 1 - record.nGlyphHeight) * size_t(srcRow);
    long x = 0;
    for (char* p = text; *p; ++p) {
        *p = char(std::toupper(static_cast<unsigned char>(*p)));
        bool glyph;
        int e = EntryOf(record, static_cast<unsigned char>(*p), &glyph);
        if (e < 0) break;  // checked above; never taken
        LONG w = record.nWidths[e];
        if (glyph && w > 0)
            CopyDIBBits(dstStart + x, srcStart + size_t(e) * size_t(record.nCellWidth), int(w),
                        int(record.nGlyphHeight), dstRow, srcRow);
        x += w + 1;
    }
    return GlobalHandle(picture);
}

}  // extern "C"
