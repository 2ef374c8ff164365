#include <gtest/gtest.h>

#include <map>

#include "artgen.h"

namespace {

// Every picture of the game program at its size; the ones drawn through the
// master palette outside a game keep off the entries a game rewrites.
TEST(ProgramBitmaps, SizesAndNoUniformColoursInTheFrames)
{
    std::map<int, std::pair<int, int>> sizes = {{2002, {620, 460}}, {2004, {64, 64}}, {21000, {128, 128}}};
    for (int id : {13000, 13001, 20034, 20035}) sizes[id] = {20, 459};
    for (int id : {13002, 13003, 13004, 13005, 13006, 13007, 13008, 13009, 13010, 13011, 13012, 13014, 13016,
                   13020, 13021, 20000, 20001})
        sizes[id] = {617, 20};
    for (int id : {20002, 20003, 20012, 20013, 20014, 20015, 20036, 20037, 20038, 20039})
        sizes[id] = {21, 21};
    auto bitmaps = artgen::ProgramBitmaps();
    EXPECT_EQ(bitmaps.size(), sizes.size());
    for (const auto& [id, image] : bitmaps) {
        ASSERT_TRUE(sizes.count(id)) << id;
        EXPECT_EQ(image.Width(), sizes[id].first) << id;
        EXPECT_EQ(image.Height(), sizes[id].second) << id;
        if (id == 2002 || id == 2004) continue;
        int banned = 0;
        for (uint8_t p : image.Pixels())
            banned += (p >= 64 && p <= 95) || (p >= 192 && p <= 223) || p == 244 || p == 245;
        EXPECT_EQ(banned, 0) << id;
    }
}

// The tile joins itself: its left and right columns, and its top and bottom
// rows, continue the weave the way neighbouring columns and rows do.
TEST(ProgramBitmaps, TileRepeatsWithoutASeam)
{
    for (const auto& [id, image] : artgen::ProgramBitmaps()) {
        if (id != 21000) continue;
        int seamX = 0, innerX = 0;
        for (int y = 0; y < 128; ++y) {
            seamX += image.Get(127, y) != image.Get(0, y);
            innerX += image.Get(63, y) != image.Get(64, y);
        }
        EXPECT_LE(seamX, innerX);
        int seamY = 0, innerY = 0;
        for (int x = 0; x < 128; ++x) {
            seamY += image.Get(x, 127) != image.Get(x, 0);
            innerY += image.Get(x, 63) != image.Get(x, 64);
        }
        EXPECT_LE(seamY, innerY);
    }
}

}  // namespace

namespace {

// The set-up background fills the screen dialog; the matchup bar is one
// rating step (15 pixels) per tick, and every column of it but the ticks is
// the same, so a bar cut at any step ends alike.
TEST(SeasonBitmaps, SizesAndAnEvenBar)
{
    auto bitmaps = artgen::SeasonBitmaps();
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps[0].id, 2005);
    EXPECT_EQ(bitmaps[0].image.Width(), 620);
    EXPECT_EQ(bitmaps[0].image.Height(), 460);
    const genlib::Image& bar = bitmaps[1].image;
    EXPECT_EQ(bitmaps[1].id, 9320);
    ASSERT_EQ(bar.Width(), 150);
    ASSERT_EQ(bar.Height(), 30);
    int ticks = 0;
    for (int x = 0; x < 150; ++x) {
        bool tick = bar.Get(x, 15) == 176;
        ticks += tick;
        for (int y = 0; y < 30 && !tick; ++y) EXPECT_EQ(bar.Get(x, y), bar.Get(0, y)) << x << "," << y;
    }
    EXPECT_EQ(ticks, 10);
    for (const auto& [id, image] : bitmaps)
        for (uint8_t p : image.Pixels())
            ASSERT_FALSE((p >= 64 && p <= 95) || (p >= 192 && p <= 223) || p == 244 || p == 245) << id;
}

}  // namespace
