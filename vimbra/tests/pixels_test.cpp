// The pixel loops, against plain per-pixel rules, at every remainder width
// and with both signs of stride.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vimbra/pixels.h"

namespace {

// Widths in these tests stay at or below 13, so every row keeps bytes the loops must never touch.
// A stray write past the width shows as a changed guard.
constexpr int kStride = 24;  // room for a guard byte past the widest row
// Source bytes are 0 or 20..219 and the shadow colour is 159, so the guard never matches a value a
// loop could legitimately write.
constexpr BYTE kGuard = 0xEE;

// Source rows with a mix of key (0) and opaque pixels, and guarded destinations.
std::vector<BYTE> Source(int rows)
{
    std::vector<BYTE> s(size_t(kStride * rows));
    // Key pixels fall where i mod 5 is 1 or i mod 7 is 3. Every other byte is at least 20, so it
    // is never mistaken for the key.
    for (size_t i = 0; i < s.size(); ++i) s[i] = (i % 5 == 1 || i % 7 == 3) ? 0 : BYTE(20 + i % 200);
    return s;
}

std::vector<BYTE> Guarded(int rows) { return std::vector<BYTE>(size_t(kStride * rows), kGuard); }

using Rule = BYTE (*)(BYTE dst, BYTE src);

// Pairs a loop adapted to one shared signature with the per-pixel rule its output must equal.
struct CopyCase {
    const char* name;
    void (*loop)(LPBYTE, const BYTE*, int, int, LONG, LONG);
    Rule rule;
};

void KeyedLoop(LPBYTE d, const BYTE* s, int w, int h, LONG ds, LONG ss) { TransCopyDIBBits(d, s, w, h, ds, ss, 0); }
void KeyedLoopX(LPBYTE d, const BYTE* s, int w, int h, LONG ds, LONG ss)
{
    // The X variants take a base pointer plus an x offset. Passing d - 5 with offset 5 lands on d,
    // the same first pixel the plain loops use.
    TransCopyDIBBitsX(d - 5, 5, s, w, h, ds, ss, 0);
}
void CopyLoopX(LPBYTE d, const BYTE* s, int w, int h, LONG ds, LONG ss) { CopyDIBBitsX(d - 9, 9, s, w, h, ds, ss); }
void ShadowLoop(LPBYTE d, const BYTE* s, int w, int h, LONG ds, LONG ss)
{
    // Key 0 and shadow colour 159: every non-key source pixel turns the destination to 159.
    ShadowCopyDIBBits(d, s, w, h, ds, ss, 0, 159);
}

TEST(PixelLoops, CopiesWriteExactlyWidthPixelsPerRowInEitherDirection)
{
    const CopyCase cases[] = {
        {"CopyDIBBits", CopyDIBBits, [](BYTE, BYTE s) { return s; }},
        {"CopyDIBBitsX", CopyLoopX, [](BYTE, BYTE s) { return s; }},
        {"TransCopyDIBBits", KeyedLoop, [](BYTE d, BYTE s) { return s ? s : d; }},
        {"TransCopyDIBBitsX", KeyedLoopX, [](BYTE d, BYTE s) { return s ? s : d; }},
        {"ShadowCopyDIBBits", ShadowLoop, [](BYTE d, BYTE s) { return BYTE(s ? 159 : d); }},
    };
    const int rows = 3;
    // Widths 0..13 cover each remainder a loop handling several pixels at a time can meet. Width 0
    // checks that nothing at all is written.
    for (const CopyCase& c : cases)
        for (int w = 0; w <= 13; ++w)
            for (bool upwards : {false, true}) {
                const std::vector<BYTE> src = Source(rows);
                std::vector<BYTE> dst = Guarded(rows);
                // Upwards: start at the last row and step back, as into a top-down picture.
                LPBYTE start = upwards ? dst.data() + kStride * (rows - 1) : dst.data();
                // Only the destination stride is negated; source rows are still read in forward
                // order.
                c.loop(start, src.data(), w, rows, upwards ? -kStride : kStride, kStride);
                for (int r = 0; r < rows; ++r)
                    for (int x = 0; x < kStride; ++x) {
                        const int row = upwards ? rows - 1 - r : r;
                        // The destination started as guards, so each rule is applied with kGuard
                        // as the old destination pixel.
                        const BYTE want = x < w ? c.rule(kGuard, src[size_t(r * kStride + x)]) : kGuard;
                        ASSERT_EQ(dst[size_t(row * kStride + x)], want) << c.name << " w " << w << " x " << x;
                    }
            }
}

TEST(PixelLoops, KeyedCopyOfAllKeyLeavesTheDestination)
{
    std::vector<BYTE> src(64, 42), dst(64, 7);
    // The key here is 42, the same as every source byte, so a width of 13 over 4 rows must write
    // nothing.
    TransCopyDIBBits(dst.data(), src.data(), 13, 4, 16, 16, 42);
    EXPECT_EQ(dst, std::vector<BYTE>(64, 7));
}

TEST(PixelLoops, MirroredCopyReversesEachRow)
{
    for (int w = 1; w <= 11; ++w) {
        const std::vector<BYTE> src = Source(2);
        std::vector<BYTE> dst = Guarded(2);
        CopyDIBBitsReverseX(dst.data(), src.data(), w, 2, kStride, kStride);
        for (int r = 0; r < 2; ++r)
            for (int x = 0; x < kStride; ++x)
                ASSERT_EQ(dst[size_t(r * kStride + x)], x < w ? src[size_t(r * kStride + w - 1 - x)] : kGuard)
                    << "w " << w;
    }
}

TEST(PixelLoops, FillsCoverTheRectangleOnly)
{
    for (int w = 0; w <= 9; ++w) {
        std::vector<BYTE> dst = Guarded(3);
        // Starting at row 2 with a negative stride, the two filled rows are 2 and 1. Row 0 must
        // keep its guards.
        FillDIBBits(dst.data() + 2 * kStride, w, 2, -kStride, 5);
        for (int r = 0; r < 3; ++r)
            for (int x = 0; x < kStride; ++x)
                ASSERT_EQ(dst[size_t(r * kStride + x)], r >= 1 && x < w ? 5 : kGuard) << "w " << w;
    }
    std::vector<BYTE> row(8, 1);
    // Five bytes from index 1 are painted, and the bytes on either side keep their 1s.
    PaintHorizDIBBits(row.data() + 1, 5, 9);
    EXPECT_EQ(row, (std::vector<BYTE>{1, 9, 9, 9, 9, 9, 1, 1}));
}

// Which pixels of a 8-wide, 2-row block take the pattern colour.
std::vector<int> HazeMask(BYTE phase, BYTE a, BYTE b)
{
    std::vector<BYTE> src(16, 50), dst(16, 1);
    // 8 wide, 2 rows, stride 8, key 0, pattern colour 99. The source value 50 is never the key, so
    // every pixel is either copied or patterned.
    HazeCopyDIBBits(dst.data(), src.data(), 8, 2, 8, 8, 0, 99, phase, a, b);
    std::vector<int> mask;
    for (BYTE p : dst) mask.push_back(p == 99);
    return mask;
}

TEST(PixelLoops, PatternsWalkTheBitsLeftwardsAndFollowThePhase)
{
    // Pixels test bits 0, 7, 6, ... 1 of their row's pattern.
    const std::vector<int> a01 = {1, 0, 0, 0, 0, 0, 0, 0, /* B = 0x02 */ 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(HazeMask(0, 0x01, 0x02), a01);
    // Phase 1 starts with pattern B.
    const std::vector<int> b01 = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(HazeMask(1, 0x01, 0x02), b01);
    // Phase 2 turns both patterns left once before use: 0x01 -> 0x02.
    const std::vector<int> r01 = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(HazeMask(2, 0x01, 0x02), r01);
    // 0x55 / 0xAA: a checkerboard.
    const std::vector<int> board = HazeMask(0, 0x55, 0xAA);
    // 0x55 holds bits 0, 2, 4 and 6, which pixels 0, 6, 4 and 2 test. 0xAA covers the odd pixels,
    // so the two rows alternate.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(board[size_t(i)], (i % 8 + i / 8) % 2 == 0) << i;
}

TEST(PixelLoops, HazeAndGhostSkipTheKeyButStillTurnThePattern)
{
    const BYTE src[8] = {0, 30, 30, 0, 30, 30, 30, 30};
    BYTE haze[8], ghost[8];
    std::memset(haze, 1, 8);
    std::memset(ghost, 1, 8);
    HazeCopyDIBBits(haze, src, 8, 1, 8, 8, 0, 99, 0, 0x55, 0xAA);
    GhostCopyDIBBits(ghost, src, 8, 1, 8, 8, 0, 0, 0x55, 0xAA);
    // Key pixels 0 and 3 keep the destination's 1, yet pixels 2, 4 and 6 still meet the even-pixel
    // bits of 0x55. The pattern position moves with every pixel, not just with copied ones.
    const BYTE wantHaze[8] = {1, 30, 99, 1, 99, 30, 99, 30};
    // Ghost inverts the role of the pattern: patterned pixels keep the destination, and the
    // remaining pixels copy the source.
    const BYTE wantGhost[8] = {1, 30, 1, 1, 1, 30, 1, 30};
    EXPECT_EQ(std::memcmp(haze, wantHaze, 8), 0);
    EXPECT_EQ(std::memcmp(ghost, wantGhost, 8), 0);
}

TEST(PixelLoops, DoublingFillsTwoByTwoBlocks)
{
    const BYTE src[8] = {1, 2, 3, 0, 4, 5, 6, 0};  // 3 x 2, stride 4
    for (bool upwards : {false, true}) {
        std::vector<BYTE> dst(8 * 5, kGuard);
        LPBYTE start = upwards ? dst.data() + 8 * 3 : dst.data();
        // A 3 x 2 source becomes 6 x 4. The buffer has five rows of eight, so row 4 and columns 6
        // and 7 must stay guards.
        StretchDIBBits2x(start, src, 3, 2, upwards ? -8 : 8, 4);
        for (int row = 0; row < 5; ++row)
            for (int x = 0; x < 8; ++x) {
                const int r = upwards ? 3 - row : row;  // the order in which the row was written
                // Written row r, column x takes source pixel (x / 2, r / 2). When moving upwards,
                // buffer row 4 maps to r = -1 and stays a guard.
                const BYTE want = r >= 0 && r < 4 && x < 6 ? src[(r / 2) * 4 + x / 2] : kGuard;
                ASSERT_EQ(dst[size_t(row * 8 + x)], want) << (upwards ? "up " : "down ") << r << "," << x;
            }
    }
    std::vector<BYTE> dst(16, 0);
    // Base dst - 3 with offset 3 starts at dst[0]. The 2 x 2 block covers dst 0, 1, 8 and 9, so
    // dst[9] shows the second row lands one stride down.
    StretchDIBBits2xX(dst.data() - 3, 3, src, 1, 1, 8, 4);
    EXPECT_EQ(dst[9], 1);
}

TEST(PixelLoops, MonoMasksZeroWhereTheBitIsClear)
{
    struct Case {
        const char* name;
        void (*loop)(LPBYTE, const BYTE*, int, int, LONG, LONG);
        BYTE mask[2];
        int w;
        const char* kept;  // per pixel: '1' kept, '0' zeroed
    } cases[] = {
        {"plain", ZeroDIBUsingMonoMask, {0xA5, 0x80}, 10, "1010010110"},
        {"plain full bytes", ZeroDIBUsingMonoMask, {0xFF, 0x00}, 16, "1111111100000000"},
        {"widened", ZeroDIBUsingWidenedMonoMask, {0x81, 0x00}, 12, "110000011000"},
        {"widened carry into the next byte", ZeroDIBUsingWidenedMonoMask, {0x01, 0x40}, 11, "00000001111"},
        {"widened last pixel", ZeroDIBUsingWidenedMonoMask, {0x00, 0x01}, 16, "0000000000000001"},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> dst(16, 9);
        c.loop(dst.data(), c.mask, c.w, 1, 16, 2);
        for (int x = 0; x < 16; ++x) {
            const BYTE want = x < c.w && c.kept[x] == '0' ? 0 : 9;
            EXPECT_EQ(dst[size_t(x)], want) << c.name << " pixel " << x;
        }
    }
}

TEST(PixelLoops, WidenedMaskCarryStartsAfreshOnEachRow)
{
    const BYTE mask[2] = {0x01, 0x00};  // two rows of one byte: the first ends with a set bit
    std::vector<BYTE> dst(16, 9);
    // The mask stride is 1 byte and the destination stride is 8, so dst[8] is pixel 0 of row 2,
    // which has a clear bit.
    ZeroDIBUsingWidenedMonoMask(dst.data(), mask, 8, 2, 8, 1);
    EXPECT_EQ(dst[7], 9);
    EXPECT_EQ(dst[8], 0) << "the carry leaked into the next row";
}

}  // namespace
