/*
 * Tests the season scheduler through the season module's functions alone. Each test writes a team
 * catalogue with the fixture's WriteTeams, builds the season teams, sets the weeks, the meeting
 * limit and any specific matchups, seeds plat_srand and calls ScheduleSeason. It then checks
 * either the games array or the single message recorded in seasontest::messages. ScheduleSeason
 * returns 1 with games, or 0 with one "caption|text" message and no games. Most checks repeat over
 * many seeds, so a rule must hold for every random draw, not just a lucky one.
 */
#include "season.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "plat/crt.h"
#include "plat/headless.h"
#include "seasonenv.h"
#include "seasontestkit.h"

namespace fs = std::filesystem;

namespace {

using seasontest::messages;
using seasontest::SeasonFixture;

// maximum is how often one pair may meet in total, counting both home/away orders.
struct ScheduleCase {
    int teams, weeks, maximum;
};

// Printed (in the test's name, too) by its figures: the bytes GoogleTest
// prints otherwise change from build to build.
void PrintTo(const ScheduleCase& c, std::ostream* os)
{
    *os << c.teams << " teams, " << c.weeks << " weeks, at most " << c.maximum;
}

// Every game's teams are season teams of the week; nobody plays twice in a
// week and no pair meets more often than allowed.
void ExpectSoundSchedule(const ScheduleCase& c, unsigned seed)
{
    // Games are laid out week by week, perWeek slots each, so slot s of a week is games[week *
    // perWeek + s]; with an odd count one team rests, e.g. 9 teams give 4 games a week.
    const SeasonInfo* info = GetSeasonInfo();
    ASSERT_NE(info->games, nullptr);
    ASSERT_EQ(info->weeks, c.weeks);
    ASSERT_EQ(info->teams, c.teams);
    const int perWeek = GetGamesPerWeek(info);
    ASSERT_EQ(perWeek, c.teams / 2);
    const size_t w = static_cast<size_t>(GetTeamListCount());
    // Indexed by team key and sized to the whole catalogue, so a key at or beyond GetTeamListCount
    // would fall outside it.
    std::vector<std::vector<int>> met(w, std::vector<int>(w));
    for (int week = 0; week < c.weeks; ++week) {
        std::set<int> playing;
        for (int s = 0; s < perWeek; ++s) {
            const SeasonGame& g = info->games[week * perWeek + s];
            ASSERT_EQ(g.week, week) << "seed " << seed;
            ASSERT_TRUE(IsSeasonTeam(g.visitor) && IsSeasonTeam(g.home)) << "seed " << seed;
            ASSERT_TRUE(playing.insert(g.visitor).second) << "seed " << seed << " week " << week;
            ASSERT_TRUE(playing.insert(g.home).second) << "seed " << seed << " week " << week;
            // Only the visitor-at-home cell is bumped, but the sum of both orders is checked. With
            // maximum 1, A at B followed later by B at A gives 0+1 and then 1+1=2, so it fails.
            ASSERT_LE(++met[size_t(g.visitor)][size_t(g.home)] + met[size_t(g.home)][size_t(g.visitor)],
                      c.maximum)
                << "seed " << seed;
            // Freshly scheduled games carry controller 2 on both sides and state 0; the played
            // state is set only by recording a result.
            EXPECT_EQ(g.visitorController, 2);
            EXPECT_EQ(g.homeController, 2);
            EXPECT_EQ(g.state, 0);
        }
    }
}

class Schedule : public SeasonFixture, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(Schedule, EveryTeamPlaysOnceAWeekAndNoPairMeetsTooOften)
{
    const ScheduleCase c = GetParam();
    WriteTeams(c.teams);
    ASSERT_EQ(BuildSeasonTeams(), 1);
    SetSeasonWeeks(c.weeks);
    SetMaxMeetings(c.maximum);
    // Re-seeding before each run makes a failure reproducible from the seed named in its message.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        plat_srand(seed);
        ASSERT_EQ(ScheduleSeason(GetSeasonInfo(), Weather()), 1) << "seed " << seed;
        ExpectSoundSchedule(c, seed);
        // An ASSERT inside ExpectSoundSchedule returns only from that helper; this check stops the
        // seed loop after it.
        if (HasFatalFailure()) return;
    }
    // GoogleTest evaluates the streamed text only on failure, so front() is never reached on an
    // empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The name generator turns {9, 8, 1} into "9teams8weeks1max".
INSTANTIATE_TEST_SUITE_P(Seasons, Schedule,
                         ::testing::Values(ScheduleCase{9, 8, 1}, ScheduleCase{8, 7, 1},
                                           ScheduleCase{10, 9, 1}, ScheduleCase{7, 7, 1},
                                           ScheduleCase{4, 6, 2}, ScheduleCase{2, 3, 3},
                                           ScheduleCase{16, 20, 2}, ScheduleCase{32, 12, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.teams) + "teams" +
                                    std::to_string(info.param.weeks) + "weeks" +
                                    std::to_string(info.param.maximum) + "max";
                         });

TEST_F(SeasonFixture, WithAnOddCountEveryTeamRestsAtMostOnce)
{
    WriteTeams(9);
    ASSERT_EQ(BuildSeasonTeams(), 1);
    for (unsigned seed = 1; seed <= 50; ++seed) {
        plat_srand(seed);
        ASSERT_EQ(ScheduleSeason(GetSeasonInfo(), Weather()), 1);
        std::vector<int> played(9, 0);
        const SeasonInfo* info = GetSeasonInfo();
        for (int i = 0; i < GetSeasonGameCount(info); ++i) {
            // Counts each team's appearances on either side across the whole season; a floor of 7
            // for each of the nine is what the test's name calls resting at most once.
            ++played[size_t(info->games[i].visitor)];
            ++played[size_t(info->games[i].home)];
        }
        for (int k = 0; k < 9; ++k) EXPECT_GE(played[size_t(k)], 7) << "team " << k << " seed " << seed;
    }
}

TEST_F(SeasonFixture, TooFewTeamsAreRefusedWithTheReason)
{
    struct Case {
        int teams, weeks, maximum;
        const char* text;
    } cases[] = {
        {7, 8, 1,
         "With 8 weeks in a season, and teams limited to playing each\nother 1 time, you need more teams"},
        {7, 20, 2, "other 2 times, you need more teams"},
        {1, 1, 10, "With 1 weeks"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's teams and schedule, so each refusal is judged on its own
        // configuration.
        FreeSeasonData();
        WriteTeams(c.teams);
        ASSERT_EQ(BuildSeasonTeams(), 1);
        SetSeasonWeeks(c.weeks);
        SetMaxMeetings(c.maximum);
        messages.clear();
        EXPECT_EQ(ScheduleSeason(GetSeasonInfo(), Weather()), 0);
        ASSERT_EQ(messages.size(), 1u);
        // The part before '|' is the box's caption and the rest its text.
        EXPECT_NE(messages[0].find("YO! -- Not Enough Teams|"), std::string::npos);
        EXPECT_NE(messages[0].find(c.text), std::string::npos) << messages[0];
        // A refused schedule leaves no games behind.
        EXPECT_EQ(GetSeasonInfo()->games, nullptr);
    }
}

TEST_F(SeasonFixture, ASpecificMatchupKeepsItsWeekHomeAndVisitor)
{
    WriteTeams(8);
    ASSERT_EQ(BuildSeasonTeams(), 1);
    SetSeasonWeeks(7);
    SeasonMatchup* list = nullptr;
    // Returns the current count and hands out the list's storage; entries written into it take
    // effect once SetSpecificMatchupCount sets how many there are.
    EXPECT_EQ(CollectSpecificMatchups(&list), 0);
    ASSERT_NE(list, nullptr);
    // Team 1 at home three times: balancing must turn other games around, never these.
    list[0] = {0, 1, 2};
    list[1] = {2, 1, 5};
    list[2] = {3, 1, 6};
    SetSpecificMatchupCount(3);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        plat_srand(seed);
        ASSERT_EQ(ScheduleSeason(GetSeasonInfo(), Weather()), 1);
        ExpectSoundSchedule({8, 7, 1}, seed);
        const SeasonInfo* info = GetSeasonInfo();
        std::vector<SeasonMatchup> found;
        for (int i = 0; i < GetSeasonGameCount(info); ++i)
            if (info->games[i].specific)
                found.push_back({info->games[i].visitor, info->games[i].home, info->games[i].week});
        ASSERT_EQ(found.size(), 3u);
        // Games run in week order, so the found matchups come out in weeks 2, 5, 6, the same order
        // as the list; memcmp then checks visitor, home and week together.
        EXPECT_EQ(std::memcmp(found.data(), list, sizeof(SeasonMatchup) * 3), 0) << "seed " << seed;
    }
    // After scheduling, the three matchups are still counted, so the scheduler kept the list as it
    // was given.
    EXPECT_EQ(CollectSpecificMatchups(&list), 3);
}

TEST_F(SeasonFixture, MatchupsThatCannotBeScheduledAreRefused)
{
    WriteTeams(6);
    ASSERT_EQ(BuildSeasonTeams(), 1);
    SetSeasonWeeks(4);
    SeasonMatchup* list = nullptr;
    CollectSpecificMatchups(&list);
    const std::vector<std::vector<SeasonMatchup>> cases = {
        {{0, 1, 1}, {2, 0, 1}},  // team 0 twice in a week
        {{0, 1, 4}},             // after the last week
        {{0, 9, 0}},             // not a season team
        {{0, 1, 2}, {2, 3, 1}},  // out of week order
        {{4, 4, 0}},             // a team against itself
    };
    for (const auto& c : cases) {
        // Only the first c.size() entries are overwritten, and the count set next hides whatever a
        // longer earlier case left behind.
        std::copy(c.begin(), c.end(), list);
        SetSpecificMatchupCount(int(c.size()));
        messages.clear();
        EXPECT_EQ(ScheduleSeason(GetSeasonInfo(), Weather()), 0);
        ASSERT_EQ(messages.size(), 1u);
        // rfind with position 0 returns 0 only when the message begins with the caption.
        EXPECT_EQ(messages[0].rfind("YO! -- Bad Matchups|", 0), 0u) << messages[0];
    }
}

// A pair forced together twice with a maximum of one leaves the other two
// teams to meet twice as well, which no repair can mend: the generator gives
// up after its restarts instead of looping for ever.
TEST_F(SeasonFixture, AnUnrepairableWeekEndsWithAMessage)
{
    WriteTeams(4);
    ASSERT_EQ(BuildSeasonTeams(), 1);
    SetSeasonWeeks(3);
    SeasonMatchup* list = nullptr;
    CollectSpecificMatchups(&list);
    // Teams 0 and 1 meet in weeks 0 and 2 of three, so teams 2 and 3 must also meet in both of
    // those weeks.
    list[0] = {0, 1, 0};
    list[1] = {1, 0, 2};
    SetSpecificMatchupCount(2);
    plat_srand(3);
    EXPECT_EQ(ScheduleSeason(GetSeasonInfo(), Weather()), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("YO! -- No Schedule|", 0), 0u) << messages[0];
    EXPECT_EQ(GetSeasonInfo()->games, nullptr);
}

TEST_F(SeasonFixture, FindWeekOpponentAndCurrentWeekReadTheGames)
{
    WriteTeams(6);
    ASSERT_EQ(BuildSeasonTeams(), 1);
    SetSeasonWeeks(3);
    plat_srand(9);
    ASSERT_EQ(ScheduleSeason(GetSeasonInfo(), Weather()), 1);
    SeasonInfo* info = GetSeasonInfo();
    SeasonGame* game = nullptr;
    // Six teams give three games a week, so index 3 is week 1's first game and index 4 its second.
    const SeasonGame& g = info->games[4];  // week 1, second game
    EXPECT_EQ(FindWeekOpponent(g.home, info->games, &game, 1, 0), g.visitor);
    EXPECT_EQ(game, &info->games[4]);
    // An unknown team yields -1 and resets the game pointer to null.
    EXPECT_EQ(FindWeekOpponent(99, info->games, &game, 1, 0), -1);
    EXPECT_EQ(game, nullptr);

    // The week in progress: that of the first game not played, the last
    // week once all are.
    EXPECT_EQ(GetCurrentSeasonWeek(info), 0);
    for (int i = 0; i < 3; ++i) info->games[i].state = SEASON_GAME_PLAYED;
    EXPECT_EQ(GetCurrentSeasonWeek(info), 1);
    // Games 3 and 4 played still leave game 5 of week 1 unplayed, so the week stays 1.
    for (int i = 3; i < 5; ++i) info->games[i].state = SEASON_GAME_PLAYED;
    EXPECT_EQ(GetCurrentSeasonWeek(info), 1);
    for (int i = 5; i < GetSeasonGameCount(info); ++i) info->games[i].state = SEASON_GAME_PLAYED;
    EXPECT_EQ(GetCurrentSeasonWeek(info), 2);
}

TEST_F(SeasonFixture, SeasonTeamsTakeTheirFilesAndStatistics)
{
    WriteTeams(3);
    ASSERT_EQ(BuildSeasonTeams(), 1);
    SeasonTeam* teams = nullptr;
    ASSERT_EQ(GetSeasonTeams(&teams), 3);
    EXPECT_EQ(GetTeamListCount(), 3);
    EXPECT_STREQ(teams[1].name, "Team 1");
    EXPECT_STREQ(teams[1].teamDataFile, "TEAM1.TDF");
    EXPECT_STREQ(teams[1].coach, "COACH1.CPF");
    // Team 2 lists no playbook: the season default.
    EXPECT_STREQ(teams[2].playbook, "Korvenda.PBK");
    // 2 * 60.5 + 61 - 4 is 178, the same value expected in statistic[19].
    EXPECT_EQ(teams[2].statistic[0], int(2 * 60.5 + 61 - 4));
    EXPECT_EQ(teams[2].statistic[19], 178);
    EXPECT_EQ(GetMaxSeasonMatchups(), 6);
}

}  // namespace
