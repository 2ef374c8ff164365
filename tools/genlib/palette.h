// The master palette: the single table every generated picture, resource
// colour table and the platform's static colours are written from.
#pragma once

#include <array>
#include <cstdint>

namespace genlib {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 256>;

// The whole table, with Korvenda's uniforms in 64-95 and 192-223.
const Palette& MasterPalette();

// The sixteen school colours in their fixed order, and their names.
enum SchoolColour {
    kCrimson, kScarlet, kOrange, kGold, kKelly, kForest, kTeal, kSky,
    kRoyal, kNavy, kPurple, kMaroon, kBrown, kSilver, kBlack, kWhite,
    kSchoolColourCount
};
Rgb SchoolColourRgb(int colour);
const char* SchoolColourName(int colour);

// The 32 entries of one side's uniform (64-95 home, 192-223 away) and its
// jersey-number colour (244 home, 245 away), from a team's two colours.
struct Uniform {
    std::array<Rgb, 32> ramp;
    Rgb number;
};
Uniform MakeUniform(int primary, int secondary, bool home);

}  // namespace genlib
