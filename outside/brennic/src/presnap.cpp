// Before the snap: the pre-game line-up, command 1, the huddle, breaking to
// the start points, the set, and the default plays.
#include <algorithm>

#include "game.h"

namespace brennic {
namespace {

// The radius of the ring each huddle stands in, around its centre.
constexpr double kHuddleRadius = 54.0;
// A player this close to his start point stands on it.
constexpr double kOnPlace = 6.0;

// Infers the context only when the requested one is out of range. A free kick is recognised only
// before the first snap and only at exactly (0, -540), while a spot y of 1728 means a try.
int InferContext(const Game& g, double sx, double sy)
{
    if (!g.firstSnapDone && sx == 0 && sy == -540) return BRENNIC_CONTEXT_FREE_KICK;
    if (sy == 1728) return BRENNIC_CONTEXT_TRY;
    return BRENNIC_CONTEXT_SCRIMMAGE;
}

// Clears all per-play state. The commands are restarted at ip 0 and the path is emptied; the new
// position and commands are loaded later by ApplyPlayToRecords.
void ResetActorForPlay(Actor& a)
{
    a.engaged = kNone;
    a.engageTicks = 0;
    a.push = 0;
    a.pushLoseTicks = 0;
    a.blockTarget = kNone;
    a.helpTarget = kNone;
    a.helpTicks = 0;
    a.seekTicks = 0;
    a.inactive = 0;
    a.freeTicks = 0;
    a.tackleCooldown = 0;
    a.stagger = 0;
    a.stumble = 0;
    a.jukeTried = 0;
    a.wrapTicks = 0;
    a.reactTimer = -1;
    // A catch or a return made the team escorts for the rest of that play
    // only; left set, they would ignore the next play's assignments.
    a.escort = false;
    a.looseChase = false;
    a.onsideChase = false;
    a.headingTick = 0;
    a.manTarget = kNone;
    a.seenTick = -1000;
    a.zone = false;
    a.readDone = false;
    a.delay = 0;
    a.fakeRun = false;
    a.readOrder = 0;
    a.routeDone = false;
    a.routeSit = false;
    a.routeKeepRunning = false;
    a.npath = 0;
    a.pathIp = 0;
    a.onPath = false;
    a.ip = 0;
    a.cmdTicks = 0;
    a.legIp = 0;
    a.role = ROLE_NONE;
    a.gainedHow = -1;
    a.gainedFromOpponent = false;
    a.steerTicks = 0;
    a.backpedal = false;
    a.lane = 0;
    a.laneTicks = 0;
    a.blockTicksLeft = -1;
    a.driveFacing = -1;
}

// Start point of record i of a slot's play, in inches, with the clamps.
void StartPoint(const Game& g, int slot, int i, double& x, double& y)
{
    // Slot 0's start depth is capped at its maximum, and slot 1's is raised to its minimum, which
    // differs on free kicks. Play units are doubled into inches from the spot: with spotY 100 and
    // initY -24, y is 52. Both axes are then clamped to the engine limits.
    const PlayRecord& r = g.slot[slot].play.rec[i];
    int iy = r.initY;
    if (slot == 0) {
        iy = std::min(iy, static_cast<int>(BRENNIC_SLOT0_MAX_INIT_Y));
    } else {
        int lo = g.ps.context == BRENNIC_CONTEXT_FREE_KICK ? BRENNIC_SLOT1_MIN_INIT_Y_FREE_KICK
                                                          : BRENNIC_SLOT1_MIN_INIT_Y;
        iy = std::max(iy, lo);
    }
    x = Clamp(g.ps.spotX + 2.0 * r.initX, -kMaxEngineX, kMaxEngineX);
    y = Clamp(g.ps.spotY + 2.0 * iy, -kMaxEngineY, kMaxEngineY);
}

// Linemen of both sides take a three-point stance. A quarterback of slot 0 who is the ball handler
// and starts within 60 behind the spot goes under centre. With spotY 0, a start at -48 qualifies,
// but one at -72 gets a two-point stance.
int StanceFor(const Game& g, const Actor& a)
{
    switch (a.position) {
    case BRENNIC_POS_C:
    case BRENNIC_POS_G:
    case BRENNIC_POS_OT:
    case BRENNIC_POS_TE:
    case BRENNIC_POS_DT:
    case BRENNIC_POS_DE:
        return ANIM_THREE_POINT;
    case BRENNIC_POS_QB:
        if (a.team == 0 && g.st().pBallHandler == a.pub && a.startY > g.ps.spotY - 60) return ANIM_QB_UNDER_CENTER;
        return ANIM_TWO_POINT;
    default:
        return ANIM_TWO_POINT;
    }
}

// Moves one slot toward its places; returns true when all stand on them.
bool WalkTo(Game& g, int slot, bool toStart, double tolerance)
{
    // Walks every man of the slot toward his huddle place, or to his start point when toStart is
    // set, and reports whether all are within tolerance this tick.
    bool all = true;
    for (int i = 0; i < kPlayers; ++i) {
        Actor& a = g.actors[Gid(slot, i)];
        double tx = a.placeX, ty = a.placeY;
        if (toStart) {
            tx = a.startX;
            ty = a.startY;
        }
        double d = Dist(a.x, a.y, tx, ty);
        if (d > tolerance) {
            all = false;
            // Far from his place he runs there; the last yards he jogs.
            SeekPoint(a, tx, ty, d > sim::kRunToPlaceFrom ? sim::kRunToPlace : sim::kJog, true);
            // The state records which leg of the walk he is on.
            a.state = toStart ? ST_TO_START : ST_HUDDLE;
        } else {
            SeekVelocity(a, 0, 0);
            if (toStart) {
                a.state = ST_SET;
                // A stance is set only when he is not already in one, so the animation is not
                // restarted every tick.
                if (a.anim != ANIM_THREE_POINT && a.anim != ANIM_TWO_POINT && a.anim != ANIM_QB_UNDER_CENTER)
                    SetAnim(a, StanceFor(g, a));
            }
        }
    }
    return all;
}

// Copies each record's position, ordinal and commands onto its actor and derives the start point.
// ip is not touched here.
void ApplyPlayToRecords(Game& g, int slot)
{
    for (int i = 0; i < kPlayers; ++i) {
        Actor& a = g.actors[Gid(slot, i)];
        const PlayRecord& r = g.slot[slot].play.rec[i];
        a.position = r.position;
        a.ordinal = r.ordinal;
        a.ncmd = r.ncmd;
        std::copy(r.cmd, r.cmd + r.ncmd, a.cmd);
        StartPoint(g, slot, i, a.startX, a.startY);
    }
}

// Those still short of their places stop and set where they stand.
void SetStragglersInPlace(Game& g, int slot)
{
    // Stops every man of the slot, including those already in place, and faces them as arrived men
    // face.
    for (int i = 0; i < kPlayers; ++i) {
        Actor& a = g.actors[Gid(slot, i)];
        a.vx = a.vy = 0;
        a.desVx = a.desVy = 0;
        a.facing = slot == 0 ? 16 : 0;
        a.state = ST_SET;
        if (a.anim != ANIM_THREE_POINT && a.anim != ANIM_TWO_POINT && a.anim != ANIM_QB_UNDER_CENTER)
            SetAnim(a, StanceFor(g, a));
    }
}

// Returns the first offensive actor, in record order, who has any MOTION command. Free kicks have
// no motion.
int FirstMotionMan(const Game& g)
{
    if (g.ps.context == BRENNIC_CONTEXT_FREE_KICK) return kNone;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& a = g.actors[Gid(0, i)];
        for (int k = 0; k < a.ncmd; ++k)
            if (a.cmd[k].code == BRENNIC_CMD_MOTION) return a.gid;
    }
    return kNone;
}

// The motion man runs his first MOTION during the set; true when done.
bool RunMotion(Game& g, int gid)
{
    // Only the first MOTION command counts. Its target x is clamped to ±950, and y is kept at
    // least 12 behind the spot: with spotY 100 and d2 10, 120 becomes 88. Speed is the percentage,
    // or the default when 0 or less, clamped to 0.1 to 1.0. A man with no MOTION counts as done.
    Actor& a = g.actors[gid];
    for (int k = 0; k < a.ncmd; ++k) {
        const PlayCmd& c = a.cmd[k];
        if (c.code != BRENNIC_CMD_MOTION) continue;
        double tx = Clamp(g.ps.spotX + 2.0 * c.d1, -950, 950);
        double ty = std::min(g.ps.spotY + 2.0 * c.d2, g.ps.spotY - 12.0);
        int pct = c.sub > 0 ? c.sub : BRENNIC_DEFAULT_MOTION_SPEED_PCT;
        if (Dist(a.x, a.y, tx, ty) <= kArrivalInches) {
            SeekVelocity(a, 0, 0);
            return true;
        }
        SeekPoint(a, tx, ty, Clamp(pct / 100.0, 0.1, 1.0), true);
        return false;
    }
    return true;
}

void SetHuddlePlaces(Game& g)
{
    // Each slot forms a ring of eleven evenly spaced points, centred at half the spot's x. Slot
    // 0's centre is 360 behind the spot and slot 1's is 252 beyond, clamped in y. Record 0 stands
    // 54 straight up-field of the centre.
    for (int t = 0; t < 2; ++t) {
        double cx = g.ps.spotX / 2.0;
        double cy = t == 0 ? g.ps.spotY - 360.0 : g.ps.spotY + 252.0;
        cy = Clamp(cy, -2150, 2150);
        for (int i = 0; i < kPlayers; ++i) {
            Actor& a = g.actors[Gid(t, i)];
            double ang = 2.0 * M_PI * i / kPlayers;
            a.placeX = cx + kHuddleRadius * std::sin(ang);
            a.placeY = cy + kHuddleRadius * std::cos(ang);
        }
    }
}

}  // namespace

// Lines each team up in a column at x ±1000, from y -300 to 300 in steps of 60, with the ball
// placed at midfield.
void PlacePregame(Game& g)
{
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kPlayers; ++i) {
            Actor& a = g.actors[Gid(t, i)];
            a.x = t == 0 ? -1000.0 : 1000.0;
            a.y = -300.0 + 60.0 * i;
            a.vx = a.vy = 0;
            a.facing = t == 0 ? 24 : 8; // facing the field
            a.anim = ANIM_STAND;
            a.animFrames = 0;
        }
    g.b = BallSim{};
    g.b.x = 0;
    g.b.y = 0;
    g.b.z = 4;
    g.b.state = BALL_PLACED;
    SyncPublic(g);
}

void StartNextSnap(Game& g)
{
    GameEngineState& s = g.st();
    // The spot is clamped before it is used for both the context and the ball.
    const double sx = ClampInt(s.nSpotX, -240, 240);
    const double sy = ClampInt(s.nSpotY, -1799, 1799);
    int ctx = s.nNextPlayContext;
    // The requested context is consumed by setting it back to -1, so the next snap infers again
    // unless a new one is set.
    if (ctx < BRENNIC_CONTEXT_FREE_KICK || ctx > BRENNIC_CONTEXT_TRY) ctx = InferContext(g, sx, sy);
    s.nNextPlayContext = -1;

    // Everyone gets some wind back between plays.
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& a = g.actors[Gid(t, i)];
            // Stamina is kept per team and jersey, and recovers by an endurance-scaled step up to
            // a cap of 1.0.
            double& st = g.stamina[t][a.person.jersey];
            st = std::min(1.0, st + sim::kStaminaRecoverBase + sim::kStaminaRecoverPerRating * a.person.r[RATING_ENDURANCE]);
        }

    // The whole play state is wiped first, and only then are the context and spot filled in.
    g.ps = PlayState{};
    g.ps.context = ctx;
    g.ps.spotX = sx;
    g.ps.spotY = sy;
    g.ps.losY = sy;
    s.nPlayContext = ctx;
    for (SlotState& ss : g.slot) {
        ss.hasLineup = false;
        ss.hasPlay = false;
        ss.lining = false;
        ss.arrived = false;
    }
    s.bPlayOver = 0;
    s.bTeamReady[0] = s.bTeamReady[1] = 0;
    s.bSnap = 0;
    g.b = BallSim{};
    g.b.x = sx;
    g.b.y = sy;
    g.b.z = 4;
    g.b.state = BALL_PLACED;
    g.b.facing = 16;
    s.pBallTarget = s.pBallHandler = s.pBallCarrier = nullptr;
    ++s.nPlaySerial;
    s.nPlayResult = -1;
    s.nEnginePhase = ENGINE_PHASE_HUDDLE;
    g.ticksSinceCmd1 = 0;
    g.setTicks = 0;
    g.motionTicks = 0;
    g.deadFrames = 0;
    g.liveTicks = 0;
    g.terminalEmitted = false;
    g.npending = 0;
    // Set after InferContext has run, so only the very first snap can be inferred as a free kick.
    g.firstSnapDone = true;
    // Every actor is cleared for the play and jogs to the huddle.
    for (Actor& a : g.actors) {
        ResetActorForPlay(a);
        a.state = ST_HUDDLE;
        SetAnim(a, ANIM_JOG);
    }
    SetHuddlePlaces(g);
    SyncPublic(g);
}

// Each slot huddles until it is ready and has both a lineup and a play, then breaks and walks to
// its start points. Once both have arrived, or the straggler timeout has passed, the set begins.
// The snap comes after kSetTicks, once motion is done.
void PresnapTick(Game& g)
{
    GameEngineState& s = g.st();
    ++g.ticksSinceCmd1;
    for (int t = 0; t < 2; ++t) {
        SlotState& ss = g.slot[t];
        if (!ss.lining) {
            bool there = WalkTo(g, t, false, 24.0);
            for (int i = 0; i < kPlayers; ++i) {
                Actor& a = g.actors[Gid(t, i)];
                // A man on his huddle place turns toward the huddle centre.
                if (Dist(a.x, a.y, a.placeX, a.placeY) <= 24.0) {
                    double cy = t == 0 ? g.ps.spotY - 360.0 : g.ps.spotY + 252.0;
                    a.facing = FacingOf(g.ps.spotX / 2.0 - a.x, Clamp(cy, -2150, 2150) - a.y);
                    if (a.anim != ANIM_HUDDLE) SetAnim(a, ANIM_HUDDLE);
                }
            }
            // A team is ready once it is in the huddle after the minimum time, or after the
            // maximum time regardless.
            if (!s.bTeamReady[t] &&
                ((there && g.ticksSinceCmd1 >= sim::kHuddleMinTicks) || g.ticksSinceCmd1 >= sim::kHuddleMaxTicks))
                s.bTeamReady[t] = 1;
            if (s.bTeamReady[t] && ss.hasLineup && ss.hasPlay) {
                ss.lining = true;
                ss.liningTick = g.ticksSinceCmd1;
                ss.arrived = false;
                ApplyPlayToRecords(g, t);
                for (int i = 0; i < kPlayers; ++i) SetAnim(g.actors[Gid(t, i)], ANIM_BREAK_HUDDLE);
            }
        } else {
            // A replacement play may have changed the start points.
            ApplyPlayToRecords(g, t);
            if (!ss.arrived) ss.arrived = WalkTo(g, t, true, kOnPlace);
            if (ss.arrived) {
                for (int i = 0; i < kPlayers; ++i) {
                    Actor& a = g.actors[Gid(t, i)];
                    // Only men within kOnPlace are snapped onto the exact point.
                    if (Dist(a.x, a.y, a.startX, a.startY) <= kOnPlace) {
                        a.x = a.startX;
                        a.y = a.startY;
                    }
                    a.vx = a.vy = a.desVx = a.desVy = 0;
                    a.facing = t == 0 ? 16 : 0;
                    if (a.anim != ANIM_THREE_POINT && a.anim != ANIM_TWO_POINT && a.anim != ANIM_QB_UNDER_CENTER)
                        SetAnim(a, StanceFor(g, a));
                }
            }
        }
    }
    // Movement runs once for both slots, after all seeks have been set.
    MoveActors(g);

    const bool bothLining = g.slot[0].lining && g.slot[1].lining;
    if (bothLining && !(g.slot[0].arrived && g.slot[1].arrived)) {
        // The snap waits so long for stragglers, then goes with them where
        // they are: nobody is moved onto his place in one frame.
        int later = std::max(g.slot[0].liningTick, g.slot[1].liningTick);
        if (g.ticksSinceCmd1 - later >= sim::kLineupStragglerTicks) {
            for (int t = 0; t < 2; ++t)
                if (!g.slot[t].arrived) {
                    SetStragglersInPlace(g, t);
                    g.slot[t].arrived = true;
                }
        }
    }
    if (bothLining && g.slot[0].arrived && g.slot[1].arrived) {
        // On entering the set, the counters are reset once and the motion man is chosen.
        if (s.nEnginePhase != ENGINE_PHASE_SET) {
            s.nEnginePhase = ENGINE_PHASE_SET;
            g.setTicks = 0;
            g.motionTicks = 0;
            g.ps.motionMan = FirstMotionMan(g);
        }
        ++g.setTicks;
        bool motionDone = true;
        // Motion is capped at BRENNIC_MOTION_MAX_TICKS; after that motionDone stays true and the
        // snap may come.
        if (g.ps.motionMan != kNone && g.motionTicks < BRENNIC_MOTION_MAX_TICKS) {
            ++g.motionTicks;
            motionDone = RunMotion(g, g.ps.motionMan);
        }
        if (g.setTicks >= sim::kSetTicks && motionDone) StartLive(g);
    } else if (g.slot[0].lining || g.slot[1].lining) {
        s.nEnginePhase = ENGINE_PHASE_LINEUP;
    } else {
        s.nEnginePhase = ENGINE_PHASE_HUDDLE;
    }
}

// ---- Default plays ------------------------------------------------------

namespace {

// Uses the public position when it is a valid group. Otherwise it falls back to the fixed tables
// by record index: the offence table for run and kickoff, and the defence table otherwise.
int GroupOf(const Game& g, int slot, int i, int which)
{
    int p = g.st().pTeam[slot][i]->nPosition;
    if (p >= 0 && p < BRENNIC_POS_COUNT) return p;
    // No play seen yet: a standard body of eleven by record.
    static constexpr int kOff[11] = {0, 1, 1, 2, 2, 3, 7, 7, 4, 6, 5};
    static constexpr int kDef[11] = {10, 10, 11, 11, 12, 12, 12, 13, 13, 14, 14};
    return (which == DEFAULT_RUN || which == DEFAULT_KICKOFF) ? kOff[i] : kDef[i];
}

// Commands beyond kMaxCmds are silently dropped.
void Add(PlayRecord& r, int code, int sub, int d1, int d2, int d3, int d4)
{
    if (r.ncmd < kMaxCmds) r.cmd[r.ncmd++] = PlayCmd{code, sub, d1, d2, d3, d4};
}

}  // namespace

// Builds one of four default plays into out, starting from an empty input with one group per
// record and ordinal 1.
void BuildDefaultPlay(Game& g, int slot, int which, PlayInput& out)
{
    out = PlayInput{};
    int groups[kPlayers];
    for (int i = 0; i < kPlayers; ++i) groups[i] = GroupOf(g, slot, i, which);
    for (int i = 0; i < kPlayers; ++i) {
        out.rec[i].position = groups[i];
        out.rec[i].ordinal = 1;
    }
    auto rating = [&](int i, int k) { return g.actors[Gid(slot, i)].person.r[k]; };

    if (which == DEFAULT_RUN) {
        int lineCount = 0, backCount = 0, wrCount = 0, qb = kNone, centre = kNone;
        for (int i = 0; i < kPlayers; ++i)
            if (groups[i] == BRENNIC_POS_C && centre == kNone) centre = i;
        // The centre is the first record of group C, or record 0 when there is none.
        if (centre == kNone) centre = 0;
        for (int i = 0; i < kPlayers; ++i)
            if (groups[i] == BRENNIC_POS_QB && qb == kNone) qb = i;
        for (int i = 0; i < kPlayers; ++i) {
            PlayRecord& r = out.rec[i];
            int gp = groups[i];
            if (i == centre) {
                r.initX = 0;
                r.initY = -6;
            } else if (i == qb) {
                r.initX = 0;
                r.initY = -24;
            } else if (gp == BRENNIC_POS_HB || gp == BRENNIC_POS_FB) {
                r.initX = 0;
                // Backs stack behind the quarterback: the first at -81, then -135, -189 and so on.
                r.initY = backCount == 0 ? -81 : -135 - 54 * (backCount - 1);
                ++backCount;
            } else if (gp == BRENNIC_POS_WR) {
                // Receivers alternate sides and step 60 inward per pair: 300, -300, 240, -240.
                r.initX = (wrCount % 2 == 0 ? 300 : -300) - (wrCount / 2) * 60 * (wrCount % 2 == 0 ? 1 : -1);
                r.initY = -9;
                ++wrCount;
            } else {
                ++lineCount;
                // Other men fill the line outward from the centre: -27, 27, -54, 54 and so on.
                int k = (lineCount + 1) / 2;
                r.initX = (lineCount % 2 == 1 ? -27 : 27) * k;
                r.initY = -9;
            }
        }
        if (qb == kNone) {
            // Nobody listed as quarterback: the deepest back takes the snap.
            qb = centre == 10 ? 9 : 10;
            out.rec[qb].initX = 0;
            out.rec[qb].initY = -24;
        }
        // The only command in the default run is the centre's snap to the quarterback's record.
        Add(out.rec[centre], BRENNIC_CMD_SNAP, BRENNIC_SNAP_HAND, qb, 0, 0, 0);
        return;
    }
    if (which == DEFAULT_DEFENCE) {
        // The default defence gives start points only and no commands. Cornerbacks alternate ±300
        // and go 18 deeper per pair, safeties alternate ±120 from 216 and go 36 deeper per pair,
        // and the rest form a row of linebackers.
        int dl = 0, lb = 0, cb = 0, sf = 0;
        for (int i = 0; i < kPlayers; ++i) {
            PlayRecord& r = out.rec[i];
            switch (groups[i]) {
            case BRENNIC_POS_DT:
            case BRENNIC_POS_DE: {
                static constexpr int kX[] = {-15, 15, -60, 60, -90, 90, -120, 120};
                r.initX = kX[dl % 8];
                r.initY = 9;
                ++dl;
                break;
            }
            case BRENNIC_POS_CB:
                r.initX = cb % 2 == 0 ? -300 : 300;
                r.initY = 36 + 18 * (cb / 2);
                ++cb;
                break;
            case BRENNIC_POS_S:
                r.initX = sf % 2 == 0 ? -120 : 120;
                r.initY = 216 + 36 * (sf / 2);
                ++sf;
                break;
            default: {
                static constexpr int kX[] = {0, -66, 66, -132, 132, -198, 198};
                r.initX = kX[lb % 7];
                r.initY = lb == 0 ? 72 : 66;
                ++lb;
                break;
            }
            }
        }
        return;
    }
    if (which == DEFAULT_KICKOFF) {
        int kicker = 0;
        // The kicker has the highest kick rating, and ties go to the lower record.
        for (int i = 1; i < kPlayers; ++i)
            if (rating(i, RATING_KICK) > rating(kicker, RATING_KICK)) kicker = i;
        static constexpr int kX[10] = {-60, 60, -150, 150, -240, 240, -330, 330, -420, 420};
        int k = 0;
        for (int i = 0; i < kPlayers; ++i) {
            PlayRecord& r = out.rec[i];
            if (i == kicker) {
                r.initX = -15;
                r.initY = -120;
                Add(r, BRENNIC_CMD_KICKOFF, 0, 0, 1170, BRENNIC_KICKOFF_DEEP, 0);
                continue;
            }
            // Ten non-kickers take the ten table spots; the outermost pair at ±420 contain rather
            // than cover a lane.
            int x = kX[k++];
            r.initX = x;
            r.initY = -12;
            Add(r, BRENNIC_CMD_MOVE, 100, x, 600, 25, 0);
            Add(r, BRENNIC_CMD_COVER_LANE, std::abs(x) == 420 ? BRENNIC_COVER_CONTAIN : BRENNIC_COVER_LANE, x, 0, 0,
                0);
        }
        return;
    }
    // Kick return.
    int first = kNone, second = kNone;
    // Keeps the two best by speed plus catch, with ties going to the earlier record. The best
    // stands deeper at 960 on the left, and the second at 990 on the right.
    for (int i = 0; i < kPlayers; ++i) {
        double v = rating(i, RATING_SPEED) + rating(i, RATING_CATCH);
        if (first == kNone || v > rating(first, RATING_SPEED) + rating(first, RATING_CATCH)) {
            second = first;
            first = i;
        } else if (second == kNone || v > rating(second, RATING_SPEED) + rating(second, RATING_CATCH)) {
            second = i;
        }
    }
    static constexpr int kFrontX[5] = {-320, -160, 0, 160, 320};
    static constexpr int kBackX[4] = {-200, -67, 67, 200};
    int f = 0, bk = 0;
    for (int i = 0; i < kPlayers; ++i) {
        PlayRecord& r = out.rec[i];
        if (i == first || i == second) {
            bool left = i == first;
            r.initX = left ? -60 : 60;
            r.initY = left ? 960 : 990;
            Add(r, BRENNIC_CMD_RETURN, 0, 0, 0, left ? -1 : 1, 0);
            continue;
        }
        // The first five others form a front row at 200 and the rest a back row at 450. Each runs
        // to 500 in his own lane and then walls.
        if (f < 5) {
            r.initX = kFrontX[f++];
            r.initY = 200;
        } else {
            r.initX = kBackX[bk++ % 4];
            r.initY = 450;
        }
        Add(r, BRENNIC_CMD_MOVE, 100, r.initX, 500, 0, 0);
        Add(r, BRENNIC_CMD_WALL, 0, 0, 0, 0, 0);
    }
}

}  // namespace brennic

namespace brennic {

// True when any record holds the command code anywhere.
bool PlayHolds(const PlayInput& play, int code)
{
    for (const PlayRecord& r : play.rec)
        for (int k = 0; k < r.ncmd; ++k)
            if (r.cmd[k].code == code) return true;
    return false;
}

// Returns the first kick command, searching records in order and treating the codes from KICKOFF
// to TRY_KICK as kicks, with its record index in owner. With none, it returns -1 and sets owner to
// kNone.
int KickCode(const PlayInput& play, int* owner)
{
    for (int i = 0; i < kPlayers; ++i)
        for (int k = 0; k < play.rec[i].ncmd; ++k) {
            int c = play.rec[i].cmd[k].code;
            if (c >= BRENNIC_CMD_KICKOFF && c <= BRENNIC_CMD_TRY_KICK) {
                if (owner) *owner = i;
                return c;
            }
        }
    if (owner) *owner = kNone;
    return -1;
}

// Acts on free kicks only. The play's positions are written out first so that GroupOf builds from
// them. A kicking slot with no kick command gets the default kickoff, and a receiving slot with
// neither a RETURN nor a HANDS command gets the default return.
void SubstituteForContext(Game& g, int slot, PlayInput& play)
{
    if (g.ps.context != BRENNIC_CONTEXT_FREE_KICK) return;
    // The play's own records give the groups the default play is built from.
    for (int i = 0; i < kPlayers; ++i) g.st().pTeam[slot][i]->nPosition = play.rec[i].position;
    if (slot == 0 && KickCode(play, nullptr) < 0) BuildDefaultPlay(g, 0, DEFAULT_KICKOFF, play);
    // A hands team, lined up for an onside kick, plays as written.
    if (slot == 1 && !PlayHolds(play, BRENNIC_CMD_RETURN) && !PlayHolds(play, BRENNIC_CMD_HANDS))
        BuildDefaultPlay(g, 1, DEFAULT_KICK_RETURN, play);
}

}  // namespace brennic
