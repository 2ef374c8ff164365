// The evaluation routines: yardage score, panic, field-goal test, the draw,
// candidate count, learning steps and formation signatures.
#include <set>

#include "fixtures.h"
#include "plat/crt.h"
#include "plat/headless.h"

using namespace ombrek;
using namespace coachtest;

// The argument is cast to int8_t, so differences run from -128 to 127. A difference of 0 or 1
// scores 10, 4 or 5 scores 8, 20 scores 0 and 127 scores -53. Negative differences double and stop
// at -128.
TEST(ScoreGoal, RewardsTheSoughtYardsAndPenalisesFallingShortTwice)
{
    struct Case {
        int diff, term;
    } cases[] = {
        {0, 10},  {1, 10},   {4, 8},      {5, 8},       {20, 0}, {127, -53},
        {-1, -2}, {-6, -12}, {-64, -128}, {-100, -128},  // far short stays far short, never wraps to a bonus
    };
    for (const Case& c : cases) EXPECT_EQ(ScoreGoal(static_cast<int8_t>(c.diff)), c.term) << c.diff;
}

TEST(GetMinutesLevel, FollowsTheClockThresholds)
{
    // Indexed by minutes left: 0–1 gives level 7, 2 gives 6, 3–4 give 5, 5–6 give 4, 7–9 give 3,
    // 10–14 give 2, and 15 or more give 1.
    const int levels[] = {7, 7, 6, 5, 5, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1};
    for (int m = 0; m <= 16; ++m) EXPECT_EQ(GetMinutesLevel(static_cast<uint8_t>(m)), levels[m]) << m;
    EXPECT_EQ(GetMinutesLevel(30), 1);
    EXPECT_EQ(GetMinutesLevel(255), 1);
}

// A negative margin means trailing: 1–3 points is level 1 and 25 or more is level 7. A lead gives
// the negated level, so a 3-point lead is -1 and a 25-point lead is -7.
TEST(GetDiffLevel, GrowsWithTheMarginAndIsNegativeForALead)
{
    struct Case {
        int margin, level;
    } cases[] = {{-1, 1},  {-3, 1},  {-4, 2},  {-8, 2},  {-9, 3},  {-11, 3}, {-12, 4}, {-16, 4},
                 {-17, 5}, {-19, 5}, {-20, 6}, {-24, 6}, {-25, 7}, {-60, 7}, {3, -1},  {25, -7}};
    for (const Case& c : cases) EXPECT_EQ(GetDiffLevel(c.margin), c.level) << c.margin;
}

TEST(GetPanicLevel, MeasuresTheNeedOfTheTeamInPossession)
{
    struct Case {
        int quarter, minutes, own, other, goal, panic;
    } cases[] = {
        {4, 2, 7, 10, 5, 6},   {4, 1, 0, 10, 5, 20},  // 3 x 7 capped
        {4, 10, 14, 7, 5, -4}, {3, 14, 0, 7, 3, 2},
        {4, 0, 6, 7, 8, 7},    {4, 5, 21, 7, 2, -1},  // a big lead late never falls below 1 - goal
        {3, 16, 0, 7, 5, 0},                          // 31 minutes left
        {3, 15, 0, 7, 5, 2},                          // 30 minutes: level 1
        {4, 1, 10, 10, 5, 0},                         // tied
        {5, 3, 0, 7, 5, 0},                           // overtime counts as early
    };
    // Each case is checked again with the scores swapped and possession given to team 0, so only
    // the margin of the team with the ball may matter.
    for (const Case& c : cases) {
        _REFEREE ref = Situation(1, 10, 50);
        ref.nQuarter = c.quarter;
        ref.nMinutes = c.minutes;
        ref.nPossession = 1;
        ref.nScore[1] = c.own;
        ref.nScore[0] = c.other;
        EXPECT_EQ(GetPanicLevel(&ref, c.goal), c.panic)
            << c.quarter << " " << c.minutes << " " << c.own - c.other;
        std::swap(ref.nScore[0], ref.nScore[1]);
        ref.nPossession = 0;
        EXPECT_EQ(GetPanicLevel(&ref, c.goal), c.panic) << "possession 0";
    }
}

TEST(IsFieldGoalPossible, FourthDownInRangeOrTheLastHalfMinute)
{
    struct Case {
        int down, quarter, minutes, seconds, margin, ball;
        uint32_t zones;
        int result;
    } cases[] = {
        {4, 2, 8, 0, -3, 80, 0x7F, 1}, {4, 2, 8, 0, 10, 80, 0x7F, 1},  // leading
        {4, 2, 8, 0, -4, 80, 0x7F, 0},                                 // a kick does not catch up
        {4, 2, 8, 0, 0, 40, 0x7F, 0},                                  // out of the play's zones
        {3, 2, 8, 0, 0, 80, 0x7F, 0},  {1, 4, 0, 30, -3, 50, 0, 1},    // late: any down from midfield on
        {1, 4, 0, 30, 0, 99, 0, 1},    {1, 4, 0, 31, -3, 60, 0, 0},
        {1, 4, 0, 10, 1, 60, 0, 0},  // a lead needs no late kick
        {1, 4, 0, 10, -2, 49, 0, 0},   {1, 4, 0, 10, -2, 100, 0, 0},
    };
    // The margin is from team 0's view, which is the team passed in. A positive margin goes to
    // nScore[0], a negative one to nScore[1], and the current zone comes from ZoneBit.
    for (const Case& c : cases) {
        _REFEREE ref = Situation(c.down, 10, c.ball);
        ref.nQuarter = c.quarter;
        ref.nMinutes = c.minutes;
        ref.nSeconds = c.seconds;
        ref.nScore[0] = c.margin > 0 ? c.margin : 0;
        ref.nScore[1] = c.margin < 0 ? -c.margin : 0;
        EXPECT_EQ(IsFieldGoalPossible(&ref, 0, c.zones, ZoneBit(c.ball)), c.result)
            << c.down << " q" << c.quarter << " " << c.seconds << "s margin " << c.margin << " at " << c.ball;
    }
}

// 35 yards sets bit 12, 50 sets bit 9 and 99 sets bit 0, matching (99 − position) / 5. Position
// 100 sets the top bit.
TEST(ZoneBit, OneBitPerFiveYards)
{
    EXPECT_EQ(ZoneBit(35), 0x1000u);
    EXPECT_EQ(ZoneBit(0), 0x80000u);
    EXPECT_EQ(ZoneBit(50), 0x200u);
    EXPECT_EQ(ZoneBit(99), 0x1u);
    EXPECT_EQ(ZoneBit(100), 0x80000000u);
}

// Weights(40,30,20,10) packs one byte per down. Downs 1–4 read their own byte, and down 0 reads
// the fourth down's byte, 10.
TEST(WeightForDown, OneBytePerDownAndTheFourthForDownZero)
{
    const uint32_t weight = Weights(40, 30, 20, 10);
    const int expected[] = {10, 40, 30, 20, 10};
    for (uint8_t down = 0; down <= 4; ++down)
        EXPECT_EQ(WeightForDown(weight, down), expected[down]) << int{down};
}

// A fixed seed makes the 400 draws repeatable. A bound of -4 must still give 0–3, and a bound of 5
// must produce all five values 0–4.
TEST(dnRandom, ZeroForZeroAndNeverNegative)
{
    Headless::SetSeed(7);
    plat_srand(0);
    EXPECT_EQ(dnRandom(0), 0);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        int r = dnRandom(-4);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 4);
        seen.insert(dnRandom(5));
    }
    EXPECT_EQ(seen.size(), 5u);
    Headless::ClearSeed();
}

// With 20 plays ranked, 5/5 gives 5, 10/1 gives 0 and 1/10 gives 9. Only 3 ranked caps 5/5 at 3.
// The out-of-range bytes clamp to 0 and to 20.
TEST(Candidates, PersonalityBytesNeverLeaveTheRankedPlays)
{
    struct Case {
        uint8_t intelligence, flexibility;
        int ranked, n;
    } cases[] = {
        {5, 5, 20, 5},    {10, 1, 20, 0},  {1, 10, 20, 9},
        {5, 5, 3, 3},     {200, 0, 20, 0},  // from a file: would be negative
        {0, 255, 20, 20},                   // from a file: more than were ranked
    };
    for (const Case& c : cases) {
        t_coach coach = Personality(5);
        coach.bIntelligence = c.intelligence;
        coach.bFlexibility = c.flexibility;
        EXPECT_EQ(Candidates(coach, c.ranked), c.n) << int{c.intelligence} << "/" << int{c.flexibility};
    }
}

// The level is the smallest whole number whose square reaches the miss, capped at 5. A miss of 4
// gives 2, a miss of 5 gives 3, and a miss of 131 gives 5. The last argument chooses the sign.
TEST(ScoreDiff, MissLevelsBySquares)
{
    struct Case {
        int expected, actual, level;
    } cases[] = {{5, 5, 0},  {5, 6, 1},   {5, 2, 2},  {5, 9, 2},  {5, 10, 3},
                 {0, 25, 5}, {0, -16, 4}, {0, 26, 5}, {131, 0, 5}};  // beyond 25 yards: the largest level
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreDiff(c.expected, c.actual, 1), c.level) << c.expected << "->" << c.actual;
        EXPECT_EQ(ScoreDiff(c.expected, c.actual, 0), -c.level);
    }
}

// PlayBytes moves start x by 6 per formation and routes by name length. So a new name and more
// commands keep the signature, while a new formation or swapped groups change it.
TEST(MakeFormation, StartPointsMakeTheFormationNotTheRoutes)
{
    auto signature = [](const PlaySpec& playSpec) {
        std::vector<uint8_t> bytes = PlayBytes(playSpec);
        Signature sig;
        EXPECT_TRUE(MakeFormation(reinterpret_cast<const t_playdef*>(bytes.data()), bytes.size(), sig));
        return sig;
    };
    Signature base = signature({.name = "Dive", .formation = 1, .commands = 1});
    EXPECT_EQ(signature({.name = "Long Route Name", .formation = 1, .commands = 3}), base);
    EXPECT_NE(signature({.name = "Dive", .formation = 2}), base);
    EXPECT_NE(signature({.name = "Dive", .formation = 1, .swapGroups = true}), base);

    // The first player's group, ordinal and start point lead the signature.
    std::vector<uint8_t> bytes = PlayBytes({.name = "Dive", .formation = 1});
    // The first 8 bytes are the first player's group, ordinal and start x and y, each an int16_t.
    EXPECT_EQ(0, std::memcmp(base.data(), bytes.data() + sizeof(t_playdef), 8));
}

TEST(MakeFormation, RefusesBodiesItCannotWalk)
{
    std::vector<uint8_t> good = PlayBytes({.name = "Dive", .commands = 2});
    Signature sig;
    auto* play = reinterpret_cast<t_playdef*>(good.data());
    EXPECT_FALSE(MakeFormation(play, good.size() - 1, sig)) << "block cut short";
    EXPECT_FALSE(MakeFormation(play, sizeof(t_playdef) - 1, sig));

    struct Case {
        int player;
        int16_t commands;
    } cases[] = {{0, -1}, {5, 30000}, {10, 3}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // Each player takes a 10-byte control tag plus two 12-byte commands, and +8 lands on that
        // player's command count. Player 10 claiming 3 commands runs past the end of the block.
        size_t at = sizeof(t_playdef) + c.player * (10 + 2 * 12) + 8;
        std::memcpy(bad.data() + at, &c.commands, 2);
        EXPECT_FALSE(MakeFormation(reinterpret_cast<t_playdef*>(bad.data()), bad.size(), sig))
            << "player " << c.player << " claims " << c.commands;
    }

    // A head that claims a longer body than the block holds is bounded by the block.
    reinterpret_cast<t_playdef*>(good.data())->nPlaySize = 32000;
    EXPECT_TRUE(MakeFormation(play, good.size(), sig));
}
