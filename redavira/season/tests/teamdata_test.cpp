/*
 * Checks two things: the position tables that map depth-chart slots to positions and positions to
 * filter bits, and how LoadTeamTexts pairs the "TEXT" chunks of a home and a visitor team file.
 * The team files are written by TeamModifyResource into a temporary folder, and the fixture checks
 * that no global block is left allocated after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "plat/headless.h"
#include "teamdata.h"

namespace fs = std::filesystem;

namespace {

TEST(PositionTables, DepthGroupsCoverEverySlotOnce)
{
    // Every position must own at least one slot, and its first and last slots must map back to it;
    // the group sizes must add up to DEPTH_SLOTS.
    int total = 0;
    for (int p = 0; p < NUM_POSITIONS; ++p) {
        ASSERT_GT(DepthGroupSize(p), 0) << p;
        total += DepthGroupSize(p);
        EXPECT_EQ(DepthSlotPosition(DepthGroupStarts[p]), p);
        EXPECT_EQ(DepthSlotPosition(DepthGroupStarts[p] + DepthGroupSize(p) - 1), p);
    }
    EXPECT_EQ(total, DEPTH_SLOTS);
    // With the groups covering the slots once, slot 72 is the last slot and belongs to position
    // 14, while 73 lies past the end; any index out of range gives -1.
    EXPECT_EQ(DepthSlotPosition(72), 14);
    EXPECT_EQ(DepthSlotPosition(73), -1);
    EXPECT_EQ(DepthSlotPosition(-1), -1);
    EXPECT_EQ(DepthGroupSize(-1), -1);
    EXPECT_EQ(DepthGroupSize(15), -1);
}

// Positions that share one check box share one filter bit: K and P both carry 1.
TEST(PositionTables, FilterBitsGroupPositionsAsTheCheckBoxesDo)
{
    struct {
        int position;
        const char* abbrev;
        int bit;
    } cases[] = {{0, "C", 16}, {3, "TE", 32}, {4, "QB", 128}, {6, "FB", 64},
                 {8, "K", 1},  {9, "P", 1},   {11, "DE", 8},  {12, "LB", 4}, {14, "S", 2}};
    for (auto c : cases) {
        EXPECT_STREQ(PositionAbbrevs[c.position], c.abbrev);
        EXPECT_EQ(PositionFilterBits[c.position], c.bit) << c.abbrev;
    }
}

// Each test gets a folder named with the process id, so runs in parallel do not meet; TearDown
// fails the test if any block from GlobalAlloc is still live.
class TeamTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("teamtexts_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        EXPECT_TRUE(Headless::LiveBlocks().empty());
    }
    std::string MakeTeam(const char* file, const char* school)
    {
        std::string path = (dir_ / file).string();
        // GHND zero-fills the block, so the school name copied in stays terminated and every other
        // field is zero.
        HGLOBAL h = GlobalAlloc(GHND, sizeof(TeamTextChunk));
        auto* text = static_cast<TeamTextChunk*>(GlobalLock(h));
        std::strcpy(text->schoolName, school);
        GlobalUnlock(h);
        // A null handle together with a path writes the chunk into the file by name; the block is
        // freed here once the write returns.
        EXPECT_TRUE(TeamModifyResource(nullptr, path.c_str(), "TEXT", h));
        GlobalFree(h);
        return path;
    }
    fs::path dir_;
};

TEST_F(TeamTextsTest, HoldsVisitorFirstAndHomeSecond)
{
    std::string home = MakeTeam("HOME.TDF", "Home University");
    std::string away = MakeTeam("AWAY.TDF", "Away College");
    TeamTexts* texts = LoadTeamTexts(home.c_str(), away.c_str());
    ASSERT_NE(texts, nullptr);
    EXPECT_STREQ(texts->home->schoolName, "Home University");
    EXPECT_STREQ(texts->visitor->schoolName, "Away College");
    // FreeTeamTexts reports 1 when it frees the pair, and TearDown then shows that it freed every
    // block LoadTeamTexts took.
    EXPECT_EQ(FreeTeamTexts(texts), 1);
}

TEST_F(TeamTextsTest, AMissingTeamFileGivesNoRecordAndLeaksNothing)
{
    std::string home = MakeTeam("HOME.TDF", "Home University");
    std::string missing = (dir_ / "GONE.TDF").string();
    // A missing file on either side, or a null path, gives no record at all; the debug output
    // names the missing file.
    EXPECT_EQ(LoadTeamTexts(home.c_str(), missing.c_str()), nullptr);
    EXPECT_EQ(LoadTeamTexts(missing.c_str(), home.c_str()), nullptr);
    EXPECT_EQ(LoadTeamTexts(nullptr, home.c_str()), nullptr);
    EXPECT_NE(Headless::DebugText().find("GONE.TDF"), std::string::npos);
}

}  // namespace
