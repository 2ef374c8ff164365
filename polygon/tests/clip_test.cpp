/*
 * Checks the clipping helpers: a table of exact ClipToRect results, then the order of the y
 * bounds, bad counts, a random bounds check, ClipToDib in both row orders, OutCodes over point
 * lists and ClearDib's row padding. Clip grows the buffer before the in-place clip and trims it to
 * the count the clip reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dravo32/dravo32.h"
#include "picture.h"

// Compares both coordinates, for the point checks and for std::find and std::equal.
static bool operator==(const sSPOINT& a, const sSPOINT& b) { return a.x == b.x && a.y == b.y; }

namespace {

using Pts = std::vector<sSPOINT>;

// The clip rewrites the array in place and sets n, so 3 * size + 1 slots give it room to put out
// more points than came in; the vector is then cut to n.
Pts Clip(int l, int y0, int r, int y1, Pts pts)
{
    int n = int(pts.size());
    pts.resize(pts.size() * 3 + 1);
    ClipToRect(l, y0, r, y1, pts.data(), &n);
    pts.resize(size_t(n));
    return pts;
}

struct ClipCase {
    const char* name;
    Pts in;
    Pts out;
};

// Rectangle x 0..9, y 0..9 throughout.
const ClipCase kClipCases[] = {
    {"InsideUnchanged", {{2, 2}, {2, 6}, {8, 6}, {8, 2}}, {{2, 2}, {2, 6}, {8, 6}, {8, 2}}},
    {"SegmentAcross", {{-5, 3}, {20, 3}}, {{0, 3}, {9, 3}}},
    {"PointInside", {{4, 5}}, {{4, 5}}},
    {"PointOutside", {{14, 5}}, {}},
    {"WhollyOutside", {{20, 20}, {20, 30}, {30, 30}}, {}},
    {"VerticalSegmentDown", {{4, -8}, {4, 40}}, {{4, 0}, {4, 9}}},
};

// A row is printed (in the test's name, too) by its name: the bytes
// GoogleTest prints otherwise hold addresses that change from build to build.
void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipTable : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTable, GivesTheExpectedPolygon)
{
    const ClipCase& c = GetParam();
    // The y bounds go in as 9 then 0; YBoundsInEitherOrderGiveTheSameResult shows the order does
    // not matter.
    Pts got = Clip(0, 9, 9, 0, c.in);
    ASSERT_EQ(got.size(), c.out.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == c.out[i]) << "point " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipTable, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipToRect, CoveringSquareBecomesTheRectangleCorners)
{
    // A square from -5 to 20 covers the whole rectangle, so the result is its four corners, in an
    // order the test does not fix.
    Pts got = Clip(0, 9, 9, 0, {{-5, -5}, {-5, 20}, {20, 20}, {20, -5}});
    ASSERT_EQ(got.size(), 4u);
    for (sSPOINT corner : Pts{{0, 0}, {0, 9}, {9, 9}, {9, 0}})
        EXPECT_NE(std::find(got.begin(), got.end(), corner), got.end()) << corner.x << "," << corner.y;
}

TEST(ClipToRect, YBoundsInEitherOrderGiveTheSameResult)
{
    Pts tri{{-10, 4}, {5, 30}, {25, -7}};
    Pts a = Clip(1, 2, 12, 15, tri), b = Clip(1, 15, 12, 2, tri);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
}

TEST(ClipToRect, WhollyOutsideLeavesTheArrayAsItWas)
{
    Pts pts{{20, 20}, {20, 30}, {30, 30}};
    int n = 3;
    // Here the clip gets no spare room: n drops to 0 and the input points stay where they were.
    ClipToRect(0, 9, 9, 0, pts.data(), &n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(pts[0] == (sSPOINT{20, 20}) && pts[2] == (sSPOINT{30, 30}));
}

TEST(ClipToRect, CountZeroAndNegativeAreSafe)
{
    sSPOINT p{5, 5};
    int n = 0;
    // Counts of 0 and of -3 must both come back as 0.
    ClipToRect(0, 9, 9, 0, &p, &n);
    EXPECT_EQ(n, 0);
    n = -3;
    ClipToRect(0, 9, 9, 0, &p, &n);
    EXPECT_EQ(n, 0);
}

// Every clipped point lies on or inside the rectangle, also where a truncated
// crossing near a corner would otherwise land one pixel outside.
TEST(ClipToRect, ResultNeverLeavesTheRectangle)
{
    srand(7);
    for (int iter = 0; iter < 20000; ++iter) {
        Pts poly;
        int n = 2 + rand() % 5;
        // Coordinates from -150 to 249 put most vertices outside the rectangle x 10..80, y 20..90,
        // so edges often cross near its corners.
        for (int i = 0; i < n; ++i) poly.push_back({int16_t(rand() % 400 - 150), int16_t(rand() % 400 - 150)});
        Pts got = Clip(10, 90, 80, 20, poly);
        for (const sSPOINT& p : got) {
            ASSERT_GE(p.x, 10);
            ASSERT_LE(p.x, 80);
            ASSERT_GE(p.y, 20);
            ASSERT_LE(p.y, 90);
        }
    }
}

TEST(ClipToDib, EmptyPictureGivesNoPoints)
{
    // Zero width, zero height or negative width each leave no points.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-4, 10}}) {
        BITMAPINFOHEADER hdr{};
        hdr.biWidth = w;
        hdr.biHeight = h;
        sSPOINT p[3] = {{1, 1}, {1, 2}, {2, 2}};
        int n = 3;
        ClipToDib(&hdr, p, &n);
        EXPECT_EQ(n, 0) << w << "x" << h;
    }
}

TEST(ClipToDib, ClipsToBothOrientations)
{
    // A positive height is bottom-up storage and a negative one top-down; both must cut the
    // segment at y = 3 to x 0..9 of the 10-wide picture.
    for (int h : {20, -20}) {
        BITMAPINFOHEADER hdr{};
        hdr.biWidth = 10;
        hdr.biHeight = h;
        Pts pts{{-5, 3}, {20, 3}, {0, 0}};
        pts.resize(9);
        int n = 2;
        ClipToDib(&hdr, pts.data(), &n);
        ASSERT_EQ(n, 2);
        EXPECT_TRUE(pts[0] == (sSPOINT{0, 3}) && pts[1] == (sSPOINT{9, 3}));
    }
}

struct OutCase {
    Pts pts;
    int code;
};

TEST(OutCodes, CombinesTheCodesOfAllPoints)
{
    // Bounds are x 0..10 and y 0..10, with x = 10 and y = 10 outside. The table fits a high nibble
    // that ORs each point's side bits and a low nibble that ANDs them: the straddling list gives
    // 0x10, the wholly-left one 0x11, and the empty list 0x0F, the AND over no points.
    const OutCase cases[] = {
        {{}, 0x0F},
        {{{1, 1}, {5, 5}}, 0x00},
        {{{-3, 4}, {5, 4}, {5, 6}}, 0x10},           // straddles the left bound
        {{{-3, 4}, {-1, 6}}, 0x11},                  // wholly left
        {{{10, 4}}, 0x22},                           // x at the right bound is outside
        {{{4, 10}, {4, 12}}, 0x88},                  // below
        {{{4, -1}, {20, 20}}, 0xE0},                 // nothing in common
    };
    for (const OutCase& c : cases)
        EXPECT_EQ(OutCodes(0, 10, 10, 0, c.pts.data(), int(c.pts.size())), c.code) << c.pts.size();
}

TEST(ClearDib, WritesEveryRowWithItsPaddingAndNothingElse)
{
    // Width 3 pads each row to a stride of 4, so two rows span 8 bytes; colour 0x1234 must write
    // its low byte 0x34 into all eight and leave the guard bytes on either side.
    TestPicture pic(3, 2, 0);
    ClearDib(&pic.hdr, pic.Bits(), 0x1234);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pic.Bits()[i], 0x34);
    EXPECT_EQ(pic.mem[TestPicture::kGuard - 1], TestPicture::kGuardByte);
    EXPECT_EQ(pic.mem[TestPicture::kGuard + 8], TestPicture::kGuardByte);
}

}  // namespace
