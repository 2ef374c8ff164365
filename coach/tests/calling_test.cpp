// Offensive and defensive play calling over playbooks held in memory.
#include "fixtures.h"
#include "plat/crt.h"
#include "plat/headless.h"

using namespace coachtest;

namespace {

// Both playbooks share one list set; the coach keeps its own counts.
class Calling : public ::testing::Test {
   protected:
    // The generator seed is cleared so that a fixed seed does not carry into the next test.
    void TearDown() override
    {
        if (coach) ShutdownGameCoach(coach);
        Headless::ClearSeed();
    }

    // Builds the coach over both memory playbooks with one personality for both sides and a fixed
    // random seed. The matrix sizes are fixed by InitGameCoach, so tests add their plays before
    // calling this.
    HGLOBAL Make(uint8_t personality = 5)
    {
        coach = InitGameCoach(home.Ref(), visiting.Ref());
        EXPECT_NE(coach, nullptr);
        SetCoach(coach, kHome, Personality(personality));
        SetCoach(coach, kVisiting, Personality(personality));
        Headless::SetSeed(1234);
        plat_srand(0);
        Headless::ClearDebugText();
        return coach;
    }

    _ADVICE_DATA Advice(bool defence)
    {
        // Copies out the advice block the last offensive or defensive call wrote.
        return ReadBlock<_ADVICE_DATA>(coach,
                                       defence ? &t_game_coach::hDefAdvice : &t_game_coach::hOffAdvice);
    }

    MemoryPlaybook home, visiting;
    HGLOBAL coach = nullptr;
};

}  // namespace

TEST_F(Calling, RanksThirdAndEightAndDrawsFromTheBest)
{
    for (auto [name, type, aim] : {std::tuple{"A", 1, 10}, {"B", 2, 14}, {"C", 2, 4}})
        home.Add(0, {.name = name,
                     .type = uint8_t(type),
                     .aim = uint8_t(aim),
                     .weight = Weights(9, 9, 0, 9),
                     .zones = 0x1000,
                     .hash = 0x2});
    Make();
    _REFEREE ref = Situation(3, 8, 35);

    int called = CallOffensivePlay(coach, kHome, &ref);

    const std::string text = Debug();
    // With a best value of 13, the two-thirds floor is 8, so A at 10 may be drawn and C at -7 may
    // not.
    EXPECT_EQ(text.find("1) B -- 13\r\n2) A -- 10\r\n3) C -- -7\r\n"), 0u) << text;
    ASSERT_TRUE(called == 0 || called == 1) << "C is below two thirds of the best";
    const char* name = called == 0 ? "A" : "B";
    EXPECT_NE(text.find(std::string(name) + " is the called play\r\n\r\n"), std::string::npos) << text;
    // The drawn index is also what the coach stores as its last offensive call.
    EXPECT_EQ(ReadCoach(coach).nLastHomeOffPlay, called);
    _ADVICE_DATA advice = Advice(false);
    EXPECT_EQ(advice.nGoal, 10);
    EXPECT_EQ(advice.nPanic, 0);
    EXPECT_EQ(advice.nPlayID[0], 1);
    EXPECT_EQ(advice.nPlayID[1], 0);
    EXPECT_EQ(advice.nPlayID[2], 2);
}

TEST_F(Calling, DrawsBelowTwoThirdsOfTheBestAreRefused)
{
    for (auto [name, type, aim] : {std::tuple{"A", 1, 10}, {"B", 2, 14}, {"C", 2, 4}})
        home.Add(0, {.name = name, .type = uint8_t(type), .aim = uint8_t(aim), .zones = 0x1000});
    Make();
    _REFEREE ref = Situation(3, 8, 35);
    int calls[3] = {};
    bool refused = false;
    for (int i = 0; i < 40; ++i) {
        {
            ombrek::Locked<t_game_coach> gc(coach);
            // Resetting the last call to 0 each round puts the repeat penalty on A every time, so
            // every draw starts from the same values.
            gc->nLastHomeOffPlay = 0;
        }
        Headless::ClearDebugText();
        ++calls[CallOffensivePlay(coach, kHome, &ref)];
        // At least one of the 40 draws has to land on C and be refused for this to become true.
        refused |= Debug().find("Choosing another play instead of C\r\n") != std::string::npos;
    }
    EXPECT_EQ(calls[2], 0);
    EXPECT_GT(calls[0], 0);
    EXPECT_GT(calls[1], 0);
    EXPECT_TRUE(refused);
}

TEST_F(Calling, YardsSoughtFollowTheDownAndTheField)
{
    struct Case {
        int down, toGo, ball, aggressive, goal;
    } cases[] = {
        {3, 8, 35, 5, 10},                    // third down: the distance and two more
        {1, 10, 35, 6, 5},                    // early downs: a share of the distance and the coach's daring
        {2, 9, 35, 0, 4},  {0, 3, 35, 9, 3},  // tries count as early downs
        {3, 8, 95, 5, 7},                     // never past the end zone
    };
    home.Add(0, {.name = "Dive"});
    Make();
    for (const Case& c : cases) {
        t_coach p = Personality(5);
        p.bOffAggressive = static_cast<uint8_t>(c.aggressive);
        SetCoach(coach, kHome, p);
        _REFEREE ref = Situation(c.down, c.toGo, c.ball);
        CallOffensivePlay(coach, kHome, &ref);
        EXPECT_EQ(Advice(false).nGoal, c.goal) << c.down << " and " << c.toGo << " at " << c.ball;
    }
}

TEST_F(Calling, TheSamePlayTwiceInARowLosesFive)
{
    home.Add(0, {.name = "First"});
    home.Add(0, {.name = "Second"});
    Make(5);
    t_coach sharp = Personality(5);
    sharp.bIntelligence = 10;
    sharp.bFlexibility = 1;  // always the best play
    SetCoach(coach, kHome, sharp);
    _REFEREE ref = Situation(1, 10, 35);
    ref.nPlayContext = 0;  // no weights or yardage: the two plays tie but for the repeat
    // The zeroed coach block makes play 0 count as the last call, so it loses 5 and play 1 wins.
    // After that, the two plays alternate.
    EXPECT_EQ(CallOffensivePlay(coach, kHome, &ref), 1) << "play 0 counts as the last call of a new coach";
    EXPECT_EQ(CallOffensivePlay(coach, kHome, &ref), 0);
    EXPECT_EQ(CallOffensivePlay(coach, kHome, &ref), 1);
}

TEST_F(Calling, CandidateCountFollowsThePersonality)
{
    for (int i = 0; i < 12; ++i) home.Add(0, {.name = "P" + std::to_string(i), .aim = uint8_t(i)});
    Make();
    struct Case {
        uint8_t intelligence, flexibility;
        size_t lines;
    } cases[] = {{5, 5, 5}, {1, 10, 9}, {10, 1, 0}, {250, 0, 0}, {0, 250, 12}};
    for (const Case& c : cases) {
        t_coach p = Personality(5);
        p.bIntelligence = c.intelligence;
        p.bFlexibility = c.flexibility;
        SetCoach(coach, kHome, p);
        Headless::ClearDebugText();
        _REFEREE ref = Situation(1, 10, 35);
        int called = CallOffensivePlay(coach, kHome, &ref);
        EXPECT_GE(called, 0);
        EXPECT_LT(called, 12);
        std::string text = Debug();
        size_t lines = 0;
        // Each candidate line of the ranking trace contains " -- ", so the count of those is the
        // number of candidates listed.
        for (size_t at = text.find(" -- "); at != std::string::npos; at = text.find(" -- ", at + 1)) ++lines;
        EXPECT_EQ(lines, c.lines) << int{c.intelligence} << "/" << int{c.flexibility};
    }
}

TEST_F(Calling, TrailingLateOnFourthDownTheFieldGoalIsDoubled)
{
    home.Add(0, {.name = "Dive", .weight = Weights(0, 0, 0, 4)});
    home.Add(0, {.name = "Field Goal", .type = 8, .aim = 131, .weight = Weights(0, 0, 0, 17), .zones = 0x7F});
    Make();
    _REFEREE ref = Situation(4, 6, 80);
    ref.nQuarter = 4;
    ref.nMinutes = 1;
    ref.nPossession = 0;
    ref.nScore[1] = 2;  // trailing by 2: panic 7, punting ruled out
    t_coach sharp = Personality(5);
    sharp.bIntelligence = 10;
    sharp.bFlexibility = 0;
    SetCoach(coach, kHome, sharp);

    // The kick ranks first, but with punting ruled out it is refused and the best non-kick, Dive
    // at index 0, is called.
    EXPECT_EQ(CallOffensivePlay(coach, kHome, &ref), 0)
        << "a drawn kick is refused while punting is ruled out";
    _ADVICE_DATA advice = Advice(false);
    EXPECT_EQ(advice.nDontPunt, 1);
    EXPECT_EQ(advice.nFieldGoal, 1);
    EXPECT_EQ(advice.nPlayID[0], 1);
    // 17 + hash 5 + zone 5, doubled: the kick takes its weight whole.
    EXPECT_NE(Debug().find("Deciding not to punt!\r\n"), std::string::npos);
}

TEST_F(Calling, OnlyAKickToCallStillEndsTheDraw)
{
    struct Case {
        bool withRun;
        int called;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        MemoryPlaybook book;
        book.Add(0, {.name = "Punt", .type = 8, .aim = 8, .weight = Weights(0, 0, 0, 40), .zones = 0xFFF00});
        if (c.withRun) book.Add(0, {.name = "Sneak", .weight = 0, .zones = 0, .hash = 0});
        HGLOBAL h = InitGameCoach(book.Ref(), book.Ref());
        ASSERT_NE(h, nullptr);
        SetCoach(h, kHome, Personality(5));
        _REFEREE ref = Situation(4, 20, 20);
        ref.nQuarter = 4;
        ref.nMinutes = 1;
        ref.nScore[1] = 14;  // trailing: no punting, and the run is far below the punt
        // With the punt alone, the fallback has no non-kick to take and returns the punt at index
        // 0. With the run added, the run at index 1 is returned.
        EXPECT_EQ(CallOffensivePlay(h, kHome, &ref), c.called) << c.withRun;
        ShutdownGameCoach(h);
    }
}

TEST_F(Calling, EmptyListsCallNothing)
{
    visiting.Add(1, {.name = "Cover 2", .type = 2});
    Make();
    _REFEREE ref = Situation(1, 10, 35);
    // Only the visiting defensive list has a play, and that play is index 0, so every call here
    // expects 0; a null coach also returns 0.
    EXPECT_EQ(CallOffensivePlay(coach, kHome, &ref), 0);
    EXPECT_EQ(CallDefensivePlay(coach, kHome, &ref, 0), 0);
    EXPECT_EQ(CallOffensivePlay(coach, kVisiting, &ref), 0);
    EXPECT_EQ(CallDefensivePlay(coach, kVisiting, &ref, 0), 0);
    EXPECT_EQ(CallOffensivePlay(nullptr, kHome, &ref), 0);
}

TEST_F(Calling, ListsLongerThan255PlaysAreRankedWhole)
{
    for (int i = 0; i < 300; ++i)
        home.Add(0, {.name = "P" + std::to_string(i), .aim = uint8_t(i == 280 ? 10 : 40)});
    Make();
    t_coach sharp = Personality(5);
    sharp.bIntelligence = 10;
    sharp.bFlexibility = 0;
    SetCoach(coach, kHome, sharp);
    _REFEREE ref = Situation(3, 8, 35);
    // Only play 280 aims at the goal of 10, so it can win only if the count is not cut to one
    // byte.
    EXPECT_EQ(CallOffensivePlay(coach, kHome, &ref), 280);
}

TEST_F(Calling, SideFlagsCountByTheirLowByte)
{
    home.Add(0, {.name = "Home0"});
    home.Add(0, {.name = "Home1"});
    visiting.Add(0, {.name = "Visit0"});
    Make();
    _REFEREE ref = Situation(1, 10, 35);
    // 257 has low byte 1 and is taken as the home side, while 2 is taken as the visiting side.
    CallOffensivePlay(coach, 257, &ref);
    EXPECT_NE(Debug().find("Home"), std::string::npos);
    Headless::ClearDebugText();
    CallOffensivePlay(coach, 2, &ref);
    EXPECT_NE(Debug().find("Visit0 is the called play"), std::string::npos);
}

TEST_F(Calling, NamesWithoutTerminatorPrintAtMost63Characters)
{
    home.Add(0, {.name = "Dive"});
    std::memset(home.lists[0][0].playDef.szPlayName, 'N', 64);
    Make();
    _REFEREE ref = Situation(1, 10, 35);
    CallOffensivePlay(coach, kHome, &ref);
    // A name of 64 'N's with no terminator prints as exactly 63 characters.
    EXPECT_NE(Debug().find("1) " + std::string(63, 'N') + " -- "), std::string::npos);
    EXPECT_EQ(Debug().find(std::string(64, 'N')), std::string::npos);
}

TEST_F(Calling, DefenceExpectsLessAndAddsNoTermsWhenCalm)
{
    visiting.Add(1, {.name = "Run D", .type = 1, .aim = 6, .weight = Weights(9, 9, 0, 9)});
    visiting.Add(1, {.name = "Pass D", .type = 2, .aim = 6, .weight = Weights(9, 9, 0, 9)});
    Make();
    _REFEREE ref = Situation(3, 8, 35);
    CallDefensivePlay(coach, kVisiting, &ref, 0);
    _ADVICE_DATA advice = Advice(true);
    EXPECT_EQ(advice.nGoal, 6);
    EXPECT_EQ(advice.nDontPunt, 0);
    // Both draw 0 of a zero weight. The repeated play's -5 leaves it a value
    // other than 0, so only the other one takes the -10. Then aim 6 for 6
    // scores 10, hash and zone 5 each, and no run or pass term with no panic.
    std::string text = Debug();
    EXPECT_EQ(text.find("1) Run D -- 15\r\n2) Pass D -- 10\r\n"), 0u) << text;
}

TEST_F(Calling, DefenceFollowsTheOffenceNeed)
{
    visiting.Add(1, {.name = "Run D", .type = 1, .aim = 6});
    visiting.Add(1, {.name = "Pass D", .type = 2, .aim = 6});
    Make();
    t_coach p = Personality(5);
    p.bIntelligence = 9;
    p.bDefAggressive = 2;
    SetCoach(coach, kVisiting, p);
    _REFEREE ref = Situation(1, 10, 35);
    ref.nPlayContext = 0;
    ref.nQuarter = 4;
    ref.nMinutes = 1;
    ref.nScore[1] = 10;  // the offence (possession 0) trails by 10: panic 20

    CallDefensivePlay(coach, kVisiting, &ref, 0);
    // Here the visiting side is defending while possession 0 trails late, so the panic the defence
    // sees comes from the offence's need.
    EXPECT_EQ(Advice(true).nPanic, 20);
    // Run defence: -5 (last play) + hash 5 + zone 5 + intelligence 9.
    // Pass defence: hash 5 + zone 5 + aggressiveness 2 - 10.
    EXPECT_EQ(Debug().find("1) Run D -- 14\r\n2) Pass D -- 2\r\n"), 0u) << Debug();
}

TEST_F(Calling, ExpectedSpecialTeamsPlaysAreWorthFourTimesAsMuch)
{
    visiting.Add(1, {.name = "Base", .type = 1, .weight = Weights(9, 9, 9, 9)});
    visiting.Add(1, {.name = "Punt Return", .type = 8, .weight = Weights(0, 0, 0, 3)});
    visiting.Add(1, {.name = "Block", .type = 9, .weight = Weights(0, 0, 0, 3)});
    Make();
    _REFEREE ref = Situation(4, 10, 35);

    CallDefensivePlay(coach, kVisiting, &ref, 0x108);  // only the low byte counts
    std::string text = Debug();
    EXPECT_NE(text.find("Giving a defensive bonus to Punt Return\r\n"), std::string::npos);
    // Only the play whose type matches the low byte of the argument, 8, gets the bonus; Block, of
    // type 9, does not.
    EXPECT_EQ(text.find("Giving a defensive bonus to Block"), std::string::npos);
    EXPECT_NE(text.find("Punt Return -- 52\r\n"), std::string::npos) << "(3 + 5 + 5) x 4: " << text;

    Headless::ClearDebugText();
    CallDefensivePlay(coach, kVisiting, &ref, 0);
    // An argument of 0 matches no special teams play, so no bonus is given.
    EXPECT_EQ(Debug().find("Giving a defensive bonus"), std::string::npos);
}
