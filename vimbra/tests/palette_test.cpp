// The master palette on the headless screen: realising, fades, X-ray,
// cycling and scrolling, read back from the hardware palette.
#include <cstring>

#include "helpers.h"
#include "palette.h"
#include "plat/headless_screen.h"

using namespace vimbra_test;

namespace {

// RGBQUAD stores its bytes blue, green, red, so the master colour's fields are swapped into that
// order, with the reserved byte left zero.
RGBQUAD Quad(const genlib::Rgb& c) { return RGBQUAD{c.b, c.g, c.r, 0}; }

// Plain ints with a defaulted equality, so colours read from the hardware palette, from RGBQUADs
// and from literal expectations all compare directly in gtest assertions.
struct Rgb3 {
    int r, g, b;
    bool operator==(const Rgb3&) const = default;
};
// Lets gtest print a mismatched colour as "r,g,b" in its failure message.
std::ostream& operator<<(std::ostream& o, const Rgb3& c) { return o << c.r << "," << c.g << "," << c.b; }

Rgb3 Hardware(int i)
{
    // Reads what the headless display actually shows for entry i, after any realising, fade, cycle
    // or scroll has reached it.
    const PALETTEENTRY e = Headless::HardwarePalette()[size_t(i)];
    return {e.peRed, e.peGreen, e.peBlue};
}

Rgb3 Of(const RGBQUAD& q) { return {q.rgbRed, q.rgbGreen, q.rgbBlue}; }
// The expected colour of entry i, sent through Quad and Of so that it crosses the same channel
// swap as the colours under test.
Rgb3 Master(int i) { return Of(Quad(genlib::MasterPalette()[size_t(i)])); }

// Each test starts from a 64 x 48 canvas, entries 10..245 loaded from the master table, a master
// palette built over that range and realised into the screen DC. The steps run in that order:
// colours are loaded before the palette is created, and the palette is realised last.
class Palette : public NoLeaks {
protected:
    void SetUp() override
    {
        // The block count is taken before InitAnimate, so TearDown's comparison covers every
        // global block the instance and the test allocate.
        ASSERT_NO_FATAL_FAILURE(NoLeaks::SetUp());
        for (int i = 0; i < 256; ++i) table_[i] = Quad(genlib::MasterPalette()[size_t(i)]);
        inst_ = InitAnimate();
        ASSERT_NE(inst_, nullptr);
        ASSERT_EQ(MakeOffScreenDib(inst_, 64, 48), 0);
        ColorsFromTable(inst_, table_, 10, 245);
        ASSERT_NE(CreateMasterPalette(inst_, 10, 245), nullptr);
        dc_ = GetDC(nullptr);
        ASSERT_NE(dc_, nullptr);
        SetPalette(inst_, dc_);
    }
    // The DC is released and the instance terminated before NoLeaks counts blocks; otherwise the
    // instance's own blocks would be reported as leaks.
    void TearDown() override
    {
        ReleaseDC(nullptr, dc_);
        TerminateAnimate(inst_);
        NoLeaks::TearDown();
    }
    RGBQUAD table_[256];
    ANIMLIBINST* inst_ = nullptr;
    HDC dc_ = nullptr;
};

TEST_F(Palette, RealizingShowsTheProgramsColoursAndKeepsTheStatics)
{
    // Statics 0..9 and 246..255 match the master as well, so realising keeps them and does not
    // overwrite them.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Hardware(i), Master(i)) << i;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Of(inst_->Canvas.PalColors[i]), Master(i)) << i;
    EXPECT_EQ(MasterPalette(inst_), inst_->Canvas.hPalette);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(MasterPalette(inst_), 0, 256, e), 256u);
    EXPECT_EQ(e[9].peFlags, 0);
    // Only the program's range 10..245 is flagged for animation; entries 9 and 246, just outside
    // it, carry no flags. The 20 reserved are the ten static entries at each end.
    EXPECT_EQ(e[10].peFlags, PC_RESERVED | PC_NOCOLLAPSE);
    EXPECT_EQ(e[246].peFlags, 0);
    EXPECT_EQ(NumColorsReserved(inst_), 20);
}

TEST_F(Palette, ColorsFromTableClampsItsRange)
{
    RGBQUAD grey[256];
    for (int i = 0; i < 256; ++i) grey[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    // The range -5..300 is clamped to 0..255, so every entry takes its grey. The reversed range
    // 40..30 on the next call copies nothing, which leaves entry 35 grey.
    ColorsFromTable(inst_, grey, -5, 300);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Of(inst_->PalColors[i]), (Rgb3{i, i, i})) << i;
    ColorsFromTable(inst_, table_, 40, 30);  // nothing
    EXPECT_EQ(Of(inst_->PalColors[35]), (Rgb3{35, 35, 35}));
    Headless::ClearDebugText();
    ColorsFromBI(inst_, nullptr, 10, 245);
    EXPECT_EQ(Headless::DebugText(), "ANIMATE: NULL parm in ColorsFromBI\r\n");
}

TEST_F(Palette, FadesReachTheScreenWithoutRepainting)
{
    const std::vector<BYTE> screen = Headless::ScreenIndices();
    SetBlacknessFade(inst_, FALSE);
    EXPECT_EQ(inst_->FadeNum, 0);
    // A fade started at its dark end blackens only 10..245 on the hardware. Entry 9 stays lit.
    for (int i = 10; i <= 245; ++i) ASSERT_EQ(Hardware(i), (Rgb3{0, 0, 0})) << i;
    EXPECT_EQ(Hardware(9), Master(9));
    for (int step = 1; step <= 15; ++step) {
        EXPECT_TRUE(FadeBlacknessScene(inst_, TRUE)) << step;
        if (step == 1) {
            // Entry 61 is 255,120,0 in the master. At step 1 of 15 each channel is scaled by 1/15
            // with integer division: 255/15 = 17, 120/15 = 8.
            EXPECT_EQ(Hardware(61), (Rgb3{17, 8, 0}));  // 255,120,0 at 1/15
        }
    }
    EXPECT_FALSE(FadeBlacknessScene(inst_, TRUE));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Hardware(i), Master(i)) << i;
    // Only palette entries changed; the pixel indices on screen are identical, so no repaint took
    // place.
    EXPECT_EQ(Headless::ScreenIndices(), screen);
    // The master copy is what fades return to: untouched by them.
    EXPECT_EQ(Of(inst_->PalColors[61]), Master(61));
}

TEST_F(Palette, LimitedFadeTouchesOnlyItsRange)
{
    // The limits are inclusive: 100 and 110 are both faded, while 99 and 111 keep their master
    // colours.
    SetBlacknessFadeLimited(inst_, FALSE, 100, 110);
    EXPECT_EQ(Hardware(99), Master(99));
    EXPECT_EQ(Hardware(100), (Rgb3{0, 0, 0}));
    EXPECT_EQ(Hardware(111), Master(111));
    SetBlacknessFadeLimited(inst_, TRUE, 100, 110);
    EXPECT_EQ(inst_->FadeNum, 15);
    EXPECT_EQ(Hardware(105), Master(105));
}

TEST_F(Palette, CyclingRotatesTheRangeByOnePlace)
{
    const Rgb3 a = Master(10), b = Master(11), c = Master(12);
    // A left rotation of three entries: 10 takes 11's colour, 11 takes 12's, and 12 wraps round to
    // take 10's.
    CyclePalette(inst_, 10, 12);
    EXPECT_EQ(Hardware(10), b);
    EXPECT_EQ(Hardware(11), c);
    EXPECT_EQ(Hardware(12), a);
    EXPECT_EQ(Of(inst_->PalColors[12]), a);  // later fades use the cycled colours
    EXPECT_EQ(Hardware(13), Master(13));
    struct Case {
        int first, last;
    } refused[] = {{-1, 12}, {250, 256}, {12, 12}, {12, 10}};
    for (const Case& r : refused) {
        CyclePalette(inst_, r.first, r.last);
        EXPECT_EQ(Hardware(10), b) << r.first << ".." << r.last;
        EXPECT_EQ(Hardware(255), Master(255));
    }
}

TEST_F(Palette, XrayCrossFadesBetweenTwoSetsInSixteenths)
{
    RGBQUAD sets[30];
    for (int i = 0; i < 15; ++i) {
        sets[i] = RGBQUAD{0, 0, BYTE(16 * i), 0};        // set A: reds
        sets[15 + i] = RGBQUAD{BYTE(16 * i), 0, 0, 0};   // set B: blues
    }
    SetXrayFade(inst_, sets, TRUE);
    EXPECT_EQ(inst_->FadeNum, 15);
    EXPECT_FALSE(FadeXrayScene(inst_, TRUE));
    ASSERT_TRUE(FadeXrayScene(inst_, FALSE));  // level 14
    // Entry 10 + 15 j + i mixes B[j] and A[i].
    EXPECT_EQ(Hardware(10 + 15 * 2 + 3), (Rgb3{48 * 1 / 16, 0, 32 * 14 / 16}));
    while (FadeXrayScene(inst_, FALSE)) {
    }
    EXPECT_EQ(inst_->FadeNum, 0);
    // At level 0, A carries 15/16 and B nothing, so red is 48 * 15 / 16 = 45. Sixteenths never
    // give back the full 48.
    EXPECT_EQ(Hardware(10 + 15 * 2 + 3), (Rgb3{48 * 15 / 16, 0, 0}));
    EXPECT_EQ(Hardware(235), Master(235));  // 225 entries from 10 only
}

TEST_F(Palette, RedirectAndAddColorChangeTheShownTable)
{
    RedirectColor(inst_, 20, 30);
    // The redirect changes only the shown table. The master copy keeps entry 20's own colour, so
    // fades still start from it.
    EXPECT_EQ(Of(inst_->Canvas.PalColors[20]), Master(30));
    EXPECT_EQ(Of(inst_->PalColors[20]), Master(20));
    RGBQUAD pink{200, 100, 250, 0};
    AddColor(inst_, 21, &pink);
    // The RGBQUAD is blue 200, green 100, red 250, and it reads back as r,g,b = 250,100,200.
    EXPECT_EQ(Of(inst_->PalColors[21]), (Rgb3{250, 100, 200}));
    AddColor(inst_, 256, &pink);  // ignored
    // An out-of-range index and a negative target only have to pass without a crash; nothing else
    // is checked.
    RedirectColor(inst_, -1, 3);
}

TEST_F(Palette, AdoptedPaletteBecomesTheMasterCopy)
{
    struct {
        WORD version, count;
        PALETTEENTRY e[256];
    } lp{0x300, 256, {}};
    for (int i = 0; i < 256; ++i) lp.e[i] = PALETTEENTRY{BYTE(i), 7, BYTE(255 - i), 0};
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    EXPECT_EQ(SetAnimPalette(inst_, pal), 256);
    EXPECT_EQ(MasterPalette(inst_), pal);
    EXPECT_EQ(Of(inst_->PalColors[40]), (Rgb3{40, 7, 215}));
    UINT realized = 99;
    SetPaletteEx(inst_, dc_, &realized);
    EXPECT_EQ(Hardware(40), (Rgb3{40, 7, 215}));
}

TEST_F(Palette, ScrollingDibNamesOneEntryPerCellPixel)
{
    struct Case {
        int w, h, nx, ny;
        bool made;
    } cases[] = {{16, 16, 2, 2, false}, {15, 15, 2, 2, true}, {236, 1, 1, 1, true}, {237, 1, 1, 1, false},
                 {0, 5, 2, 2, false},   {5, 5, 0, 1, false}};
    for (const Case& c : cases) {
        PDIB dib = CreateScrollingDIB(inst_, c.w, c.h, c.nx, c.ny);
        EXPECT_EQ(dib != nullptr, c.made) << c.w << "x" << c.h;
        DeleteDIB(dib);
    }
    PDIB dib = CreateScrollingDIB(inst_, 15, 15, 2, 2);
    // The DIB tiles nx by ny cells: 15 * 2 = 30 in each direction.
    EXPECT_EQ(dib->biWidth, 30);
    EXPECT_EQ(dib->biHeight, 30);
    // Pixel (x, y) names 10 + 15 * (y mod 15) + (x mod 15). For (16, 1) that is 10 + 15 + 1 = 26.
    EXPECT_EQ(Pixel(dib, 16, 1), 26);
    EXPECT_EQ(Pixel(dib, 29, 29), 10 + 14 * 15 + 14);
    DeleteDIB(dib);
}

TEST_F(Palette, ScrollingMovesThePictureThroughThePalette)
{
    // A 3 x 2 picture whose pixel values name colours with distinct reds.
    PDIB pic = MakeDib(3, 2, [](int x, int y) { return BYTE(1 + x + 3 * y); });
    // Entries 0..6 get reds 100..106, so the red channel of a shown entry tells which picture
    // pixel value it came from.
    for (int i = 0; i < 7; ++i) DIB_COLORS(pic)[i] = RGBQUAD{0, 0, BYTE(100 + i), 0};
    PDIB cells = CreateScrollingDIB(inst_, 3, 2, 4, 4);
    ScrollPaletteFromDIB(inst_, 0, 0, pic);
    // Unscrolled, the cell pixel (x, y) shows the picture pixel (x, y).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Hardware(Pixel(cells, x, y)).r, 100 + Pixel(pic, x, y));
    ScrollPaletteFromDIB(inst_, 1, 0, pic);
    // Scrolled right by one.
    EXPECT_EQ(Hardware(Pixel(cells, 1, 0)).r, 100 + Pixel(pic, 0, 0));
    // The scroll wraps within the 3-pixel width: cell column 0 takes picture column 2.
    EXPECT_EQ(Hardware(Pixel(cells, 0, 0)).r, 100 + Pixel(pic, 2, 0));
    DeleteDIB(cells);
    DeleteDIB(pic);
}

TEST_F(Palette, ScrollingRefusesPicturesThatDoNotFitTheFreeEntries)
{
    PDIB big = CreateDIB(16, 16);  // 256 entries from 10 would run past the table
    std::memset(DIB_COLORS(big), 0x55, 1024);
    ScrollPaletteFromDIB(inst_, 0, 0, big);
    for (int i = 10; i < 256; ++i) ASSERT_EQ(Hardware(i), Master(i)) << i;
    big->biWidth = 0;  // no pixels: nothing to divide by
    // A zero width must be refused before any division by it takes place.
    ScrollPaletteFromDIB(inst_, 3, 3, big);
    big->biWidth = 16;
    DeleteDIB(big);
    EXPECT_EQ(Hardware(10), Master(10));
}

}  // namespace
