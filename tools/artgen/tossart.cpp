// The coin toss's pictures: the weather of the game and the home stadium
// from above, its field running North-South or East-West.
#include <cmath>
#include <string>
#include <vector>

#include "artgen.h"
#include "image.h"

namespace artgen {

namespace {

// Palette indices for each element. kCloud, kSnow and kLine all share index 37.
constexpr uint8_t kSky = 52, kSun = 161, kSunLight = 41, kHotSun = 61, kHotRim = 60;
constexpr uint8_t kCloud = 37, kCloudShade = 20, kDarkCloud = 14, kDarkShade = 12;
constexpr uint8_t kRain = 163, kSnow = 37, kBolt = 38;
constexpr uint8_t kGround = 168, kStand = 63, kStandShadow = 62, kGrassA = 32, kGrassB = 35, kLine = 37;
constexpr uint8_t kEndA = 34, kEndB = 43, kLetter = 26, kLetterShadow = 27;
// Every weather picture is 110x80. Drops and Flakes use these as their bounds.
constexpr int kWeatherW = 110, kWeatherH = 80;

// Draws twelve rays, one every 30 degrees (pi/6), each running from 3 to 9 pixels outside the
// radius. It then draws the disc, and last a half-radius highlight shifted a quarter radius up and
// left, so the highlight sits on top of the disc.
void Sun(genlib::Image& im, double cx, double cy, double r, uint8_t body, uint8_t light)
{
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        im.Line(int(cx + std::cos(a) * (r + 3)), int(cy + std::sin(a) * (r + 3)),
                int(cx + std::cos(a) * (r + 9)), int(cy + std::sin(a) * (r + 9)), body);
    }
    im.FillEllipse(cx, cy, r, r, body);
    im.FillEllipse(cx - r / 4, cy - r / 4, r / 2, r / 2, light);
}

// The shade ellipse is drawn first, 4*scale lower than the puffs. The three body puffs and the
// flat-bottomed rectangle then cover all but its lower rim. Scale multiplies every offset and
// radius; at 1.4 the shade spans radii 33.6 by 12.6.
void Cloud(genlib::Image& im, double cx, double cy, double scale, uint8_t body, uint8_t shade)
{
    im.FillEllipse(cx, cy + 4 * scale, 24 * scale, 9 * scale, shade);
    im.FillEllipse(cx - 12 * scale, cy, 11 * scale, 9 * scale, body);
    im.FillEllipse(cx + 2 * scale, cy - 5 * scale, 14 * scale, 12 * scale, body);
    im.FillEllipse(cx + 15 * scale, cy + 1 * scale, 10 * scale, 8 * scale, body);
    im.FillRect(int(cx - 20 * scale), int(cy), int(40 * scale), int(9 * scale), body);
}

// Streaks start every 9 rows from top. Odd rows, counted by absolute y/9, start 6 pixels further
// right: with top 44, y 44 starts at x 8 and y 53 at x 14. A negative dx slants each streak left
// as it falls.
void Drops(genlib::Image& im, int top, uint8_t c, int length, int dx)
{
    for (int y = top; y < kWeatherH; y += 9)
        for (int x = 8 + (y / 9 % 2) * 6; x < kWeatherW - 4; x += 12) im.Line(x, y, x + dx, y + length, c);
}

// Each flake is a 5-pixel plus sign. Rows alternate a half-step offset (6 at step 12). The y < 78
// bound keeps the lower arm at row 79 or above.
void Flakes(genlib::Image& im, int top, int step)
{
    for (int y = top; y < kWeatherH - 2; y += step)
        for (int x = 6 + (y / step % 2) * step / 2; x < kWeatherW - 4; x += step) {
            im.Line(x - 2, y, x + 2, y, kSnow);
            im.Line(x, y - 2, x, y + 2, kSnow);
        }
}

// Weather index 0 sun, 1 clouds, 2 rain, 3 snow, 4 hot sun, 5 sun and
// clouds, 6 thunderstorm, 7 blizzard.
genlib::Image Weather(int index)
{
    // The sky fills the picture before any element is drawn.
    genlib::Image im(kWeatherW, kWeatherH, kSky);
    // Any index outside 0-6, negative ones included, falls to the default blizzard.
    switch (index) {
        case 0:
            Sun(im, 55, 40, 16, kSun, kSunLight);
            break;
        case 1:
            Cloud(im, 38, 30, 1.0, kCloud, kCloudShade);
            Cloud(im, 72, 50, 1.1, kCloud, kCloudShade);
            break;
        case 2:
            Cloud(im, 55, 24, 1.4, kDarkCloud, kDarkShade);
            Drops(im, 44, kRain, 7, -3);
            break;
        case 3:
            Cloud(im, 55, 24, 1.4, kCloud, kCloudShade);
            Flakes(im, 46, 12);
            break;
        case 4:
            Sun(im, 55, 40, 20, kHotSun, kHotRim);
            break;
        case 5:
            Sun(im, 38, 30, 13, kSun, kSunLight);
            Cloud(im, 66, 48, 1.1, kCloud, kCloudShade);
            break;
        case 6:
            // The storm cloud swaps the two dark indices, giving a body darker than the rain
            // cloud's.
            Cloud(im, 55, 22, 1.5, kDarkShade, kDarkCloud);
            Drops(im, 42, kRain, 8, -4);
            // The bolt is filled after the rain, so it covers the drops it crosses.
            im.FillPolygon({{58, 36}, {48, 56}, {56, 56}, {50, 74}, {66, 50}, {58, 50}, {64, 36}}, kBolt);
            break;
        default:
            Cloud(im, 55, 20, 1.5, kCloudShade, kDarkCloud);
            Flakes(im, 36, 8);
            // Wind streaks every 10 rows from row 40, each rising 6 pixels from left to right.
            for (int y = 40; y < kWeatherH; y += 10) im.Line(4, y, kWeatherW - 4, y - 6, kSnow);
            break;
    }
    return im;
}

// The stadium from above, the field along the long side; `eastWest` lays it
// across. The top is North either way.
genlib::Image Stadium(bool eastWest)
{
    // Width and height swap with the orientation, so the picture's long side always follows the
    // field.
    const int w = eastWest ? 140 : 100, h = eastWest ? 100 : 140;
    genlib::Image im(w, h, kGround);
    // The centre sits 6 pixels below the middle. North-South gives cy 76 and a stand top at 76-56
    // = 20, below the arrow, which ends at row 16.
    const double cx = w / 2.0, cy = h / 2.0 + 6;
    const double rx = eastWest ? 60 : 40, ry = eastWest ? 38 : 56;
    // The inner stand ellipse is 2 smaller on each radius, leaving a 2-pixel shadow rim.
    im.FillEllipse(cx, cy, rx, ry, kStandShadow);
    im.FillEllipse(cx, cy, rx - 2, ry - 2, kStand);
    // Three rings of dots, set 6, 10 and 14 pixels inside the stand, one dot every 3 degrees.
    for (int k = 0; k < 3; ++k) {
        double rk = 6.0 + 4 * k;
        for (int a = 0; a < 360; a += 3) {
            double t = a * M_PI / 180;
            im.Set(int(cx + std::cos(t) * (rx - rk)), int(cy + std::sin(t) * (ry - rk)), kStandShadow);
        }
    }
    // The field: 20 pixels of end zone and 10 yard lines between.
    const int fl = 80, fs = 36;  // length along the field's axis, then across
    // Centres the field on (cx, cy). North-South: fx = 50-18 = 32 and fy = 76-40 = 36.
    const int fx = int(cx) - (eastWest ? fl : fs) / 2, fy = int(cy) - (eastWest ? fs : fl) / 2;
    for (int i = 0; i < 10; ++i) {
        // Ten bands share the 64 pixels between the 8-pixel end zones by integer division: edges
        // 8, 14, 20, 27, 33, 40, … give widths of 6 or 7.
        int a = 8 + i * (fl - 16) / 10, b = 8 + (i + 1) * (fl - 16) / 10;
        if (eastWest)
            im.FillRect(fx + a, fy, b - a, fs, i % 2 ? kGrassB : kGrassA);
        else
            im.FillRect(fx, fy + a, fs, b - a, i % 2 ? kGrassB : kGrassA);
    }
    if (eastWest) {
        // The end zones are painted over the first and last 8 pixels after the stripes; kEndA goes
        // on the left or top end.
        im.FillRect(fx, fy, 8, fs, kEndA);
        im.FillRect(fx + fl - 8, fy, 8, fs, kEndB);
    } else {
        im.FillRect(fx, fy, fs, 8, kEndA);
        im.FillRect(fx, fy + fl - 8, fs, 8, kEndB);
    }
    // The outline is drawn last, over both the stripes and the end zones.
    im.FrameRect(fx, fy, eastWest ? fl : fs, eastWest ? fs : fl, kLine);
    // "N" and its arrow in the top-left corner.
    genlib::TextStyle letter{2, 2, 1, kLetter, kLetterShadow};
    // The letter uses the shadowed text style; the arrow beside it is a shaft at x 22 from row 4
    // to 16 with two head strokes.
    genlib::DrawText(im, "N", 5, 4, letter);
    im.Line(22, 4, 22, 16, kLetter);
    im.Line(22, 4, 19, 8, kLetter);
    im.Line(22, 4, 25, 8, kLetter);
    return im;
}

}  // namespace

// Ids 9300-9307 follow the weather index. 9310 is the North-South stadium and 9311 the East-West
// one.
std::vector<ResourcePicture> CoinTossBitmaps()
{
    std::vector<ResourcePicture> out;
    for (int i = 0; i < 8; ++i) out.push_back(ResourcePicture{9300 + i, Weather(i)});
    out.push_back(ResourcePicture{9310, Stadium(false)});
    out.push_back(ResourcePicture{9311, Stadium(true)});
    return out;
}

}  // namespace artgen
