#include "controlroomart.h"

#include <gtest/gtest.h>

#include <set>

using genlib::Image;

TEST(ControlRoomArt, TheScoreBarPatchesArePlainRecess)
{
    Image board = artgen::Scoreboard();
    ASSERT_EQ(board.Width(), 620);
    ASSERT_EQ(board.Height(), 32);
    // The bar copies these back over old text: nothing but index 11 in them.
    const struct {
        int x, y, w, h;
    } patches[] = {{229, 4, 26, 26}, {482, 4, 42, 26}, {528, 4, 70, 26}};
    for (auto p : patches)
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x) ASSERT_EQ(board.Get(x, y), 11) << x << "," << y;
    // Every text place is recessed where the bar writes (row 8 onwards).
    for (int x : {20, 192, 228, 276, 447, 482, 528, 588}) EXPECT_EQ(board.Get(x + 2, 12), 11) << x;
    EXPECT_EQ(board.Get(10, 12), 186);  // the possession mark stands on the body
}

TEST(ControlRoomArt, CoachStripsFitTheirPanelsAndKeepOffTheGameColours)
{
    const struct {
        Image strip;
        int width;
    } cases[] = {{artgen::HomeCoachStrip(), 250}, {artgen::VisitorCoachStrip(), 228}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.strip.Width(), c.width);
        EXPECT_EQ(c.strip.Height(), 20);
        std::set<int> used(c.strip.Pixels().begin(), c.strip.Pixels().end());
        EXPECT_GT(used.count(178), 0u);  // the gold label is there
        for (int index : used) {
            EXPECT_FALSE(index >= 64 && index <= 95) << index;
            EXPECT_FALSE(index >= 192 && index <= 223) << index;
            EXPECT_FALSE(index == 244 || index == 245) << index;
        }
    }
}

TEST(ControlRoomArt, RadarPiecesHaveTheirSizesAndOnlyTheirColours)
{
    const struct {
        const char* name;
        Image image;
        int width, height;
        std::set<int> colours;  // every index the picture may hold
    } cases[] = {
        {"ball", artgen::RadarBall(), 7, 11, {0, 156, 157, 158}},
        {"turf", artgen::RadarTurfStrip(), 344, 30, {32, 36, 37}},
        {"O", artgen::RadarO(73, 75), 8, 8, {0, 73, 75}},
        {"lit O", artgen::RadarO(75, 166), 8, 8, {0, 75, 166}},
        {"X", artgen::RadarX(198, 203), 8, 8, {0, 198, 203}},
        {"lit X", artgen::RadarX(204, 207), 8, 8, {0, 204, 207}},
        {"bottom zone", artgen::RadarEndZone(40), 344, 60, {37, 40}},
        {"top zone", artgen::RadarEndZone(53), 344, 60, {37, 53}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.image.Width(), c.width) << c.name;
        EXPECT_EQ(c.image.Height(), c.height) << c.name;
        std::set<int> used(c.image.Pixels().begin(), c.image.Pixels().end());
        EXPECT_EQ(used, c.colours) << c.name;
    }
    // The turf strip: the yard line across the field on row 1, the ground
    // outside it, a hash mark a yard.
    Image turf = artgen::RadarTurfStrip();
    EXPECT_EQ(turf.Get(11, 1), 36);
    for (int x = 12; x <= 331; ++x) ASSERT_EQ(turf.Get(x, 1), 37) << x;
    EXPECT_EQ(turf.Get(332, 1), 36);
    for (int y : {7, 13, 19, 25})
        for (int x : {128, 131, 212, 215, 12, 331}) EXPECT_EQ(turf.Get(x, y), 37) << x << "," << y;
    EXPECT_EQ(turf.Get(132, 7), 32);
}
