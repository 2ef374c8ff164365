/*
 * Checks sample entries from each region of the master palette against values worked out from
 * Build, and checks Korvenda's uniform against MakeUniform's ramp steps.
 */
#include <gtest/gtest.h>

#include "palette.h"

using genlib::MasterPalette;
using genlib::Rgb;

TEST(MasterPalette, NamedColoursSitAtTheirIndices)
{
    const struct {
        int index;
        Rgb rgb;
    } cases[] = {
        {0, {0, 0, 0}},        {7, {192, 192, 192}}, {10, {16, 16, 16}},    {25, {241, 241, 241}},
        {26, {231, 211, 7}},   {27, {0, 0, 55}},     {31, {0, 35, 0}},      {63, {130, 130, 140}},
        {97, {165, 20, 45}},   {96, {196, 102, 118}}, {98, {99, 12, 27}},   {144, {236, 196, 160}},
        {166, {255, 255, 170}}, {167, {10, 20, 60}}, {182, {251, 235, 140}}, {183, {226, 226, 0}},
        {191, {250, 0, 0}},    {224, {60, 10, 10}},  {243, {71, 96, 184}},  {244, {245, 245, 240}},
        {245, {25, 70, 185}},  {246, {255, 251, 240}}, {255, {255, 255, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(MasterPalette()[c.index], c.rgb) << "index " << c.index;
}

TEST(MasterPalette, KorvendaUniformFollowsTheRampRule)
{
    const auto& p = MasterPalette();
    EXPECT_EQ(p[70], (Rgb{25, 70, 185}));   // home jersey base: royal
    // Royal one jersey step down: 16 taken from each channel.
    EXPECT_EQ(p[71], (Rgb{9, 54, 169}));
    EXPECT_EQ(p[67], (Rgb{240, 180, 20}));  // helmet: gold
    // One helmet step down from gold; the blue 20 minus 60 clamps to 0.
    EXPECT_EQ(p[68], (Rgb{170, 140, 0}));
    EXPECT_EQ(p[64], p[67]);
    EXPECT_EQ(p[198], (Rgb{245, 245, 240}));  // away jersey: white
    // Slot 31 of the home ramp is white because the shoe channels sum to 90, which is not above
    // 384.
    EXPECT_EQ(p[95], (Rgb{255, 255, 255}));   // contrast after dark shoes
}
