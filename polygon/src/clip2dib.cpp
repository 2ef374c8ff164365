// Clipping to the whole picture.
#include <algorithm>
#include <cstdlib>

#include "dravo32/dravo32.h"

extern "C" void ClipToDib(const BITMAPINFOHEADER* dib, sSPOINT* pts, int* count)
{
    if (!count) return;
    if (!dib || dib->biWidth <= 0 || dib->biHeight == 0) {
        *count = 0;
        return;
    }
    const int64_t rows = std::llabs(int64_t(dib->biHeight));
    // Screen points are 16-bit; a larger picture is clipped to what they can address.
    const int right = int(std::min<int64_t>(dib->biWidth - 1, 0x7FFF));
    const int bottom = int(std::min<int64_t>(rows - 1, 0x7FFF));
    ClipToRect(0, bottom, right, 0, pts, count);
}
