// Packed DIBs: blocks, bitmap files, copies, crops, checksums, difference
// coding, the search for changed rectangles and the rectangle-joining rule.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "internal.h"

using namespace vimbra;

namespace {

// The largest side OpenDIB accepts; anything bigger is a damaged header.
constexpr LONG kMaxFileSide = 8192;
// The most pixel bytes a picture made here may hold.
constexpr uint64_t kMaxPixelBytes = 0x7FFFFFFFu - DIB_PIXEL_OFFSET;
constexpr UINT kFileChunk = 32768;

// Process-wide joining settings, shared by every caller.
LONG g_joinOverhead = 3000;
bool g_sameEdges = false;

int Height(PDIB dib)
{
    return DibHeight(dib);
}

// Rows are stored bottom-up, so row y counted from the top is stored row Height-1-y; with height
// 10, y 0 is stored row 9, the last in memory. y is not checked.
LPBYTE RowFromTop(PDIB dib, int y)
{
    return DIB_BITS(dib) + size_t(Height(dib) - 1 - y) * DIB_STRIDE(dib->biWidth);
}

// Pixels start zeroed because ALLOCATE asks for zero-filled memory. Returns nullptr for a side
// below 1 or more than kMaxPixelBytes of pixels. The product is taken in 64 bits so that huge
// sides cannot wrap past the limit test.
PDIB NewDib(int width, int height)
{
    if (width < 1 || height < 1) return nullptr;
    const uint64_t size = uint64_t(DIB_STRIDE(width)) * uint64_t(height);
    if (size > kMaxPixelBytes) return nullptr;
    PDIB dib = static_cast<PDIB>(ALLOCATE(DWORD(size + DIB_PIXEL_OFFSET)));
    if (!dib) return nullptr;
    dib->biSize = DIB_HEADER_BYTES;
    dib->biWidth = width;
    dib->biHeight = height;
    dib->biPlanes = 1;
    dib->biBitCount = 8;
    dib->biSizeImage = DWORD(size);
    SetIndexColorTable(dib);
    return dib;
}

void TraceDib(LPCSTR message, int code)
{
    AnimDebugTrace(kDibSource, 0, message, code);
}

// ---- CRC-16/ARC ----------------------------------------------------------
constexpr std::array<WORD, 256> MakeCrcTable()
{
    std::array<WORD, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        // Each entry is the reflected CRC of one byte value after eight shift steps, so
        // ChecksumDIB needs one lookup per pixel.
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[i] = WORD(crc);
    }
    return table;
}
// Built at compile time; ChecksumDIB is its only reader.
constexpr std::array<WORD, 256> kCrcTable = MakeCrcTable();

// ---- Changed-rectangle search --------------------------------------------
struct SearchState {
    // DIBFindNewRects fills this global before the search and clears it after. Subdivide,
    // ChangedBounds and AddRegion read it instead of taking parameters, so only one search can run
    // at a time.
    PDIB dib = nullptr;
    // The caller's array: capacity entries, of which count are filled so far.
    LPRECT rects = nullptr;
    int capacity = 0;
    int count = 0;
    // A region with either side not above this is kept whole, never split.
    int minSize = 0;
    bool tighten = false;
    // The number of pieces per side; DIBFindNewRects raises anything below 2 to 2.
    int split = 2;
    // The byte DeltaOffsetDIB wrote into unchanged pixels; every other value counts as changed.
    BYTE marker = 0;
};
SearchState g_search;

// The bounding box of the pixels that differ from the marker; false when none.
bool ChangedBounds(const RECT& region, RECT& out)
{
    const SearchState& s = g_search;
    bool any = false;
    // Bounds are inclusive and counted from the top. Rows are scanned downward, so the first hit
    // fixes top and later hits only move bottom. out is left untouched when nothing is found.
    for (LONG y = region.top; y <= region.bottom; ++y) {
        const BYTE* row = RowFromTop(s.dib, y);
        for (LONG x = region.left; x <= region.right; ++x) {
            if (row[x] == s.marker) continue;
            if (!any) {
                out = RECT{x, y, x, y};
                any = true;
            } else {
                out.left = std::min(out.left, x);
                out.right = std::max(out.right, x);
                out.bottom = y;
            }
        }
    }
    return any;
}

void AddRegion(RECT region)
{
    SearchState& s = g_search;
    // In same-edges mode the join rule compares exact edges of the untightened grid pieces, so
    // tightening waits until DIBFindNewRects has finished joining.
    if (!g_sameEdges && s.tighten) {
        const RECT whole = region;
        // The result can be ignored: Subdivide only calls here after ChangedBounds found a change
        // in this same region.
        ChangedBounds(whole, region);
    }
    // A grown region may now meet entries it missed earlier, so passes repeat until one makes no
    // join. Each join removes an entry, so the loop ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (int i = 0; i < s.count; ++i) {
            if (!ShouldJoinRect(&region, &s.rects[i])) continue;
            RECT listed = s.rects[i];
            // Closes the gap and keeps the order of the remaining entries.
            std::memmove(&s.rects[i], &s.rects[i + 1], sizeof(RECT) * size_t(s.count - i - 1));
            --s.count;
            DibUnionRect(&region, &region, &listed);
            joined = true;
            break;
        }
    }
    // Once the list is full, further regions are not stored.
    if (s.count < s.capacity) s.rects[s.count++] = region;
}

void Subdivide(const RECT& region)
{
    SearchState& s = g_search;
    RECT changed;
    // A region without any changed pixel adds nothing.
    if (!ChangedBounds(region, changed)) return;
    const int w = region.right - region.left + 1;
    const int h = region.bottom - region.top + 1;
    if (w > s.minSize && h > s.minSize && s.count < s.capacity) {
        int cw = w / s.split;
        int ch = h / s.split;
        // A thin region is split only along its long side. With w 100, h 10 and split 2, h*2=20 is
        // below 100, so ch becomes 10 and cw stays 50. That gives pieces x 0..50 and 51..99, each
        // at full height.
        if (int64_t(h) * s.split < w)
            ch = h;
        else if (int64_t(w) * s.split < h)
            cw = w;
        // A split that yields the region itself would never end.
        if (cw + 1 < w || ch + 1 < h) {
            // Pieces are cw+1 by ch+1 pixels, inclusive, hence the step. The last piece in each
            // direction is clamped to the region.
            for (LONG x = region.left; x <= region.right; x += cw + 1)
                for (LONG y = region.top; y <= region.bottom; y += ch + 1)
                    Subdivide(RECT{x, y, std::min<LONG>(x + cw, region.right),
                                   std::min<LONG>(y + ch, region.bottom)});
            return;
        }
    }
    AddRegion(region);
}

}  // namespace

namespace vimbra {

DWORD DibBlockSize(PDIB dib)
{
    if (!dib) return 0;
    // Blocks from ALLOCATE report their real global size, which may be more than the header says.
    // Other blocks are measured from biSizeImage.
    if (HGLOBAL h = GlobalHandle(dib)) return DWORD(GlobalSize(h));
    return DIB_PIXEL_OFFSET + dib->biSizeImage;
}

bool IsPlainDib(PDIB dib)
{
    // Accepts only 8-bit, positive-sided (bottom-up) pictures with DIB_CODING 0, whose block holds
    // every padded row.
    if (!dib || dib->biBitCount != 8 || dib->biWidth < 1 || dib->biHeight < 1 || DIB_CODING(dib) != 0)
        return false;
    const uint64_t pixels = uint64_t(DIB_STRIDE(dib->biWidth)) * uint64_t(dib->biHeight);
    return pixels + DIB_PIXEL_OFFSET <= DibBlockSize(dib);
}

void SetIndexColorTable(PDIB dib)
{
    LPBYTE table = reinterpret_cast<LPBYTE>(DIB_COLORS(dib));
    // Clears the whole table first, so bytes past the 256 two-byte entries are zero. Each entry
    // then holds its own index, low byte first.
    std::memset(table, 0, DIB_COLOR_BYTES);
    for (int i = 0; i < 256; ++i) {
        table[2 * i] = BYTE(i);
        table[2 * i + 1] = 0;
    }
}

bool Intersect(RECT& out, const RECT& a, const RECT& b)
{
    // Rectangles are inclusive. When they do not meet, false is returned and out holds the crossed
    // bounds.
    out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    return out.left <= out.right && out.top <= out.bottom;
}

void SetSameEdgesMode(bool on)
{
    // DIBFindNewRects sets this mode again on each call, from its own argument.
    g_sameEdges = on;
}

}  // namespace vimbra

extern "C" {

// ---- Blocks, version, outlets --------------------------------------------
LPVOID ALLOCATE(DWORD bytes)
{
    if (bytes == 0) return nullptr;
    // The block stays locked for its whole life. FREE finds the handle again from the pointer with
    // GlobalHandle.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!h) return nullptr;
    LPVOID p = GlobalLock(h);
    // If the lock fails, the handle is released and nullptr is returned.
    if (!p) GlobalFree(h);
    return p;
}

void FREE(LPVOID p)
{
    if (!p) return;
    HGLOBAL h = GlobalHandle(p);
    // A pointer with no global handle is traced and not freed.
    if (!h) {
        TraceDib("FREE of a block the library did not allocate.", 1);
        return;
    }
    GlobalUnlock(h);
    GlobalFree(h);
}

WORD AnimVersion(void)
{
    return 400;
}
WORD AnimRevision(void)
{
    return 1;
}

int AnimVersionString(LPSTR buffer)
{
    if (!buffer) return 0;
    // Returns the number of characters written; the text agrees with AnimVersion 400 and
    // AnimRevision 1.
    return wsprintf(buffer, "%d.%02d.%02d", 4, 0, 1);
}

void AnimAssertFail(LPCSTR source, UINT line)
{
    char text[WSPRINTF_LIMIT + 1];
    wsprintf(text, "\n Assertion failed: %s, line %u\n", source ? source : "", line);
    MessageBox(nullptr, text, "Assertion Failed", MB_OK | MB_ICONSTOP);
    // Never returns; the process ends with code 3.
    ExitProcess(3);
}

void AnimDebugTrace(LPCSTR source, int line, LPCSTR message, int /*code*/)
{
    std::string text;
    if (source) text += source;
    // A line of 0 is left out of the text.
    if (line) text += " line " + std::to_string(line);
    if (source || line) text += ": ";
    text += message ? message : "";
    text += "\r\n";
    OutputDebugString(text.c_str());
}

void DibPumpMessages(void)
{
    MSG msg;
    // Dispatches every message already queued for the thread. Long loops call this between rows so
    // windows keep being served.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit belongs to the caller's loop: post it again and stop.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// ---- Bitmap files ---------------------------------------------------------
PDIB OpenDIB(LPCSTR path)
{
    char text[WSPRINTF_LIMIT + 1];
    if (!path) {
        TraceDib("Bad filename pointer.", 1);
        return nullptr;
    }
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) {
        wsprintf(text, "Can't open \"%.100s\" for reading.", path);
        TraceDib(text, 5);
        return nullptr;
    }
    // bfOffBits is counted from this position.
    const LONG start = _llseek(f, 0, FILE_CURRENT);
    BITMAPFILEHEADER fh{};
    LONG pixelOffset = 0;
    if (_lread(f, &fh, sizeof fh) != sizeof fh) {
        _lclose(f);
        return nullptr;
    }
    // Without "BM" the file is taken to begin at the info header, so the read is undone.
    const bool hasFileHeader = fh.bfType == 0x4D42;  // "BM"
    if (hasFileHeader)
        pixelOffset = LONG(fh.bfOffBits);
    else
        _llseek(f, start, FILE_BEGIN);

    BITMAPINFOHEADER bi{};
    if (_lread(f, &bi, sizeof bi) != sizeof bi) {
        _lclose(f);
        return nullptr;
    }
    // Only the form the library writes is read: a 40-byte header, 8 bits,
    // bottom-up rows, plain pixels, sides and sizes that fit each other.
    const bool sane = bi.biSize == DIB_HEADER_BYTES && bi.biBitCount == 8 && bi.biPlanes == 1 &&
                      (bi.biCompression & 0xFFFF) == 0 && bi.biWidth >= 1 && bi.biWidth <= kMaxFileSide &&
                      bi.biHeight >= 1 && bi.biHeight <= kMaxFileSide;
    // The product is only formed for a sane header, whose sides are at most kMaxFileSide.
    const DWORD needed = DIB_STRIDE(bi.biWidth) * DWORD(sane ? bi.biHeight : 0);
    // A biSizeImage of 0 is accepted and replaced by the computed size.
    if (!sane || (bi.biSizeImage != 0 && bi.biSizeImage < needed)) {
        wsprintf(text, "\"%.100s\" is not an 8-bit bitmap this library reads.", path);
        TraceDib(text, 13);
        _lclose(f);
        return nullptr;
    }
    // Trailing bytes past the last row are not pixels; they are not kept.
    bi.biSizeImage = needed;
    // The full colour table is always read, so 256 entries are recorded.
    bi.biClrUsed = 256;

    PDIB dib = static_cast<PDIB>(ALLOCATE(bi.biSizeImage + DIB_PIXEL_OFFSET));
    if (!dib) {
        _lclose(f);
        return nullptr;
    }
    *dib = bi;
    // A short colour table or pixel area leaves zeros behind what was read.
    _lread(f, DIB_COLORS(dib), DIB_COLOR_BYTES);
    // Pixels are found through bfOffBits; without a file header they are taken to follow the
    // colour table directly.
    if (hasFileHeader) _llseek(f, start + pixelOffset, FILE_BEGIN);
    LPBYTE bits = DIB_BITS(dib);
    // Reads in chunks and stops at an error, at end of file or after a short read. Rows not
    // reached stay zero.
    for (DWORD done = 0; done < bi.biSizeImage;) {
        const UINT want = UINT(std::min<DWORD>(kFileChunk, bi.biSizeImage - done));
        const UINT got = _lread(f, bits + done, want);
        if (got == UINT(HFILE_ERROR) || got == 0) break;
        done += got;
        if (got < want) break;
    }
    _lclose(f);
    return dib;
}

BOOL WriteDIB(LPCSTR path, PDIB dib)
{
    if (!path || !dib) return FALSE;
    // The whole block is written, so its real size is used rather than biSizeImage.
    const DWORD blockSize = DibBlockSize(dib);
    if (blockSize < DIB_PIXEL_OFFSET) return FALSE;
    OFSTRUCT of{};
    HFILE f = OpenFile(path, &of, OF_CREATE | OF_WRITE);
    if (f == HFILE_ERROR) return FALSE;

    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfSize = blockSize + sizeof fh;
    // Pixels follow the file header, the info header and the colour table with no gap.
    fh.bfOffBits = sizeof fh + DIB_PIXEL_OFFSET;
    bool ok = _lwrite(f, reinterpret_cast<LPCSTR>(&fh), sizeof fh) == sizeof fh &&
              _lwrite(f, reinterpret_cast<LPCSTR>(dib), DIB_PIXEL_OFFSET) == DIB_PIXEL_OFFSET;
    const LPBYTE bits = DIB_BITS(dib);
    const DWORD pixels = blockSize - DIB_PIXEL_OFFSET;
    for (DWORD done = 0; ok && done < pixels;) {
        const UINT n = UINT(std::min<DWORD>(kFileChunk, pixels - done));
        ok = _lwrite(f, reinterpret_cast<LPCSTR>(bits + done), n) == n;
        done += n;
    }
    // The close is always attempted; its failure also fails the write.
    ok = _lclose(f) != HFILE_ERROR && ok;
    if (!ok) {
        // A partial picture would read back as a damaged one: leave none.
        DeleteFile(path);
        return FALSE;
    }
    return TRUE;
}

// ---- Making and copying ---------------------------------------------------
PDIB CreateDIB(int width, int height)
{
    return NewDib(width, height);
}

PDIB CreateCompatibleDIB(PDIB dib)
{
    if (!dib) return nullptr;
    const DWORD size = DibBlockSize(dib);
    if (size < DIB_PIXEL_OFFSET) return nullptr;
    PDIB copy = static_cast<PDIB>(ALLOCATE(size));
    if (!copy) return nullptr;
    // Copies only the info header. Pixels stay zero, and the colour table is reset to the index
    // table instead of copied.
    std::memcpy(copy, dib, DIB_HEADER_BYTES);
    SetIndexColorTable(copy);
    return copy;
}

PDIB CopyDIB(PDIB dib)
{
    if (!dib) return nullptr;
    const DWORD block = DibBlockSize(dib);
    if (block < DIB_PIXEL_OFFSET || uint64_t(dib->biSizeImage) > kMaxPixelBytes) return nullptr;
    PDIB copy = static_cast<PDIB>(ALLOCATE(dib->biSizeImage + DIB_PIXEL_OFFSET));
    if (!copy) return nullptr;
    // Copies no more than the source block holds; if biSizeImage claims more, the tail of the copy
    // stays zero.
    std::memcpy(copy, dib, DIB_PIXEL_OFFSET + std::min(dib->biSizeImage, block - DIB_PIXEL_OFFSET));
    DibPumpMessages();
    return copy;
}

void CopyDIBPaletteToDIB(PDIB dst, PDIB src)
{
    if (!dst || !src) return;
    std::memcpy(DIB_COLORS(dst), DIB_COLORS(src), DIB_COLOR_BYTES);
}

PDIB CopyDIBRectToDIB(PDIB dib, int left, int top, int right, int bottom, BOOL* allZero)
{
    if (!IsPlainDib(dib)) return nullptr;
    // Bounds are inclusive and counted from the top.
    if (left < 0 || top < 0 || right >= dib->biWidth || bottom >= dib->biHeight || left > right ||
        top > bottom)
        return nullptr;
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    PDIB copy = NewDib(w, h);
    if (!copy) return nullptr;
    const DWORD stride = DIB_STRIDE(w);
    bool zero = true;
    for (int j = 0; j < h; ++j) {
        // Copy row j, stored bottom-up, takes source row bottom-j from the top. With top 2 and
        // bottom 4, j 0 takes row 4, which becomes the copy's bottom row.
        const BYTE* from = RowFromTop(dib, bottom - j) + left;
        LPBYTE to = DIB_BITS(copy) + size_t(j) * stride;
        std::memcpy(to, from, size_t(w));
        // The row padding repeats the row's last pixel.
        std::memset(to + w, from[w - 1], stride - DWORD(w));
        // Only the w pixels of each row are tested, and testing stops at the first non-zero one.
        for (int x = 0; x < w && zero; ++x) zero = from[x] == 0;
    }
    if (allZero) *allZero = zero ? TRUE : FALSE;
    return copy;
}

PDIB PadCopyDIB(PDIB dib, int left, int top, int right, int bottom)
{
    // Adds left and right columns and top and bottom rows of zero around the picture.
    if (!IsPlainDib(dib) || left < 0 || top < 0 || right < 0 || bottom < 0) return nullptr;
    const int64_t nw = int64_t(dib->biWidth) + left + right;
    const int64_t nh = int64_t(dib->biHeight) + top + bottom;
    if (nw > 0x7FFFFFFF || nh > 0x7FFFFFFF) return nullptr;
    PDIB copy = NewDib(int(nw), int(nh));
    if (!copy) return nullptr;
    const DWORD stride = DIB_STRIDE(copy->biWidth);
    const DWORD srcStride = DIB_STRIDE(dib->biWidth);
    for (int j = 0; j < dib->biHeight; ++j) {
        // Storage is bottom-up, so the bottom padding comes first: source row j lands in stored
        // row bottom+j.
        LPBYTE to = DIB_BITS(copy) + size_t(bottom + j) * stride;
        std::memcpy(to + left, DIB_BITS(dib) + size_t(j) * srcStride, size_t(dib->biWidth));
        // The row padding repeats the last byte written in the row.
        std::memset(to + nw, to[nw - 1], size_t(stride - DWORD(nw)));
    }
    return copy;
}

PDIB GetDIBMinRect(PDIB dib, int* left, int* right, int* bottomRow, int* topRow)
{
    if (!IsPlainDib(dib)) return nullptr;
    const int w = dib->biWidth, h = dib->biHeight;
    // Rows are stored rows counted from the bottom. If every pixel is zero, the outputs keep these
    // starting values: left w-1, right 0, bottom h-1 and top 0.
    int l = w - 1, r = 0, b = h - 1, t = 0;
    const DWORD stride = DIB_STRIDE(w);
    for (int row = 0; row < h; ++row) {
        const BYTE* p = DIB_BITS(dib) + size_t(row) * stride;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (p[x]) {
                if (first < 0) first = x;
                last = x;
            }
        if (first >= 0) {
            l = std::min(l, first);
            r = std::max(r, last);
            b = std::min(b, row);
            t = std::max(t, row);
        }
        DibPumpMessages();
    }
    if (left) *left = l;
    if (right) *right = r;
    if (bottomRow) *bottomRow = b;
    if (topRow) *topRow = t;
    // The picture itself is returned, unchanged.
    return dib;
}

PDIB TrimDIB(PDIB dib, LPRECT rect, LPPOINT origin)
{
    if (!IsPlainDib(dib)) return nullptr;
    const int w = dib->biWidth, h = dib->biHeight;
    int left, right, bottomRow, topRow;
    if (rect) {
        // Only the part of the rectangle inside the picture can be kept.
        RECT r;
        if (!Intersect(r, *rect, RECT{0, 0, w - 1, h - 1})) return nullptr;
        left = r.left;
        right = r.right;
        // Converts top-down rows to stored rows. With h 10, rect top 2 and bottom 4 become
        // bottomRow 5 and topRow 7.
        bottomRow = h - 1 - r.bottom;
        topRow = h - 1 - r.top;
    } else {
        GetDIBMinRect(dib, &left, &right, &bottomRow, &topRow);
    }
    const int nw = right - left + 1;
    const int nh = topRow - bottomRow + 1;
    // Rejects an empty span, such as the crossed bounds GetDIBMinRect gives for an all-zero
    // picture wider or taller than one pixel.
    if (nw < 1 || nh < 1) return nullptr;
    // The origin is the top-left corner of the kept part, counted from the top.
    if (origin) *origin = POINT{left, h - 1 - topRow};
    PDIB trimmed = NewDib(nw, nh);
    if (!trimmed) return nullptr;
    const DWORD size = trimmed->biSizeImage;
    // Copies the header and colour table from the source, then puts back the sides and size that
    // this copy overwrote.
    std::memcpy(trimmed, dib, DIB_PIXEL_OFFSET);
    trimmed->biWidth = nw;
    trimmed->biHeight = nh;
    trimmed->biSizeImage = size;
    const DWORD stride = DIB_STRIDE(nw);
    const DWORD srcStride = DIB_STRIDE(w);
    for (int j = 0; j < nh; ++j) {
        std::memcpy(DIB_BITS(trimmed) + size_t(j) * stride,
                    DIB_BITS(dib) + size_t(bottomRow + j) * srcStride + left, size_t(nw));
        DibPumpMessages();
    }
    // Only on success is the source freed, and the caller must use the returned picture. Every
    // failure returns before this and leaves the source alone.
    FREE(dib);
    return trimmed;
}

WORD ChecksumDIB(PDIB dib)
{
    // The picture stays the caller's whatever it holds.
    if (!IsPlainDib(dib)) return 0;
    // Covers only the w pixels of each row, bottom stored row first, so the row padding does not
    // count.
    WORD crc = 0;
    const DWORD stride = DIB_STRIDE(dib->biWidth);
    for (int row = 0; row < dib->biHeight; ++row) {
        const BYTE* p = DIB_BITS(dib) + size_t(row) * stride;
        for (int x = 0; x < dib->biWidth; ++x) crc = WORD((crc >> 8) ^ kCrcTable[(crc ^ p[x]) & 0xFF]);
        DibPumpMessages();
    }
    return crc;
}

PDIB DeltaDIB(PDIB newDib, PDIB reference)
{
    return DeltaOffsetDIB(newDib, 0, 0, reference);
}

PDIB DeltaOffsetDIB(PDIB newDib, int x, int y, PDIB reference)
{
    if (!newDib || !reference) return nullptr;
    const bool fits = IsPlainDib(newDib) && IsPlainDib(reference) && x >= 0 && y >= 0 &&
                      int64_t(x) + newDib->biWidth <= reference->biWidth &&
                      int64_t(y) + newDib->biHeight <= reference->biHeight && DIB_MARKER(newDib) == 0;
    // A rejected picture is freed, so the caller gives up newDib on every path into this test.
    if (!fits) {
        FREE(newDib);
        return nullptr;
    }
    const int w = newDib->biWidth, h = newDib->biHeight;
    // Looks for a byte value from 1 to 254 that the new picture never uses, to mark unchanged
    // pixels.
    std::array<bool, 256> used{};
    for (int j = 0; j < h; ++j) {
        const BYTE* p = RowFromTop(newDib, j);
        for (int i = 0; i < w; ++i) used[p[i]] = true;
    }
    int marker = 1;
    while (marker <= 254 && used[size_t(marker)]) ++marker;
    // With every candidate in use, the picture is returned uncoded and the reference is left
    // untouched.
    if (marker > 254) return newDib;
    newDib->biCompression = DWORD(marker) << 16;
    for (int j = 0; j < h; ++j) {
        LPBYTE p = RowFromTop(newDib, j);
        LPBYTE q = RowFromTop(reference, y + j) + x;
        for (int i = 0; i < w; ++i) {
            // Changed pixels are written into the reference, so it becomes the new frame. Equal
            // pixels become the marker: new 7 over reference 5 sets the reference to 7, while new
            // 5 over 5 stores the marker.
            if (p[i] != q[i])
                q[i] = p[i];
            else
                p[i] = BYTE(marker);
        }
    }
    DibPumpMessages();
    return newDib;
}

int GetDIBTemplateNumbers(PDIB sheet, LPPOINT cell)
{
    if (!IsPlainDib(sheet)) return 0;
    const int w = sheet->biWidth, h = sheet->biHeight;
    const BYTE* top = RowFromTop(sheet, 0);
    // The first pixel of the top row sets the value that starts each cell. Its next repeat on that
    // row gives the width, and the next repeat down that column gives the height. For example, a
    // repeat at x 16 gives cw 16. With no repeat on the top row, the cell is the whole sheet.
    const BYTE corner = top[0];
    int cw = 1;
    while (cw < w && top[cw] != corner) ++cw;
    int ch = h;
    if (cw < w) {
        ch = 1;
        while (ch < h && RowFromTop(sheet, ch)[cw] != corner) ++ch;
    }
    if (cell) *cell = POINT{cw, ch};
    return ch;
}

void DIBFindNewRects(PDIB dib, LPRECT rects, int* count, int minSize, BOOL tighten, BOOL sameEdges, int split)
{
    if (!count) return;
    // *count comes in as the array capacity and goes out as the number of rectangles written.
    const int capacity = *count;
    *count = 0;
    // The join mode is set even when the call returns early.
    g_sameEdges = sameEdges != FALSE;
    if (!IsPlainDib(dib) || !rects || capacity < 1) return;
    g_search = SearchState{
        dib, rects, capacity, 0, minSize, tighten != FALSE, std::max(split, 2), BYTE(DIB_MARKER(dib))};
    const RECT whole{0, 0, dib->biWidth - 1, dib->biHeight - 1};
    // An uncoded picture has no unchanged pixels, so the whole of it counts as changed.
    if (DIB_MARKER(dib) == 0) {
        rects[0] = whole;
        *count = 1;
        return;
    }
    Subdivide(whole);
    SearchState& s = g_search;
    // When nothing changed, a single rectangle 0,0,0,0 is reported.
    if (s.count == 0) {
        rects[0] = RECT{0, 0, 0, 0};
        s.count = 1;
    } else if (g_sameEdges && s.tighten) {
        // Same-edges mode tightens only here, after all joining is done.
        for (int i = 0; i < s.count; ++i) {
            const RECT listed = rects[i];
            ChangedBounds(listed, rects[i]);
        }
    }
    *count = s.count;
    g_search = SearchState{};
}

void DeleteDIB(PDIB dib)
{
    FREE(dib);
}

BOOL FillDIBRect(LPBITMAPINFOHEADER header, LPBYTE bits, LPRECT rect, BYTE colour)
{
    // Takes either storage order: a negative height means top-down. rect is counted from the top
    // and clipped to the picture.
    if (!header || !bits || !rect || header->biWidth < 1 || header->biHeight == 0) return FALSE;
    const int h = DibHeight(header);
    RECT r;
    if (!Intersect(r, *rect, RECT{0, 0, header->biWidth - 1, h - 1})) return FALSE;
    const LONG stride = LONG(DIB_STRIDE(header->biWidth));
    const bool topDown = header->biHeight < 0;
    // Starts at the memory row of r.bottom and walks toward r.top. Bottom-up with h 10, top 2 and
    // bottom 4 starts at stored row 5 and fills rows 5, 6 and 7.
    LPBYTE p = bits + size_t(topDown ? r.bottom : h - 1 - r.bottom) * size_t(stride) + r.left;
    FillDIBBits(p, r.right - r.left + 1, r.bottom - r.top + 1, topDown ? -stride : stride, colour);
    return TRUE;
}

LPBYTE GetDIBPixelAddress(PDIB dib, int x, int y)
{
    if (!dib || x < 0 || y < 0 || x >= dib->biWidth || y >= DibHeight(dib)) return nullptr;
    return GetPixelAddress(DIB_BITS(dib), x, y, dib->biWidth, DibHeight(dib));
}

LPBYTE GetPixelAddress(LPBYTE bits, int x, int y, int width, int height)
{
    if (!bits || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    // y counts from the top over bottom-up rows: with height 10, y 0 is stored row 9.
    return bits + size_t(height - y - 1) * DIB_STRIDE(width) + size_t(x);
}

DWORD GetPixelOffsetTopDown(int x, int y, int width, int height, BOOL topDown)
{
    // Out-of-range coordinates give 0.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const DWORD row = topDown ? DWORD(y) : DWORD(height - y - 1);
    return row * DIB_STRIDE(width) + DWORD(x);
}

// ---- Rectangles -----------------------------------------------------------
BOOL DibIsRectEmpty(LPRECT rect)
{
    // A null pointer counts as empty. Bounds are inclusive, so left equal to right is one pixel
    // wide.
    return !rect || rect->right < rect->left || rect->top > rect->bottom;
}

void DibSetRectEmpty(LPRECT rect)
{
    // A right and bottom of -1 make the rectangle empty under the inclusive rule.
    if (rect) *rect = RECT{0, 0, -1, -1};
}

BOOL DibUnionRect(LPRECT out, LPRECT a, LPRECT b)
{
    if (!out || !a || !b) return FALSE;
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL DibIntersectRect(LPRECT out, LPRECT a, LPRECT b)
{
    if (!out || !a || !b) return FALSE;
    return Intersect(*out, *a, *b) ? TRUE : FALSE;
}

void SetJoinRectOverhead(LONG overhead)
{
    g_joinOverhead = overhead;
}

BOOL ShouldJoinRect(LPRECT a, LPRECT b)
{
    if (!a || !b) return FALSE;
    if (g_sameEdges)
        return (a->left == b->left && a->right == b->right) || (a->top == b->top && a->bottom == b->bottom);
    // Areas without the + 1 on the sides, in 64 bits so large scenes cannot wrap.
    auto area = [](LONG l, LONG t, LONG r, LONG b) { return (int64_t(r) - l) * (int64_t(b) - t); };
    const int64_t areaA = area(a->left, a->top, a->right, a->bottom);
    const int64_t areaB = area(b->left, b->top, b->right, b->bottom);
    const int64_t areaU = area(std::min(a->left, b->left), std::min(a->top, b->top),
                               std::max(a->right, b->right), std::max(a->bottom, b->bottom));
    // Joins when the union costs less than both parts plus the overhead. For 0,0,10,10 and
    // 20,0,30,10 the parts are 100 each and the union is 300; 3000+200 exceeds 300, so they join.
    if (g_joinOverhead >= 0) return g_joinOverhead + areaA + areaB > areaU;
    // A negative overhead selects a ratio rule instead. In the same example, 300 is not below
    // 1.2×200=240, so the rectangles stay apart.
    return double(areaU) < 1.2 * double(areaA + areaB);
}

}  // extern "C"

// The library keeps no per-process state that needs setting up or tearing down.
extern "C" BOOL Vimbra32Entry(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
