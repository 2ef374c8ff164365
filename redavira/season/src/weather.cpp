// The weather of a game from its home stadium's climate zone.
#include "weather.h"

#include <algorithm>

#include "plat/crt.h"
#include "quorvex32.h"
#include "season.h"
#include "teamdata.h"

namespace {

// Returns a pointer to the executable's RCDATA resource with the given id. It returns null when
// that resource is missing, holds fewer than bytes bytes, or fails to load. Nothing is unlocked or
// freed afterwards, because resource data belongs to the loaded module.
const void* FindProgramData(int id, DWORD bytes)
{
    HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(id), RT_RCDATA);
    if (!res || SizeofResource(nullptr, res) < bytes) return nullptr;
    HGLOBAL data = LoadResource(nullptr, res);
    return data ? LockResource(data) : nullptr;
}

}  // namespace

void PickWeather(WeatherRecord* weather, const int16_t* table, int week, int zone)
{
    if (!weather) return;
    // Each period spans four weeks, so week 9 gives period 2, and weeks past the table's end fall
    // into its last period.
    const int period = std::clamp(week / 4, 0, WEATHER_PERIODS - 1);
    // The table holds four chances for each period, with WEATHER_PERIODS periods for each zone, so
    // a row sits at zone * WEATHER_PERIODS * 4 + period * 4.
    const int16_t* chances =
        table ? table + ClampClimateZone(zone) * WEATHER_PERIODS * 4 + period * 4 : nullptr;
    // r is walked down through the chances as a cumulative draw. With chances 50 and 30 and r =
    // 65, the first test fails, r drops to 15, and type 1 is chosen. If r outlasts all four
    // chances, or there is no table, the type stays WEATHER_SUN.
    int r = plat_rand() % 100;
    weather->type = WEATHER_SUN;
    for (int i = 0; chances && i < 4; ++i) {
        if (r < chances[i]) {
            weather->type = i;
            break;
        }
        r -= chances[i];
    }
    weather->windDirection = plat_rand() % 9;
    // A calm wind gets speed 0; any other direction draws a speed from 0 to 19.
    weather->windSpeed = weather->windDirection == WIND_CALM ? 0 : plat_rand() % 20;
}

int ClampClimateZone(int zone)
{
    return std::clamp(zone, 0, CLIMATE_ZONES - 1);
}

int ReadTeamClimateZone(const char* teamDataFile)
{
    int zone = 0;
    // The zone stays 0 when there is no file name or the "STAD" chunk cannot be fetched.
    if (HGLOBAL chunk = teamDataFile ? TeamFetchChunk(nullptr, teamDataFile, "STAD") : nullptr) {
        // The chunk must be at least as large as the struct before any field of it is read.
        if (GlobalSize(chunk) >= sizeof(StadiumChunk)) {
            if (auto* stadium = static_cast<const StadiumChunk*>(GlobalLock(chunk))) {
                zone = stadium->climateZone;
                GlobalUnlock(chunk);
            }
        }
        // The chunk is freed whether or not the lock succeeded.
        GlobalFree(chunk);
    }
    // An edited or foreign "STAD" may hold any number; the weather table has seven zones.
    return ClampClimateZone(zone);
}

int GetTeamClimateZone(int seasonTeam)
{
    SeasonTeam* teams = nullptr;
    int n = GetSeasonTeams(&teams);
    if (!teams) {
        // The season's team list is built on demand; if building fails, zone 0 is used.
        if (!BuildSeasonTeams()) return 0;
        n = GetSeasonTeams(&teams);
    }
    if (!teams || seasonTeam < 0 || seasonTeam >= n) return 0;
    return ReadTeamClimateZone(teams[seasonTeam].teamDataFile);
}

void PickGameWeather(HWND dialog, WeatherRecord* weather, const char* homeTeamFile)
{
    if (!weather) return;
    if (const int16_t* table = LoadWeatherTable()) {
        // Weeks 0 to 15 cover weather periods 0 to 3 only.
        const int week = plat_rand() % 16;
        PickWeather(weather, table, week, ReadTeamClimateZone(homeTeamFile));
    } else {
        *weather = {WEATHER_SUN, 5, 0};
    }
    // The dialog is optional; without it the record is filled in but shown nowhere.
    if (!dialog) return;
    SendDlgItemMessage(dialog, IDC_WIND_SPEED, CWM_SETVALUE, WPARAM(weather->windSpeed), 0);
    SendDlgItemMessage(dialog, IDC_WIND_DIRECTION, CB_SETCURSEL, WPARAM(weather->windDirection), 0);
    SendDlgItemMessage(dialog, IDC_WEATHER_TYPE, CB_SETCURSEL, WPARAM(weather->type), 0);
}

const int16_t* LoadWeatherTable()
{
    return static_cast<const int16_t*>(FindProgramData(WEATHER_TABLE_ID, WEATHER_TABLE_BYTES));
}

const StateClimate* LoadStateTable(int* count)
{
    auto* states = static_cast<const StateClimate*>(
        FindProgramData(STATE_TABLE_ID, STATE_TABLE_STATES * sizeof(StateClimate)));
    // The count is 0 when the table is missing, so callers can loop on it without checking the
    // pointer.
    if (count) *count = states ? STATE_TABLE_STATES : 0;
    return states;
}
