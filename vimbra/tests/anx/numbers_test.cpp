// Jersey numbers lit into decoded frames from a mask of segment colours.
#include <set>

#include "anx_helpers.h"

namespace {

using namespace anx_test;

// One pixel of each mask colour, in a row: tens top .. units bottom.
constexpr BYTE kMask[14] = {1, 4, 2, 3, 5, 7, 6, 9, 8, 246, 247, 248, 250, 249};
constexpr int kNumW = 20, kNumH = 14, kNumAnchorX = 10, kNumAnchorY = 13;
constexpr int kMaskLeft = -7;  // 3 columns in from the frame's left
constexpr int kMaskUp = 2;     // rows above the frame's bottom row

struct Sprite {
    Table t;
    PANXFRAMEHEADER frame = nullptr;
    PANXFRAMEHEADER mask = nullptr;
    Sprite()
    {
        PANXFRAMEHEADER raw = RawFrame(
            kNumW, kNumH, [](int, int) { return BYTE(72); }, kNumAnchorX, kNumAnchorY);
        t = BuildTable({raw}, true);
        frame = AnxFHARLEFrameLineByLine(raw, t.t, kNumW, kNumH);
        PANXFRAMEHEADER m = RawFrame(
            14, 1, [](int x, int) { return kMask[x]; }, -kMaskLeft, kMaskUp);
        mask = AnxFrameLineByLine(m, nullptr, 14, 1);
    }
    ~Sprite()
    {
        DeleteAnxFrame(frame);
        DeleteAnxFrame(mask);
    }
};

std::set<int> LitMaskColours(const Sprite& s, int number, BOOL flip, BYTE colour)
{
    PANXFRAMEHEADER out =
        AnxUnFHARLEFrame(s.frame, s.mask, s.t.t, nullptr, 0, 100, number, colour, flip, ANX_DECODE_LINES);
    std::set<int> lit;
    if (!out) return {-1};
    const std::vector<BYTE> row = Row(out, kNumH - 1 - kMaskUp);
    for (int i = 0; i < 14; ++i) {
        const int x = flip ? kNumW - 1 - (kMaskLeft + kNumAnchorX) - i : kMaskLeft + kNumAnchorX + i;
        if (row[size_t(x)] == colour) lit.insert(kMask[i]);
    }
    // Nothing else in the frame changes.
    int others = 0;
    for (int y = 0; y < kNumH; ++y)
        for (BYTE p : Row(out, y)) others += p != 72 && p != colour;
    EXPECT_EQ(others, 0);
    DeleteAnxFrame(out);
    return lit;
}

TEST(JerseyNumbers, LightTheSegmentsOfTheNumber)
{
    Sprite s;
    ASSERT_NE(s.frame, nullptr);
    ASSERT_NE(s.mask, nullptr);
    struct Case {
        int number;
        BOOL flip;
        BYTE colour;
        std::set<int> lit;
    };
    const Case cases[] = {
        {7, FALSE, 244, {9, 246, 250}},
        {7, FALSE, 245, {9, 246, 250}},
        {1, FALSE, 244, {8, 248}},
        {10, FALSE, 244, {2, 7, 9, 8, 246, 248, 250, 249}},
        {0, FALSE, 244, {1, 4, 2, 5, 7, 6, 9, 8, 246, 248, 250, 249}},
        {88, FALSE, 244, {1, 4, 2, 3, 5, 7, 6, 9, 8, 246, 247, 248, 250, 249}},
        // Mirrored, the tens cells carry the units digit, left and right swapped.
        {7, TRUE, 244, {1, 4, 5}},
        {10, TRUE, 244, {1, 2, 4, 5, 7, 6, 8, 248}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LitMaskColours(s, c.number, c.flip, c.colour), c.lit) << c.number << " flip " << c.flip;
}

TEST(JerseyNumbers, MaskReachingOutsideTheFrameIsClipped)
{
    Sprite s;
    // Move the mask half out of the frame on each side in turn.
    for (SHORT shift : {SHORT(-12), SHORT(12)}) {
        s.mask->cropRect.left = SHORT(kMaskLeft + shift);
        s.mask->cropRect.right = SHORT(kMaskLeft + shift + 13);
        s.mask->cropRect.bottom = SHORT(-kMaskUp - 20);  // above the top row too
        for (BOOL flip : {FALSE, TRUE}) {
            PANXFRAMEHEADER out =
                AnxUnFHARLEFrame(s.frame, s.mask, s.t.t, nullptr, 0, 100, 88, 244, flip, ANX_DECODE_LINES);
            ASSERT_NE(out, nullptr);
            DeleteAnxFrame(out);
        }
    }
}

// Plain decoding serves pictures without numbers: a number frame handed to
// it changes no pixel.
TEST(JerseyNumbers, PlainDecodingDrawsNone)
{
    Sprite s;
    PANXFRAMEHEADER raw = RawFrame(
        kNumW, kNumH, [](int, int) { return BYTE(72); }, kNumAnchorX, kNumAnchorY);
    const std::vector<BYTE> want = Pixels(raw);
    PANXFRAMEHEADER coded = AnxFHARLEFrame(raw, s.t.t);
    ASSERT_NE(coded, nullptr);
    for (BOOL flip : {FALSE, TRUE}) {
        PANXFRAMEHEADER out =
            AnxUnFHARLEFrame(coded, s.mask, s.t.t, nullptr, 0, 100, 88, 244, flip, ANX_DECODE_PLAIN);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Pixels(out), want) << "flip " << flip;
        DeleteAnxFrame(out);
    }
    DeleteAnxFrame(coded);
}

}  // namespace
