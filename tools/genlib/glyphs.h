// The project's dot designs for text: the 5x8 glyphs of ASCII 32-126
// (tools/fonts/glyphs5x8.txt; rows 0-6 body, row 7 descender) and the 3x7
// scoreboard digits (tools/fonts/digits3x7.txt), compiled in from those files.
#pragma once

#include <cstdint>
#include <string>

namespace genlib {

struct Glyph5x8 {
    uint8_t rows[8];  // bit 4 is the leftmost column
    bool Dot(int col, int row) const { return (rows[row] >> (4 - col)) & 1; }
    bool Empty() const;
};

struct Digit3x7 {
    uint8_t rows[7];  // bit 2 is the leftmost column
    bool Dot(int col, int row) const { return (rows[row] >> (2 - col)) & 1; }
};

// Characters outside 32-126 have the '?' glyph.
const Glyph5x8& GlyphOf(unsigned char c);
// c is '0'..'9'.
const Digit3x7& DigitOf(char c);

// False, with the first fault, when a design file does not give every
// character exactly once in the right shape.
bool GlyphDesignsValid(std::string* fault);

}  // namespace genlib
