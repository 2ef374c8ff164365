// The player display: modes and their switches, objects and painting,
// directions, cameras, the flat background and the export table.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "dispint.h"
#include "menfixture.h"
#include "plat/headless.h"
#include "plat/windows.h"
#include "vimbra/palette.h"
#include "vimbra/projector.h"

namespace {

using menfixture::DataDir;
using menfixture::InDirectory;

// The request flags every object of a display made by Make starts with.
constexpr DWORD kShowWithShadow = DREQ_DISP_SHOW | DREQ_DISP_SHADOW_ON;

// Fails a test that leaves global blocks behind.
class Display : public ::testing::Test {
protected:
    // Building the data folder here makes its one-time creation happen before the live block count
    // is taken. Resetting the start frames makes every test read the shared table from its first
    // entry.
    void SetUp() override
    {
        DataDir::Path();
        ResetStartFrames();
        before_ = Headless::LiveBlocks().size();
    }
    // Destroys each display made through Make before comparing the block count, so only blocks the
    // test itself left behind count as a leak.
    void TearDown() override
    {
        for (DISPLAY* d : made_) DestroyDisp(d);
        EXPECT_EQ(Headless::LiveBlocks().size(), before_) << "global blocks leaked";
    }
    // The data folder is the current directory only while InitDisp runs, because a drawing display
    // reads its files from the current directory. Each display gets 23 objects, indices 0 to 22,
    // and the tests use 22 as the ball.
    DISPLAY* Make(int mode, int type = DISPBG_FIELD, int w = 640, int h = 480)
    {
        InDirectory in(DataDir::Path());
        DISPLAY* d = InitDisp(w, h, type, mode);
        if (d) {
            made_.push_back(d);
            EXPECT_EQ(InitDispObjects(d, 23, kShowWithShadow), 1);
        }
        return d;
    }
    // Paints all 23 objects the given number of times and returns the frame that the last result
    // table holds for one object.
    static int Paint(DISPLAY* d, int object, int times = 1)
    {
        DISPLAYRESULT* r = nullptr;
        for (int i = 0; i < times; ++i) PaintDispObjects(d, 0, 23, &r);
        return DRES_FRAME(r[object].wAnimFrame);
    }

    // Displays created by Make, all destroyed in TearDown.
    std::vector<DISPLAY*> made_;
    // Live global blocks counted at SetUp.
    size_t before_ = 0;
};

// ---- Direction arithmetic ----------------------------------------------------
TEST(Directions, FromObjectToCamera)
{
    // Directions run 0 to 255 round the circle, with 0 towards -y and 64 towards +x. Points that
    // coincide give -1. For 500,500 the code finds v 100, then n = 32 - 128 = -96, which wraps to
    // 160 and is returned as 256 - 160 = 96.
    struct Case {
        int x2, y2, want;
    } cases[] = {{0, -500, 0}, {500, 0, 64}, {500, 500, 96}, {0, 500, 128}, {-500, 0, 192}, {0, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(DirectionFromPoints(0, 0, c.x2, c.y2), c.want) << c.x2 << "," << c.y2;
}

// Traced for 48,47,32,8: the step is 32 and the plain sector is 64. The offset from 64 is -16, so
// the boundary is 48 and the neighbour is 32. The previous sector is 32 and 48 lies within one
// unit of the boundary, so 32 is kept.
TEST(Directions, SectorBoundaryHysteresis)
{
    struct Case {
        int a, b, c, k, want;
    } cases[] = {
        {48, 47, 32, 8, 32},   // one unit over the boundary: the old sector stays
        {49, 48, 32, 8, 32},   // still within one unit
        {50, 49, 32, 8, 64},   // beyond it
        {48, 48, 32, 8, 64},   // standing still takes the plain sector
        {48, 44, 32, 8, 64},   // a jump takes the plain sector
        {47, 48, 64, 8, 64},   // back down over the same boundary
        {240, 239, 224, 8, 224},  // the boundary next to direction 0 from below
        {16, 15, 0, 8, 0},        // and from above
        {48, 47, 16, 8, 64},      // a previous sector of another direction count is not kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuantizeDirection(c.a, c.b, c.c, c.k), c.want) << c.a << " " << c.b << " " << c.c;
}

// With b equal to a and c -1, hysteresis never applies. 160 in 8 sectors gives 96, mirrored,
// because the sector is above 128. 128 itself is not mirrored. 200 in 16 sectors quantizes to 208
// and is shown as 48, mirrored.
TEST(Directions, MirroredSequences)
{
    struct Case {
        int a, k, want, mirror;
    } cases[] = {{0, 8, 0, 0}, {160, 8, 96, 1}, {128, 8, 128, 0}, {224, 8, 32, 1}, {200, 16, 48, 1}};
    for (const Case& c : cases) {
        int mirror = -1;
        EXPECT_EQ(MirrorDirection(c.a, c.a, -1, c.k, &mirror), c.want) << c.a;
        EXPECT_EQ(mirror, c.mirror) << c.a;
    }
}

// ---- Counting frames (mode 2) ------------------------------------------------
TEST_F(Display, CountingDisplayDrawsNothingAndKeepsNoInstance)
{
    // A counting display has no instance, yet updating, invalidating and painting still succeed,
    // and the results still name the animation set.
    DISPLAY* d = Make(DISPMODE_COUNTING);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->pInst, nullptr);
    UpdateDisp(d, nullptr, nullptr);
    DispInvalidateRect(d, nullptr);
    SetDispObject(d, 3, 19, 0, 0, 0, 0, 0);
    DISPLAYRESULT* r = nullptr;
    EXPECT_EQ(PaintDispObjects(d, 0, 23, &r), 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(DRES_ANIMATION(r[3].wAnimFrame), 19);
}

// Each case uses a fresh display and sets the object again before each paint. Animation 4 has 7
// frames: seven paints reach frame 6, the last, and an eighth wraps to 0. Animation 50 has no
// frames in the table.
TEST_F(Display, FramesAdvanceHoldStopAndLoop)
{
    struct Case {
        const char* name;
        int animation;
        DWORD requests;
        int paints;
        int frame;
        bool last;
    } cases[] = {
        {"restart at 0, then advance", 19, 0, 3, 2, false},
        {"loops after the last frame", 4, 0, 8, 0, false},  // 7 frames
        {"on the last frame", 4, 0, 7, 6, true},
        {"stops at the last frame", 4, DREQ_DISP_STOP_AT_LAST_ON, 20, 6, true},
        {"holds its frame", 19, DREQ_DISP_HOLD_ON, 5, 0, false},
        {"one frame fewer", 4, DREQ_DISP_FRAME_FEWER_ON | DREQ_DISP_STOP_AT_LAST_ON, 20, 5, true},
        {"an animation without frames stays on frame 0", 50, 0, 3, 0, false},
    };
    for (const Case& c : cases) {
        DISPLAY* d = Make(DISPMODE_COUNTING);
        DISPLAYRESULT* r = nullptr;
        for (int i = 0; i < c.paints; ++i) {
            SetDispObject(d, 5, c.animation, 0, 0, 0, 0, c.requests);
            PaintDispObjects(d, 0, 23, &r);
        }
        EXPECT_EQ(DRES_FRAME(r[5].wAnimFrame), c.frame) << c.name;
        EXPECT_EQ(r[5].dwStatus == DRES_LAST_FRAME, c.last) << c.name;
        // The stored frame stays non-negative even for an animation with no frames, or with one
        // frame fewer.
        EXPECT_GE(d->pObjects[5].nFrame, 0) << c.name;
    }
}

// Animation 1 takes its first frame from the shared start table, so three runners start at 1, 3
// and 8, and each paint advances them once. Object 7 on animation 19 reaches frame 4 after five
// paints, a change of facing keeps counting, and a change of team restarts at 0.
TEST_F(Display, RunningStartsSpreadAndTeamChangeRestarts)
{
    DISPLAY* d = Make(DISPMODE_COUNTING);
    for (int i = 0; i < 3; ++i) SetDispObject(d, i, 1, 0, 0, 0, 0, 0);
    DISPLAYRESULT* r = nullptr;
    PaintDispObjects(d, 0, 3, &r);
    // Start frames 1, 3 and 8 from the shared table, each advanced once.
    EXPECT_EQ(DRES_FRAME(r[0].wAnimFrame), 2);
    EXPECT_EQ(DRES_FRAME(r[1].wAnimFrame), 4);
    EXPECT_EQ(DRES_FRAME(r[2].wAnimFrame), 9);

    SetDispObject(d, 7, 19, 0, 0, 0, 0, 0);
    EXPECT_EQ(Paint(d, 7, 5), 4);
    SetDispObject(d, 7, 19, 0, 0, 0, 8, 0);
    EXPECT_EQ(Paint(d, 7), 5) << "a turn keeps the movement going";
    d->pObjects[7].nTeam = 1;
    SetDispObject(d, 7, 19, 0, 0, 0, 16, 0);
    EXPECT_EQ(Paint(d, 7), 0) << "another team's sequence starts from its first frame";
}

TEST_F(Display, HiddenObjectsReportNoAnimation)
{
    DISPLAY* d = Make(DISPMODE_COUNTING);
    // SetDispObject returns the object's flags, and a hidden object has DOF_SHOWN clear.
    EXPECT_EQ(SetDispObject(d, 2, 19, 0, 0, 0, 0, DREQ_DISP_HIDE) & DOF_SHOWN, 0u);
    DISPLAYRESULT* r = nullptr;
    PaintDispObjects(d, 0, 23, &r);
    EXPECT_EQ(r[2].dwStatus, 0u);
    EXPECT_EQ(r[2].wAnimFrame, DRES_NO_ANIMATION);
}

// Each refused call leaves the display as it was: the object index must lie in 0..22, a refused
// mode or view returns 0, and a null camera keeps the display's own camera.
TEST_F(Display, RefusesOutOfRangeInput)
{
    DISPLAY* d = Make(DISPMODE_COUNTING);
    EXPECT_EQ(SetDispObject(d, 23, 0, 0, 0, 0, 0, 1), 0u);
    EXPECT_EQ(SetDispObject(d, -1, 0, 0, 0, 0, 0, 1), 0u);
    EXPECT_EQ(SetDispObjectNumOnJersey(d, 3, 100, 1), 0);
    EXPECT_EQ(d->pObjects[3].nNumber, 0);
    EXPECT_EQ(SetDispObjectShadowType(d, 3, 7), -1);
    EXPECT_EQ(DispSetMode(d, 3, 640, 480, 0), 0);
    EXPECT_EQ(d->nMode, DISPMODE_COUNTING);
    EXPECT_EQ(InitDisp(640, 480, DISPBG_FIELD, 0), nullptr);
    EXPECT_EQ(SetDispView(d, 3, 640, 480), 0);
    EXPECT_EQ(DispSetCamera(d, nullptr), 0);
    EXPECT_EQ(d->pCamera, &d->Camera);
}

// ---- Drawing (mode 1) -----------------------------------------------------------
TEST_F(Display, DrawingDisplayLoadsBothSets)
{
    // A drawing display keeps an instance, the two animation sets the fixture writes, and a scene
    // for the field background.
    DISPLAY* d = Make(DISPMODE_DRAWING);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->pInst, nullptr);
    EXPECT_EQ(d->nAnimSets, 2);
    EXPECT_NE(d->pBackground, nullptr);
    // Drawn sequences have the counting table's frames.
    struct Case {
        int animation, frames;
    } cases[] = {{19, 34}, {17, 32}, {4, 7}, {14, 15}, {87, 14}, {0, 1}};
    for (const Case& c : cases) {
        SetDispObject(d, 1, c.animation, 0, 0, 0, 5, 0);
        Paint(d, 1);
        EXPECT_EQ(d->pObjects[1].nFrameCount, c.frames) << c.animation;
    }
}

// With an empty folder as the current directory, the animation files cannot be found and InitDisp
// returns null.
TEST_F(Display, MissingAnimationFileGivesNoDisplay)
{
    auto empty = std::filesystem::temp_directory_path() / "pellan32_empty";
    std::filesystem::create_directories(empty);
    InDirectory in(empty.string());
    EXPECT_EQ(InitDisp(320, 240, DISPBG_FIELD, DISPMODE_DRAWING), nullptr);
}

// Object 4 is given a jersey number, a shadow type and animation 2 before the switch to counting.
// Switching back at 400 x 300 must attach the shadow marker again at once and leave the sequence
// itself to the next paint.
TEST_F(Display, SwitchingToDrawingRestoresNumbersShadowsAndSequences)
{
    DISPLAY* d = Make(DISPMODE_DRAWING);
    ASSERT_NE(d, nullptr);
    SetDispObjectNumOnJersey(d, 4, 27, 1);
    SetDispObjectShadowType(d, 4, 3);
    SetDispObject(d, 4, 2, 0, 0, 0, 0, 0);
    Paint(d, 4);
    ASSERT_EQ(DispSetMode(d, DISPMODE_COUNTING, 640, 480, 0), 1);
    EXPECT_EQ(d->pInst, nullptr);
    EXPECT_EQ(d->pObjects[4].nAnimObject, -1);
    EXPECT_EQ(d->nBackgroundType, DISPBG_FIELD);
    Paint(d, 4, 3);

    {
        InDirectory in(DataDir::Path());
        ASSERT_EQ(DispSetMode(d, DISPMODE_DRAWING, 400, 300, 0), 1);
    }
    ASSERT_NE(d->pInst, nullptr);
    EXPECT_EQ(d->nWidth, 400);
    const DISPLAYOBJECT& o = d->pObjects[4];
    EXPECT_EQ(o.idAnim, ANIMID_NONE);
    // The star sequences the fixture writes have 8 frames each.
    EXPECT_EQ(FrameCount(d->pInst, d->pShadows[4].nAnimObject), 8) << "the marker is attached again";
    Paint(d, 4);
    EXPECT_EQ(o.nFrameCount, 18) << "the next paint attaches the sequence";
    // Setting a new number returns the previous one, so 27 shows that the number survived both
    // switches.
    EXPECT_EQ(SetAnimObjectPlayerNumber(d->pInst, o.nAnimObject, 5, TRUE), 27) << "the number came back";
}

// After a failed switch the mode, background and objects are as they were, no block of the attempt
// remains, and the third paint of animation 19 continues at frame 2.
TEST_F(Display, FailedSwitchToDrawingStaysCounting)
{
    DISPLAY* d = Make(DISPMODE_COUNTING);
    SetDispObject(d, 0, 19, 0, 0, 0, 0, 0);
    Paint(d, 0, 2);
    const size_t blocks = Headless::LiveBlocks().size();
    auto empty = std::filesystem::temp_directory_path() / "pellan32_empty";
    std::filesystem::create_directories(empty);
    {
        InDirectory in(empty.string());
        EXPECT_EQ(DispSetMode(d, DISPMODE_DRAWING, 640, 480, 0), 0);
    }
    EXPECT_EQ(d->nMode, DISPMODE_COUNTING);
    EXPECT_EQ(d->pInst, nullptr);
    EXPECT_EQ(d->nBackgroundType, DISPBG_FIELD);
    EXPECT_EQ(d->pObjects[0].nAnimObject, -1);
    EXPECT_EQ(Headless::LiveBlocks().size(), blocks) << "nothing of the attempt is left";
    EXPECT_EQ(Paint(d, 0), 2) << "the counting goes on";
    InDirectory in(DataDir::Path());
    EXPECT_EQ(DispSetMode(d, DISPMODE_DRAWING, 640, 480, 0), 1);
}

// A canvas of 200000 x 200000 cannot be made. The size and render rectangle keep their old values,
// with right 319 for width 320, and the error code the test expects is set. A later valid size
// still works.
TEST_F(Display, CanvasThatCannotGrowKeepsTheOldSize)
{
    DISPLAY* d = Make(DISPMODE_DRAWING, DISPBG_FIELD, 320, 240);
    SetLastError(0);
    EXPECT_EQ(SetDispSize(d, 200000, 200000), 0);
    EXPECT_EQ(GetLastError(), 0x20000002u);
    EXPECT_EQ(d->nWidth, 320);
    EXPECT_EQ(d->Camera.RenderRect.right, 319);
    EXPECT_EQ(SetDispSize(d, 400, 300), 1);
    EXPECT_EQ(d->Camera.RenderRect.bottom, 299);
}

// Setting the same view type keeps the scene object, and DISPBG_NONE drops it. The palette call
// copies 236 entries starting at 10, so entries 10 to 245 take the table's blue values while 9 and
// 246 keep theirs.
TEST_F(Display, ViewChangesAndPalette)
{
    DISPLAY* d = Make(DISPMODE_DRAWING);
    void* scene = d->pBackground;
    EXPECT_EQ(SetDispView(d, DISPBG_FIELD, 640, 480), 1);
    EXPECT_EQ(d->pBackground, scene) << "the same type keeps its scene";
    EXPECT_EQ(SetDispView(d, DISPBG_NONE, 640, 480), 1);
    EXPECT_EQ(d->pBackground, nullptr) << "no background keeps no scene";

    RGBQUAD table[256];
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{BYTE(i), 1, 2, 0};
    const RGBQUAD before9 = d->pInst->PalColors[9], before246 = d->pInst->PalColors[246];
    DispSetPaletteColors(d, table, 10, 236);
    EXPECT_EQ(d->pInst->PalColors[10].rgbBlue, 10);
    EXPECT_EQ(d->pInst->PalColors[245].rgbBlue, 245);
    EXPECT_EQ(d->pInst->PalColors[9].rgbBlue, before9.rgbBlue);
    EXPECT_EQ(d->pInst->PalColors[246].rgbBlue, before246.rgbBlue);
}

// Switching between the two flat types keeps the loaded picture and only changes the stretch ratio
// and the scale to 2. The scroll that follows is never negative.
TEST_F(Display, FlatBackgroundCentresAndSwitchesStretch)
{
    InDirectory in(DataDir::Path());
    DISPLAY* d = Make(DISPMODE_DRAWING, DISPBG_FLAT, 400, 300);
    ASSERT_NE(d, nullptr);
    auto* bg = static_cast<FLATBACKGROUND*>(d->pBackground);
    ResizeFlatBackground(bg, 400, 300);
    EXPECT_EQ(bg->xOrigin, -200);
    EXPECT_EQ(bg->yOrigin, -150);
    PDIB picture = d->pInst->pdibBackground;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(SetDispView(d, DISPBG_FLAT_DOUBLE, 400, 300), 1);
    EXPECT_EQ(d->pInst->pdibBackground, picture);
    EXPECT_EQ(d->pInst->BGStretchRatio, 2);
    EXPECT_EQ(d->nScale, 2);
    int x = 0, y = 0;
    UpdateFlatScroll(bg, &x, &y);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
}

// Without field1.bmp in the current directory, the flat view is refused.
TEST_F(Display, FlatBackgroundWithoutItsPictureIsRefused)
{
    DISPLAY* d = Make(DISPMODE_DRAWING);
    auto empty = std::filesystem::temp_directory_path() / "pellan32_empty";
    std::filesystem::create_directories(empty);
    InDirectory in(empty.string());
    EXPECT_EQ(SetDispView(d, DISPBG_FLAT, 640, 480), 0);
}

// ---- Projection ------------------------------------------------------------------
class Projection : public Display {
protected:
    // A lent camera on the -y side looking along +y at the origin with the
    // given magnification.
    DISPLAY* Lent(double magnification)
    {
        // Each call makes a new drawing display and lends it cam_, so cam_ must outlive the
        // display's use in the test.
        DISPLAY* d = Make(DISPMODE_DRAWING);
        cam_ = CAMERA{};
        cam_.Xcamera = 0, cam_.Ycamera = -2000, cam_.Zcamera = 0;
        cam_.RenderRect = RECT{0, 0, 639, 479};
        cam_.Magnification = magnification;
        EXPECT_EQ(DispSetCamera(d, &cam_), 1);
        return d;
    }
    // Height in pixels of the DIB that the object's sprite currently shows.
    static int SpriteHeight(DISPLAY* d, int object)
    {
        int w = 0, h = 0;
        GetDibSize(d->pInst, GetSpriteDib(d->pInst, d->pObjects[object].nAnimObject), &w, &h);
        return h;
    }
    // Reads the visible flag of the sprite behind the object's animation object.
    static bool Visible(DISPLAY* d, int object)
    {
        return d->pInst->SpriteArray[GetSprite(d->pInst, d->pObjects[object].nAnimObject)].bVisible != FALSE;
    }
    CAMERA cam_{};
};

TEST_F(Projection, BallIsAQuarterLargerUpToFullSize)
{
    struct Case {
        double magnification;
        int player, ball;
    } cases[] = {{0.4, 40, 50}, {0.9, 90, 100}, {2.0, 100, 100}};
    for (const Case& c : cases) {
        DISPLAY* d = Lent(c.magnification);
        SetDispObject(d, 0, 0, 0, 0, 0, 0, 0);
        SetDispObject(d, 22, 1, 0, 0, 0, 0, 0);
        Paint(d, 0);
        EXPECT_NEAR(SpriteHeight(d, 0), c.player, 1) << c.magnification;
        EXPECT_NEAR(SpriteHeight(d, 22), c.ball, 1) << c.magnification;
    }
}

// An object 200000 units beyond the camera is drawn at 5 pixels, 5 percent of the figure. y -2500
// lies behind the camera at y -2000.
TEST_F(Projection, FarObjectsAtFivePercentAndObjectsBehindTheCameraHidden)
{
    DISPLAY* d = Lent(1.0);
    SetDispObject(d, 0, 0, 0, 200000, 0, 0, 0);
    SetDispObject(d, 1, 0, 0, -2500, 0, 0, 0);
    SetDispObject(d, 2, 0, 0, 0, 0, 0, 0);
    Paint(d, 0);
    EXPECT_EQ(SpriteHeight(d, 0), 5);
    EXPECT_FALSE(Visible(d, 1)) << "behind the camera";
    EXPECT_TRUE(Visible(d, 2));
}

// A camera under the field sees the players from below: it draws none.
TEST_F(Projection, CameraUnderTheFieldDrawsNoSprite)
{
    // Moving the lent cam_ and setting it again places the camera 300 units below the field.
    DISPLAY* d = Lent(1.0);
    cam_.Zcamera = -300;
    ASSERT_EQ(DispSetCamera(d, &cam_), 1);
    SetDispObject(d, 2, 0, 0, 0, 0, 0, 0);
    Paint(d, 0);
    EXPECT_FALSE(Visible(d, 2));
}

// Each case is checked after painting twice. Facing 20 gives a relative direction of 160, which is
// shown as the mirrored 96. Animation 9 keeps 160 unmirrored. Running uses 16 directions, so
// facing 2 selects 16.
TEST_F(Projection, FacingChoosesSequenceAndMirror)
{
    DISPLAY* d = Lent(1.0);
    struct Case {
        int animation, facing;
        ANIMID id;
        int mirror;
    } cases[] = {
        {0, 0, MAKE_ANIMID(2, 0, 0), 0},    // facing the camera
        {0, 20, MAKE_ANIMID(2, 0, 96), 1},  // relative direction 160
        {50, 0, MAKE_ANIMID(2, 0, 0), 0},   // shown standing
        {9, 20, MAKE_ANIMID(2, 9, 160), 0}, // thrown with the right arm: never mirrored
        {1, 2, MAKE_ANIMID(2, 1, 16), 0},   // running: 16 directions
    };
    for (const Case& c : cases) {
        SetDispObject(d, 6, c.animation, 0, 0, 0, c.facing, 0);
        Paint(d, 6);
        Paint(d, 6);
        EXPECT_EQ(d->pObjects[6].idAnim, c.id) << c.animation << " " << c.facing;
        EXPECT_EQ(d->pObjects[6].bMirror, c.mirror) << c.animation << " " << c.facing;
    }
}

// ---- Cameras ------------------------------------------------------------------------
TEST_F(Display, OwnCameraFollowsTheBallAverage)
{
    // The ball moves 10 units a frame for 11 updates, ending at 100, and the target lags 35 behind
    // at 65. Eight more updates with the ball still let the target reach 100. Place 8 sets the
    // camera height to 12000, and place 9 is refused.
    DISPLAY* d = Make(DISPMODE_COUNTING);
    DispSetCameraLocation(d, 0);
    for (int k = 0; k <= 10; ++k) {
        SetDispObject(d, 22, 1, 0, 10 * k, 40, 0, 0);
        DispUpdateCamera(d);
    }
    EXPECT_EQ(d->Camera.Ytarget, 65.0) << "3.5 frames behind a ball at 10 inches a frame";
    EXPECT_EQ(d->Camera.Ztarget, 12.0);
    for (int k = 0; k < 8; ++k) DispUpdateCamera(d);
    EXPECT_EQ(d->Camera.Ytarget, 100.0) << "a ball standing still";

    DispSetCameraLocation(d, 8);
    EXPECT_EQ(d->Camera.Zcamera, 12000.0);
    DispSetCameraLocation(d, 9);
    EXPECT_EQ(d->Camera.Zcamera, 12000.0) << "an unknown place is refused";
}

TEST_F(Display, LentCameraIsNotMoved)
{
    // The lent camera's fields are left alone, while the display's vantage copies the lent target
    // of 77.
    DISPLAY* d = Make(DISPMODE_COUNTING);
    CAMERA cam{};
    cam.Xcamera = 100, cam.Ycamera = -900, cam.Zcamera = 400, cam.Ytarget = 77;
    cam.RenderRect = RECT{0, 0, 639, 479};
    cam.Magnification = 1;
    ASSERT_EQ(DispSetCamera(d, &cam), 1);
    SetDispObject(d, 22, 1, 0, 500, 40, 0, 0);
    DispUpdateCamera(d);
    EXPECT_EQ(cam.Ytarget, 77.0);
    EXPECT_EQ(d->Vantage.YT, 77.0) << "the view follows the lent camera";
}

// Turns any function pointer into a plain address so that exports and functions can be compared.
template <typename F>
const void* Addr(F f)
{
    return reinterpret_cast<const void*>(f);
}

// ---- Exports -------------------------------------------------------------------------
TEST(Exports, EighteenAtTheirOrdinals)
{
    // Ordinals 1 to 9 and 11 to 19 must each resolve to the matching function, and ordinal 10 to
    // nothing.
    HMODULE m = LoadLibrary("PELLAN32.DLL");
    ASSERT_NE(m, nullptr);
    struct Case {
        int ordinal;
        const void* fn;
    } cases[] = {
        {1, Addr(InitDisp)},          {2, Addr(DestroyDisp)},
        {3, Addr(SetDispSize)},       {4, Addr(InitDispObjects)},
        {5, Addr(DestroyDispObjects)}, {6, Addr(PaintDispObjects)},
        {7, Addr(SetDispObject)},     {8, Addr(UpdateDisp)},
        {9, Addr(SetDispView)},       {11, Addr(DispUpdateCamera)},
        {12, Addr(DispSetCameraLocation)}, {13, Addr(DispSetPaletteColors)},
        {14, Addr(DispDebugSetPalette)}, {15, Addr(DispInvalidateRect)},
        {16, Addr(SetDispObjectNumOnJersey)}, {17, Addr(DispSetMode)},
        {18, Addr(SetDispObjectShadowType)}, {19, Addr(DispSetCamera)},
    };
    for (const Case& c : cases) EXPECT_EQ(Addr(GetProcAddress(m, MAKEINTRESOURCE(c.ordinal))), c.fn) << c.ordinal;
    EXPECT_EQ(Addr(GetProcAddress(m, MAKEINTRESOURCE(10))), nullptr);
}

}  // namespace
