// A game's weather, drawn from chances by climate zone and time of year. The
// weather table (RCDATA 200) holds, for 7 climate zones and 12 periods of four
// weeks, the int16 chances in percent of sun, clouds, rain and snow; the state
// table (RCDATA 201) gives each state's climate zone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/windows.h"

#pragma pack(push, 1)
// The weather words of a game set-up and of a season game.
struct WeatherRecord {
    int32_t type;  // WEATHER_SUN .. WEATHER_SNOW
    int32_t windSpeed;
    int32_t windDirection;  // 0-7 from north clockwise, WIND_CALM
};
static_assert(sizeof(WeatherRecord) == 12);

// One record of the state table.
struct StateClimate {
    int16_t zone;
    char name[16];  // NUL-terminated, blank-padded
};
static_assert(sizeof(StateClimate) == 18);
#pragma pack(pop)

#define WEATHER_SUN 0
#define WEATHER_CLOUDS 1
#define WEATHER_RAIN 2
#define WEATHER_SNOW 3
#define WIND_CALM 8
#define WIND_SPEED_MAX 25  // the set-up's wind spin

// The weather boxes of the set-up dialogs.
#define IDC_WEATHER_TYPE 2022
#define IDC_WIND_SPEED 2023
#define IDC_WIND_DIRECTION 2024

#define CLIMATE_ZONES 7
#define WEATHER_PERIODS 12
#define WEATHER_TABLE_ID 200
#define WEATHER_TABLE_BYTES (CLIMATE_ZONES * WEATHER_PERIODS * 4 * 2)
#define STATE_TABLE_ID 201
#define STATE_TABLE_STATES 51

// Draws the type from the chances of the zone and the week's period, then the
// wind. A zone or period outside the table is brought to its nearest end.
void PickWeather(WeatherRecord* weather, const int16_t* table, int week, int zone);

// A "STAD" climate zone brought into 0-6.
int ClampClimateZone(int zone);
// The climate zone of a team data file's "STAD" chunk, 0 without one.
int ReadTeamClimateZone(const char* teamDataFile);
// The climate zone of that season team's data file; builds the season teams
// first when there are none. 0 for an index outside the season teams.
int GetTeamClimateZone(int seasonTeam);

// A set-up's weather for its home team: the team's climate zone and a random
// week of the first four periods; sun, wind 5 from the north without the
// weather table. Shown in the dialog's wind speed spin 2023, direction combo
// box 2024 and weather combo box 2022 (a calm direction selects nothing).
void PickGameWeather(HWND dialog, WeatherRecord* weather, const char* homeTeamFile);

// The program's weather table, NULL when the resource is missing or short.
const int16_t* LoadWeatherTable();
// The program's state table and its record count through the pointer, NULL
// when missing or short.
const StateClimate* LoadStateTable(int* count);
