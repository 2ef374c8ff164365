// The customisation dialog's uniform preview: a player running in a loop,
// drawn by the figure renderer, once in the home uniform and once in the
// away uniform, each on its own strip of turf.
#include <vector>

#include "artgen.h"
#include "figure.h"
#include "image.h"

namespace artgen {

namespace {

constexpr uint8_t kTurf = 32, kShadow = 159;
constexpr int kHeight = 120, kGroundY = 113;
constexpr double kPixelsPerInch = 1.4;
// Running to the right, turned a little toward the viewer so that the
// number on his chest shows.
constexpr int kDirection = 216;
constexpr int kRunAnimation = 1;
// The number worn: its digits' segments from the renderer's decal mask.
constexpr int kNumber = 27;

// Which of the seven segments (top, upper left, upper right, middle, lower
// left, lower right, bottom) each digit lights.
constexpr uint8_t kDigitSegments[10] = {0x77, 0x24, 0x5D, 0x6D, 0x2E, 0x6B, 0x7B, 0x25, 0x7F, 0x6F};
constexpr uint8_t kTensMask[7] = {1, 4, 2, 3, 5, 7, 6};
constexpr uint8_t kUnitsMask[7] = {9, 8, 246, 247, 248, 250, 249};

bool Lit(uint8_t mask)
{
    for (int seg = 0; seg < 7; ++seg) {
        if (mask == kTensMask[seg]) return kDigitSegments[kNumber / 10] >> seg & 1;
        if (mask == kUnitsMask[seg]) return kDigitSegments[kNumber % 10] >> seg & 1;
    }
    return false;
}

// The home uniform's entries are 64-95 and number colour 244; the away
// uniform's the same 128 higher and 245.
uint8_t Uniform(uint8_t index, bool away)
{
    if (!away) return index;
    return index >= 64 && index <= 95 ? uint8_t(index + 128) : index;
}

genlib::Image Frame(int frame, int width, bool away)
{
    genlib::Image im(width, kHeight, kTurf);
    const figure::Picture shadow = figure::RenderPlayerShadow();
    const double cx = width / 2.0;
    // The shadow, widened to the figure's scale, under the feet.
    for (int y = 0; y < shadow.height; ++y)
        for (int x = 0; x < shadow.width; ++x)
            if (shadow.At(x, y))
                im.Set(int(cx) + (x - shadow.anchorX), kGroundY + (y - shadow.anchorY), kShadow);
    const figure::Picture man =
        figure::RenderPlayer(figure::AnimationPose(kRunAnimation, frame), kDirection, kPixelsPerInch);
    const int left = int(cx) - man.anchorX, top = kGroundY - man.anchorY;
    for (int y = 0; y < man.height; ++y)
        for (int x = 0; x < man.width; ++x) {
            const size_t at = size_t(y) * size_t(man.width) + size_t(x);
            uint8_t c = man.pixels[at];
            if (!c) continue;
            if (!man.mask.empty() && Lit(man.mask[at])) c = away ? 245 : 244;
            im.Set(left + x, top + y, Uniform(c, away));
        }
    return im;
}

}  // namespace

std::vector<ResourcePicture> UniformPreviewBitmaps()
{
    std::vector<ResourcePicture> out;
    for (int k = 0; k < kUniformPreviewFrames; ++k)
        out.push_back({kUniformPreviewHome + k, Frame(k, 78, false)});
    for (int k = 0; k < kUniformPreviewFrames; ++k)
        out.push_back({kUniformPreviewAway + k, Frame(k, 80, true)});
    return out;
}

}  // namespace artgen
