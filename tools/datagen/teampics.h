// The pictures inside a team file: the small logo ("SMLG"), the name
// artwork ("IMAG") and the uniform picture with the team's colours ("UNIF").
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "palette.h"
#include "teamtable.h"

namespace datagen {

// An 8-bit picture of master-palette indices, rows top-down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Picture(int w, int h, uint8_t fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    uint8_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Header, 256 colours and bottom-up rows padded to 4 bytes.
std::vector<char> PackedDib(const Picture& picture, const genlib::Palette& colours);

Picture MakeLogo(const School& school);
Picture MakeNameArt(const School& school);
Picture MakeUniformPicture();
// The master palette with the school's home and away uniforms in 64-95,
// 192-223, 244 and 245.
genlib::Palette UniformColours(const School& school);

// Palette index of a school colour's light, base and dark shade.
inline uint8_t SchoolShade(int colour, int shade)
{
    return uint8_t(96 + 3 * colour + shade);
}

}  // namespace datagen
