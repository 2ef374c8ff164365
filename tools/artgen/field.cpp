/*
 * Draws a 1280 by 480 top view of the field in palette indices: a ground border, two end zones,
 * alternating 5-yard turf bands between the goal lines, yard ticks, lines every 5 yards and an
 * edge rule. Also draws a 256-swatch chart of every palette index.
 */
#include "artgen.h"

namespace artgen {

namespace {

// 9 pixels a yard: the goal lines lie 900 pixels (100 yards) apart, and each end zone is 90 pixels
// (10 yards).
constexpr int kYard = 9;
constexpr int kEndLineLeft = 100, kEndLineRight = 1180;
constexpr int kGoalLeft = 190, kGoalRight = 1090;
constexpr int kWidth = 1280, kHeight = 480;
// Hash marks 20 yards in from each sideline, as college fields have them.
constexpr int kHashRows[] = {20 * kYard, kHeight - 20 * kYard};

enum : uint8_t {
    kTurfA = 32,
    kMinusEndZone = 34,
    kTurfB = 35,
    kGround = 36,
    kLine = 37,
    kPlusEndZone = 43,
    kHash = 44,
};

}  // namespace

genlib::Image FieldTopView()
{
    genlib::Image im(kWidth, kHeight, kGround);
    im.FillRect(kEndLineLeft, 0, kGoalLeft - kEndLineLeft, kHeight, kMinusEndZone);
    im.FillRect(kGoalRight, 0, kEndLineRight - kGoalRight, kHeight, kPlusEndZone);
    // 20 bands of 45 pixels fill the 900 pixels from goal line to goal line exactly.
    for (int band = 0; band < 20; ++band)
        im.FillRect(kGoalLeft + band * 5 * kYard, 0, 5 * kYard, kHeight, band % 2 ? kTurfB : kTurfA);
    // A tick at every yard by the sidelines and on the hash rows.
    for (int x = kGoalLeft + kYard; x < kGoalRight; x += kYard) {
        for (int y : {1, kHeight - 5}) im.FillRect(x, y, 1, 4, kHash);
        for (int y : kHashRows) im.FillRect(x, y - 2, 1, 5, kHash);
    }
    // 21 lines, x 190 to 1090 in steps of 45, including both goal lines; they are drawn after the
    // bands and ticks so they sit on top.
    for (int x = kGoalLeft; x <= kGoalRight; x += 5 * kYard) im.FillRect(x, 0, 1, kHeight, kLine);
    for (int x : {kEndLineLeft, kEndLineRight}) im.FillRect(x, 0, 1, kHeight, kLine);
    // Width + 1 so the rule reaches x 1180, the right end line's column.
    im.FillRect(kEndLineLeft, 0, kEndLineRight - kEndLineLeft + 1, 1, kLine);
    im.FillRect(kEndLineLeft, kHeight - 1, kEndLineRight - kEndLineLeft + 1, 1, kLine);
    return im;
}

genlib::Image PaletteChart()
{
    genlib::Image im(256, 256);
    // Index i fills column i % 16 and row i / 16 of 16-pixel squares, so 37 lands at (80, 32).
    for (int i = 0; i < 256; ++i) im.FillRect(16 * (i % 16), 16 * (i / 16), 16, 16, uint8_t(i));
    return im;
}

}  // namespace artgen
