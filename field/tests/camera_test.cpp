/*
 * Checks how cameras are built, stepped and switched between modes, going only through the public
 * calls. Each test owns its camera through CameraPtr, and checks the position, target and mode
 * name that follow from its calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "field/field.h"

namespace {

// Hands each camera to DestroyCamera, even when an ASSERT leaves a test early.
struct CameraDeleter {
    void operator()(CAMERA* c) const { DestroyCamera(c); }
};
using CameraPtr = std::unique_ptr<CAMERA, CameraDeleter>;

TEST(Camera, SpinCameraStartsOnItsOrbit)
{
    CameraPtr c(InitCamera(0));
    ASSERT_TRUE(c);
    EXPECT_STREQ(CameraTerm(c.get()), "spin");
    EXPECT_EQ(c->Xcamera, 2700);
    EXPECT_EQ(c->Ycamera, 0);
    EXPECT_EQ(c->Zcamera, 360);
    EXPECT_EQ(c->Xtarget, 540);
    EXPECT_EQ(c->Ztarget, 72);
    EXPECT_EQ(c->Magnification, 1.0);
    EXPECT_EQ(c->BankAngle, 0.0);
}

TEST(Camera, QuarterTurnsOfTheOrbit)
{
    CameraPtr c(InitCamera(0));
    c->Control->ViewSpeed = 900;
    // Camera X and Y after each of four updates at ViewSpeed 900; the negative positions are
    // expected as -2699, not -2700.
    const double expected[4][2] = {{0, 2700}, {-2699, 0}, {0, -2699}, {2700, 0}};
    for (const auto& e : expected) {
        UpdateCamera(c.get());
        EXPECT_EQ(c->Xcamera, e[0]);
        EXPECT_EQ(c->Ycamera, e[1]);
        EXPECT_EQ(c->Xtarget, 540);
        EXPECT_EQ(c->Ytarget, 0);
    }
    c->Control->TargetSpeed = -300;
    // The angle is kept in radians and converted here to expect 330 degrees.
    UpdateCameraTime(c.get());
    EXPECT_NEAR(c->Control->TargetAngle * 180 / 3.141592654, 330, 1e-6);
}

TEST(Camera, ModesAndTheirOrbit)
{
    CameraPtr c(InitCamera(1));
    EXPECT_STREQ(CameraTerm(c.get()), "dolly");
    EXPECT_EQ(c->Control, nullptr);
    c->Xcamera = 5;
    UpdateCamera(c.get());
    EXPECT_EQ(c->Xcamera, 5);

    ChangeCamera(c.get(), 2);
    c->Control->ViewRadius = 100;
    ChangeCamera(c.get(), 1);
    EXPECT_EQ(c->Control, nullptr);
    // Mode 2's Control is rebuilt on return, so the ViewRadius of 100 set earlier is gone.
    ChangeCamera(c.get(), 2);
    EXPECT_EQ(c->Control->ViewRadius, 2700);  // afresh
    ChangeCamera(c.get(), 0);
    EXPECT_STREQ(CameraTerm(c.get()), "idle");
    // Mode 9 is out of range and leaves View at 0.
    ChangeCamera(c.get(), 9);
    EXPECT_EQ(c->View, 0);
    c->View = 5;
    EXPECT_STREQ(CameraTerm(c.get()), "-undefined-");
    c->View = 0;
}

}  // namespace
