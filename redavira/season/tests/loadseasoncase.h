// One "season.bin" of arbitrary bytes loaded over a built season, shared by
// the season file tests and the fuzz target: a file that is refused must
// leave the season exactly as it was, and one that is taken must give a
// season whose every key and count the screens may trust.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "season.h"

namespace seasontest {

struct SeasonSnapshot {
    int n = 0, weeks = 0, maximum = 0;
    std::vector<SeasonTeam> teams;
    SeasonInfo info{};
    std::vector<SeasonGame> games;

    static SeasonSnapshot Take()
    {
        SeasonSnapshot s;
        SeasonTeam* teams = nullptr;
        s.n = GetSeasonTeams(&teams);
        if (teams) s.teams.assign(teams, teams + GetTeamListCount());
        s.weeks = GetSeasonWeeks();
        s.maximum = GetMaxMeetings();
        s.info = *GetSeasonInfo();
        if (s.info.games) s.games.assign(s.info.games, s.info.games + GetSeasonGameCount(&s.info));
        return s;
    }
    bool operator==(const SeasonSnapshot& o) const
    {
        return n == o.n && weeks == o.weeks && maximum == o.maximum && SameBytes(teams, o.teams) &&
               std::memcmp(&info, &o.info, sizeof info) == 0 && SameBytes(games, o.games);
    }
    template <typename T>
    static bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
    {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
    }
};

// What a loaded season promises its readers.
inline bool SeasonIsSound()
{
    SeasonTeam* teams = nullptr;
    const int n = GetSeasonTeams(&teams);
    const int w = GetTeamListCount();
    if (n < 1 || n > w || !teams) return false;
    std::vector<int> seen(size_t(w), 0);
    for (int i = 0; i < w; ++i) {
        if (teams[i].key < 0 || teams[i].key >= w || seen[size_t(teams[i].key)]++) return false;
        if (!std::memchr(teams[i].name, 0, sizeof teams[i].name) ||
            !std::memchr(teams[i].teamDataFile, 0, sizeof teams[i].teamDataFile))
            return false;
    }
    const SeasonInfo* info = GetSeasonInfo();
    if (info->weeks < 1 || info->weeks > SEASON_WEEKS || (info->teams != 0 && info->teams != n)) return false;
    for (int i = 0; info->games && i < GetSeasonGameCount(info); ++i) {
        const SeasonGame& g = info->games[i];
        if (g.visitor < 0 || g.visitor >= w || g.home < 0 || g.home >= w || g.week < 0 ||
            g.week >= info->weeks || g.visitor == g.home)
            return false;
        // The grid names controllers and weather from tables, and shows and
        // counts a played game's result.
        if (g.visitorController < 0 || g.visitorController >= 6 || g.homeController < 0 ||
            g.homeController >= 6 || g.weather.type < 0 || g.weather.type > 3 || g.weather.windSpeed < 0 ||
            g.weather.windSpeed > 25 || g.weather.windDirection < 0 || g.weather.windDirection > 8)
            return false;
        if (g.state == SEASON_GAME_PLAYED) {
            for (int q = 0; q < 5; ++q)
                if (g.visitorScore[q] < 0 || g.visitorScore[q] > 999 || g.homeScore[q] < 0 ||
                    g.homeScore[q] > 999)
                    return false;
            const bool tie = g.winner == -1 && g.loser == -1;
            const bool decided =
                (g.winner == g.visitor && g.loser == g.home) || (g.winner == g.home && g.loser == g.visitor);
            if (!tie && !decided) return false;
        }
    }
    return true;
}

// Writes the bytes as "season.bin" in the data directory (through the
// writer), loads them and checks the outcome; false when the season was hurt.
template <typename WriteFn>
bool RunLoadSeasonCase(const uint8_t* data, size_t size, WriteFn write)
{
    const SeasonSnapshot before = SeasonSnapshot::Take();
    write(data, size);
    if (LoadSeason() != 1) return SeasonSnapshot::Take() == before;
    return SeasonIsSound();
}

}  // namespace seasontest
