// The pose tables: key poses, the run and walk cycles, and for every
// animation number the poses of its frames.
#include <algorithm>
#include <cmath>
#include <functional>

#include "figure.h"

namespace figure {

namespace {

// ---- Key poses ---------------------------------------------------------------
Pose Stand()
{
    // Base of most key poses: the default Pose already rolls the shoulders 6 and bends the elbows
    // 10, and Stand adds a slight bend at hip and knee with the thighs rolled 4 outward. Ready,
    // HandsOnKnees, ArmsUp, Kneel, Sit and the lying and diving poses start from it, so a change
    // here moves all of them.
    Pose p;
    p.knee[0] = p.knee[1] = 4;
    p.hipPitch[0] = p.hipPitch[1] = 2;
    p.hipRoll[0] = p.hipRoll[1] = 4;
    return p;
}

Pose Ready()  // two-point stance: knees bent, leaning, hands near the knees
{
    // ThreePoint, Crouch and Block start from this pose, so its angles carry into them wherever
    // they are not overwritten.
    Pose p = Stand();
    for (int i = 0; i < 2; ++i) {
        p.hipPitch[i] = 45, p.knee[i] = 60, p.hipRoll[i] = 8;
        p.shoulderPitch[i] = 35, p.elbow[i] = 25, p.shoulderRoll[i] = 12;
    }
    p.spinePitch = 30;
    p.headPitch = -20;
    return p;
}

Pose ThreePoint()
{
    Pose p = Ready();
    // Both legs are set first; the next line then brings only the left thigh back to 70.
    for (int i = 0; i < 2; ++i) p.hipPitch[i] = 85, p.knee[i] = 105, p.hipRoll[i] = 10;
    p.hipPitch[1] = 70;  // left foot a little back
    p.spinePitch = 70;
    p.headPitch = -55;
    p.shoulderPitch[0] = 70, p.elbow[0] = 0, p.shoulderRoll[0] = 4;  // right hand on the ground
    // The left shoulder keeps Ready's roll of 12, since only the right arm's roll is reset.
    p.shoulderPitch[1] = 35, p.elbow[1] = 70;                       // left forearm on the thigh
    return p;
}

Pose HandsOnKnees()
{
    // Bent forward 40 at hip and spine with the arms hanging toward the knees; animations 33 and
    // 85 start from it and 26 sways around it.
    Pose p = Stand();
    for (int i = 0; i < 2; ++i) p.hipPitch[i] = 40, p.knee[i] = 30, p.shoulderPitch[i] = 45, p.elbow[i] = 10;
    p.spinePitch = 40;
    p.headPitch = -25;
    return p;
}

Pose ArmsUp()
{
    Pose p = Stand();
    // 165 of forward pitch lifts both arms nearly straight overhead; Celebrate builds on it.
    for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 165, p.shoulderRoll[i] = 18, p.elbow[i] = 10;
    p.headPitch = -15;
    return p;
}

Pose LyingFront()
{
    Pose p = Stand();
    // Positive bodyPitch falls forward, so 86 leaves him nearly flat face down, arms reaching past
    // the head at 150.
    p.bodyPitch = 86;
    for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 150, p.shoulderRoll[i] = 25, p.elbow[i] = 30, p.knee[i] = 15;
    p.headPitch = -35;
    return p;
}

Pose LyingBack()
{
    Pose p = Stand();
    // Negative pitch tips him backward, so -84 is nearly flat on his back; only the right thigh is
    // raised 20.
    p.bodyPitch = -84;
    for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 20, p.shoulderRoll[i] = 45, p.elbow[i] = 20, p.knee[i] = 25;
    p.hipPitch[0] = 20;
    p.headPitch = 20;
    return p;
}

Pose Kneel()
{
    Pose p = Stand();
    p.hipPitch[1] = 85, p.knee[1] = 90;   // left foot planted forward
    p.hipPitch[0] = -5, p.knee[0] = 95;   // right knee on the ground
    p.spinePitch = 8;
    for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 20, p.elbow[i] = 40;
    return p;
}

Pose Crouch()  // quarterback under centre, snapper over the ball
{
    // Built on Ready rather than Stand, keeping its shoulder roll and head pitch while hips,
    // knees, arms and spine go deeper.
    Pose p = Ready();
    for (int i = 0; i < 2; ++i) p.hipPitch[i] = 55, p.knee[i] = 70, p.shoulderPitch[i] = 60, p.elbow[i] = 30;
    p.spinePitch = 35;
    return p;
}

Pose DiveFront()
{
    Pose p = Stand();
    p.bodyPitch = 70;
    // air raises his lowest point 10 inches off the ground, so the dive is drawn airborne.
    p.air = 10;
    for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 165, p.shoulderRoll[i] = 8, p.elbow[i] = 5, p.knee[i] = 20;
    p.hipPitch[0] = -10;
    p.headPitch = -40;
    return p;
}

Pose Sit()
{
    Pose p = Stand();
    // -35 tips him backward while thighs at 85 keep the legs out in front.
    p.bodyPitch = -35;
    for (int i = 0; i < 2; ++i) p.hipPitch[i] = 85, p.knee[i] = 70, p.shoulderPitch[i] = -20, p.elbow[i] = 10;
    p.spinePitch = 25;
    return p;
}

Pose Block()  // engaged: leaning in, hands at an opponent's chest
{
    // From Ready, with the arms raised to 80 and elbows bent 40; animations 10, 11, 21 and 42
    // build on it.
    Pose p = Ready();
    p.spinePitch = 35;
    for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 80, p.elbow[i] = 40, p.shoulderRoll[i] = 10;
    p.headPitch = -30;
    return p;
}

// ---- Cycles --------------------------------------------------------------------------
// phase in turns; stride in degrees of thigh swing.
Pose Cycle(double phase, double stride, double lean, double armSwing, double elbow, double bounce)
{
    // Starts from Stand, so head roll, hip roll and ball come from there; only legs, arms, spine,
    // head pitch and air follow the phase.
    Pose p = Stand();
    const double a = phase * 2 * kPi;
    for (int i = 0; i < 2; ++i) {
        // The left leg runs half a turn behind the right, and each arm swings against the leg on
        // its own side.
        const double ai = a + i * kPi;
        // The stride*0.2 term biases both thighs forward. For Run at phase 0.25 the right thigh is
        // 38 + 7.6 = 45.6 and the left -38 + 7.6 = -30.4.
        p.hipPitch[i] = stride * Sin(ai) + stride * 0.2;
        // The knee bends only while Sin(ai + 1.2) is positive, ahead of the thigh swing; Run at
        // phase 0.25 gives the right knee 10 + 57 × Sin(2.77) ≈ 30.7.
        p.knee[i] = 10 + stride * 1.5 * std::max(0.0, Sin(ai + 1.2));
        p.ankle[i] = -10 * Sin(ai);
        // The minus sign puts the arm back when the same-side thigh is forward: Run at phase 0.25
        // gives the right shoulder -45.
        p.shoulderPitch[i] = -armSwing * Sin(ai);
        p.elbow[i] = elbow;
        p.shoulderRoll[i] = 10;
    }
    p.spinePitch = lean;
    // Tilts the head back by 0.6 of the spine lean.
    p.headPitch = -lean * 0.6;
    // The absolute value of Sin(2a) gives two hops per cycle, one per step, peaking at bounce
    // inches at phase 0.125, 0.375 and so on; at phase 0 and 0.5 he touches the ground.
    p.air = bounce * std::abs(Sin(2 * a));
    return p;
}
// Stride 38, lean 14, arm swing 45, elbow 85, bounce 2; phase is in turns, so phase 1 equals phase
// 0.
Pose Run(double ph) { return Cycle(ph, 38, 14, 45, 85, 2); }
// A shorter, upright cycle: stride 20, lean 4, arm swing 18, elbow 20, half an inch of bounce.
Pose Walk(double ph) { return Cycle(ph, 20, 4, 18, 20, 0.5); }

// Right arm carrying the ball tucked against the chest.
Pose TuckRight(Pose p)
{
    // Only the right arm and the ball change, so the legs and spine of the pose passed in, such as
    // a run cycle, are kept.
    p.shoulderPitch[0] = 25, p.shoulderRoll[0] = 20, p.elbow[0] = 110;
    p.ball = Ball::Tucked;
    return p;
}
Pose BallAtChest(Pose p)
{
    // Both arms move, replacing whatever arm angles the passed pose had.
    for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 45, p.shoulderRoll[i] = 2, p.elbow[i] = 85;
    p.ball = Ball::Chest;
    return p;
}
// The same arms with nothing in them: the ball object shows the ball then.
Pose Empty(Pose p)
{
    p.ball = Ball::None;
    return p;
}

// A list of key poses at fractions of the animation, blended smoothly.
Pose Keys(double t, std::initializer_list<std::pair<double, Pose>> keys)
{
    // keys must be non-empty and in increasing time; t at or before the first key returns that
    // pose, and t past the last returns the last one.
    auto it = keys.begin();
    if (t <= it->first) return it->second;
    // A pair is reached only when t is past its first key, so two keys at the same time are
    // skipped and never divide by zero.
    for (auto next = it + 1; next != keys.end(); ++it, ++next)
        if (t <= next->first) {
            double u = (t - it->first) / (next->first - it->first);
            // Smoothstep eases in and out of each key: u 0.25 becomes 0.15625, 0.5 stays 0.5, 0.75
            // becomes 0.84375.
            u = u * u * (3 - 2 * u);
            Pose p = Mix(it->second, next->second, u);
            // The ball is not blended: it keeps the earlier key's value for the first half of each
            // span and takes the later key's from the midpoint on.
            p.ball = u < 0.5 ? it->second.ball : next->second.ball;
            return p;
        }
    return (keys.end() - 1)->second;
}

Pose Kick(double t, bool punt)
{
    // The right leg kicks: at the plant its thigh is drawn back 35 with the knee bent 70 while the
    // arms swing opposite.
    Pose plant = Stand();
    plant.hipPitch[0] = -35, plant.knee[0] = 70, plant.shoulderPitch[1] = 40, plant.shoulderPitch[0] = -30;
    plant.spinePitch = 5;
    Pose strike = Stand();
    // A punt swings the thigh higher, 100 against 75; at the strike the knee is nearly straight
    // and the ankle extended.
    strike.hipPitch[0] = punt ? 100 : 75, strike.knee[0] = 5, strike.ankle[0] = 30;
    strike.spinePitch = -15, strike.shoulderPitch[1] = 60, strike.shoulderRoll[1] = 40, strike.shoulderPitch[0] = -20;
    strike.shoulderRoll[0] = 40;
    Pose start = Stand();
    // Only the punt starts with both arms raised 70 forward and elbows bent 20.
    if (punt) start.shoulderPitch[0] = start.shoulderPitch[1] = 70, start.elbow[0] = start.elbow[1] = 20;
    // Keys at 0, 0.35, 0.6 and 1; the last pose lies halfway from the strike back to Stand, so the
    // kick ends before full recovery.
    return Keys(t, {{0, start}, {0.35, plant}, {0.6, strike}, {1, Mix(strike, Stand(), 0.5)}});
}

Pose Throw(double t)
{
    // Stance shared by every throw key: left thigh forward, right back, both arms up at 45 with
    // elbows at 90.
    Pose set = Stand();
    set.hipPitch[1] = 20, set.hipPitch[0] = -10, set.knee[0] = 15;
    for (int i = 0; i < 2; ++i) set.shoulderPitch[i] = 45, set.elbow[i] = 90;
    Pose cock = set;
    // Wind-up: twisting the spine to -35 and rolling the right shoulder out 85 draws the throwing
    // arm out and back.
    cock.spineTwist = -35, cock.shoulderPitch[0] = 60, cock.shoulderRoll[0] = 85, cock.elbow[0] = 100;
    cock.shoulderPitch[1] = 70, cock.elbow[1] = 30;
    Pose release = set;
    // Release turns the spine the other way to +25 and raises the right arm to 150, nearly
    // straight.
    release.spineTwist = 25, release.spinePitch = 15, release.shoulderPitch[0] = 150, release.shoulderRoll[0] = 20;
    release.elbow[0] = 10, release.shoulderPitch[1] = -20;
    Pose follow = release;
    follow.shoulderPitch[0] = 70, follow.spinePitch = 25, follow.spineTwist = 35;
    // Set at 0, cocked at 0.35, released at 0.55, followed through at 0.75, back to Stand at 1;
    // over animation 9's 18 frames the release falls between frames 9 and 10.
    return Keys(t, {{0, set}, {0.35, cock}, {0.55, release}, {0.75, follow}, {1, Stand()}});
}

Pose Celebrate(double ph)
{
    // ph is in turns and each turn is one jump: airborne while the sine is positive, crouching
    // while it is negative.
    Pose p = ArmsUp();
    const double s = Sin(ph * 2 * kPi);
    // Up to 6 inches off the ground, reached at ph 0.25.
    p.air = 6 * std::max(0.0, s);
    // On the ground half, knees bend up to 35 and thighs up to 20.
    for (int i = 0; i < 2; ++i) p.knee[i] = 10 + 25 * std::max(0.0, -s), p.hipPitch[i] = 5 + 15 * std::max(0.0, -s);
    // Arms roll in opposition around 18: at ph 0.25 the right roll is 33 and the left 3.
    p.shoulderRoll[0] = 18 + 15 * s, p.shoulderRoll[1] = 18 - 15 * s;
    return p;
}

using Maker = std::function<Pose(double t, int frame)>;

// One animation: its AnimInfo and the function that poses its frames.
struct Entry {
    AnimInfo info;
    // Called with t in 0..1 from AnimationPose and with the raw frame index, which some entries
    // use to switch the ball at set frames.
    Maker make;
};

const std::vector<Entry>& Table()
{
    // Built once on first use as a function-local static; rows sit in the file's group order, and
    // each number should appear once, since lookups stop at the first match while PlayerAnimations
    // copies every match.
    static const std::vector<Entry> table = [] {
        // Wraps a function of t alone into a Maker that ignores the frame index; entries that
        // change the ball at set frames, such as 72 (tucked to frame 3, in the right hand to frame
        // 8, then none), take both arguments directly.
        const auto once = [](auto f) { return Maker([f](double t, int) { return f(t); }); };
        // Each row reads number, frames, directions, loops, then the maker; for looping rows
        // AnimationPose never reaches t = 1, so a period-1 cycle such as Run joins its last frame
        // smoothly back to the first.
        std::vector<Entry> t = {
            {{33, 16, 5, false}, once([](double t) { return Keys(t, {{0, HandsOnKnees()}, {0.5, Mix(HandsOnKnees(), Stand(), 0.6)}, {1, Walk(0)}}); })},
            {{2, 18, 5, true}, once([](double t) { return Walk(t); })},
            {{34, 12, 5, false}, once([](double t) { Pose stop = Ready(); stop.hipPitch[1] = 70; stop.spinePitch = -5; return Keys(t, {{0, Run(0)}, {0.4, stop}, {1, Ready()}}); })},
            {{3, 10, 5, false}, once([](double t) { return Keys(t, {{0, Ready()}, {1, ThreePoint()}}); })},
            {{4, 7, 8, false}, once([](double t) { return Keys(t, {{0, Ready()}, {1, Crouch()}}); })},
            {{7, 7, 5, false}, once([](double t) { Pose a = Crouch(); a.shoulderPitch[0] = a.shoulderPitch[1] = 10; a.elbow[0] = a.elbow[1] = 5; return Keys(t, {{0, Crouch()}, {0.6, a}, {1, Ready()}}); })},
            {{40, 7, 5, false}, once([](double t) { Pose p = TuckRight(Run(t)); p.bodyRoll = 12 * Sin(t * kPi); p.spinePitch = 5; return p; })},
            {{41, 7, 5, false}, once([](double t) { Pose p = TuckRight(Run(t)); p.spineRoll = -15; p.hipRoll[1] = 25; return p; })},
            {{8, 9, 8, false}, once([](double t) { Pose give = Ready(); give.shoulderPitch[0] = 70; give.shoulderRoll[0] = 35; give.elbow[0] = 20; give.spineTwist = 20; return Keys(t, {{0, Ready()}, {0.5, give}, {1, Walk(0)}}); })},
            {{9, 18, 8, false}, once([](double t) { return Throw(t); })},
            {{10, 18, 5, true}, [](double t, int) { Pose p = Block(); Pose c = Cycle(t, 12, 35, 0, 40, 0); for (int i = 0; i < 2; ++i) p.hipPitch[i] = 35 + c.hipPitch[i], p.knee[i] = 50 + c.knee[i] * 0.5; return p; }},
            {{12, 17, 5, false}, once([](double t) { Pose reach = ArmsUp(); reach.air = 8; reach.headPitch = -40; return Keys(t, {{0, Ready()}, {0.4, reach}, {0.7, Mix(reach, Stand(), 0.4)}, {1, Empty(BallAtChest(Stand()))}}); })},
            {{13, 10, 8, false}, once([](double t) { Pose open = Run(0.25); open.shoulderPitch[0] = 80; open.shoulderPitch[1] = 50; open.elbow[0] = open.elbow[1] = 90; open.ball = Ball::Chest; return Keys(t, {{0, open}, {1, TuckRight(Run(0.5))}}); })},
            {{14, 15, 9, true}, once([](double t) { return TuckRight(Run(t)); })},
            {{15, 10, 5, true}, once([](double t) { Pose p = Ready(); p.spinePitch = 15; const double s = Sin(t * 2 * kPi); p.hipRoll[0] = 10 + 12 * s; p.hipRoll[1] = 10 - 12 * s; p.air = 1.5 * std::abs(s); return p; })},
            {{16, 19, 8, false}, once([](double t) { return Kick(t, true); })},
            {{17, 32, 5, true}, once([](double t) { return Celebrate(t * 4); })},
            // Ball group (class 1) sits here in the file; it is drawn apart.
            {{0, 1, 5, true}, once([](double) { return Stand(); })},
            {{5, 15, 5, true}, once([](double t) { Pose p = Cycle(1 - t, 18, -5, 15, 50, 0.5); p.hipPitch[0] -= 10; p.hipPitch[1] -= 10; return p; })},
            {{18, 13, 5, false}, once([](double t) { return Keys(t, {{0, Run(0)}, {0.35, DiveFront()}, {0.75, LyingFront()}, {1, LyingFront()}}); })},
            {{19, 34, 5, false}, once([](double t) { Pose hit = Empty(TuckRight(Stand())); hit.spinePitch = -20; hit.bodyPitch = -20; return Keys(t, {{0, Empty(TuckRight(Run(0)))}, {0.25, hit}, {0.7, LyingBack()}, {1, LyingBack()}}); })},
            {{6, 9, 5, false}, once([](double t) { return Keys(t, {{0, Stand()}, {1, Ready()}}); })},
            {{31, 13, 5, false}, once([](double t) { Pose flail = Stand(); flail.shoulderPitch[0] = 120; flail.shoulderRoll[0] = 60; flail.shoulderPitch[1] = 70; flail.shoulderRoll[1] = 70; flail.spinePitch = 20; return Keys(t, {{0, Empty(TuckRight(Run(0)))}, {0.4, flail}, {1, Ready()}}); })},
            {{35, 14, 5, false}, once([](double t) { Pose up = ArmsUp(); up.air = 14; Pose load = Ready(); load.shoulderPitch[0] = load.shoulderPitch[1] = -20; return Keys(t, {{0, Ready()}, {0.25, load}, {0.55, up}, {0.85, Ready()}, {1, Stand()}}); })},
            {{38, 9, 5, false}, once([](double t) { Pose wave = Stand(); wave.shoulderPitch[0] = 170; wave.shoulderRoll[0] = 10 + 25 * Sin(t * 4 * kPi); wave.elbow[0] = 5; wave.headPitch = -35; return Keys(t, {{0, Stand()}, {0.4, wave}, {1, wave}}); })},
            {{48, 9, 5, false}, once([](double t) { Pose p = Run(t); for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 160, p.elbow[i] = 10, p.shoulderRoll[i] = 15; return p; })},
            {{49, 8, 5, true}, once([](double t) { Pose p = Stand(); p.headPitch = 35 + 5 * Sin(t * 2 * kPi); p.spinePitch = 10; for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = -15, p.shoulderRoll[i] = 30, p.elbow[i] = 100; return p; })},
            {{23, 6, 8, false}, once([](double t) { Pose k = Kneel(); k.shoulderPitch[0] = 60; k.shoulderPitch[1] = 50; k.elbow[0] = k.elbow[1] = 20; k.spinePitch = 25; return Keys(t, {{0, Stand()}, {1, k}}); })},
            {{22, 9, 8, false}, once([](double t) { return Kick(t, false); })},
            {{24, 5, 8, false}, once([](double t) { Pose over = Crouch(); over.spinePitch = 75; over.shoulderPitch[0] = over.shoulderPitch[1] = 60; over.elbow[0] = over.elbow[1] = 0; Pose hike = over; hike.shoulderPitch[0] = hike.shoulderPitch[1] = -10; return Keys(t, {{0, over}, {0.6, hike}, {1, Ready()}}); })},
            {{25, 14, 8, true}, once([](double t) { return BallAtChest(Cycle(1 - t, 16, 0, 0, 85, 0.5)); })},
            {{11, 18, 5, true}, [](double t, int) { Pose p = Block(); for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 100, p.elbow[i] = 30; const double s = Sin(t * 2 * kPi); p.spineTwist = 12 * s; p.hipPitch[0] = 40 + 10 * s; p.hipPitch[1] = 40 - 10 * s; return p; }},
            {{32, 17, 8, false}, once([](double t) { Pose wind = Ready(); wind.spineTwist = 30; for (int i = 0; i < 2; ++i) wind.shoulderPitch[i] = 50, wind.shoulderRoll[i] = -10, wind.elbow[i] = 30; Pose toss = Ready(); toss.spineTwist = -40; for (int i = 0; i < 2; ++i) toss.shoulderPitch[i] = 80, toss.elbow[i] = 5; toss.shoulderRoll[0] = 60; return Keys(t, {{0, wind}, {0.45, toss}, {1, Walk(0)}}); })},
            {{36, 17, 5, false}, once([](double t) { return Keys(t, {{0, Run(0.5)}, {0.3, DiveFront()}, {0.7, LyingFront()}, {1, LyingFront()}}); })},
            {{39, 13, 5, false}, once([](double t) { Pose k = BallAtChest(Kneel()); return Keys(t, {{0, BallAtChest(Stand())}, {1, k}}); })},
            {{70, 9, 5, true}, once([](double t) { Pose p = Stand(); p.hipPitch[0] = -20; p.knee[0] = 25; p.spinePitch = 10 + 3 * Sin(t * 2 * kPi); for (int i = 0; i < 2; ++i) p.shoulderRoll[i] = 15; return p; })},
            {{71, 13, 5, false}, once([](double t) { return Walk(t * 1.5); })},
            {{72, 17, 8, false}, [](double t, int f) { Pose up = ArmsUp(); up.shoulderPitch[1] = 20; up.ball = Ball::RightHand; Pose spike = Stand(); spike.shoulderPitch[0] = 60; spike.spinePitch = 30; spike.elbow[0] = 0; Pose p = Keys(t, {{0, TuckRight(Run(0))}, {0.3, up}, {0.5, spike}, {1, Celebrate(0.25)}}); p.ball = f <= 8 ? (f < 4 ? Ball::Tucked : Ball::RightHand) : Ball::None; return p; }},
            {{73, 20, 8, false}, once([](double t) { Pose p = TuckRight(Run(t * 2)); p.bodyYaw = 360 * t; return p; })},
            {{74, 16, 5, false}, once([](double t) { Pose hit = TuckRight(Stand()); hit.spinePitch = 30; return Keys(t, {{0, TuckRight(Run(0))}, {0.3, hit}, {0.8, TuckRight(LyingFront())}, {1, TuckRight(LyingFront())}}); })},
            {{27, 14, 8, false}, once([](double t) { Pose arm = TuckRight(Run(t)); arm.shoulderPitch[1] = 85; arm.shoulderRoll[1] = 45; arm.elbow[1] = 0; arm.spineTwist = -20; return Keys(t, {{0, TuckRight(Run(0))}, {0.3, arm}, {0.8, arm}, {1, TuckRight(Run(0))}}); })},
            {{28, 10, 8, false}, once([](double t) { Pose cut = TuckRight(Ready()); cut.bodyRoll = -18; cut.hipRoll[0] = 35; cut.spinePitch = 15; return Keys(t, {{0, TuckRight(Run(0))}, {0.4, cut}, {1, TuckRight(Run(0.5))}}); })},
            {{29, 12, 5, false}, once([](double t) { Pose low = Ready(); for (int i = 0; i < 2; ++i) low.shoulderPitch[i] = 60, low.elbow[i] = 30; return Keys(t, {{0, Ready()}, {0.4, low}, {1, Empty(BallAtChest(Stand()))}}); })},
            {{30, 17, 5, false}, once([](double t) { Pose cover = LyingFront(); for (int i = 0; i < 2; ++i) cover.shoulderPitch[i] = 40, cover.elbow[i] = 110; return Keys(t, {{0, Ready()}, {0.35, DiveFront()}, {0.75, cover}, {1, cover}}); })},
            {{1, 15, 9, true}, once([](double t) { return Run(t); })},
            {{26, 16, 5, true}, once([](double t) { Pose p = HandsOnKnees(); p.spineTwist = 6 * Sin(t * 2 * kPi); p.headPitch = -25 + 8 * Sin(t * 2 * kPi); return p; })},
            {{45, 18, 5, false}, once([](double t) { Pose side = LyingBack(); side.bodyRoll = 80; return Keys(t, {{0, LyingBack()}, {0.6, side}, {1, LyingFront()}}); })},
            {{46, 15, 5, false}, once([](double t) { Pose wrap = DiveFront(); for (int i = 0; i < 2; ++i) wrap.shoulderPitch[i] = 90, wrap.elbow[i] = 70; return Keys(t, {{0, Run(0)}, {0.4, wrap}, {0.8, LyingFront()}, {1, LyingFront()}}); })},
            {{44, 18, 5, true}, once([](double t) { Pose p = LyingBack(); p.spinePitch = 2 * Sin(t * 2 * kPi); return p; })},
            {{43, 18, 5, false}, once([](double t) { Pose hit = Stand(); hit.spinePitch = -25; hit.bodyPitch = -15; for (int i = 0; i < 2; ++i) hit.shoulderPitch[i] = 70, hit.shoulderRoll[i] = 50; return Keys(t, {{0, Ready()}, {0.25, hit}, {0.75, LyingBack()}, {1, LyingBack()}}); })},
            {{42, 15, 5, false}, once([](double t) { Pose wrap = Block(); wrap.spinePitch = 45; for (int i = 0; i < 2; ++i) wrap.shoulderPitch[i] = 90, wrap.elbow[i] = 80; return Keys(t, {{0, Run(0)}, {0.3, wrap}, {0.8, LyingFront()}, {1, LyingFront()}}); })},
            {{37, 17, 5, false}, once([](double t) { return Keys(t, {{0, Stand()}, {0.3, ArmsUp()}, {0.6, Celebrate(0.25)}, {1, ArmsUp()}}); })},
            {{20, 15, 5, false}, once([](double t) { Pose push = LyingFront(); push.bodyPitch = 55; for (int i = 0; i < 2; ++i) push.shoulderPitch[i] = 80, push.elbow[i] = 0; push.knee[0] = push.knee[1] = 90; return Keys(t, {{0, LyingFront()}, {0.35, push}, {0.65, Kneel()}, {1, Stand()}}); })},
            {{21, 18, 5, false}, once([](double t) { Pose wrap = Block(); for (int i = 0; i < 2; ++i) wrap.shoulderPitch[i] = 85, wrap.elbow[i] = 80, wrap.shoulderRoll[i] = -5; return Keys(t, {{0, Run(0)}, {0.3, wrap}, {0.8, LyingFront()}, {1, LyingFront()}}); })},
            {{75, 16, 5, false}, [](double t, int f) { Pose p = Keys(t, {{0, TuckRight(Run(0))}, {0.3, TuckRight(Stand())}, {0.6, Ready()}, {1, Ready()}}); p.ball = f <= 4 ? Ball::Tucked : Ball::None; return p; }},
            {{76, 16, 5, false}, once([](double t) { Pose dive = DiveFront(); dive.shoulderPitch[0] = 160; dive.ball = Ball::RightHand; Pose lie = LyingFront(); lie.ball = Ball::RightHand; return Keys(t, {{0, TuckRight(Run(0))}, {0.4, dive}, {0.8, lie}, {1, lie}}); })},
            {{77, 14, 5, false}, [](double t, int f) { Pose p = Run(t); if (f >= 4 && f < 7) for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 100, p.elbow[i] = 20; if (f >= 6) p = TuckRight(p); if (f < 6) p.ball = Ball::None; return p; }},
            {{78, 14, 5, false}, [](double t, int f) { Pose up = ArmsUp(); up.air = 14; Pose p = Keys(t, {{0, Ready()}, {0.45, up}, {0.8, BallAtChest(Stand())}, {1, BallAtChest(Stand())}}); p.ball = f >= 7 ? (f < 9 ? Ball::Overhead : Ball::Chest) : Ball::None; return p; }},
            {{79, 18, 5, false}, once([](double t) { Pose p = Celebrate(t * 3); p.spineTwist = 30 * Sin(t * 6 * kPi); p.hipPitch[0] = 30 * std::max(0.0, Sin(t * 6 * kPi)); return p; })},
            {{80, 18, 5, false}, once([](double t) { Pose up = ArmsUp(); up.air = 22; up.knee[0] = up.knee[1] = 60; up.hipPitch[0] = up.hipPitch[1] = 30; return Keys(t, {{0, Ready()}, {0.5, up}, {0.85, Ready()}, {1, ArmsUp()}}); })},
            {{81, 19, 5, true}, once([](double t) { Pose p = Sit(); p.hipPitch[0] = 100; p.knee[0] = 110; for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 70, p.elbow[i] = 40; p.spinePitch = 30 + 6 * Sin(t * 2 * kPi); return p; })},
            {{82, 8, 5, false}, once([](double t) { return Keys(t, {{0, BallAtChest(Stand())}, {1, BallAtChest(Kneel())}}); })},
            {{83, 7, 5, false}, once([](double t) { Pose slide = TuckRight(Sit()); slide.bodyPitch = -55; slide.hipPitch[0] = slide.hipPitch[1] = 40; slide.knee[1] = 20; return Keys(t, {{0, TuckRight(Run(0))}, {0.5, slide}, {1, slide}}); })},
            {{84, 20, 5, true}, once([](double t) { Pose p = Walk(t); p.headPitch = 35; p.spinePitch = 12; for (int i = 0; i < 2; ++i) p.shoulderPitch[i] *= 0.3; return p; })},
            {{85, 17, 5, false}, once([](double t) { Pose open = Stand(); for (int i = 0; i < 2; ++i) open.shoulderPitch[i] = 80, open.shoulderRoll[i] = 35, open.elbow[i] = 20; Pose clap = open; clap.shoulderRoll[0] = clap.shoulderRoll[1] = -12; return Keys(t, {{0, HandsOnKnees()}, {0.4, open}, {0.6, clap}, {0.8, open}, {1, Stand()}}); })},
            {{86, 7, 5, false}, once([](double t) { Pose point = Stand(); point.shoulderPitch[0] = 90; point.elbow[0] = 0; point.spineTwist = 10; return Keys(t, {{0, Stand()}, {0.5, point}, {1, point}}); })},
            {{87, 14, 8, false}, [](double t, int f) { Pose dive = DiveFront(); dive.bodyRoll = 20; Pose p = Keys(t, {{0, Run(0)}, {0.45, dive}, {0.8, LyingFront()}, {1, LyingFront()}}); p.ball = f >= 7 ? Ball::Chest : Ball::None; if (f >= 7) for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 120, p.elbow[i] = 60; return p; }},
            {{88, 16, 5, false}, once([](double t) { Pose low = DiveFront(); low.air = 2; low.bodyPitch = 80; for (int i = 0; i < 2; ++i) low.shoulderPitch[i] = 100; return Keys(t, {{0, Ready()}, {0.4, low}, {0.8, LyingFront()}, {1, LyingFront()}}); })},
            {{89, 16, 5, true}, once([](double t) { Pose p = Cycle(t, 22, 40, 0, 30, 0.5); for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = 85, p.shoulderRoll[i] = 5, p.elbow[i] = 25; p.headPitch = -30; return p; })},
            {{90, 16, 5, true}, once([](double t) { Pose p = Stand(); p.spinePitch = 8 + 4 * Sin(t * 2 * kPi); p.headPitch = 10; for (int i = 0; i < 2; ++i) p.shoulderPitch[i] = -10, p.shoulderRoll[i] = 40, p.elbow[i] = 110; return p; })},
        };
        return t;
    }();
    return table;
}

}  // namespace

// Copies the table's AnimInfo in kOrder's order, not the table's, so moving a table row leaves
// this list unchanged; numbers in kOrder without a table entry are skipped, and table numbers
// absent from kOrder are left out.
const std::vector<AnimInfo>& PlayerAnimations()
{
    static const std::vector<AnimInfo> list = [] {
        // The file's group order; 0 sits after the ball group.
        static constexpr int kOrder[] = {33, 2,  34, 3,  4,  7,  40, 41, 8,  9,  10, 12, 13, 14, 15, 16, 17, 0,
                                         5,  18, 19, 6,  31, 35, 38, 48, 49, 23, 22, 24, 25, 11, 32, 36, 39, 70,
                                         71, 72, 73, 74, 27, 28, 29, 30, 1,  26, 45, 46, 44, 43, 42, 37, 20, 21,
                                         75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90};
        std::vector<AnimInfo> out;
        for (int n : kOrder)
            for (const Entry& e : Table())
                if (e.info.number == n) out.push_back(e.info);
        return out;
    }();
    return list;
}

// Returns a pointer into the static table, valid for the rest of the program, or null for a number
// with no entry.
const AnimInfo* FindAnimation(int number)
{
    for (const Entry& e : Table())
        if (e.info.number == number) return &e.info;
    return nullptr;
}

// Unknown numbers give Stand, so callers always receive a pose.
Pose AnimationPose(int number, int frame)
{
    for (const Entry& e : Table()) {
        if (e.info.number != number) continue;
        const int n = e.info.frames;
        // Loops wrap round to their first frame; once-only animations end
        // on their last key pose, which they hold.
        const double t = e.info.loops ? double(frame) / n : (n > 1 ? double(frame) / (n - 1) : 0);
        // The frame index is passed through as well, for makers that switch the ball by frame.
        return e.make(t, frame);
    }
    return Stand();
}

}  // namespace figure
