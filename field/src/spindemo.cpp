// The spin mode: camera and target on two circles round the field.
#include <cmath>

#include "field/camera.h"
#include "internal.h"

namespace {

constexpr double kPi = 3.141592654;

// Brings any angle into [0, 2π). fmod first cuts large magnitudes so the loops stay short. fmod
// keeps the sign, so -π/2 still becomes 3π/2.
double Wrap(double a)
{
    if (std::fabs(a) > 64 * kPi) a = std::fmod(a, 2 * kPi);
    while (a >= 2 * kPi) a -= 2 * kPi;
    while (a < 0) a += 2 * kPi;
    return a;
}

// Rounds half up, so cos 0.5 on radius 540 gives 270.
double OnCircle(double trig, int radius) { return std::trunc(trig * radius + 0.5); }

}  // namespace

extern "C" void InitSpinDemoView(CAMERA* c)
{
    if (!c) return;
    if (!c->Control) {
        auto* s = static_cast<SPINDEMO_VIEW*>(AllocLocked(sizeof(SPINDEMO_VIEW)));
        if (!s) return;  // the camera keeps its mode when the orbit cannot be had
        s->ViewRadius = 2700;
        s->TargetRadius = 540;
        s->TargetWidth = 128;
        s->ViewHeight = 360;
        s->TargetHeight = 72;
        s->ViewSpeed = 0;
        s->TargetSpeed = 0;
        s->Magnification = 1.0;
        c->Control = s;
    }
    c->View = CAMERA_SPIN;
    MakeSpinDemoView(c);
}

extern "C" void MakeSpinDemoView(CAMERA* c)
{
    if (!c || !c->Control) return;
    SPINDEMO_VIEW& s = *c->Control;
    // Speeds are in tenths of a degree per update, so a speed of 10 turns the angle by 1 degree
    // each call.
    s.TargetAngle = Wrap(s.TargetAngle + s.TargetSpeed * kPi / 180 / 10);
    s.ViewAngle = Wrap(s.ViewAngle + s.ViewSpeed * kPi / 180 / 10);
    c->Xtarget = OnCircle(std::cos(s.TargetAngle), s.TargetRadius);
    c->Ytarget = OnCircle(std::sin(s.TargetAngle), s.TargetRadius);
    c->Ztarget = s.TargetHeight;
    c->Xcamera = OnCircle(std::cos(s.ViewAngle), s.ViewRadius);
    c->Ycamera = OnCircle(std::sin(s.ViewAngle), s.ViewRadius);
    c->Zcamera = s.ViewHeight;
    // Spin always levels the camera and copies the orbit's magnification.
    c->BankAngle = 0;
    c->Magnification = s.Magnification;
}
