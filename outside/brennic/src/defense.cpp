// The team without the ball at the snap: rush, read, zone and man coverage,
// spies, and the return team of a kick.
#include <algorithm>

#include "game.h"

namespace brennic {
namespace {

void Advance(Actor& a)
{
    ++a.ip;
    a.cmdTicks = 0;
    a.legIp = 0;
    a.readDone = false;
}

// The passer or the carrier of slot 0.
bool BallMan(const Game& g, double& x, double& y)
{
    if (g.b.holder != kNone && g.actors[g.b.holder].team == 0) {
        x = g.actors[g.b.holder].x;
        y = g.actors[g.b.holder].y;
        return true;
    }
    if (g.ps.snapReceiver != kNone) {
        x = g.actors[g.ps.snapReceiver].x;
        y = g.actors[g.ps.snapReceiver].y;
        return true;
    }
    x = g.b.x;
    y = g.b.y;
    return false;
}

void Rush(Game& g, Actor& a, double px, double py)
{
    a.role = ROLE_RUSHER;
    if (a.legIp == 0) {
        if (Dist(a.x, a.y, px, py) <= 24.0 || a.y < py) {
            a.legIp = 1;
        } else {
            SeekPoint(a, px, py, 1.0, false);
            return;
        }
    }
    double x, y;
    BallMan(g, x, y);
    PursueThink(g, a);
    a.role = ROLE_RUSHER;
    (void)x;
    (void)y;
}

bool RunRecognised(const Game& g, const Actor& a)
{
    const PlayState& ps = g.ps;
    return ps.runRead && ps.runReadTick >= 0 && ps.tick - ps.runReadTick >= a.react;
}

// Keep between the receiver and the goal at a cushion.
void Cover(Game& g, Actor& a, const Actor& r, double cushion, int flags)
{
    a.role = ROLE_MAN;
    // He reads the receiver once per reaction time and runs on that read,
    // so a cut gains the receiver a step.
    if (g.ps.tick - a.seenTick >= a.react) {
        a.seenX = r.x;
        a.seenY = r.y;
        a.seenVx = r.vx;
        a.seenVy = r.vy;
        a.seenTick = g.ps.tick;
    }
    const double since = (g.ps.tick - a.seenTick) / 30.0;
    double rx = a.seenX + a.seenVx * since, ry = a.seenY + a.seenVy * since;
    double tx = rx, ty = ry + cushion;
    if (flags & BRENNIC_MAN_TRAIL) ty = ry - 24.0;
    if (flags & BRENNIC_MAN_INSIDE) tx += rx > g.ps.spotX ? -18.0 : 18.0;
    double dx = tx - a.x, dy = ty - a.y, m = std::hypot(dx, dy);
    double gain = 3.0;
    double vx = a.seenVx + dx * gain, vy = a.seenVy + dy * gain;
    double v = std::hypot(vx, vy), cap = a.vmaxBase;
    if (v > cap) {
        vx *= cap / v;
        vy *= cap / v;
    }
    a.backpedal = ty > a.y && r.vy > 0 && m < 120;
    SeekVelocity(a, vx, vy);
}

void Zone(Game& g, Actor& a, double x1, double y1, double x2, double y2)
{
    a.role = ROLE_ZONE;
    double lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
    double cx = (lx + hx) / 2, cy = (ly + hy) / 2;
    // The receiver most in his area, by where he will be soon.
    int best = kNone;
    double bd = 1e18;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& r = g.actors[Gid(0, i)];
        if (!IsEligible(g, r) || r.gid == g.ps.snapReceiver) continue;
        double fx = r.x + r.vx * 0.5, fy = r.y + r.vy * 0.5;
        if (fx < lx - 60 || fx > hx + 60 || fy < ly - 60 || fy > hy + 60) continue;
        double d = Dist(fx, fy, cx, cy);
        if (d < bd) {
            bd = d;
            best = r.gid;
        }
    }
    double tx = cx, ty = cy;
    if (best != kNone) {
        const Actor& r = g.actors[best];
        tx = Clamp(r.x + r.vx * 0.3, lx, hx);
        ty = Clamp(r.y + r.vy * 0.3 + 48.0, ly, hy + 120);
    }
    a.backpedal = ty > a.y + 24;
    SeekPoint(a, tx, ty, 1.0, best == kNone);
}

// Slot 1's kick returner before the catch.
void ReturnBeforeCatch(Game& g, Actor& a, const PlayCmd& c)
{
    PlayState& ps = g.ps;
    BallSim& b = g.b;
    a.role = ROLE_RETURNER;
    a.lane = c.d3;
    const bool inAir = b.state == BALL_KICK_FLIGHT && !b.landed && b.flight != FLIGHT_PLACE;
    if (!ps.kicked || b.flight == FLIGHT_PLACE) {
        if (ps.kickCode == BRENNIC_CMD_FIELD_GOAL || ps.kickCode == BRENNIC_CMD_TRY_KICK) {
            SeekPoint(a, a.x, 1800.0, 0.5, true);
            return;
        }
        SeekPoint(a, a.startX, a.startY, 0.6, true);
        return;
    }
    if (ps.fieldReturner != a.gid) {
        // The other returner blocks for him.
        if (b.holder != kNone) {
            a.escort = true;
            return;
        }
        SeekPoint(a, b.ex + (a.x > b.ex ? 120 : -120), b.ey - 240, 0.8, true);
        return;
    }
    if (inAir) {
        const bool punt = b.flight == FLIGHT_PUNT;
        if (punt && b.ey > 1440.0) {
            // Let it go: stay clear of it.
            SeekPoint(a, b.ex, b.ey - 360.0, 0.8, true);
            return;
        }
        if (punt && !ps.fairCatch && b.T - b.t < 1.2 && !(c.sub & BRENNIC_RETURN_NO_FAIR_CATCH)) {
            double nearest = 1e18;
            double tl = b.T - b.t;
            for (int i = 0; i < kPlayers; ++i) {
                const Actor& k = g.actors[Gid(0, i)];
                double reach = Dist(k.x, k.y, b.ex, b.ey) - k.vmaxBase * tl;
                nearest = std::min(nearest, reach);
            }
            if (nearest < 180.0 && !a.readDone) {
                a.readDone = true;
                if (g.rng.Test(Chance::FairCatch, 0.5 + 0.5 * a.person.r[RATING_PRESENCE])) {
                    ps.fairCatch = true;
                    SetAnim(a, ANIM_FAIR_CATCH);
                }
            }
        }
        SeekPoint(a, b.ex, b.ey, 1.0, true);
        g.st().pBallTarget = a.pub;
        return;
    }
    // A bouncing kick: pick it up unless it is a punt rolling deep.
    if (b.flight == FLIGHT_PUNT && b.y > 1440.0) {
        SeekPoint(a, b.x, b.y - 300.0, 0.5, true);
        return;
    }
    SeekPoint(a, b.x, b.y, 1.0, false);
}

void WallBlock(Game& g, Actor& a)
{
    a.role = ROLE_WALL;
    if (!g.ps.kicked) {
        SeekVelocity(a, 0, 0);
        return;
    }
    // The nearest coverage man.
    int best = kNone;
    double bd = 1e18;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& k = g.actors[Gid(0, i)];
        if (k.engaged != kNone || k.inactive > 0 || k.freeTicks > 0) continue;
        double d = Dist(k.x, k.y, a.x, a.y);
        if (d < bd) {
            bd = d;
            best = k.gid;
        }
    }
    if (best == kNone || bd > 600) {
        SeekVelocity(a, 0, 0);
        return;
    }
    Actor& k = g.actors[best];
    double tx = k.x, ty = k.y - 20.0;
    SeekPoint(a, tx, ty, 1.0, false);
    if (bd <= sim::kEngageRange && !CarrierPast(g, a)) {
        double p = sim::kSpaceSlipBase + sim::kSpaceSlipSlope * (k.agility - a.agility) / 240.0;
        if (g.rng.Test(Chance::Shed, Clamp(p, 0.02, 0.9))) {
            k.freeTicks = sim::kShedFreeTicks;
            return;
        }
        Engage(g, a, k, true);
    }
}

// An onside kick: once he has seen it kicked, a receiver near it goes for the
// ball and keeps after it, rather than dropping to block for a return that
// never comes. The deep men stay with their return.
bool ChaseOnsideKick(Game& g, Actor& a)
{
    const PlayState& ps = g.ps;
    const BallSim& b = g.b;
    if (b.flight != FLIGHT_ONSIDE || b.state != BALL_KICK_FLIGHT || ps.kickTick < 0) return false;
    // A hands team expects it; a return team is caught out.
    const bool expected = a.ncmd > 0 && a.cmd[0].code == BRENNIC_CMD_HANDS;
    if (ps.tick - ps.kickTick < a.react + (expected ? 0 : sim::kOnsideSurpriseTicks)) return false;
    const double d = Dist(a.x, a.y, b.x, b.y);
    if (!a.onsideChase && d > sim::kOnsideReactRange) return false;
    a.onsideChase = true;
    a.role = ROLE_HANDS;
    // Where he can meet the ball on its course; a ball he cannot catch up
    // with he chases.
    const double t = std::min(MeetTime(a, b.x, b.y, b.vx, b.vy), 1.0);
    SeekPoint(a, b.x + b.vx * t, b.y + b.vy * t, 1.0, false);
    return true;
}

void RunDefenceList(Game& g, Actor& a)
{
    PlayState& ps = g.ps;
    for (int guard = 0; guard < kMaxCmds + 1; ++guard) {
        if (a.ip >= a.ncmd) {
            // Done: keep doing the last thing, or chase the ball.
            if (a.ncmd > 0) {
                const PlayCmd& last = a.cmd[a.ncmd - 1];
                if (last.code == BRENNIC_CMD_ZONE) {
                    Zone(g, a, PX(g, last.d1), PY(g, last.d2), PX(g, last.d3), PY(g, last.d4));
                    return;
                }
                if (last.code == BRENNIC_CMD_MAN && a.manTarget != kNone) {
                    Cover(g, a, g.actors[a.manTarget], 2.0 * (last.d3 > 0 ? last.d3 : 30), last.d4);
                    return;
                }
            }
            PursueThink(g, a);
            return;
        }
        const PlayCmd& c = a.cmd[a.ip];
        switch (c.code) {
            case BRENNIC_CMD_MOVE: {
                if (a.cmdTicks < c.d3) {
                    SeekVelocity(a, 0, 0);
                    return;
                }
                // Before a free kick the return team waits for it: a front
                // line already dropping could never come back for a short one.
                if (ps.context == BRENNIC_CONTEXT_FREE_KICK && !ps.kicked) {
                    SeekVelocity(a, 0, 0);
                    return;
                }
                double tx = PX(g, c.d1), ty = PY(g, c.d2);
                if (Dist(a.x, a.y, tx, ty) <= kArrivalInches) {
                    Advance(a);
                    continue;
                }
                a.backpedal = c.d4 & BRENNIC_MOVE_FACE_BALL;
                int pct = c.sub > 0 ? c.sub : 100;
                SeekPoint(a, tx, ty, Clamp(pct / 100.0, 0.1, 1.0), (c.d4 & BRENNIC_MOVE_STOP) != 0);
                return;
            }
            case BRENNIC_CMD_WAIT:
                if (a.cmdTicks >= c.d1) {
                    Advance(a);
                    continue;
                }
                if (c.sub == BRENNIC_WAIT_MIRROR_BALL)
                    SeekPoint(a, g.b.x, a.y, 0.6, true);
                else
                    SeekVelocity(a, 0, 0);
                return;
            case BRENNIC_CMD_PURSUE:
                PursueThink(g, a);
                return;
            case BRENNIC_CMD_RUSH:
            case BRENNIC_CMD_BLOCK_KICK:
                if (c.code == BRENNIC_CMD_BLOCK_KICK) {
                    a.role = ROLE_BLOCK_KICK;
                    if (ps.kickCode == BRENNIC_CMD_PUNT && ps.tick >= BRENNIC_PUNT_BLOCK_WALL_TICKS) {
                        WallBlock(g, a);
                        return;
                    }
                }
                Rush(g, a, PX(g, c.d1), PY(g, c.d2));
                return;
            case BRENNIC_CMD_BLITZ:
            case BRENNIC_CMD_STUNT:
                if (a.cmdTicks < c.d3) {
                    SeekVelocity(a, 0, 0);
                    return;
                }
                Rush(g, a, PX(g, c.d1), PY(g, c.d2));
                return;
            case BRENNIC_CMD_CONTAIN: {
                a.role = ROLE_RUSHER;
                double px = PX(g, c.d1), py = PY(g, c.d2);
                if (a.legIp == 0) {
                    if (Dist(a.x, a.y, px, py) <= 24.0)
                        a.legIp = 1;
                    else {
                        SeekPoint(a, px, py, 1.0, false);
                        return;
                    }
                }
                double x, y;
                BallMan(g, x, y);
                double side = px >= ps.spotX ? 1.0 : -1.0;
                // Stay outside the ball; close in once it turns up inside.
                if ((x - a.x) * side > 0) {
                    PursueThink(g, a);
                    return;
                }
                SeekPoint(a, x + side * 60.0, y, 1.0, false);
                return;
            }
            case BRENNIC_CMD_READ: {
                a.role = ROLE_READER;
                if (a.cmdTicks < a.react) {
                    SeekVelocity(a, 0, 0);
                    return;
                }
                bool run = RunRecognised(g, a) ||
                           (c.sub == BRENNIC_READ_RUN_FIRST && ps.playClass == BRENNIC_PLAYCLASS_RUN &&
                            a.cmdTicks >= a.react + 3);
                if (ps.passThrown) run = false;
                if (run) {
                    double px = PX(g, c.d1), py = PY(g, c.d2);
                    if (a.legIp == 0 && Dist(a.x, a.y, px, py) > 24.0 &&
                        ps.tick - std::max(ps.runReadTick, 0) < 12) {
                        SeekPoint(a, px, py, 1.0, false);
                        return;
                    }
                    a.legIp = 1;
                    PursueThink(g, a);
                    return;
                }
                if (a.cmdTicks >= a.react + (c.sub == BRENNIC_READ_RUN_FIRST ? 12 : 3)) {
                    Advance(a);
                    continue;
                }
                SeekVelocity(a, 0, 0);
                return;
            }
            case BRENNIC_CMD_ZONE:
                Zone(g, a, PX(g, c.d1), PY(g, c.d2), PX(g, c.d3), PY(g, c.d4));
                return;
            case BRENNIC_CMD_MAN: {
                if (a.manTarget == kNone) {
                    // Nobody to cover: a zone ten yards in front of his start.
                    Zone(g, a, a.startX - 120, a.startY, a.startX + 120, a.startY + 360);
                    return;
                }
                Cover(g, a, g.actors[a.manTarget], 2.0 * (c.d3 > 0 ? c.d3 : BRENNIC_DEFAULT_MAN_CUSHION),
                      c.d4);
                return;
            }
            case BRENNIC_CMD_SPY: {
                a.role = ROLE_SPY;
                double x, y;
                BallMan(g, x, y);
                if (RunRecognised(g, a)) {
                    PursueThink(g, a);
                    return;
                }
                SeekPoint(a, x, ps.spotY + 2.0 * c.d1, 1.0, true);
                return;
            }
            case BRENNIC_CMD_RETURN:
                ReturnBeforeCatch(g, a, c);
                return;
            case BRENNIC_CMD_WALL:
                WallBlock(g, a);
                return;
            case BRENNIC_CMD_HANDS: {
                a.role = ROLE_HANDS;
                if (!ps.kicked || ps.tick - ps.kickTick < a.react) {
                    SeekPoint(a, PX(g, c.d1), PY(g, c.d2), 0.6, true);
                    return;
                }
                // A kick in the air: to where it comes down.
                const bool inAir = g.b.state == BALL_KICK_FLIGHT && !g.b.landed;
                SeekPoint(a, inAir ? g.b.ex : g.b.x, inAir ? g.b.ey : g.b.y, 1.0, false);
                return;
            }
            default:
                Advance(a);
                continue;
        }
    }
    SeekVelocity(a, 0, 0);
}

}  // namespace

void DefenceThink(Game& g, Actor& a)
{
    PlayState& ps = g.ps;
    const BallSim& b = g.b;
    a.backpedal = false;
    // Slot 1 with the ball: block for the carrier.
    if (b.holder != kNone && g.actors[b.holder].team == 1) {
        bool walls = false;
        if (a.ip < a.ncmd && (a.cmd[a.ip].code == BRENNIC_CMD_WALL || a.cmd[a.ip].code == BRENNIC_CMD_MOVE))
            walls = true;
        if (walls && !a.escort) {
            RunDefenceList(g, a);
            return;
        }
        PursueThink(g, a);  // escorts through PursueThink
        return;
    }
    if (a.role == ROLE_PURSUER && a.reactTimer >= 0) {
        ReactThenPursue(g, a);
        return;
    }
    // A loose ball near him.
    if (ChaseLooseBall(a, b)) return;
    if (ChaseOnsideKick(g, a)) return;
    // A pass in the air: break on it once he sees it.
    if (b.state == BALL_PASS_FLIGHT && (b.flight == FLIGHT_PASS || b.flight == FLIGHT_DEFLECT) &&
        ps.tick - ps.passTick >= a.react) {
        double tl = std::max(0.0, b.T - b.t);
        double d = Dist(a.x, a.y, b.ex, b.ey);
        if (d <= a.vmaxBase * tl + 96.0 || d < 240.0) {
            a.role = ROLE_PURSUER;
            SeekPoint(a, b.ex, b.ey, 1.0, true);
            return;
        }
        // Out of reach of the ball: he rallies to where it comes down
        // rather than standing in his zone or on a man it is not thrown to.
        if (b.flight == FLIGHT_PASS && (b.target == kNone || a.manTarget != b.target)) {
            SeekPoint(a, b.ex, b.ey, sim::kRallyToBall, false);
            return;
        }
    }
    // A run: everyone but the rushers in their blocks goes to the ball.
    if (ps.context != BRENNIC_CONTEXT_FREE_KICK && RunRecognised(g, a) && b.holder != kNone &&
        !(ps.playClass == BRENNIC_PLAYCLASS_KICK && !ps.kicked)) {
        const Actor& h = g.actors[b.holder];
        bool pastLine = (h.y - ps.losY) > -36.0;
        if (pastLine || a.role == ROLE_RUSHER || a.role == ROLE_READER || a.role == ROLE_SPY ||
            ps.tick - ps.runReadTick > 10 + a.react) {
            PursueThink(g, a);
            return;
        }
    }
    RunDefenceList(g, a);
}

}  // namespace brennic
