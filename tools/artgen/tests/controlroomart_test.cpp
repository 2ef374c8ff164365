#include <gtest/gtest.h>

#include <set>

#include "controlroomart.h"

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
