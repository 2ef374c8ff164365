#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata.h"
#include "gamedriver.h"
#include "gametask.h"
#include "plat/headless.h"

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

TEST(Game, TwentySeededGamesFinishFourQuartersWithLegalScores)
{
    ASSERT_FALSE(TestDataDir().empty());
    for (uint64_t seed = 1; seed <= 20; ++seed) {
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

TEST(Game, TheSameSeedGivesTheSamePlayByPlay)
{
    ASSERT_FALSE(TestDataDir().empty());
    std::string first = gamedriver::PlayGame(Game(7)).PlayByPlay();
    EXPECT_EQ(gamedriver::PlayGame(Game(7)).PlayByPlay(), first);
    EXPECT_NE(gamedriver::PlayGame(Game(8)).PlayByPlay(), first);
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
