#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "field/field.h"
#include "internal.h"
#include "plat/headless.h"

namespace {

struct Picture {
    // The stride is the width rounded up to four bytes, and taking the absolute height lets a
    // negative, top-down height size the buffer too.
    Picture(int w, int h) : bits(size_t((w + 3) & ~3) * size_t(std::abs(h)), 0)
    {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 8;
    }
    int Count(BYTE c) const { return int(std::count(bits.begin(), bits.end(), c)); }
    BITMAPINFO info{};
    std::vector<BYTE> bits;
};

// A camera at magnification 1 in the CAMERA_DOLLY view, filling a 640 by 480 picture unless
// another rectangle is given.
CAMERA Dolly(double cx, double cy, double cz, double tx, double ty, double tz, RECT r = {0, 0, 639, 479})
{
    CAMERA c{};
    c.Xcamera = cx;
    c.Ycamera = cy;
    c.Zcamera = cz;
    c.Xtarget = tx;
    c.Ytarget = ty;
    c.Ztarget = tz;
    c.RenderRect = r;
    c.Magnification = 1.0;
    c.View = CAMERA_DOLLY;
    return c;
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = InitScene();
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        // The check covers SetUp having failed before a scene existed.
        if (scene) DestroyScene(scene);
    }
    SCENE* scene = nullptr;
};

TEST(Scenes, ModelLivesWhileAnySceneDoes)
{
    SCENE* a = InitScene();
    SCENE* b = InitScene();
    ASSERT_TRUE(a && b);
    // Destroying one of two scenes must leave the model for the other to render.
    DestroyScene(a);
    ASSERT_NE(Model, nullptr);
    Picture pic(640, 480);
    CAMERA cam = Dolly(-2600, 0, 900, 0, 0, 0);
    cam.Magnification = 0.13;
    RenderScene(&pic.info, pic.bits.data(), &cam, b);
    EXPECT_GT(pic.Count(63), 1000);  // the far stands
    EXPECT_GT(pic.Count(32) + pic.Count(35), 10000);
    DestroyScene(b);
    // Destroying the last scene clears Model and leaves no live blocks in the headless heap.
    EXPECT_EQ(Model, nullptr);
    EXPECT_TRUE(Headless::LiveBlocks().empty());
    DestroyScene(b);  // no scene lives: nothing happens
    DestroyScene(nullptr);
    SCENE* c = InitScene();
    ASSERT_NE(c, nullptr);
    // A new scene builds the model again, with all 1414 polygons.
    EXPECT_EQ(Model->iNumPolygons, 1414);
    DestroyScene(c);
}

TEST_F(SceneTest, SettingsWord)
{
    // Get masks the word: 0x8000 is set by default and 0x10000 is not. Set answers here with
    // 0x2000, and Reset with the complement of the bit it cleared.
    EXPECT_EQ(GetSceneSetting(scene, 0x8000), 0x8000u);
    EXPECT_EQ(GetSceneSetting(scene, 0x10000), 0u);
    EXPECT_EQ(SetSceneSetting(scene, 0x2000), 0x2000u);
    EXPECT_EQ(ResetSceneSetting(scene, 0x8000), ~0x8000u);
    EXPECT_EQ(scene->SceneSettings, (SCENE_DEFAULT_SETTINGS | 0x2000u) & ~0x8000u);
}

TEST_F(SceneTest, RenderRateTradesDetailForSpeed)
{
    const struct {
        int taken, limit;
        bool detail;
    } steps[] = {{50, 1, true}, {50, 2, true}, {50, 2, false}, {20, 1, false}, {20, 0, false}, {20, 0, true}, {38, 0, true}};
    // The target is 38 each time. Over it (50), the pan limit climbs to 1 and then 2 with detail
    // kept, and then detail is dropped. Under it (20), the limit falls to 1 and then 0, and then
    // detail returns. Exactly 38 changes nothing.
    for (const auto& s : steps) {
        RenderRate(scene, 38, s.taken);
        EXPECT_EQ(scene->iRapidPansLimit, s.limit);
        EXPECT_EQ(GetSceneSetting(scene, SCENE_DETAIL) != 0, s.detail);
        EXPECT_EQ(GetSceneSetting(scene, SCENE_COARSE) != 0, !s.detail);
    }
}

TEST_F(SceneTest, RapidPansAreBoundedByTheLimit)
{
    Picture pic(640, 480);
    CAMERA cam = Dolly(0, -2952, 600, 0, 0, 72);
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    // A limit of 2 allows two pans in a row; the third moved target forces a full reprojection,
    // which resets the tally to 0.
    scene->iRapidPansLimit = 2;
    const int tallies[] = {1, 2, 0};  // pan, pan, full reprojection
    for (int t : tallies) {
        cam.Xtarget += 10;
        RenderScene(&pic.info, pic.bits.data(), &cam, scene);
        EXPECT_EQ(scene->iRapidPansTally, t);
    }
    cam.Xtarget += 10;
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    EXPECT_EQ(scene->iRapidPansTally, 1);
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);  // no change: the tally runs out
    EXPECT_EQ(scene->iRapidPansTally, 0);

    // A limit of 0 allows no pans, so every change reprojects in full.
    scene->iRapidPansLimit = 0;
    cam.Xtarget += 10;
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    EXPECT_EQ(scene->iRapidPansTally, 0);
}

// A pan lands close to where a full reprojection puts the picture.
TEST_F(SceneTest, RapidPanMatchesAFullReprojectionClosely)
{
    Picture panned(640, 480), full(640, 480);
    CAMERA cam = Dolly(0, -2952, 600, 0, 0, 72);
    RenderScene(&panned.info, panned.bits.data(), &cam, scene);
    scene->iRapidPansLimit = 2;
    cam.Xtarget += 40;
    // Clearing first means the compared picture holds only what the panned render drew.
    std::fill(panned.bits.begin(), panned.bits.end(), 0);
    RenderScene(&panned.info, panned.bits.data(), &cam, scene);
    ASSERT_EQ(scene->iRapidPansTally, 1);

    SCENE* other = InitScene();
    RenderScene(&full.info, full.bits.data(), &cam, other);
    DestroyScene(other);
    int differ = 0;
    for (size_t i = 0; i < full.bits.size(); ++i) differ += panned.bits[i] != full.bits[i];
    // Fewer than one pixel in 20 may differ, that is 15360 of 307200.
    EXPECT_LT(differ, int(full.bits.size()) / 20);
}

TEST_F(SceneTest, NothingIsDrawnOutsideTheRenderRectangle)
{
    Picture pic(640, 480);
    // Pre-filling with 7 lets untouched pixels be told apart from drawn ones.
    std::fill(pic.bits.begin(), pic.bits.end(), 7);
    CAMERA cam = Dolly(700, -2500, 300, -200, 300, 0, {0, 0, 319, 239});
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    int inside = 0;
    for (int row = 0; row < 480; ++row)
        for (int x = 0; x < 640; ++x) {
            const int screenY = 479 - row;
            const bool in = x <= 319 && screenY <= 239;
            const BYTE b = pic.bits[size_t(row) * 640 + x];
            if (!in) {
                ASSERT_EQ(b, 7) << x << "," << screenY;
            }
            inside += in && b != 7;
        }
    // More than half of the 320 by 240 rectangle must be painted.
    EXPECT_GT(inside, 320 * 240 / 2);
}

// The edge-driven loader projects a yard number only while its band shows.
TEST_F(SceneTest, DetailedMarksFollowTheirBandIntoView)
{
    Picture pic(640, 480);
    // Zoomed in on the +x side's 10 at the -y end: the -x side's 10 is far
    // left of the picture.
    CAMERA cam = Dolly(0, -2952, 600, 490, -1440, 0);
    cam.Magnification = 4;
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    // Finds a ground vertex by its model coordinates and reads the flag at the same index in the
    // scene's point list.
    auto projected = [&](int x, int y) {
        for (int i = 0; i < Model->iNumVerts; ++i)
            if (Model->VertexList[i].x == x && Model->VertexList[i].y == y && Model->VertexList[i].z == 0)
                return (scene->PointList[i].visible & PT_PROJECTED) != 0;
        ADD_FAILURE() << "no vertex at " << x << "," << y;
        return false;
    };
    // Corners of a bar of the -x side's 10 and of the +x side's 10.
    EXPECT_FALSE(projected(-456, -1420));
    EXPECT_TRUE(projected(456, -1460));
    ResetSceneSetting(scene, SCENE_DETAIL);
    SetSceneSetting(scene, SCENE_COARSE);
    // Switching detail off for the coarse layer, and nudging the camera by one unit, makes the
    // next render project the -x side's corner too.
    cam.Xcamera += 1;
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    EXPECT_TRUE(projected(-456, -1420));
}

// A camera low over the field cuts the ground at the near plane; the next
// full reprojection starts again from the model's polygons.
TEST_F(SceneTest, NearPlaneClippingAndItsRestore)
{
    Picture pic(640, 480);
    CAMERA cam = Dolly(0, -100, 20, 0, 400, 0);
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    // Polygons that the near plane cut carry POLY_RELOAD, and their new cut points are held past
    // the model's own vertex count.
    int clipped = 0;
    for (int i = 0; i < scene->iScreenNumPolygons; ++i)
        if (scene->ScenePolygonList[i].visible & POLY_RELOAD) ++clipped;
    EXPECT_GT(clipped, 0);
    EXPECT_GT(scene->iScreenNumVerts, Model->iNumVerts);
    // Grass must cover more than 100 rows' worth of the picture.
    EXPECT_GT(pic.Count(32) + pic.Count(35), 640 * 100);

    cam = Dolly(0, -2952, 600, 0, 0, 72);
    // The next full reprojection rebuilds every polygon from the model, with the same point
    // counts, no reload flags and no extra points.
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    for (int i = 0; i < scene->iScreenNumPolygons; ++i) {
        EXPECT_EQ(scene->ScenePolygonList[i].numv, Model->PolygonList[i].numv) << i;
        EXPECT_FALSE(scene->ScenePolygonList[i].visible & POLY_RELOAD) << i;
    }
    EXPECT_EQ(scene->iScreenNumVerts, Model->iNumVerts);
}

// When the scene's arrays are all but full, polygons that the near plane
// cuts are left out instead of writing past the arrays.
TEST_F(SceneTest, NearPlanePointsNeverOverrunTheArrays)
{
    // A point far below the field is added again and again, with x moving each time, until the
    // model holds one short of MAX_MODEL_VERTS; the loop only ends if each add makes a new vertex.
    // None of these points belongs to any polygon.
    VERTEX3D far{0, 0, -9999, 0};
    PolygonModelSetDefaultVisibility(0x80001);
    while (Model->iNumVerts < MAX_MODEL_VERTS - 1) {
        ++far.x;
        // The stadium's vertices come first, so a new index here is never 0.
        ASSERT_NE(PolygonModelAddVertex(&far), 0);
    }
    Picture pic(640, 480);
    CAMERA cam = Dolly(0, -100, 20, 0, 400, 0);
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    // With one slot left, the low camera's cut polygons must not push the counts past the sizes of
    // the arrays.
    EXPECT_LE(scene->iScreenNumVerts, MAX_MODEL_VERTS);
    EXPECT_LE(scene->iScreenNumEdges, MAX_MODEL_EDGES);
}

TEST_F(SceneTest, DegenerateViewsDrawNothingAndDoNotCrash)
{
    Picture pic(64, 48);
    CAMERA cam = Dolly(0, 0, 72, 0, 0, 72, {0, 0, 63, 47});
    // A camera sitting on its target has no view, so the 0-filled picture must stay untouched.
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    EXPECT_EQ(pic.Count(0), int(pic.bits.size()));
    cam = Dolly(0, -2952, 600, 0, 0, 72, {0, 0, 63, 47});
    // Zero magnification likewise draws nothing.
    cam.Magnification = 0;
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    EXPECT_EQ(pic.Count(0), int(pic.bits.size()));
}

TEST_F(SceneTest, SceneIteratorsWalkTheDrawnPolygons)
{
    Picture pic(640, 480);
    CAMERA cam = Dolly(0, -2952, 600, 0, 0, 72);
    RenderScene(&pic.info, pic.bits.data(), &cam, scene);
    // FirstSurface makes the first drawn polygon current, so the material read matches that
    // polygon's entry in the scene list.
    int drawn = 0, n = PolygonSceneFirstSurface(scene);
    EXPECT_EQ(PolygonSceneGetMaterial(scene), scene->ScenePolygonList[scene->iCurrentSurface].material);
    for (; n; n = PolygonSceneNextSurface(scene)) {
        ++drawn;
        sSPOINT sp;
        POINT3D p;
        // Point 0 of each drawn polygon has a screen position and a 3-D point, and the surface
        // call returns the same value as the walk.
        EXPECT_NE(PolygonSceneScreenPoint(scene, 0, &sp) & PT_SCREEN, 0u);
        EXPECT_NE(PolygonScenePoint(scene, 0, &p), 0u);
        EXPECT_EQ(PolygonSceneSurface(scene), n);
    }
    EXPECT_GT(drawn, 200);
    // Past the end, the walk keeps returning 0.
    EXPECT_EQ(PolygonSceneNextSurface(scene), 0);
}

}  // namespace
