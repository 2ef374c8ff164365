/*
 * Unit tests for the generator library: glyph designs, table-driven maths, CRC-32 and SHA-256, the
 * seeded generator, shape and text drawing, and the BMP, ICO, WAVE, RIFF and AVI writers. The
 * writer tests read fields straight from the returned bytes at fixed offsets with U32At and Tag.
 * They therefore pin the exact byte layout rather than round-tripping it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "detmath.h"
#include "glyphs.h"
#include "image.h"
#include "sha256.h"
#include "writers.h"

using namespace genlib;

namespace {

// Little-endian 32-bit read; at + 3 must lie inside d.
uint32_t U32At(const std::vector<uint8_t>& d, size_t at)
{
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

// The four bytes at `at` as a string, for matching chunk and form identifiers; at + 4 must not
// pass the end.
std::string Tag(const std::vector<uint8_t>& d, size_t at)
{
    return std::string(reinterpret_cast<const char*>(d.data()) + at, 4);
}

}  // namespace

TEST(GlyphDesign, EveryPrintableCharacterHasADesign)
{
    std::string fault;
    ASSERT_TRUE(GlyphDesignsValid(&fault)) << fault;
    for (int c = 33; c <= 126; ++c) EXPECT_FALSE(GlyphOf(static_cast<unsigned char>(c)).Empty()) << char(c);
    EXPECT_TRUE(GlyphOf(' ').Empty());
    // The sampled codes outside the printable range fall back to the '?' design, compared across
    // all eight rows.
    for (int c : {0, 127, 200, 255}) EXPECT_EQ(std::memcmp(GlyphOf(static_cast<unsigned char>(c)).rows, GlyphOf('?').rows, 8), 0);
    // Capitals fill the body rows and leave the descender row; 'g' uses it.
    EXPECT_EQ(GlyphOf('A').rows[0], 0b01110);
    EXPECT_EQ(GlyphOf('A').rows[7], 0);
    EXPECT_NE(GlyphOf('g').rows[7], 0);
    EXPECT_EQ(DigitOf('8').rows[3], 0b111);
    EXPECT_EQ(DigitOf('1').rows[0], 0b001);
}

TEST(DetMath, TableSineFollowsTheCircle)
{
    EXPECT_EQ(SinTurn(0), 0.0);
    // The assertions treat the argument as a fraction of a full turn in 2^32 steps, so quarter,
    // half and three-quarter turns must come out exact.
    EXPECT_EQ(SinTurn(0x40000000u), 1.0);
    EXPECT_EQ(SinTurn(0x80000000u), 0.0);
    EXPECT_EQ(SinTurn(0xC0000000u), -1.0);
    for (double a : {0.1, 0.5, 1.0, 2.0, 3.0, 4.5, -1.2, 10.0}) {
        EXPECT_NEAR(Sin(a), std::sin(a), 1e-6) << a;
        EXPECT_NEAR(Cos(a), std::cos(a), 1e-6) << a;
    }
}

TEST(DetMath, ExpAndLevels)
{
    for (double x : {-10.0, -1.0, 0.0, 0.5, 1.0, 3.0}) EXPECT_NEAR(Exp(x) / std::exp(x), 1.0, 1e-14) << x;
    // An amplitude ratio of 10^(-6.0206 / 20) is one half to within the tolerance.
    EXPECT_NEAR(DbToGain(-6.0206), 0.5, 1e-4);
    // Halves round away from zero in both directions, while -2.49 still rounds toward zero.
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(-2.49), -2);
}

TEST(Checksums, KnownDigests)
{
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Sha256Hex("", 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(Sha256Hex(two.data(), two.size()), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    Sha256 pieces;
    std::string million(1000000, 'a');
    // 777 is not a multiple of the 64-byte block, so pieces straddle blocks and exercise buffering
    // between Add calls. 1287 full pieces leave a final one-byte piece.
    for (size_t at = 0; at < million.size(); at += 777) pieces.Add(million.data() + at, std::min<size_t>(777, million.size() - at));
    EXPECT_EQ(pieces.FinishHex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Seeded, XorshiftFromItsSeed)
{
    Seeded s(1);
    // Pins the first output from seed 1, so any change to the generator or its seeding fails here.
    EXPECT_EQ(s.Next(), 270369u);
    // Two generators from the same name must give the same sequence, and Between must stay within
    // both bounds inclusive.
    Seeded a = Seeded::FromName("grunt01.wav"), b = Seeded::FromName("grunt01.wav");
    for (int i = 0; i < 100; ++i) {
        int v = a.Between(3, 7);
        EXPECT_EQ(v, b.Between(3, 7));
        EXPECT_TRUE(v >= 3 && v <= 7);
    }
}

TEST(Image, ShapesCoverPixelCentres)
{
    Image im(10, 8, 0);
    // A pixel is lit only when its centre lies inside. Centres x + 0.5 in 1-5 and y + 0.5 in 1-4
    // give columns 1-4 and rows 1-3, 12 pixels. Pixel (5, 1) has its centre at 5.5 and stays
    // clear.
    im.FillPolygon({{1, 1}, {5, 1}, {5, 4}, {1, 4}}, 7);  // a 4 x 3 rectangle
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) lit += im.Get(x, y) == 7;
    EXPECT_EQ(lit, 12);
    EXPECT_EQ(im.Get(1, 1), 7);
    EXPECT_EQ(im.Get(5, 1), 0);

    Image e(9, 9, 0);
    // The circle must be point-symmetric on the 9 x 9 grid. The centre of (4, 0) is 4 from the
    // middle and so inside, while corner (0, 0) is about 5.66 away and outside.
    e.FillEllipse(4.5, 4.5, 4.5, 4.5, 1);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(e.Get(x, y), e.Get(8 - x, 8 - y));
    EXPECT_EQ(e.Get(4, 0), 1);
    EXPECT_EQ(e.Get(0, 0), 0);

    Image h = im.Halved();
    EXPECT_EQ(h.Width(), 5);
    // Source pixel (2, 2) lies in the rectangle's interior, so halved pixel (1, 1) must keep index
    // 7.
    EXPECT_EQ(h.Get(1, 1), im.Get(2, 2));
    im.FillRect(-5, -5, 100, 6, 9);  // clipped to row 0
    // The fill runs past both sides, and the last column shows it still reaches the right edge.
    EXPECT_EQ(im.Get(9, 0), 9);
}

TEST(Image, TextIsTheDotDesignAtScale)
{
    TextStyle st{2, 3, 1, 26, 27};
    EXPECT_EQ(TextWidth("AB", st), 2 * 12 - 2 + 1);
    Image im(40, 30, 0);
    DrawText(im, "I", 0, 0, st);
    // 'I' row 0 is ".###.": columns 1-3 at two pixels a dot, thickened by 1.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(im.Get(x, 0), x >= 2 && x <= 8 ? 26 : 0) << x;
    EXPECT_EQ(im.Get(9, 1), 27);  // the shadow shows to the lower right
}

TEST(Writers, BmpIsBottomUpWithPaddedRows)
{
    Image im(3, 2, 0);
    im.Set(0, 0, 11);  // top-left
    im.Set(2, 1, 22);  // bottom-right
    std::vector<uint8_t> f = BmpFile(im, MasterPalette());
    // The 1078 bytes of headers and colour table are followed by two rows of 3 pixels, each padded
    // to 4 bytes.
    ASSERT_EQ(f.size(), 1078u + 2 * 4);
    EXPECT_EQ(Tag(f, 0).substr(0, 2), "BM");
    EXPECT_EQ(U32At(f, 2), f.size());
    EXPECT_EQ(U32At(f, 10), 1078u);
    EXPECT_EQ(U32At(f, 14), 40u);
    // Offset 46 is the colours-used field: the 14-byte file header plus 32 bytes into the info
    // header.
    EXPECT_EQ(U32At(f, 18 + 28), 256u);  // colours used
    // Table entries start at 54 and take four bytes each, stored blue, green, red, so +2 of entry
    // 26 is its red.
    EXPECT_EQ(f[54 + 26 * 4 + 2], MasterPalette()[26].r);
    EXPECT_EQ(f[1078 + 2], 22);      // first stored row is the bottom one
    // The second stored row, 4 bytes on, is the top row.
    EXPECT_EQ(f[1078 + 4 + 0], 11);
    EXPECT_EQ(f[1078 + 3], 0);       // padding
}

TEST(Writers, IconMasksIndexZero)
{
    Image im(32, 32, 5);
    im.Set(0, 31, 0);
    std::vector<uint8_t> f = IcoFile({im}, MasterPalette());
    ASSERT_GE(f.size(), 22u);
    EXPECT_EQ(f[4], 1);
    // The first directory entry starts at 6, and its image offset lies 12 bytes into it.
    uint32_t off = U32At(f, 18);
    EXPECT_EQ(U32At(f, off + 8), 64u);  // height counts colour and mask rows
    // The mask follows the 40-byte header, the 1024-byte table and 32 rows of 32 pixel bytes; each
    // mask row is 4 bytes.
    size_t mask = off + 40 + 1024 + 32 * 32;
    EXPECT_EQ(f[mask], 0x80);  // bottom row first: (0, 31) is transparent
    // The next mask row, y = 30, has no index-0 pixels.
    EXPECT_EQ(f[mask + 4], 0);
}

TEST(Writers, WaveAndVideoChunks)
{
    std::vector<uint8_t> w = WaveFile(22050, {1, -2, 3});
    // 44 bytes of RIFF, fmt and data headers, plus three 16-bit samples.
    ASSERT_EQ(w.size(), 44u + 6);
    EXPECT_EQ(Tag(w, 0), "RIFF");
    EXPECT_EQ(U32At(w, 4), w.size() - 8);
    EXPECT_EQ(Tag(w, 8), "WAVE");
    EXPECT_EQ(Tag(w, 12), "fmt ");
    EXPECT_EQ(U32At(w, 24), 22050u);
    EXPECT_EQ(U32At(w, 28), 44100u);
    EXPECT_EQ(Tag(w, 36), "data");
    EXPECT_EQ(U32At(w, 40), 6u);
    // The second sample, -2, starts at 46 and is stored little-endian as FE FF.
    EXPECT_EQ(w[46], 0xFE);

    RiffWriter odd;
    odd.BeginList("RIFF", "TEST");
    odd.Chunk("abcd", {1, 2, 3});
    std::vector<uint8_t> r = odd.Finish();
    EXPECT_EQ(r.size(), 12u + 8 + 4);  // three bytes padded to four
    // The size field records the 3 data bytes, not the padded 4.
    EXPECT_EQ(U32At(r, 16), 3u);

    AviClip clip;
    clip.width = 5;
    clip.height = 2;
    clip.microsecondsPerFrame = 83333;
    clip.rate = 12;
    clip.frames = {Image(5, 2, 1), Image(5, 2, 2)};
    std::vector<uint8_t> a = AviFile(clip, MasterPalette());
    EXPECT_EQ(Tag(a, 8), "AVI ");
    EXPECT_EQ(U32At(a, 4), a.size() - 8);
    // The index names each frame by its offset from the "movi" type.
    size_t movi = 0;
    for (size_t i = 0; i + 4 < a.size(); ++i)
        if (Tag(a, i) == "movi") {
            movi = i;
            break;
        }
    ASSERT_GT(movi, 0u);
    // idx1 ends the file: an 8-byte header and two 16-byte entries, with no pad since 32 is even.
    size_t idx = a.size() - 8 - 32;
    ASSERT_EQ(Tag(a, idx), "idx1");
    for (int k = 0; k < 2; ++k) {
        // Each entry holds id, flags, offset and size, so +8 reads the offset.
        uint32_t off = U32At(a, idx + 8 + 16 * size_t(k) + 8);
        EXPECT_EQ(Tag(a, movi + off), "00db");
        // Stride(5) is 8, so each 5 x 2 frame is 16 bytes.
        EXPECT_EQ(U32At(a, movi + off + 4), 16u);
        EXPECT_EQ(a[movi + off + 8], k + 1);
    }
}
