// One tick of a running play, possession, and how a play ends.
#include <algorithm>

#include "game.h"

namespace brennic {
namespace {

// Engine-frame inches: |x| beyond kSideline is out of bounds, |y| beyond kGoal is past a goal
// line, and |y| beyond kEndLine is past an end line.
constexpr double kSideline = 960.0, kGoal = 1800.0, kEndLine = 2160.0;

// The checks go in order. A player on the ground stops, and an engaged player leaves his motion to
// ContactTick. The holder passes only while he is slot 0's snap receiver before any possession
// change and is not the designated runner; otherwise he returns or runs. Everyone else follows his
// team's logic.
void Think(Game& g, Actor& a)
{
    if (a.inactive > 0) {
        SeekVelocity(a, 0, 0);
        a.state = ST_DOWN;
        return;
    }
    if (a.engaged != kNone) {
        a.state = ST_BLOCK;
        return;
    }
    if (g.b.holder == a.gid && g.b.state == BALL_HELD) {
        const PlayState& ps = g.ps;
        if (a.gid == ps.snapReceiver && a.team == 0 && !ps.possessionChanged && !ps.qbRunner) {
            PasserThink(g, a);
        } else if (a.role == ROLE_RETURNER) {
            ReturnerThink(g, a);
        } else {
            RunnerThink(g, a);
        }
        return;
    }
    if (a.team == 0) OffenceThink(g, a);
    else DefenceThink(g, a);
}

// Runs at the end of each live tick, even when the play has just ended, so the countdowns and
// cmdTicks move by exactly one per tick.
void Timers(Game& g)
{
    for (Actor& a : g.actors) {
        if (a.inactive > 0) --a.inactive;
        if (a.freeTicks > 0) --a.freeTicks;
        if (a.tackleCooldown > 0) --a.tackleCooldown;
        if (a.stagger > 0) --a.stagger;
        if (a.stumble > 0) --a.stumble;
        ++a.cmdTicks;
    }
}

// Result for a holder down where he stands (tackle, wrap, forced end).
int HolderDownResult(const Game& g, const Actor& h)
{
    if (h.team == 0 && h.y < -kGoal) {
        if (h.gainedFromOpponent && h.gainedY < -kGoal) return RESULT_TOUCHBACK;
        return RESULT_SAFETY;
    }
    if (h.team == 1 && h.y > kGoal) {
        if (h.gainedY > 1620.0 && h.gainedFromOpponent) return RESULT_TOUCHBACK;
        return RESULT_SAFETY;
    }
    if (h.team == 0 && h.y > kGoal) return RESULT_TOUCHDOWN;
    if (h.team == 1 && h.y < -kGoal) return RESULT_TOUCHDOWN;
    (void)g;
    return RESULT_DOWNED;
}

}  // namespace

int LooseBallDeadResult(const Game& g, double y)
{
    // Past a goal line, the result depends on which slot last had the ball. On the field, the slot
    // 1 flag is added to the loose-dead code when slot 1 last held it.
    if (y < -kGoal) return g.b.lastSlot == 0 ? RESULT_SAFETY : RESULT_TOUCHBACK;
    if (y > kGoal) return g.b.lastSlot == 1 ? RESULT_SAFETY : RESULT_TOUCHBACK;
    return RESULT_LOOSE_DEAD | (g.b.lastSlot == 1 ? RESULT_SLOT1_KEEPS : 0);
}

void EndPlay(Game& g, int type, int value, int gid)
{
    GameEngineState& s = g.st();
    // Only a live play can end, so a second call in the same tick does nothing. EmitTerminal runs
    // first and records nPlayResult before the phase turns dead.
    if (s.nEnginePhase != ENGINE_PHASE_LIVE) return;
    EmitTerminal(g, type, value, gid);
    s.nEnginePhase = ENGINE_PHASE_DEAD;
    s.nPlayTicks = g.ps.tick;
    g.deadFrames = 0;
    // A holder is kept and stopped where he is. With no held ball, the holder is cleared so that
    // DeadTick freezes nobody.
    if (g.b.holder != kNone && g.b.state == BALL_HELD) {
        Actor& h = g.actors[g.b.holder];
        h.vx = h.vy = h.desVx = h.desVy = 0;
        if ((value & RESULT_CODE_MASK) == RESULT_TOUCHDOWN) SetAnim(h, ANIM_CELEBRATE);
    } else {
        g.b.holder = kNone;
    }
    g.b.vx = g.b.vy = g.b.vz = 0;
    if (g.b.z < 4) g.b.z = 4;
    g.b.state = BALL_DEAD;
    s.pBallTarget = nullptr;
    for (Actor& a : g.actors) {
        if (a.engaged != kNone) Disengage(g, a);
    }
    SyncPublic(g);
}

// Every block is released. The new holder's team becomes escorts and blockers, and the other team
// becomes pursuers that wait out a reaction timer. A pursuer who was already chasing the ball with
// react 7 waits 3 ticks after a catch.
void OnPossessionChange(Game& g, int holder, int how)
{
    const Actor& h = g.actors[holder];
    g.ps.possessionChanged = true;
    for (Actor& a : g.actors) {
        if (a.gid == holder) continue;
        if (a.engaged != kNone) Disengage(g, a);
        if (a.team == h.team) {
            a.escort = true;
            a.role = ROLE_BLOCKER;
        } else {
            a.escort = false;
            // A defender already running at the thrown ball saw the catch
            // coming: he turns to the receiver in half his reaction time.
            a.reactTimer = how == GAIN_CATCH && a.role == ROLE_PURSUER ? a.react / 2 : a.react;
            a.role = ROLE_PURSUER;
        }
        a.looseChase = false;
    }
}

void SetHolder(Game& g, int gid, int how)
{
    BallSim& b = g.b;
    Actor& a = g.actors[gid];
    // prevSlot is read before lastSlot is overwritten. gainedFromOpponent depends on it, and
    // HolderDownResult later uses that to pick touchback or safety.
    const int prevSlot = b.lastSlot;
    const bool kickBall = b.flight == FLIGHT_KICKOFF || b.flight == FLIGHT_ONSIDE || b.flight == FLIGHT_PUNT;
    b.holder = gid;
    b.state = BALL_HELD;
    b.flight = FLIGHT_NONE;
    b.vx = b.vy = b.vz = 0;
    b.lastSlot = a.team;
    b.restTicks = 0;
    if (a.team == 1) b.touchedBySlot1 = true;
    a.gainedHow = how;
    a.gainedY = a.y;
    a.gainedFromOpponent = (prevSlot != a.team) || kickBall || how == GAIN_CATCH || how == GAIN_RECOVERY;
    // For slot 0, a recovery counts as gained from the opponent only when slot 1 last had the
    // ball.
    if (a.team == 0 && how == GAIN_RECOVERY) a.gainedFromOpponent = prevSlot != 0;
    g.st().pBallTarget = nullptr;
    Emit(g, EV_GAIN, how, gid);
    SyncPublic(g);
    // A catch counts here too, even by a teammate. It sets possessionChanged, so Think stops
    // treating the snap receiver as the passer from then on.
    if (how == GAIN_INTERCEPTION || how == GAIN_KICK_SLOT1 || (how == GAIN_RECOVERY && prevSlot != a.team) ||
        how == GAIN_CATCH) {
        OnPossessionChange(g, gid, how);
        a.role = how == GAIN_KICK_SLOT1 ? ROLE_RETURNER : ROLE_RUNNER;
        if (how == GAIN_KICK_SLOT1) a.laneTicks = 0;
        if (how == GAIN_KICK_SLOT1) {
            // The return team keeps its walls.
            for (Actor& m : g.actors)
                if (m.team == 1 && m.gid != gid) {
                    bool walls = false;
                    for (int k = 0; k < m.ncmd; ++k)
                        if (m.cmd[k].code == BRENNIC_CMD_WALL) walls = true;
                    if (walls) m.escort = false;
                }
        }
    } else if (how == GAIN_RECOVERY || how == GAIN_LATERAL) {
        a.role = ROLE_RUNNER;
    }
    a.headingTick = 0;
}

void BallLoose(Game& g, int from, int causer, double vx, double vy, double vz)
{
    BallSim& b = g.b;
    const Actor& a = g.actors[from];
    // The fumble event carries the causer's index within his team, or -1 when no one caused it.
    int causerIndex = causer == kNone ? -1 : g.actors[causer].index;
    Emit(g, EV_FUMBLE, causerIndex, from);
    b.holder = kNone;
    b.state = BALL_LOOSE;
    b.flight = FLIGHT_FUMBLE;
    b.x = a.x;
    b.y = a.y;
    b.z = std::max(b.z, 30.0);
    b.vx = vx;
    b.vy = vy;
    b.vz = vz;
    b.lastSlot = a.team;
    b.restTicks = 0;
    b.fumbleX = a.x;
    b.fumbleY = a.y;
    // The fumble is forward when its velocity points along the fumbler's attack direction. For
    // slot 1, vy = -50 gives -50 × -1 > 0, so it is forward.
    b.fumbleForward = (vy * AttackDir(a.team)) > 0;
    // Clearing resolved lets every actor try for the loose ball again.
    for (bool& r : b.resolved) r = false;
    g.st().pBallTarget = nullptr;
    SyncPublic(g);
}

void DownHolder(Game& g, int tackler)
{
    Actor& h = g.actors[g.b.holder];
    int r = HolderDownResult(g, h);
    // The tackle event goes in before the terminal one, because Emit ignores everything after the
    // terminal event. The caller must make sure a holder exists.
    if (tackler != kNone) Emit(g, EV_TACKLE, h.index, tackler);
    EndPlay(g, EV_DEAD, r, h.gid);
}

// The holder across a goal line or out of bounds.
void CheckHolder(Game& g)
{
    if (g.b.holder == kNone || g.b.state != BALL_HELD) return;
    Actor& h = g.actors[g.b.holder];
    // The touchdown test comes first, so a holder past both the goal line and a boundary scores
    // rather than going out.
    if ((h.team == 0 && h.y > kGoal) || (h.team == 1 && h.y < -kGoal)) {
        EndPlay(g, EV_DEAD, RESULT_TOUCHDOWN, h.gid);
        return;
    }
    if (std::abs(h.x) > kSideline || std::abs(h.y) > kEndLine) {
        // Spotted at the crossing point.
        double px = h.x - h.vx * sim::kTickSeconds, py = h.y - h.vy * sim::kTickSeconds;
        double t = 1.0;
        if (std::abs(h.x) > kSideline && std::abs(h.x - px) > 1e-9)
            t = std::min(t, (std::copysign(kSideline, h.x) - px) / (h.x - px));
        if (std::abs(h.y) > kEndLine && std::abs(h.y - py) > 1e-9)
            t = std::min(t, (std::copysign(kEndLine, h.y) - py) / (h.y - py));
        t = Clamp(t, 0.0, 1.0);
        h.x = px + (h.x - px) * t;
        h.y = py + (h.y - py) * t;
        int r = HolderDownResult(g, h);
        EndPlay(g, EV_OUT_OF_BOUNDS, r, h.gid);
    }
}

void LiveTick(Game& g)
{
    GameEngineState& s = g.st();
    PlayState& ps = g.ps;
    // Past kPlayTickCap, the play is ended by ForceEnd instead of running another tick.
    ++ps.tick;
    ++g.liveTicks;
    if (ps.tick > sim::kPlayTickCap) {
        ForceEnd(g);
        return;
    }
    for (Actor& a : g.actors) Think(g, a);
    // A Think call can end the play, for example by downing the holder. In that case contact,
    // motion and the ball are skipped for this tick.
    if (s.nEnginePhase != ENGINE_PHASE_LIVE) return;
    ContactTick(g);
    MoveActors(g);
    // No kicking-team player crosses the ball before the free kick.
    if (ps.context == BRENNIC_CONTEXT_FREE_KICK && !ps.kicked)
        for (int i = 0; i < kPlayers; ++i) {
            Actor& a = g.actors[Gid(0, i)];
            // Until the free kick is made, the kicking team is held 12 inches behind the ball.
            // Only forward speed is removed, so players can still move sideways.
            if (a.y > g.b.y - 12) {
                a.y = g.b.y - 12;
                if (a.vy > 0) a.vy = 0;
            }
        }
    BallTick(g);
    // When BallTick ends the play, EndPlay has already synced the public record, so only the
    // timers still run.
    if (s.nEnginePhase != ENGINE_PHASE_LIVE) {
        Timers(g);
        return;
    }
    CheckHolder(g);
    // Tackles are checked only if CheckHolder left the play live.
    if (s.nEnginePhase == ENGINE_PHASE_LIVE) TackleTick(g);
    Timers(g);
    SyncPublic(g);
}

void DeadTick(Game& g)
{
    for (Actor& a : g.actors) {
        if (g.b.holder == a.gid) {
            a.vx = a.vy = a.desVx = a.desVy = 0;
            continue;
        }
        // Each player other than the holder slows toward a stop, and the holder is frozen. A place
        // kick decided at the posts keeps flying.
        SeekVelocity(a, 0, 0);
        a.backpedal = false;
    }
    MoveActors(g);
    DecidedKickFliesOn(g.b);
    if (g.b.holder != kNone) {
        // The holder stays on the spot.
        g.actors[g.b.holder].vx = g.actors[g.b.holder].vy = 0;
    }
    SyncPublic(g);
}

void ForceEnd(Game& g)
{
    BallSim& b = g.b;
    const int forced = RESULT_FORCED;
    if (b.holder != kNone && b.state == BALL_HELD) {
        Actor& h = g.actors[b.holder];
        EndPlay(g, EV_DEAD, HolderDownResult(g, h) | forced, h.gid);
        return;
    }
    // With no holder, the flight decides the result. A pass ends incomplete. An undecided place
    // kick is reported short and then missed. A kick in flight is a touchback past y = 1800 and
    // dead otherwise. A free kick never kicked is dead. Anything else falls to the loose-ball
    // rule.
    switch (b.flight) {
    case FLIGHT_PASS:
    case FLIGHT_DEFLECT:
        EndPlay(g, EV_DEAD, RESULT_INCOMPLETE | forced, kNone);
        return;
    case FLIGHT_PLACE:
        // Emitted before EndPlay so that the kick result reaches the event list before the
        // terminal event.
        if (!b.kickDecided) Emit(g, EV_KICK_RESULT, KICK_SHORT, g.ps.kicker);
        EndPlay(g, EV_DEAD, RESULT_KICK_MISSED | forced, kNone);
        return;
    case FLIGHT_KICKOFF:
    case FLIGHT_ONSIDE:
    case FLIGHT_PUNT: {
        int r = b.y > 1800.0 ? RESULT_TOUCHBACK : RESULT_KICK_DEAD;
        EndPlay(g, EV_DEAD, r | forced, kNone);
        return;
    }
    case FLIGHT_NONE:
        if (g.ps.context == BRENNIC_CONTEXT_FREE_KICK && !g.ps.kicked) {
            EndPlay(g, EV_DEAD, RESULT_KICK_DEAD | forced, kNone);
            return;
        }
        [[fallthrough]];
    default:
        EndPlay(g, EV_DEAD, LooseBallDeadResult(g, b.y) | forced, kNone);
        return;
    }
}

}  // namespace brennic
