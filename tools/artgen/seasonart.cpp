// The season screens' pictures: the turf behind the set-up screens and the
// team editor, and the bar the team matchup cuts its ratings from.
#include <cstdint>
#include <vector>

#include "artgen.h"
#include "detmath.h"

namespace artgen {

namespace {

// Turf shades (master palette): mid, light and the brown-green in between,
// the darker grass of the framed areas and the line paint.
constexpr uint8_t kTurf = 33, kTurfLight = 39, kTurfBrown = 36;
constexpr uint8_t kShadeDark = 159, kShadeDeep = 31;
constexpr uint8_t kLinePaint = 32;
constexpr uint8_t kRimLight = 178, kRimDark = 175, kOutline = 160;
constexpr uint8_t kBarBody = 178, kBarTop = 182, kBarFoot = 175, kBarTick = 176;

// A framed area where controls sit: the grass within turns darker, keeping
// its texture, inside a one-pixel outline and a thin gold rim.
void DarkenArea(genlib::Image& im, int x, int y, int w, int h, genlib::Seeded& rng)
{
    for (int py = y + 3; py < y + h - 3; ++py)
        for (int px = x + 3; px < x + w - 3; ++px) {
            uint8_t c = im.Get(px, py);
            if (c == kLinePaint)
                c = kTurfBrown;  // the yard lines show through, fainter
            else
                c = rng.Between(0, 6) == 0 ? kShadeDeep : kShadeDark;
            im.Set(px, py, c);
        }
    im.FrameRect(x, y, w, h, kOutline);
    im.Bevel(x + 1, y + 1, w - 2, h - 2, 1, kRimLight, kRimDark);
    im.FrameRect(x + 2, y + 2, w - 4, h - 4, kOutline);
}

// 620 x 460: turf mown in wide stripes with faint yard lines every 60
// pixels; a large framed area for the choices and a rail along the foot for
// the buttons (both set-up screens and the team editor lay out this way).
genlib::Image SetupBackground()
{
    constexpr int W = 620, H = 460;
    genlib::Image im(W, H, kTurf);
    genlib::Seeded rng(0x5eed2005u);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool lightStripe = (x / 60) % 2 == 1;
            int r = rng.Between(0, 15);
            uint8_t c = lightStripe ? (r < 9    ? kTurfLight
                                       : r < 13 ? kTurf
                                                : kTurfBrown)
                                    : (r < 10   ? kTurf
                                       : r < 13 ? kTurfLight
                                                : kTurfBrown);
            im.Set(x, y, c);
        }
    for (int x = 0; x < W; x += 60) im.FillRect(x, 0, 2, H, kLinePaint);
    DarkenArea(im, 6, 6, W - 12, 372, rng);
    DarkenArea(im, 6, 386, W - 12, 68, rng);
    return im;
}

// 150 x 30: a gold bar lit along its top and shaded along its foot, with a
// tick every 15 pixels (one rating step); the same in every column but the
// ticks, so a bar cut from either end looks alike.
genlib::Image MatchupBar()
{
    genlib::Image im(150, 30, kBarBody);
    im.FillRect(0, 0, 150, 2, kBarTop);
    im.FillRect(0, 28, 150, 2, kBarFoot);
    for (int x = 14; x < 150; x += 15) im.FillRect(x, 4, 1, 22, kBarTick);
    return im;
}

}  // namespace

std::vector<ResourcePicture> SeasonBitmaps()
{
    return {ResourcePicture{2005, SetupBackground()}, ResourcePicture{9320, MatchupBar()}};
}

}  // namespace artgen
