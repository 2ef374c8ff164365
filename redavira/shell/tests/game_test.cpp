#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata.h"
#include "gamedriver.h"
#include "gamesetup.h"
#include "gametask.h"
#include "plat/headless.h"
#include "referee.h"
#include "shell.h"
#include "windowtest.h"

namespace {

gamedriver::Options Game(uint64_t seed, int frameMode = 1)
{
    gamedriver::Options o;
    o.dataDir = TestDataDir();
    // Teams as the benchmark pairs them: 2g and 2g + 1 of the catalogue.
    o.homeTeam = static_cast<int>((2 * seed) % 32);
    o.visitorTeam = static_cast<int>((2 * seed + 1) % 32);
    o.seed = seed;
    o.frameMode = frameMode;
    return o;
}

TEST(Game, OpeningKickoffIsSetUpFromTheOptions)
{
    ASSERT_FALSE(TestDataDir().empty());
    gamedriver::Report r = gamedriver::PlayGame(Game(1));
    ASSERT_FALSE(r.refused);
    EXPECT_EQ(r.openingSpotY, -540);
    EXPECT_EQ(r.openingDown, 1);
    EXPECT_EQ(r.openingQuarter, 1);
    EXPECT_EQ(r.openingContext, 0);
    EXPECT_EQ(r.openingMinutes, r.quarterLength);
    EXPECT_EQ(r.quarterLength, 1);
}

// Twenty seeded games in blocks of five, so that the blocks run side by side.
class TwentySeededGames : public ::testing::TestWithParam<uint64_t> {};

TEST_P(TwentySeededGames, FinishFourQuartersWithLegalScores)
{
    ASSERT_FALSE(TestDataDir().empty());
    for (uint64_t seed = GetParam(); seed < GetParam() + 5; ++seed) {
        gamedriver::Report r = gamedriver::PlayGame(Game(seed));
        SCOPED_TRACE(r.PlayByPlay());
        ASSERT_FALSE(r.refused) << "seed " << seed;
        EXPECT_TRUE(r.finished) << "seed " << seed << " stalled after " << r.frames << " frames";
        EXPECT_EQ(r.quarter, 4) << "seed " << seed;
        EXPECT_TRUE(r.ScoresLegal()) << "seed " << seed;
        EXPECT_GT(r.plays.size(), 8u) << "seed " << seed;
        // Every quarter was played, in order.
        int quarter = 1;
        for (const auto& p : r.plays) {
            EXPECT_GE(p.quarter, quarter);
            quarter = p.quarter;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Game, TwentySeededGames, ::testing::Values(1u, 6u, 11u, 16u),
                         [](const auto& info) { return "Seeds" + std::to_string(info.param); });

// Human sides are played with the mouse through the Call Play pane: the toss's
// dialogs answered, every play called by a click, the game to its end.
struct HumanCase {
    const char* name;
    int home, visitor;
    int tossAnswers;  // the call, the winner's choice, the goal: as many as a person answers
    uint64_t seed = 9;
    bool kickoffAfterScore = false;  // the game has one: a field goal, a touchdown and its try
};

void PrintTo(const HumanCase& c, std::ostream* os)
{
    *os << c.name;
}

// One game a case, so that the cases run side by side.
class HumanCoaches : public ::testing::TestWithParam<HumanCase> {};

TEST_P(HumanCoaches, CallTheirPlaysWithTheMouseToTheEnd)
{
    ASSERT_FALSE(TestDataDir().empty());
    // The skin, the controls, the dialog font and the palette, as start-up has them.
    SetUpSkin();
    ASSERT_EQ(LoadControlLibraries(), 1);
    AddFontResource(TestDataFile("fdlg.fon").c_str());
    UseMasterPalette();
    const HumanCase& c = GetParam();
    gamedriver::Options o = Game(c.seed);
    o.homeCoach = c.home;
    o.visitorCoach = c.visitor;
    gamedriver::Report r = gamedriver::PlayGame(o);
    SCOPED_TRACE(r.PlayByPlay());
    ASSERT_FALSE(r.refused);
    EXPECT_TRUE(r.finished) << "stalled after " << r.frames << " frames";
    EXPECT_EQ(r.quarter, 4);
    EXPECT_TRUE(r.ScoresLegal());
    EXPECT_GT(r.plays.size(), 8u);
    if (c.tossAnswers > 0) {
        EXPECT_EQ(r.tossAnswers, c.tossAnswers);
    } else {
        EXPECT_GE(r.tossAnswers, 1);  // the visitor's call at least
    }
    EXPECT_EQ(r.lostClicks, 0);
    int gestures[3] = {}, bySide[2] = {};
    for (const gamedriver::HumanCall& call : r.humanCalls) {
        ++gestures[call.gesture];
        ++bySide[call.side];
        EXPECT_FALSE(call.called.empty());
        // A clicked or double-clicked view calls the very play it showed.
        if (call.gesture != 0) {
            EXPECT_EQ(call.called, call.shown) << "view " << call.view;
        }
    }
    for (int g : gestures) EXPECT_GT(g, 0);
    // A kickoff asks each person for a play of their part in it, the opening
    // one as those after a score and at the half: the kicker's pane offers
    // the kicks, the receiver's the returns, and the play run is one of them;
    // every other snap asks for the side's role's plays.
    int kickoffCalls[2] = {};
    for (const gamedriver::HumanCall& call : r.humanCalls) {
        SCOPED_TRACE(call.called);
        const bool kickoff = call.context == PLAYCONTEXT_KICKOFF;
        const char* role = kickoff ? (call.offense == 0 ? "Call Kickoff Play" : "Call Kick Return Play")
                                   : (call.offense == 0 ? "Call Offensive Play" : "Call Defensive Play");
        EXPECT_EQ(call.caption, role);
        if (kickoff) {
            EXPECT_TRUE(call.fitsKickoff);
        }
        kickoffCalls[call.side] += kickoff;
    }
    // A kickoff after a score: points were scored since the kickoff before
    // (a touchdown whose try failed counts too).
    int kickoffs = 0, afterScore = 0, pointsSince = 0;
    for (const auto& play : r.plays) {
        if (play.context == PLAYCONTEXT_KICKOFF) {
            ++kickoffs;
            afterScore += pointsSince > 0;
            pointsSince = 0;
        }
        pointsSince += play.pointsVisitor + play.pointsHome;
    }
    EXPECT_GE(kickoffs, 2);  // the opening kickoff and the half's
    EXPECT_EQ(afterScore > 0, c.kickoffAfterScore);
    EXPECT_GE(kickoffCalls[0], kickoffs);
    if (c.home == COACH_KIND_HUMAN) {
        EXPECT_GE(kickoffCalls[1], kickoffs);
    }
    // Every judged play was called by each human side.
    EXPECT_GE(bySide[0], static_cast<int>(r.plays.size()));
    if (c.home == COACH_KIND_HUMAN) {
        EXPECT_GE(bySide[1], static_cast<int>(r.plays.size()));
    } else {
        EXPECT_EQ(bySide[1], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Game, HumanCoaches,
    ::testing::Values(HumanCase{"HumanVisitor", COACH_KIND_COMPUTER, COACH_KIND_HUMAN, -1},
                      HumanCase{"TwoHumans", COACH_KIND_HUMAN, COACH_KIND_HUMAN, 3},
                      HumanCase{"TwoHumansScoring", COACH_KIND_HUMAN, COACH_KIND_HUMAN, 3, 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Game, TheSameSeedGivesTheSamePlayByPlay)
{
    ASSERT_FALSE(TestDataDir().empty());
    std::string first = gamedriver::PlayGame(Game(7)).PlayByPlay();
    EXPECT_EQ(gamedriver::PlayGame(Game(7)).PlayByPlay(), first);
    EXPECT_NE(gamedriver::PlayGame(Game(8)).PlayByPlay(), first);
}

// During a running play joystick 0 steers the marked player: a stick held
// hard to one side changes how the plays come out; a centred one changes
// nothing.
TEST(Game, TheStickSteersTheMarkedPlayer)
{
    ASSERT_FALSE(TestDataDir().empty());
    const std::string alone = gamedriver::PlayGame(Game(7)).PlayByPlay();
    Headless::Script("joy 0 32767 32767 32767 0");
    EXPECT_EQ(gamedriver::PlayGame(Game(7)).PlayByPlay(), alone);
    Headless::Script("joy 0 65535 32767 32767 0");
    EXPECT_NE(gamedriver::PlayGame(Game(7)).PlayByPlay(), alone);
    Headless::Script("joy 0 unplugged");
}

// A whole exhibition of two computer coaches in the control room as the
// program runs it: the pump at its own pace (the default 30 frames a second,
// waiting between frames on the virtual clock), "maxframes" as generated,
// five-minute quarters. Judged from the engine's own records of each play:
// no play was cut off before its whistle (the engine marks a play ended by
// the frame limit or its own tick cap as forced), kickoffs and punts fly,
// and a quarter holds a football quarter's plays, not two or three times as
// many.
TEST(Game, AnExhibitionAtTheProgramsPaceRunsEveryPlayToItsWhistle)
{
    ASSERT_FALSE(TestDataDir().empty());
    const std::string dir = Headless::ScratchFolder("redavira-paced");
    ASSERT_TRUE(gamedriver::PrepareDataDir(GAME_DATA_DIR, dir, 5));
    ASSERT_TRUE(WritePrivateProfileString("DEBUG", "manual", "0", (dir + "/redavira.ini").c_str()));
    gamedriver::Options o = Game(9);
    o.dataDir = dir;
    o.paced = true;
    gamedriver::Report r = gamedriver::PlayGame(o);
    SCOPED_TRACE(r.PlayByPlay());
    ASSERT_FALSE(r.refused);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.ScoresLegal());
    int forced = 0, kickoffs = 0, kicksFlown = 0, punts = 0, puntsFlown = 0, snaps = 0;
    constexpr int kTwentyYards = 20 * 36;
    for (const gamedriver::PlayLine& p : r.plays) {
        forced += p.forced;
        if (p.context == PLAYCONTEXT_KICKOFF) {
            ++kickoffs;
            kicksFlown += p.ballTravel >= kTwentyYards;
        }
        if (p.punt) {
            ++punts;
            puntsFlown += p.ballTravel >= kTwentyYards;
        }
        snaps += p.context == PLAYCONTEXT_SCRIMMAGE;
    }
    EXPECT_EQ(forced, 0);
    ASSERT_GE(kickoffs, 2);
    EXPECT_GE(kicksFlown * 10, kickoffs * 8) << kicksFlown << " of " << kickoffs;
    EXPECT_GE(puntsFlown * 10, punts * 8) << puntsFlown << " of " << punts;
    // 65-85 snaps a team in a game of 15-minute quarters: a third of that here.
    EXPECT_GE(snaps, 2 * 18);
    EXPECT_LE(snaps, 2 * 32);
}

TEST(Game, AWeekTileWithoutDisplayPlaysToTheEnd)
{
    ASSERT_FALSE(TestDataDir().empty());
    gamedriver::Report r = gamedriver::PlayGame(Game(3, 2));
    ASSERT_FALSE(r.refused);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.ScoresLegal());
    EXPECT_FALSE(r.plays.empty());
}

// Tiles run at engine speed: their clock follows the engine's time, so even
// one-minute quarters hold real drives instead of a play or two a quarter.
TEST(Game, WeekTilesRunSideBySideAndPlayFootball)
{
    ASSERT_FALSE(TestDataDir().empty());
    std::vector<gamedriver::Options> week = {Game(4, FRAMEMODE_TILE), Game(5, FRAMEMODE_TILE),
                                             Game(6, FRAMEMODE_TILE)};
    std::vector<gamedriver::Report> reports = gamedriver::PlayWeek(week);
    ASSERT_EQ(reports.size(), 3u);
    for (const gamedriver::Report& r : reports) {
        SCOPED_TRACE(r.PlayByPlay());
        ASSERT_FALSE(r.refused);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.quarter, 4);
        EXPECT_TRUE(r.ScoresLegal());
        EXPECT_GE(r.plays.size(), 8u);
    }
    EXPECT_EQ(GetGameTaskTable()->nCount, 0);
}

TEST(Game, AWeekOfMoreGamesThanTheTaskTableHoldsIsRefusedWithABox)
{
    ASSERT_FALSE(TestDataDir().empty());
    std::vector<gamedriver::Options> week;
    for (int g = 0; g < MAX_GAME_TASKS + 1; ++g) week.push_back(Game(g + 1, FRAMEMODE_TILE));
    const size_t before = Headless::MessageBoxes().size();
    std::vector<gamedriver::Report> reports = gamedriver::PlayWeek(week);
    ASSERT_EQ(reports.size(), week.size());
    for (const gamedriver::Report& r : reports) EXPECT_TRUE(r.refused);
    std::vector<Headless::MessageBoxRecord> boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().caption, "Week's Games");
    EXPECT_EQ(
        boxes.back().text,
        "This week has 33 games, but only 32 games can run at once.\nThe week's games were not started.");
    EXPECT_EQ(GetGameTaskTable()->nCount, 0);
}

}  // namespace
