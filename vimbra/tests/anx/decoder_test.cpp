// Frames made from pictures, and the decoders: scaling, mirroring, the
// second colour set, and what they do with frames that lie about themselves.
#include "anx_helpers.h"

#include "anxint.h"

namespace {

using namespace anx_test;

// Builds a table with line literals from the raw picture, returns it through t, and hands the raw
// frame to the line coder.
PANXFRAMEHEADER LineCoded(int w, int h, BYTE (*f)(int, int), Table& t, int ax = 0, int ay = 0)
{
    PANXFRAMEHEADER raw = RawFrame(w, h, f, ax, ay);
    t = BuildTable({raw}, true);
    return AnxFHARLEFrameLineByLine(raw, t.t, w, h);
}

// Values go up to 10+11+50 = 71 at most, all different within a row, so every pixel is a literal.
BYTE Gradient(int x, int y) { return BYTE(10 + x + 10 * y); }

TEST(Frames, MadeFromAPictureAndBackWithPaddedRows)
{
    PDIB dib = MakeDib(5, 3, [](int x, int y) { return BYTE(1 + x + 5 * y); });
    RECT r{0, 0, 4, 2};
    // An offset of (-2,-3) puts the 5x3 box at left -2, top -3, bottom -3+2 = -1. The three rows
    // are padded to a stride of 8, giving BufSize 24.
    PANXFRAMEHEADER frame = CopyDIBToAnxFrame(dib, POINT{-2, -3}, &r, 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->BufSize, 24u);
    EXPECT_EQ(frame->cVersion, 4);
    EXPECT_EQ(frame->cropRect.left, -2);
    EXPECT_EQ(frame->cropRect.bottom, -1);
    // Bottom row first, padded with its last pixel.
    const std::vector<BYTE> bottom = {11, 12, 13, 14, 15, 15, 15, 15};
    EXPECT_EQ(std::vector<BYTE>(ANX_PIXELS(frame), ANX_PIXELS(frame) + 8), bottom);
    PDIB back = CopyAnxFrameRectToDIB(frame, 0);
    ASSERT_NE(back, nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(vimbra_test::Pixel(back, x, y), vimbra_test::Pixel(dib, x, y));
    // The frame has a single rectangle, so index 1 gives null, and a rectangle with right 5 lies
    // outside the 5-wide picture.
    EXPECT_EQ(CopyAnxFrameRectToDIB(frame, 1), nullptr);
    RECT outside{0, 0, 5, 2};
    EXPECT_EQ(CopyDIBToAnxFrame(dib, POINT{0, 0}, &outside, 1), nullptr);
    DeleteDIB(back);
    DeleteDIB(dib);
    DeleteAnxFrame(frame);
}

TEST(Decoder, HalfScaleKeepsEveryOtherPixelAndFlipMirrorsRowsAndBox)
{
    Table t;
    // The anchor (6,9) gives a box from -6 to 3 across and from -9 to 0 down.
    PANXFRAMEHEADER coded = LineCoded(10, 10, Gradient, t, 6, 9);
    ASSERT_NE(coded, nullptr);
    for (BOOL flip : {FALSE, TRUE}) {
        PANXFRAMEHEADER out = AnxUnFHARLEFrame(coded, nullptr, t.t, nullptr, 0, 50, 0, 0, flip, ANX_DECODE_LINES);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(ANX_RECTS(out)[0].right, 4);
        EXPECT_EQ(ANX_RECTS(out)[0].bottom, 4);
        // The box is scaled about the anchor and mirrored through it.
        EXPECT_EQ(out->cropRect.left, flip ? -1 : -3);
        EXPECT_EQ(out->cropRect.right, flip ? 3 : 1);
        EXPECT_EQ(out->cropRect.top, -4);
        EXPECT_EQ(out->cropRect.bottom, 0);
        // Kept: columns 1, 3, 5, 7, 9 and, counted from the bottom, the same lines.
        std::vector<BYTE> top = Row(out, 0);
        std::vector<BYTE> want = {Gradient(1, 0), Gradient(3, 0), Gradient(5, 0), Gradient(7, 0), Gradient(9, 0)};
        if (flip) std::reverse(want.begin(), want.end());
        EXPECT_EQ(top, want) << flip;
        DeleteAnxFrame(out);
    }
    DeleteAnxFrame(coded);
}

TEST(Decoder, BadFramesAndArgumentsAreRefusedOrBounded)
{
    Table t;
    PANXFRAMEHEADER coded = LineCoded(12, 6, Gradient, t);
    ASSERT_NE(coded, nullptr);
    // Each case spoils a fresh copy of these bytes, so one case's damage never reaches the next.
    const std::vector<BYTE> good = FrameBlock(coded);
    BYTE small[64];
    struct Case {
        const char* what;
        std::function<void(PANXFRAMEHEADER)> spoil;
        int percent;
        LPVOID buffer;
        DWORD size;
        bool ok;
    };
    const Case cases[] = {
        {"as made", [](PANXFRAMEHEADER) {}, 100, nullptr, 0, true},
        {"above 100 % decodes at 100 %", [](PANXFRAMEHEADER) {}, 180, nullptr, 0, true},
        {"negative percent", [](PANXFRAMEHEADER) {}, -5, nullptr, 0, false},
        {"buffer too small", [](PANXFRAMEHEADER) {}, 100, small, sizeof small, false},
        {"wider than 255", [](PANXFRAMEHEADER f) { f->cropRect.right = SHORT(f->cropRect.left + 299); }, 100, nullptr, 0,
         false},
        {"box larger than its pixels", [](PANXFRAMEHEADER f) { f->cropRect.bottom += 20; }, 100, nullptr, 0, false},
        {"negative rectangle count", [](PANXFRAMEHEADER f) { f->NumRects = -1; }, 100, nullptr, 0, false},
        {"line lengths past the block", [](PANXFRAMEHEADER f) { std::memset(ANX_PIXELS(f), 0xF0, 4); }, 100, nullptr,
         0, true},
        {"zero line length", [](PANXFRAMEHEADER f) { ANX_PIXELS(f)[0] = 0; }, 100, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        // A block of exactly the frame's bytes, so any read beyond it shows.
        auto* frame = static_cast<PANXFRAMEHEADER>(ALLOCATE(DWORD(good.size())));
        std::memcpy(frame, good.data(), good.size());
        c.spoil(frame);
        PANXFRAMEHEADER out = AnxUnFHARLEFrame(frame, nullptr, t.t, c.buffer, c.size, c.percent, 0, 0, FALSE,
                                               ANX_DECODE_LINES);
        EXPECT_EQ(out != nullptr, c.ok) << c.what;
        // Above 100 % the frame keeps its 12-pixel width, so its rectangle's right edge stays at
        // 11.
        if (out && c.percent > 100) {
            EXPECT_EQ(ANX_RECTS(out)[0].right, 11) << "never enlarged";
        }
        // A frame decoded into the caller's buffer is not the decoder's to free.
        if (out && out != c.buffer) DeleteAnxFrame(out);
        DeleteAnxFrame(frame);
    }
    DeleteAnxFrame(coded);
}

TEST(Decoder, FrameWithoutRectanglesIsItsHeader)
{
    // The zeroed header has no rectangles, so the decoder reads no pixel bytes.
    ANXFRAMEHEADER h{};
    h.cVersion = 4;
    h.cHeaderSize = 32;
    h.Compression = 0x00050001;
    h.iDataFrame = 3;
    h.BufSize = 0x57FFFFE0;  // damaged: no pixels to hold, however many it claims
    WORD t[256] = {1};
    PANXFRAMEHEADER out = AnxUnFHARLEFrame(&h, nullptr, t, nullptr, 0, 100, 0, 0, FALSE, ANX_DECODE_LINES);
    ASSERT_NE(out, nullptr);
    // Only the low half of Compression is cleared. iDataFrame is kept, BufSize becomes 0, and the
    // block is exactly one header.
    EXPECT_EQ(out->Compression, 0x00050000u);
    EXPECT_EQ(out->iDataFrame, 3);
    EXPECT_EQ(out->BufSize, 0u);
    EXPECT_EQ(GlobalSize(GlobalHandle(out)), sizeof(ANXFRAMEHEADER));
    DeleteAnxFrame(out);
}

// Uniform pixels as single literals, short runs, and runs too long for any
// code (escape form), in and around the shifted range.
BYTE Uniform(int x, int y)
{
    // Row 0 holds 120 pixels of 64, too long for any pair code, followed by 40 pixels of 63.
    if (y == 0) return BYTE(x < 120 ? 64 : 63);  // long run of 64: escape form
    if (y == 1) return BYTE(60 + (x % 40));  // singles 60..99
    // Runs of four alternate between 95, the last colour moved, and 96, the first one left alone.
    return BYTE(x % 8 < 4 ? 95 : 96);
}

TEST(SecondColourSet, MovesUniformColoursOfEveryCodeKindAndKeepsTheEscape)
{
    for (bool lineLiterals : {false, true}) {
        PANXFRAMEHEADER raw = RawFrame(160, 3, Uniform);
        Table t = BuildTable({raw}, lineLiterals);
        WORD shifted[256];
        // Coded with the original table and decoded with the shifted one, each colour in [64,96)
        // comes out 128 higher (64 + 32 = 96). Entry 0, the escape, must match the original.
        vimbra::ShiftFharleTable(t.t, shifted, 64, 32, 128);
        EXPECT_EQ(shifted[0], t.t[0]);
        PANXFRAMEHEADER coded = AnxFHARLEFrameLineByLine(raw, t.t, 160, 3);
        ASSERT_NE(coded, nullptr);
        PANXFRAMEHEADER out = AnxUnFHARLEFrame(coded, nullptr, shifted, nullptr, 0, 100, 0, 0, FALSE, ANX_DECODE_LINES);
        ASSERT_NE(out, nullptr);
        for (int y = 0; y < 3; ++y) {
            const std::vector<BYTE> row = Row(out, y);
            for (int x = 0; x < 160; ++x) {
                const BYTE src = Uniform(x, y);
                const BYTE want = src >= 64 && src < 96 ? BYTE(src + 128) : src;
                ASSERT_EQ(row[size_t(x)], want) << "x " << x << " y " << y << " literals " << lineLiterals;
            }
        }
        DeleteAnxFrame(out);
        DeleteAnxFrame(coded);
    }
}

TEST(SecondColourSet, EscapeInsideTheRangeStillDecodes)
{
    // A table whose escape is 70 (inside the moved range).
    WORD t[256];
    // Every entry is a literal of its own colour except entry 70, which doubles as the escape.
    for (int i = 0; i < 256; ++i) t[i] = WORD(0x100 + i);
    t[0] = 70;
    t[70] = 70;
    WORD shifted[256];
    vimbra::ShiftFharleTable(t, shifted, 64, 32, 128);
    // One line of 4 pixels: escape run of 3 x colour 80, then literal 90.
    std::vector<BYTE> bytes(sizeof(ANXFRAMEHEADER) + 8 + 5 + 16);
    auto* f = reinterpret_cast<PANXFRAMEHEADER>(bytes.data());
    f->cVersion = 4, f->cHeaderSize = 32, f->NumRects = 1, f->BufSize = 4, f->Compression = 1;
    f->cropRect = OLDRECT{0, 0, 3, 0};
    ANX_RECTS(f)[0] = OLDRECT{0, 0, 3, 0};
    // Line length 5, counting itself, then escape 70 with a run of 3 of colour 80, then the
    // literal 90.
    const BYTE codes[] = {5, 70, 3, 80, 90};
    std::memcpy(ANX_PIXELS(f), codes, sizeof codes);
    PANXFRAMEHEADER out = AnxUnFHARLEFrame(f, nullptr, shifted, nullptr, 0, 100, 0, 0, FALSE, ANX_DECODE_LINES);
    ASSERT_NE(out, nullptr);
    // 80 + 128 = 208 three times and 90 + 128 = 218: the escape byte 70 is still read as the
    // escape, not as a colour to move.
    EXPECT_EQ(Row(out, 0), (std::vector<BYTE>{208, 208, 208, 218}));
    DeleteAnxFrame(out);
}

}  // namespace
