// Statistics booked from play results and the report written for them.
#include "fixtures.h"
#include "plat/headless.h"

using namespace coachtest;

namespace {

// The fields go in t_playres order: completion, secondary, yards, penalty, passer, carrier, a
// zero, tackler and team.
t_playres Result(int32_t code, int32_t secondary, int32_t yards, int32_t passer, int32_t carrier,
                 int32_t tackler, int32_t team, int32_t penalty = 0)
{
    return t_playres{code, secondary, yards, penalty, passer, carrier, 0, tackler, team};
}

// Fills the unused slots of a booking; booked alone, it writes only the closing dashes.
const t_playres kNothing = Result(PC_NONE, PC_NONE, 0, 0, 0, 0, 0);

class Stats : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // One play per side is enough for InitGameCoach; these tests book results and never call
        // plays.
        home.Add(0, {.name = "Dive"});
        visiting.Add(1, {.name = "Base"});
        coach = InitGameCoach(home.Ref(), visiting.Ref());
        ASSERT_NE(coach, nullptr);
    }
    void TearDown() override { ShutdownGameCoach(coach); }

    // UpdateStats takes three results at once, and state can carry from one to the next, but only
    // within that call.
    void Book(t_playres a, t_playres b = kNothing, t_playres c = kNothing)
    {
        t_playres results[3] = {a, b, c};
        UpdateStats(coach, results);
    }

    // Player reads the jersey's record from the team's player block.
    t_player_stat Player(bool homeTeam, int jersey)
    {
        return ReadBlock<t_player_stat>(
            coach, homeTeam ? &t_game_coach::hHomeTeam : &t_game_coach::hVisitingTeam, jersey);
    }

    t_team_stat Team(bool homeTeam)
    {
        return ReadBlock<t_team_stat>(coach,
                                      homeTeam ? &t_game_coach::hHomeStat : &t_game_coach::hVisitingStat);
    }

    MemoryPlaybook home, visiting;
    HGLOBAL coach = nullptr;
};

}  // namespace

TEST_F(Stats, AnInterceptionTurnsTheFollowingRunIntoAReturn)
{
    Headless::ClearDebugText();
    // The interception has team kHome, so #12 is a home passer and #24 a visiting interceptor; the
    // visiting run that follows is booked as 24's return, and its tackler #33 is credited on the
    // home side.
    Book(Result(PC_INTERCEPTION, PC_NONE, 0, 12, 80, 24, kHome),
         Result(PC_RUN_NORMAL, PC_NONE, 15, 0, 24, 33, kVisiting));

    EXPECT_EQ(Debug(),
              "Play #1 Completion Status = PC_INTERCEPTION\r\n"
              "QB #12\r\n"
              "Intercepted by 24-- intended for 80\r\n"
              "Play #2 Completion Status = PC_RUN_NORMAL\r\n"
              "Run by #24 for 15 yards, tackled by 33\r\n"
              "-----\r\n");
    t_player_stat passer = Player(true, 12);
    EXPECT_EQ(passer.wPassAttempts, 1);
    EXPECT_EQ(passer.bInterceptions, 1);
    EXPECT_EQ(passer.wPassCompletes, 0);
    t_player_stat returner = Player(false, 24);
    EXPECT_EQ(returner.wReturnYards, 15);
    EXPECT_EQ(returner.bReturns, 1);
    EXPECT_EQ(returner.bLongReturn, 15);
    EXPECT_EQ(returner.wCarries, 0);
    EXPECT_EQ(Player(true, 33).wTackles, 1);

    // The flag lives within one call: the next run is a carry.
    Book(Result(PC_RUN_NORMAL, PC_NONE, 4, 0, 24, 0, kVisiting));
    returner = Player(false, 24);
    EXPECT_EQ(returner.wCarries, 1);
    EXPECT_EQ(returner.wRunYards, 4);
    EXPECT_EQ(returner.bReturns, 1);
}

TEST_F(Stats, ReportLinesForEachCode)
{
    struct Case {
        t_playres result;
        const char* text;
    } cases[] = {
        {Result(PC_PASS_NORMAL, PC_TOUCHDOWN, 22, 7, 81, 0, 1),
         "Play #1 Completion Status = PC_PASS_NORMAL\r\nQB #7\r\nComplete to #81 for 22 yards, tackled by "
         "0\r\n"
         "Secondary Status = PC_TOUCHDOWN\r\n-----\r\n"},
        {Result(PC_INCOMPLETE, PC_NONE, 0, 7, 85, 0, 1),
         "Play #1 Completion Status = PC_INCOMPLETE\r\nQB #7\r\nIncomplete -- intended for 85\r\n-----\r\n"},
        {Result(PC_PUNT_NORMAL, PC_NONE, 41, 4, 0, 0, 1),
         "Play #1 Completion Status = PC_PUNT_NORMAL\r\nPunted by #4 for 41 yards\r\n-----\r\n"},
        {Result(PC_PUNT_BLOCKED, PC_NONE, -6, 4, 0, 55, 1),
         "Play #1 Completion Status = PC_PUNT_BLOCKED\r\nPunted by #4\r\nBLOCKED by #55...total punt yardage "
         "is -6\r\n"
         "-----\r\n"},
        {Result(PC_KICK_GOOD, PC_NONE, 37, 3, 131, 0, 1),
         "Play #1 Completion Status = PC_KICK_GOOD\r\nThe kick by 3 from 37 yards out is up....and it's "
         "GOOD!\r\n"
         "-----\r\n"},
        {Result(PC_KICK_SHORT, PC_NONE, 55, 3, 131, 0, 1),
         "Play #1 Completion Status = PC_KICK_SHORT\r\nThe kick by 3 from 55 yards out is up....and it falls "
         "short\r\n"
         "-----\r\n"},
        {Result(PC_KICK_LEFT, PC_NONE, 30, 3, 131, 0, 1), "and it's wide left\r\n-----\r\n"},
        {Result(PC_KICK_RIGHT, PC_NONE, 30, 3, 131, 0, 1), "and it's wide right\r\n-----\r\n"},
        {Result(PC_KICK_BLOCKED, PC_NONE, 30, 3, 131, 90, 1), "and it's BLOCKED by #90\r\n-----\r\n"},
        {Result(PC_RUN_NORMAL, PC_FUMBLE, 300, 0, 22, 51, 1),
         "Play #1 Completion Status = PC_RUN_NORMAL\r\nRun by #22 for 300 yards, tackled by 51\r\n"
         "Secondary Status = PC_FUMBLE\r\n-----\r\n"},
        {Result(PC_NONE, PC_PENALTY, 0, 0, 0, 0, 1, 5),
         "Play #1 Completion Status = PC_NONE\r\nSecondary Status = PC_PENALTY\r\n-----\r\n"},
        {Result(PC_BUSTED, PC_NONE, 0, 0, 0, 0, 1), "Play #1 Completion Status = PC_BUSTED\r\n-----\r\n"},
        {Result(42, 99, 0, 0, 0, 0, 1),
         "Play #1 Completion Status = PC_UNKNOWN\r\nSecondary Status = PC_UNKNOWN\r\n-----\r\n"},
        {kNothing, "-----\r\n"},
    };
    for (const Case& c : cases) {
        Headless::ClearDebugText();
        Book(c.result);
        std::string text = Debug();
        // The size check keeps substr from starting before the beginning of a report shorter than
        // expected.
        ASSERT_GE(text.size(), std::strlen(c.text));
        EXPECT_EQ(text.substr(text.size() - std::strlen(c.text)), c.text);
    }
}

TEST_F(Stats, LongGainsKeepTheTouchdownMarkAndTheLongestGain)
{
    struct Step {
        int yards;
        bool touchdown;
        uint8_t stored;
    } steps[] = {
        {12, false, 12},  {40, true, 168},                    // 40 with the touchdown bit
        {40, false, 168}, {35, false, 168}, {60, false, 60},  // a longer gain wins over a marked shorter one
        {70, true, 198},  {-3, false, 198},
    };
    for (const Step& s : steps) {
        Book(Result(PC_RUN_NORMAL, s.touchdown ? PC_TOUCHDOWN : PC_NONE, s.yards, 0, 22, 0, kHome));
        EXPECT_EQ(Player(true, 22).bLongRun, s.stored) << s.yards << (s.touchdown ? " TD" : "");
    }
    t_player_stat runner = Player(true, 22);
    EXPECT_EQ(runner.wCarries, 7);
    // The yards field is read as signed; the seven runs total 254.
    EXPECT_EQ(static_cast<int16_t>(runner.wRunYards), 12 + 40 + 40 + 35 + 60 + 70 - 3);
    EXPECT_EQ(runner.bRunningTDs, 2);
}

TEST_F(Stats, PassesBookBothEndsAndTheTackler)
{
    // The team field is visiting, so passer and receiver are booked there and the tackler #44 on
    // the home side; 158 is the 30-yard touchdown pass, 30 plus 128.
    Book(Result(PC_PASS_NORMAL, PC_TOUCHDOWN, 30, 7, 81, 44, kVisiting));
    Book(Result(PC_PASS_NORMAL, PC_NONE, 8, 7, 81, 0, kVisiting));
    t_player_stat passer = Player(false, 7), receiver = Player(false, 81);
    EXPECT_EQ(passer.wPassAttempts, 2);
    EXPECT_EQ(passer.wPassCompletes, 2);
    EXPECT_EQ(passer.wPassYards, 38);
    EXPECT_EQ(passer.bLongPass, 158);
    EXPECT_EQ(passer.bPassingTDs, 1);
    EXPECT_EQ(receiver.wCatches, 2);
    EXPECT_EQ(receiver.wReceiveYards, 38);
    EXPECT_EQ(receiver.bLongCatch, 158);
    EXPECT_EQ(receiver.bReceivingTDs, 1);
    EXPECT_EQ(receiver.bRunningTDs, 0);
    EXPECT_EQ(Player(true, 44).wTackles, 1);
    EXPECT_EQ(Player(false, 44).wTackles, 0);
}

TEST_F(Stats, KicksAndPuntsBookTheKicker)
{
    // The carrier field holds the kick kind. Field goals of 52, 29, 30 and 45 yards fall in the
    // over-50, under-30, 30-to-40 and 40-to-50 ranges, the missed 52 still sets the long field
    // goal, and two tries give one good out of two attempts.
    Book(Result(PC_KICK_SHORT, PC_NONE, 52, 3, KICK_KIND_FIELD_GOAL, 0, kHome));
    Book(Result(PC_KICK_GOOD, PC_NONE, 29, 3, KICK_KIND_FIELD_GOAL, 0, kHome));
    Book(Result(PC_KICK_GOOD, PC_NONE, 30, 3, KICK_KIND_FIELD_GOAL, 0, kHome));
    Book(Result(PC_KICK_BLOCKED, PC_NONE, 45, 3, KICK_KIND_FIELD_GOAL, 90, kHome));
    Book(Result(PC_KICK_GOOD, PC_NONE, 20, 3, KICK_KIND_TRY, 0, kHome));
    Book(Result(PC_KICK_LEFT, PC_NONE, 20, 3, KICK_KIND_TRY, 0, kHome));
    // A kind that is neither a field goal nor a try books nothing for the kicker.
    Book(Result(PC_KICK_GOOD, PC_NONE, 20, 3, 77, 0, kHome));  // no kind: nothing
    t_player_stat k = Player(true, 3);
    EXPECT_EQ(k.bFGGT50Attempts, 1);
    EXPECT_EQ(k.bFGGT50Good, 0);
    EXPECT_EQ(k.bFGLT30Attempts, 1);
    EXPECT_EQ(k.bFGLT30Good, 1);
    EXPECT_EQ(k.bFG30To40Attempts, 1);
    EXPECT_EQ(k.bFG30To40Good, 1);
    EXPECT_EQ(k.bFG40To50Attempts, 1);
    EXPECT_EQ(k.bFG40To50Good, 0);
    EXPECT_EQ(k.bLongFG, 52);
    EXPECT_EQ(k.bPATAttempts, 2);
    EXPECT_EQ(k.bPATGood, 1);

    // The punts give 41 and -6 for 35 yards in all, with 41 the longest.
    Book(Result(PC_PUNT_NORMAL, PC_NONE, 41, 4, 0, 0, kVisiting));
    Book(Result(PC_PUNT_BLOCKED, PC_NONE, -6, 4, 0, 55, kVisiting));
    t_player_stat p = Player(false, 4);
    EXPECT_EQ(p.bNumPunts, 2);
    EXPECT_EQ(p.wPuntYards, 35);
    EXPECT_EQ(p.bLongPunt, 41);
    EXPECT_EQ(Player(true, 55).wTackles, 0) << "a punt books the punter only";
}

TEST_F(Stats, PenaltiesAreChargedToTheTeamThatCommittedThem)
{
    struct Case {
        // The sign of the penalty's low byte decides who is charged: the +5 goes to the visitors,
        // while the -5 and 0x1F6 (low byte -10) go to the home team named in the result. Yards are
        // counted as magnitudes.
        int completion, yards;
        bool homeCharged;
    } cases[] = {{PC_NONE, 5, false}, {PC_PENALTY, -5, true}, {PC_RUN_NORMAL, 0x1F6, true}};  // low byte -10
    int homeYards = 0, visitingYards = 0, homeCount = 0, visitingCount = 0;
    for (const Case& c : cases) {
        Book(Result(c.completion, PC_PENALTY, 3, 0, 22, 0, kHome, c.yards));
        int yards = std::abs(static_cast<int8_t>(c.yards & 0xFF));
        (c.homeCharged ? homeYards : visitingYards) += yards;
        ++(c.homeCharged ? homeCount : visitingCount);
        EXPECT_EQ(Team(true).wPenaltyYards, homeYards) << c.yards;
        EXPECT_EQ(Team(true).bPenalties, homeCount);
        EXPECT_EQ(Team(false).wPenaltyYards, visitingYards);
        EXPECT_EQ(Team(false).bPenalties, visitingCount);
    }
    // Of the three results, only the last has a run as its completion code, so only it books a
    // carry.
    EXPECT_EQ(Player(true, 22).wCarries, 1) << "only the run's own code books a carry";
}

TEST_F(Stats, NumbersOutsideTheRosterAreNotBooked)
{
    // Carrier 100 lies outside the roster and is not booked, and its fumble is not credited to #0
    // either. Team 257 and carrier 0x163 are cut to their low bytes, 1 (home) and 99.
    Book(Result(PC_RUN_NORMAL, PC_FUMBLE, 9, 0, 100, 0, kHome),
         Result(PC_RUN_NORMAL, PC_NONE, 9, 0, 0x163, 0, 257));
    EXPECT_EQ(Player(true, 99).wCarries, 1) << "0x163: the low byte names #99 of the home team";
    for (int jersey : {0, 1, 22, 98}) EXPECT_EQ(Player(true, jersey).wCarries, 0) << jersey;
    EXPECT_EQ(Player(true, 0).bFumbles, 0);
}
