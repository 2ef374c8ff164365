// Kinematics: desired velocities become motion within each player's speed,
// acceleration and agility; bodies keep apart; joystick steering; the side swap.
#include <algorithm>
#include <utility>

#include "game.h"

namespace brennic {

// Turns each actor's desired velocity into one tick of movement. SeekPoint and SeekVelocity only
// record a wish in desVx/desVy. MoveActors caps speed by stamina, the ball and knocks, then
// Integrate limits how fast speed can rise, fall or turn, and Separate pushes overlapping bodies
// apart. ReadSteering takes joystick input once per frame and turns it into a steer velocity that
// MoveActors uses for a set number of ticks. SwapSides mirrors the field through the origin and
// exchanges the teams' actors while each public record stays in its place.
int FacingOf(double dx, double dy)
{
    if (dx == 0 && dy == 0) return 16;
    // Facing 0 points along -y and 16 along +y, one step per pi/16. For example (0,-1) gives
    // atan2(0,1)=0, so facing 0, while (0,1) gives plus or minus 16, and both land on 16.
    double f = std::round(16.0 / M_PI * std::atan2(-dx, -dy));
    int v = static_cast<int>(f) % 32;
    // C++ % keeps the sign, so a step of -8 comes out as -8 and is lifted to 24.
    return v < 0 ? v + 32 : v;
}

void FacingVector(int f, double& dx, double& dy)
{
    // Inverse of FacingOf: facing 8 gives dx=-1, dy≈0, and FacingOf(-1,0) returns 8.
    dx = -std::sin(M_PI * f / 16.0);
    dy = -std::cos(M_PI * f / 16.0);
}

double VMax(const Game& g, const Actor& a)
{
    double st = g.stamina[a.team][ClampInt(a.person.jersey, 0, 99)];
    // Top speed scales linearly with stamina: stamina 0.5 gives 95% of vmaxBase.
    double v = a.vmaxBase * (0.9 + 0.1 * st);
    if (g.b.holder == a.gid) v *= sim::kSpeedWithBall;
    return v;
}

void SeekVelocity(Actor& a, double vx, double vy)
{
    a.desVx = vx;
    a.desVy = vy;
}

void SeekPoint(Actor& a, double tx, double ty, double speedFrac, bool stopAt)
{
    double dx = tx - a.x, dy = ty - a.y;
    double d = std::hypot(dx, dy);
    // Already on the point: stop, which also avoids dividing by a zero distance.
    if (d < 1e-6) {
        SeekVelocity(a, 0, 0);
        return;
    }
    // The speed cap is applied in MoveActors; here a fraction of a nominal top.
    double v = speedFrac * a.vmaxBase;
    if (stopAt) {
        // Slow down in time to stop on the point.
        double vstop = std::sqrt(2.0 * sim::kBrakeFactor * a.acc * d);
        v = std::min(v, vstop);
    }
    SeekVelocity(a, dx / d * v, dy / d * v);
}

void ClampToWorld(Actor& a)
{
    a.x = Clamp(a.x, -sim::kWorldX, sim::kWorldX);
    a.y = Clamp(a.y, -sim::kWorldY, sim::kWorldY);
}

namespace {

void Integrate(Game& g, Actor& a, double vmax)
{
    double dvx = a.desVx - a.vx, dvy = a.desVy - a.vy;
    double sp = std::hypot(a.vx, a.vy);
    const double dt = sim::kTickSeconds;
    // Below speed 1 there is no usable heading, so the whole change is capped at acc·dt in any
    // direction.
    if (sp < 1.0) {
        double m = std::hypot(dvx, dvy);
        double lim = a.acc * dt;
        if (m > lim) {
            dvx *= lim / m;
            dvy *= lim / m;
        }
    } else {
        // Splits the change into a part along the current heading and a part across it. Speeding
        // up is limited by acc, slowing by kBrakeFactor·acc and turning by agility.
        double ux = a.vx / sp, uy = a.vy / sp;
        double along = dvx * ux + dvy * uy;
        double acrossX = dvx - along * ux, acrossY = dvy - along * uy;
        double alim = along >= 0 ? a.acc * dt : sim::kBrakeFactor * a.acc * dt;
        along = Clamp(along, -alim, alim);
        double across = std::hypot(acrossX, acrossY);
        double clim = a.agility * dt;
        if (across > clim) {
            acrossX *= clim / across;
            acrossY *= clim / across;
        }
        dvx = along * ux + acrossX;
        dvy = along * uy + acrossY;
    }
    a.vx += dvx;
    a.vy += dvy;
    sp = std::hypot(a.vx, a.vy);
    // The cap applies after the change, so an actor already above a lowered vmax (stagger,
    // inactive) is cut to it at once.
    if (sp > vmax) {
        a.vx *= vmax / sp;
        a.vy *= vmax / sp;
    }
    // Position uses the new velocity of this tick.
    a.x += a.vx * dt;
    a.y += a.vy * dt;
    ClampToWorld(a);
    (void)g;
}

bool Frozen(const Game& g, const Actor& a)
{
    // Players in a block move as a pair; the tackled carrier stays put.
    return a.engaged != kNone || (g.st().nEnginePhase >= ENGINE_PHASE_DEAD && g.b.holder == a.gid);
}

void Separate(Game& g)
{
    for (int i = 0; i < kActors; ++i)
        for (int j = i + 1; j < kActors; ++j) {
            Actor& p = g.actors[i];
            Actor& q = g.actors[j];
            // A blocker and the man he is engaged with are not pushed apart; the block moves them.
            if (p.engaged == q.gid) continue;
            if (p.inactive > 0 || q.inactive > 0) continue;
            double dx = q.x - p.x, dy = q.y - p.y;
            double d = std::hypot(dx, dy);
            const double minD = 2 * sim::kBodyRadius;
            if (d >= minD) continue;
            // Coincident bodies get an arbitrary axis to push along, avoiding a zero division.
            if (d < 1e-6) {
                dx = (i < j) ? 1 : -1;
                dy = 0;
                d = 1;
            }
            // Ball carrier against a tackler: the tackle decides, not the push.
            // A punter or holder nobody may tackle yet stands his ground: the
            // rusher who reaches him stops there instead of running through.
            const bool holderP = g.b.holder == p.gid, holderQ = g.b.holder == q.gid;
            if ((holderP || holderQ) && p.team != q.team && HolderTackleable(g)) continue;
            // Same-team pairs split the overlap evenly. An overlap of 10 moves each body 5 away.
            double overlap = minD - d;
            double ux = dx / d, uy = dy / d;
            double sp = 0.5, sq = 0.5;
            if (p.team != q.team) {
                double vp = std::hypot(p.vx, p.vy), vq = std::hypot(q.vx, q.vy);
                // The slower one gives way, and always the one against the holder.
                sp = holderQ || (!holderP && vp < vq) ? 1 : 0;
                sq = 1 - sp;
            }
            // A frozen body does not move and the other takes the whole overlap. If both are
            // frozen, neither moves.
            if (Frozen(g, p)) sp = 0, sq = 1;
            if (Frozen(g, q)) sq = 0, sp = (Frozen(g, p) ? 0 : 1);
            p.x -= ux * overlap * sp;
            p.y -= uy * overlap * sp;
            q.x += ux * overlap * sq;
            q.y += uy * overlap * sq;
        }
}

}  // namespace

void MoveActors(Game& g)
{
    const bool live = g.st().nEnginePhase == ENGINE_PHASE_LIVE;
    for (Actor& a : g.actors) {
        // During live play engaged actors are skipped. After the whistle they are integrated like
        // the rest.
        if (a.engaged != kNone && live) continue; // moved by the block
        // Steering replaces the desired velocity for steerTicks live ticks and counts down one per
        // tick.
        if (live && a.steerTicks > 0) {
            a.desVx = a.steerVx;
            a.desVy = a.steerVy;
            --a.steerTicks;
        }
        double vmax = VMax(g, a);
        // Inactive actors coast to a stop with speed capped at 60.
        if (a.inactive > 0) {
            a.desVx = a.desVy = 0;
            vmax = std::min(vmax, 60.0);
        }
        // Stagger and stumble multiply, so both together leave 35% of the cap.
        if (a.stagger > 0) vmax *= 0.7;
        if (a.stumble > 0) vmax *= 0.5;
        Integrate(g, a, vmax);
        double sp = std::hypot(a.vx, a.vy);
        // Running above 70% of base speed drains stamina by kStaminaDrain times (kStaminaDrainBase
        // minus the endurance rating), floored at kStaminaMin.
        if (live && sp > 0.7 * a.vmaxBase)
            g.stamina[a.team][ClampInt(a.person.jersey, 0, 99)] =
                std::max(sim::kStaminaMin, g.stamina[a.team][ClampInt(a.person.jersey, 0, 99)] -
                                               sim::kStaminaDrain * (sim::kStaminaDrainBase - a.person.r[RATING_ENDURANCE]));
    }
    // After the whistle too: the players coming to a stop do not walk into
    // one another.
    if (g.st().nEnginePhase >= ENGINE_PHASE_LIVE) Separate(g);
    // Blocks and separation move players too; nobody leaves the world.
    for (Actor& a : g.actors) ClampToWorld(a);
}

void ReadSteering(Game& g)
{
    const GameEngineState& s = g.st();
    // A view facing outside 0..31 falls back to 16.
    const int v = (s.nViewFacing >= 0 && s.nViewFacing <= 31) ? s.nViewFacing : 16;
    for (Actor& a : g.actors) {
        EnginePlayer& p = *a.pub;
        int dir = p.nSteerDirection, strength = p.nSteerStrength;
        // The input is cleared on every call, so each stick reading is used once.
        p.nSteerDirection = -1;
        p.nSteerStrength = 0;
        // Strength below 10 is a dead zone. Direction 32 wraps to the same facing as 0.
        if (dir < 0 || dir > 32 || strength < 10) continue;
        if (s.nEnginePhase != ENGINE_PHASE_LIVE) continue;
        // Direction is taken relative to the view, so dir 0 steers along the view facing.
        int f = (v + dir) % 32;
        double dx, dy;
        FacingVector(f, dx, dy);
        // Strength above 100 counts as 100. Strength 50 steers at half of VMax.
        double speed = VMax(g, a) * std::min(strength, 100) / 100.0;
        a.steerVx = dx * speed;
        a.steerVy = dy * speed;
        // This frame's ticks and six more.
        a.steerTicks = s.nTicksThisFrame + 6 + 3;
        a.lastSteerTick = g.ps.tick;
    }
}

namespace {

int SwapGid(int gid)
{
    // Negative ids pass through unchanged.
    if (gid < 0) return gid;
    // Ids below kPlayers move up by kPlayers and the others move down, so applying it twice
    // returns the id.
    return gid < kPlayers ? gid + kPlayers : gid - kPlayers;
}

void TurnActor(Actor& a)
{
    // Reflects through the origin. Facing turns half way round, so 3 becomes 19.
    a.x = -a.x;
    a.y = -a.y;
    a.vx = -a.vx;
    a.vy = -a.vy;
    a.desVx = -a.desVx;
    a.desVy = -a.desVy;
    a.startX = -a.startX;
    a.startY = -a.startY;
    a.placeX = -a.placeX;
    a.placeY = -a.placeY;
    a.steerVx = -a.steerVx;
    a.steerVy = -a.steerVy;
    a.facing = (a.facing + 16) % 32;
    // Stored actor ids must follow the swap of actors between slots.
    a.engaged = SwapGid(a.engaged);
    a.blockTarget = SwapGid(a.blockTarget);
    a.manTarget = SwapGid(a.manTarget);
}

}  // namespace

void SwapSides(Game& g)
{
    for (int i = 0; i < kPlayers; ++i) {
        Actor& p = g.actors[Gid(0, i)];
        Actor& q = g.actors[Gid(1, i)];
        // The whole actor moves to the other slot, then pub, team and gid are swapped back so that
        // these stay with the slot.
        std::swap(p, q);
        // Records keep their addresses, lists and places.
        std::swap(p.pub, q.pub);
        std::swap(p.team, q.team);
        std::swap(p.gid, q.gid);
        EnginePlayer& a = *p.pub;
        EnginePlayer& b = *q.pub;
        // The public contents are exchanged as well. nTeam and nIndex are then restored, so each
        // record keeps its own identity.
        EnginePlayer tmp = a;
        a = b;
        b = tmp;
        std::swap(a.nTeam, b.nTeam);
        std::swap(a.nIndex, b.nIndex);
    }
    // Stamina is indexed by jersey 0..99 per team, so it follows its team.
    for (int c = 0; c < 100; ++c) std::swap(g.stamina[0][c], g.stamina[1][c]);
    std::swap(g.slot[0], g.slot[1]);
    for (Actor& a : g.actors) TurnActor(a);
    BallSim& b = g.b;
    b.x = -b.x;
    b.y = -b.y;
    b.vx = -b.vx;
    b.vy = -b.vy;
    b.facing = (b.facing + 16) % 32;
    b.holder = SwapGid(b.holder);
    b.target = SwapGid(b.target);
    b.thrower = SwapGid(b.thrower);
    GameEngineState& s = g.st();
    // A state pointer is moved to the record with the same index on the other team, which now
    // holds the player it pointed at.
    auto swapPtr = [&](EnginePlayer*& p) {
        if (p) p = s.pTeam[1 - p->nTeam][p->nIndex];
    };
    swapPtr(s.pBallTarget);
    swapPtr(s.pBallHandler);
    swapPtr(s.pBallCarrier);
    SyncPublic(g);
}

}  // namespace brennic
