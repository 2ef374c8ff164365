/*
 * Builds the 256-entry master palette and looks up the sixteen school colours and the uniform
 * ramps made from them. Build fills every index from fixed tables and small arithmetic ramps.
 * Statics go at 0-9 and 246-255, greys at 10-25, fixed colours at 26-63, 144-166 and 183-191, and
 * three shades of each school colour at 96-143. Colour ramps go at 167-182 and 224-243.
 * MakeUniform's royal-and-gold ramps go at 64-95 and 192-223, with their number colours at 244 and
 * 245. MasterPalette keeps the result in a function-local static, so Build runs only on the first
 * call.
 */
#include "palette.h"

#include <algorithm>

namespace genlib {

namespace {

// Indexed by SchoolColour, so the order must match the enum; kSchoolNames follows the same order.
constexpr Rgb kSchool[kSchoolColourCount] = {
    {165, 20, 45}, {215, 35, 35}, {210, 95, 20}, {240, 180, 20}, {0, 140, 70},   {20, 85, 45},
    {0, 125, 135}, {100, 165, 225}, {25, 70, 185}, {15, 30, 85},  {95, 40, 150}, {115, 20, 50},
    {105, 65, 30}, {165, 170, 180}, {20, 20, 25},  {245, 245, 240}};

constexpr const char* kSchoolNames[kSchoolColourCount] = {
    "crimson", "scarlet", "orange", "gold",  "kelly",  "forest", "teal",   "sky",
    "royal",   "navy",    "purple", "maroon", "brown", "silver", "black", "white"};

constexpr Rgb kWhiteKit = {245, 245, 240};
constexpr Rgb kShoe = {30, 30, 30};

// Clamps at zero instead of wrapping: gold's blue 20 with step 60 gives 20 at k=0 and 0 from k=1
// on.
uint8_t Down(int base, int k, int step)
{
    return uint8_t(std::max(0, base - k * step));
}

// Entry k of a uniform piece darkens the base by k steps per channel, as the
// team customisation screen builds it.
void Ramp(Rgb* out, int count, Rgb base, int sr, int sg, int sb)
{
    for (int k = 0; k < count; ++k) out[k] = {Down(base.r, k, sr), Down(base.g, k, sg), Down(base.b, k, sb)};
}

Palette Build()
{
    Palette p{};
    const Rgb statics_low[10] = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                 {0, 0, 128},   {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                 {192, 220, 192}, {166, 202, 240}};
    const Rgb statics_high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                  {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                  {0, 255, 255},   {255, 255, 255}};
    std::copy(std::begin(statics_low), std::end(statics_low), p.begin());
    std::copy(std::begin(statics_high), std::end(statics_high), p.begin() + 246);

    // Sixteen greys rising 15 a step: index 10 is 16 and index 25 is 16 + 15 * 15 = 241.
    for (int i = 10; i <= 25; ++i) {
        uint8_t k = uint8_t(16 + 15 * (i - 10));
        p[i] = {k, k, k};
    }
    const Rgb fixed26[] = {
        {231, 211, 7},   {0, 0, 55},      {35, 35, 35},    {111, 95, 167},  {63, 51, 127},   {0, 35, 0},
        {46, 120, 46},   {36, 96, 36},    {72, 40, 120},   {58, 138, 52},   {52, 84, 40},    {240, 240, 240},
        {250, 220, 40},  {46, 110, 42},   {220, 170, 30},  {245, 210, 90},  {160, 115, 15},  {225, 185, 60},
        {230, 230, 220}, {70, 150, 64},   {64, 144, 58},   {110, 80, 45},   {150, 110, 70},  {30, 40, 90},
        {170, 150, 110}, {40, 70, 140},   {110, 150, 210}, {100, 50, 150},  {235, 235, 235}, {150, 40, 40},
        {40, 60, 140},   {200, 180, 60},  {200, 200, 200}, {20, 40, 120},   {190, 70, 10},   {255, 120, 0},
        {80, 80, 90},    {130, 130, 140}};
    // fixed26 holds 38 entries, exactly what fits from 26 to 63; one fewer would leave 63 at the
    // zero p{} gave it, and one more would overwrite the uniform at 64.
    std::copy(std::begin(fixed26), std::end(fixed26), p.begin() + 26);  // 26..63

    // Each school colour h takes three slots from 96 + 3h: a tint, the colour itself and a shade,
    // ending at 143 for h = 15. Crimson's red 165 gives a tint of 165 + 90 * 35 / 100 = 196 and a
    // shade of 165 * 60 / 100 = 99.
    for (int h = 0; h < kSchoolColourCount; ++h) {
        Rgb c = kSchool[h];
        auto light = [](uint8_t v) { return uint8_t(v + (255 - v) * 35 / 100); };
        auto dark = [](uint8_t v) { return uint8_t(v * 60 / 100); };
        p[96 + 3 * h] = {light(c.r), light(c.g), light(c.b)};
        p[97 + 3 * h] = c;
        p[98 + 3 * h] = {dark(c.r), dark(c.g), dark(c.b)};
    }
    const Rgb fixed144[] = {
        {236, 196, 160}, {214, 170, 130}, {180, 135, 100}, {198, 146, 100}, {170, 118, 76}, {135, 90, 55},
        {140, 96, 64},   {110, 72, 46},   {80, 50, 32},    {150, 150, 160}, {90, 90, 100},  {170, 95, 45},
        {135, 70, 30},   {95, 45, 20},    {250, 250, 240}, {24, 60, 24},    {12, 12, 16},   {255, 230, 40},
        {230, 50, 40},   {60, 110, 250},  {50, 210, 80},   {255, 150, 30},  {255, 255, 170}};
    std::copy(std::begin(fixed144), std::end(fixed144), p.begin() + 144);  // 144..166
    // Two eight-step ramps: 167-174 climbs from {10, 20, 60}, and 175-182 climbs from {90, 60, 0}
    // to {251, 235, 140}. No step exceeds 255, so the casts do not wrap.
    for (int k = 0; k < 8; ++k) {
        p[167 + k] = {uint8_t(10 + 11 * k), uint8_t(20 + 14 * k), uint8_t(60 + 20 * k)};
        p[175 + k] = {uint8_t(90 + 23 * k), uint8_t(60 + 25 * k), uint8_t(20 * k)};
    }
    const Rgb fixed183[] = {{226, 226, 0}, {155, 155, 0}, {15, 5, 5},     {10, 10, 10}, {55, 39, 115},
                            {0, 67, 187},  {128, 0, 255}, {0, 255, 192}, {250, 0, 0}};
    std::copy(std::begin(fixed183), std::end(fixed183), p.begin() + 183);  // 183..191
    for (int k = 0; k < 8; ++k) p[224 + k] = {uint8_t(60 + 27 * k), uint8_t(10 + 6 * k), uint8_t(10 + 6 * k)};
    for (int k = 0; k < 12; ++k)
        p[232 + k] = {uint8_t(5 + 6 * k), uint8_t(8 + 8 * k), uint8_t(30 + 14 * k)};

    // Korvenda's home and away uniforms in royal and gold fill 64-95 and 192-223, and their number
    // colours fill 244 and 245.
    Uniform home = MakeUniform(kRoyal, kGold, true);
    Uniform away = MakeUniform(kRoyal, kGold, false);
    std::copy(home.ramp.begin(), home.ramp.end(), p.begin() + 64);
    std::copy(away.ramp.begin(), away.ramp.end(), p.begin() + 192);
    p[244] = home.number;
    p[245] = away.number;
    return p;
}

}  // namespace

const Palette& MasterPalette()
{
    static const Palette palette = Build();
    return palette;
}

Rgb SchoolColourRgb(int colour)
{
    // colour must be a SchoolColour below kSchoolColourCount; the index is used as given.
    return kSchool[colour];
}

const char* SchoolColourName(int colour)
{
    return kSchoolNames[colour];
}

Uniform MakeUniform(int primary, int secondary, bool home)
{
    Uniform u{};
    Rgb prim = kSchool[primary];
    // With a white second colour the helmet falls back to the primary. Pants take the second
    // colour only for gold, silver or white, and otherwise take the white kit colour.
    Rgb helmet = secondary == kWhite ? prim : kSchool[secondary];
    bool pantsInSecondary = secondary == kGold || secondary == kSilver || secondary == kWhite;
    Rgb pants = pantsInSecondary ? kSchool[secondary] : kWhiteKit;
    Rgb jersey = home ? prim : kWhiteKit;

    // Slots 3-5 hold the helmet, 6-15 the jersey, 16-25 the pants, 26-30 the shoes and 31 the
    // contrast colour. Slots 0-2 copy the helmet afterwards, so these Ramp calls must come first.
    Ramp(&u.ramp[3], 3, helmet, 70, 40, 60);
    Ramp(&u.ramp[6], 10, jersey, 16, 16, 16);
    Ramp(&u.ramp[16], 10, pants, 14, 14, 14);
    // The shoes start at 30 and lose 44 a step, so every entry after the first clamps to black.
    Ramp(&u.ramp[26], 5, kShoe, 44, 44, 44);
    // kShoe's channels sum to 90, which is not above 384, so this picks white.
    u.ramp[31] = kShoe.r + kShoe.g + kShoe.b <= 384 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    for (int k = 0; k < 3; ++k) u.ramp[k] = u.ramp[3 + k];

    if (home) {
        // Integer luma with weights 0.299, 0.587 and 0.114. Royal {25, 70, 185} gives (7475 +
        // 41090 + 21090) / 1000 = 69, below 150, so home numbers use the white kit colour.
        int luma = (299 * prim.r + 587 * prim.g + 114 * prim.b) / 1000;
        u.number = luma < 150 ? kWhiteKit : Rgb{20, 20, 25};
    } else {
        u.number = prim;
    }
    return u;
}

}  // namespace genlib
