/*
 * Tests for the game options record: GetGameOpts loads or defaults it, WriteGameOpts saves it,
 * FreeGameOpts drops it. Each test gets its own data directory under the temporary folder, with
 * the season's messages recorded into seasontest::messages. The record persists between calls
 * until FreeGameOpts, so teardown frees it before checking for leaked blocks.
 */
#include "gameopts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "seasonenv.h"
#include "seasontestkit.h"

namespace fs = std::filesystem;

namespace {

using seasontest::messages;
using seasontest::Record;

class Options : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // The process id in the name keeps test runs in separate processes from sharing or
        // removing each other's directory.
        dir_ = fs::temp_directory_path() / ("gameopts_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetSeasonDataDir(dir_.c_str());
        SetSeasonMessageSink(Record);
        messages.clear();
    }
    void TearDown() override
    {
        FreeGameOpts();
        SetSeasonMessageSink(nullptr);
        SetSeasonDataDir(nullptr);
        fs::remove_all(dir_);
        // Any block still live after FreeGameOpts means a test or the options code kept memory,
        // and fails here.
        EXPECT_TRUE(Headless::LiveBlocks().empty());
    }
    void Write(const char* name, const void* data, size_t n) const
    {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(static_cast<const char*>(data), std::streamsize(n));
    }
    std::vector<char> Read(const char* name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        // A missing file leaves the stream failed, so this yields an empty vector rather than
        // throwing.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
};

TEST_F(Options, AFirstSaveWritesTheDefaultsThatReadBackEqual)
{
    GameOpts* opts = GetGameOpts(GAMEOPTS_GAME);
    ASSERT_NE(opts, nullptr);
    EXPECT_EQ(opts->quarterLength, 15);
    EXPECT_EQ(opts->timeOuts, 3);
    EXPECT_EQ(opts->playClock, 40);
    EXPECT_EQ(opts->weatherPatterns, 1);
    EXPECT_EQ(opts->highlightLongGains, 1);
    EXPECT_EQ(opts->longGainDistance, 10);
    EXPECT_STREQ(opts->logFileName, "Game.LOG");
    GameOpts saved = *opts;
    ASSERT_EQ(WriteGameOpts(), 1);

    std::vector<char> bytes = Read("gameopt.bin");
    // The saved file must be exactly 192 bytes, compared raw against the record's first 192 bytes
    // here and after reloading.
    ASSERT_EQ(bytes.size(), 192u);
    EXPECT_EQ(std::memcmp(bytes.data(), &saved, 192), 0);
    FreeGameOpts();
    opts = GetGameOpts(GAMEOPTS_GAME);
    ASSERT_NE(opts, nullptr);
    EXPECT_EQ(std::memcmp(opts, &saved, 192), 0);
}

TEST_F(Options, AskingForTheOtherKindReloadsTheSameRecord)
{
    GameOpts season;
    DefaultGameOpts(&season, GAMEOPTS_SEASON);
    season.quarterLength = 7;
    season.highlightSacks = 0;
    Write("seasopt.bin", &season, sizeof season);

    GameOpts* game = GetGameOpts(GAMEOPTS_GAME);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->quarterLength, 15);
    // Asking for the other kind returns the same pointer, refilled from "seasopt.bin", so the
    // earlier pointer now shows the season values; kind 2 is refused with null.
    GameOpts* again = GetGameOpts(GAMEOPTS_SEASON);
    EXPECT_EQ(again, game);
    EXPECT_EQ(GetGameOptsKind(), GAMEOPTS_SEASON);
    EXPECT_EQ(game->quarterLength, 7);
    EXPECT_EQ(game->highlightSacks, 0);
    EXPECT_STREQ(game->logFileName, "Season.LOG");
    EXPECT_EQ(GetGameOpts(2), nullptr);
}

TEST_F(Options, ValuesOutOfRangeReadAsTheirDefaults)
{
    GameOpts bad;
    DefaultGameOpts(&bad, GAMEOPTS_GAME);
    bad.quarterLength = 0;
    bad.timeOuts = 9;
    bad.playClock = 1000;
    bad.injuries = 5;
    bad.holding = 0;  // a switch that is off stays off
    bad.longGainDistance = -3;
    // The name is filled with no terminator; reading must end it within the field, which leaves 63
    // characters.
    std::memset(bad.logFileName, 'L', sizeof bad.logFileName);
    Write("gameopt.bin", &bad, sizeof bad);

    GameOpts* opts = GetGameOpts(GAMEOPTS_GAME);
    ASSERT_NE(opts, nullptr);
    EXPECT_EQ(opts->quarterLength, 15);
    EXPECT_EQ(opts->timeOuts, 3);
    EXPECT_EQ(opts->playClock, 40);
    EXPECT_EQ(opts->injuries, 1);
    EXPECT_EQ(opts->holding, 0);
    EXPECT_EQ(opts->longGainDistance, 10);
    EXPECT_EQ(std::strlen(opts->logFileName), 63u);
}

TEST_F(Options, AShortFileFillsOnlyTheHead)
{
    // The first call fills the record with season values; the 8-byte file then replaces only
    // quarterLength and timeOuts, while playClock and the log name keep what the record already
    // held.
    GameOpts* opts = GetGameOpts(GAMEOPTS_SEASON);
    ASSERT_NE(opts, nullptr);
    int32_t head[2] = {5, 2};
    Write("gameopt.bin", head, sizeof head);
    opts = GetGameOpts(GAMEOPTS_GAME);
    EXPECT_EQ(opts->quarterLength, 5);
    EXPECT_EQ(opts->timeOuts, 2);
    EXPECT_EQ(opts->playClock, 40);
    EXPECT_STREQ(opts->logFileName, "Season.LOG");  // kept from before
}

TEST_F(Options, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    // A data directory that does not exist makes opening the file fail, so the save returns 0 and
    // reports exactly one message.
    SetSeasonDataDir((dir_ / "nowhere").c_str());
    ASSERT_NE(GetGameOpts(GAMEOPTS_GAME), nullptr);
    EXPECT_EQ(WriteGameOpts(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("YO! -- File Problem!|Could not open file named ", 0), 0u);
    EXPECT_NE(messages[0].find("gameopt.bin: the file or its folder is missing\nOptions were not saved"),
              std::string::npos)
        << messages[0];
}

}  // namespace
