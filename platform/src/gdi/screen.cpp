// The one 8-bit screen and its hardware palette.
#include <png.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "backend/backend.h"
#include "gdi/gdi_internal.h"
#include "palette.h"
#include "plat/headless_screen.h"

namespace plat::gdi {

namespace {

// Called with the screen after each Present; while it is null, presents are only counted.
Presenter presenter = nullptr;
// Number of Present calls since the last reset, read by PresentCount.
int presents = 0;

// Returns the screen to its starting state: every pixel index 0, 8 bits per pixel, static system
// palette use, no realised palette, and the default hardware palette.
void ResetScreen()
{
    Screen& s = TheScreen();
    std::fill(s.pixels.begin(), s.pixels.end(), BYTE(0));
    s.bitsPerPixel = 8;
    s.systemPaletteUse = SYSPAL_STATIC;
    s.realised = nullptr;
    ResetHardwarePalette();
    presents = 0;
}

// The comma expression registers ResetScreen during static initialisation; the bool exists only to
// give that call a place to run.
const bool screenRegistered = (RegisterResetHook(ResetScreen), true);

}  // namespace

Screen& TheScreen()
{
    // Created once on first use and never deleted, so it outlives static destructors that may
    // still reach for it.
    static Screen* screen = [] {
        auto* s = new Screen;
        s->pixels.assign(size_t(s->width) * size_t(s->height), 0);
        return s;
    }();
    // Set before ResetHardwarePalette runs because that function calls TheScreen again; the
    // re-entrant call then skips this block and returns the screen already created.
    static bool initialised = false;
    if (!initialised) {
        initialised = true;
        ResetHardwarePalette();
    }
    return *screen;
}

// Entries 0-9 and 246-255, twenty in all and matching NUMRESERVED, copy the master palette;
// entries 10-245 start black for the program to fill.
void ResetHardwarePalette()
{
    Screen& s = TheScreen();
    const auto& master = genlib::MasterPalette();
    for (int i = 0; i < 256; ++i) {
        bool isStatic = i < 10 || i >= 246;
        s.hardware[i] =
            isStatic ? PALETTEENTRY{master[i].r, master[i].g, master[i].b, 0} : PALETTEENTRY{0, 0, 0, 0};
    }
}

void Present()
{
    ++presents;
    if (presenter) presenter(TheScreen());
}

void SetPresenter(Presenter p)
{
    presenter = p;
}

namespace {

// True when the 64 bytes at a and b match. With SSE2 it compares four unaligned 16-byte lanes, and
// ANDing the byte masks leaves 0xFFFF only if every byte matched.
bool Same64(const BYTE* a, const BYTE* b)
{
#if defined(__SSE2__)
    auto eq = [&](int at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at)));
    };
    return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(eq(0), eq(16)), _mm_and_si128(eq(32), eq(48)))) ==
           0xFFFF;
#else
    return std::memcmp(a, b, 64) == 0;
#endif
}

}  // namespace

// Turns the indexed screen into opaque 32-bit ARGB and returns argb_'s storage, valid until a
// later call resizes it. indices_ keeps the indices that argb_ was built from, so later calls redo
// only the pixels that changed.
const uint32_t* ArgbScreen::Convert(const Screen& s)
{
    std::array<uint32_t, 256> colours;
    for (size_t i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | uint32_t(s.hardware[i].peRed) << 16 |
                     uint32_t(s.hardware[i].peGreen) << 8 | s.hardware[i].peBlue;
    const size_t n = s.pixels.size();
    const BYTE* in = s.pixels.data();
    // A new palette changes every pixel's colour, and a size mismatch (the first call included,
    // when indices_ is empty) leaves nothing to compare against, so both cases rebuild everything.
    if (colours != colours_ || indices_.size() != n) {
        colours_ = colours;
        indices_.assign(in, in + n);
        argb_.resize(n);
        for (size_t i = 0; i < n; ++i) argb_[i] = colours[in[i]];
        return argb_.data();
    }
    // A game frame leaves most of the screen as it was: blocks of 64 pixels
    // that did not change are passed over, the rest are looked at eight
    // pixels at a time.
    BYTE* last = indices_.data();
    uint32_t* out = argb_.data();
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        if (Same64(in + i, last + i)) continue;
        for (size_t j = i; j < i + 64; j += 8) {
            uint64_t now, before;
            std::memcpy(&now, in + j, 8);
            std::memcpy(&before, last + j, 8);
            if (now == before) continue;
            // Only words that changed are copied into the saved indices, which keeps them equal to
            // what argb_ shows.
            std::memcpy(last + j, &now, 8);
            for (size_t k = j; k < j + 8; ++k) out[k] = colours[in[k]];
        }
    }
    // The last n % 64 pixels are always redone; for example, n = 100 leaves 36 of them.
    for (; i < n; ++i) {
        last[i] = in[i];
        out[i] = colours[in[i]];
    }
    return out;
}

// Picks the hardware entry closest by squared RGB distance. Ties go to the lowest index, because
// only a strictly smaller distance replaces the best, and an exact match ends the search.
BYTE NearestHardware(BYTE r, BYTE g, BYTE b)
{
    const auto& hw = TheScreen().hardware;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        long dr = long(hw[i].peRed) - r, dg = long(hw[i].peGreen) - g, db = long(hw[i].peBlue) - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return BYTE(best);
}

namespace {

// An 8-bit PNG: paletted when `palette` (256 entries) is given, else RGB;
// `row` fills the bytes of each row in turn.
bool WritePng(const std::string& path, int width, int height, const png_color* palette,
              const std::function<void(int, std::vector<uint8_t>&)>& row)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by a longjmp back to this setjmp; both structs are freed and the file
    // is closed before returning false.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // Fixed settings, so the same picture always gives the same bytes.
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    // One buffer serves every row; the callback resizes or refills it for each y.
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        row(y, bytes);
        png_write_row(png, bytes.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose can fail while flushing buffered data, so its result decides success.
    return std::fclose(f) == 0;
}

}  // namespace

// Drops alpha and writes each pixel's red, green and blue bytes; argb must hold width * height
// pixels, row after row.
bool WriteRgbPng(const std::string& path, int width, int height, const uint32_t* argb)
{
    return WritePng(path, width, height, nullptr, [&](int y, std::vector<uint8_t>& row) {
        row.resize(size_t(width) * 3);
        const uint32_t* from = argb + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 3] = uint8_t(from[x] >> 16);
            row[size_t(x) * 3 + 1] = uint8_t(from[x] >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(from[x]);
        }
    });
}

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

int GetDeviceCaps(HDC, int index)
{
    const Screen& s = TheScreen();
    switch (index) {
        case HORZRES:
            return s.width;
        case VERTRES:
            return s.height;
        case BITSPIXEL:
            return s.bitsPerPixel;
        case PLANES:
            return 1;
        case NUMCOLORS:
            // An 8-bit screen reports its 20 static colours; lower depths report 1 << bits, for
            // example 16 at 4 bits.
            return s.bitsPerPixel >= 8 ? 20 : (1 << s.bitsPerPixel);
        case RASTERCAPS:
            return RC_BITBLT | RC_DIBTODEV | RC_STRETCHDIB | (s.bitsPerPixel == 8 ? RC_PALETTE : 0);
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case SIZEPALETTE:
            return s.bitsPerPixel == 8 ? 256 : 0;
        case NUMRESERVED:
            return s.bitsPerPixel == 8 ? 20 : 0;
    }
    // Unknown indices report 0.
    return 0;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, LPPALETTEENTRY entries)
{
    // A null buffer asks only for the palette size.
    if (!entries) return 256;
    const Screen& s = TheScreen();
    UINT n = 0;
    // Copying stops at entry 255, so start 250 with count 10 copies 6 entries and returns 6.
    for (; n < count && start + n < 256; ++n) entries[n] = s.hardware[start + n];
    return n;
}

UINT SetSystemPaletteUse(HDC, UINT use)
{
    Screen& s = TheScreen();
    // Unknown values fail and leave the current setting unchanged.
    if (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC) return SYSPAL_ERROR;
    UINT old = s.systemPaletteUse;
    s.systemPaletteUse = use;
    // Only a switch back to static restores colours; switching to no-static leaves the hardware
    // palette as it is.
    if (use == SYSPAL_STATIC && old != SYSPAL_STATIC) {
        // The statics come back; the program's entries 10-245 stay.
        const auto& master = genlib::MasterPalette();
        // Entries 0 and 255 are not in this list and keep whatever they currently hold.
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254})
            s.hardware[i] = {master[i].r, master[i].g, master[i].b, 0};
        // Presents so that the restored colours show at once.
        Present();
    }
    return old;
}

UINT GetSystemPaletteUse(HDC)
{
    return TheScreen().systemPaletteUse;
}

BOOL GdiFlush(void)
{
    Present();
    return TRUE;
}

}  // extern "C"

namespace Headless {

std::vector<BYTE> ScreenIndices()
{
    // Returns a copy of the index buffer, one byte per pixel, row by row.
    return TheScreen().pixels;
}

BYTE ScreenIndex(int x, int y)
{
    const Screen& s = TheScreen();
    // Points off the screen read as index 0.
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
    return s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
}

std::vector<PALETTEENTRY> HardwarePalette()
{
    const auto& hw = TheScreen().hardware;
    return {hw.begin(), hw.end()};
}

void SetScreenBitsPerPixel(int bits)
{
    // GetDeviceCaps reads this for BITSPIXEL, NUMCOLORS, RASTERCAPS, SIZEPALETTE and NUMRESERVED;
    // the pixel buffer is not resized.
    TheScreen().bitsPerPixel = bits;
}

int PresentCount()
{
    return presents;
}

// Saves the raw indices as a paletted PNG with the hardware palette as it is now, so the image
// shows the colours the screen currently maps to.
bool Screenshot(const std::string& path)
{
    const Screen& s = TheScreen();
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {s.hardware[i].peRed, s.hardware[i].peGreen, s.hardware[i].peBlue};
    return plat::gdi::WritePng(path, s.width, s.height, colours, [&](int y, std::vector<uint8_t>& row) {
        const BYTE* first = &s.pixels[size_t(y) * size_t(s.width)];
        row.assign(first, first + s.width);
    });
}

}  // namespace Headless
