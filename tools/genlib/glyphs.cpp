/*
 * Parses the two compiled-in dot design texts once, on first use, into a table of 256 glyphs and a
 * table of 10 digits. Load fills a static Designs, checking the digit text only if the glyph text
 * passed. GlyphOf, DigitOf and GlyphDesignsValid all read that one result. Each row is a bit mask
 * with the leftmost dot in its highest used bit.
 */
#include "glyphs.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

extern const char kGlyphDesign5x8[];
extern const char kDigitDesign3x7[];

namespace genlib {

namespace {

// A design file: comment lines start with "# ", each character is a header
// "<hex code> <character or name>" and then `rows` lines of `cols` dots.
template <size_t N>
bool Parse(const char* text, int cols, int rows, int first, int last, std::array<uint8_t[8], N>& out,
           std::array<bool, N>& seen, std::string* fault)
{
    // The row branch comes before the comment check, so while a character is open, a line of only
    // '#' characters is read as a dot row rather than skipped as a comment.
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, code = -1, row = 0;
    auto fail = [&](const std::string& why) {
        if (fault) *fault = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        bool dots = line.find_first_not_of(".#") == std::string::npos;
        if (code >= 0 && row < rows) {
            if (!dots || int(line.size()) != cols) return fail("expected a row of " + std::to_string(cols) + " dots");
            uint8_t bits = 0;
            // One bit is shifted in per column, with the first column highest. For example,
            // ".#..#" gives 0b01001 = 9.
            for (char c : line) bits = uint8_t(bits << 1 | (c == '#'));
            out[size_t(code - first)][row++] = bits;
            continue;
        }
        if (line[0] == '#') continue;
        char* end = nullptr;
        long v = std::strtol(line.c_str(), &end, 16);
        // A header must start with exactly two hex digits, for a code within [first, last]. For
        // example, "41 A" gives 0x41, while "7 x" fails.
        if (end != line.c_str() + 2 || v < first || v > last) return fail("expected a character header");
        if (seen[size_t(v - first)]) return fail("character given twice");
        seen[size_t(v - first)] = true;
        code = int(v);
        row = 0;
    }
    // A text that ends in the middle of a character fails, and so does any code in the range that
    // was never given.
    if (code >= 0 && row < rows) return fail("last character is cut short");
    for (size_t i = 0; i < N; ++i)
        if (!seen[i]) return fail("character " + std::to_string(first + int(i)) + " is missing");
    return true;
}

struct Designs {
    std::array<Glyph5x8, 256> glyphs{};
    std::array<Digit3x7, 10> digits{};
    bool valid = false;
    std::string fault;
};

const Designs& Load()
{
    // The tables are filled even when a parse fails, from the zero-initialised arrays plus any
    // rows already read. The failure shows only through GlyphDesignsValid.
    static const Designs d = [] {
        Designs d;
        std::array<uint8_t[8], 95> g{};
        std::array<bool, 95> gs{};
        std::array<uint8_t[8], 10> n{};
        std::array<bool, 10> ns{};
        std::string fault;
        d.valid = Parse(kGlyphDesign5x8, 5, 8, 32, 126, g, gs, &fault);
        if (!d.valid) {
            d.fault = "glyphs5x8.txt " + fault;
        } else {
            d.valid = Parse(kDigitDesign3x7, 3, 7, '0', '9', n, ns, &fault);
            if (!d.valid) d.fault = "digits3x7.txt " + fault;
        }
        for (int c = 0; c < 256; ++c) {
            // Codes outside 32-126 copy the '?' design; the row index is c - 32 into the 95 parsed
            // glyphs.
            int src = c >= 32 && c <= 126 ? c : '?';
            for (int r = 0; r < 8; ++r) d.glyphs[size_t(c)].rows[r] = g[size_t(src - 32)][r];
        }
        for (int k = 0; k < 10; ++k)
            for (int r = 0; r < 7; ++r) d.digits[size_t(k)].rows[r] = n[size_t(k)][r];
        return d;
    }();
    return d;
}

}  // namespace

bool Glyph5x8::Empty() const
{
    for (uint8_t r : rows)
        if (r) return false;
    return true;
}

const Glyph5x8& GlyphOf(unsigned char c)
{
    return Load().glyphs[c];
}

const Digit3x7& DigitOf(char c)
{
    // Anything other than '0'-'9' falls back to the '0' digit.
    int k = c >= '0' && c <= '9' ? c - '0' : 0;
    return Load().digits[size_t(k)];
}

bool GlyphDesignsValid(std::string* fault)
{
    // fault is written only on failure and is left untouched otherwise.
    if (!Load().valid && fault) *fault = Load().fault;
    return Load().valid;
}

}  // namespace genlib
