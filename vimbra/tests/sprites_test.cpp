// The animation instance: sprite slots, images, anchors, invalidation,
// hit testing and the draw callback registry.
#include <vector>

#include "helpers.h"

using namespace vimbra_test;

namespace {

// Each test gets a fresh instance with a 640 x 480 off-screen canvas. Images made through Sprite
// are kept in owned_ and deleted in TearDown. Join settings are reset there too, so a test that
// sets the join overhead to 0 does not carry that into the next test.
class Sprites : public NoLeaks {
   protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE stops SetUp here if the base fixture's own SetUp failed, before
        // an instance is made.
        ASSERT_NO_FATAL_FAILURE(NoLeaks::SetUp());
        inst_ = InitAnimate();
        ASSERT_NE(inst_, nullptr);
        // The clipping and offset tests depend on this size. Their expected rectangles treat the
        // scene as 0..639 by 0..479, with right and bottom inclusive.
        ASSERT_EQ(MakeOffScreenDib(inst_, 640, 480), 0);
    }
    void TearDown() override
    {
        // The instance goes first and the DIBs after it. The instance's images point into these
        // DIBs: GetSpritePDib returns their bits.
        TerminateAnimate(inst_);
        for (PDIB dib : owned_) DeleteDIB(dib);
        // Restores the join overhead that several tests set to 0 with SetJoinRectOverhead.
        ResetJoinSettings();
        NoLeaks::TearDown();
    }
    // A shown sprite of a w x h image filled by f.
    int Sprite(int w, int h, BYTE colour, int x, int y, int depth)
    {
        // Every pixel gets the same colour index, so the whole sprite is one solid value.
        PDIB dib = MakeDib(w, h, [colour](int, int) { return colour; });
        owned_.push_back(dib);
        // Four steps in this order: make an image slot, make a sprite slot, attach the image to
        // the sprite, then show it top-left anchored at (x, y) and the given depth. Showing
        // invalidates its rectangle, so tests reset numRects before they measure.
        const int image = AddSpriteDib(inst_, dib);
        const int sprite = AddSprite(inst_);
        SetSpriteSpriteDib(inst_, sprite, image);
        ShowSprite(inst_, sprite, x, y, depth, ANCHOR_TOPLEFT);
        return sprite;
    }
    // Copies the instance's current invalid list, InvalidRect[0..numRects), so tests can count and
    // index it.
    std::vector<RECT> Invalid() const { return {inst_->InvalidRect, inst_->InvalidRect + inst_->numRects}; }

    ANIMLIBINST* inst_ = nullptr;
    std::vector<PDIB> owned_;
};

// Slots come out in order 0..511, and the 513th AddSprite gives -1. Deleting slot 7 frees it.
// Deleting it again, or deleting the out-of-range 512, gives -1. The next add reuses 7. Once every
// slot has been deleted, a further delete gives -2 instead of -1.
TEST_F(Sprites, FiveHundredAndTwelveSlotsAndAFreedSlotIsReused)
{
    for (int i = 0; i < MAX_SPRITES; ++i) ASSERT_EQ(AddSprite(inst_), i);
    EXPECT_EQ(AddSprite(inst_), -1);
    EXPECT_EQ(DeleteSprite(inst_, 7), 0);
    EXPECT_EQ(DeleteSprite(inst_, 7), -1);
    EXPECT_EQ(DeleteSprite(inst_, 512), -1);
    EXPECT_EQ(AddSprite(inst_), 7);
    for (int i = 0; i < MAX_SPRITES; ++i) DeleteSprite(inst_, i);
    EXPECT_EQ(DeleteSprite(inst_, 0), -2);
}

// Image slots follow the same pattern with 256 entries and accept a null DIB. Index 300 is out of
// range (-1), freed slot 9 is reused, and -2 comes back once no image slot is in use.
TEST_F(Sprites, TwoHundredAndFiftySixImages)
{
    for (int i = 0; i < MAX_SPRITE_DIBS; ++i) ASSERT_EQ(AddSpriteDib(inst_, nullptr), i);
    EXPECT_EQ(AddSpriteDib(inst_, nullptr), -1);
    EXPECT_EQ(DeleteSpriteDib(inst_, 300), -1);
    EXPECT_EQ(DeleteSpriteDib(inst_, 9), 0);
    EXPECT_EQ(AddSpriteDib(inst_, nullptr), 9);
    for (int i = 0; i < MAX_SPRITE_DIBS; ++i) DeleteSpriteDib(inst_, i);
    EXPECT_EQ(DeleteSpriteDib(inst_, 0), -2);
}

// Rectangles are inclusive, so right = left + w - 1. Take a 16x32 sprite at (100,100). CENTER
// gives left 100 - 8 = 92 and top 100 - 16 = 84. FEET keeps left 92 and puts the bottom at 103, so
// top = 103 - 31 = 72. For 15x9 centred, the halves truncate: 100 - 7 = 93, 100 - 4 = 96. Anchor
// value 7 yields the same rectangle as TOPLEFT.
TEST_F(Sprites, AnchorsPlaceTheRectangle)
{
    struct Case {
        int w, h, anchor;
        RECT rect;
    } cases[] = {
        {16, 32, ANCHOR_FEET, {92, 72, 107, 103}},
        {16, 32, ANCHOR_CENTER, {92, 84, 107, 115}},
        {16, 32, ANCHOR_TOPLEFT, {100, 100, 115, 131}},
        {15, 9, ANCHOR_CENTER, {93, 96, 107, 104}},
        {15, 9, 7, {100, 100, 114, 108}},
    };
    for (const Case& c : cases) {
        // The sprite is first shown at the origin and then re-shown at (100,100) with the case's
        // anchor, so each case also goes through a re-show.
        const int sprite = Sprite(c.w, c.h, 5, 0, 0, 10);
        ShowSprite(inst_, sprite, 100, 100, 10, c.anchor);
        RECT r{};
        GetSpriteRect(inst_, &r, sprite);
        EXPECT_TRUE(Same(r, c.rect)) << c.w << "x" << c.h << " anchor " << c.anchor << ": " << r.left << ","
                                     << r.top << "," << r.right << "," << r.bottom;
        int x, y, z;
        GetSpritePosition(inst_, sprite, &x, &y, &z);
        // Only the sum 100 + 100 + 10 is checked. The reported position is the requested point and
        // depth, whatever the anchor.
        EXPECT_EQ(x + y + z, 210);
    }
}

// A 10x10 sprite at (100,100) covers 100..109. Moving it to (104,102) touches 104..113 by
// 102..111. The two overlap, so one union {100,100,113,111} is listed. With the join overhead at
// 0, a far move lists the old and new rectangles separately.
TEST_F(Sprites, MovingInvalidatesTheUnionOrBothPlaces)
{
    const int sprite = Sprite(10, 10, 5, 100, 100, 10);
    // Clearing the list drops the rectangle from the initial show, so only the move's rectangles
    // are counted.
    inst_->numRects = 0;
    ShowSprite(inst_, sprite, 104, 102, 10, ANCHOR_TOPLEFT);
    ASSERT_EQ(Invalid().size(), 1u);
    EXPECT_TRUE(Same(Invalid()[0], RECT{100, 100, 113, 111}));

    SetJoinRectOverhead(0);
    inst_->numRects = 0;
    ShowSprite(inst_, sprite, 400, 300, 10, ANCHOR_TOPLEFT);
    ASSERT_EQ(Invalid().size(), 2u);
    EXPECT_TRUE(Same(Invalid()[0], RECT{104, 102, 113, 111}));
    EXPECT_TRUE(Same(Invalid()[1], RECT{400, 300, 409, 309}));

    // Placing and deleting invalidate nothing.
    inst_->numRects = 0;
    // SetSpritePosition moves without invalidating, and DeleteSprite removes without invalidating
    // either.
    SetSpritePosition(inst_, sprite, 10, 10, 10, ANCHOR_TOPLEFT);
    DeleteSprite(inst_, sprite);
    EXPECT_TRUE(Invalid().empty());
}

// HideSprite and UnHideSprite return TRUE only when the state actually changes. The repeated calls
// return FALSE and add no second rectangle. An invalid sprite index returns FALSE.
TEST_F(Sprites, HidingAndShowingAgainInvalidateTheRectangle)
{
    const int sprite = Sprite(8, 8, 5, 20, 20, 10);
    inst_->numRects = 0;
    EXPECT_TRUE(HideSprite(inst_, sprite));
    EXPECT_FALSE(HideSprite(inst_, sprite));
    ASSERT_EQ(Invalid().size(), 1u);
    inst_->numRects = 0;
    EXPECT_TRUE(UnHideSprite(inst_, sprite));
    EXPECT_FALSE(UnHideSprite(inst_, sprite));
    EXPECT_EQ(Invalid().size(), 1u);
    EXPECT_FALSE(HideSprite(inst_, -1));
}

// {700..800} lies right of 639, and {-50..-1} ends left of 0, so both are dropped entirely.
// {630,470,700,500} is clipped to the scene's inclusive edge 639/479.
TEST_F(Sprites, InvalidRectanglesAreClippedJoinedAndCapped)
{
    inst_->numRects = 0;
    MakeRectInvalid(inst_, 700, 10, 800, 20);  // wholly outside
    MakeRectInvalid(inst_, -50, -50, -1, 479);
    EXPECT_TRUE(Invalid().empty());
    MakeRectInvalid(inst_, 630, 470, 700, 500);
    ASSERT_EQ(Invalid().size(), 1u);
    EXPECT_TRUE(Same(Invalid()[0], RECT{630, 470, 639, 479}));

    // The default overhead joins near rectangles into the first listed.
    MakeRectInvalid(inst_, 600, 470, 610, 479);
    // {600..610} lies close enough to {630..639} under the default overhead that it widens the
    // existing entry rather than adding a second one.
    ASSERT_EQ(Invalid().size(), 1u);
    EXPECT_TRUE(Same(Invalid()[0], RECT{600, 470, 639, 479}));

    SetJoinRectOverhead(0);
    inst_->numRects = 0;
    // With overhead 0, 300 single-point rectangles 30 pixels apart stay separate. The list stops
    // at MAX_INVALID_RECTS. Its last entry comes from i = 255: (255 % 20) * 30 = 450 and (255 /
    // 20) * 30 = 360.
    for (int i = 0; i < 300; ++i)
        MakeRectInvalid(inst_, (i % 20) * 30, (i / 20) * 30, (i % 20) * 30, (i / 20) * 30);
    EXPECT_EQ(inst_->numRects, MAX_INVALID_RECTS);
    EXPECT_TRUE(Same(Invalid().back(), RECT{450, 360, 450, 360}));
}

// Rows -1 and 480 are outside the 480-row scene and are ignored, while 479 is accepted. Then 300
// more requests fill the list up to MAX_INVALID_SCANLINES and no further.
TEST_F(Sprites, ScanlinesStayInsideTheScene)
{
    MakeScanlineInvalid(inst_, -1);
    MakeScanlineInvalid(inst_, 480);
    MakeScanlineInvalid(inst_, 479);
    EXPECT_EQ(inst_->numInvalidScanlines, 1);
    for (int i = 0; i < 300; ++i) MakeScanlineInvalid(inst_, i);
    EXPECT_EQ(inst_->numInvalidScanlines, MAX_INVALID_SCANLINES);
}

// Smaller depth is nearer: the depth-100 sprite wins over the depth-500 one. Pixels of value 0 let
// the point fall through to the sprite behind. The right column x = 119 and the point x = 99 give
// no hit at all. On a miss, the out value is set to 0.
TEST_F(Sprites, HitTestingFindsTheNearestOpaquePixel)
{
    // A far opaque sprite under a near sprite with a transparent hole.
    const int far = Sprite(20, 20, 9, 100, 100, 500);
    // The hole is image pixels 5..9 in both axes, which puts it at scene points 105..109 once the
    // sprite is shown at (100,100).
    PDIB holed =
        MakeDib(20, 20, [](int x, int y) { return BYTE(x >= 5 && x < 10 && y >= 5 && y < 10 ? 0 : 3); });
    owned_.push_back(holed);
    const int nearSprite = AddSprite(inst_);
    SetSpriteSpriteDib(inst_, nearSprite, AddSpriteDib(inst_, holed));
    ShowSprite(inst_, nearSprite, 100, 100, 100, ANCHOR_TOPLEFT);
    // This sprite sits at the same place, at depth 32000. In every case here it is either behind
    // another opaque sprite or the point misses, so it is never returned.
    const int ghost = Sprite(20, 20, 4, 100, 100, 32000);  // never hit

    struct Case {
        int x, y;
        BOOL hit;
        int sprite;
    } cases[] = {{101, 101, TRUE, nearSprite},
                 {106, 106, TRUE, far},
                 {119, 110, FALSE, 0},
                 {99, 110, FALSE, 0},
                 {118, 118, TRUE, nearSprite}};
    for (const Case& c : cases) {
        // Starting at -5 shows that GetSpriteFromPoint writes the out value on a miss as well.
        int sprite = -5;
        EXPECT_EQ(GetSpriteFromPoint(inst_, c.x, c.y, &sprite), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(sprite, c.sprite) << c.x << "," << c.y;
    }
    // With the holed sprite hidden, the same point reaches the far sprite, so hidden sprites are
    // skipped by the hit test.
    HideSprite(inst_, nearSprite);
    int sprite = -1;
    EXPECT_TRUE(GetSpriteFromPoint(inst_, 101, 101, &sprite));
    EXPECT_EQ(sprite, far);
    (void)ghost;
}

TEST_F(Sprites, TemplatesAndCellImages)
{
    // The 32x16 sheet holds four 16x8 cells with values 1 + cellX + 2 * cellY. The cell at (16,8)
    // is therefore all 4.
    PDIB sheet = MakeDib(32, 16, [](int x, int y) { return BYTE(1 + x / 16 + 2 * (y / 8)); });
    owned_.push_back(sheet);
    const int slot = AddSpriteTemplate(inst_, sheet);
    ASSERT_EQ(slot, 0);
    // The cut image reports its cell size, 16x8, as 1608. Its pixel pointer is the sheet's bits
    // start, not an address offset to the cell.
    const int image = AddSpriteDibFromTemplate(inst_, slot, 16, 8, 16, 8);
    ASSERT_GE(image, 0);
    int w = 0, h = 0;
    GetDibSize(inst_, image, &w, &h);
    EXPECT_EQ(w * 100 + h, 1608);
    EXPECT_EQ(GetSpritePDib(inst_, image), DIB_BITS(sheet));
    // Only slot 0 has been filled so far, so template 1 is refused.
    EXPECT_EQ(AddSpriteDibFromTemplate(inst_, 1, 0, 0, 4, 4), -1);  // not below numTemplates
    DeleteSpriteTemplate(inst_, slot);
    EXPECT_EQ(AddSpriteDibFromTemplate(inst_, slot, 0, 0, 4, 4), -1);  // empty
    // After slot 0 is deleted, new templates land in slots 1 onward, not in the freed slot 0. Once
    // MAX_TEMPLATES is reached, both adding and opening give -1.
    for (int i = 1; i < MAX_TEMPLATES; ++i) EXPECT_EQ(AddSpriteTemplate(inst_, sheet), i);
    EXPECT_EQ(AddSpriteTemplate(inst_, sheet), -1);
    EXPECT_EQ(OpenSpriteTemplate(inst_, "missing.bmp"), -1);
}

TEST_F(Sprites, ClosingATemplateDetachesTheImagesCutFromIt)
{
    const std::string path = TempPath("sheet.bmp");
    PDIB sheet = MakeDib(8, 8, [](int, int) { return BYTE(6); });
    ASSERT_TRUE(WriteDIB(path.c_str(), sheet));
    // The sheet is freed right after it is written, so the template can only come from the file.
    DeleteDIB(sheet);
    const int slot = OpenSpriteTemplate(inst_, path.c_str());
    const int image = AddSpriteDibFromTemplate(inst_, slot, 0, 0, 8, 8);
    ASSERT_GE(image, 0);
    // After closing, images cut from the template have a null pixel pointer, while the image slot
    // itself remains.
    CloseSpriteTemplate(inst_, slot);
    EXPECT_EQ(GetSpritePDib(inst_, image), nullptr);
    // Slot 0 was just closed, yet this call returns slot 1 even though the file does not exist.
    EXPECT_EQ(OpenSpriteTemplate(inst_, "missing.bmp"), 1);  // the slot is taken all the same
}

// The frame is laid out as header, then one rectangle, then pixels. Inclusive rectangle 0
// {10,20,14,22} gives 14 - 10 + 1 = 5 by 22 - 20 + 1 = 3. The image's pixels are the bytes right
// after the rectangle table. A later rectangle {1,1,3,2} resizes it to 3x2, which is checked as
// 32.
TEST_F(Sprites, AnxFrameRectangleZeroBecomesTheImage)
{
    struct {
        ANXFRAMEHEADER h;
        OLDRECT r;
        BYTE pixels[8 * 3];
    } frame{};
    frame.h.cVersion = 4;
    frame.h.cHeaderSize = 32;
    frame.h.NumRects = 1;
    frame.r = OLDRECT{10, 20, 14, 22};
    const int image = AddSpriteDib(inst_, nullptr);
    SetSpriteDibFromAnxFrameRect0(inst_, image, &frame.h);
    int w, h;
    GetDibSize(inst_, image, &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(GetSpritePDib(inst_, image), frame.pixels);
    RECT part{1, 1, 3, 2};
    SetSpriteDibSizeFromRect(inst_, image, &part);
    GetDibSize(inst_, image, &w, &h);
    EXPECT_EQ(w * 10 + h, 32);
}

// Two functions with the same signature, so registry entries can be told apart by pointer. Both
// return 0.
int Callback(HDC, LPBITMAPINFOHEADER, LPBYTE, int, int, int, int, int, int, LPVOID)
{
    return 0;
}
int Other(HDC, LPBITMAPINFOHEADER, LPBYTE, int, int, int, int, int, int, LPVOID)
{
    return 0;
}

// A band of 100, 200 is refused with CB_BADBAND, while 32767/32767, 500/0 and 300/10 are accepted.
// Unregistering needs the same function and band, and a second try gives CB_NOTFOUND. Removal
// closes the gap, leaving 32767 then 300. A re-registered entry goes to the end, not into a sorted
// place. Once MAX_CALLBACKS is reached, registration gives CB_FULL until
// UnregisterAllDrawCallbacks empties the table.
TEST_F(Sprites, CallbackRegistryKeepsOrderAndCounts)
{
    EXPECT_EQ(RegisterDrawCallback(inst_, Callback, 100, 200, nullptr), CB_BADBAND);
    ASSERT_EQ(RegisterDrawCallback(inst_, Callback, 32767, 32767, nullptr), CB_OK);
    ASSERT_EQ(RegisterDrawCallback(inst_, Other, 500, 0, nullptr), CB_OK);
    ASSERT_EQ(RegisterDrawCallback(inst_, Callback, 300, 10, nullptr), CB_OK);
    EXPECT_EQ(UnregisterDrawCallback(inst_, Other, 500, 0), CB_OK);
    EXPECT_EQ(UnregisterDrawCallback(inst_, Other, 500, 0), CB_NOTFOUND);
    ASSERT_EQ(inst_->numCallbacks, 2u);
    EXPECT_EQ(inst_->callbacks[0].zBack, 32767);
    EXPECT_EQ(inst_->callbacks[1].zBack, 300);
    EXPECT_EQ(RegisterDrawCallback(inst_, Other, 500, 0, nullptr), CB_OK);
    EXPECT_EQ(inst_->callbacks[2].cb, &Other);

    while (inst_->numCallbacks < MAX_CALLBACKS) RegisterDrawCallback(inst_, Callback, 1, 1, nullptr);
    EXPECT_EQ(RegisterDrawCallback(inst_, Callback, 1, 1, nullptr), CB_FULL);
    EXPECT_EQ(UnregisterAllDrawCallbacks(inst_), CB_OK);
    // Cleared records are free again.
    for (int i = 0; i < MAX_CALLBACKS; ++i)
        ASSERT_EQ(RegisterDrawCallback(inst_, Other, 2, 1, nullptr), CB_OK) << i;
}

// The rectangle is shifted, never resized, to fit 0..639 by 0..479. {630,470,650,490} overshoots
// by 11 on both axes and moves to {619,459,639,479}. {-10,470,5,485} moves +10 across and -6 down.
// A rectangle already inside is unchanged.
TEST_F(Sprites, OffsetRectInsideBackgroundPullsItBackIn)
{
    struct Case {
        RECT in, out;
    } cases[] = {
        {{-10, -5, 20, 30}, {0, 0, 30, 35}},
        {{630, 470, 650, 490}, {619, 459, 639, 479}},
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
        {{-10, 470, 5, 485}, {0, 464, 15, 479}},
    };
    for (const Case& c : cases) {
        RECT r = c.in;
        OffsetRectInsideBackground(inst_, &r);
        EXPECT_TRUE(Same(r, c.out)) << c.in.left << "," << c.in.top << " -> " << r.left << "," << r.top;
    }
}

TEST_F(Sprites, BackgroundsSetTheSceneRectangle)
{
    PDIB bg = MakeDib(40, 30, [](int x, int y) { return BYTE(x ^ y); });
    ASSERT_TRUE(SetBackgroundFromPDIB(inst_, bg));  // adopted: freed with the instance
    // A 40x30 image gives an inclusive scene rectangle of 0..39 by 0..29. Setting it invalidates
    // one rectangle.
    EXPECT_TRUE(Same(inst_->rectBackground, RECT{0, 0, 39, 29}));
    ASSERT_EQ(Invalid().size(), 1u);
    EXPECT_EQ(SetBackgroundStretch(inst_, 2), 1);
    const std::string path = TempPath("bg.bmp");
    ASSERT_TRUE(WriteDIB(path.c_str(), bg));
    ASSERT_TRUE(SetBackgroundPlus(inst_, path.c_str(), 2));
    // With a factor of 2 the inclusive edges double, 39 * 2 = 78 and 29 * 2 = 58. The canvas
    // itself is 40 * 2 = 80 pixels wide.
    EXPECT_TRUE(Same(inst_->rectBackground, RECT{0, 0, 78, 58}));
    EXPECT_EQ(inst_->Canvas.bi.biWidth, 80);
    // Clearing first means the search can only match text written by the failing SetBackground
    // call.
    Headless::ClearDebugText();
    EXPECT_FALSE(SetBackground(inst_, "missing.bmp"));
    EXPECT_NE(Headless::DebugText().find("ANIMATE: SetBackground: OpenDIB() FAILED!"), std::string::npos);
    EXPECT_TRUE(SetBackgroundDibOnly(inst_, path.c_str(), FALSE));
    DeleteBackground(inst_);
    // Deleting the background leaves an empty scene rectangle and a null canvas device context.
    EXPECT_TRUE(DibIsRectEmpty(&inst_->rectBackground));
    EXPECT_EQ(inst_->Canvas.hWinGDC, nullptr);
}

}  // namespace
