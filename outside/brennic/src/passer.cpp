// The snap receiver with the ball: his drop, hand-offs, pitches, the option
// and the passing progression.
#include <algorithm>

#include "game.h"

namespace brennic {
namespace {

// Hands the ball-carrying role to the passer and starts running; he follows his path only if path
// points remain. The passer id is kept only when a pass was already thrown. runReadTick is stamped
// only the first time, so repeated calls keep the moment the run was first read.
void BecomeRunner(Game& g, Actor& a)
{
    a.role = ROLE_RUNNER;
    g.ps.qbRunner = true;
    a.onPath = a.pathIp < a.npath;
    a.headingTick = 0;
    g.ps.passer = g.ps.passThrown ? g.ps.passer : kNone;
    if (!g.ps.runRead) {
        g.ps.runRead = true;
        g.ps.runReadTick = g.ps.tick;
    }
}

// Moves the command pointer just past listIndex, and never backward. For example, ip 2 with
// listIndex 4 becomes ip 5 and cmdTicks restarts at 0; ip 6 stays as it is.
void FireAt(Actor& a, int listIndex)
{
    if (a.ip <= listIndex) {
        a.ip = listIndex + 1;
        a.cmdTicks = 0;
    }
}

// Moves the passer along his DROP points; true once they are done.
bool Drop(Game& g, Actor& a)
{
    // Reached DROP or MOVE points are skipped, as are SNAP, WAIT and MOTION. Any other command
    // stops the loop with ip left on it, so the ball action sees it next.
    while (a.ip < a.ncmd) {
        const PlayCmd& c = a.cmd[a.ip];
        if (c.code == BRENNIC_CMD_DROP || c.code == BRENNIC_CMD_MOVE) {
            double tx = PX(g, c.d1), ty = PY(g, c.d2);
            if (Dist(a.x, a.y, tx, ty) <= kArrivalInches) {
                ++a.ip;
                continue;
            }
            // Only one point is sought per tick, at full speed; false means the drop is still
            // under way.
            SeekPoint(a, tx, ty, 1.0, true);
            return false;
        }
        if (c.code == BRENNIC_CMD_SNAP || c.code == BRENNIC_CMD_WAIT || c.code == BRENNIC_CMD_MOTION) {
            ++a.ip;
            continue;
        }
        break;
    }
    // Any later DROP still waits behind a ball action.
    for (int k = a.ip; k < a.ncmd; ++k)
        if (a.cmd[k].code == BRENNIC_CMD_DROP) return false;
    // All drop points are behind him, so he plants.
    SeekVelocity(a, 0, 0);
    return true;
}

// Returns pressure from 0 to 1, set by the nearest free defender inside kPressureRange and falling
// off in a straight line with distance. A defender at half the range gives 0.5, and one at or
// beyond the range gives 0. When who is given, it receives the gid of the defender that set the
// maximum and is left untouched when there is no pressure.
double Pressure(const Game& g, const Actor& a, int* who = nullptr)
{
    double best = 0;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& d = g.actors[Gid(1, i)];
        if (d.engaged != kNone || d.inactive > 0) continue;
        // Only a man through the line bothers him.
        if (d.y > g.ps.losY - 12.0) continue;
        double dd = Dist(d.x, d.y, a.x, a.y);
        if (dd < sim::kPressureRange) {
            double p = 1.0 - dd / sim::kPressureRange;
            if (p > best) {
                best = p;
                if (who) *who = d.gid;
            }
        }
    }
    return best;
}

// The lead point of a receiver and the separation from the nearest defender.
double Separation(Game& g, const Actor& q, const Actor& r, double& lx, double& ly)
{
    // Arm speed grows linearly with the throw rating.
    const double speed = sim::kArmBase + sim::kArmPerRating * q.person.r[RATING_THROW];
    double T = 0.5;
    lx = r.x;
    ly = r.y;
    // Two fixed-point passes: the flight time to the current aim point, then the receiver's
    // position after that time. The first pass starts from where he stands.
    for (int it = 0; it < 2; ++it) {
        T = PassFlightTime(Dist(q.x, q.y, lx, ly), speed);
        lx = r.x + r.vx * T;
        ly = r.y + r.vy * T;
    }
    lx = Clamp(lx, -940, 940);
    ly = Clamp(ly, -2150, 2150);
    double sep = 1e9;
    // Throws shorter than 540 use the short reach share, both here and for the openness threshold
    // in Open.
    const double share = Dist(q.x, q.y, lx, ly) < 540.0 ? sim::kOpenReachShort : sim::kOpenReachLong;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& d = g.actors[Gid(1, i)];
        if (d.inactive > 0) continue;
        // A defender covers his base top speed over the flight time plus react/30, scaled by the
        // share. sep is the smallest distance left over; it is negative when someone can get there
        // first. Engaged defenders still count, and only inactive ones are skipped.
        double reach = d.vmaxBase * (T + d.react / 30.0) * share;
        sep = std::min(sep, Dist(d.x, d.y, lx, ly) - reach);
    }
    return sep;
}

// Applies only from third down on, where a lead point more than 36 short of the line to gain
// counts as short. A to-go of 0 or less falls back to 360. With spotY 0 and no to-go, any ly below
// 324 is short.
bool ShortOfLine(const Game& g, double ly)
{
    const GameEngineState& s = g.st();
    if (s.nNextDown < 3) return false;
    double toGo = s.nNextToGo > 0 ? s.nNextToGo : 360;
    return ly < g.ps.spotY + toGo - 36.0;
}

// A back still in his pass protection is no target yet.
bool Blocking(const Actor& r)
{
    // With no current command he is not blocking.
    if (r.ip >= r.ncmd) return false;
    int c = r.cmd[r.ip].code;
    return c == BRENNIC_CMD_BLOCK_AREA || c == BRENNIC_CMD_BLOCK_MAN || c == BRENNIC_CMD_LEAD;
}

// Judges a single read. A receiver steered within the last 15 ticks is open on any positive
// separation. Otherwise the separation, with Normal noise of sigmaRead/2 added, must beat the
// short or long threshold. lx, ly and sep are written only once the early checks pass.
bool Open(Game& g, const Actor& q, const Actor& r, double& lx, double& ly, double& sep)
{
    if (r.inactive > 0 || r.engaged != kNone || Blocking(r)) return false;
    // Not yet into his route: nobody throws to a man still at the line.
    if (!r.routeDone && r.y < g.ps.losY + 108.0) return false;
    sep = Separation(g, q, r, lx, ly);
    double need = Dist(q.x, q.y, lx, ly) < 540.0 ? sim::kOpenShort : sim::kOpenLong;
    bool steered = g.ps.tick - r.lastSteerTick <= 15;
    if (steered) return sep > 0;
    return sep + g.rng.Normal(q.sigmaRead / 2.0) > need;
}

// Scores every progression receiver as separation plus 0.05 per inch downfield of the spot. Only a
// raw separation above minSep qualifies. For example, sep 20 at 400 downfield scores 40 and beats
// sep 30 at 100, which scores 35. bestSep receives the score, not the separation, and lx and ly
// are set only when a target is found; otherwise kNone comes back.
int BestTarget(Game& g, const Actor& q, double minSep, double& lx, double& ly, double& bestSep)
{
    int best = kNone;
    bestSep = -1e18;
    for (int i = 0; i < g.ps.nprog; ++i) {
        const Actor& r = g.actors[g.ps.progression[i]];
        if (r.inactive > 0 || r.engaged != kNone || Blocking(r)) continue;
        double x, y;
        double s = Separation(g, q, r, x, y);
        // Prefer a throw downfield when two are about as open.
        double score = s + 0.05 * (y - g.ps.spotY);
        if (s > minSep && score > bestSep) {
            bestSep = score;
            best = r.gid;
            lx = x;
            ly = y;
        }
    }
    return best;
}

void Scramble(Game& g, Actor& a)
{
    BecomeRunner(g, a);
}

void PassingTick(Game& g, Actor& a, bool dropDone)
{
    PlayState& ps = g.ps;
    const double pres = a.person.r[RATING_PRESENCE];
    double lx, ly, sep;
    double p = Pressure(g, a);
    // Under any pressure, every third tick, he throws to the best man with positive separation.
    // Failing that, he scrambles with chance 0.25 + 0.45×run rating, or else throws it away with
    // chance 0.35×presence.
    if (p > 0 && ps.tick % 3 == 0) {
        int t = BestTarget(g, a, 0.0, lx, ly, sep);
        if (t != kNone) {
            ThrowPass(g, a, t, lx, ly, p);
            return;
        }
        if (g.rng.Test(Chance::Scramble, 0.25 + 0.45 * a.person.r[RATING_RUN])) {
            Scramble(g, a);
            return;
        }
        if (g.rng.Test(Chance::ThrowAway, 0.35 * pres)) {
            ThrowAway(g, a);
            return;
        }
    }
    // Until the drop ends, the reads wait for tick 12.
    if (!dropDone && ps.tick < 12) return;
    int lastLatest = 0;
    for (int i = 0; i < ps.nprog; ++i) lastLatest = std::max(lastLatest, ps.progWindowEnd[i]);
    // Thirty ticks after the latest read window closes, he must act: any target with separation
    // above -12, then a throw-away for presence above 0.5, or else a scramble.
    if (ps.tick >= lastLatest + 30) {
        int t = BestTarget(g, a, -12.0, lx, ly, sep);
        if (t != kNone)
            ThrowPass(g, a, t, lx, ly, p);
        else if (pres > 0.5)
            ThrowAway(g, a);
        else
            Scramble(g, a);
        return;
    }
    // Time between looks: presence 1 gives 6 ticks, 0.5 gives 9, and 0 gives 12.
    const int period = 6 + static_cast<int>(std::lround(6.0 * (1.0 - pres)));
    if (++ps.progTicks < period) return;
    ps.progTicks = 0;
    if (ps.progIp < ps.nprog) {
        int k = ps.progIp;
        // A window start of 0 or more holds the read until that tick. A negative start means the
        // read opens once the drop is done, as the next check enforces.
        if (ps.tick < ps.progWindowStart[k] && !(dropDone && ps.progWindowStart[k] < 0)) {
            if (ps.progWindowStart[k] >= 0) return;
        }
        if (ps.progWindowStart[k] < 0 && !dropDone) return;
        const Actor& r = g.actors[ps.progression[k]];
        bool last = k == ps.nprog - 1;
        // Only the last read may be taken short of the line to gain.
        if (ps.tick <= ps.progWindowEnd[k] && Open(g, a, r, lx, ly, sep) && (last || !ShortOfLine(g, ly))) {
            ThrowPass(g, a, r.gid, lx, ly, p);
            return;
        }
        // He stays on a read for a second look while its window lasts.
        if (++ps.progLooks >= 2 || ps.tick > ps.progWindowEnd[k]) {
            ++ps.progIp;
            ps.progLooks = 0;
        }
        return;
    }
    // Every target at once.
    int t = BestTarget(g, a, 0.0, lx, ly, sep);
    if (t != kNone) {
        double need = Dist(a.x, a.y, lx, ly) < 540.0 ? sim::kOpenShort : sim::kOpenLong;
        double s = Separation(g, a, g.actors[t], lx, ly);
        if (s + g.rng.Normal(a.sigmaRead / 2.0) > need) ThrowPass(g, a, t, lx, ly, p);
    }
}

// On an exchange fumble, the ball is loosed midway between the two men with a random drift, and
// nobody holds it. Otherwise the receiver becomes the holder and a runner. In both cases the run
// read is stamped.
void Handoff(Game& g, Actor& q, Actor& r)
{
    PlayState& ps = g.ps;
    SetAnim(q, ANIM_HANDOFF_GIVE);
    if (g.rng.Test(Chance::Exchange, sim::kHandoffFumble)) {
        g.b.x = (q.x + r.x) / 2;
        g.b.y = (q.y + r.y) / 2;
        BallLoose(g, r.gid, kNone, g.rng.Uniform(-60, 60), g.rng.Uniform(-60, 60), 40);
        // The ball came loose between them: it was the receiver's to take.
        g.b.lastSlot = 0;
        ps.runRead = true;
        ps.runReadTick = ps.tick;
        return;
    }
    SetHolder(g, r.gid, GAIN_HANDOFF);
    Emit(g, EV_HANDOFF, r.index, q.gid);
    SetAnim(r, ANIM_HANDOFF_TAKE);
    r.role = ROLE_RUNNER;
    r.onPath = r.pathIp < r.npath;
    r.headingTick = 0;
    ps.handoffTo = r.gid;
    ps.runRead = true;
    ps.runReadTick = ps.tick;
    ps.passer = kNone;
}

// Step toward where the receiver will be to make the mesh.
void MeetReceiver(Game& g, Actor& q, const Actor& r)
{
    // Aims 0.3 of the receiver's velocity ahead of him and stops once within 18 of that point.
    double mx = r.x + r.vx * 0.3, my = r.y + r.vy * 0.3;
    if (Dist(q.x, q.y, mx, my) > 18)
        SeekPoint(q, mx, my, 0.5, true);
    else
        SeekVelocity(q, 0, 0);
    (void)g;
}

// Returns the nearest defender who is neither engaged nor inactive, or kNone if there is none. A
// nonzero side drops men more than 24 on the far side of refX. With side 1 and refX 100, a man at
// x 70 gives -30 and is skipped, while one at 80 is kept.
int NearestUnblocked(const Game& g, double x, double y, int side, double refX)
{
    int best = kNone;
    double bd = 1e18;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& d = g.actors[Gid(1, i)];
        if (d.engaged != kNone || d.inactive > 0) continue;
        if (side != 0 && (d.x - refX) * side < -24) continue;
        double dd = Dist(d.x, d.y, x, y);
        if (dd < bd) {
            bd = dd;
            best = d.gid;
        }
    }
    return best;
}

}  // namespace

// On kick plays he only waits. Otherwise he plays the ball action at actionIp, and actionTicks
// counts the ticks spent in it. Most branches that advance actionIp set actionTicks back to 0 so
// the next action's timers start fresh.
void PasserThink(Game& g, Actor& a)
{
    PlayState& ps = g.ps;
    a.state = ST_COMMAND;
    a.backpedal = false;
    if (ps.playClass == BRENNIC_PLAYCLASS_KICK) {
        // Punter and holder wait for the kick.
        SeekVelocity(a, 0, 0);
        if (a.gid == ps.holder && a.anim != ANIM_HOLDER) SetAnim(a, ANIM_HOLDER);
        return;
    }
    a.role = ROLE_PASSER;
    // With no ball actions left, he keeps the ball and runs.
    if (ps.actionIp >= ps.nactions) {
        BecomeRunner(g, a);
        RunnerThink(g, a);
        return;
    }
    BallAction& act = ps.actions[ps.actionIp];
    const PlayCmd& c = act.c;
    ++ps.actionTicks;
    switch (act.code) {
        case BRENNIC_CMD_HANDOFF: {
            // The receiver index is clamped to the offence's records 0 to 10.
            Actor& r = g.actors[Gid(0, ClampInt(c.d1, 0, 10))];
            int wait = c.d2 > 0 ? c.d2 : BRENNIC_DEFAULT_HANDOFF_WAIT;
            // Drop runs every tick, even on a hand-off; dropping stays true while drop points
            // remain.
            bool dropping = !Drop(g, a);
            // A hand-off to himself or to an inactive man is skipped.
            if (r.gid == a.gid || r.inactive > 0) {
                ++ps.actionIp;
                ps.actionTicks = 0;
                return;
            }
            // While still dropping, he steps to the mesh only once the receiver is within 120.
            if (!dropping)
                MeetReceiver(g, a, r);
            else if (Dist(a.x, a.y, r.x, r.y) < 120)
                MeetReceiver(g, a, r);
            if (Dist(a.x, a.y, r.x, r.y) <= kMeshInches) {
                // On a fake, the receiver runs as a decoy while the passer keeps the ball and goes
                // on to the next action.
                if (c.sub == BRENNIC_HANDOFF_FAKE) {
                    r.fakeRun = true;
                    SetAnim(a, ANIM_HANDOFF_GIVE);
                    ++ps.actionIp;
                    ps.actionTicks = 0;
                    return;
                }
                Handoff(g, a, r);
                return;
            }
            if (ps.actionTicks > wait) {
                // Nobody came: he keeps it.
                ++ps.actionIp;
                ps.actionTicks = 0;
                if (ps.actionIp >= ps.nactions) BecomeRunner(g, a);
            }
            return;
        }
        case BRENNIC_CMD_PITCH: {
            // The pitch goes once the action has lasted max(1, d2) ticks; a pitch to himself is
            // skipped.
            Actor& r = g.actors[Gid(0, ClampInt(c.d1, 0, 10))];
            Drop(g, a);
            if (r.gid == a.gid) {
                ++ps.actionIp;
                return;
            }
            if (ps.actionTicks >= std::max(1, c.d2)) {
                Pitch(g, a, r);
                ps.runRead = true;
                ps.runReadTick = ps.tick;
                ps.passer = kNone;
            }
            return;
        }
        case BRENNIC_CMD_KEEP:
            BecomeRunner(g, a);
            RunnerThink(g, a);
            return;
        case BRENNIC_CMD_KNEEL:
            // A kneel ends the play at once as downed.
            SetAnim(a, ANIM_KNEEL_BALL);
            EndPlay(g, EV_DEAD, RESULT_DOWNED, a.gid);
            return;
        case BRENNIC_CMD_OPTION: {
            // The option has two phases: an optional dive read, then the pitch read along his own
            // path. The dive man is used only when d2 is a valid record; otherwise there is no
            // dive phase. The pitch distance is double d3, or double the default when d3 is 0 or
            // less.
            const int pitchMan = Gid(0, ClampInt(c.d1, 0, 10));
            const int dive = c.d2 >= 0 && c.d2 < kPlayers ? Gid(0, c.d2) : kNone;
            const double pitchDist = 2.0 * (c.d3 > 0 ? c.d3 : BRENNIC_DEFAULT_PITCH_DISTANCE);
            if (!ps.optionDiveDone && dive != kNone && dive != a.gid) {
                Actor& dv = g.actors[dive];
                MeetReceiver(g, a, dv);
                if (Dist(a.x, a.y, dv.x, dv.y) <= kMeshInches) {
                    ps.optionDiveDone = true;
                    // The key is the nearest free defender on either side. He hands off when the
                    // key, with noise added, stands at least kOptionDiveKey away; with no key the
                    // distance is 1e9, so he always hands off. Otherwise the dive man fakes.
                    int key = NearestUnblocked(g, a.x, a.y, 0, a.x);
                    double kd = key == kNone ? 1e9 : Dist(g.actors[key].x, g.actors[key].y, a.x, a.y);
                    kd += g.rng.Normal(a.sigmaRead / 2.0);
                    if (kd >= sim::kOptionDiveKey) {
                        Handoff(g, a, dv);
                        return;
                    }
                    dv.fakeRun = true;
                } else if (ps.actionTicks > 30) {
                    ps.optionDiveDone = true;
                }
                return;
            }
            ps.optionDiveDone = true;
            // The pitch phase: run the own course and read the key.
            Actor& pm = g.actors[pitchMan];
            a.onPath = true;
            // The key is read on the pitch man's side of the passer.
            int side = pm.x >= a.x ? 1 : -1;
            int key = NearestUnblocked(g, a.x, a.y, side, a.x);
            if (pitchMan != a.gid && pm.inactive <= 0 && key != kNone) {
                const Actor& k = g.actors[key];
                // dq is the key's noisy distance to the passer, and dp is his distance to the
                // pitch man.
                double dq = Dist(k.x, k.y, a.x, a.y) + g.rng.Normal(a.sigmaRead / 2.0);
                double dp = Dist(k.x, k.y, pm.x, pm.y);
                // He pitches only while the pitch man is less than 36 ahead of him in y.
                bool behindPitchMan = (pm.y - a.y) * 1.0 < 36.0;
                if (dq <= pitchDist && behindPitchMan) {
                    Pitch(g, a, pm);
                    ps.runRead = true;
                    ps.runReadTick = ps.tick;
                    return;
                }
                // He keeps the ball when the key is nearer the pitch man than 0.7×dq, or after 60
                // ticks. For example, dq 100 and dp 60 means he keeps.
                if (dp < dq * 0.7 || ps.actionTicks > 60) {
                    BecomeRunner(g, a);
                    RunnerThink(g, a);
                    return;
                }
            } else if (ps.actionTicks > 60 || pitchMan == a.gid) {
                BecomeRunner(g, a);
                RunnerThink(g, a);
                return;
            }
            if (!ps.runRead) {
                ps.runRead = true;
                ps.runReadTick = ps.tick;
            }
            // Follow his course without leaving the option.
            while (a.pathIp < a.npath && Dist(a.x, a.y, a.pathX[a.pathIp], a.pathY[a.pathIp]) <= 12)
                ++a.pathIp;
            // He follows the path at 0.85 speed; at its end he turns runner.
            if (a.pathIp < a.npath)
                SeekPoint(a, a.pathX[a.pathIp], a.pathY[a.pathIp], 0.85, false);
            else {
                BecomeRunner(g, a);
                RunnerThink(g, a);
            }
            return;
        }
        case BRENNIC_CMD_PASS: {
            // dropDone is latched the first tick the drop finishes and never cleared here.
            ps.passer = a.gid;
            a.role = ROLE_PASSER;
            bool done = Drop(g, a);
            if (done && !ps.dropDone) ps.dropDone = true;
            PassingTick(g, a, done);
            return;
        }
        default:
            // Unknown actions are skipped.
            ++ps.actionIp;
            return;
    }
    (void)FireAt;
}

}  // namespace brennic
