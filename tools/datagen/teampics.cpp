/*
 * Draws a team's pictures as 8-bit palette-index buffers and packs them as DIB bytes. The logo
 * fills a pointed shield with the primary colour's three shades, outlines it and centres the
 * initials on it; the name art borders a box and writes the short name in the secondary colour,
 * ringed by an outline. The uniform picture uses only fixed indices, so one drawing serves every
 * team: UniformColours gives those indices each school's colours, and PackedDib joins a picture
 * with a palette.
 */
#include "teampics.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "glyphs.h"
#include "plat/wintypes.h"
#include "teamdata.h"

namespace datagen {

namespace {

// Logo pixels outside the shield keep this index.
constexpr uint8_t kLogoBackground = 14;  // logos are copied as rectangles onto grey
constexpr uint8_t kOutline = 160;
constexpr int kLogoWidth = SMLG_WIDTH, kLogoHeight = SMLG_HEIGHT;
constexpr int kArtWidth = IMAG_WIDTH, kArtHeight = IMAG_HEIGHT;

// Each glyph takes 5 columns plus a 1-column gap, all times scale, and the last gap is dropped:
// "AB" at scale 2 is 2*12-2 = 22 pixels.
int TextWidth(const std::string& text, int scale)
{
    return text.empty() ? 0 : int(text.size()) * 6 * scale - scale;
}

// Draws the text's dots; marks, when given, records which pixels it lit.
void DrawText(Picture& p, const std::string& text, int x, int y, int scale, uint8_t colour,
              std::vector<bool>* marks = nullptr)
{
    // Glyphs use rows 0-6; each dot becomes a scale-by-scale square, and pixels off the picture
    // are skipped. Marks must hold width*height entries.
    for (char c : text) {
        // Team art is lettered in capitals only.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        const genlib::Glyph5x8& g = genlib::GlyphOf(static_cast<unsigned char>(c));
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (!g.Dot(col, row)) continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        int px = x + col * scale + dx, py = y + row * scale + dy;
                        if (!p.Inside(px, py)) continue;
                        p.At(px, py) = colour;
                        if (marks) (*marks)[size_t(py) * size_t(p.width) + size_t(px)] = true;
                    }
                }
            }
        }
        x += 6 * scale;
    }
}

// Rings lit pixels with the outline colour.
void OutlineMarks(Picture& p, const std::vector<bool>& marks)
{
    // Only marks is read, never the outline colour just written, so the ring is one pixel thick
    // and does not spread.
    auto lit = [&](int x, int y) { return p.Inside(x, y) && marks[size_t(y) * size_t(p.width) + size_t(x)]; };
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (!lit(x, y))
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (lit(x + dx, y + dy)) p.At(x, y) = kOutline;
}

// Half the shield's width at row y, in pixels (straight sides, then a point).
int ShieldHalfWidth(int y)
{
    // Rows 2-20 have half-width 16; below that it tapers, e.g. row 27 gives 16*7/14 = 8 and row 33
    // gives 1. Rows outside 2-33 are -1, outside the shield.
    if (y < 2 || y > 33) return -1;
    return y <= 20 ? 16 : 16 * (34 - y) / 14;
}

bool InShield(int x, int y)
{
    int half = ShieldHalfWidth(y);
    // Compares in doubled units so the pixel centre x+0.5 is measured from the middle of the logo
    // without fractions.
    return half >= 0 && std::abs(2 * x + 1 - kLogoWidth) <= 2 * half;
}

}  // namespace

// Layout is a 40-byte header, 256 four-byte entries in B,G,R order with the fourth byte left zero,
// then rows from byte 1064. Stride rounds width up to a multiple of 4, e.g. 30 becomes 32, and
// padding bytes stay zero.
std::vector<char> PackedDib(const Picture& picture, const genlib::Palette& colours)
{
    int stride = (picture.width + 3) & ~3;
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = picture.width;
    h.biHeight = picture.height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(stride * picture.height);
    h.biClrUsed = 256;
    std::vector<char> out(40 + 1024 + size_t(stride) * size_t(picture.height), 0);
    std::memcpy(out.data(), &h, 40);
    for (int i = 0; i < 256; ++i) {
        char* q = out.data() + 40 + 4 * i;
        q[0] = char(colours[size_t(i)].b);
        q[1] = char(colours[size_t(i)].g);
        q[2] = char(colours[size_t(i)].r);
    }
    for (int y = 0; y < picture.height; ++y) {
        // A positive height means bottom-up rows, so picture row y is stored at row height-1-y.
        char* row = out.data() + 1064 + size_t(stride) * size_t(picture.height - 1 - y);
        std::memcpy(row, picture.pixels.data() + size_t(y) * size_t(picture.width), size_t(picture.width));
    }
    return out;
}

Picture MakeLogo(const School& school)
{
    Picture p(kLogoWidth, kLogoHeight, kLogoBackground);
    for (int y = 0; y < p.height; ++y) {
        int half = ShieldHalfWidth(y);
        for (int x = 0; x < p.width; ++x) {
            if (!InShield(x, y)) continue;
            // A shield pixel with any of its four neighbours outside the shield is drawn as
            // outline.
            bool edge = !InShield(x - 1, y) || !InShield(x + 1, y) || !InShield(x, y - 1) || !InShield(x, y + 1);
            int fromLeft = x - (kLogoWidth / 2 - half);
            int fromRight = (kLogoWidth / 2 + half - 1) - x;
            // The three columns nearest each side get the light or dark shade, giving a
            // lit-from-left bevel.
            int shade = fromLeft < 3 ? 0 : fromRight < 3 ? 2 : 1;
            p.At(x, y) = edge ? kOutline : SchoolShade(school.primary, shade);
        }
    }
    std::string initials = school.initials;
    // At scale 2 two characters take 22 pixels and three take 34, so only up to two stay large.
    int scale = TextWidth(initials, 2) <= 28 ? 2 : 1;
    int x = (kLogoWidth - TextWidth(initials, scale)) / 2;
    // Vertically centres the 7-row text near row 16: scale 2 starts at row 9, scale 1 at row 13.
    DrawText(p, initials, x, 16 - 7 * scale / 2, scale, SchoolShade(school.secondary, 1));
    return p;
}

Picture MakeNameArt(const School& school)
{
    // The border uses shade 0 and the fill shade 1.
    Picture p(kArtWidth, kArtHeight, SchoolShade(school.primary, 1));
    for (int x = 0; x < p.width; ++x) p.At(x, 0) = p.At(x, p.height - 1) = SchoolShade(school.primary, 0);
    for (int y = 0; y < p.height; ++y) p.At(0, y) = p.At(p.width - 1, y) = SchoolShade(school.primary, 0);
    std::string name = school.shortName;
    std::vector<bool> marks(p.pixels.size(), false);
    DrawText(p, name, (kArtWidth - TextWidth(name, 2)) / 2, (kArtHeight - 14) / 2, 2, SchoolShade(school.secondary, 1),
             &marks);
    OutlineMarks(p, marks);
    return p;
}

Picture MakeUniformPicture()
{
    Picture p(32, 32, 0);
    auto fill = [&p](int x0, int y0, int x1, int y1, auto colourAt) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) p.At(x, y) = uint8_t(colourAt(x, y));
    };
    // Jersey body and sleeves, lit from the left.
    fill(8, 6, 23, 25, [](int x, int) { return 70 + (x - 8) / 4; });
    // Colours 64-95 become the home uniform ramp through UniformColours, so these are ramp
    // positions, not fixed colours.
    fill(2, 6, 7, 13, [](int x, int) { return 71 + (x - 2) / 3; });
    fill(24, 6, 29, 13, [](int x, int) { return 75 + (x - 24) / 3; });
    // Collar in the helmet colour.
    for (int y = 6; y <= 9; ++y)
        for (int x = 13 + (y - 6); x <= 18 - (y - 6); ++x) p.At(x, y) = uint8_t(67 + (y - 6) / 2);
    // Pants with a stripe, shoes below.
    fill(8, 26, 23, 29, [](int x, int) { return x == 15 || x == 16 ? 85 : 81; });
    fill(8, 30, 14, 31, [](int x, int) { return 90 + (x - 8) / 2; });
    fill(17, 30, 23, 31, [](int x, int) { return 90 + (x - 17) / 2; });
    p.At(11, 31) = p.At(20, 31) = 95;
    // Index 244 is the home number colour set in UniformColours.
    DrawText(p, "10", 10, 12, 1, 244);
    return p;
}

genlib::Palette UniformColours(const School& school)
{
    genlib::Palette colours = genlib::MasterPalette();
    genlib::Uniform home = genlib::MakeUniform(school.primary, school.secondary, true);
    genlib::Uniform away = genlib::MakeUniform(school.primary, school.secondary, false);
    for (int k = 0; k < 32; ++k) {
        colours[size_t(64 + k)] = home.ramp[size_t(k)];
        colours[size_t(192 + k)] = away.ramp[size_t(k)];
    }
    colours[244] = home.number;
    colours[245] = away.number;
    return colours;
}

}  // namespace datagen
