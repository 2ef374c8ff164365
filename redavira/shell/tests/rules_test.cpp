/*
 * Checks the pure rules layer with no engine or window. Each case fills a Play with the events
 * collected for one snap. The test turns it into a RulesInput and checks one of three things: what
 * DecidePlayOutcome decides (score, next state, down, distance and spot), what BuildPlayResults
 * books for the coach, or what BuildLineupCore reads from a control body. Every case is a value
 * row run through a parameterised test, so each row's name also names its test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rulescore.h"
#include "teamdata.h"

namespace {

// Events as the rules collect them: team -1 names no player.
RulesEvent Ev(int type, int value, int team = -1, int index = -1, int jersey = 0, int x = 0, int y = 0)
{
    // The event's two coordinate pairs both get (x, y), so the rules see the player and the ball
    // at the same point.
    return RulesEvent{type, value, team, index, jersey, x, y, x, y};
}
RulesEvent Dead(int code, int team, int x, int y)
{
    // A team that is named gets a player at index 0 wearing jersey 20. A team of -1 gets no index
    // and jersey 0, as the outcome rows use for a kick or loose ball that nobody holds.
    return Ev(EV_DEAD, code, team, team >= 0 ? 0 : -1, team >= 0 ? 20 : 0, x, y);
}

// One snap's situation. By default it is first and 10 from y -1080 with slot 1 in possession. toGo
// 360 against yards 10 gives the 36 units per yard that the rows below use.
struct Play {
    int context = PLAYCONTEXT_SCRIMMAGE, down = 1, yards = 10, toGo = 360, losY = -1080, possession = 1;
    std::vector<RulesEvent> events;

    // Builds a fresh input on every call, so a row can be decided and then booked from two copies
    // of the same input.
    RulesInput Input() const
    {
        RulesInput in{};
        in.context = context;
        in.down = down;
        in.yardsToGo = yards;
        in.toGo = toGo;
        // The line of scrimmage is always at x 0. Only its y changes from row to row.
        in.losX = 0;
        in.losY = losY;
        in.possession = possession;
        // Slot s, player i wears 10*(s+1)+i, so slot 0 wears 10..20 and slot 1 wears 20..30. A
        // pass target's index resolves through this table, for example index 9 of slot 0 gives 19.
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 11; ++i) in.jerseys[s][i] = 10 * (s + 1) + i;
        // The input borrows the vector's storage. The Play must outlive the input, and its events
        // must not be resized while the input is in use.
        in.events = events.data();
        in.count = static_cast<int32_t>(events.size());
        return in;
    }
};

struct OutcomeCase {
    const char* name;
    Play play;
    // The expected decision, in the order the test compares it: row, points for visitor and home,
    // next state, next context, down, yards, toGo and spot.
    int row, visitor, home, state, context, down, yards, toGo, x, y;
};

// Rows are printed (in the tests' names, too) by their names: the bytes
// GoogleTest prints otherwise hold addresses that change from build to build.
void PrintTo(const OutcomeCase& c, std::ostream* os)
{
    *os << c.name;
}

// One test instance per OutcomeCase row.
class Outcome : public testing::TestWithParam<OutcomeCase> {};

TEST_P(Outcome, FollowsTheRules)
{
    const OutcomeCase& c = GetParam();
    // Only the decision is checked here; nothing is booked.
    RulesDecision d = DecidePlayOutcome(c.play.Input());
    EXPECT_EQ(d.row, c.row);
    EXPECT_EQ(d.pointsVisitor, c.visitor);
    EXPECT_EQ(d.pointsHome, c.home);
    EXPECT_EQ(d.nextGameState, c.state);
    // The expected possession change is not stored in the row. It is 1 exactly when the next state
    // is anything other than a plain snap, which covers both a change and a turnover on downs.
    EXPECT_EQ(d.possessionChange, c.state != NEXTSTATE_SNAP ? 1 : 0);
    EXPECT_EQ(d.nextContext, c.context);
    EXPECT_EQ(d.down, c.down);
    EXPECT_EQ(d.yardsToGo, c.yards);
    EXPECT_EQ(d.toGo, c.toGo);
    EXPECT_EQ(d.spotX, c.x);
    EXPECT_EQ(d.spotY, c.y);
}

// The arguments run context, possession, down, toGo, yards, losY. That is not the field order of
// Play, so row arguments must be read in this order.
Play P(std::vector<RulesEvent> events, int context = PLAYCONTEXT_SCRIMMAGE, int possession = 1, int down = 1,
       int toGo = 360, int yards = 10, int losY = -1080)
{
    Play p;
    p.events = std::move(events);
    p.context = context;
    p.possession = possession;
    p.down = down;
    p.toGo = toGo;
    p.yards = yards;
    p.losY = losY;
    return p;
}

// Short names so that each row fits on a few lines.
constexpr int S = NEXTSTATE_SNAP, C = NEXTSTATE_CHANGE, D = NEXTSTATE_TURNOVER_ON_DOWNS;
// In the change rows the spot comes back mirrored for the new offence, with x kept within ±240.
// For example, a punt dead at (300, 1500) gives (-240, -1500), and a fumble out at (960, -600)
// gives (-240, 600).
constexpr int K0 = PLAYCONTEXT_KICKOFF, K1 = PLAYCONTEXT_SCRIMMAGE, K2 = PLAYCONTEXT_TRY;

INSTANTIATE_TEST_SUITE_P(
    Rows, Outcome,
    testing::Values(
        OutcomeCase{"NoDeadBall", P({Ev(EV_PLAY_START, 1)}, K1, 1, 2, 200, 6), 0, 0, 0, S, K1, 2, 6, 200, 0, -1080},
        OutcomeCase{"HomeTouchdown", P({Dead(RESULT_TOUCHDOWN, 0, 10, 1850)}), 1, 0, 6, S, K2, 0, 2, 72, 0, 1728},
        OutcomeCase{"VisitorTouchdownScoresForVisitor", P({Dead(RESULT_TOUCHDOWN, 0, 10, 1850)}, K1, 0), 1, 6, 0, S,
                    K2, 0, 2, 72, 0, 1728},
        OutcomeCase{"ReturnTouchdownChangesHands", P({Dead(RESULT_TOUCHDOWN, 1, 0, -1850)}), 2, 6, 0, C, K2, 0, 2, 72,
                    0, 1728},
        // A score made less than half an inch past the goal line reads the line itself.
        OutcomeCase{"TouchdownOnTheLineAsRounded", P({Dead(RESULT_TOUCHDOWN, 0, 10, 1800)}), 1, 0, 6, S, K2, 0, 2, 72,
                    0, 1728},
        OutcomeCase{"OnsideReturnTouchdownOnTheLineAsRounded", P({Dead(RESULT_TOUCHDOWN, 1, -40, -1800)}, K0, 0), 2, 0,
                    6, C, K2, 0, 2, 72, 0, 1728},
        OutcomeCase{"TwoPointTryOnTheLineAsRounded", P({Dead(RESULT_TOUCHDOWN, 0, 0, 1800)}, K2, 0), 3, 2, 0, S, K0, 0,
                    0, 0, 0, -540},
        OutcomeCase{"TwoPointTry", P({Dead(RESULT_TOUCHDOWN, 0, 0, 1830)}, K2, 0), 3, 2, 0, S, K0, 0, 0, 0, 0, -540},
        OutcomeCase{"DefensiveTryReturn", P({Dead(RESULT_TOUCHDOWN, 1, 0, -1830)}, K2, 0), 4, 0, 2, S, K0, 0, 0, 0, 0,
                    -540},
        OutcomeCase{"SafetyInOwnEndZone", P({Dead(RESULT_SAFETY, 0, 0, -1850)}, K1, 1), 5, 2, 0, S, K0, 0, 0, 0, 0,
                    -720},
        OutcomeCase{"FieldGoalScoresThree", P({Dead(RESULT_KICK_GOOD, -1, 0, 1900)}, K1, 0), 8, 3, 0, S, K0, 0, 0, 0, 0,
                    -540},
        OutcomeCase{"TryKickScoresOne", P({Dead(RESULT_KICK_GOOD, -1, 0, 1900)}, K2, 1), 9, 0, 1, S, K0, 0, 0, 0, 0,
                    -540},
        OutcomeCase{"MissedFieldGoalAtTheLine", P({Dead(RESULT_KICK_MISSED, -1, 0, 2000)}, K1, 1, 4, 200, 6, 900), 10,
                    0, 0, C, K1, 1, 10, 360, 0, -900},
        OutcomeCase{"MissedFieldGoalInsideTheTwenty", P({Dead(RESULT_KICK_MISSED, -1, 0, 2000)}, K1, 1, 4, 200, 6, 1500),
                    10, 0, 0, C, K1, 1, 10, 360, 0, -1080},
        OutcomeCase{"PuntTouchback", P({Dead(RESULT_TOUCHBACK, -1, 0, 1900)}), 11, 0, 0, C, K1, 1, 10, 360, 0, -1080},
        OutcomeCase{"FailedTryKick", P({Dead(RESULT_KICK_MISSED, -1, 0, 2000)}, K2), 13, 0, 0, S, K0, 0, 0, 0, 0, -540},
        OutcomeCase{"KickoffOutUntouched",
                    P({Ev(EV_DEAD, RESULT_KICK_DEAD | RESULT_OUT_UNTOUCHED, -1, -1, 0, 970, 900)}, K0), 14, 0, 0, C,
                    K1, 1, 10, 360, 0, -540},
        OutcomeCase{"PuntDeadHandsOver", P({Dead(RESULT_KICK_DEAD, -1, 300, 1500)}), 15, 0, 0, C, K1, 1, 10, 360, -240,
                    -1500},
        OutcomeCase{"KickoffReturnDowned", P({Dead(RESULT_DOWNED, 1, 100, 1200)}, K0), 16, 0, 0, C, K1, 1, 10, 360,
                    -100, -1200},
        OutcomeCase{"InterceptionHandsOver", P({Ev(EV_GAIN, 3, 1, 4, 24, 50, 300), Dead(RESULT_DOWNED, 1, 50, 250)}), 16,
                    0, 0, C, K1, 1, 10, 360, -50, -250},
        OutcomeCase{"LostFumbleOutOfBounds",
                    P({Ev(EV_OUT_OF_BOUNDS, RESULT_LOOSE_DEAD | RESULT_SLOT1_KEEPS, -1, -1, 0, 960, -600)}), 16, 0, 0,
                    C, K1, 1, 10, 360, -240, 600},
        OutcomeCase{"OnsideKeptByKickers", P({Dead(RESULT_DOWNED, 0, -30, -100)}, K0), 17, 0, 0, S, K1, 1, 10, 360, -30,
                    -100},
        OutcomeCase{"GainOfTheDistanceIsNoFirstDown", P({Dead(RESULT_DOWNED, 0, 0, -720)}), 18, 0, 0, S, K1, 2, 1, 0, 0,
                    -720},
        OutcomeCase{"OneInchMoreIsAFirstDown", P({Dead(RESULT_DOWNED, 0, 500, -719)}), 18, 0, 0, S, K1, 1, 10, 360, 240,
                    -719},
        OutcomeCase{"ThirdDownShort", P({Dead(RESULT_DOWNED, 0, 0, -1040)}, K1, 1, 3, 180, 5), 18, 0, 0, S, K1, 4, 4,
                    140, 0, -1040},
        OutcomeCase{"IncompleteStaysAtTheLine", P({Dead(RESULT_INCOMPLETE, -1, 400, -500)}, K1, 1, 2, 300, 8), 18, 0, 0,
                    S, K1, 3, 8, 300, 0, -1080},
        // A punt muffed by the receivers and recovered by the kickers past the
        // line to gain is the kickers' first down.
        OutcomeCase{"MuffedPuntKeptByTheKickersIsTheirFirstDown",
                    P({Ev(EV_PUNT, 0, 0, 9, 19, 0, -900), Ev(EV_FUMBLE, -1, 1, 3, 23, 20, 400),
                       Ev(EV_GAIN, GAIN_RECOVERY, 0, 5, 15, 30, 420), Dead(RESULT_DOWNED, 0, 30, 420)},
                      K1, 1, 4, 180, 5, -720),
                    18, 0, 0, S, K1, 1, 10, 360, 30, 420},
        OutcomeCase{"FourthDownShortTurnsOver", P({Dead(RESULT_DOWNED, 0, 300, -1030)}, K1, 1, 4, 100, 3), 18, 0, 0, D,
                    K1, 1, 10, 360, -240, 1030}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// ---- Play results ------------------------------------------------------------

struct ResultCase {
    // Doubles as the test's name.
    const char* name;
    Play play;
    // The first two booked results. The third must always come back empty.
    t_playres first, second;
};

void PrintTo(const ResultCase& c, std::ostream* os)
{
    *os << c.name;
}

// One test instance per ResultCase row.
class Results : public testing::TestWithParam<ResultCase> {};

TEST_P(Results, DescribeThePlay)
{
    const ResultCase& c = GetParam();
    RulesInput in = c.play.Input();
    // BuildPlayResults fills three slots. The third is checked on its own below.
    t_playres out[3];
    // The decision is made first because the booking reads it along with the input.
    BuildPlayResults(in, DecidePlayOutcome(in), out);
    // Compares every field the rows set, including penalty yardage, which every row leaves at 0.
    auto same = [](const t_playres& a, const t_playres& b) {
        return a.nCompletionStatus == b.nCompletionStatus && a.nSecondaryStatus == b.nSecondaryStatus &&
               a.nYardage == b.nYardage && a.nPenaltyYardage == b.nPenaltyYardage &&
               a.nQuarterback == b.nQuarterback && a.nBallCarrier == b.nBallCarrier &&
               a.nNumTacklers == b.nNumTacklers && a.nTackler == b.nTackler && a.nTeam == b.nTeam;
    };
    // Prints the booked fields on failure, since t_playres has no printer of its own.
    EXPECT_TRUE(same(out[0], c.first)) << out[0].nCompletionStatus << " " << out[0].nSecondaryStatus << " "
                                       << out[0].nYardage << " " << out[0].nQuarterback << " " << out[0].nBallCarrier
                                       << " " << out[0].nNumTacklers << " " << out[0].nTackler << " " << out[0].nTeam;
    EXPECT_TRUE(same(out[1], c.second)) << out[1].nCompletionStatus << " " << out[1].nYardage << " "
                                        << out[1].nBallCarrier << " " << out[1].nTackler << " " << out[1].nTeam;
    // No row books more than two results.
    EXPECT_EQ(out[2].nCompletionStatus, PC_NONE);
    EXPECT_EQ(out[2].nSecondaryStatus, PC_NONE);
}

// An empty booking that is still charged to a team, as the rows expect for plays that book
// nothing.
constexpr t_playres None(int team)
{
    return t_playres{PC_NONE, PC_NONE, 0, 0, 0, 0, 0, 0, team};
}

// Yardage is counted in whole yards of 36 units. A run stopped at -900 from -1080 gains 5. An
// interception returned from y 0 to -360 books 10 for slot 1. A punt caught at 300 books 38, the
// 1380 units from the line. For kicks, the ball carrier field holds the kick kind and the tackler
// field holds the blocker's jersey.
INSTANTIATE_TEST_SUITE_P(
    Plays, Results,
    testing::Values(
        ResultCase{"Run",
                   P({Ev(EV_PLAY_START, 1), Ev(EV_GAIN, 0, 0, 4, 12), Ev(EV_GAIN, 1, 0, 5, 33),
                      Ev(EV_HANDOFF, 5, 0, 4, 12), Ev(EV_TACKLE, 5, 1, 7, 52), Dead(RESULT_DOWNED, 0, 0, -900)}),
                   {PC_RUN_NORMAL, PC_NONE, 5, 0, 0, 33, 1, 52, 1}, None(1)},
        ResultCase{"RunnerFumbles",
                   P({Ev(EV_GAIN, 1, 0, 5, 33), Ev(EV_FUMBLE, -1, 0, 5, 33, 0, -1000), Ev(EV_GAIN, 4, 1, 3, 44),
                      Dead(RESULT_DOWNED, 1, 0, -980)}),
                   {PC_RUN_NORMAL, PC_FUMBLE, 2, 0, 0, 33, 0, 0, 1}, None(1)},
        ResultCase{"TouchdownPass",
                   P({Ev(EV_GAIN, 0, 0, 4, 12), Ev(EV_PASS, 8, 0, 4, 12), Ev(EV_GAIN, 2, 0, 8, 81),
                      Dead(RESULT_TOUCHDOWN, 0, 0, 1850)},
                     K1, 0),
                   {PC_PASS_NORMAL, PC_TOUCHDOWN, 81, 0, 12, 81, 0, 0, 0}, None(0)},
        ResultCase{"Incomplete",
                   P({Ev(EV_GAIN, 0, 0, 4, 12), Ev(EV_PASS, 9, 0, 4, 12), Dead(RESULT_INCOMPLETE, -1, 0, -500)}),
                   {PC_INCOMPLETE, PC_NONE, 0, 0, 12, 19, 0, 0, 1}, None(1)},
        ResultCase{"InterceptionReturned",
                   P({Ev(EV_PASS, 9, 0, 4, 12), Ev(EV_GAIN, 3, 1, 9, 29, 0, 0), Ev(EV_TACKLE, 9, 0, 2, 77),
                      Dead(RESULT_DOWNED, 1, 0, -360)}),
                   {PC_INTERCEPTION, PC_NONE, 0, 0, 12, 19, 0, 29, 1}, {PC_RUN_NORMAL, PC_NONE, 10, 0, 0, 29, 1, 77, 0}},
        ResultCase{"Punt",
                   P({Ev(EV_PUNT, 0, 0, 10, 9, 0, -1300), Ev(EV_GAIN, 5, 1, 9, 30, 0, 300),
                      Dead(RESULT_DOWNED, 1, 0, 200)}),
                   {PC_PUNT_NORMAL, PC_NONE, 38, 0, 9, 0, 0, 0, 1}, None(1)},
        ResultCase{"FieldGoalGood",
                   P({Ev(EV_PLACE_KICK, 131, 0, 8, 3, 0, 468), Ev(EV_KICK_RESULT, 6, 0, 8, 3),
                      Dead(RESULT_KICK_GOOD, -1, 0, 2000)},
                     K1, 1, 4, 200, 6, 720),
                   {PC_KICK_GOOD, PC_NONE, 47, 0, 3, KICK_KIND_FIELD_GOAL, 0, 0, 1}, None(1)},
        ResultCase{"BlockedTryKick",
                   P({Ev(EV_PLACE_KICK, 129, 0, 8, 3, 0, 1476), Ev(EV_KICK_BLOCKED, 9, 1, 2, 91),
                      Ev(EV_KICK_RESULT, 10, 0, 8, 3), Dead(RESULT_KICK_MISSED, -1, 0, 1400)},
                     K2, 0),
                   {PC_KICK_BLOCKED, PC_NONE, 19, 0, 3, KICK_KIND_TRY, 0, 91, 0}, None(0)},
        ResultCase{"KickoffBooksNothing", P({Ev(EV_FREE_KICK, 0, 0, 8, 3), Dead(RESULT_DOWNED, 1, 0, 1500)}, K0),
                   None(1), None(1)},
        ResultCase{"TwoPointRunBooksNothing", P({Ev(EV_GAIN, 1, 0, 5, 33), Dead(RESULT_TOUCHDOWN, 0, 0, 1850)}, K2),
                   None(1), None(1)}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// ---- Lineup --------------------------------------------------------------------

std::vector<uint8_t> Body(std::initializer_list<std::pair<int, int>> records, int commands = 0)
{
    // Lays out one control record per (position, ordinal) pair in the byte form that
    // BuildLineupCore reads.
    std::vector<uint8_t> body;
    for (auto [position, ordinal] : records) {
        // Fields in order: position, ordinal, 0, -10, then the command count that tells the reader
        // how many command bytes follow.
        BrennicControlTag tag{static_cast<int16_t>(position), static_cast<int16_t>(ordinal), 0, -10,
                              static_cast<int16_t>(commands)};
        auto* bytes = reinterpret_cast<const uint8_t*>(&tag);
        body.insert(body.end(), bytes, bytes + sizeof tag);
        // Each command takes 12 zero bytes after its tag, so a record's size grows with the count.
        body.insert(body.end(), static_cast<size_t>(12 * commands), 0);
    }
    return body;
}

// A roster entry with every rating set to one value, except the kick rating.
RosterPlayer Player(int number, int position, int rating)
{
    RosterPlayer p{};
    p.number = static_cast<int16_t>(number);
    p.position = static_cast<int16_t>(position);
    p.height = 74;
    p.weight = 210;
    p.acceleration = p.endurance = p.speed = p.throwing = p.catching = static_cast<int16_t>(rating);
    p.run = p.block = p.tackle = p.kick = p.presence = static_cast<int16_t>(rating);
    // Kick is one higher so the test can tell that ratings are copied field by field, not all from
    // one source.
    p.kick = static_cast<int16_t>(rating + 1);
    return p;
}

// Jerseys come from the depth chart slot, found by position and ordinal. Ratings come from the
// roster entry whose number matches that jersey.
TEST(Lineup, TakesJerseysFromTheDepthChartAndRatingsFromTheRoster)
{
    // An empty depth slot holds 0, which reads as no player.
    int16_t depth[DEPTH_SLOTS] = {};
    depth[21] = 7;   // QB 1
    depth[24] = 22;  // HB 1
    depth[25] = 33;  // HB 2, missing from the roster
    // Only numbers 22 and 7 are on the roster, so jersey 33 finds no ratings.
    RosterPlayer roster[] = {Player(22, 5, 70), Player(7, 4, 80)};
    // QB 1, HB 2, an unknown position, a depth past the group, HB 1, then six empty slots (C 1 is empty).
    auto body = Body({{4, 1}, {5, 2}, {99, 1}, {5, 9}, {5, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}, 2);
    // Entries are overwritten by the call, so they need no clearing first.
    Lineup lineup;
    // The 2 is the roster's entry count. The call returns 1 on success.
    ASSERT_EQ(BuildLineupCore(body.data(), static_cast<int32_t>(body.size()), depth, roster, 2, &lineup), 1);
    EXPECT_EQ(lineup.Entry[0].nJersey, 7);
    EXPECT_EQ(lineup.Entry[0].nHeight, 74);
    EXPECT_EQ(lineup.Entry[0].nRatings[RATING_THROW], 80);
    // 81 shows the kick rating came from the roster's kick field.
    EXPECT_EQ(lineup.Entry[0].nRatings[RATING_KICK], 81);
    EXPECT_EQ(lineup.Entry[1].nJersey, 33);
    // A jersey missing from the roster keeps the depth chart's number but gets zero ratings.
    EXPECT_EQ(lineup.Entry[1].nRatings[RATING_SPEED], 0);
    // Position 99 is unknown, so its entry is empty.
    EXPECT_EQ(lineup.Entry[2].nJersey, 0);
    // Ordinal 9 lies past the group's depth slots, so it is empty as well.
    EXPECT_EQ(lineup.Entry[3].nJersey, 0);
    EXPECT_EQ(lineup.Entry[4].nJersey, 22);
    EXPECT_EQ(lineup.Entry[4].nRatings[RATING_RUN], 70);
    EXPECT_EQ(lineup.Entry[5].nJersey, 0);
}

// A body that claims more bytes than it has is refused, and the lineup is cleared, not left half
// filled.
TEST(Lineup, RefusesABodyThatOverrunsItsSize)
{
    int16_t depth[DEPTH_SLOTS] = {};
    depth[21] = 7;
    // Eleven records with one 12-byte command each.
    auto body = Body({{4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}}, 1);
    Lineup lineup;
    lineup.Entry[0].nJersey = 5;
    // One byte short: the last record's command runs past the end, so the call returns 0.
    EXPECT_EQ(BuildLineupCore(body.data(), static_cast<int32_t>(body.size()) - 1, depth, nullptr, 0, &lineup), 0);
    // The entry set to 5 before the call comes back 0: a refused body still clears the lineup.
    EXPECT_EQ(lineup.Entry[0].nJersey, 0);
    // A negative command count would walk backwards.
    auto bad = Body({{4, 1}}, 0);
    // Bytes 8 and 9 are the fifth int16 of the tag, the command count. Setting both to 0xFF makes
    // it -1.
    bad[8] = 0xFF;
    bad[9] = 0xFF;
    EXPECT_EQ(BuildLineupCore(bad.data(), static_cast<int32_t>(bad.size()), depth, nullptr, 0, &lineup), 0);
}

}  // namespace
