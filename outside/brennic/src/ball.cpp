// The ball: snaps, passes, pitches, kicks, bounces, catches and recoveries.
#include <algorithm>

#include "game.h"

namespace brennic {

// Both are defined elsewhere in the engine. LooseBallDeadResult turns the y where a loose ball
// dies into the RESULT_ value given to EndPlay. DownHolder is called here with kNone as the
// tackler when a diving recovery is downed on the spot.
int LooseBallDeadResult(const Game& g, double y);
void DownHolder(Game& g, int tackler);

namespace {

// Gravity is in inches per second squared, to match the inch coordinates. kSideline bounds |x|,
// kEndLine bounds |y|, and y past kGoal is in the end zone slot 0 attacks toward +y.
constexpr double kGravity = 386.0;
constexpr double kSideline = 960.0, kGoal = 1800.0, kEndLine = 2160.0;

// Ratings are indexed by the RATING_ constants and enter the probability and range formulas below
// as multipliers, e.g. 0.97 + 0.03 * catch rating.
double Rating(const Actor& a, int k) { return a.person.r[k]; }

// Returns the sub field (the RETURN flags) of the actor's first RETURN command. An actor with no
// RETURN command gets 0, meaning no flags.
int ReturnFlags(const Actor& a)
{
    for (int k = 0; k < a.ncmd; ++k)
        if (a.cmd[k].code == BRENNIC_CMD_RETURN) return a.cmd[k].sub;
    return 0;
}

// A flight from (sx, sy, sz) to (ex, ey, ez) in T seconds under gravity.
void StartFlight(BallSim& b, int kind, double ex, double ey, double ez, double T)
{
    // x and y move in a straight line and z follows a parabola. vz = (ez - sz)/T + g T/2 brings
    // the ball to ez exactly at time T; e.g. sz 84, ez 48, T 1 s gives vz = -36 + 193 = 157 in/s.
    b.flight = kind;
    b.sx = b.x;
    b.sy = b.y;
    b.sz = b.z;
    b.ex = ex;
    b.ey = ey;
    b.ez = ez;
    // T is floored at one tick (1/30 s), so a zero-distance flight still lasts a tick and the
    // divisions by T stay finite.
    b.T = std::max(T, 1.0 / 30.0);
    b.t = 0;
    b.vx = (ex - b.sx) / b.T;
    b.vy = (ey - b.sy) / b.T;
    b.vz = (ez - b.sz) / b.T + 0.5 * kGravity * b.T;
    b.landed = false;
    b.restTicks = 0;
    b.bounces = 0;
    // Each actor may play the ball once per flight, so clearing resolved gives everyone a fresh
    // chance at the new flight.
    for (bool& r : b.resolved) r = false;
    b.facing = FacingOf(b.vx, b.vy);
}

// Until t reaches T the position follows the closed form from StartFlight, so moving ex, ey (as
// SnapTick does) bends the path at once. After T the ball flies ballistically from its last
// velocity.
void AdvanceFlight(BallSim& b)
{
    const double dt = sim::kTickSeconds;
    b.t += dt;
    if (b.t <= b.T) {
        double f = b.t / b.T;
        b.x = b.sx + (b.ex - b.sx) * f;
        b.y = b.sy + (b.ey - b.sy) * f;
        // The arc term 0.5 g t (T - t) is zero at both ends and peaks at t = T/2 with g T^2 / 8,
        // about 48 inches for a one-second flight.
        b.z = b.sz + (b.ez - b.sz) * f + 0.5 * kGravity * b.t * (b.T - b.t);
        // vz is kept as the derivative of the closed form, so the ballistic branch after T
        // continues smoothly from it.
        b.vz = (b.ez - b.sz) / b.T + 0.5 * kGravity * (b.T - 2 * b.t);
    } else {
        b.x += b.vx * dt;
        b.y += b.vy * dt;
        b.vz -= kGravity * dt;
        b.z += b.vz * dt;
    }
}

// Bounce and roll of a ball on the ground; true while it still moves.
bool Bounce(Game& g, double keepVz, double lateralDeg)
{
    // keepVz is the share of vertical speed kept at each impact, and lateralDeg is the largest
    // random turn of the horizontal velocity. Onside kicks pass 0.6 and 45, other balls 0.45 and
    // 35.
    BallSim& b = g.b;
    const double dt = sim::kTickSeconds;
    if (b.z > 4 || b.vz > 0) {
        b.vz -= kGravity * dt;
        b.x += b.vx * dt;
        b.y += b.vy * dt;
        b.z += b.vz * dt;
        // On reaching ground level (z 4), vz is reflected, the horizontal velocity is turned by a
        // random angle and keeps 70% of its speed.
        if (b.z <= 4) {
            b.z = 4;
            ++b.bounces;
            double vz = -b.vz * keepVz;
            double ang = g.rng.Uniform(-lateralDeg, lateralDeg) * M_PI / 180.0;
            double c = std::cos(ang), s = std::sin(ang);
            double vx = (b.vx * c - b.vy * s) * 0.7, vy = (b.vx * s + b.vy * c) * 0.7;
            b.vx = vx;
            b.vy = vy;
            // A rebound slower than 30 in/s is dropped, so the ball settles into rolling instead
            // of hopping on and on.
            b.vz = vz < 30 ? 0 : vz;
        }
    } else {
        // Rolling.
        double sp = std::hypot(b.vx, b.vy);
        // Rolling friction removes 250 in/s², about 8.3 in/s per tick. A ball slower than that
        // stops outright instead of reversing.
        double dec = 250.0 * dt;
        if (sp <= dec) {
            b.vx = b.vy = 0;
        } else {
            b.vx *= (sp - dec) / sp;
            b.vy *= (sp - dec) / sp;
        }
        b.x += b.vx * dt;
        b.y += b.vy * dt;
        b.z = 4;
    }
    if (b.z < 4) b.z = 4;
    double sp = std::hypot(b.vx, b.vy);
    // Facing follows the direction of travel only while the ball moves faster than 1 in/s, so a
    // stopped ball keeps its last facing.
    if (sp > 1) b.facing = FacingOf(b.vx, b.vy);
    // Callers treat false (under 10 in/s and on the ground) as at rest and count restTicks from
    // it.
    return sp >= 10 || b.z > 4;
}

// A ball is out past either sideline or either end line. A ball in an end zone but inside the end
// line is still in.
bool OutOfBounds(const BallSim& b) { return std::abs(b.x) > kSideline || std::abs(b.y) > kEndLine; }

// The designated fielder of a kick: the returner nearest the landing point.
int ChooseFielder(Game& g, double lx, double ly)
{
    // The landing point is the nominal end of the kick. Among equally near returners, the earlier
    // entry of ps.returner keeps the job.
    int best = kNone;
    double bd = 1e18;
    for (int r : g.ps.returner) {
        if (r == kNone) continue;
        double d = Dist(g.actors[r].x, g.actors[r].y, lx, ly);
        if (d < bd) {
            bd = d;
            best = r;
        }
    }
    // With no named returner, the slot-1 player with the largest y (deepest toward the goal slot 0
    // attacks) fields the kick.
    if (best == kNone) {
        // Nobody named: the deepest slot-1 player fields it.
        double deep = -1e18;
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& a = g.actors[Gid(1, i)];
            if (a.y > deep) {
                deep = a.y;
                best = a.gid;
            }
        }
    }
    return best;
}

void SnapTick(Game& g)
{
    BallSim& b = g.b;
    PlayState& ps = g.ps;
    AdvanceFlight(b);
    Actor& r = g.actors[ps.snapReceiver];
    // The ball is aimed at the receiver's hands; he may have moved.
    b.ex = r.x;
    b.ey = r.y;
    // The small tolerance absorbs rounding from adding 1/30 s per tick, so the snap completes on
    // the tick where t equals T.
    if (b.t + 1e-9 < b.T) return;
    b.x = r.x;
    b.y = r.y;
    b.z = 40;
    ps.exchanged = true;
    bool good;
    // A hand-to-hand exchange fails only by the exchange fumble chance. Shotgun and long snaps can
    // also be bad snaps, and must then be caught at 0.97 + 0.03 * catch rating.
    if (ps.snapStyle == BRENNIC_SNAP_HAND) {
        good = !g.rng.Test(Chance::Exchange, sim::kExchangeFumble);
    } else {
        good = !g.rng.Test(Chance::Exchange, sim::kBadSnap) &&
               g.rng.Test(Chance::Catch, 0.97 + 0.03 * Rating(r, RATING_CATCH));
    }
    // A failed exchange is a fumble charged to slot 0. The ball squirts mostly backwards (vy from
    // -120 to 40) and pops up, and FLIGHT_FUMBLE sends it to LooseTick from the next tick.
    if (!good) {
        b.holder = kNone;
        b.state = BALL_LOOSE;
        b.flight = FLIGHT_FUMBLE;
        b.lastSlot = 0;
        Emit(g, EV_FUMBLE, -1, r.gid);
        b.vx = g.rng.Uniform(-80, 80);
        b.vy = g.rng.Uniform(-120, 40);
        b.vz = g.rng.Uniform(20, 60);
        b.fumbleX = b.x;
        b.fumbleY = b.y;
        b.fumbleForward = false;
        SetAnim(r, ANIM_FUMBLE);
        return;
    }
    SetHolder(g, r.gid, GAIN_SNAP);
    // When the play's next action is KNEEL, the receiver goes down at once and the play ends
    // downed where he took the snap.
    if (ps.actionIp < ps.nactions && ps.actions[ps.actionIp].code == BRENNIC_CMD_KNEEL) {
        SetAnim(r, ANIM_KNEEL_BALL);
        EndPlay(g, EV_DEAD, RESULT_DOWNED, r.gid);
    }
}

void CatchPass(Game& g, Actor& a, int how)
{
    BallSim& b = g.b;
    b.x = a.x;
    b.y = a.y;
    b.z = 40;
    // A catch made with the catcher more than 954 inches from the middle counts as out of bounds,
    // and the pass is incomplete.
    if (std::abs(a.x) > 954.0) {
        EndPlay(g, EV_DEAD, RESULT_INCOMPLETE, kNone);
        return;
    }
    SetHolder(g, a.gid, how);
    SetAnim(a, b.z > 60 ? ANIM_CATCH_HIGH : ANIM_CATCH_LOW);
    // contactTick is set only for an interception.
    a.contactTick = how == GAIN_INTERCEPTION;
}

void Deflect(Game& g, Actor& d)
{
    // A tipped ball keeps 40% of its horizontal speed, in a random direction, and gets at least 60
    // in/s upward. FLIGHT_DEFLECT makes ResolvePassArrival apply the deflection catch chances to
    // players not yet resolved.
    BallSim& b = g.b;
    double sp = 0.4 * std::hypot(b.vx, b.vy);
    double ang = g.rng.Uniform(0, 2 * M_PI);
    b.flight = FLIGHT_DEFLECT;
    b.vx = sp * std::cos(ang);
    b.vy = sp * std::sin(ang);
    b.vz = std::max(b.vz, 0.0) * 0.5 + 60;
    // Setting t past T makes AdvanceFlight treat the rest as free ballistic flight.
    b.t = b.T + 1; // ballistic from here
    d.contactTick = true;
    SetAnim(d, ANIM_JUMP);
}

// A forward pass, or a deflected one, reaching players.
void ResolvePassArrival(Game& g)
{
    BallSim& b = g.b;
    // Above 96 inches the ball is out of everyone's reach. Within 48 inches of the release point
    // nobody may play it, which keeps it clear of the passer's own area.
    if (b.z > 96) return;
    if (Dist(b.x, b.y, b.sx, b.sy) < 48) return;
    int order[kActors];
    double dist[kActors];
    int n = 0;
    for (Actor& a : g.actors) {
        // The thrower, inactive players and those who already had their try are skipped. reach
        // bounds how far from a player the ball may pass for him to play it.
        if (b.resolved[a.gid] || a.inactive > 0 || a.gid == b.thrower) continue;
        double d = Dist(a.x, a.y, b.x, b.y);
        if (d > a.reach) continue;
        // He plays the ball where it comes closest to him: wait while the
        // next tick brings it nearer.
        double nx = b.x + b.vx * sim::kTickSeconds, ny = b.y + b.vy * sim::kTickSeconds;
        // A player lets the ball come to him: he is skipped while the next tick brings it more
        // than half an inch closer, the flight time has not run out and the ball is above 24
        // inches.
        if (Dist(a.x, a.y, nx, ny) < d - 0.5 && b.t + sim::kTickSeconds < b.T && b.z > 24) continue;
        // Slot-0 players who are not eligible receivers play the ball only if they are its named
        // target.
        if (a.team == 0 && !IsEligible(g, a) && a.gid != b.target) continue;
        order[n] = a.gid;
        dist[a.gid] = d;
        ++n;
    }
    // Candidates are tried nearest first, with ties broken by gid, so the order is fixed for equal
    // distances.
    std::sort(order, order + n, [&](int p, int q) { return dist[p] != dist[q] ? dist[p] < dist[q] : p < q; });
    for (int k = 0; k < n; ++k) {
        Actor& a = g.actors[order[k]];
        // Marking the player resolved before any draw gives each player one try per flight, even
        // when he fails.
        b.resolved[a.gid] = true;
        const double bv = std::hypot(b.vx, b.vy);
        if (a.team == 1) {
            if (b.flight == FLIGHT_DEFLECT) {
                if (g.rng.Test(Chance::Interception, sim::kDeflectCatchBase + sim::kDeflectCatchHands * Rating(a, RATING_CATCH))) {
                    CatchPass(g, a, GAIN_INTERCEPTION);
                    return;
                }
                continue;
            }
            // Facing the ball: he can pick it off; otherwise he may tip it.
            double fx, fy;
            FacingVector(a.facing, fx, fy);
            double tx = b.sx - a.x, ty = b.sy - a.y;
            // A defender counts as facing the ball when his facing points toward the release
            // point. Only then may he intercept, but either way he may tip it.
            bool facing = fx * tx + fy * ty > 0;
            if (facing) {
                if (g.rng.Test(Chance::Interception, sim::kInterceptBase + sim::kInterceptHands * Rating(a, RATING_CATCH))) {
                    CatchPass(g, a, GAIN_INTERCEPTION);
                    return;
                }
            }
            if (g.rng.Test(Chance::Deflection, sim::kDeflectChance)) {
                Deflect(g, a);
                return;
            }
            continue;
        }
        if (b.flight == FLIGHT_DEFLECT) {
            if (g.rng.Test(Chance::Catch, sim::kDeflectCatchBase + sim::kDeflectCatchHands * Rating(a, RATING_CATCH))) {
                CatchPass(g, a, GAIN_CATCH);
                return;
            }
            continue;
        }
        // The receiver.
        int contester = kNone;
        // The nearest active slot-1 player within 24 inches of the ball contests the catch. He
        // lowers the receiver's chance and, if the catch fails, gets a try himself.
        double cd = 24.0;
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& d = g.actors[Gid(1, i)];
            double dd = Dist(d.x, d.y, b.x, b.y);
            if (dd <= cd && d.inactive <= 0) {
                cd = dd;
                contester = d.gid;
            }
        }
        double miss = dist[a.gid];
        // The catch chance is base plus hands and presence, minus a cost per inch the ball passes
        // from him. A contest, a throw faster than 950 in/s and depth past kCatchDeepFrom yards
        // beyond the spot each take more off; e.g. 900 inches downfield is 25 yards.
        double p = sim::kCatchBase + sim::kCatchHands * Rating(a, RATING_CATCH) +
                   sim::kCatchPresence * Rating(a, RATING_PRESENCE) - sim::kCatchMissPerInch * miss -
                   (contester != kNone ? sim::kCatchContested : 0.0) - (b.speed > 950 ? sim::kCatchFastBall : 0.0) -
                   sim::kCatchDeepPerYard * std::max(0.0, (a.y - g.ps.spotY) / 36.0 - sim::kCatchDeepFrom);
        // The chance is clamped, so no catch is certain or hopeless: at least 5%, at most 97%.
        p = Clamp(p, 0.05, 0.97);
        if (g.rng.Test(Chance::Catch, p)) {
            CatchPass(g, a, GAIN_CATCH);
            return;
        }
        // A miss by more than 18 inches is shown as a diving attempt.
        if (miss > 18) SetAnim(a, ANIM_DIVING_CATCH);
        if (contester != kNone) {
            Actor& d = g.actors[contester];
            b.resolved[d.gid] = true;
            // The contester's interception chance is 35% of a clean interception chance. He is
            // marked resolved, so he gets no second try.
            double pint = (sim::kInterceptBase + sim::kInterceptHands * Rating(d, RATING_CATCH)) * 0.35;
            if (g.rng.Test(Chance::Interception, pint)) {
                CatchPass(g, d, GAIN_INTERCEPTION);
                return;
            }
        }
        (void)bv;
    }
}

void PassTick(Game& g)
{
    BallSim& b = g.b;
    AdvanceFlight(b);
    ResolvePassArrival(g);
    // Stop here if the arrival ended the play or someone now holds the ball.
    if (g.st().nEnginePhase != ENGINE_PHASE_LIVE || b.state == BALL_HELD) return;
    // Nobody caught it: touching the ground or leaving the field ends the play incomplete. An
    // out-of-bounds ball is first pulled back to the field edge.
    if (b.z <= 4 || OutOfBounds(b)) {
        b.z = std::max(b.z, 4.0);
        if (OutOfBounds(b)) {
            b.x = Clamp(b.x, -kSideline, kSideline);
            b.y = Clamp(b.y, -kEndLine, kEndLine);
        }
        EndPlay(g, EV_DEAD, RESULT_INCOMPLETE, kNone);
    }
}

void LateralTick(Game& g)
{
    BallSim& b = g.b;
    AdvanceFlight(b);
    Actor& r = g.actors[b.target];
    // The receiver plays the ball only once the flight time set by Pitch has passed.
    if (b.t + 1e-9 < b.T) return;
    double d = Dist(r.x, r.y, b.x, b.y);
    // He catches it if he is active and within his reach plus 12 inches, at 0.90 + 0.09 * catch
    // rating.
    if (d <= r.reach + 12 && r.inactive <= 0 &&
        g.rng.Test(Chance::Catch, 0.90 + 0.09 * Rating(r, RATING_CATCH))) {
        SetHolder(g, r.gid, GAIN_LATERAL);
        SetAnim(r, ANIM_CATCH_LOW);
        // A completed pitch makes the play a run for the defence. runReadTick keeps the first tick
        // it became one.
        g.ps.runRead = true;
        if (g.ps.runReadTick < 0) g.ps.runReadTick = g.ps.tick;
        return;
    }
    // Dropped: the intended receiver is named as the one who lost it.
    b.holder = kNone;
    b.state = BALL_LOOSE;
    b.flight = FLIGHT_FUMBLE;
    b.lastSlot = r.team;
    Emit(g, EV_FUMBLE, -1, r.gid);
    b.vx *= 0.3;
    b.vy *= 0.3;
    b.vz = 40;
    b.fumbleX = b.x;
    b.fumbleY = b.y;
    b.fumbleForward = false;
    g.ps.runRead = true;
}

// A hand on a hopping onside kick that did not hold it: the ball squirts
// away in any direction.
void KnockOn(Game& g)
{
    // The direction is measured from +y toward +x (sin for x, cos for y), the same convention the
    // kicks use with atan2(ax, ay).
    BallSim& b = g.b;
    const double dir = g.rng.Uniform(-M_PI, M_PI);
    const double speed = g.rng.Uniform(sim::kKnockOnSpeedMin, sim::kKnockOnSpeedMax);
    b.vx = std::sin(dir) * speed;
    b.vy = std::cos(dir) * speed;
    b.vz = g.rng.Uniform(sim::kKnockOnHopMin, sim::kKnockOnHopMax);
}

// Slot 0 downs or recovers its own kick; slot 1 fields it.
void KickGroundTick(Game& g)
{
    BallSim& b = g.b;
    PlayState& ps = g.ps;
    // Free kicks are kickoffs and onside kicks. Punts also land here but follow the scrimmage-kick
    // rules below.
    const bool freeKick = b.flight == FLIGHT_KICKOFF || b.flight == FLIGHT_ONSIDE;
    // Onside kicks hop higher and turn more at each bounce than kickoffs and punts.
    bool moving = Bounce(g, b.flight == FLIGHT_ONSIDE ? 0.6 : 0.45, b.flight == FLIGHT_ONSIDE ? 45 : 35);
    if (OutOfBounds(b)) {
        // Past an end line, or out of bounds inside the end zone before slot 1 touched it, is a
        // touchback.
        if (std::abs(b.y) > kEndLine || (b.y > kGoal && !b.touchedBySlot1)) {
            EndPlay(g, EV_OUT_OF_BOUNDS, RESULT_TOUCHBACK, kNone);
            return;
        }
        b.x = Clamp(b.x, -kSideline, kSideline);
        // Otherwise the kick dies out of bounds at the clamped x. A free kick nobody on slot 1
        // touched also carries RESULT_OUT_UNTOUCHED.
        int v = RESULT_KICK_DEAD | ((freeKick && !b.touchedBySlot1) ? RESULT_OUT_UNTOUCHED : 0);
        EndPlay(g, EV_OUT_OF_BOUNDS, v, kNone);
        return;
    }
    // A kick at ground level in the end zone that slot 1 never touched is a touchback at once.
    if (b.y > kGoal && !b.touchedBySlot1 && b.z <= 4.5) {
        EndPlay(g, EV_DEAD, RESULT_TOUCHBACK, kNone);
        return;
    }
    const double sp = std::hypot(b.vx, b.vy);
    // Pick-ups and downing, nearest first.
    int best = kNone;
    double bd = 1e18;
    for (Actor& a : g.actors) {
        if (a.inactive > 0 || a.engaged != kNone) continue;
        double d = Dist(a.x, a.y, b.x, b.y);
        if (d > 20.0 || b.z > 30) continue;
        if (d < bd) {
            bd = d;
            best = a.gid;
        }
    }
    if (best != kNone) {
        Actor& a = g.actors[best];
        // An onside kick hops erratically: either side may get a hand on it
        // and knock it on rather than hold it.
        const bool onside = b.flight == FLIGHT_ONSIDE;
        const double presence = Rating(a, RATING_PRESENCE);
        const double onsideHold = sim::kOnsideHoldBase + sim::kOnsideHoldPerPresence * presence;
        if (a.team == 1) {
            // Slot 1 secures a kickoff or punt at 0.5 + 0.4 * presence, and an onside kick at the
            // onside hold chance.
            if (g.rng.Test(Chance::Recovery, onside ? onsideHold : 0.5 + 0.4 * presence)) {
                SetHolder(g, a.gid, GAIN_KICK_SLOT1);
                a.role = ROLE_RETURNER;
                return;
            }
            // His hands were on it: from now on the kicking team may have it
            // at any distance.
            b.touchedBySlot1 = true;
            if (onside) KnockOn(g);
        } else {
            // The kicking team may take a free kick only after it has gone 10 yards (360 inches)
            // from where it was kicked, or after slot 1 has touched it.
            const bool tenYards = std::abs(b.y - b.originY) >= 360.0;
            if (freeKick && (tenYards || b.touchedBySlot1)) {
                if (g.rng.Test(Chance::Recovery, onside ? onsideHold : 0.35 + 0.35 * presence)) {
                    // The kicking team's recovery is dead at once.
                    SetHolder(g, a.gid, GAIN_KICK_SLOT0);
                    SetAnim(a, ANIM_DIVE_LOOSE);
                    EndPlay(g, EV_DEAD, RESULT_DOWNED, a.gid);
                    return;
                }
                if (onside) KnockOn(g);
            } else if (!freeKick && sp < 120.0) {
                EndPlay(g, EV_DEAD, RESULT_KICK_DEAD, kNone);
                return;
            }
        }
    }
    // A kick at rest for 30 ticks (one second) is dead, and a touchback if it lies in the end
    // zone.
    if (!moving) {
        if (++b.restTicks >= 30) {
            int v = b.y > kGoal ? RESULT_TOUCHBACK : RESULT_KICK_DEAD;
            EndPlay(g, EV_DEAD, v, kNone);
        }
    } else {
        b.restTicks = 0;
    }
    (void)ps;
}

void KickFlightTick(Game& g)
{
    BallSim& b = g.b;
    PlayState& ps = g.ps;
    // Onside kicks start as ground balls. They, and kicks that have already landed, follow the
    // bounce and pick-up rules instead of the flight.
    if (b.flight == FLIGHT_ONSIDE || b.landed) {
        KickGroundTick(g);
        return;
    }
    AdvanceFlight(b);
    Actor* f = ps.fieldReturner == kNone ? nullptr : &g.actors[ps.fieldReturner];
    // The chosen fielder plays the ball once, when it is at most 96 inches high and within his
    // reach plus 6 inches.
    if (f && !b.resolved[f->gid] && b.z <= 96 && f->inactive <= 0 && Dist(f->x, f->y, b.x, b.y) <= f->reach + 6) {
        b.resolved[f->gid] = true;
        // A fair catch is held, and the play is dead on the spot.
        if (ps.fairCatch) {
            SetHolder(g, f->gid, GAIN_KICK_SLOT1);
            EndPlay(g, EV_DEAD, RESULT_DOWNED, f->gid);
            return;
        }
        bool covered = false;
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& c = g.actors[Gid(0, i)];
            // Any slot-0 player within 36 inches of the fielder counts as coverage and takes 0.15
            // off the catch chance.
            if (Dist(c.x, c.y, f->x, f->y) <= 36) covered = true;
        }
        double p = 0.93 + 0.06 * Rating(*f, RATING_CATCH) - (covered ? 0.15 : 0.0);
        if (g.rng.Test(Chance::KickCatch, p)) {
            const bool kickoff = b.flight == FLIGHT_KICKOFF;
            SetHolder(g, f->gid, GAIN_KICK_SLOT1);
            f->role = ROLE_RETURNER;
            SetAnim(*f, b.z > 60 ? ANIM_CATCH_HIGH : ANIM_CATCH_LOW);
            // Caught deep in the end zone on a kickoff: down it.
            if (kickoff && f->y > 1908.0 && !(ReturnFlags(*f) & BRENNIC_RETURN_NO_KNEEL)) {
                // 1908 is 108 inches past kGoal. A RETURN command with the NO_KNEEL flag makes the
                // returner run it out instead.
                SetAnim(*f, ANIM_KNEEL_BALL);
                EndPlay(g, EV_DEAD, RESULT_TOUCHBACK, f->gid);
            }
            return;
        }
        // Muffed: loose in front of him.
        b.touchedBySlot1 = true;
        // The muff is charged to slot 1, and the ball drops short of him (vy 0 to -120).
        // FLIGHT_FUMBLE sends it to LooseTick rather than to the kick ground rules.
        b.lastSlot = 1;
        Emit(g, EV_FUMBLE, -1, f->gid);
        b.flight = FLIGHT_FUMBLE;
        b.state = BALL_LOOSE;
        b.vx = g.rng.Uniform(-60, 60);
        b.vy = g.rng.Uniform(-120, 0);
        b.vz = 40;
        b.fumbleX = b.x;
        b.fumbleY = b.y;
        b.fumbleForward = false;
        return;
    }
    // On landing the ball becomes loose and the target pointer is cleared. Its flight is still a
    // kick flight, so BallTick routes it to KickGroundTick from now on.
    if (b.z <= 4) {
        b.z = 4;
        b.landed = true;
        b.state = BALL_LOOSE;
        g.st().pBallTarget = nullptr;
        // A landing out of bounds or in the end zone goes to the ground rules on this same tick.
        if (OutOfBounds(b) || b.y > kGoal) {
            KickGroundTick(g);
            return;
        }
        // The first bounce.
        b.vz = std::abs(b.vz) * 0.45;
        // The first bounce keeps 45% of the fall speed and only 60% of the horizontal speed,
        // against 70% in later bounces.
        b.vx *= 0.6;
        b.vy *= 0.6;
        return;
    }
    // A kick that leaves the field before landing is ruled on by the ground rules now.
    if (OutOfBounds(b)) {
        b.landed = true;
        b.state = BALL_LOOSE;
        KickGroundTick(g);
    }
}

void PlaceKickTick(Game& g)
{
    BallSim& b = g.b;
    PlayState& ps = g.ps;
    AdvanceFlight(b);
    // The result was fixed in KickBall. Once it has been announced, this return keeps it from
    // being reported again.
    if (b.kickDecided) return;
    // Good and wide kicks are decided when the ball reaches the posts' y. Short and blocked kicks
    // are decided when they come down.
    const bool reached = b.y >= sim::kPostsY && b.placeResult != KICK_SHORT && b.placeResult != KICK_BLOCKED;
    const bool fell = b.z <= 4;
    if (reached || fell) {
        int code = b.placeResult;
        b.kickDecided = true;
        // A blocked kick's KICK_RESULT was already emitted in KickBall, so it is not repeated.
        if (code != KICK_BLOCKED) Emit(g, EV_KICK_RESULT, code, ps.kicker);
        b.z = std::max(b.z, 4.0);
        // The velocity is saved across EndPlay and put back while the ball is still airborne, so
        // DecidedKickFliesOn can carry the flight on.
        const double vx = b.vx, vy = b.vy, vz = b.vz;
        EndPlay(g, EV_DEAD, code == KICK_GOOD ? RESULT_KICK_GOOD : RESULT_KICK_MISSED, kNone);
        // Decided at the posts, the ball still flies on and comes down.
        if (b.z > 4) {
            b.vx = vx;
            b.vy = vy;
            b.vz = vz;
        }
    }
}


void LooseTick(Game& g)
{
    BallSim& b = g.b;
    bool moving = Bounce(g, 0.45, 35);
    if (OutOfBounds(b)) {
        double x = Clamp(b.x, -kSideline, kSideline), y = Clamp(b.y, -kEndLine, kEndLine);
        // The dead-ball result depends on the y where the ball left the field.
        int r = LooseBallDeadResult(g, y);
        // Only a plain loose-ball result is moved back to the fumble spot. Other results stand at
        // the clamped spot.
        if ((r & RESULT_CODE_MASK) == RESULT_LOOSE_DEAD && b.fumbleForward) {
            // A fumble forward out of bounds comes back to where it happened.
            x = b.fumbleX;
            y = b.fumbleY;
            r = LooseBallDeadResult(g, y);
        }
        b.x = x;
        b.y = y;
        EndPlay(g, EV_OUT_OF_BOUNDS, r, kNone);
        return;
    }
    // Same pick-up test as for kicks: the nearest active, unengaged player within 20 inches, while
    // the ball is at most 30 inches high.
    int best = kNone;
    double bd = 1e18;
    for (Actor& a : g.actors) {
        if (a.inactive > 0 || a.engaged != kNone) continue;
        double d = Dist(a.x, a.y, b.x, b.y);
        if (d <= 20.0 && b.z <= 30 && d < bd) {
            bd = d;
            best = a.gid;
        }
    }
    if (best != kNone) {
        Actor& a = g.actors[best];
        // The recovery chance is 0.35 + 0.35 * presence per tick. A failure leaves the ball for
        // the next tick.
        if (g.rng.Test(Chance::Recovery, 0.35 + 0.35 * Rating(a, RATING_PRESENCE))) {
            // Only a ball still above 12 inches can be scooped cleanly, 30% of the time. Otherwise
            // the recoverer dives on it, stops and is downed with no tackler.
            bool clean = b.z > 12 && g.rng.Test(Chance::CleanPickup, 0.3);
            SetHolder(g, a.gid, GAIN_RECOVERY);
            if (!clean) {
                SetAnim(a, ANIM_DIVE_LOOSE);
                a.vx = a.vy = 0;
                DownHolder(g, kNone);
            }
            return;
        }
    }
    if (!moving) {
        // A loose ball left at rest for 90 ticks (three seconds) is dead where it lies.
        if (++b.restTicks >= 90) EndPlay(g, EV_DEAD, LooseBallDeadResult(g, b.y), kNone);
    } else {
        b.restTicks = 0;
    }
}

void KickTriggers(Game& g)
{
    PlayState& ps = g.ps;
    // ps.kicked latches after the first kick, so each play kicks at most once.
    if (ps.kicked || ps.kicker == kNone) return;
    if (ps.context == BRENNIC_CONTEXT_FREE_KICK) {
        Actor& k = g.actors[ps.kicker];
        if (ps.tick >= ps.kickAt || Dist(k.x, k.y, g.b.x, g.b.y) <= 18.0) {
            // A free kick leaves the tee once the tick reaches kickAt; ps.onside chooses onside or
            // kickoff.
            if (ps.tick >= ps.kickAt) KickBall(g, k, ps.onside ? BRENNIC_CMD_ONSIDE : BRENNIC_CMD_KICKOFF);
        }
        return;
    }
    // Scrimmage kicks wait for kickAt and fire only while the right player holds the ball: the
    // punter for a punt, or the holder (the kicker when no holder is named) for a place kick. A
    // loose snap means no kick.
    if (ps.playClass != BRENNIC_PLAYCLASS_KICK || ps.tick < ps.kickAt) return;
    if (ps.kickCode == BRENNIC_CMD_PUNT) {
        if (g.b.holder == ps.kicker && g.b.state == BALL_HELD) KickBall(g, g.actors[ps.kicker], BRENNIC_CMD_PUNT);
    } else {
        int h = ps.holder != kNone ? ps.holder : ps.kicker;
        if (g.b.holder == h && g.b.state == BALL_HELD) KickBall(g, g.actors[ps.kicker], ps.kickCode);
    }
}

}  // namespace

// Flight time is distance over arm speed, stretched by kPassHang * (d/1200)², so long passes hang
// longer. At d = 1200 it is d/speed * (1 + kPassHang).
double PassFlightTime(double d, double speed) { return d / speed * (1.0 + sim::kPassHang * (d / 1200.0) * (d / 1200.0)); }

void ThrowPass(Game& g, Actor& passer, int target, double lx, double ly, double pressure)
{
    BallSim& b = g.b;
    PlayState& ps = g.ps;
    const double rt = Rating(passer, RATING_THROW);
    double D = Dist(passer.x, passer.y, lx, ly);
    // The error spread grows with distance (linear and quadratic terms), shrinks with throw rating
    // through (1.25 - rt), and grows by up to 80% at pressure 1.
    double sigma = (10.0 + 0.035 * D + sim::kThrowErrorDeep * D * D) * (1.25 - rt) * (1.0 + 0.8 * pressure);
    // Along the route the error is larger.
    double ux = 0, uy = 1;
    if (D > 1) {
        ux = (lx - passer.x) / D;
        uy = (ly - passer.y) / D;
    }
    // ea is along the throw and ec across it, with the along-throw spread 1.3 times larger. (ux,
    // uy) rotates them into field axes and defaults to +y for a throw shorter than an inch.
    double ea = g.rng.Normal(sigma * 1.3), ec = g.rng.Normal(sigma);
    double ex = lx + ux * ea - uy * ec, ey = ly + uy * ea + ux * ec;
    b.holder = kNone;
    b.state = BALL_PASS_FLIGHT;
    b.thrower = passer.gid;
    b.target = target;
    b.x = passer.x;
    b.y = passer.y;
    // The ball is released at 84 inches and comes down to 48 at the erred point. Its flight time
    // uses the arm speed over the erred distance.
    b.z = 84;
    double speed = sim::kArmBase + sim::kArmPerRating * rt;
    double d2 = Dist(passer.x, passer.y, ex, ey);
    StartFlight(b, FLIGHT_PASS, ex, ey, 48, PassFlightTime(d2, speed));
    b.speed = speed;
    // The passer is marked resolved so he cannot play his own throw.
    b.resolved[passer.gid] = true;
    ps.passThrown = true;
    ps.passTick = ps.tick;
    ps.passer = passer.gid;
    // The event value is the target's index in its list, or -1 for a pass to nobody.
    Emit(g, EV_PASS, target == kNone ? -1 : g.actors[target].index, passer.gid);
    SetAnim(passer, ANIM_THROW);
    g.st().pBallTarget = target == kNone ? nullptr : g.actors[target].pub;
    SyncPublic(g);
}

void ThrowAway(Game& g, Actor& passer)
{
    // Out of bounds beyond the nearer sideline, well past any receiver.
    double side = passer.x >= 0 ? 1.0 : -1.0;
    // 1040 is past the 960-inch sideline, and 360 inches is 10 yards downfield. With no target and
    // no pressure, only distance and rating shape the error.
    ThrowPass(g, passer, kNone, side * 1040.0, passer.y + 360.0, 0.0);
}

void Pitch(Game& g, Actor& from, Actor& to)
{
    BallSim& b = g.b;
    double T = 0.25;
    // The pitch leads the receiver. Two passes re-estimate the flight time as the distance to
    // where he will be, at 500 in/s, floored at one tick; e.g. a standing receiver 250 inches away
    // gives T = 0.5 s.
    for (int it = 0; it < 2; ++it) {
        double lx = to.x + to.vx * T, ly = to.y + to.vy * T;
        T = std::max(Dist(from.x, from.y, lx, ly) / 500.0, 1.0 / 30.0);
    }
    double lx = to.x + to.vx * T, ly = to.y + to.vy * T;
    b.holder = kNone;
    b.state = BALL_PASS_FLIGHT;
    b.thrower = from.gid;
    b.target = to.gid;
    b.x = from.x;
    b.y = from.y;
    b.z = 40;
    // Start and end heights are both 40, so the only rise is StartFlight's arc, g T^2/8, about 12
    // inches at T = 0.5 s.
    StartFlight(b, FLIGHT_LATERAL, lx, ly, 40, T);
    Emit(g, EV_PITCH, to.index, from.gid);
    SetAnim(from, ANIM_PITCH);
    SyncPublic(g);
}

void KickBall(Game& g, Actor& k, int kind)
{
    BallSim& b = g.b;
    PlayState& ps = g.ps;
    GameEngineState& s = g.st();
    const double rk = Rating(k, RATING_KICK);
    // Shared by all kicks: the kick is latched, nobody holds the ball, the kicker becomes the
    // thrower, and slot 1's touch is reset for the new kick.
    ps.kicked = true;
    ps.kickTick = ps.tick;
    b.holder = kNone;
    b.thrower = k.gid;
    b.originY = b.y;
    b.touchedBySlot1 = false;
    if (kind == BRENNIC_CMD_KICKOFF || kind == BRENNIC_CMD_ONSIDE) {
        // Free kicks start from the spot on the tee at height 4, the ball's ground level.
        b.x = ps.spotX;
        b.y = ps.spotY;
        b.originY = b.y;
        b.z = 4;
        SetAnim(k, ANIM_KICK);
        double ax = ps.aimX - b.x, ay = ps.aimY - b.y;
        double aimDist = std::max(std::hypot(ax, ay), 36.0);
        // Angles are measured from +y toward +x, hence atan2(x, y) here and sin for x, cos for y
        // below.
        double dir = std::atan2(ax, ay);
        if (kind == BRENNIC_CMD_ONSIDE) {
            Emit(g, EV_FREE_KICK, FREE_KICK_ONSIDE, k.gid);
            // An onside kick goes 11 to 16 yards at D/1.4 in/s with a first hop of 120-220 in/s.
            // landed is set so it is a ground ball from the first tick.
            double D = g.rng.Uniform(11, 16) * 36.0;
            double sp = D / 1.4;
            b.flight = FLIGHT_ONSIDE;
            b.state = BALL_KICK_FLIGHT;
            b.vx = std::sin(dir) * sp;
            b.vy = std::cos(dir) * sp;
            b.vz = g.rng.Uniform(120, 220);
            b.landed = true;
            b.bounces = 0;
            // The fielder is chosen for the nominal landing point at distance D, before friction
            // and bounces.
            ps.fieldReturner = ChooseFielder(g, b.x + std::sin(dir) * D, b.y + std::cos(dir) * D);
            s.pBallTarget = ps.fieldReturner == kNone ? nullptr : g.actors[ps.fieldReturner].pub;
            return;
        }
        int kick = ps.kickoffKind;
        Emit(g, EV_FREE_KICK, kick == BRENNIC_KICKOFF_SQUIB ? FREE_KICK_SQUIB : FREE_KICK_DEEP, k.gid);
        double D, hang;
        // Squib: 30-40 yards with 1.2 s of hang. Pooch: 40-45 yards with 3.8 s. A deep kick goes
        // the aim distance, capped at (52 + 20 * kick rating) yards, plus 4 yards of noise; e.g.
        // rating 0.5 caps it at 62 yards, 2232 inches.
        if (kick == BRENNIC_KICKOFF_SQUIB) {
            D = g.rng.Uniform(30, 40) * 36.0;
            hang = 1.2;
        } else if (kick == BRENNIC_KICKOFF_POOCH) {
            D = g.rng.Uniform(40, 45) * 36.0;
            hang = 3.8;
        } else {
            D = std::min(aimDist, (52.0 + 20.0 * rk) * 36.0) + g.rng.Normal(4.0 * 36.0);
            hang = sim::kKickoffHangBase + sim::kKickoffHangPerRating * rk + g.rng.Normal(0.25);
        }
        // The kick direction wanders by a normal error with a spread of 3 * (1.3 - rating)
        // degrees.
        dir += g.rng.Normal(3.0 * (1.3 - rk)) * M_PI / 180.0;
        // Every kickoff travels at least 10 yards and hangs at least one second.
        D = std::max(D, 360.0);
        hang = std::max(hang, 1.0);
        b.state = BALL_KICK_FLIGHT;
        StartFlight(b, FLIGHT_KICKOFF, b.x + std::sin(dir) * D, b.y + std::cos(dir) * D, 0, hang);
        b.flight = FLIGHT_KICKOFF;
        ps.fieldReturner = ChooseFielder(g, b.ex, b.ey);
        s.pBallTarget = ps.fieldReturner == kNone ? nullptr : g.actors[ps.fieldReturner].pub;
        return;
    }
    if (kind == BRENNIC_CMD_PUNT) {
        Emit(g, EV_PUNT, 0, k.gid);
        SetAnim(k, ANIM_PUNT);
        b.x = k.x;
        b.y = k.y;
        b.z = 30;
        b.originY = k.y;
        // A rusher on the punter at the kick.
        for (int i = 0; i < kPlayers; ++i) {
            // Only the first active, unengaged slot-1 player within 36 inches of the punter gets a
            // roll. The loop stops after him whether or not he blocks it.
            Actor& r = g.actors[Gid(1, i)];
            if (r.inactive > 0 || r.engaged != kNone) continue;
            if (Dist(r.x, r.y, k.x, k.y) > 36.0) continue;
            if (g.rng.Test(Chance::KickBlock, sim::kPuntBlockChance)) {
                Emit(g, EV_KICK_BLOCKED, BLOCKED_PUNT, r.gid);
                Emit(g, EV_KICK_RESULT, KICK_PUNT_BLOCKED, k.gid);
                ps.puntBlocked = true;
                r.contactTick = true;
                SetAnim(r, ANIM_JUMP);
                // A blocked punt is a loose ball charged to slot 0, knocked back toward slot 0's
                // own goal (vy -60 to -240) with a random sideways speed.
                b.state = BALL_LOOSE;
                b.flight = FLIGHT_FUMBLE;
                b.lastSlot = 0;
                b.vx = g.rng.Uniform(-150, 150);
                b.vy = -g.rng.Uniform(60, 240);
                b.vz = g.rng.Uniform(60, 140);
                b.fumbleX = b.x;
                b.fumbleY = b.y;
                b.fumbleForward = false;
                return;
            }
            break;
        }
        // Distances count from the line of scrimmage, as a punt's are told.
        double ax = ps.aimX - ps.spotX, ay = ps.aimY - ps.spotY;
        double aimDist = std::max(std::hypot(ax, ay), 36.0);
        double dir = std::atan2(ax, ay) + g.rng.Normal(6.0 * (1.3 - rk)) * M_PI / 180.0;
        // Punt distance is the aim distance from the line, capped at (34 + 14 * rating) yards plus
        // 5 yards of noise, and floored at 10 yards. Hang is 3.4 + 1.2 * rating seconds with
        // noise, at least 1.5.
        double D = std::min(aimDist, (34.0 + 14.0 * rk) * 36.0 + g.rng.Normal(5.0 * 36.0));
        D = std::max(D, 10.0 * 36.0);
        double hang = std::max(1.5, 3.4 + 1.2 * rk + g.rng.Normal(0.3));
        b.state = BALL_KICK_FLIGHT;
        // The landing point is reckoned from the spot, not from the punter standing behind it.
        StartFlight(b, FLIGHT_PUNT, ps.spotX + std::sin(dir) * D, ps.spotY + std::cos(dir) * D, 0, hang);
        ps.fieldReturner = ChooseFielder(g, b.ex, b.ey);
        s.pBallTarget = ps.fieldReturner == kNone ? nullptr : g.actors[ps.fieldReturner].pub;
        return;
    }
    // Place kick from the holder's spot.
    Emit(g, EV_PLACE_KICK, ps.context == BRENNIC_CONTEXT_TRY ? PLACE_KICK_TRY : PLACE_KICK_FIELD_GOAL, k.gid);
    SetAnim(k, ANIM_KICK);
    b.z = 4;
    double bx = b.x, by = b.y;
    double Dp = sim::kPostsY - by;
    bool blocked = false;
    int blocker = kNone;
    // On a place kick, the first slot-1 player who is either unengaged within 30 inches, or
    // running BLOCK_KICK within 36 inches across and up to 240 inches in front, gets one roll. The
    // loop stops after him.
    for (int i = 0; i < kPlayers && !blocked; ++i) {
        Actor& r = g.actors[Gid(1, i)];
        if (r.inactive > 0) continue;
        // A kick blocker jumps even from inside a block.
        bool near = r.engaged == kNone && Dist(r.x, r.y, bx, by) <= 30.0;
        bool jumping = r.ip < r.ncmd && r.cmd[r.ip].code == BRENNIC_CMD_BLOCK_KICK && std::abs(r.x - bx) <= 36.0 && r.y > by && r.y - by <= 8 * 30.0;
        if (!near && !jumping) continue;
        if (g.rng.Test(Chance::KickBlock, sim::kPlaceBlockChance)) {
            blocked = true;
            blocker = r.gid;
        }
        break;
    }
    if (blocked) {
        Actor& r = g.actors[blocker];
        Emit(g, EV_KICK_BLOCKED, BLOCKED_PLACE_KICK, r.gid);
        Emit(g, EV_KICK_RESULT, KICK_BLOCKED, k.gid);
        r.contactTick = true;
        SetAnim(r, ANIM_JUMP);
        b.placeResult = KICK_BLOCKED;
        b.state = BALL_KICK_FLIGHT;
        // A blocked place kick comes down 0.6 s later at a random point near where it was kicked.
        StartFlight(b, FLIGHT_PLACE, bx + g.rng.Uniform(-120, 120), by + g.rng.Uniform(-60, 120), 4, 0.6);
        return;
    }
    const double pressure = 0.0;
    // R is how far the kick would carry: (base + rating term) yards plus 3 yards of noise. Dp is
    // the distance to the posts' y.
    double R = (sim::kFieldGoalReachBase + sim::kFieldGoalReachPerRating * rk) * 36.0 + g.rng.Normal(3.0 * 36.0);
    // theta is the angle from the ball to the centre of the posts at x 0. The aim error in degrees
    // grows as the rating falls and with each yard past kFieldGoalAimFrom. pressure is 0, so its
    // factor is 1.
    double theta = std::atan2(-bx, Dp);
    double sigmaDeg =
        (sim::kFieldGoalAimBase + sim::kFieldGoalAimPerRating * (1.0 - rk) +
         sim::kFieldGoalAimPerYard * std::max(0.0, Dp / 36.0 - sim::kFieldGoalAimFrom)) *
        (1.0 + 0.25 * pressure);
    double eps = g.rng.Normal(sigmaDeg) * M_PI / 180.0;
    // offset is the x where the kick crosses the posts' line. Past kPostsHalfWidth the kick is
    // wide, to the side of its sign.
    double offset = bx + Dp * std::tan(theta + eps);
    int code;
    if (R < Dp) code = KICK_SHORT;
    else if (std::abs(offset) > sim::kPostsHalfWidth) code = offset < 0 ? KICK_WIDE_LEFT : KICK_WIDE_RIGHT;
    else code = KICK_GOOD;
    b.placeResult = code;
    b.state = BALL_KICK_FLIGHT;
    // Flight time is Dp / 900 seconds, at least 0.5 s; e.g. Dp 1080 inches (30 yards) gives 1.2 s.
    double T = std::max(Dp / 900.0, 0.5);
    if (code == KICK_SHORT) {
        // A short kick lands before the posts at by + min(R, Dp - 36), with its x and flight time
        // scaled down by R / Dp.
        StartFlight(b, FLIGHT_PLACE, offset * std::min(1.0, R / Dp), by + std::min(R, Dp - 36), 4, T * R / Dp);
    } else {
        // Good and wide kicks reach the posts' y at a height of 150 inches.
        StartFlight(b, FLIGHT_PLACE, offset, sim::kPostsY, 150, T);
    }
}

void DecidedKickFliesOn(BallSim& b)
{
    // After the play is over, a place kick that was decided in the air keeps flying, clamped to
    // the world bounds, until it reaches the ground and stops dead.
    if (b.state != BALL_DEAD || b.flight != FLIGHT_PLACE || !b.kickDecided || b.z <= 4) return;
    const double dt = sim::kTickSeconds;
    b.x = Clamp(b.x + b.vx * dt, -sim::kWorldX, sim::kWorldX);
    b.y = Clamp(b.y + b.vy * dt, -sim::kWorldY, sim::kWorldY);
    b.vz -= kGravity * dt;
    b.z += b.vz * dt;
    if (b.z <= 4) {
        b.z = 4;
        b.vx = b.vy = b.vz = 0;
    }
}

void BallTick(Game& g)
{
    BallSim& b = g.b;
    // Kick triggers run first, so a ball kicked this tick already moves in this tick's dispatch.
    KickTriggers(g);
    switch (b.state) {
    case BALL_HELD:
        // A held ball rides with its holder at 40 inches, taking his velocity and facing.
        if (b.holder != kNone) {
            const Actor& h = g.actors[b.holder];
            b.x = h.x;
            b.y = h.y;
            b.z = 40;
            b.vx = h.vx;
            b.vy = h.vy;
            b.vz = 0;
            b.facing = h.facing;
        }
        break;
    case BALL_PASS_FLIGHT:
        // Pass flights cover snaps, pitches and forward passes, told apart by flight.
        if (b.flight == FLIGHT_SNAP) SnapTick(g);
        else if (b.flight == FLIGHT_LATERAL) LateralTick(g);
        else PassTick(g);
        break;
    case BALL_KICK_FLIGHT:
        if (b.flight == FLIGHT_PLACE) PlaceKickTick(g);
        else KickFlightTick(g);
        break;
    case BALL_LOOSE:
        // A kick that has landed stays with the kick ground rules. Fumbles, muffs, blocked punts
        // and dropped pitches use LooseTick.
        if (b.flight == FLIGHT_KICKOFF || b.flight == FLIGHT_ONSIDE || b.flight == FLIGHT_PUNT) KickGroundTick(g);
        else LooseTick(g);
        break;
    default:
        break;
    }
    // 4 inches is the ball's lowest height, matching EngineBall's promise of z >= 4.
    if (b.z < 4) b.z = 4;
}

}  // namespace brennic
