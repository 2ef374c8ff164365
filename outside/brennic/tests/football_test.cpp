// The football: what plays produce, checked over seeds and with forced outcomes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "brennic/testkit.h"
#include "../src/game.h"

using namespace brennic;
using namespace brennic::testkit;

namespace {

PlayResult RunOne(FakeShell& sh, std::vector<uint8_t> off, std::vector<uint8_t> def, int spotY = -1080, int context = 1,
                const std::function<void(Game&)>& force = nullptr)
{
    PlaySetup p;
    p.play[0] = std::move(off);
    p.play[1] = std::move(def);
    p.lineup[0] = LineupFor(p.play[0], 1);
    p.lineup[1] = LineupFor(p.play[1], 50);
    p.spotY = spotY;
    p.context = context;
    if (force) force(*FromState(sh.State()));
    return sh.RunPlay(p);
}

int Count(const PlayResult& r, int type, int value = -1000)
{
    int n = 0;
    for (const Collected& c : r.events) n += c.type == type && (value == -1000 || c.value == value);
    return n;
}

}  // namespace

// A dive gains a plausible distance; its dead ball is among what the shell collects.
TEST(Football, InsideRunGainsAndEndsWithACollectedDeadBall)
{
    double total = 0;
    const int n = 40;
    for (int k = 0; k < n; ++k) {
        FakeShell sh(100 + k);
        PlayResult r = RunOne(sh, plays::IFormDive(k % 2 ? 1 : -1), plays::Base43());
        ASSERT_EQ(Count(r, EV_HANDOFF), 1) << k;
        ASSERT_TRUE(r.terminalType == EV_DEAD || r.terminalType == EV_OUT_OF_BOUNDS) << k;
        EXPECT_FALSE(r.forced);
        const Collected& last = r.events.back();
        EXPECT_EQ(last.type, r.terminalType);
        total += (r.spotY + 1080) / 36.0;
    }
    double mean = total / n;
    EXPECT_GT(mean, 1.0);
    EXPECT_LT(mean, 12.0);
}

// A pass that nobody catches is dead at the line: no player named, the ball down.
TEST(Football, IncompletePassEndsWithTheBallDead)
{
    for (int k = 0; k < 6; ++k) {
        FakeShell sh(200 + k);
        PlayResult r = RunOne(sh, plays::IFormSlant(), plays::Cover2(), -1080, 1, [](Game& g) {
            for (int i = 0; i < 8; ++i) {
                g.rng.Force(Chance::Catch, false); // a hand-to-hand snap draws no catch
                g.rng.Force(Chance::Interception, false);
                g.rng.Force(Chance::Deflection, false);
                g.rng.Force(Chance::Scramble, false);
            }
        });
        if (Count(r, EV_PASS) == 0) continue; // sacked before the throw
        EXPECT_EQ(r.terminalType, EV_DEAD);
        EXPECT_EQ(r.terminalValue, RESULT_INCOMPLETE);
        EXPECT_EQ(r.events.back().team, -1) << "an incomplete pass names nobody";
        EXPECT_EQ(Count(r, EV_GAIN, GAIN_CATCH), 0);
    }
}

TEST(Football, PuntMovesTheBallThirtyToFiftyYardsOnAverage)
{
    double total = 0;
    int n = 0;
    for (int k = 0; k < 30; ++k) {
        FakeShell sh(300 + k);
        PlayResult r = RunOne(sh, plays::Punt(), plays::PuntReturn(), -900);
        if (Count(r, EV_PUNT) != 1 || Count(r, EV_KICK_BLOCKED)) continue;
        // The receiving team's next spot against the line of scrimmage.
        int spot = (r.terminalValue & RESULT_CODE_MASK) == RESULT_TOUCHBACK ? 1080 : r.spotY;
        total += (spot + 900) / 36.0;
        ++n;
    }
    ASSERT_GT(n, 20);
    double mean = total / n;
    EXPECT_GE(mean, 30.0);
    EXPECT_LE(mean, 50.0);
}

// Forced outcomes give the results the rules read.
TEST(Football, ForcedOutcomesGiveTheirResults)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> (*off)();
        std::vector<uint8_t> (*def)();
        int spotY, context;
        Chance kind;
        bool outcome;
        int expectType, expectValue; // -1: any
        int expectEvent;             // an event the play must hold
    };
    const Case cases[] = {
        {"tackle at first contact", [] { return plays::IFormDive(1); }, plays::Base43, -1080, 1, Chance::Tackle, true,
         EV_DEAD, RESULT_DOWNED, EV_TACKLE},
        {"field goal blocked", [] { return plays::FieldGoal(false); }, plays::FieldGoalBlock, 720, 1, Chance::KickBlock,
         true, EV_DEAD, RESULT_KICK_MISSED, EV_KICK_BLOCKED},
        {"try kick", [] { return plays::FieldGoal(true); }, plays::FieldGoalBlock, 1728, 2, Chance::KickBlock, false,
         EV_DEAD, -1, EV_PLACE_KICK},
        {"kneel", plays::Kneel, plays::Base43, -1080, 1, Chance::Generic, true, EV_DEAD, RESULT_DOWNED, EV_GAIN},
        {"kickoff", [] { return plays::Kickoff(); }, plays::KickReturn, -540, 0, Chance::Generic, true, -1, -1,
         EV_FREE_KICK},
    };
    for (const Case& c : cases) {
        FakeShell sh(400);
        PlayResult r = RunOne(sh, c.off(), c.def(), c.spotY, c.context, [&](Game& g) {
            for (int i = 0; i < 20; ++i) g.rng.Force(c.kind, c.outcome);
        });
        if (c.expectType >= 0) {
            EXPECT_EQ(r.terminalType, c.expectType) << c.name;
        }
        if (c.expectValue >= 0) {
            EXPECT_EQ(r.terminalValue, c.expectValue) << c.name;
        }
        EXPECT_GE(Count(r, c.expectEvent), 1) << c.name;
        EXPECT_FALSE(r.forced) << c.name;
    }
}

// The try kick reports kind 129, a field goal 131.
TEST(Football, PlaceKickKindComesFromTheContext)
{
    for (int context : {1, 2}) {
        FakeShell sh(500);
        PlayResult r = RunOne(sh, plays::FieldGoal(context == 2), plays::FieldGoalBlock(), context == 2 ? 1728 : 720, context,
                           [](Game& g) { g.rng.Force(Chance::KickBlock, false); });
        EXPECT_EQ(Count(r, EV_PLACE_KICK, context == 2 ? PLACE_KICK_TRY : PLACE_KICK_FIELD_GOAL), 1);
    }
}

// A catch makes the receiver's team escorts for that play only: on the next
// play everybody starts from his own assignment.
TEST(Football, EscortsOfACatchDoNotCarryIntoTheNextPlay)
{
    FakeShell sh(300);
    PlayResult r = RunOne(sh, plays::IFormSlant(), plays::Cover2(), -1080, 1, [](Game& g) {
        for (int i = 0; i < 8; ++i) {
            g.rng.Force(Chance::Catch, true);
            g.rng.Force(Chance::Interception, false);
            g.rng.Force(Chance::Deflection, false);
            g.rng.Force(Chance::Scramble, false);
        }
    });
    ASSERT_EQ(Count(r, EV_GAIN, GAIN_CATCH), 1);

    int escorts = -1;
    sh.onFrame = [&](GameEngineState* st, int) {
        if (st->nEnginePhase != ENGINE_PHASE_LIVE || escorts >= 0) return;
        escorts = 0;
        for (const Actor& a : FromState(st)->actors) escorts += a.escort;
    };
    RunOne(sh, plays::IFormDive(1), plays::Base43());
    EXPECT_EQ(escorts, 0);
}

// A lineman head-up on the ball is the centre's man; the guards count the
// linemen on their own side, so a five-man front leaves no end unblocked.
TEST(Football, GuardsLeaveTheNoseToTheCentre)
{
    PlayBuilder d;
    const int xs[5] = {0, -42, 42, -78, 78};
    const int grp[5] = {BRENNIC_POS_DT, BRENNIC_POS_DT, BRENNIC_POS_DT, BRENNIC_POS_DE, BRENNIC_POS_DE};
    for (int i = 0; i < 5; ++i) d.Player(grp[i], i + 1, xs[i], 9).Cmd(BRENNIC_CMD_RUSH, 0, xs[i], -20);
    d.Player(BRENNIC_POS_LB, 1, -40, 72).Cmd(BRENNIC_CMD_READ, 0, -30, 20);
    d.Player(BRENNIC_POS_LB, 2, 40, 72).Cmd(BRENNIC_CMD_READ, 0, 30, 20);
    d.Player(BRENNIC_POS_CB, 1, -300, 36).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, -1, 1);
    d.Player(BRENNIC_POS_CB, 2, 300, 36).Cmd(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, 1, 1);
    d.Player(BRENNIC_POS_S, 1, -120, 216).Cmd(BRENNIC_CMD_ZONE, 0, 0, 240, -480, 720);
    d.Player(BRENNIC_POS_S, 2, 120, 216).Cmd(BRENNIC_CMD_ZONE, 0, 0, 240, 480, 720);

    FakeShell sh(301);
    int left = kNone, right = kNone, leftTackle = kNone, nose = kNone;
    sh.onFrame = [&](GameEngineState* st, int) {
        if (st->nEnginePhase != ENGINE_PHASE_LIVE || nose != kNone) return;
        Game& g = *FromState(st);
        // Records of the run front: 1 left guard, 2 right guard, 3 left tackle.
        left = ResolveSelector(g, g.actors[Gid(0, 1)], BRENNIC_SEL_ALIGNMENT, -1, 1, true);
        right = ResolveSelector(g, g.actors[Gid(0, 2)], BRENNIC_SEL_ALIGNMENT, 1, 1, true);
        leftTackle = ResolveSelector(g, g.actors[Gid(0, 3)], BRENNIC_SEL_ALIGNMENT, -1, 2, true);
        nose = Gid(1, 0);
    };
    RunOne(sh, plays::IFormDive(1), d.Bytes());
    ASSERT_NE(nose, kNone);
    EXPECT_EQ(left, Gid(1, 1));
    EXPECT_EQ(right, Gid(1, 2));
    EXPECT_EQ(leftTackle, Gid(1, 3)) << "the end on the left is the tackle's";
}

// Two blockers on one man drive him back together; one alone only holds him.
TEST(Football, DoubleTeamDrivesTheNoseBack)
{
    auto offence = [](bool help) {
        PlayBuilder b;
        b.Player(BRENNIC_POS_C, 1, 0, -6).Cmd(BRENNIC_CMD_SNAP, BRENNIC_SNAP_HAND, 5).Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, 0, 30, -1);
        b.Player(BRENNIC_POS_G, 1, 27, -9);
        if (help) b.Cmd(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, 0, 30, -1);
        else b.Cmd(BRENNIC_CMD_WAIT, 0, 90);
        for (int i = 0; i < 3; ++i) b.Player(BRENNIC_POS_WR, i + 1, -600 + 60 * i, -9).Cmd(BRENNIC_CMD_WAIT, 0, 90);
        b.Player(BRENNIC_POS_QB, 1, 0, -24).Cmd(BRENNIC_CMD_DROP, 0, 0, -200);
        for (int i = 0; i < 5; ++i) b.Player(BRENNIC_POS_WR, i + 4, 400 + 60 * i, -9).Cmd(BRENNIC_CMD_WAIT, 0, 90);
        return b.Bytes();
    };
    PlayBuilder d;
    d.Player(BRENNIC_POS_DT, 1, 0, 9).Cmd(BRENNIC_CMD_RUSH, 0, 0, -20);
    for (int i = 0; i < 10; ++i) d.Player(BRENNIC_POS_CB, i + 1, (i % 2 ? 1 : -1) * (500 + 20 * i), 300).Cmd(BRENNIC_CMD_WAIT, 0, 200);
    const std::vector<uint8_t> defence = d.Bytes();

    // How far the nose stands up the field of his start after 36 ticks, over seeds.
    auto driven = [&](bool help) {
        double sum = 0;
        for (int k = 0; k < 10; ++k) {
            FakeShell sh(400 + k);
            double startY = 0, atTick = 0;
            sh.onFrame = [&](GameEngineState* st, int) {
                const Game& g = *FromState(st);
                if (st->nEnginePhase != ENGINE_PHASE_LIVE) return;
                const Actor& nose = g.actors[Gid(1, 0)];
                if (g.ps.tick == 1) startY = nose.y;
                if (g.ps.tick == 36) atTick = nose.y;
            };
            RunOne(sh, offence(help), defence);
            sum += atTick - startY;
        }
        return sum / 10;
    };
    const double alone = driven(false), together = driven(true);
    EXPECT_GT(together, alone + 10) << "alone " << alone << ", together " << together;
}

// A quarterback going back with the ball faces downfield, reading the defence,
// under centre and from the shotgun alike: never his own end zone.
TEST(Football, DroppingQuarterbackFacesDownfield)
{
    const std::vector<uint8_t> passes[] = {plays::IFormSlant(), plays::ShotgunVerticals()};
    for (int k = 0; k < 4; ++k) {
        FakeShell sh(500 + k);
        int dropping = 0, lastY = 0, lastHolder = -1;
        bool thrown = false;
        sh.onFrame = [&](GameEngineState* st, int) {
            for (int e = 0; e < st->nEvents; ++e) thrown |= st->Events[e].nType == EV_PASS;
            const EngineBall& b = *st->pBall;
            const int holder = b.nHolderTeam == 0 && b.nHolderIndex >= 0 &&
                                       st->pTeam[0][b.nHolderIndex]->nPosition == BRENNIC_POS_QB
                                   ? b.nHolderIndex
                                   : -1;
            if (holder >= 0 && holder == lastHolder && !thrown && st->pTeam[0][holder]->nY < lastY - 3) {
                ++dropping;
                const int f = st->pTeam[0][holder]->nFacing;
                EXPECT_LE(std::abs(f - 16), 4) << "seed " << 500 + k << ": facing " << f;
            }
            lastHolder = holder;
            lastY = holder >= 0 ? st->pTeam[0][holder]->nY : 0;
        };
        RunOne(sh, passes[k % 2], plays::Cover2());
        EXPECT_GT(dropping, 5) << "seed " << 500 + k << ": a drop seen";
    }
}

namespace {

// A quarterback keeping the ball straight up the middle against one defender
// of the given group at (x, y); everybody else stands far to the right.
PlaySetup OneOnOne(int position, int x, int y)
{
    PlayBuilder off;
    off.Player(BRENNIC_POS_C, 1, 0, -6).Cmd(BRENNIC_CMD_SNAP, BRENNIC_SNAP_HAND, 1);
    off.Player(BRENNIC_POS_QB, 1, 0, -24).Cmd(BRENNIC_CMD_KEEP).Cmd(BRENNIC_CMD_CARRY_PATH, 0, 0, 1400);
    for (int i = 2; i < 11; ++i) off.Player(BRENNIC_POS_WR, i, 250 + 20 * i, -9).Cmd(BRENNIC_CMD_WAIT, 0, 900);
    PlayBuilder def;
    def.Player(position, 1, x, y).Cmd(BRENNIC_CMD_PURSUE);
    for (int i = 1; i < 11; ++i) def.Player(BRENNIC_POS_DT, i, 250 + 20 * i, 6).Cmd(BRENNIC_CMD_WAIT, 0, 900);
    PlaySetup p;
    p.play[0] = off.Bytes();
    p.play[1] = def.Bytes();
    p.lineup[0] = LineupFor(p.play[0], 1);
    p.lineup[1] = LineupFor(p.play[1], 50);
    return p;
}

// Nobody but the runner and his defender takes part: the others stay down
// where they stand.
void OnlyTheTwo(GameEngineState* st)
{
    if (st->nEnginePhase != ENGINE_PHASE_LIVE) return;
    Game& g = *FromState(st);
    for (int i = 0; i < 22; ++i)
        if (i != 1 && i != 11) g.actors[i].inactive = 10;
}

// The tackles hold: whether they do is not the question.
void TacklesHold(FakeShell& sh)
{
    Game& g = *FromState(sh.State());
    for (int n = 0; n < 4; ++n) {
        g.rng.Force(Chance::Tackle, true);
        g.rng.Force(Chance::Juke, false);
        g.rng.Force(Chance::Fumble, false);
    }
}

}  // namespace

// A runner in the clear up the middle and one faster defender starting 25
// yards across: taking the angle that cuts him off, he brings him down sooner
// than by running at him.
TEST(Football, FasterPursuerCutsOffAFreeRunner)
{
    PlaySetup p = OneOnOne(BRENNIC_POS_CB, -450, 6);
    p.lineup[0].Entry[1].nRatings[RATING_SPEED] = 80;
    p.lineup[1].Entry[0].nRatings[RATING_SPEED] = 99;
    for (int k = 0; k < 3; ++k) {
        FakeShell sh(700 + k);
        sh.onFrame = [](GameEngineState* st, int) { OnlyTheTwo(st); };
        TacklesHold(sh);
        PlayResult r = sh.RunPlay(p);
        ASSERT_EQ(r.terminalType, EV_DEAD) << "seed " << 700 + k;
        EXPECT_EQ(r.terminalValue & RESULT_CODE_MASK, RESULT_DOWNED) << "seed " << 700 + k;
        // Running at him with a lead of his distance, he caught him 46 yards on.
        EXPECT_LT(r.spotY, 430) << "seed " << 700 + k << ": caught within 42 yards";
    }
}

// Before the snap everybody walks or runs to his place, from the sidelines
// to the opening kickoff and from the huddle to a punt, a field goal and a
// pass play: nobody moves further between two frames than a running stride.
TEST(Football, NobodyJumpsToHisPlaceBeforeTheSnap)
{
    struct Case {
        const char* name;
        int context, spotY;
        std::vector<uint8_t> offence, defence;
    } cases[] = {
        {"kickoff", 0, -540, plays::Kickoff(), plays::KickReturn()},
        {"punt", 1, -1080, plays::Punt(), plays::PuntReturn()},
        {"field goal", 1, 900, plays::FieldGoal(), plays::FieldGoalBlock()},
        {"pass", 1, -1080, plays::ShotgunVerticals(), plays::Cover2()},
    };
    FakeShell sh(900);
    for (const Case& c : cases) {
        int last[22][2] = {}, frames = 0, worst = 0;
        bool seen = false;
        sh.onFrame = [&](GameEngineState* st, int) {
            if (st->bSnap) return;
            for (int i = 0; i < 22; ++i) {
                const EnginePlayer* p = st->pTeam[i / 11][i % 11];
                if (seen) worst = std::max(worst, int(std::hypot(p->nX - last[i][0], p->nY - last[i][1])));
                last[i][0] = p->nX;
                last[i][1] = p->nY;
            }
            seen = true;
            ++frames;
        };
        RunOne(sh, c.offence, c.defence, c.spotY, c.context);
        EXPECT_GT(frames, 30) << c.name;
        // A fast man runs about 13 inches a tick; a stride is 24.
        EXPECT_LE(worst, 24) << c.name;
    }
}

// A defender meeting a runner head-on goes down with him: the runner's fall
// forward never carries him through the tackler.
TEST(Football, HeadOnTackleDoesNotPassThroughTheTackler)
{
    PlaySetup p = OneOnOne(BRENNIC_POS_S, 0, 300);
    FakeShell sh(41);
    int gap = -1000;
    sh.onFrame = [&](GameEngineState* st, int) {
        OnlyTheTwo(st);
        const Game& g = *FromState(st);
        if (st->nEnginePhase == ENGINE_PHASE_DEAD && gap == -1000) gap = int(g.actors[1].y - g.actors[11].y);
    };
    TacklesHold(sh);
    PlayResult r = sh.RunPlay(p);
    ASSERT_EQ(r.terminalType, EV_DEAD);
    EXPECT_LE(gap, 0) << "the runner ended " << gap << " in beyond his tackler";
}

// Nobody may tackle the punter before the kick, but a rusher who reaches him
// stops at his body: he used to run straight through him as through air.
TEST(Football, RusherStopsAtThePunterInsteadOfRunningThroughHim)
{
    PlayBuilder def;
    def.Player(BRENNIC_POS_DT, 1, 0, 6).Cmd(BRENNIC_CMD_PURSUE);
    for (int i = 1; i < 11; ++i)
        def.Player(BRENNIC_POS_DT, i + 1, 250 + 20 * i, 6).Cmd(BRENNIC_CMD_WAIT, 0, 900);
    FakeShell sh(5);
    bool placed = false;
    double closest = 1e9;
    sh.onFrame = [&](GameEngineState* st, int) {
        if (st->nEnginePhase != ENGINE_PHASE_LIVE) return;
        Game& g = *FromState(st);
        // Only the punter and the rusher take part.
        ASSERT_NE(st->pBallHandler, nullptr);
        for (int i = 0; i < 11; ++i)
            if (i != st->pBallHandler->nIndex) g.actors[i].inactive = 10;
        if (g.b.holder == kNone || g.actors[g.b.holder].team != 0 || g.ps.kicked) return;
        const Actor& k = g.actors[g.b.holder];
        Actor& r = g.actors[11];
        if (!placed) {
            // Two yards in front of him, coming at full speed.
            placed = true;
            r.x = k.x;
            r.y = k.y + 72;
            r.vx = 0;
            r.vy = -400;
        }
        closest = std::min(closest, std::hypot(r.x - k.x, r.y - k.y));
    };
    RunOne(sh, plays::Punt(), def.Bytes(), -900, 1, [](Game& g) { g.rng.Force(Chance::KickBlock, false); });
    ASSERT_TRUE(placed) << "the punter never held the ball";
    EXPECT_GE(closest, 2 * sim::kBodyRadius - 1) << "the rusher ran into the punter";
}

// A field goal is decided as the ball reaches the posts; the ball then flies on
// and comes down instead of hanging in the air beside the upright.
TEST(Football, DecidedFieldGoalComesDown)
{
    FakeShell sh(77);
    int atWhistle = -1, atOver = -1;
    sh.onFrame = [&](GameEngineState* st, int) {
        if (st->nEnginePhase >= ENGINE_PHASE_DEAD && atWhistle < 0) atWhistle = st->pBall->nZ;
        if (st->nEnginePhase == ENGINE_PHASE_OVER && atOver < 0) atOver = st->pBall->nZ;
    };
    PlayResult r = RunOne(sh, plays::FieldGoal(), plays::FieldGoalBlock(), 900, 1, [](Game& g) {
        g.rng.Force(Chance::KickBlock, false);
    });
    ASSERT_EQ(Count(r, EV_KICK_RESULT), 1);
    EXPECT_GT(atWhistle, 40) << "decided in the air";
    EXPECT_EQ(atOver, 4) << "on the ground when the play is over";
}

namespace {

// The receivers' hands team: eleven men at the free-kick distance, each going
// for the ball from where he stands.
std::vector<uint8_t> HandsTeam()
{
    PlayBuilder b;
    const int grp[11] = {BRENNIC_POS_WR, BRENNIC_POS_WR, BRENNIC_POS_TE, BRENNIC_POS_HB, BRENNIC_POS_TE, BRENNIC_POS_WR,
                         BRENNIC_POS_CB, BRENNIC_POS_LB, BRENNIC_POS_LB, BRENNIC_POS_CB, BRENNIC_POS_S};
    const int ord[11] = {3, 4, 2, 2, 3, 5, 3, 3, 4, 4, 3};
    const int xs[11] = {-180, -120, -60, 0, 60, 120, 180, -90, 90, -240, 0};
    const int ys[11] = {190, 190, 190, 190, 190, 190, 190, 300, 300, 420, 600};
    for (int i = 0; i < 11; ++i) b.Player(grp[i], ord[i], xs[i], ys[i]).Cmd(BRENNIC_CMD_HANDS, 0, xs[i], ys[i]);
    return b.Bytes();
}

}  // namespace

// An onside kick is a contest: against the return team's own kickoff call
// the receivers keep a fair share, against a hands team most of them.
TEST(Football, ReceiversWinAFairShareOfOnsideKicks)
{
    constexpr int kKicks = 60;
    const struct {
        const char* answer;
        std::vector<uint8_t> (*play)();
        double kickerLow, kickerHigh;
    } cases[] = {
        {"kick return", plays::KickReturn, 0.25, 0.70},
        {"hands team", HandsTeam, 0.0, 0.35},
    };
    for (const auto& c : cases) {
        int kicker = 0, receivers = 0;
        for (int seed = 1; seed <= kKicks; ++seed) {
            FakeShell sh(9000 + seed);
            const PlayResult r = RunOne(sh, plays::Onside(), c.play(), -540, 0);
            for (const Collected& e : r.events) {
                if (e.type != EV_GAIN) continue;
                if (e.value == GAIN_KICK_SLOT0) ++kicker;
                if (e.value == GAIN_KICK_SLOT1) ++receivers;
                break;
            }
        }
        const double share = static_cast<double>(kicker) / kKicks;
        EXPECT_GE(share, c.kickerLow) << c.answer << ": kicker " << kicker << ", receivers " << receivers;
        EXPECT_LE(share, c.kickerHigh) << c.answer << ": kicker " << kicker << ", receivers " << receivers;
        EXPECT_GE(receivers, kKicks / 4) << c.answer;
    }
}

// The return team's front line does not drop away from a ball kicked short:
// a second and a half after the kick the receiver nearest the loose ball
// runs at it.
TEST(Football, TheFrontLineGoesForAnOnsideKick)
{
    int looked = 0;
    for (int seed = 1; seed <= 6; ++seed) {
        FakeShell sh(9100 + seed);
        sh.onFrame = [&](GameEngineState* st, int) {
            Game& g = *FromState(st);
            if (st->nEnginePhase != ENGINE_PHASE_LIVE || !g.ps.kicked || g.ps.tick != g.ps.kickTick + 45 ||
                g.b.holder != kNone)
                return;
            const Actor* nearest = nullptr;
            for (int i = 0; i < 11; ++i) {
                const Actor& a = g.actors[Gid(1, i)];
                if (!nearest || Dist(a.x, a.y, g.b.x, g.b.y) < Dist(nearest->x, nearest->y, g.b.x, g.b.y)) nearest = &a;
            }
            const double d = Dist(nearest->x, nearest->y, g.b.x, g.b.y);
            const double closing = (nearest->vx * (g.b.x - nearest->x) + nearest->vy * (g.b.y - nearest->y)) / d;
            EXPECT_GT(closing, 100.0) << "seed " << seed << ": the nearest receiver, " << d << " in off";
            ++looked;
        };
        RunOne(sh, plays::Onside(), plays::KickReturn(), -540, 0);
    }
    EXPECT_GE(looked, 3);
}

namespace {

// What the seeded onside kicks against the hands team showed: the receivers'
// hands that did not hold the hopping ball, how far each sent it off its
// course, and the kicking team's recoveries short of 10 yards.
struct OnsideHands {
    int misses = 0, turnedBack = 0;  // a miss turning the ball more than 90 degrees
    int keptShort = 0, keptShortUntouched = 0;
};

OnsideHands WatchOnsideHands(int kicks)
{
    OnsideHands seen;
    for (int seed = 1; seed <= kicks; ++seed) {
        FakeShell sh(9200 + seed);
        bool touched = false;
        double vx = 0, vy = 0;
        sh.onFrame = [&](GameEngineState* st, int) {
            const Game& g = *FromState(st);
            const BallSim& b = g.b;
            if (st->nEnginePhase != ENGINE_PHASE_LIVE || !g.ps.kicked) return;
            if (b.touchedBySlot1 && !touched && b.holder == kNone && std::hypot(vx, vy) > 1 &&
                std::hypot(b.vx, b.vy) > 1) {
                ++seen.misses;
                seen.turnedBack += vx * b.vx + vy * b.vy < 0;
            }
            touched = b.touchedBySlot1;
            vx = b.vx;
            vy = b.vy;
        };
        const PlayResult r = RunOne(sh, plays::Onside(), HandsTeam(), -540, 0);
        for (const Collected& e : r.events) {
            if (e.type != EV_GAIN || e.value != GAIN_KICK_SLOT0) continue;
            if (std::abs(e.by + 540) >= 355) continue;
            ++seen.keptShort;
            seen.keptShortUntouched += !touched;
        }
    }
    return seen;
}

}  // namespace

// A receiver's hand on a hopping onside kick that does not hold it knocks it
// on in any direction: about half of such balls go back towards the kickers.
TEST(Football, AReceiversMissedHandKnocksAnOnsideKickOnInAnyDirection)
{
    const OnsideHands seen = WatchOnsideHands(60);
    EXPECT_GE(seen.misses, 10);
    EXPECT_GE(seen.turnedBack, seen.misses / 5) << seen.misses << " misses";
}

// Once a receiver's hands were on an onside kick the kicking team may have it
// short of 10 yards; untouched it may not.
TEST(Football, AReceiversHandLetsTheKickersHaveAnOnsideKickShortOfTenYards)
{
    const OnsideHands seen = WatchOnsideHands(60);
    EXPECT_GE(seen.keptShort, 2);
    EXPECT_EQ(seen.keptShortUntouched, 0);
}
