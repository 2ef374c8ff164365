// Blocks (engagement, push, shed, release, knock-down) and tackles.
#include <algorithm>

#include "game.h"

namespace brennic {
namespace {

// Where the defender in a block wants to go: the ball.
void DefenderGoal(const Game& g, double& x, double& y)
{
    // When someone holds the ball the target is the holder's position; otherwise it is the loose
    // ball's own position.
    if (g.b.holder != kNone) {
        x = g.actors[g.b.holder].x;
        y = g.actors[g.b.holder].y;
    } else {
        x = g.b.x;
        y = g.b.y;
    }
}

// True when an opposing ball carrier is within 72 units of the defender and lies in the half-plane
// ahead of the defender's facing; this is used to raise the defender's shed chance.
bool CarrierNearFront(const Game& g, const Actor& d)
{
    if (g.b.holder == kNone) return false;
    const Actor& h = g.actors[g.b.holder];
    if (h.team == d.team) return false;
    double dx = h.x - d.x, dy = h.y - d.y;
    if (std::hypot(dx, dy) > 72.0) return false;
    double fx, fy;
    FacingVector(d.facing, fx, fy);
    // A positive dot product of the facing vector and the offset to the carrier means the carrier
    // is less than 90 degrees off the defender's facing.
    return fx * dx + fy * dy > 0;
}

// The blocker's power against his man, with a teammate's help beside him.
double BlockPower(const Game& g, const Actor& bl, const Actor& d)
{
    // Only the first qualifying teammate counts: one who is unengaged, active, marked as helping
    // on this defender, and within double-team reach of him. The result is a share of both
    // players' pb, not a plain sum.
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& h = g.actors[Gid(bl.team, i)];
        if (h.gid == bl.gid || h.helpTarget != d.gid || h.engaged != kNone || h.inactive > 0) continue;
        if (Dist(h.x, h.y, d.x, d.y) <= sim::kDoubleTeamReach) return sim::kDoubleTeamShare * (bl.pb + h.pb);
    }
    return bl.pb;
}

// Advances one engaged pair by one tick: it refreshes the push margin, moves the blocker, then
// pins the defender to the blocker.
void PairStep(Game& g, Actor& bl, Actor& d)
{
    const double dt = sim::kTickSeconds;
    ++bl.engageTicks;
    ++d.engageTicks;
    // Both counters are incremented first, so the first tick after Engage sees 1 and samples push
    // at once; after that it resamples every kPushPeriod ticks, and the noisy value holds in
    // between.
    if (bl.engageTicks % sim::kPushPeriod == 1) {
        bl.push = BlockPower(g, bl, d) - d.pd + g.rng.Normal(sim::kPushNoise);
    }
    const double n = bl.push;
    double vx = 0, vy = 0;
    if (bl.driveBlock) {
        double ux, uy;
        // A non-negative driveFacing fixes the drive direction. Otherwise the blocker drives
        // toward the defender, falling back to straight downfield if they coincide.
        if (bl.driveFacing >= 0) {
            FacingVector(bl.driveFacing, ux, uy);
        } else {
            ux = d.x - bl.x;
            uy = d.y - bl.y;
            double m = std::hypot(ux, uy);
            if (m < 1e-6) {
                ux = 0;
                uy = AttackDir(bl.team);
            } else {
                ux /= m;
                uy /= m;
            }
        }
        // A positive margin moves the pair along the drive direction in proportion to n. A
        // negative margin lets the defender walk the pair toward his goal at a speed scaled by -n.
        if (n > 0) {
            vx = ux * sim::kDriveSpeed * n;
            vy = uy * sim::kDriveSpeed * n;
        } else {
            double gx, gy;
            DefenderGoal(g, gx, gy);
            double tx = gx - d.x, ty = gy - d.y, m = std::hypot(tx, ty);
            if (m > 1e-6) {
                vx = tx / m * sim::kDriveSpeed * -n;
                vy = ty / m * sim::kDriveSpeed * -n;
            }
        }
    } else {
        // Pass set: the pocket gives ground toward the passer.
        double gx, gy;
        DefenderGoal(g, gx, gy);
        double tx = gx - bl.x, ty = gy - bl.y, m = std::hypot(tx, ty);
        // Drift speed falls as the margin grows, is zero once n reaches 1, and is capped. For
        // example, n = 0.5 gives half of kPassSetDrift, unless that exceeds kPassSetDriftCap.
        double sp = std::min(sim::kPassSetDriftCap, std::max(0.0, sim::kPassSetDrift * (1.0 - n)));
        if (m > 1e-6) {
            vx = tx / m * sp;
            vy = ty / m * sp;
        }
    }
    bl.x += vx * dt;
    bl.y += vy * dt;
    bl.vx = vx;
    bl.vy = vy;
    // The defender is re-placed exactly 24 units from the blocker along their current line and
    // given the blocker's velocity, so the pair moves as one.
    double ux = d.x - bl.x, uy = d.y - bl.y, m = std::hypot(ux, uy);
    if (m < 1e-6) {
        ux = 0;
        uy = AttackDir(bl.team);
        m = 1;
    }
    d.x = bl.x + ux / m * 24.0;
    d.y = bl.y + uy / m * 24.0;
    d.vx = vx;
    d.vy = vy;
}

// A block ends when its tick budget runs out, 15 ticks after a pass is thrown for pass sets only,
// or once the team's own carrier is well past the blocker.
bool Released(const Game& g, const Actor& bl)
{
    if (bl.blockTicksLeft == 0) return true;
    if (!bl.driveBlock && g.ps.passThrown && g.ps.tick - g.ps.passTick >= 15) return true;
    return CarrierPast(g, bl);
}

}  // namespace

bool CarrierPast(const Game& g, const Actor& bl)
{
    if (g.b.holder == kNone) return false;
    const Actor& h = g.actors[g.b.holder];
    // The offset is measured along the attack direction. With AttackDir = +1, a blocker at y = 200
    // and a teammate carrier at y = 320 gives 120 > 108, so the carrier is past.
    return h.team == bl.team && (h.y - bl.y) * AttackDir(bl.team) > 108.0;
}

// Only the blocker side gets engageBlocker set, so ContactTick steps each pair once, from the
// blocker. Push state and knock-down counters start fresh for every engagement.
void Engage(Game& g, Actor& bl, Actor& d, bool drive)
{
    bl.engaged = d.gid;
    d.engaged = bl.gid;
    bl.engageBlocker = true;
    d.engageBlocker = false;
    bl.engageTicks = d.engageTicks = 0;
    bl.push = 0;
    bl.pushLoseTicks = 0;
    bl.driveBlock = drive;
    bl.contactTick = d.contactTick = true;
    SetAnim(bl, ANIM_BLOCK_ENGAGED);
    SetAnim(d, ANIM_DEF_ENGAGED);
    (void)g;
}

// Clears the link on both actors and does nothing when the actor is not engaged. Push, drive flags
// and timers are left for Engage to reset.
void Disengage(Game& g, Actor& a)
{
    if (a.engaged == kNone) return;
    Actor& o = g.actors[a.engaged];
    o.engaged = kNone;
    a.engaged = kNone;
    o.engageTicks = a.engageTicks = 0;
}

void ContactTick(Game& g)
{
    for (Actor& bl : g.actors) {
        // Defenders also carry an engaged link but are skipped here, because their pair is driven
        // from the blocker's entry.
        if (bl.engaged == kNone || !bl.engageBlocker) continue;
        Actor& d = g.actors[bl.engaged];
        if (bl.blockTicksLeft > 0) --bl.blockTicksLeft;
        PairStep(g, bl, d);
        // pushLoseTicks counts consecutive ticks with the margin beyond kKnockDownMargin and
        // resets at 167 as soon as it drops back. A positive push knocks down the defender; a
        // negative one knocks down the blocker.
        if (std::abs(bl.push) > sim::kKnockDownMargin) {
            if (++bl.pushLoseTicks >= sim::kKnockDownTicks) {
                Actor& loser = bl.push > 0 ? d : bl;
                Disengage(g, bl);
                loser.inactive = sim::kKnockedInactive;
                SetAnim(loser, ANIM_KNOCKED_DOWN);
                continue;
            }
        } else {
            bl.pushLoseTicks = 0;
        }
        // Shedding is only possible after kEngageMinTicks of contact.
        if (bl.engageTicks >= sim::kEngageMinTicks) {
            double base = bl.driveBlock ? sim::kShedBaseDrive : sim::kShedBasePass;
            if (CarrierNearFront(g, d)) base *= sim::kShedNearCarrier;
            // The per-tick probability grows exponentially with the defender's pd over the block
            // power. When they are equal, exp(0) = 1 and p is simply kTickSeconds times base.
            double p = sim::kTickSeconds * base * std::exp(sim::kShedSlope * (d.pd - BlockPower(g, bl, d)));
            if (g.rng.Test(Chance::Shed, p)) {
                Disengage(g, bl);
                d.freeTicks = sim::kShedFreeTicks;
                continue;
            }
        }
        // A release sets freeTicks to 0, unlike a shed, which grants kShedFreeTicks.
        if (Released(g, bl)) {
            Disengage(g, bl);
            d.freeTicks = 0;
        }
    }
}

bool HolderTackleable(const Game& g)
{
    const PlayState& ps = g.ps;
    // A carrier cannot be tackled on a kick play before the kick, except when the context is a
    // free kick.
    return !(ps.playClass == BRENNIC_PLAYCLASS_KICK && !ps.kicked && ps.context != BRENNIC_CONTEXT_FREE_KICK);
}

void TackleTick(Game& g)
{
    BallSim& b = g.b;
    if (b.holder == kNone || b.state != BALL_HELD) return;
    Actor& h = g.actors[b.holder];
    PlayState& ps = g.ps;
    if (!HolderTackleable(g)) return;
    const double hs = std::hypot(h.vx, h.vy);
    const double hv = VMax(g, h);
    // Counts unengaged, active defenders within 26 units. Two or more for kWrapTicks consecutive
    // ticks wrap the carrier up, and fewer resets the count.
    int near = 0;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& d = g.actors[Gid(1 - h.team, i)];
        // A defender still held by a blocker is not holding the carrier.
        if (d.inactive <= 0 && d.engaged == kNone && Dist(d.x, d.y, h.x, h.y) <= 26.0) ++near;
    }
    if (near >= 2) {
        if (++h.wrapTicks >= sim::kWrapTicks) {
            int tackler = kNone;
            double bd = 1e18;
            // The credited tackler is simply the nearest active defender.
            for (int i = 0; i < kPlayers; ++i) {
                const Actor& d = g.actors[Gid(1 - h.team, i)];
                double dd = Dist(d.x, d.y, h.x, h.y);
                if (d.inactive <= 0 && dd < bd) {
                    bd = dd;
                    tackler = d.gid;
                }
            }
            SetAnim(h, ANIM_TACKLED);
            h.contactTick = true;
            DownHolder(g, tackler);
            return;
        }
    } else {
        h.wrapTicks = 0;
    }
    for (int i = 0; i < kPlayers; ++i) {
        Actor& d = g.actors[Gid(1 - h.team, i)];
        if (d.inactive > 0 || d.engaged != kNone) continue;
        double dx = h.x - d.x, dy = h.y - d.y;
        double dist = std::hypot(dx, dy);
        double ds = std::hypot(d.vx, d.vy);
        // The runner's move on a defender closing in.
        if (dist <= 48.0 && ds > 100.0 && !(h.jukeTried & (1u << d.gid)) && g.b.holder == h.gid) {
            // Each defender gets one juke roll against this carrier, tracked as a bit indexed by
            // gid, so gid must be below the bit width of unsigned.
            h.jukeTried |= 1u << d.gid;
            double p = Clamp(sim::kJukeBase + sim::kJukeRun * h.person.r[RATING_RUN] -
                                 sim::kJukeTackle * d.person.r[RATING_TACKLE],
                             0.02, 0.50);
            if (g.rng.Test(Chance::Juke, p)) {
                d.stumble = sim::kStumbleTicks;
                d.tackleCooldown = std::max(d.tackleCooldown, sim::kTackleCooldown);
                h.vx *= 0.8;
                h.vy *= 0.8;
                SetAnim(h, ANIM_JUKE);
                h.headingTick = 0;
            }
        }
        // A pursuer just out of reach whom the carrier is not letting close
        // dives at his legs.
        bool dive = false;
        if (dist > sim::kTackleRange && dist <= sim::kDiveRange && d.tackleCooldown <= 0 && hs > 30) {
            // This is the defender's speed toward the carrier along the line between them. A value
            // below kDiveClosing means the carrier is holding him off, which triggers a dive.
            const double closing = ((d.vx - h.vx) * dx + (d.vy - h.vy) * dy) / dist;
            dive = closing < sim::kDiveClosing;
        }
        // The cooldown is set before the roll, so a defender gets at most one attempt per cooldown
        // whatever the outcome.
        if (!dive && (dist > sim::kTackleRange || d.tackleCooldown > 0)) continue;
        d.tackleCooldown = sim::kTackleCooldown;
        // Approach angle against the carrier's path.
        double A = 0;
        bool behind = false, side = false;
        if (hs > 30) {
            // This is the cosine between the defender-to-carrier offset and the carrier's
            // velocity. Above 0.5 (within 60 degrees) the defender is chasing from behind; between
            // -0.5 and 0.5 he is at the side; below that the hit is head-on and adds no angle
            // bonus.
            double c = (dx * h.vx + dy * h.vy) / (std::max(dist, 1e-6) * hs);
            if (c > 0.5) {
                A = sim::kTackleBehind;
                behind = true;
            } else if (c > -0.5) {
                side = true;
                if (hs > 0.8 * hv) A = sim::kTackleSide;
            }
        }
        int helpers = 0;
        for (int k = 0; k < kPlayers; ++k) {
            const Actor& o = g.actors[Gid(d.team, k)];
            if (o.gid != d.gid && o.inactive <= 0 && Dist(o.x, o.y, h.x, h.y) <= 48.0) ++helpers;
        }
        double G = std::min(sim::kTackleHelpCap, sim::kTacklePerHelper * helpers);
        // A defender 20 weight units heavier than the carrier adds 0.2 times kTackleMass.
        double M = sim::kTackleMass * (d.person.weight - h.person.weight) / 100.0;
        double p = sim::kTackleBase + sim::kTackleRating * (d.person.r[RATING_TACKLE] - 0.6) -
                   sim::kTackleRun * (h.person.r[RATING_RUN] - 0.6) + A + G + M;
        if (h.stagger > 0) p += 0.1;
        p = Clamp(p, sim::kTackleMin, sim::kTackleMax);
        // The dive share is applied after clamping, so a dive can fall below kTackleMin.
        if (dive) p *= sim::kDiveShare;
        h.contactTick = d.contactTick = true;
        if (g.rng.Test(Chance::Tackle, p)) {
            // Forward progress, or driven back by a faster head-on hit.
            double t = (behind || side) ? sim::kFallForward : sim::kFallForwardHeadOn;
            h.x += h.vx * t;
            h.y += h.vy * t;
            // The tackler goes down with him rather than letting him through.
            d.x += h.vx * t;
            d.y += h.vy * t;
            ClampToWorld(d);
            // A faster head-on hit drives the carrier back by up to 12 units. For example, ds =
            // 300 and hs = 200 give 5 units.
            if (!behind && !side && ds > hs && hs > 1) {
                double back = std::min(12.0, (ds - hs) * 0.05);
                h.x -= h.vx / hs * back;
                h.y -= h.vy / hs * back;
            }
            ClampToWorld(h);
            h.vx = h.vy = 0;
            // A sack is the snap receiver taken down as the passer before the ball is thrown.
            const bool passer = h.gid == ps.snapReceiver && ps.passer == h.gid && !ps.passThrown;
            SetAnim(d, passer ? ANIM_SACK : ANIM_TACKLER_FALL);
            d.vx = d.vy = 0;
            double H = 1.0;
            if (behind || ds > 300.0) H = 1.8;
            if (passer && behind) H = 2.0;
            // A better runner fumbles less. A run rating of 0.9 gives 0.6 times kFumbleBase times
            // H, where H is 2.0 for a blindside sack.
            double pf = sim::kFumbleBase * (1.5 - h.person.r[RATING_RUN]) * H;
            if (g.rng.Test(Chance::Fumble, pf)) {
                SetAnim(h, ANIM_FUMBLE);
                double ang = std::atan2(h.vx, h.vy);
                (void)ang;
                double fvx = g.rng.Uniform(60, 240), fvz = g.rng.Uniform(40, 140);
                // The ball squirts downfield 60% of the time and backward otherwise, with sideways
                // speed up to 0.6 of the forward speed.
                double dir = AttackDir(h.team) * (g.rng.Uniform(0, 1) < 0.6 ? 1 : -1);
                double lat = g.rng.Uniform(-1, 1);
                BallLoose(g, h.gid, d.gid, lat * fvx * 0.6, dir * fvx, fvz);
                h.inactive = 30;
                return;
            }
            SetAnim(h, ANIM_TACKLED);
            DownHolder(g, d.gid);
            return;
        }
        // Broken tackle.
        SetAnim(d, ANIM_DIVE_MISS);
        d.inactive = sim::kBrokenTackleDown;
        h.stagger = sim::kStaggerTicks;
        SetAnim(h, ANIM_STAGGER);
        h.headingTick = 0;
    }
}

}  // namespace brennic
