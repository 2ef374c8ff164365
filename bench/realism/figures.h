// The football figures both ways of playing count, and how they are printed.
#pragma once

#include <cstdio>

namespace realism {

struct TeamStats {
    int points = 0;
    int rushes = 0, rushInches = 0;
    int attempts = 0, completions = 0, completionInches = 0;
    int interceptions = 0, fumblesLost = 0;
    int plays = 0, punts = 0, fieldGoals = 0;

    void Add(const TeamStats& t)
    {
        points += t.points;
        rushes += t.rushes;
        rushInches += t.rushInches;
        attempts += t.attempts;
        completions += t.completions;
        completionInches += t.completionInches;
        interceptions += t.interceptions;
        fumblesLost += t.fumblesLost;
        plays += t.plays;
        punts += t.punts;
        fieldGoals += t.fieldGoals;
    }
};

inline double Div(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

// One "name: value" line per figure, summed over `games` games.
inline void PrintFigures(const TeamStats& s, int games, int stalled, double secs)
{
    const double teamGames = 2.0 * games;
    std::printf("points_per_team_game: %.2f\n", Div(s.points, teamGames));
    std::printf("yards_per_rush: %.2f\n", Div(s.rushInches / 36.0, s.rushes));
    std::printf("completion_pct: %.1f\n", 100.0 * Div(s.completions, s.attempts));
    std::printf("yards_per_attempt: %.2f\n", Div(s.completionInches / 36.0, s.attempts));
    std::printf("interceptions_per_team_game: %.2f\n", Div(s.interceptions, teamGames));
    std::printf("fumbles_lost_per_team_game: %.2f\n", Div(s.fumblesLost, teamGames));
    std::printf("plays_per_team_game: %.1f\n", Div(s.plays, teamGames));
    std::printf("punts_per_team_game: %.2f\n", Div(s.punts, teamGames));
    std::printf("field_goal_attempts_per_game: %.2f\n", Div(s.fieldGoals, games));
    std::printf("stalled_games: %d\n", stalled);
    std::printf("games_per_second: %.2f\n", Div(games, secs));
}

}  // namespace realism
