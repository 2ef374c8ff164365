// Run statistics, the table builder and the frame coders, checked by what
// the decoders make of their output.
#include "anx_helpers.h"

namespace {

using namespace anx_test;

// Sprite-like fixtures: a transparent border, long runs, single pixels,
// uniform colours and a run longer than any code.
BYTE Figure(int x, int y)
{
    // Columns 0–2 and 41–44 of the 45-wide figure are 0, so every row starts and ends with a run
    // of 0.
    if (x < 3 || x > 40) return 0;
    // The top four rows cycle through 70, 71 and 72, giving short runs of no more than one pixel
    // each.
    if (y < 4) return BYTE(70 + (x % 3));
    if (y % 7 == 0) return BYTE(147 + (x + y) % 3);
    // Other rows are mostly 82, with a single 160 wherever x*y is a multiple of 11.
    return (x * y) % 11 == 0 ? 160 : 82;
}
// Neighbouring pixels rarely match, so this fixture codes almost entirely as literals.
BYTE Noise(int x, int y) { return BYTE((x * 37 + y * 91 + x * y) % 256); }
// Only row 1 is coloured: a 250-pixel run of 93 between two rows of 0.
BYTE LongRun(int x, int y) { return y == 1 ? 93 : 0; }

struct Fixture {
    const char* name;
    int w, h;
    BYTE (*f)(int, int);
};
const Fixture kFixtures[] = {{"figure", 45, 30, Figure}, {"noise", 33, 9, Noise}, {"long run", 250, 3, LongRun}};

// Printed (in the test's name, too) by its name: the bytes GoogleTest
// prints otherwise hold addresses that change from build to build.
void PrintTo(const Fixture& f, std::ostream* os)
{
    *os << f.name;
}

class CoderRoundTrip : public ::testing::TestWithParam<Fixture> {};

// A single stream over the whole buffer, padding included, coded and then decoded plainly, must
// give back the raw pixels byte for byte.
TEST_P(CoderRoundTrip, OneStreamDecodesPlainToTheSamePixels)
{
    const Fixture& fx = GetParam();
    PANXFRAMEHEADER raw = RawFrame(fx.w, fx.h, fx.f);
    const std::vector<BYTE> want = Pixels(raw);
    // The statistics come from FHARLEUpdateDecompTable over BufSize bytes, unlike BuildTable,
    // which counts line by line.
    auto counts = std::make_unique<Counts>();
    FHARLEStartDecompTable(counts->c);
    FHARLEUpdateDecompTable(ANX_PIXELS(raw), raw->BufSize, counts->c);
    WORD t[256];
    FHARLEFinishDecompTable(counts->c, t, 0, 0xFFFF);
    PANXFRAMEHEADER coded = AnxFHARLEFrame(raw, t);
    ASSERT_NE(coded, nullptr);
    // The low 16 bits of Compression must mark the frame as FHARLE-coded (1).
    EXPECT_EQ(coded->Compression & 0xFFFF, 1u);
    // Decoded with no number frame, at 100 %, with no number or colour and no flip, into a block
    // the decoder allocates.
    PANXFRAMEHEADER plain = AnxUnFHARLEFrame(coded, nullptr, t, nullptr, 0, 100, 0, 0, FALSE, ANX_DECODE_PLAIN);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Pixels(plain), want);
    DeleteAnxFrame(plain);
    DeleteAnxFrame(coded);
}

// Line-by-line coding is checked row by row, without padding, under both forms of table literal.
TEST_P(CoderRoundTrip, LinesDecodeToTheSamePixelsWithEitherLiteralForm)
{
    const Fixture& fx = GetParam();
    for (bool lineLiterals : {false, true}) {
        PANXFRAMEHEADER raw = RawFrame(fx.w, fx.h, fx.f);
        Table t = BuildTable({raw}, lineLiterals);
        std::vector<std::vector<BYTE>> rows;
        // The rows are copied before coding: raw is never deleted after a successful coding, so
        // the coder keeps it.
        for (int y = 0; y < fx.h; ++y) rows.push_back(Row(raw, y));
        PANXFRAMEHEADER coded = AnxFHARLEFrameLineByLine(raw, t.t, fx.w, fx.h);
        ASSERT_NE(coded, nullptr);
        PANXFRAMEHEADER out = AnxUnFHARLEFrame(coded, nullptr, t.t, nullptr, 0, 100, 0, 0, FALSE, ANX_DECODE_LINES);
        ASSERT_NE(out, nullptr);
        for (int y = 0; y < fx.h; ++y) EXPECT_EQ(Row(out, y), rows[size_t(y)]) << "row " << y << " " << lineLiterals;
        DeleteAnxFrame(out);
        DeleteAnxFrame(coded);
    }
}

// GoogleTest names may hold only letters, digits and underscores, so "long run" cannot be used as
// it stands.
INSTANTIATE_TEST_SUITE_P(Fixtures, CoderRoundTrip, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name) == "figure"  ? "Figure"
                                                       : std::string(info.param.name) == "noise" ? "Noise"
                                                                                                 : "LongRun"; });

// A run longer than 255 is split. A 300-pixel run of 93 becomes an escape run of 255 and one of
// 45, each written as escape, count, colour.
TEST(Coders, RunOf300CodesAs255And45)
{
    PANXFRAMEHEADER raw = RawFrame(300, 1, [](int, int) { return BYTE(93); });
    Table t = BuildTable({raw}, false);
    const BYTE esc = FHARLE_ESCAPE(t.t);
    PANXFRAMEHEADER coded = AnxFHARLEFrame(raw, t.t);
    ASSERT_NE(coded, nullptr);
    const std::vector<BYTE> expect = {esc, 255, 93, esc, 45, 93};
    EXPECT_EQ(std::vector<BYTE>(ANX_PIXELS(coded), ANX_PIXELS(coded) + expect.size()), expect);
    PANXFRAMEHEADER out = AnxUnFHARLEFrame(coded, nullptr, t.t, nullptr, 0, 100, 0, 0, FALSE, ANX_DECODE_PLAIN);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Pixels(out), std::vector<BYTE>(300, 93));
    DeleteAnxFrame(out);
    DeleteAnxFrame(coded);

    // The plain run-length code cuts the same way.
    raw = RawFrame(301, 1, [](int x, int) { return BYTE(x < 300 ? 93 : 0); });
    // The marker is 1, the lowest byte value missing from the pixels, since 0 and 93 both occur.
    // 300 splits into 255 + 45, and the last 0 plus its three padding copies (301 is padded to
    // 304) gives a run of 4.
    coded = CompressAnxFrame(raw);
    ASSERT_NE(coded, nullptr);
    const std::vector<BYTE> plain = {1, 93, 255, 1, 93, 45, 1, 0, 4};  // padding repeats the last pixel
    EXPECT_EQ(std::vector<BYTE>(ANX_PIXELS(coded), ANX_PIXELS(coded) + plain.size()), plain);
    DeleteAnxFrame(coded);
}

TEST(Coders, PlainRunLengthUsesLowestFreeMarkerAndRefusesWhenNone)
{
    // Eight pixels need no padding, so the stream is exactly 5 zeros and then 3 sevens, each run
    // written as marker, colour, count.
    PANXFRAMEHEADER raw = RawFrame(8, 1, [](int x, int) { return BYTE(x < 5 ? 0 : 7); });
    PANXFRAMEHEADER coded = CompressAnxFrame(raw);
    ASSERT_NE(coded, nullptr);
    EXPECT_EQ(coded->Compression & 0xFFFF, 1u);
    const std::vector<BYTE> expect = {1, 0, 5, 1, 7, 3};
    EXPECT_EQ(std::vector<BYTE>(ANX_PIXELS(coded), ANX_PIXELS(coded) + expect.size()), expect);
    DeleteAnxFrame(coded);

    // The row holds every value from 0 to 254, and its padding repeats 254, so the coder returns
    // null and the frame stays with the caller.
    PANXFRAMEHEADER all = RawFrame(255, 1, [](int x, int) { return BYTE(x); });
    EXPECT_EQ(CompressAnxFrame(all), nullptr);
    EXPECT_EQ(all->BufSize, 256u);  // still the caller's, untouched
    DeleteAnxFrame(all);
}

// With no counts, t[0] is 1 and every other entry equals it, so no colour gets a pair code.
TEST(Builder, EmptyStatisticsAssignNoCode)
{
    auto counts = std::make_unique<Counts>();
    FHARLEStartDecompTable(counts->c);
    WORD t[256];
    FHARLEFinishDecompTable(counts->c, t, 0, 0xFFFF);
    EXPECT_EQ(t[0], 1);
    for (int i = 1; i < 256; ++i) EXPECT_EQ(t[i], t[0]) << i;
}

TEST(Builder, FrequentRunsGetPairCodesAndUsedColoursStayLiteral)
{
    auto counts = std::make_unique<Counts>();
    FHARLEStartDecompTable(counts->c);
    // Counts are indexed by colour and then by run length. Pair codes are handed out by frequency
    // from 2 upward, so (70,5) gets 2 and (82,2) gets 3. A single 160 gets no pair code.
    counts->c[70][5] = 1000;  // the most frequent pair
    counts->c[82][2] = 400;
    counts->c[160][1] = 3;  // used only as single pixels
    WORD t[256];
    FHARLEFinishDecompTable(counts->c, t, 0, 0xFFFF);
    EXPECT_EQ(t[0], 1);  // the first unused colour is the escape
    // A pair entry holds the run length in the high byte and the colour in the low byte.
    EXPECT_EQ(t[2], (5 << 8) | 70);
    EXPECT_EQ(t[3], (2 << 8) | 82);
    for (int used : {70, 82, 160}) EXPECT_EQ(t[used], t[0]) << used;
}

// Each line costs one length byte, which counts itself, plus one literal byte per pixel: 254
// pixels give 255 bytes, which fits in a byte, and 255 pixels give 256, which does not.
TEST(Coders, RefuseWhatTheDecodersCouldNotReadBack)
{
    struct Case {
        const char* what;
        int width;
        bool zeroEscape;
        bool ok;
    };
    const Case cases[] = {
        {"line of 255 coded bytes", 254, false, true},
        {"line of 256 coded bytes", 255, false, false},
        {"table without an escape", 10, true, false},
    };
    for (const Case& c : cases) {
        // Alternating pixels: one literal byte each.
        PANXFRAMEHEADER raw = RawFrame(c.width, 2, [](int x, int) { return BYTE(x % 2 ? 100 : 101); });
        Table t = BuildTable({raw}, false);
        // A zero in t[0] leaves the table without an escape.
        if (c.zeroEscape) t.t[0] = 0;
        PANXFRAMEHEADER coded = AnxFHARLEFrameLineByLine(raw, t.t, c.width, 2);
        EXPECT_EQ(coded != nullptr, c.ok) << c.what;
        // A refused frame stays with the test and is deleted here; after a success only the coded
        // frame is deleted.
        DeleteAnxFrame(coded ? coded : raw);
    }
}

TEST(Coders, CodedInputIsRefusedAndKept)
{
    PANXFRAMEHEADER raw = RawFrame(4, 4, Figure);
    // The raw frame is marked as already coded, so every coder must return null and leave it for
    // the test to delete.
    raw->Compression = 1;
    WORD t[256] = {1};
    for (int i = 1; i < 256; ++i) t[i] = 1;
    EXPECT_EQ(AnxFHARLEFrame(raw, t), nullptr);
    EXPECT_EQ(AnxFHARLEFrameLineByLine(raw, t, 4, 4), nullptr);
    EXPECT_EQ(CompressAnxFrame(raw), nullptr);
    EXPECT_EQ(AnxFHARLEFrame(nullptr, t), nullptr);
    DeleteAnxFrame(raw);
}

TEST(MaskCode, SegmentsRunUpTo15AndOtherColoursAreNone)
{
    // 20 pixels of units-top (9), then tens-upper-left (4), a non-mask colour and 250.
    PANXFRAMEHEADER raw = RawFrame(25, 1, [](int x, int) { return BYTE(x < 20 ? 9 : x < 22 ? 4 : x < 24 ? 70 : 250); });
    // The first byte, 6, counts itself and the five segment bytes. Each segment byte holds the run
    // in its high nibble and the colour's code in its low nibble. The 20 pixels of 9 split as 15 +
    // 5, the most a nibble can count being 15, and the non-mask 70 codes as 0.
    PANXFRAMEHEADER coded = AnxFrameLineByLine(raw, nullptr, 25, 1);
    ASSERT_NE(coded, nullptr);
    const std::vector<BYTE> expect = {6, 15 << 4 | 8, 5 << 4 | 8, 2 << 4 | 2, 2 << 4 | 0, 1 << 4 | 13};
    EXPECT_EQ(std::vector<BYTE>(ANX_PIXELS(coded), ANX_PIXELS(coded) + expect.size()), expect);
    DeleteAnxFrame(coded);
}

TEST(MaskCode, FilterKeepsOnlyMaskColours)
{
    std::vector<BYTE> px = {0, 1, 5, 9, 10, 70, 245, 246, 250, 251, 255};
    // Only 0, the values 1–9 and 246–250 survive, as the expected row shows; every other value is
    // cleared to 0.
    AnxFilterJerseyColors(px.data(), int(px.size()), 1);
    EXPECT_EQ(px, (std::vector<BYTE>{0, 1, 5, 9, 0, 0, 0, 246, 250, 0, 0}));
}

TEST(Coders, CompressPDIBKeepsHeaderAndMarksMarker)
{
    PDIB dib = MakeDib(6, 2, [](int x, int) { return BYTE(x < 4 ? 0 : 9); });
    // The two rows of 6 are coded as one unpadded stream with marker 1. The run of four 0s becomes
    // 1, 0, 4, and the two 9s stay literal, which is shorter than a three-byte run.
    PDIB coded = CompressPDIB(dib, FALSE);
    ASSERT_NE(coded, nullptr);
    EXPECT_EQ(coded->biCompression & 0xFFFF, 1u);
    EXPECT_EQ(coded->biWidth, 6);
    // Rows without padding: 0000 99 | 0000 99 -> runs continue across rows.
    const std::vector<BYTE> expect = {1, 0, 4, 9, 9, 1, 0, 4, 9, 9};
    // biSizeImage gives the coded size, 10 bytes, not the size of the picture.
    EXPECT_EQ(coded->biSizeImage, expect.size());
    EXPECT_EQ(std::vector<BYTE>(DIB_BITS(coded), DIB_BITS(coded) + expect.size()), expect);
    DeleteDIB(coded);
}

}  // namespace
