// quorvex32's own copies of the two pixel loops it needs, so the controls
// stand without the raster library.
#include <cstring>

#include "internal.h"

namespace quorvex {

void CopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss)
{
    if (w <= 0) return;
    for (int row = 0; row < h; ++row, dst += ds, src += ss) std::memmove(dst, src, size_t(w));
}

void TransCopyDIBBits(LPBYTE dst, const BYTE* src, int w, int h, LONG ds, LONG ss, BYTE key)
{
    for (int row = 0; row < h; ++row, dst += ds, src += ss) {
        int x = 0;
        // Four pixels a step while none of them is the key.
        for (; x + 4 <= w; x += 4) {
            uint32_t quad;
            std::memcpy(&quad, src + x, 4);
            if (src[x] != key && src[x + 1] != key && src[x + 2] != key && src[x + 3] != key)
                std::memcpy(dst + x, &quad, 4);
            else
                for (int k = 0; k < 4; ++k)
                    if (src[x + k] != key) dst[x + k] = src[x + k];
        }
        for (; x < w; ++x)
            if (src[x] != key) dst[x] = src[x];
    }
}

}  // namespace quorvex
