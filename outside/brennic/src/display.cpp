// What the display reads: animation numbers, facings, display requests and
// the public copies of positions. Gameplay never waits for an animation.
#include "game.h"

namespace brennic {
namespace {

// One row of the animation table. AnimateActor uses frames to decide when a one-shot is over, and
// uses then to decide what replaces it. ballInHand tells WriteDisplay to hide the loose ball
// sprite, because the picture already shows the ball in the actor's hands.
struct AnimInfo {
    int frames;   // 0: a looping animation
    int then;     // follow-up of a one-shot; -1 stays
    bool ballInHand;
};

// Maps an animation number to its row. Any number that is not listed falls to {0, -1, false}, so
// it loops, has no follow-up and draws no ball. For example, ANIM_THROW runs 18 frames and then
// becomes ANIM_STAND.
constexpr AnimInfo Info(int n)
{
    switch (n) {
    case ANIM_THREE_POINT: return {10, -1, false};
    case ANIM_QB_UNDER_CENTER: return {7, -1, false};
    case ANIM_TWO_POINT: return {9, -1, false};
    case ANIM_SNAP: return {7, ANIM_BLOCK_ENGAGED, false};
    case ANIM_HANDOFF_GIVE: return {9, ANIM_JOG, false};
    case ANIM_THROW: return {18, ANIM_STAND, false};
    case ANIM_CATCH_HIGH: return {17, ANIM_RUN_BALL, false};
    case ANIM_HANDOFF_TAKE: return {10, ANIM_RUN_BALL, true};
    case ANIM_PUNT: return {19, ANIM_JOG, false};
    case ANIM_DIVE_MISS: return {13, ANIM_GET_UP, false};
    case ANIM_TACKLED: return {34, -1, false};
    case ANIM_GET_UP: return {15, ANIM_STAND, false};
    case ANIM_TACKLER_FALL: return {18, -1, false};
    case ANIM_KICK: return {9, ANIM_JOG, false};
    case ANIM_HOLDER: return {6, -1, false};
    case ANIM_LONG_SNAP: return {5, ANIM_BLOCK_ENGAGED, false};
    case ANIM_STIFF_ARM: return {14, ANIM_RUN_BALL, true};
    case ANIM_JUKE: return {10, ANIM_RUN_BALL, true};
    case ANIM_CATCH_LOW: return {12, ANIM_RUN_BALL, false};
    case ANIM_DIVE_LOOSE: return {17, -1, false};
    case ANIM_FUMBLE: return {13, ANIM_RUN, false};
    case ANIM_PITCH: return {17, ANIM_JOG, false};
    case ANIM_BREAK_HUDDLE: return {16, ANIM_JOG, false};
    case ANIM_JUMP: return {14, ANIM_RUN, false};
    case ANIM_DIVING_CATCH: return {17, -1, false};
    case ANIM_FAIR_CATCH: return {9, -1, false};
    case ANIM_KNEEL_BALL: return {13, -1, true};
    case ANIM_STAGGER: return {7, ANIM_RUN_BALL, true};
    case ANIM_SACK: return {15, -1, false};
    case ANIM_KNOCKED_DOWN: return {18, -1, false};
    case ANIM_RUN_BALL: return {0, -1, true};
    case ANIM_DROP_BACK: return {0, -1, true};
    default: return {0, -1, false};
    }
}

// Exactly the set of animations Locomotion can return. AnimateActor re-picks only these from the
// actor's movement, so a one-shot such as a tackle or catch is never cut short by speed changes.
bool IsLocomotion(int n)
{
    switch (n) {
    case ANIM_STAND:
    case ANIM_RUN:
    case ANIM_JOG:
    case ANIM_BACKPEDAL:
    case ANIM_BLOCK_ENGAGED:
    case ANIM_DEF_ENGAGED:
    case ANIM_RUN_BALL:
    case ANIM_SHUFFLE:
    case ANIM_DROP_BACK:
        return true;
    default:
        return false;
    }
}

// The pre-snap stances. AnimateActor leaves them only once the play is live and the actor moves
// faster than 30.
bool IsStance(int n) { return n == ANIM_THREE_POINT || n == ANIM_QB_UNDER_CENTER || n == ANIM_TWO_POINT; }

// The passer going back with the ball before his throw: he drops facing
// downfield, reading the defence, and is drawn so.
bool DroppingPasser(const Game& g, const Actor& a)
{
    // He counts as dropping only while moving backward (negative y) by more than 0.3 of his speed.
    // For example, vx 100 and vy -50 give a speed of about 111.8; since -50 < -33.5, he is
    // dropping.
    return a.team == 0 && g.b.holder == a.gid && g.ps.passer == a.gid && !g.ps.passThrown &&
           a.vy < -0.3 * std::hypot(a.vx, a.vy);
}

// Checks engagement, then the ball, then speed, in that order. Below 30 he stands. Above 0.55 of
// vmaxBase he runs. For example, with vmaxBase 300, speeds over 165 pick ANIM_RUN and speeds from
// 30 to 165 pick ANIM_JOG.
int Locomotion(const Game& g, const Actor& a)
{
    const bool holds = g.b.holder == a.gid;
    double sp = std::hypot(a.vx, a.vy);
    // An engaged actor shows the engaged picture even while he holds the ball.
    if (a.engaged != kNone) return a.engageBlocker ? ANIM_BLOCK_ENGAGED : ANIM_DEF_ENGAGED;
    if (holds) {
        if (sp < 30) return ANIM_STAND;
        if (DroppingPasser(g, a)) return ANIM_DROP_BACK;
        return ANIM_RUN_BALL;
    }
    if (sp < 30) return ANIM_STAND;
    // A blocker backing up shuffles; anyone else backpedals.
    if (a.backpedal) return a.role == ROLE_BLOCKER ? ANIM_SHUFFLE : ANIM_BACKPEDAL;
    if (sp > 0.55 * a.vmaxBase) return ANIM_RUN;
    return ANIM_JOG;
}

// Before the play is live, set actors face fixed directions: team 0 faces 16 and team 1 faces 0.
// Other actors keep their facing. Once the play is live, each actor looks at the ball carrier, or
// at the ball when nobody holds it.
int LookFacing(const Game& g, const Actor& a)
{
    const GameEngineState& s = g.st();
    if (s.nEnginePhase < ENGINE_PHASE_LIVE) {
        if (s.nEnginePhase == ENGINE_PHASE_SET || a.state == ST_SET || a.state == ST_TO_START) return a.team == 0 ? 16 : 0;
        return a.facing;
    }
    double tx = g.b.x, ty = g.b.y;
    if (g.b.holder != kNone) {
        tx = g.actors[g.b.holder].x;
        ty = g.actors[g.b.holder].y;
    }
    // The holder, and anyone within an inch of the target, keeps his facing, since FacingOf would
    // get a zero-length direction.
    if (g.b.holder == a.gid || Dist(tx, ty, a.x, a.y) < 1) return a.facing;
    return FacingOf(tx - a.x, ty - a.y);
}

// The first matching case wins. An engaged actor faces his opponent. A dropping passer faces his
// attack direction. A runner faces his velocity. A backpedaller, or a standing actor who is not
// inactive, looks at the ball. An inactive, standing actor keeps his old facing.
void UpdateFacing(const Game& g, Actor& a)
{
    double sp = std::hypot(a.vx, a.vy);
    if (a.engaged != kNone) {
        const Actor& o = g.actors[a.engaged];
        a.facing = FacingOf(o.x - a.x, o.y - a.y);
    } else if (sp > 30 && DroppingPasser(g, a)) {
        a.facing = FacingOf(0, AttackDir(a.team));
    } else if (sp > 30 && !a.backpedal) {
        a.facing = FacingOf(a.vx, a.vy);
    } else if (sp > 30 && a.backpedal) {
        a.facing = LookFacing(g, a);
    } else if (a.inactive <= 0) {
        a.facing = LookFacing(g, a);
    }
}

void AnimateActor(Game& g, Actor& a)
{
    const GameEngineState& s = g.st();
    AnimInfo info = Info(a.anim);
    if (info.frames > 0) {
        // The display's last-frame flag counts only after at least two frames since SetAnim. The
        // frames + 2 test ends a one-shot even if the flag never comes, so ANIM_THROW turns into
        // ANIM_STAND after 20 frames at the latest.
        bool seen = (a.pub->dwDisplayStatus & DSTAT_LAST_FRAME) && a.animFrames >= 2;
        if ((seen || a.animFrames >= info.frames + 2) && info.then >= 0) {
            int next = info.then;
            // When the play has a passer, the snapper shuffles after the snap instead of taking
            // the table's ANIM_BLOCK_ENGAGED.
            if (a.anim == ANIM_SNAP && g.ps.passer != kNone) next = ANIM_SHUFFLE;
            SetAnim(a, next);
        } else if ((seen || a.animFrames >= info.frames + 2) && s.nEnginePhase == ENGINE_PHASE_OVER &&
                   (a.anim == ANIM_TACKLER_FALL || a.anim == ANIM_DIVING_CATCH || a.anim == ANIM_KNOCKED_DOWN)) {
            SetAnim(a, ANIM_GET_UP);
        } else if ((seen || a.animFrames >= info.frames + 2) && s.nEnginePhase == ENGINE_PHASE_OVER &&
                   a.anim == ANIM_TACKLED) {
            SetAnim(a, ANIM_LYING);
        }
    }
    // Re-read because SetAnim above may have changed a.anim.
    info = Info(a.anim);
    // A ball in pass flight does not count as held, so ball-in-hand pictures drop at the throw.
    const bool holds = g.b.holder == a.gid && g.b.state != BALL_PASS_FLIGHT;
    // A ball-in-hand picture only while he has the ball.
    if (info.ballInHand && !holds) SetAnim(a, Locomotion(g, a));
    // Out of the stance once the play is on and he moves.
    if (s.nEnginePhase == ENGINE_PHASE_LIVE && IsStance(a.anim) && std::hypot(a.vx, a.vy) > 30) SetAnim(a, Locomotion(g, a));
    // From the snap on, movement pictures follow Locomotion, except for inactive actors. Once the
    // ball is dead, an actor already standing is left to the next branch.
    if (s.nEnginePhase >= ENGINE_PHASE_LIVE && IsLocomotion(a.anim) && a.inactive <= 0 &&
        !(s.nEnginePhase >= ENGINE_PHASE_DEAD && a.anim == ANIM_STAND)) {
        int want = Locomotion(g, a);
        if (want != a.anim) SetAnim(a, want);
    } else if (s.nEnginePhase >= ENGINE_PHASE_LIVE && a.anim == ANIM_STAND) {
        int want = Locomotion(g, a);
        if (want != a.anim) SetAnim(a, want);
    } else if (s.nEnginePhase > ENGINE_PHASE_PREGAME && s.nEnginePhase < ENGINE_PHASE_LIVE && IsLocomotion(a.anim)) {
        double sp = std::hypot(a.vx, a.vy);
        int want = sp < 30 ? ANIM_STAND : (sp > 0.55 * a.vmaxBase ? ANIM_RUN : ANIM_JOG);
        if (want != a.anim) SetAnim(a, want);
    }
    UpdateFacing(g, a);
    info = Info(a.anim);
    // One-shots stop on their last frame, and loops keep cycling. Stopping gives the last-frame
    // status that the seen check reads on later frames.
    uint32_t req = DREQ_SHOW | DREQ_SHADOW_ON | DREQ_HOLD_OFF | DREQ_FRAME_FEWER_OFF;
    req |= info.frames > 0 ? DREQ_STOP_AT_LAST_ON : DREQ_STOP_AT_LAST_OFF;
    a.pub->dwDisplayRequests = req;
}

}  // namespace

// Restarts the frame count even when anim is unchanged, which is why callers compare want with
// a.anim first.
void SetAnim(Actor& a, int anim)
{
    a.anim = anim;
    a.animFrames = 0;
}

bool AnimDrawsBall(int anim) { return Info(anim).ballInHand; }

// Copies the simulation into the public structs, rounding to whole numbers and masking facing to
// 0..31. nContact is only ever set here; RegularFrame clears it, so it stays 1 for the whole frame
// if any tick had contact.
void SyncPublic(Game& g)
{
    GameEngineState& s = g.st();
    for (Actor& a : g.actors) {
        EnginePlayer& p = *a.pub;
        p.nX = static_cast<int32_t>(std::lround(a.x));
        p.nY = static_cast<int32_t>(std::lround(a.y));
        p.nZ = 0;
        p.nVelX = static_cast<int32_t>(std::lround(a.vx));
        p.nVelY = static_cast<int32_t>(std::lround(a.vy));
        p.nSpeed = static_cast<int32_t>(std::lround(std::hypot(a.vx, a.vy)));
        p.nFacing = a.facing & 31;
        p.nState = a.state;
        p.nAnimation = a.anim;
        p.nAnimFrames = a.animFrames;
        p.nRole = a.role;
        if (a.contactTick) p.nContact = 1;
    }
    EngineBall& b = g.ball;
    const BallSim& bs = g.b;
    // A held ball, or a dead ball still in a holder's hands, is drawn at the holder's position at
    // height 40. A loose ball keeps its own height, but never below 4.
    if (bs.holder != kNone && bs.state == BALL_HELD) {
        const EnginePlayer& h = *g.actors[bs.holder].pub;
        b.nHolderTeam = h.nTeam;
        b.nHolderIndex = h.nIndex;
        b.nX = h.nX;
        b.nY = h.nY;
        b.nZ = 40;
        b.nFacing = h.nFacing;
    } else if (bs.holder != kNone && bs.state == BALL_DEAD) {
        const EnginePlayer& h = *g.actors[bs.holder].pub;
        b.nHolderTeam = h.nTeam;
        b.nHolderIndex = h.nIndex;
        b.nX = h.nX;
        b.nY = h.nY;
        b.nZ = 40;
        b.nFacing = h.nFacing;
    } else {
        b.nHolderTeam = -1;
        b.nHolderIndex = -1;
        b.nX = static_cast<int32_t>(std::lround(bs.x));
        b.nY = static_cast<int32_t>(std::lround(bs.y));
        b.nZ = std::max<int32_t>(4, static_cast<int32_t>(std::lround(bs.z)));
        b.nFacing = bs.facing & 31;
    }
    b.nVelX = static_cast<int32_t>(std::lround(bs.vx));
    b.nVelY = static_cast<int32_t>(std::lround(bs.vy));
    b.nVelZ = static_cast<int32_t>(std::lround(bs.vz));
    b.nAnimation = 1;
    b.nBallState = bs.state;
    // Null whenever the ball is loose or in flight.
    s.pBallCarrier = (bs.holder != kNone && (bs.state == BALL_HELD || bs.state == BALL_DEAD))
                         ? g.actors[bs.holder].pub
                         : nullptr;
}

// Advances every actor's frame count before animating him, so an animation set during this frame's
// ticks shows 1 here. It then syncs the public copies, so the ball check below sees this frame's
// holder and picture.
void WriteDisplay(Game& g)
{
    for (Actor& a : g.actors) {
        ++a.animFrames;
        AnimateActor(g, a);
    }
    SyncPublic(g);
    EngineBall& b = g.ball;
    uint32_t req = DREQ_SHOW | DREQ_SHADOW_ON | DREQ_HOLD_OFF | DREQ_STOP_AT_LAST_OFF | DREQ_FRAME_FEWER_OFF;
    // For example, a holder in ANIM_RUN_BALL draws the ball himself, so the ball sprite is hidden.
    // A holder in ANIM_CATCH_HIGH does not, so the sprite stays shown.
    if (b.nHolderIndex >= 0 && AnimDrawsBall(g.actors[Gid(b.nHolderTeam, b.nHolderIndex)].anim))
        req = (req & ~static_cast<uint32_t>(DREQ_SHOW)) | DREQ_HIDE;
    b.dwDisplayRequests = req;
}

}  // namespace brennic
