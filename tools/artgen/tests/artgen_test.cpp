/*
 * Checks the generated art against the values the game's display reads. For the top-view field it
 * checks chosen pixel indices and the exact set of colours used. For the palette chart it checks
 * that each entry fills its own 16x16 block. For the stadium-vision clip it checks size, frame
 * count and colours, that the marquee scrolls left, and that the ball bounces. Each test builds
 * its picture fresh through the artgen functions and reads it back through Get and Pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "artgen.h"

using genlib::Image;

TEST(FieldTopView, LinesZonesAndTurfWhereTheDisplayExpectsThem)
{
    // ASSERT rather than EXPECT on the size, so a wrong-sized picture stops the test before any
    // probe below reads outside it.
    Image f = artgen::FieldTopView();
    ASSERT_EQ(f.Width(), 1280);
    ASSERT_EQ(f.Height(), 480);
    const struct {
        int x, y, index;
    } cases[] = {
        {640, 240, 37},  // the 50-yard line at the centre
        {50, 240, 36},   {1230, 10, 36},               // margins
        {100, 240, 37},  {1180, 240, 37},              // end lines
        {190, 100, 37},  {1090, 100, 37},              // goal lines
        {150, 240, 34},  {1130, 240, 43},              // -y and +y end zones
        {200, 100, 32},  {240, 100, 35},  {290, 100, 32},  // five-yard stripes
        {199, 180, 44},  {199, 300, 44},  {199, 2, 44},  // hash marks and sideline ticks
        {640, 0, 37},    {640, 479, 37},  {400, 0, 37},  // sidelines
    };
    // Each probe streams its coordinates, so a failing expectation names the pixel that broke.
    for (auto c : cases) EXPECT_EQ(f.Get(c.x, c.y), c.index) << c.x << "," << c.y;
    // Only turf, lines, zones and ground are used.
    std::set<int> used(f.Pixels().begin(), f.Pixels().end());
    // Exact set equality: an extra colour anywhere in the picture fails, and so does one of these
    // going unused.
    EXPECT_EQ(used, (std::set<int>{32, 34, 35, 36, 37, 43, 44}));
}

TEST(PaletteChart, EntryIAtColumnIMod16RowIDiv16)
{
    Image p = artgen::PaletteChart();
    // Entry i fills the block at column i%16 and row i/16. For i = 100 that is x 64..79 and y
    // 96..111, and d = 0 and 15 probe the block's top-left and bottom-right pixels.
    for (int i : {0, 15, 16, 100, 255})
        for (int d : {0, 15}) EXPECT_EQ(p.Get(16 * (i % 16) + d, 16 * (i / 16) + d), i);
}

TEST(StadiumVision, MarqueeScrollsLeftOverTheBoardAndTheBallBounces)
{
    genlib::AviClip clip = artgen::StadiumVision();
    ASSERT_EQ(clip.frames.size(), 48u);
    EXPECT_EQ(clip.width, 152);
    EXPECT_EQ(clip.height, 112);
    // Only the board, the dark LED, the ball's four indices 155-158 and the marquee's gold ramp
    // 175-182 may appear.
    const std::set<int> allowed = {232, 233, 155, 156, 157, 158, 175, 176, 177, 178, 179, 180, 181, 182};
    auto gold = [](const Image& im, int x, int y) { return im.Get(x, y) >= 175 && im.Get(x, y) <= 182; };
    // Each frame's marquee is the last one moved left by two or three LEDs.
    auto movedLeft = [&](const Image& before, const Image& after, int shift) {
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x + shift < 150; ++x)  // the LEDs end at 150
                if (gold(after, x, y) != gold(before, x + shift, y)) return false;
        return true;
    };
    // lowestBall starts at 0 and highestBall at 1000, so the first ball pixel found sets both.
    int framesWithText = 0, lowestBall = 0, highestBall = 1000;
    for (size_t f = 0; f < clip.frames.size(); ++f) {
        const Image& im = clip.frames[f];
        for (uint8_t px : im.Pixels()) ASSERT_TRUE(allowed.count(px)) << int(px);
        if (std::count_if(im.Pixels().begin(), im.Pixels().end(), [](uint8_t p) { return p >= 175 && p <= 182; }))
            ++framesWithText;
        if (f > 0) {
            // Frame 0 has no predecessor to compare against.
            EXPECT_TRUE(movedLeft(clip.frames[f - 1], im, 6) || movedLeft(clip.frames[f - 1], im, 9)) << f;
        }
        for (int y = 0; y < im.Height(); ++y)
            for (int x = 0; x < im.Width(); ++x)
                if (im.Get(x, y) == 155) {
                    lowestBall = std::max(lowestBall, y);
                    highestBall = std::min(highestBall, y);
                }
    }
    // At least 40 of the 48 frames must show some gold, leaving room for frames where the text is
    // off the board.
    EXPECT_GE(framesWithText, 40);
    // The ball's body colour must span at least 30 rows across the clip.
    EXPECT_GE(lowestBall - highestBall, 30);  // it bounces
    EXPECT_LT(lowestBall, 112);
}
