// The team with the ball at the snap: command lists, the quarterback's ball
// actions and reads, the ball carrier, blockers and kick coverage.
#include <algorithm>

#include "game.h"

namespace brennic {
namespace {

// Decides each tick the desired velocity of the players on the team that had the ball at the snap.
// OffenceThink is the entry for each actor. It handles pursuit, loose fumbles, catching,
// escorting, rallying to a pass and kick coverage. Anything else goes to RunList, which walks the
// actor's command list from a.ip. RunList moves past finished or instant commands within the same
// tick and stops at the first command that sets a velocity. Block, ThreatNear and BallPoint share
// the ball's position or landing point as the point defenders head for. MeetTime underlies pursuit
// angles, path checks and RunnerThink's heading choice.
void Advance(Actor& a)
{
    ++a.ip;
    a.cmdTicks = 0;
    a.legIp = 0;
    a.blockTarget = kNone;
    a.seekTicks = 0;
}

bool Unblocked(const Actor& d)
{
    // A defender counts as free when he is neither engaged nor inactive.
    return d.engaged == kNone && d.inactive <= 0;
}

// Where the defence is going: the ball.
void BallPoint(const Game& g, double& x, double& y)
{
    // A carried ball is where its carrier is. A ball in pass or kick flight is at its landing
    // point. Otherwise it is the ball's own position.
    if (g.b.holder != kNone) {
        x = g.actors[g.b.holder].x;
        y = g.actors[g.b.holder].y;
    } else if (g.b.state == BALL_PASS_FLIGHT || g.b.state == BALL_KICK_FLIGHT) {
        x = g.b.ex;
        y = g.b.ey;
    } else {
        x = g.b.x;
        y = g.b.y;
    }
}

// Block the given opponent: get between him and the ball, engage in reach.
void Block(Game& g, Actor& a, int target, bool drive, bool space)
{
    // Role and state are set even when there is no one to block.
    a.role = ROLE_BLOCKER;
    a.state = ST_BLOCK;
    a.backpedal = !drive;
    if (target == kNone) return;
    Actor& d = g.actors[target];
    if (d.inactive > 0) return;
    double bx, by;
    BallPoint(g, bx, by);
    // Aims 20 from the defender toward the ball. With the defender at (0,0) and the ball at
    // (0,100), the aim point is (0,20).
    double dx = bx - d.x, dy = by - d.y, m = std::hypot(dx, dy);
    double px = d.x, py = d.y;
    if (m > 1e-6) {
        px += dx / m * 20.0;
        py += dy / m * 20.0;
    }
    SeekPoint(a, px, py, 1.0, false);
    double dist = Dist(a.x, a.y, d.x, d.y);
    // Engages only a defender in range who is not already engaged, whose slip time has run out and
    // who is not carrying the ball, and only when CarrierPast is false for the blocker.
    if (dist <= sim::kEngageRange && d.engaged == kNone && d.freeTicks <= 0 && g.b.holder != d.gid &&
        !CarrierPast(g, a)) {
        if (space) {
            // In space the defender may slip round him.
            double p = sim::kSpaceSlipBase + sim::kSpaceSlipSlope * (d.agility - a.agility) / 240.0;
            if (g.rng.Test(Chance::Shed, Clamp(p, 0.02, 0.9))) {
                d.freeTicks = sim::kShedFreeTicks;
                return;
            }
        }
        Engage(g, a, d, drive);
    }
}

// The opponent most dangerous to the ball near a point.
int ThreatNear(Game& g, const Actor& a, double cx, double cy, double radius)
{
    double bx, by;
    BallPoint(g, bx, by);
    int best = kNone;
    double bd = 1e18;
    // Only the other side's free, unslipped defenders within radius of (cx,cy), other than the
    // carrier, count. The one closest to the ball wins, not the one closest to the centre. Returns
    // kNone when none qualify.
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& d = g.actors[Gid(1 - a.team, i)];
        if (!Unblocked(d) || d.freeTicks > 0) continue;
        if (g.b.holder == d.gid) continue;
        if (Dist(d.x, d.y, cx, cy) > radius) continue;
        double dd = Dist(d.x, d.y, bx, by);
        if (dd < bd) {
            bd = dd;
            best = d.gid;
        }
    }
    return best;
}

int FindRecord(const Game& g, int slot, int group)
{
    // Returns the first actor in the slot whose position equals group.
    for (int i = 0; i < kPlayers; ++i)
        if (g.actors[Gid(slot, i)].position == group) return Gid(slot, i);
    return kNone;
}

// Route end: settle into open space facing the passer.
void RouteEnd(Game& g, Actor& a)
{
    // Keeps running at full base speed along his current course. Below speed 1 he heads along +y.
    if (a.routeKeepRunning) {
        double ux = a.vx, uy = a.vy, m = std::hypot(ux, uy);
        if (m < 1) {
            ux = 0;
            uy = 1;
            m = 1;
        }
        SeekVelocity(a, ux / m * a.vmaxBase, uy / m * a.vmaxBase);
        return;
    }
    if (a.routeSit) {
        SeekVelocity(a, 0, 0);
        return;
    }
    // Drift away from the nearest defender, across the field.
    int near = kNone;
    double bd = 1e18;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& d = g.actors[Gid(1, i)];
        double dd = Dist(d.x, d.y, a.x, a.y);
        if (dd < bd) {
            bd = dd;
            near = d.gid;
        }
    }
    // Within 120 of the nearest actor in slot 1 he drifts sideways at half speed, away from that
    // actor in x. If they are level in x, he goes to +x.
    if (near != kNone && bd < 120) {
        const Actor& d = g.actors[near];
        double sx = a.x - d.x >= 0 ? 1.0 : -1.0;
        SeekVelocity(a, sx * 0.5 * a.vmaxBase, 0);
    } else {
        SeekVelocity(a, 0, 0);
    }
}

void KickCoverage(Game& g, Actor& a, const PlayCmd& c)
{
    const BallSim& b = g.b;
    // Before the kick the coverage team stands.
    if (!g.ps.kicked) {
        SeekVelocity(a, 0, 0);
        return;
    }
    // Once someone holds the ball, or it is loose, coverage becomes pursuit.
    if (b.state == BALL_HELD || b.state == BALL_LOOSE) {
        PursueThink(g, a);
        return;
    }
    // The default target is 180 below the landing y, on the lane's x.
    double lane = PX(g, c.d1);
    double ty = b.ey - 180.0;
    double tx = lane;
    if (c.sub == BRENNIC_COVER_SAFETY) {
        ty = b.ey - 540.0;
        // The safety stays 540 below the landing y, 30% of the way from the landing x toward his
        // lane.
        tx = b.ex + (lane - b.ex) * 0.3;
    } else if (c.sub == BRENNIC_COVER_CONTAIN) {
        double side = lane >= 0 ? 1.0 : -1.0;
        // Contain keeps at least 150 outside the landing x on his lane's side. With lane 200 and
        // landing x -300, the side is +1 and tx = max(200, 450) = 450.
        tx = side * std::max(std::abs(lane), std::abs(b.ex) + 150.0);
    } else {
        // The lane narrows toward the landing x as he covers ground from the kick start to the
        // landing, capped at 80%. With sy 0, ey 1000 and a.y 500, he aims halfway.
        tx = lane + (b.ex - lane) * Clamp((a.y - b.sy) / std::max(1.0, b.ey - b.sy), 0.0, 0.8);
    }
    SeekPoint(a, tx, ty, 1.0, false);
}

// The kicker walks up to the ball for a free kick, or waits for a snap.
void KickerThink(Game& g, Actor& a)
{
    PlayState& ps = g.ps;
    if (ps.kicked) {
        // After the kick he pursues only when slot 1 holds the ball.
        if (g.b.state == BALL_HELD && g.b.holder != kNone && g.actors[g.b.holder].team == 1)
            PursueThink(g, a);
        else
            SeekVelocity(a, 0, 0);
        return;
    }
    if (ps.context == BRENNIC_CONTEXT_FREE_KICK) {
        // Speed is set so that he arrives as kickAt comes, at 30 ticks a second. With 90 to go and
        // 60 ticks left, v = 45, capped at vmaxBase. left is at least 1 so there is no zero
        // division.
        int left = std::max(1, ps.kickAt - ps.tick);
        double d = Dist(a.x, a.y, g.b.x, g.b.y - 6);
        double v = std::min(a.vmaxBase, d / (left / 30.0));
        double dx = g.b.x - a.x, dy = g.b.y - 6 - a.y;
        if (d > 1)
            SeekVelocity(a, dx / d * v, dy / d * v);
        else
            SeekVelocity(a, 0, 0);
        return;
    }
    if (ps.kickCode != BRENNIC_CMD_PUNT && ps.holder != kNone) {
        // Two steps toward the holder just before the kick.
        const Actor& h = g.actors[ps.holder];
        // From 12 ticks before the kick he moves to 6 left of and 24 below the holder, at 40%
        // speed, stopping there.
        if (ps.tick >= ps.kickAt - 12)
            SeekPoint(a, h.x - 6, h.y - 24, 0.4, true);
        else
            SeekVelocity(a, 0, 0);
        return;
    }
    SeekVelocity(a, 0, 0);
}

void RunList(Game& g, Actor& a);

void DefaultAfterList(Game& g, Actor& a)
{
    // A receiver who has finished his route settles through RouteEnd.
    if (a.routeDone) {
        RouteEnd(g, a);
        return;
    }
    // A blocker keeps blocking what comes near; others hold their place.
    int t = ThreatNear(g, a, a.x, a.y, 72.0);
    // No blocking on kick plays. Blocking drives forward on run plays and backpedals otherwise.
    if (t != kNone && g.ps.playClass != BRENNIC_PLAYCLASS_KICK)
        Block(g, a, t, g.ps.playClass == BRENNIC_PLAYCLASS_RUN, false);
    else
        SeekVelocity(a, 0, 0);
}

void RunList(Game& g, Actor& a)
{
    PlayState& ps = g.ps;
    // Each continue moves to the next command in the same tick and each return ends the tick. The
    // guard caps a chain of instant commands at kMaxCmds+1 steps, after which he stops.
    for (int guard = 0; guard < kMaxCmds + 1; ++guard) {
        if (a.ip >= a.ncmd) {
            DefaultAfterList(g, a);
            return;
        }
        const PlayCmd& c = a.cmd[a.ip];
        switch (c.code) {
            case BRENNIC_CMD_MOVE:
            case BRENNIC_CMD_DROP: {
                // A MOVE holds still for d3 ticks before moving.
                if (c.code == BRENNIC_CMD_MOVE && a.cmdTicks < c.d3) {
                    SeekVelocity(a, 0, 0);
                    return;
                }
                double tx = PX(g, c.d1), ty = PY(g, c.d2);
                // On arrival the next command acts this tick.
                if (Dist(a.x, a.y, tx, ty) <= kArrivalInches) {
                    Advance(a);
                    continue;
                }
                // sub is a speed percentage, where 0 means 100, clamped to 10..100. sub 50 gives
                // half speed.
                int pct = c.sub > 0 ? c.sub : 100;
                // d4 carries the face-ball and stop-on-point flags for MOVE only.
                a.backpedal = c.code == BRENNIC_CMD_MOVE && (c.d4 & BRENNIC_MOVE_FACE_BALL);
                SeekPoint(a, tx, ty, Clamp(pct / 100.0, 0.1, 1.0),
                          c.code == BRENNIC_CMD_MOVE && (c.d4 & BRENNIC_MOVE_STOP));
                return;
            }
            case BRENNIC_CMD_ROUTE: {
                a.role = ROLE_RECEIVER;
                // The first route leg with a d3 sets the read order. Later legs do not change it.
                if (c.d3 > 0 && a.readOrder == 0) a.readOrder = c.d3;
                double tx = PX(g, c.d1), ty = PY(g, c.d2);
                if (Dist(a.x, a.y, tx, ty) <= kArrivalInches) {
                    // The flags of the last leg reached are kept for RouteEnd.
                    a.routeSit = c.d4 & BRENNIC_ROUTE_SIT;
                    a.routeKeepRunning = c.d4 & BRENNIC_ROUTE_KEEP_RUNNING;
                    a.routeEndX = tx;
                    a.routeEndY = ty;
                    Advance(a);
                    // The route is done once the next command is not another route leg.
                    if (a.ip >= a.ncmd || a.cmd[a.ip].code != BRENNIC_CMD_ROUTE) a.routeDone = true;
                    continue;
                }
                a.routeDone = false;
                int pct = c.sub > 0 ? c.sub : 100;
                SeekPoint(a, tx, ty, Clamp(pct / 100.0, 0.1, 1.0), false);
                return;
            }
            case BRENNIC_CMD_MOTION:
            case BRENNIC_CMD_HANDOFF:
            case BRENNIC_CMD_PITCH:
            case BRENNIC_CMD_KEEP:
            case BRENNIC_CMD_OPTION:
            case BRENNIC_CMD_KNEEL:
            case BRENNIC_CMD_PASS:
                Advance(a);
                continue;
            case BRENNIC_CMD_SNAP:
                // The snapper holds still until the exchange while the ball is in snap flight.
                if (a.gid == ps.snapper && !ps.exchanged && g.b.flight == FLIGHT_SNAP) {
                    SeekVelocity(a, 0, 0);
                    return;
                }
                Advance(a);
                continue;
            case BRENNIC_CMD_CARRY_PATH: {
                // Without the ball (before the mesh, or on a fake) he runs the path.
                a.role = ROLE_RUNNER;
                // With the path used up, all remaining CARRY_PATH commands are skipped.
                if (a.pathIp >= a.npath) {
                    // Path done without the ball: carry on as a blocker.
                    while (a.ip < a.ncmd && a.cmd[a.ip].code == BRENNIC_CMD_CARRY_PATH) Advance(a);
                    continue;
                }
                double tx = a.pathX[a.pathIp], ty = a.pathY[a.pathIp];
                // A reached waypoint moves him on to the next one within the same tick.
                if (Dist(a.x, a.y, tx, ty) <= kArrivalInches) {
                    ++a.pathIp;
                    continue;
                }
                int pct = c.sub > 0 ? c.sub : 100;
                SeekPoint(a, tx, ty, Clamp(pct / 100.0, 0.1, 1.0), false);
                return;
            }
            case BRENNIC_CMD_BLOCK_AREA: {
                // d4 is a duration in ticks. 0 means no limit, which shows as blockTicksLeft -1.
                if (c.d4 > 0 && a.cmdTicks >= c.d4) {
                    Advance(a);
                    continue;
                }
                bool drive = c.sub == BRENNIC_BLOCK_DRIVE;
                double cx = PX(g, c.d1), cy = PY(g, c.d2);
                // The area radius is twice d3, or twice the default. Threats are searched 48
                // beyond it.
                double r = 2.0 * (c.d3 > 0 ? c.d3 : BRENNIC_DEFAULT_BLOCK_RADIUS);
                a.blockTicksLeft = c.d4 > 0 ? c.d4 - a.cmdTicks : -1;
                int t = ThreatNear(g, a, cx, cy, r + 48.0);
                if (t != kNone) {
                    Block(g, a, t, drive, false);
                } else {
                    a.backpedal = !drive;
                    // With no threat near, he walks to the area centre at 60% and stops there.
                    SeekPoint(a, cx, cy, 0.6, true);
                }
                return;
            }
            case BRENNIC_CMD_BLOCK_MAN: {
                if (c.d4 > 0 && a.cmdTicks >= c.d4) {
                    Advance(a);
                    continue;
                }
                // The selector is resolved only on the first tick of the command.
                if (a.blockTarget == kNone && a.seekTicks == 0)
                    a.blockTarget = ResolveSelector(g, a, c.sub, c.d1, c.d2, true);
                ++a.seekTicks;
                // Only facings 1..31 drive a direction. 0 or anything out of range gives -1.
                a.driveFacing = c.d3 >= 0 && c.d3 < 32 && c.d3 != 0 ? c.d3 : -1;
                a.blockTicksLeft = c.d4 > 0 ? c.d4 - a.cmdTicks : -1;
                int t = a.blockTarget;
                a.helpTarget = kNone;
                // If his man is already held by a teammate, he helps until helpTicks reaches
                // kDoubleTeamTicks. He stands 22 to the side of the defender on the side his mate
                // started on, and 16 back against the attack direction.
                if (t != kNone && g.actors[t].engaged != kNone && g.actors[t].inactive <= 0 &&
                    g.actors[g.actors[t].engaged].team == a.team && a.helpTicks < sim::kDoubleTeamTicks) {
                    // His man is already held: he helps for a while, shoulder to
                    // shoulder with the blocker, then goes on to the next threat.
                    const Actor& d = g.actors[t];
                    const Actor& mate = g.actors[d.engaged];
                    ++a.helpTicks;
                    a.helpTarget = t;
                    a.role = ROLE_BLOCKER;
                    a.state = ST_BLOCK;
                    SeekPoint(a, d.x + (a.startX < mate.startX ? -22.0 : 22.0),
                              d.y - AttackDir(a.team) * 16.0, 1.0, false);
                    return;
                }
                // A target who is engaged or down is dropped.
                if (t != kNone && (g.actors[t].engaged != kNone || g.actors[t].inactive > 0)) t = kNone;
                // He gives up a lost target, or one still more than 120 away after the seek ticks,
                // for the nearest threat within 96. Otherwise he advances at 60.
                if (t == kNone || (a.seekTicks > BRENNIC_BLOCK_MAN_SEEK_TICKS &&
                                   Dist(a.x, a.y, g.actors[t].x, g.actors[t].y) > 120)) {
                    // Not found: block the area where he stands.
                    int near = ThreatNear(g, a, a.x, a.y, 96.0);
                    if (near != kNone)
                        Block(g, a, near, true, false);
                    else
                        SeekVelocity(a, 0, AttackDir(a.team) * 60.0);
                    return;
                }
                // The block may be slipped only for an area selection by a player who started more
                // than 150 from the spot's x.
                Block(g, a, t, true, c.sub == BRENNIC_SEL_AREA && std::abs(a.startX - ps.spotX) > 150);
                return;
            }
            case BRENNIC_CMD_LEAD: {
                if (c.d4 > 0 && a.cmdTicks >= c.d4) {
                    Advance(a);
                    continue;
                }
                // d1 is the teammate's index, clamped to 0..10. d2 is half the lead distance.
                const Actor& r = g.actors[Gid(a.team, ClampInt(c.d1, 0, 10))];
                double lead = 2.0 * (c.d2 > 0 ? c.d2 : BRENNIC_DEFAULT_LEAD_DISTANCE);
                double ux = r.vx, uy = r.vy, m = std::hypot(ux, uy);
                // A teammate moving slower than 30 gives no course, so the lead point is taken
                // along the attack direction.
                if (m < 30) {
                    ux = 0;
                    uy = AttackDir(a.team);
                } else {
                    ux /= m;
                    uy /= m;
                }
                double lx = r.x + ux * lead, ly = r.y + uy * lead;
                int t = ThreatNear(g, a, lx, ly, 96.0);
                // Blocking starts only after tick 6, so the first ticks are spent getting in
                // front.
                if (t != kNone && ps.tick > 6)
                    Block(g, a, t, true, false);
                else
                    SeekPoint(a, lx, ly, 1.0, false);
                return;
            }
            case BRENNIC_CMD_WAIT:
                // d1 is the wait in ticks.
                if (a.cmdTicks >= c.d1) {
                    Advance(a);
                    continue;
                }
                if (c.sub == BRENNIC_WAIT_MIRROR_BALL)
                    SeekPoint(a, g.b.x, a.y, 0.6, true);
                else
                    SeekVelocity(a, 0, 0);
                return;
            case BRENNIC_CMD_HOLD:
                // The holder stays put until the kick and shows the holder animation while he has
                // the ball.
                if (!ps.kicked) {
                    SeekVelocity(a, 0, 0);
                    if (g.b.holder == a.gid && a.anim != ANIM_HOLDER) SetAnim(a, ANIM_HOLDER);
                    return;
                }
                Advance(a);
                continue;
            case BRENNIC_CMD_COVER_LANE:
                a.role = ROLE_COVER;
                KickCoverage(g, a, c);
                return;
            case BRENNIC_CMD_PURSUE:
                PursueThink(g, a);
                return;
            case BRENNIC_CMD_KICKOFF:
            case BRENNIC_CMD_ONSIDE:
            case BRENNIC_CMD_PUNT:
            case BRENNIC_CMD_FIELD_GOAL:
            case BRENNIC_CMD_TRY_KICK:
                // Only the designated kicker acts on kick commands. Others move past them.
                if (a.gid == ps.kicker) {
                    KickerThink(g, a);
                    return;
                }
                Advance(a);
                continue;
            default:
                Advance(a);
                continue;
        }
    }
    SeekVelocity(a, 0, 0);
}

// Escort: block whoever threatens the runner near him, else run alongside.
void EscortThink(Game& g, Actor& a)
{
    // With nobody holding the ball, the escort pursues it.
    if (g.b.holder == kNone) {
        PursueThink(g, a);
        return;
    }
    const Actor& h = g.actors[g.b.holder];
    int t = ThreatNear(g, a, h.x, h.y, 180.0);
    // A threat within 180 of the carrier is blocked only if he is within 240 of the escort. In
    // space, the defender may slip.
    if (t != kNone && Dist(a.x, a.y, g.actors[t].x, g.actors[t].y) < 240) {
        Block(g, a, t, true, true);
        return;
    }
    double dir = AttackDir(h.team);
    // Otherwise he runs 60 to the carrier's side, on the side he is already on, and 120 ahead of
    // him.
    SeekPoint(a, h.x + (a.x > h.x ? 60 : -60), h.y + dir * 120.0, 1.0, false);
}

// Score a heading for the carrier: progress minus the danger of meeting.
double HeadingScore(const Game& g, const Actor& r, double hx, double hy, double v)
{
    const double dir = AttackDir(r.team);
    // Progress is speed times the forward part of the heading.
    double score = v * hy * dir;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& d = g.actors[Gid(1 - r.team, i)];
        if (d.engaged != kNone || d.inactive > 0) continue;
        double t = MeetTime(d, r.x, r.y, hx * v, hy * v);
        // Each free defender who can meet him within 1.5 s costs 120 per second under 1.5. A
        // meeting at 0.5 s costs 120.
        score -= 120.0 * std::max(0.0, 1.5 - t);
    }
    // A heading that would take him past |x| = 960 after one second at speed v costs 200.
    if (std::abs(r.x + hx * v) > 960.0) score -= 200.0;
    return score;
}

}  // namespace

// Where a pursuer runs to cut the carrier off: the point on the carrier's
// course he can reach as soon as the carrier, or, when the carrier outruns
// him, the carrier's point at the goal line. A pursuer of little presence
// leads him less and takes a flatter angle.
void PursuitPoint(const Game& g, const Actor& a, const Actor& h, double& tx, double& ty)
{
    const double dir = AttackDir(h.team);
    // sense scales the whole lead time by the presence rating.
    const double sense = sim::kPursuitLeadBase + sim::kPursuitLeadPresence * a.person.r[RATING_PRESENCE];
    double t = 0;
    if ((a.y - h.y) * dir > 0) {
        // Between him and the goal: at him with a lead of his own run.
        t = Dist(a.x, a.y, h.x, h.y) / std::max(a.vmaxBase, 1.0) * sense;
    } else {
        // Level with him or behind: the angle that cuts him off, at the goal
        // line at the latest.
        // His pace read as no more than his top speed: a burst out of a cut
        // would send the pursuer far upfield.
        const double hs = std::hypot(h.vx, h.vy), k = hs > VMax(g, h) ? VMax(g, h) / hs : 1.0;
        const double along = h.vy * k * dir;
        // Time for the carrier to reach y = 1800 in his attack direction at the capped pace. 0
        // when he is not moving forward faster than 1.
        const double toGoal = along > 1.0 ? std::max(0.0, (1800.0 - h.y * dir) / along) : 0.0;
        // The carrier's speed is capped by k. At speed 400 with VMax 300, k = 0.75.
        t = MeetTime(a, h.x, h.y, h.vx * k, h.vy * k);
        if (t >= kNoMeeting)
            t = toGoal;
        else if (along > 1.0)
            t = std::min(t, toGoal);
        t *= sense;
    }
    // The target is the carrier's uncapped course extrapolated by t.
    tx = h.x + h.vx * t;
    ty = h.y + h.vy * t;
}

double MeetTime(const Actor& c, double tx, double ty, double tvx, double tvy)
{
    // Smallest t with |T + V t - C| = (v_c t + 24).
    double rx = tx - c.x, ry = ty - c.y;
    double vc = c.vmaxBase;
    // Squaring gives (V·V − vc²)t² + 2(R·V − 24vc)t + (R·R − 576) = 0.
    double a = tvx * tvx + tvy * tvy - vc * vc;
    double b = 2 * (rx * tvx + ry * tvy) - 2 * vc * 24.0;
    double cc = rx * rx + ry * ry - 576.0;
    // Already within 24: they meet now.
    if (cc <= 0) return 0;
    // Equal speeds leave a linear equation, which has a meeting only if the gap closes.
    if (std::abs(a) < 1e-9) {
        if (b >= 0) return kNoMeeting;
        return -cc / b;
    }
    double disc = b * b - 4 * a * cc;
    if (disc < 0) return kNoMeeting;
    double s = std::sqrt(disc);
    double t1 = (-b - s) / (2 * a), t2 = (-b + s) / (2 * a);
    double t = kNoMeeting;
    // The smallest positive root wins. A standing target 124 away with vc 100 gives roots 1.0 and
    // −1.48, so t = 1.0.
    if (t1 > 0) t = t1;
    if (t2 > 0 && t2 < t) t = t2;
    return t;
}

int NearestOpponentThreat(Game& g, const Actor& a, double range)
{
    return ThreatNear(g, a, a.x, a.y, range);
}

void ReactThenPursue(Game& g, Actor& a)
{
    if (a.reactTimer > 0) {
        --a.reactTimer;
        // While reacting he eases to 80% of his current velocity.
        SeekVelocity(a, a.vx * 0.8, a.vy * 0.8);
        return;
    }
    PursueThink(g, a);
}

bool ChaseLooseBall(Actor& a, const BallSim& b)
{
    // Only a fumble lying loose within 360 draws him.
    if (b.state != BALL_LOOSE || b.flight != FLIGHT_FUMBLE || Dist(a.x, a.y, b.x, b.y) >= 360.0) return false;
    if (!a.looseChase) {
        a.looseChase = true;
        // Seeing the fumble starts his reaction delay once.
        a.reactTimer = a.react;
    }
    if (a.reactTimer > 0) {
        --a.reactTimer;
        // Returns false while he reacts, so the caller's other logic runs.
        return false;
    }
    SeekPoint(a, b.x, b.y, 1.0, false);
    return true;
}

void PursueThink(Game& g, Actor& a)
{
    a.role = ROLE_PURSUER;
    a.state = ST_PURSUE;
    a.backpedal = false;
    const BallSim& b = g.b;
    double tx, ty;
    if (b.holder != kNone && b.state == BALL_HELD) {
        const Actor& h = g.actors[b.holder];
        // When his own side has the ball, he escorts instead.
        if (h.team == a.team) {
            EscortThink(g, a);
            return;
        }
        PursuitPoint(g, a, h, tx, ty);
        // A lineman the play has left well behind trots after it.
        const bool lineman = a.position == BRENNIC_POS_DT || a.position == BRENNIC_POS_DE ||
                             a.position == BRENNIC_POS_C || a.position == BRENNIC_POS_G ||
                             a.position == BRENNIC_POS_OT;
        // A lineman more than kGiveUpBehind behind the carrier, who cannot meet him within
        // kGiveUpMeetSeconds, jogs toward the cut-off point.
        if (lineman && (h.y - a.y) * AttackDir(h.team) > sim::kGiveUpBehind &&
            MeetTime(a, h.x, h.y, h.vx, h.vy) > sim::kGiveUpMeetSeconds) {
            SeekPoint(a, tx, ty, sim::kJog, false);
            return;
        }
    } else if (b.state == BALL_PASS_FLIGHT || (b.state == BALL_KICK_FLIGHT && !b.landed)) {
        tx = b.ex;
        ty = b.ey;
    } else {
        tx = b.x;
        ty = b.y;
    }
    SeekPoint(a, tx, ty, 1.0, false);
}

void BlockerThink(Game& g, Actor& a, int target, bool drive)
{
    Block(g, a, target, drive, false);
}

void RunnerThink(Game& g, Actor& a)
{
    a.role = ROLE_RUNNER;
    a.state = ST_CARRY;
    a.backpedal = false;
    const double dir = AttackDir(a.team);
    const double v = VMax(g, a);
    // His own course while it stays clear.
    while (a.pathIp < a.npath && (a.pathY[a.pathIp] - a.y) * dir < -12.0) ++a.pathIp;
    if (a.onPath && a.pathIp < a.npath) {
        double tx = a.pathX[a.pathIp], ty = a.pathY[a.pathIp];
        double dx = tx - a.x, dy = ty - a.y, m = std::hypot(dx, dy);
        if (m <= kArrivalInches) {
            ++a.pathIp;
        } else {
            double ux = dx / m, uy = dy / m;
            bool blocked = false;
            // The path is blocked by a free defender near the segment ahead (from 0 to m+24 along
            // it, within 84 across) who can meet him within 0.5 s at full speed.
            for (int i = 0; i < kPlayers && !blocked; ++i) {
                const Actor& d = g.actors[Gid(1 - a.team, i)];
                if (d.engaged != kNone || d.inactive > 0) continue;
                double rx = d.x - a.x, ry = d.y - a.y;
                double along = rx * ux + ry * uy;
                double across = std::abs(rx * uy - ry * ux);
                if (along < 0 || along > m + 24) continue;
                if (across > 24.0 + 60.0) continue;
                if (MeetTime(d, a.x, a.y, ux * v, uy * v) < 0.5) blocked = true;
            }
            if (!blocked) {
                SeekVelocity(a, ux * v, uy * v);
                return;
            }
            // Nothing here sets onPath back, so once blocked he chooses headings for the rest of
            // the carry.
            a.onPath = false;
            a.headingTick = 0;
        }
    }
    a.onPath = false;
    // A heading is chosen again every kHeadingPeriod ticks, or when there is none.
    if (a.headingTick <= 0 || std::hypot(a.headingX, a.headingY) < 0.5) {
        a.headingTick = sim::kHeadingPeriod;
        // Straight for the goal when nobody can meet him soon.
        bool clear = true;
        for (int i = 0; i < kPlayers && clear; ++i) {
            const Actor& d = g.actors[Gid(1 - a.team, i)];
            if (d.engaged != kNone || d.inactive > 0) continue;
            // Clear means no free defender meets a straight run within 0.7 s. Then he keeps the
            // straight-ahead default.
            if (MeetTime(d, a.x, a.y, 0, dir * v) < 0.7) clear = false;
        }
        double bestX = 0, bestY = dir, best = -1e18;
        if (!clear) {
            double cur = HeadingScore(g, a, a.headingX, a.headingY, v);
            best = -1e18;
            // Seventeen headings from −90° to +90° in steps of pi/16, each scored with noise from
            // sigmaRead/4.
            for (int k = -8; k <= 8; ++k) {
                double th = k * (M_PI / 16.0);
                double hx = std::sin(th), hy = std::cos(th) * dir;
                double s = HeadingScore(g, a, hx, hy, v) + g.rng.Normal(a.sigmaRead / 4.0);
                if (s > best) {
                    best = s;
                    bestX = hx;
                    bestY = hy;
                }
            }
            bool hasCur = std::hypot(a.headingX, a.headingY) > 0.5;
            // The current heading stays unless the best beats it by more than 10% of its size.
            // With cur 200, the best needs more than 220.
            if (hasCur && !(best > cur + 0.1 * std::abs(cur))) {
                bestX = a.headingX;
                bestY = a.headingY;
            }
            // No heading worth its danger: he lowers his head and takes
            // what is straight ahead.
            if (best < 0) {
                bestX = 0;
                bestY = dir;
            }
            // Boxed in at the sideline: he runs straight ahead rather than out.
            if (std::abs(a.x + bestX * v) > 960.0 && best > -100) {
                bestX = 0;
                bestY = dir;
            }
        }
        a.headingX = bestX;
        a.headingY = bestY;
    } else {
        --a.headingTick;
    }
    SeekVelocity(a, a.headingX * v, a.headingY * v);
}

void ReturnerThink(Game& g, Actor& a)
{
    a.state = ST_CARRY;
    const double dir = AttackDir(a.team);
    // Kickoff returns set up behind the wall; a punt returner runs at once.
    if (a.laneTicks < 90 && g.ps.context == BRENNIC_CONTEXT_FREE_KICK) {
        ++a.laneTicks;
        // The lane x is -480, 0 or 480 by the sign of a.lane, aimed 240 ahead of him.
        double laneX = a.lane < 0 ? -480.0 : (a.lane > 0 ? 480.0 : 0.0);
        double v = VMax(g, a);
        double tx = laneX, ty = a.y + dir * 240.0;
        double dx = tx - a.x, dy = ty - a.y, m = std::hypot(dx, dy);
        // Leave the lane as soon as a tackler is about to meet him.
        bool danger = false;
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& d = g.actors[Gid(1 - a.team, i)];
            // Any free opponent within 120 counts as danger.
            if (d.engaged == kNone && d.inactive <= 0 && Dist(d.x, d.y, a.x, a.y) < 120) danger = true;
        }
        if (!danger && m > 1) {
            SeekVelocity(a, dx / m * v, dy / m * v);
            return;
        }
        // Setting 90 ends the lane phase for good.
        a.laneTicks = 90;
    }
    RunnerThink(g, a);
}

void PasserThink(Game& g, Actor& a);

void OffenceThink(Game& g, Actor& a)
{
    PlayState& ps = g.ps;
    const BallSim& b = g.b;
    a.backpedal = false;
    // Once his role is pursuer, he reacts and pursues.
    if (a.role == ROLE_PURSUER) {
        ReactThenPursue(g, a);
        return;
    }
    if (ChaseLooseBall(a, b)) return;
    // The intended receiver goes to meet the ball.
    if (b.state == BALL_PASS_FLIGHT && b.flight == FLIGHT_PASS && b.target == a.gid) {
        SeekPoint(a, b.ex, b.ey, 1.0, true);
        return;
    }
    if (b.state == BALL_PASS_FLIGHT && b.flight == FLIGHT_LATERAL && b.target == a.gid) {
        SeekPoint(a, b.ex, b.ey, 1.0, false);
        return;
    }
    if (a.escort) {
        EscortThink(g, a);
        return;
    }
    // A receiver done with his route heads for a ball thrown to another, to
    // be near the catch, rather than standing where his route ended.
    if (b.state == BALL_PASS_FLIGHT && b.flight == FLIGHT_PASS && b.target != kNone && a.routeDone &&
        a.engaged == kNone && ps.tick - ps.passTick >= a.react) {
        if (Dist(a.x, a.y, b.ex, b.ey) > sim::kRallyNear)
            SeekPoint(a, b.ex, b.ey, sim::kJog, false);
        else
            SeekVelocity(a, 0, 0);
        return;
    }
    // Once a kick is away, everyone covers.
    if (ps.kicked && (ps.kickCode == BRENNIC_CMD_PUNT || ps.context == BRENNIC_CONTEXT_FREE_KICK)) {
        bool covering = false;
        // Any COVER_LANE or MOVE left in his list means the list directs him after the kick.
        for (int k = a.ip; k < a.ncmd; ++k)
            if (a.cmd[k].code == BRENNIC_CMD_COVER_LANE || a.cmd[k].code == BRENNIC_CMD_MOVE) covering = true;
        // Otherwise, from 6 ticks after the kick, any unengaged player pursues.
        if (!covering && a.engaged == kNone && ps.tick - ps.kickTick > 6) {
            PursueThink(g, a);
            return;
        }
    }
    RunList(g, a);
    (void)FindRecord;
}

}  // namespace brennic
