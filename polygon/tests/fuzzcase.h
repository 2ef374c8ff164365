// One fill-and-clip case driven by arbitrary bytes, shared by the randomized
// test and the fuzz target: it checks that nothing outside the picture is
// ever written, whatever the points, counts, modes and tiles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture.h"

struct ByteReader {
    const uint8_t* p;
    size_t n;
    uint8_t Next() { return n ? (--n, *p++) : 0; }
    int16_t Coord()
    {
        uint8_t kind = Next();
        int16_t v = int16_t(Next() | (Next() << 8));
        if (kind < 200) return int16_t(v % 90 - 20);  // mostly near the picture
        return v;                                     // sometimes anywhere
    }
};

// Returns false when a byte outside the picture changed.
inline bool RunFuzzCase(const uint8_t* data, size_t size)
{
    ByteReader in{data, size};
    int width = 1 + in.Next() % 48;
    int height = (1 + in.Next() % 48) * ((in.Next() & 1) ? 1 : -1);
    TestPicture pic(width, height);
    TestPicture tex(1 + in.Next() % 16, (1 + in.Next() % 16) * ((in.Next() & 1) ? 1 : -1));

    int count = in.Next() % 10;
    sSPOINT pts[3 * 10 + 1] = {};
    for (int i = 0; i < count; ++i) pts[i] = {in.Coord(), in.Coord()};
    if (in.Next() & 1) ClipToDib(&pic.hdr, pts, &count);

    int mode = in.Next() % 3;
    int tix = in.Next() % 20 - 2, tiy = in.Next() % 20 - 2, tw = in.Next() % 20 - 2, th = in.Next() % 20 - 2;
    int dix = in.Coord(), diy = in.Coord();
    sFILLPOLY solid{in.Next(), 0};
    sPANELPOLY panel{&tex.hdr, tex.Bits(), nullptr, tix, tiy, tw, th, dix, diy, 0, 0, nullptr, nullptr};
    sSHEARPOLY shear{&tex.hdr, tex.Bits(), 0, 0, tix, tiy, tw, th, dix, diy, 0, 0, 0, 0, 0, nullptr, nullptr};
    void* params = mode == 0 ? static_cast<void*>(&solid) : mode == 1 ? static_cast<void*>(&panel) : &shear;
    FillConvexPoly(&pic.hdr, pic.Bits(), pts, count, mode, params);
    return pic.OutsideUntouched() && tex.OutsideUntouched();
}
