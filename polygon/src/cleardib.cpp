// Filling a whole picture with one colour.
#include <cstdlib>
#include <cstring>

#include "dravo32/dravo32.h"

// Writes the colour's low byte over every row, padding to a multiple of four included (width 5
// gives stride 8); negative heights count by absolute value, and invalid pictures are left alone.
extern "C" void ClearDib(const BITMAPINFOHEADER* dib, void* bits, int colour)
{
    if (!dib || !bits || dib->biWidth <= 0 || dib->biHeight == 0) return;
    const size_t stride = (size_t(dib->biWidth) + 3) & ~size_t(3);
    const size_t rows = size_t(std::llabs(int64_t(dib->biHeight)));
    std::memset(bits, colour & 0xFF, stride * rows);
}
