// A small 8-bit picture for the tests, with guard bytes around its pixels.
#pragma once

#include <cstdlib>
#include <vector>

#include "dravo32/dravo32.h"

class TestPicture {
public:
    static constexpr int kGuard = 64;
    static constexpr BYTE kGuardByte = 0xA5;

    TestPicture(int width, int height, BYTE background = 0)
    {
        hdr.biSize = sizeof(BITMAPINFOHEADER);
        hdr.biWidth = width;
        hdr.biHeight = height;
        hdr.biPlanes = 1;
        hdr.biBitCount = 8;
        stride = (width + 3) & ~3;
        rows = std::abs(height);
        mem.assign(size_t(stride) * rows + 2 * kGuard, kGuardByte);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x) At(x, y) = background;
    }

    BYTE* Bits() { return mem.data() + kGuard; }
    // Pixel at screen column x, screen row y (0 at the top).
    BYTE& At(int x, int y)
    {
        int memRow = hdr.biHeight > 0 ? rows - 1 - y : y;
        return Bits()[size_t(memRow) * stride + x];
    }
    int Count(BYTE colour)
    {
        int n = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < hdr.biWidth; ++x) n += At(x, y) == colour;
        return n;
    }
    // True when nothing outside the pixels proper (guards and row padding) changed.
    bool OutsideUntouched()
    {
        for (int i = 0; i < kGuard; ++i)
            if (mem[i] != kGuardByte || mem[mem.size() - 1 - i] != kGuardByte) return false;
        for (int r = 0; r < rows; ++r)
            for (int x = hdr.biWidth; x < stride; ++x)
                if (Bits()[size_t(r) * stride + x] != kGuardByte) return false;
        return true;
    }
    void Fill(const std::vector<sSPOINT>& pts, int colour = 1)
    {
        sFILLPOLY p{colour, 0};
        FillConvexPoly(&hdr, Bits(), pts.data(), int(pts.size()), FILL_SOLID, &p);
    }

    BITMAPINFOHEADER hdr{};
    int stride;
    int rows;
    std::vector<BYTE> mem;
};
