/*
 * Tests FillConvexPoly through TestPicture: exact pixels of a rectangle in every rotation and row
 * order, independence from the starting vertex, the row loop's edge cases, rejected counts, modes
 * and tiles, the panel and shear texture modes, and a random comparison against the geometric
 * polygon, built as a convex hull and measured by signed distance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dravo32/dravo32.h"
#include "picture.h"

namespace {

using Pts = std::vector<sSPOINT>;

Pts Rotate(Pts p, size_t k)
{
    // k is taken modulo the size, so any k picks a valid starting vertex.
    std::rotate(p.begin(), p.begin() + long(k % p.size()), p.end());
    return p;
}

TEST(FillConvexPoly, RectangleFillsExactlyItsColumnsAndRowsInEveryRotationAndOrientation)
{
    // Both ends are included: columns 2..8 and rows 2..6 give 7 * 5 = 35 pixels.
    const Pts rect{{2, 2}, {2, 6}, {8, 6}, {8, 2}};
    for (int h : {12, -12}) {
        for (size_t k = 0; k < rect.size(); ++k) {
            TestPicture pic(16, h);
            pic.Fill(Rotate(rect, k));
            EXPECT_EQ(pic.Count(1), 35) << h << " rotation " << k;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ(pic.At(x, y), (x >= 2 && x <= 8 && y >= 2 && y <= 6) ? 1 : 0) << x << "," << y;
            EXPECT_TRUE(pic.OutsideUntouched());
        }
    }
    // Bottom-up storage: screen rows 2..6 are memory rows height-7 .. height-3.
    TestPicture up(16, 12);
    up.Fill(rect);
    // With a bottom-up height of 12, screen row y is memory row 11 - y, so rows 2..6 are memory
    // rows 9..5; column 5 checks them.
    for (int memRow = 0; memRow < 12; ++memRow)
        EXPECT_EQ(up.Bits()[memRow * up.stride + 5], (memRow >= 5 && memRow <= 9) ? 1 : 0) << memRow;
}

TEST(FillConvexPoly, PixelsDoNotDependOnTheStartingVertex)
{
    const Pts shapes[] = {
        {{3, 1}, {1, 9}, {12, 11}, {14, 4}},
        {{2, 8}, {6, 8}, {9, 8}, {9, 2}, {5, 0}},  // three vertices on the bottom row
        {{4, 2}, {0, 13}, {15, 7}},
    };
    for (const Pts& s : shapes) {
        TestPicture first(16, 16);
        first.Fill(s);
        for (size_t k = 1; k < s.size(); ++k) {
            TestPicture other(16, 16);
            other.Fill(Rotate(s, k));
            // Whole buffers are compared, guards included, so no rotation may change a single
            // byte.
            EXPECT_EQ(other.mem, first.mem) << "rotation " << k;
        }
    }
}

TEST(FillConvexPoly, EdgeCasesOfTheRowLoop)
{
    {
        // The lowest vertex lies at y = 10 of a 10-row picture, and the test expects nothing drawn
        // at all rather than a clipped triangle.
        TestPicture pic(16, 10);  // lowest vertex on the row just below the picture
        pic.Fill({{2, 2}, {4, 10}, {8, 3}});
        EXPECT_EQ(pic.Count(1), 0);
    }
    {
        TestPicture pic(20, 12);  // the left vertex sticks out: row 2 starts at x = 1
        pic.Fill({{10, 0}, {0, 2}, {15, 9}});
        EXPECT_EQ(pic.At(0, 2), 0);
        EXPECT_EQ(pic.At(1, 2), 1);
        EXPECT_EQ(pic.At(15, 9), 1);
    }
    {
        TestPicture pic(10, 12);  // from row 4 up the span reaches x = 10 = width
        pic.Fill({{4, 0}, {4, 8}, {8, 8}, {12, 0}});
        for (int y = 0; y < 12; ++y) {
            bool drawn = false;
            for (int x = 0; x < 10; ++x) drawn |= pic.At(x, y) == 1;
            // Rows 0..4 are expected blank and rows 5..8 drawn.
            EXPECT_EQ(drawn, y >= 5 && y <= 8) << "row " << y;
        }
        EXPECT_TRUE(pic.OutsideUntouched());
    }
    {
        TestPicture pic(10, 12);  // a two-point polygon is a line, both ends included
        pic.Fill({{3, 5}, {3, 9}});
        // Rows 5 to 9 inclusive give five pixels in column 3; likewise x 1..9 below gives nine.
        EXPECT_EQ(pic.Count(1), 5);
        for (int y = 5; y <= 9; ++y) EXPECT_EQ(pic.At(3, y), 1);
    }
    {
        TestPicture pic(12, 4);
        pic.Fill({{1, 2}, {9, 2}});
        EXPECT_EQ(pic.Count(1), 9);
    }
}

TEST(FillConvexPoly, FewerThanTwoPointsDrawNothing)
{
    // A stale point lies in the second slot: it must not be drawn.
    sSPOINT pts[2] = {{3, 3}, {5, 5}};
    // Counts of 0, 1 and -1 must leave all 64 pixels at background 0, although colour 9 is set.
    for (int n : {0, 1, -1}) {
        TestPicture pic(8, 8);
        sFILLPOLY p{9, 0};
        FillConvexPoly(&pic.hdr, pic.Bits(), pts, n, FILL_SOLID, &p);
        EXPECT_EQ(pic.Count(0), 64) << n;
    }
}

TEST(FillConvexPoly, SolidUsesOnlyTheLowByteOfTheColour)
{
    TestPicture pic(8, 8);
    sFILLPOLY p{0x7A3C, 0};
    Pts sq{{1, 1}, {1, 3}, {3, 3}, {3, 1}};
    FillConvexPoly(&pic.hdr, pic.Bits(), sq.data(), 4, FILL_SOLID, &p);
    // The fill writes back into its parameters: palidx ends as the low byte 0x3C repeated in all
    // four bytes, and the 3 x 3 square holds nine such pixels.
    EXPECT_EQ(p.palidx, 0x3C3C3C3C);
    EXPECT_EQ(pic.Count(0x3C), 9);
}

TEST(FillConvexPoly, UnknownModeDrawsNothing)
{
    TestPicture pic(8, 8);
    sFILLPOLY p{5, 0};
    Pts sq{{1, 1}, {1, 3}, {3, 3}, {3, 1}};
    FillConvexPoly(&pic.hdr, pic.Bits(), sq.data(), 4, 3, &p);
    EXPECT_EQ(pic.Count(0), 64);
}

// A texture whose texel at image row r, column c is 10 * r + c + 1.
struct TestTexture {
    // Only rows 0..5 are written, with values 1 to 58; the sign of the height picks bottom-up or
    // top-down storage.
    explicit TestTexture(int height) : pic(8, height)
    {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 8; ++c) pic.At(c, r) = BYTE(10 * r + c + 1);
    }
    TestPicture pic;
};

TEST(FillConvexPoly, PanelRepeatsTheTileInScreenSpace)
{
    for (int th : {6, -6}) {
        TestTexture tex(th);
        TestPicture pic(12, 12);
        // Tile: columns 1..4, image rows 2..4 (three rows); origin (0, 2).
        sPANELPOLY p{&tex.pic.hdr, tex.pic.Bits(), nullptr, 1, 2, 4, 3, 0, 2, 0, 0, nullptr, nullptr};
        Pts rect{{0, 0}, {0, 10}, {9, 10}, {9, 0}};
        FillConvexPoly(&pic.hdr, pic.Bits(), rect.data(), 4, FILL_PANEL, &p);
        // Worked example: at x = 0, y = 0 the tile row is 2 + (0 - 2 + 3) % 3 = 3 and the column
        // is 1 + 0 % 4 = 1, giving texel 10 * 3 + 1 + 1 = 32; the + 3 keeps the modulo
        // non-negative above the origin.
        for (int y = 0; y <= 10; ++y)
            for (int x = 0; x <= 9; ++x)
                ASSERT_EQ(pic.At(x, y), 10 * (2 + (y - 2 + 3) % 3) + 1 + x % 4 + 1) << x << "," << y << " " << th;
        // tsll is expected to end as 8 for the bottom-up texture and -8 for the top-down one,
        // matching the texture's 8-byte stride.
        EXPECT_EQ(p.tsll, th > 0 ? 8 : -8);
    }
}

TEST(FillConvexPoly, PanelStartRowOnTheTilesLastRowCountsDown)
{
    TestTexture tex(6);
    TestPicture pic(12, 12);
    // Start row 8 with the origin at row 0: (8 - 0) mod 3 = 2.
    sPANELPOLY p{&tex.pic.hdr, tex.pic.Bits(), nullptr, 0, 0, 8, 3, 0, 0, 0, 0, nullptr, nullptr};
    Pts rect{{0, 3}, {0, 8}};
    FillConvexPoly(&pic.hdr, pic.Bits(), rect.data(), 2, FILL_PANEL, &p);
    const int tileRow[] = {2, 1, 0, 2, 1, 0};  // screen rows 8, 7, ..., 3
    // Column 0 of tile row r holds 10 * r + 1, so row 8 must show 21, row 7 must show 11 and row 6
    // must show 1.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pic.At(0, 8 - i), 10 * tileRow[i] + 1) << i;
}

TEST(FillConvexPoly, ShearStartsEveryRowAtTheLeftEdge)
{
    TestTexture tex(6);
    TestPicture pic(16, 10);
    sSHEARPOLY p{&tex.pic.hdr, tex.pic.Bits(), 0, 0, 0, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr};
    Pts para{{6, 1}, {1, 6}, {7, 6}, {12, 1}};  // leans right going up
    FillConvexPoly(&pic.hdr, pic.Bits(), para.data(), 4, FILL_SHEAR, &p);
    EXPECT_EQ(p.smx, 1);
    EXPECT_EQ(p.isi, 1);
    for (int y = 1; y <= 6; ++y) {
        // Each row is scanned from the left for its first drawn pixel; values 10 * r + c + 1 end
        // in 2 only for tile column 1.
        int x = 0;
        while (x < 16 && pic.At(x, y) == 0) ++x;
        ASSERT_LT(x, 16);
        EXPECT_EQ(pic.At(x, y) % 10, 2) << "row " << y << " starts with tile column 1";
    }
}

TEST(FillConvexPoly, TileOutsideItsTextureIsRefused)
{
    TestTexture tex(6);
    TestPicture pic(8, 8);
    // Tile columns 6..9 run past the 8-wide texture, so the fill must refuse and leave all 64
    // pixels blank.
    sPANELPOLY p{&tex.pic.hdr, tex.pic.Bits(), nullptr, 6, 0, 4, 3, 0, 0, 0, 0, nullptr, nullptr};
    Pts sq{{1, 1}, {1, 3}, {3, 3}, {3, 1}};
    FillConvexPoly(&pic.hdr, pic.Bits(), sq.data(), 4, FILL_PANEL, &p);
    EXPECT_EQ(pic.Count(0), 64);
}

// Brute-force reference: for random convex polygons every drawn pixel lies
// near the polygon and every pixel well inside it is drawn.
double SignedDistanceInside(const Pts& poly, double px, double py)
{
    // Positive inside a counter-clockwise (on screen) polygon.
    double best = 1e9;
    for (size_t i = 0; i < poly.size(); ++i) {
        const sSPOINT a = poly[i], b = poly[(i + 1) % poly.size()];
        double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
        // Repeated vertices make zero-length edges, which are skipped so there is no division by
        // zero.
        if (len == 0) continue;
        // The cross product divided by the edge length is the point's signed distance from the
        // edge's line; the minimum over all edges is the distance to the boundary, negative
        // outside.
        double d = ((px - a.x) * ey - (py - a.y) * ex) / len;
        best = std::min(best, d);
    }
    return best;
}

Pts RandomConvex(int w, int h)
{
    // The convex hull of a few random points, in the fill's vertex order.
    std::vector<std::pair<int, int>> p;
    for (int i = 0; i < 3 + rand() % 6; ++i) p.push_back({rand() % w, rand() % h});
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    auto cross = [](auto o, auto a, auto b) {
        return long(a.first - o.first) * (b.second - o.second) - long(a.second - o.second) * (b.first - o.first);
    };
    std::vector<std::pair<int, int>> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // This pass builds the upper hull, walking back through the points; t stops the lower hull's
    // points from being popped.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The chain ends with the first point again, and that duplicate is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    Pts out;
    for (auto [x, y] : hull) out.push_back({int16_t(x), int16_t(y)});
    return out;
}

TEST(FillConvexPoly, MatchesTheGeometricPolygonWithinAPixel)
{
    srand(11);
    int checked = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        Pts poly = RandomConvex(48, 40);
        // Collinear or too few points leave a hull with fewer than three vertices; such cases are
        // skipped.
        if (poly.size() < 3) continue;
        // The hull above is counter-clockwise with y upward; the fill wants it with y downward.
        std::reverse(poly.begin(), poly.end());
        TestPicture pic(48, iter % 2 ? 40 : -40);
        pic.Fill(poly);
        ASSERT_TRUE(pic.OutsideUntouched());
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                double d = SignedDistanceInside(poly, x, y);
                if (pic.At(x, y)) {
                    // A drawn pixel must lie within 1.5 of the polygon, and any pixel 1.5 or more
                    // inside must be drawn; the band in between is left free.
                    ASSERT_GT(d, -1.5) << iter << " drawn far outside at " << x << "," << y;
                }
                if (d >= 1.5) {
                    ASSERT_EQ(pic.At(x, y), 1) << iter << " missed inside at " << x << "," << y;
                }
            }
        ++checked;
    }
    // Most iterations must yield a real polygon, so the test cannot pass just by skipping cases.
    EXPECT_GT(checked, 2000);
}

}  // namespace
