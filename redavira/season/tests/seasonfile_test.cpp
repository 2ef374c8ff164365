/*
 * Tests saving and loading the season file. A six-team, four-week schedule is saved, its bytes are
 * checked at fixed offsets, and it is loaded back unchanged. Hand-altered or cut files, a
 * catalogue smaller than the stored season, unopenable paths and random damage must each be
 * refused with one message and leave the season in memory as it was. The fixture's offsets give
 * the layout: a 12-byte header of three words, 196 bytes per team, an 80-byte info block, then 92
 * bytes per game.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "loadseasoncase.h"
#include "plat/crt.h"
#include "season.h"
#include "seasontestkit.h"

namespace {

using seasontest::messages;
using seasontest::SeasonFixture;
using seasontest::SeasonSnapshot;

class SeasonFile : public SeasonFixture {
   protected:
    // A season of the first 6 of 9 catalogue teams over 4 weeks, scheduled.
    void BuildSchedule()
    {
        WriteTeams(9);
        ASSERT_EQ(BuildSeasonTeams(), 1);
        SeasonTeam* teams = nullptr;
        GetSeasonTeams(&teams);
        // Copies all nine catalogue teams so the swap below can reorder them; SetSeasonTeams then
        // takes only the first six.
        std::vector<SeasonTeam> order(teams, teams + 9);
        std::swap(order[0], order[8]);  // team 8 plays, team 0 does not
        SetSeasonTeams(6, order.data());
        SetSeasonWeeks(4);
        SetMaxMeetings(2);
        // A fixed seed keeps the schedule, and so the saved bytes, the same on every run.
        plat_srand(5);
        ASSERT_EQ(ScheduleSeason(GetSeasonInfo(), Weather()), 1);
        // A nonzero current week lets the round trip show that the week is stored and not reset.
        GetSeasonInfo()->currentWeek = 2;
    }
    void Put(std::vector<char>& bytes, size_t at, int32_t value)
    {
        // An ASSERT here leaves only Put, not the test; the caller then writes the file unchanged.
        ASSERT_LE(at + 4, bytes.size());
        std::memcpy(bytes.data() + at, &value, 4);
    }
    // 12 + 196 * 6 = 1188, so the info block starts at 1188 and the games at 1268.
    static constexpr size_t kInfoAt = 12 + 196 * 6;
    static constexpr size_t kGamesAt = kInfoAt + 80;
};

TEST_F(SeasonFile, ASavedSeasonLoadsBackAsItWas)
{
    BuildSchedule();
    ASSERT_EQ(SaveSeason(), 1);
    std::vector<char> bytes = ReadFile(SEASON_FILE);
    // Four weeks of three games each is 12 records, so the file is 1268 + 1104 = 2372 bytes.
    ASSERT_EQ(bytes.size(), kGamesAt + 92 * 4 * 3);
    const int32_t* words = reinterpret_cast<const int32_t*>(bytes.data());
    EXPECT_EQ(words[0], 2);
    EXPECT_EQ(words[1], 4);
    EXPECT_EQ(words[2], 6);
    int32_t info[20];
    std::memcpy(info, bytes.data() + kInfoAt, 80);
    EXPECT_EQ(info[0], 4);
    EXPECT_EQ(info[1], 2);
    EXPECT_EQ(info[2], 6);
    EXPECT_EQ(info[19], 0);  // no address in the file

    const SeasonSnapshot saved = SeasonSnapshot::Take();
    FreeSeasonData();
    ASSERT_EQ(BuildSeasonTeams(), 1);
    ASSERT_EQ(LoadSeason(), 1);
    SeasonSnapshot loaded = SeasonSnapshot::Take();
    EXPECT_EQ(loaded.n, 6);
    EXPECT_EQ(loaded.weeks, 4);
    EXPECT_EQ(loaded.maximum, 2);
    // Only the six playing teams are compared byte for byte; the catalogue's rest follow them in
    // the list.
    EXPECT_EQ(std::memcmp(loaded.teams.data(), saved.teams.data(), 6 * sizeof(SeasonTeam)), 0);
    // The catalogue's other teams follow, each once: team 0 among them.
    EXPECT_EQ(loaded.teams.size(), 9u);
    // Key 0 is expected to be absent from the six playing teams even though the list holds it at a
    // later index.
    EXPECT_EQ(FindSeasonTeam(0), -1);
    EXPECT_EQ(loaded.games.size(), saved.games.size());
    EXPECT_EQ(std::memcmp(loaded.games.data(), saved.games.data(), saved.games.size() * sizeof(SeasonGame)),
              0);
    EXPECT_EQ(loaded.info.currentWeek, 2);
    EXPECT_TRUE(seasontest::SeasonIsSound());
}

// Each file is refused with a box and leaves the season as it was.
TEST_F(SeasonFile, AnUntrustworthyFileIsRefusedAndChangesNothing)
{
    BuildSchedule();
    // The first game played, won 21-14 by the visitor.
    SetSeasonGameResult(&GetSeasonInfo()->games[0], 21, 14);
    ASSERT_EQ(SaveSeason(), 1);
    const std::vector<char> good = ReadFile(SEASON_FILE);
    // Within a 92-byte game record the cases use +4 visitor, +8 home, +12 and +16 the controllers,
    // +20 week, +28 weather, +32 wind, +36 wind direction, +40 winner, +44 loser, +48 and +68 the
    // visitor's and home's scores, and +88 state. The second game starts at kGamesAt + 92.
    struct Case {
        const char* what;
        size_t at;  // a word to change, or the length to cut to
        int32_t value;
        bool cut;
    } cases[] = {
        {"no teams", 8, 0, false},
        {"negative teams", 8, -3, false},
        {"no weeks", 4, 0, false},
        {"21 weeks", 4, 21, false},
        {"no meetings", 0, 0, false},
        {"a key of W", 12, 9, false},
        {"a negative key", 12 + 196, -1, false},
        {"a key twice", 12 + 196, 8, false},
        {"info weeks differ", kInfoAt, 5, false},
        {"info teams differ", kInfoAt + 8, 4, false},
        {"current week past the season", kInfoAt + 4, 4, false},
        {"a game's visitor at W", kGamesAt + 4, 9, false},
        {"a game's home negative", kGamesAt + 92 + 8, -2, false},
        {"a game's week past the season", kGamesAt + 20, 4, false},
        {"a game against a team not in the season", kGamesAt + 8, 0, false},
        {"a visitor's controller of 77", kGamesAt + 12, 77, false},
        {"a home controller of -1", kGamesAt + 92 + 16, -1, false},
        {"weather 1000", kGamesAt + 28, 1000, false},
        {"wind of 26", kGamesAt + 32, 26, false},
        {"wind from a tenth direction", kGamesAt + 92 + 36, 9, false},
        {"a winner of 99", kGamesAt + 40, 99, false},
        {"a loser of -1 with a winner", kGamesAt + 44, -1, false},
        {"a score of 2^31 - 1", kGamesAt + 48, 0x7fffffff, false},
        {"a negative score", kGamesAt + 68 + 8, -5, false},
        {"the loser scoring more", kGamesAt + 68, 28, false},
        {"a tie with a winner", kGamesAt + 68, 21, false},
        {"a state unknown", kGamesAt + 92 + 88, 3, false},
        {"cut in the header", 7, 0, true},
        {"cut in the teams", 12 + 196 * 3 + 5, 0, true},
        {"cut in the info", kInfoAt + 40, 0, true},
        {"cut in the games", kGamesAt + 92 * 5 + 1, 0, true},
    };
    // The season in memory is scheduled again with another seed, so it differs from the file; a
    // refused load that wrote any part of the file would show in the snapshot.
    ResetSeasonData();
    plat_srand(77);
    ASSERT_EQ(ScheduleSeason(GetSeasonInfo(), Weather()), 1);
    const SeasonSnapshot before = SeasonSnapshot::Take();
    for (const Case& c : cases) {
        std::vector<char> bytes = good;
        if (c.cut)
            bytes.resize(c.at);
        else
            Put(bytes, c.at, c.value);
        WriteFile(SEASON_FILE, bytes);
        messages.clear();
        EXPECT_EQ(LoadSeason(), 0) << c.what;
        ASSERT_EQ(messages.size(), 1u) << c.what;
        // rfind at 0 is a prefix test: the caption must come first, followed by the "|" that
        // Record inserts.
        EXPECT_EQ(messages[0].rfind("Problem with Stored Season|", 0), 0u) << c.what << ": " << messages[0];
        EXPECT_TRUE(SeasonSnapshot::Take() == before) << c.what;
    }
}

// The saved season names team 8, but the catalogue is cut to five teams before loading.
TEST_F(SeasonFile, AStoredSeasonOfMoreTeamsThanTheCatalogueGoesToTeamsErr)
{
    BuildSchedule();
    ASSERT_EQ(SaveSeason(), 1);
    FreeSeasonData();
    WriteTeams(5);
    ASSERT_EQ(BuildSeasonTeams(), 1);
    const SeasonSnapshot before = SeasonSnapshot::Take();
    EXPECT_EQ(LoadSeason(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("greater than number of teams in TEAMS.INF"), std::string::npos);
    EXPECT_TRUE(SeasonSnapshot::Take() == before);
    const std::vector<char> err = ReadFile(SEASON_ERROR_FILE);
    // The error file lists the stored season's six teams in their saved order, as "key name"
    // lines.
    EXPECT_EQ(std::string(err.begin(), err.end()),
              "8 Team 8\n1 Team 1\n2 Team 2\n3 Team 3\n4 Team 4\n5 Team 5\n");
}

TEST_F(SeasonFile, AFileThatCannotBeOpenedIsReported)
{
    WriteTeams(4);
    ASSERT_EQ(BuildSeasonTeams(), 1);
    const std::string season = (dir_ / SEASON_FILE).string();
    // No saved season is said as such; a folder at its name is named, for
    // the load and the save alike.
    EXPECT_EQ(LoadSeason(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "YO! -- File Problem!|There is no saved season to load: there is no file named " +
                               season + ".\nA season is saved with Save.");
    messages.clear();
    // A directory at the file's name makes opening fail for both load and save, with a different
    // message from a missing file.
    std::filesystem::create_directories(dir_ / SEASON_FILE);
    EXPECT_EQ(LoadSeason(), 0);
    EXPECT_EQ(SaveSeason(), 0);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"YO! -- File Problem!|Could not open file named " + season +
                                            ": a folder stands at that name",
                                        "YO! -- File Problem!|Could not open file named " + season +
                                            ": a folder stands at that name\nSeason was not saved"}));
    std::filesystem::remove(dir_ / SEASON_FILE);

    messages.clear();
    const std::string gone = (dir_ / "gone").string();
    // A data folder that does not exist makes the save fail on its path, named in full in the
    // message.
    SetSeasonDataDir(gone.c_str());
    EXPECT_EQ(SaveSeason(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "YO! -- File Problem!|Could not open file named " + gone +
                               "/season.bin: the file or its folder is missing\nSeason was not saved");
}

// Random damage to a good file: whatever is taken is sound, whatever is
// refused leaves the season alone.
TEST_F(SeasonFile, DamagedFilesNeverHurtTheSeason)
{
    BuildSchedule();
    ASSERT_EQ(SaveSeason(), 1);
    const std::vector<char> good = ReadFile(SEASON_FILE);
    // A fixed seed makes the 300 damaged files the same on every run.
    std::mt19937 rng(11);
    auto write = [this](const uint8_t* data, size_t size) {
        WriteFile(SEASON_FILE, std::vector<char>(data, data + size));
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<char> bytes = good;
        // One to four changes per round, each a cut at a random point or one random byte.
        const int changes = 1 + int(rng() % 4);
        for (int i = 0; i < changes; ++i) {
            const size_t at = rng() % bytes.size();
            if (rng() % 3 == 0)
                bytes.resize(at);
            else
                bytes[at] = char(rng());
            // An empty file stops the round, since rng() % bytes.size() would then divide by zero.
            if (bytes.empty()) break;
        }
        // The damaged bytes go to the shared load case together with a callback that writes them
        // as the season file.
        ASSERT_TRUE(seasontest::RunLoadSeasonCase(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                  bytes.size(), write))
            << "round " << round;
    }
}

}  // namespace
