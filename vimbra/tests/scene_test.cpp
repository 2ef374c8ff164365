// Scene painting on the headless screen, with the canvas in both row orders:
// composition, callback bands, paint calls, wipes, zoom, printing, clipping
// and the canvas error box.
#include <vector>

#include "helpers.h"
#include "palette.h"
#include "plat/headless_screen.h"

using namespace vimbra_test;

namespace {

constexpr int kW = 64, kH = 48;

// Background and sprite pixels use master colours that appear once in the
// palette, so the printing path's nearest-colour match gives them back.
BYTE Back(int x, int y)
{
    // An 8 x 8 checkerboard of entries 10 and 15.
    return BYTE((x / 8 + y / 8) % 2 ? 15 : 10);
}
BYTE SpritePixel(int x, int y)
{
    // Pixel (0, 0) is 0, which the scene treats as transparent. The other pixels cycle through
    // 224..231 along the diagonals.
    return BYTE(x == 0 && y == 0 ? 0 : 224 + (x + y) % 8);
}

// One callback call: its depth band, its exclusive rectangle, the canvas pixel at the rectangle's
// top-left when the call ran, and the headless clock.
struct Call {
    int zBack, zFore;
    RECT rect;
    BYTE canvasAtCorner;
    uint64_t micros;
};

struct Recorder {
    std::vector<Call> calls;
    BYTE fill = 0;  // non-zero: the callback paints its rectangle
};

int Record(HDC, LPBITMAPINFOHEADER bi, LPBYTE bits, int zBack, int zFore, int l, int t, int r, int b,
           LPVOID user)
{
    auto* rec = static_cast<Recorder*>(user);
    // A negative biHeight marks a top-down canvas, so the height is made positive and the sign is
    // passed on to the offset calculation.
    const int h = bi->biHeight < 0 ? -bi->biHeight : bi->biHeight;
    const BYTE corner = bits[GetPixelOffsetTopDown(l, t, bi->biWidth, h, bi->biHeight < 0)];
    rec->calls.push_back(Call{zBack, zFore, RECT{l, t, r, b}, corner, Headless::NowMicros()});
    if (rec->fill) {
        // The callback's right and bottom are one past the last pixel, so one is taken off each
        // before the fill.
        RECT inside{l, t, r - 1, b - 1};
        FillDIBRect(bi, bits, &inside, rec->fill);
    }
    return 0;
}

// Runs every test with the canvas bottom-up and top-down. The row order is set before InitAnimate
// creates the canvas, and one full paint runs before each test body.
class Scene : public NoLeaks, public ::testing::WithParamInterface<bool> {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(NoLeaks::SetUp());
        Headless::SetWinGBottomUp(GetParam());
        inst_ = InitAnimate();
        ASSERT_NE(inst_, nullptr);
        RGBQUAD table[256];
        for (int i = 0; i < 256; ++i) {
            const genlib::Rgb c = genlib::MasterPalette()[size_t(i)];
            table[i] = RGBQUAD{c.b, c.g, c.r, 0};
        }
        ColorsFromTable(inst_, table, 10, 245);
        CreateMasterPalette(inst_, 10, 245);
        ASSERT_TRUE(SetBackgroundFromPDIB(inst_, MakeDib(kW, kH, Back)));
        dc_ = GetDC(nullptr);
        SetPalette(inst_, dc_);
        PaintScene(inst_, dc_);
    }
    void TearDown() override
    {
        ReleaseDC(nullptr, dc_);
        TerminateAnimate(inst_);
        for (PDIB dib : owned_) DeleteDIB(dib);
        Headless::SetWinGBottomUp(false);
        ResetJoinSettings();
        NoLeaks::TearDown();
    }
    // Anchored at the top-left, so (x, y) is the sprite's first pixel. Its images are owned by the
    // fixture and freed at TearDown.
    int Sprite(int x, int y, int depth, int w = 8, int h = 6, BYTE (*f)(int, int) = SpritePixel)
    {
        PDIB dib = MakeDib(w, h, f);
        owned_.push_back(dib);
        const int sprite = AddSprite(inst_);
        SetSpriteSpriteDib(inst_, sprite, AddSpriteDib(inst_, dib));
        ShowSprite(inst_, sprite, x, y, depth, ANCHOR_TOPLEFT);
        return sprite;
    }
    // Invalid rectangles are inclusive, so the last pixel is kW - 1, kH - 1.
    void InvalidateAll() { MakeRectInvalid(inst_, 0, 0, kW - 1, kH - 1); }

    ANIMLIBINST* inst_ = nullptr;
    HDC dc_ = nullptr;
    std::vector<PDIB> owned_;
};

TEST_P(Scene, CanvasFollowsTheRecommendedRowOrder)
{
    EXPECT_EQ(inst_->Canvas.bi.biHeight < 0, !GetParam());
    EXPECT_EQ(inst_->Canvas.bTopDown, !GetParam());
}

TEST_P(Scene, BackgroundAndSpritesLandRightSideUp)
{
    Sprite(10, 12, 100);
    Sprite(60, 44, 100);  // partly outside the scene
    PaintScene(inst_, dc_);
    EXPECT_EQ(inst_->numRects, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            BYTE want = Back(x, y);
            // Where a sprite pixel is 0 the background shows through. The second sprite runs past
            // the scene's right and bottom edges.
            for (auto [sx, sy] : {std::pair{10, 12}, std::pair{60, 44}})
                if (x >= sx && x < sx + 8 && y >= sy && y < sy + 6 && SpritePixel(x - sx, y - sy))
                    want = SpritePixel(x - sx, y - sy);
            ASSERT_EQ(Headless::ScreenIndex(x, y), want) << x << "," << y;
        }
}

TEST_P(Scene, FieldCallbackRunsAfterTheBackgroundAndAgainAfterAFarthestSprite)
{
    Recorder rec;
    ASSERT_EQ(RegisterDrawCallback(inst_, Record, 32767, 32767, &rec), CB_OK);
    // With no join overhead the two distant rectangles stay separate, so the callback runs once
    // for each. Their inclusive 0..9 arrives as an exclusive 0..10.
    SetJoinRectOverhead(0);
    MakeRectInvalid(inst_, 0, 0, 9, 9);
    MakeRectInvalid(inst_, 30, 30, 39, 39);
    PaintScene(inst_, dc_);
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_TRUE(Same(rec.calls[0].rect, RECT{0, 0, 10, 10}));
    EXPECT_TRUE(Same(rec.calls[1].rect, RECT{30, 30, 40, 40}));
    for (const Call& c : rec.calls) {
        EXPECT_EQ(c.zBack, 32767);
        EXPECT_EQ(c.zFore, 32767);
        // The canvas already holds the background when the callback runs.
        EXPECT_EQ(c.canvasAtCorner, Back(c.rect.left, c.rect.top));
    }

    rec.calls.clear();
    Sprite(0, 0, 32767);  // its corner pixel is transparent: (1, 0) shows it
    Sprite(32, 32, 100);
    MakeRectInvalid(inst_, 0, 0, 9, 9);
    MakeRectInvalid(inst_, 30, 30, 39, 39);
    PaintScene(inst_, dc_);
    ASSERT_EQ(rec.calls.size(), 3u);
    // The farthest sprite overlaps only the first rectangle, so that rectangle gets a second call,
    // after the sprite, with the same bounds.
    EXPECT_TRUE(Same(rec.calls[0].rect, rec.calls[1].rect));
    EXPECT_TRUE(Same(rec.calls[2].rect, RECT{30, 30, 40, 40}));
}

TEST_P(Scene, CallbacksCoverFarthestSpritesOnlyInTheStandardComposer)
{
    Recorder rec;
    rec.fill = 77;
    RegisterDrawCallback(inst_, Record, 32767, 32767, &rec);
    Sprite(4, 4, 32767);
    Sprite(20, 4, 500);
    InvalidateAll();
    PaintScene(inst_, dc_);
    EXPECT_EQ(Headless::ScreenIndex(5, 5), 77);
    EXPECT_EQ(Headless::ScreenIndex(21, 5), SpritePixel(1, 1));
    // The fill covers the farthest sprite and open background. The sprite at depth 500 is drawn
    // after it and shows.
    EXPECT_EQ(Headless::ScreenIndex(40, 40), 77);

    InvalidateAll();
    PaintSceneStretchPlus(inst_, dc_, 1, 0, 0);
    // PaintSceneStretchPlus does not cover the farthest sprite with the callback's fill.
    EXPECT_EQ(Headless::ScreenIndex(5, 5), SpritePixel(1, 1));
    EXPECT_EQ(Headless::ScreenIndex(21, 5), SpritePixel(1, 1));
}

BYTE Ones(int, int)
{
    return 1;
}
BYTE Twos(int, int)
{
    return 2;
}
BYTE Threes(int, int)
{
    return 3;
}

TEST_P(Scene, DepthOrderAndSlotOrder)
{
    Sprite(10, 10, 100, 8, 6, Ones);
    Sprite(12, 10, 100, 8, 6, Twos);    // equal depth, higher slot: on top
    Sprite(10, 10, 900, 8, 6, Threes);  // farthest, in the last slot
    InvalidateAll();
    PaintScene(inst_, dc_);
    // At (11, 11) only slots 0 and 2 overlap, and depth 900 sorts behind 100. At (13, 11) the
    // equal-depth slot 1 is on top. At x = 18 only slot 1 reaches.
    EXPECT_EQ(Headless::ScreenIndex(11, 11), 1);
    EXPECT_EQ(Headless::ScreenIndex(13, 11), 2);
    EXPECT_EQ(Headless::ScreenIndex(18, 11), 2);

    SetSortMode(inst_, FALSE);  // slot order alone
    InvalidateAll();
    PaintScene(inst_, dc_);
    // Without sorting, the last slot draws last, whatever its depth.
    EXPECT_EQ(Headless::ScreenIndex(11, 11), 3);
    EXPECT_EQ(Headless::ScreenIndex(13, 11), 3);
    EXPECT_EQ(Headless::ScreenIndex(18, 11), 2);
}

TEST_P(Scene, PartialDepthLeavesTheBackgroundAndReachesDepthZero)
{
    Recorder rec;
    RegisterDrawCallback(inst_, Record, 0, 0, &rec);
    // Only the background picture changes. A screen still showing Back afterwards means the
    // background layer was not recomposed.
    FillDIBRect(inst_->pdibBackground, DIB_BITS(inst_->pdibBackground), &inst_->rectBackground, 5);
    Sprite(10, 10, 300);
    InvalidateAll();
    PaintScenePartialDepth(inst_, dc_, 200, 1000);
    EXPECT_EQ(Headless::ScreenIndex(30, 30), Back(30, 30));
    EXPECT_EQ(Headless::ScreenIndex(11, 11), SpritePixel(1, 1));
    ASSERT_EQ(rec.calls.size(), 1u);
    // The callback sits at depth 0, outside 200..1000, and it still runs once with zFore 0.
    EXPECT_EQ(rec.calls[0].zFore, 0);
    EXPECT_EQ(inst_->numRects, 0);
}

TEST_P(Scene, PaintSceneRectLeavesTheInvalidList)
{
    Recorder rec;
    RegisterDrawCallback(inst_, Record, 32767, 32767, &rec);
    MakeRectInvalid(inst_, 1, 1, 2, 2);
    RECT r{5, 5, 20, 20};
    PaintSceneRect(inst_, dc_, &r);
    PaintSceneRect(inst_, dc_, &r);
    EXPECT_EQ(rec.calls.size(), 2u);
    // Each call paints its own rectangle, so the callback runs twice. The pending invalid
    // rectangle at 1..2 stays listed.
    EXPECT_EQ(inst_->numRects, 1);
}

TEST_P(Scene, DeletedImagesAreNotDrawn)
{
    const int sprite = Sprite(10, 10, 100);
    DeleteSpriteDib(inst_, inst_->SpriteArray[sprite].iDib);
    InvalidateAll();
    PaintScene(inst_, dc_);
    EXPECT_EQ(Headless::ScreenIndex(11, 11), Back(11, 11));
}

TEST_P(Scene, RectanglesBeyondCanvasAndBackgroundAreClipped)
{
    Sprite(60, 40, 100);
    RECT huge{-20, -30, 900, 700};
    // The rectangle reaches far past the canvas on every side and is clipped without raising an
    // error box.
    PaintSceneRect(inst_, dc_, &huge);
    EXPECT_EQ(Headless::ScreenIndex(61, 41), SpritePixel(1, 1));
    EXPECT_EQ(Headless::ScreenIndex(0, 0), Back(0, 0));
    EXPECT_TRUE(Headless::MessageBoxes().empty());

    // A canvas larger than its background, painted at an offset past its end.
    ASSERT_EQ(MakeOffScreenDib(inst_, 100, 80), 0);
    MakeRectInvalid(inst_, 0, 0, 99, 79);
    PaintSceneStretchPlus(inst_, dc_, 1, 30, 20);
    EXPECT_EQ(Headless::ScreenIndex(0, 0), Back(30, 20));
    // With the offset 30, 20, screen (33, 27) is background (63, 47), the last pixel before the 64
    // x 48 background ends.
    EXPECT_EQ(Headless::ScreenIndex(33, 27), Back(63, 47));
    MakeRectInvalid(inst_, 0, 0, 99, 79);
    PaintSceneStretchPlus(inst_, dc_, 1, -500, 9000);
    EXPECT_TRUE(Headless::MessageBoxes().empty());
}

TEST_P(Scene, ZoomedPaintingDoublesEveryPixel)
{
    Sprite(10, 10, 100);
    InvalidateAll();
    PaintSceneStretch(inst_, dc_, 2);
    for (int y = 0; y < 2 * kH; y += 3)
        for (int x = 0; x < 2 * kW; x += 3) {
            const BYTE want = Headless::ScreenIndex(x, y);
            // Scene pixel (x / 2, y / 2) fills each 2 x 2 block on screen. Only every third pixel
            // in each direction is sampled.
            if (x / 2 >= 10 && x / 2 < 18 && y / 2 >= 10 && y / 2 < 16 && SpritePixel(x / 2 - 10, y / 2 - 10))
                ASSERT_EQ(want, SpritePixel(x / 2 - 10, y / 2 - 10)) << x << "," << y;
            else
                ASSERT_EQ(want, Back(x / 2, y / 2)) << x << "," << y;
        }
}

TEST_P(Scene, DoubledBackgroundFillsTwoByTwoBlocks)
{
    ASSERT_EQ(MakeOffScreenDib(inst_, 2 * kW, 2 * kH), 0);
    SetBackgroundStretch(inst_, 2);
    MakeRectInvalid(inst_, 0, 0, 2 * kW - 1, 2 * kH - 1);
    PaintSceneStretchPlus(inst_, dc_, 1, 0, 0);
    for (int y = 0; y < 2 * kH; ++y)
        for (int x = 0; x < 2 * kW; ++x)
            ASSERT_EQ(Headless::ScreenIndex(x, y), Back(x / 2, y / 2)) << x << "," << y;
}

TEST_P(Scene, PrintingGivesTheSamePixelsAsTheCanvasBlit)
{
    Sprite(20, 20, 100);
    InvalidateAll();
    PaintScene(inst_, dc_);
    const std::vector<BYTE> blitted = Headless::ScreenIndices();
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT all{0, 0, 640, 480};
    // The black stock brush leaves entry 0 on the headless screen, which is the expected value
    // outside the printed part.
    FillRect(dc_, &all, black);
    EnablePrinter(inst_, TRUE);
    RECT part{3, 5, 40, 30};
    PaintSceneRect(inst_, dc_, &part);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 3 && x <= 40 && y >= 5 && y <= 30;
            // The rectangle is inclusive, 3..40 by 5..30. The screen rows are 640 pixels apart.
            ASSERT_EQ(Headless::ScreenIndex(x, y), inside ? blitted[size_t(y * 640 + x)] : 0)
                << x << "," << y;
        }
}

TEST_P(Scene, WipesRevealTheFirstRectangleInStripsTwentyFiveMillisecondsApart)
{
    struct Case {
        int kind;
        std::vector<RECT> strips;  // exclusive, as the callbacks see them
    } cases[] = {
        {SFX_BOTTOM_TO_TOP, {{2, 6, 9, 12}, {2, 1, 9, 7}, {2, 0, 9, 2}}},
        {SFX_TOP_TO_BOTTOM, {{2, 0, 9, 6}, {2, 5, 9, 11}, {2, 10, 9, 12}}},
        {SFX_LEFT_TO_RIGHT, {{2, 0, 8, 12}, {7, 0, 9, 12}}},
        {SFX_RIGHT_TO_LEFT, {{3, 0, 9, 12}, {2, 0, 4, 12}}},
    };
    SetJoinRectOverhead(0);
    for (const Case& c : cases) {
        Recorder rec;
        RegisterDrawCallback(inst_, Record, 0, 0, &rec);
        MakeRectInvalid(inst_, 2, 0, 8, 11);
        MakeRectInvalid(inst_, 50, 40, 60, 45);
        PaintSceneSFX(inst_, dc_, c.kind);
        EXPECT_EQ(inst_->numRects, 0);
        ASSERT_EQ(rec.calls.size(), c.strips.size()) << "kind " << c.kind;
        for (size_t i = 0; i < c.strips.size(); ++i) {
            const RECT& r = rec.calls[i].rect;
            EXPECT_TRUE(Same(r, c.strips[i])) << "kind " << c.kind << " strip " << i << ": " << r.left << ","
                                              << r.top << "," << r.right << "," << r.bottom;
            if (i > 0) {
                // Each read of the clock moves it 10 microseconds; the wait starts one read late.
                EXPECT_GE(rec.calls[i].micros - rec.calls[i - 1].micros, 25000u - 10u);
            }
        }
        // The callback holds this iteration's recorder, which goes out of scope, so it is
        // unregistered before the next case registers a new one.
        UnregisterAllDrawCallbacks(inst_);
    }
}

TEST_P(Scene, DebugOutlinesAreTracedAndErasedByTheNextPaint)
{
    SetDebugInvalidRects(inst_, TRUE);
    const std::vector<BYTE> before = Headless::ScreenIndices();
    Headless::ClearDebugText();
    MakeRectInvalid(inst_, 4, 4, 20, 12);
    PaintScene(inst_, dc_);
    // The debug trace prints the rectangle with inclusive bounds, just as it was made invalid.
    EXPECT_NE(Headless::DebugText().find("Rect: 0  (4,4,20,12)\r\n"), std::string::npos);
    EXPECT_NE(Headless::ScreenIndices(), before);  // the outline shows
    MakeRectInvalid(inst_, 40, 30, 41, 31);
    PaintScene(inst_, dc_);
    // Any later paint removes the outline, even one whose own rectangle lies elsewhere.
    EXPECT_EQ(Headless::ScreenIndex(4, 4), Back(4, 4));  // erased
}

INSTANTIATE_TEST_SUITE_P(BothRowOrders, Scene, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BottomUp" : "TopDown"; });

TEST(Canvas, AFailingBlitShowsItsBoxOnceNotOnEveryPaint)
{
    ANIMLIBINST* inst = InitAnimate();  // no canvas yet
    HDC dc = GetDC(nullptr);
    RECT r{0, 0, 9, 9};
    Headless::ClearDebugText();
    PaintSceneRect(inst, dc, &r);
    PaintSceneRect(inst, dc, &r);
    const auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "CANVAS");
    // Without a canvas the blit fails. Two failing paints give only one box, with an error 1
    // message ending in CRLF.
    EXPECT_EQ(boxes[0].text.rfind("Canvas error 1 at line ", 0), 0u);
    EXPECT_EQ(boxes[0].text.substr(boxes[0].text.size() - 2), "\r\n");
    EXPECT_EQ(boxes[0].flags & MB_ICONMASK, UINT(MB_ICONSTOP));
    // Every failure still reaches the debugger.
    const std::string text = Headless::DebugText();
    // Different first and last positions mean the message went to the debugger twice.
    EXPECT_NE(text.find("Canvas error 1"), text.rfind("Canvas error 1"));
    // Once the canvas exists the blits work, and a later failure shows again.
    ASSERT_EQ(MakeOffScreenDib(inst, 16, 16), 0);
    PaintSceneRect(inst, dc, &r);
    EXPECT_EQ(Headless::MessageBoxes().size(), 1u);
    // After a successful blit, a failure with no DC raises a box again.
    PaintSceneRect(inst, nullptr, &r);
    EXPECT_EQ(Headless::MessageBoxes().size(), 2u);
    ReleaseDC(nullptr, dc);
    TerminateAnimate(inst);
}

TEST(Canvas, MakingTwiceReusesTheContextAndReplacesTheBitmap)
{
    ANIMLIBINST* inst = InitAnimate();
    ASSERT_EQ(MakeOffScreenDib(inst, 32, 16), 0);
    HDC first = inst->Canvas.hWinGDC;
    HBITMAP bitmap = inst->Canvas.hWinGBitmap;
    ASSERT_EQ(MakeOffScreenDib(inst, 40, 20), 0);
    EXPECT_EQ(inst->Canvas.hWinGDC, first);
    EXPECT_NE(inst->Canvas.hWinGBitmap, bitmap);
    // Type 0 means the old bitmap handle no longer exists.
    EXPECT_EQ(GetObjectType(bitmap), 0u);  // deleted
    EXPECT_EQ(inst->Canvas.bi.biWidth, 40);
    // A zero width is refused and returns 1.
    EXPECT_EQ(MakeOffScreenDib(inst, 0, 20), 1);
    EXPECT_EQ(EnableManualDoubling(TRUE), 0);
    TerminateAnimate(inst);
}

}  // namespace
