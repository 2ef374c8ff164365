/*
 * Checks SetView, which fills a VANTAGE from a CAMERA, and the transforms that use it: world to
 * camera, camera to screen, world to screen and screen depth, plus the clamp on far screen points.
 * SetView must run before any transform. It returns a nonzero code for a changed view, 0 for an
 * unchanged one, and -1 for a camera without a projection, in which case the vantage keeps its
 * last good transform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "field/field.h"
#include "internal.h"

namespace {

CAMERA Sideline()
{
    CAMERA c{};
    c.Xcamera = 0;
    c.Ycamera = -2952;
    c.Zcamera = 600;
    c.Xtarget = 0;
    c.Ytarget = 0;
    c.Ztarget = 72;
    c.RenderRect = {0, 0, 639, 479};
    c.Magnification = 1.0;
    return c;
}

TEST(SetView, SidelineCameraProjectsTheTargetToTheCentre)
{
    CAMERA c = Sideline();
    VANTAGE vp{};
    // A fresh vantage returns 7, and the same camera again returns 0.
    EXPECT_EQ(SetView(&c, &vp), 7);
    EXPECT_EQ(SetView(&c, &vp), 0);
    int sx = -1, sy = -1;
    EXPECT_EQ(WorldToScreen(&vp, &sx, &sy, 0, 0, 72), 1);
    EXPECT_EQ(sx, 320);
    EXPECT_EQ(sy, 240);
    EXPECT_EQ(WorldToScreen(&vp, &sx, &sy, -100, 0, 72), 1);
    // The camera looks toward +y, so -x lies to the right: a point 100 units to the left of the
    // target lands 100 pixels right of the centre.
    EXPECT_EQ(sx, 420);
    EXPECT_EQ(sy, 240);
    EXPECT_NEAR(c.Yn * c.Yn + c.Zn * c.Zn, 1.0, 1e-12);  // the normal is written back
    EXPECT_EQ(WorldToScreenZ(&vp, 0, -2952, 600), 0);
    // The point sits (3, 4, 0) from the camera, so its square value is 9 + 16 = 25.
    EXPECT_EQ(WorldToScreenZSquare(&vp, 3, -2948, 600), 25);
}

TEST(SetView, TinyTargetMovesAddUpWithoutAChange)
{
    CAMERA c = Sideline();
    VANTAGE vp{};
    SetView(&c, &vp);
    c.Xtarget += 0.005;
    // A 0.005 move returns 0, but it is kept in XT and added into ADXT.
    EXPECT_EQ(SetView(&c, &vp), 0);
    EXPECT_EQ(vp.XT, 0.005);
    EXPECT_NEAR(vp.ADXT, 0.005, 1e-12);
}

// Views that have no projection are refused and the last good one stands.
TEST(SetView, RefusesViewsWithoutAProjection)
{
    struct Case {
        const char* name;
        void (*spoil)(CAMERA&);
    } cases[] = {
        {"zero magnification", [](CAMERA& c) { c.Magnification = 0; }},
        {"negative magnification", [](CAMERA& c) { c.Magnification = -2; }},
        {"minimised window", [](CAMERA& c) { c.RenderRect = {0, 0, -1, -1}; }},
        {"less than an inch across", [](CAMERA& c) { c.Magnification = 1000; }},
        {"camera on its target", [](CAMERA& c) { c.Xcamera = 0, c.Ycamera = 0, c.Zcamera = 72; }},
    };
    for (const Case& k : cases) {
        CAMERA c = Sideline();
        VANTAGE vp{};
        SetView(&c, &vp);
        VANTAGE before = vp;
        k.spoil(c);
        EXPECT_EQ(SetView(&c, &vp), -1) << k.name;
        // The rotation matrix is left as it was, so the target still lands at the centre.
        EXPECT_EQ(std::memcmp(before.TM, vp.TM, sizeof vp.TM), 0) << k.name;
        int sx, sy;
        EXPECT_EQ(WorldToScreen(&vp, &sx, &sy, 0, 0, 72), 1) << k.name;
        EXPECT_EQ(sx, 320) << k.name;
    }
}

TEST(SetView, StraightDownOnAFreshVantageKeepsPointsApart)
{
    CAMERA c{};
    c.Zcamera = 3000;
    c.RenderRect = {0, 0, 639, 479};
    c.Magnification = 0.1;
    VANTAGE vp{};
    // A camera straight above its target on a zeroed vantage returns 6 and still separates points
    // on the ground.
    EXPECT_EQ(SetView(&c, &vp), 6);
    int x0, y0, x1, y1, x2, y2;
    ASSERT_TRUE(WorldToScreen(&vp, &x0, &y0, 0, 0, 0));
    ASSERT_TRUE(WorldToScreen(&vp, &x1, &y1, 960, 0, 0));
    ASSERT_TRUE(WorldToScreen(&vp, &x2, &y2, 0, 1800, 0));
    EXPECT_EQ(x0, 320);
    EXPECT_EQ(y0, 240);
    EXPECT_NE(x1, x0);
    EXPECT_LT(y2, y0);  // the +y end is up the screen
}

TEST(Transforms, NearPlaneAndDegenerateDepth)
{
    CAMERA c = Sideline();
    VANTAGE vp{};
    SetView(&c, &vp);
    // w = 1 + cz / distance: the near plane lies 5 per cent of the way out.
    const double d = vp.CAMARA_DIST;
    const double nx = vp.DXN, ny = vp.DYN, nz = vp.DZN;
    // Places a point a fraction f of the camera distance out along the view normal, measured from
    // XPC, YPC, ZPC.
    auto along = [&](double f, int& x, int& y, int& z) {
        x = int(std::lround(vp.XPC + nx * d * f));
        y = int(std::lround(vp.YPC + ny * d * f));
        z = int(std::lround(vp.ZPC + nz * d * f));
    };
    int x, y, z, sx, sy;
    along(0.06, x, y, z);
    // At 6 per cent the point lies beyond the near plane and projects; at 4 per cent it is refused
    // with 0.
    EXPECT_EQ(WorldToScreen(&vp, &sx, &sy, x, y, z), 1);
    along(0.04, x, y, z);
    EXPECT_EQ(WorldToScreen(&vp, &sx, &sy, x, y, z), 0);

    // A screen depth of zero uses a reciprocal of 1e6.
    CameraToScreen(&vp, &sx, &sy, 1.0, 0.0, -d);
    // Here w = 1 + (−d)/d = 0, so x = 1 times the 1e6 reciprocal gives 1000000.
    EXPECT_EQ(sx, 1000000);
    EXPECT_EQ(sy, 0);
    double u, v, w;
    // The target maps to u = 0 and w = 0 in camera space.
    WorldToCamera(&vp, &u, &v, &w, 0, 0, 72);
    EXPECT_NEAR(u, 0, 1e-9);
    EXPECT_NEAR(w, 0, 1e-9);
}

TEST(PerspectiveDivide, FarPointsAreHeldToTheirDirection)
{
    const struct {
        double x, y;
        int ex, ey;
    } cases[] = {{40000, -20000, 15000, -7500}, {1000, 30000, 500, 15000}, {-1e300, 5, -15000, 0}, {12.9, -7.9, 12, -7}};
    for (const auto& c : cases) {
        // Points too far out are scaled back along their own direction to a bound of 15000. For
        // example, (40000, −20000) is scaled by 0.375 to (15000, −7500), (1000, 30000) by 0.5, and
        // (−1e300, 5) becomes (−15000, 0). In-range values are cut toward zero, so 12.9 becomes 12
        // and −7.9 becomes −7.
        sSPOINT p = ClampedScreenPoint(c.x, c.y);
        EXPECT_EQ(p.x, c.ex) << c.x;
        EXPECT_EQ(p.y, c.ey) << c.x;
    }
}

}  // namespace
