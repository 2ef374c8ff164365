/*
 * Tests the weather tables and draws: the chance table, read as 48 values per climate zone with
 * four chances per period, the 51-entry state table, PickWeather's draws under a fixed seed, how
 * out-of-range zones and weeks are clamped, and reading a team's zone from its stadium chunk.
 * Draws that are compared byte for byte are each preceded by the same plat_srand seed, so both
 * calls use the same random numbers.
 */
#include "weather.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "plat/crt.h"
#include "teamdata.h"

namespace {

TEST(WeatherTables, HoldTheChancesAndStatesAsTabled)
{
    const int16_t* table = LoadWeatherTable();
    ASSERT_NE(table, nullptr);
    auto chances = [table](int zone, int period) {
        // Zone 2, period 4 starts at 2*48 + 4*4 = 112; the four values are joined with "/" so one
        // string compares the whole period.
        const int16_t* c = table + zone * 48 + period * 4;
        return std::to_string(c[0]) + "/" + std::to_string(c[1]) + "/" + std::to_string(c[2]) + "/" +
               std::to_string(c[3]);
    };
    EXPECT_EQ(chances(0, 0), "36/36/28/0");
    EXPECT_EQ(chances(2, 4), "42/24/16/18");
    EXPECT_EQ(chances(3, 7), "51/24/19/6");
    EXPECT_EQ(chances(5, 11), "56/23/21/0");
    EXPECT_EQ(chances(6, 4), "41/22/37/0");
    for (int z = 0; z < CLIMATE_ZONES; ++z)
        for (int p = 0; p < WEATHER_PERIODS; ++p) {
            const int16_t* c = table + z * 48 + p * 4;
            // Each period's four chances must add up to 100, so every draw lands in some weather
            // type.
            EXPECT_EQ(c[0] + c[1] + c[2] + c[3], 100) << z << " " << p;
        }

    int count = 0;
    const StateClimate* states = LoadStateTable(&count);
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(count, 51);
    EXPECT_EQ(states[0].zone, 6);
    // Compares 16 bytes, so the name must be "Alabama" followed by zero bytes, not just a matching
    // C string.
    EXPECT_EQ(std::memcmp(states[0].name, "Alabama\0        ", 16), 0);
    EXPECT_STREQ(states[47].name, "Washington DC");
    EXPECT_EQ(states[47].zone, 3);
    EXPECT_STREQ(states[50].name, "Wyoming");
    EXPECT_EQ(states[50].zone, 5);
    EXPECT_STREQ(states[36].name, "Oregon");
    EXPECT_EQ(states[36].zone, 0);
}

TEST(PickWeather, DrawsOnlyWhatTheZoneAllowsAndCalmHasNoWind)
{
    const int16_t* table = LoadWeatherTable();
    ASSERT_NE(table, nullptr);
    plat_srand(1);
    int seen[4] = {};
    for (int i = 0; i < 4000; ++i) {
        WeatherRecord w{};
        // The week cycles through 0..47, which also reaches weeks past the table's last period,
        // while the zone stays at 6.
        PickWeather(&w, table, i % 48, 6);
        ASSERT_GE(w.type, 0);
        ASSERT_LT(w.type, 4);
        ++seen[w.type];
        ASSERT_GE(w.windDirection, 0);
        ASSERT_LE(w.windDirection, WIND_CALM);
        if (w.windDirection == WIND_CALM)
            EXPECT_EQ(w.windSpeed, 0);
        else
            EXPECT_LT(w.windSpeed, 20);
    }
    EXPECT_EQ(seen[WEATHER_SNOW], 0);  // zone 6 has no snow
    EXPECT_GT(seen[WEATHER_RAIN], 0);
}

// A zone read from a team's stadium may be anything: it is brought to the
// table's nearest zone, and a week past the table to its last period.
TEST(PickWeather, ZonesAndWeeksOutsideTheTableTakeItsEnds)
{
    const int16_t* table = LoadWeatherTable();
    ASSERT_NE(table, nullptr);
    struct Case {
        int zone, week, sameZone, sameWeek;
    } cases[] = {{99, 5, 6, 5}, {-4, 5, 0, 5}, {3, 400, 3, 44}, {2, -9, 2, 0}};
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed < 40; ++seed) {
            WeatherRecord a{}, b{};
            plat_srand(seed);
            PickWeather(&a, table, c.week, c.zone);
            plat_srand(seed);
            PickWeather(&b, table, c.sameWeek, c.sameZone);
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << c.zone << " " << c.week;
        }
    }
    EXPECT_EQ(ClampClimateZone(7), 6);
    EXPECT_EQ(ClampClimateZone(-1), 0);
    EXPECT_EQ(ClampClimateZone(4), 4);
}

TEST(PickGameWeather, WithoutATeamFileTakesZoneZero)
{
    WeatherRecord w{};
    plat_srand(3);
    PickGameWeather(nullptr, &w, "NOSUCH.TDF");
    WeatherRecord expected{};
    plat_srand(3);
    // The expected record assumes PickGameWeather first draws its week as plat_rand() % 16 and
    // then picks for zone 0; the memcmp holds only if the order of the draws matches.
    const int week = plat_rand() % 16;
    PickWeather(&expected, LoadWeatherTable(), week, 0);
    EXPECT_EQ(std::memcmp(&w, &expected, sizeof w), 0);
}

// The zone comes from the team's stadium, and a zone the weather table does
// not hold is brought into it rather than read past the table's end.
TEST(ClimateZone, ComesFromTheStadiumAndStaysInTheTable)
{
    const std::filesystem::path data = SEASON_DATA_DIR;
    ASSERT_TRUE(std::filesystem::exists(data / "DELLACRT.TDF"));
    EXPECT_EQ(ReadTeamClimateZone((data / "DELLACRT.TDF").c_str()), 6);  // Alabama
    EXPECT_EQ(ReadTeamClimateZone((data / "CEDARWCK.TDF").c_str()), 0);  // Oregon
    EXPECT_EQ(ReadTeamClimateZone((data / "MESQUIVA.TDF").c_str()), 1);  // Texas

    // The test edits a copy so the data directory's team file stays unchanged; the process id
    // keeps parallel runs apart.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("zone_" + std::to_string(::getpid()) + ".TDF");
    std::filesystem::copy_file(data / "DELLACRT.TDF", copy,
                               std::filesystem::copy_options::overwrite_existing);
    for (auto [stored, want] : {std::pair{99, 6}, std::pair{-3, 0}, std::pair{7, 6}, std::pair{4, 4}}) {
        // Each round rewrites the stadium chunk's climateZone and saves it, so the read-back must
        // clamp 99 and 7 to 6 and -3 to 0.
        HGLOBAL chunk = TeamFetchChunk(nullptr, copy.c_str(), "STAD");
        ASSERT_NE(chunk, nullptr);
        static_cast<StadiumChunk*>(GlobalLock(chunk))->climateZone = stored;
        GlobalUnlock(chunk);
        ASSERT_TRUE(TeamModifyResource(nullptr, copy.c_str(), "STAD", chunk));
        GlobalFree(chunk);
        EXPECT_EQ(ReadTeamClimateZone(copy.c_str()), want) << stored;
    }
    std::filesystem::remove(copy);
    // A team file that cannot be read yields zone 0.
    EXPECT_EQ(ReadTeamClimateZone((data / "NOSUCH.TDF").c_str()), 0);
}

}  // namespace
