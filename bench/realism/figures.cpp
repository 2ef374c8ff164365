#include "figures.h"

#include <cstdlib>
#include <initializer_list>

namespace realism {

namespace {

struct Figure {
    const char* name;     // in the summary
    const char* csvName;  // per team in a CSV row, after visitor_ or home_
    const char* format;
    double low, high;     // the range a run's mean must lie in
    bool count;           // one team's game makes a whole number of it
};

constexpr Figure kGated[kGatedCount] = {
    {"points_per_team_game", "points", "%.2f", 17, 35, true},
    {"yards_per_rush", "yards_per_rush", "%.2f", 3.5, 5.5, false},
    {"completion_pct", "completion_pct", "%.1f", 50, 68, false},
    {"yards_per_attempt", "yards_per_attempt", "%.2f", 5.5, 9.0, false},
    {"interceptions_per_team_game", "interceptions", "%.2f", 0.5, 1.5, true},
    {"fumbles_lost_per_team_game", "fumbles_lost", "%.2f", 0.3, 1.2, true},
    {"plays_per_team_game", "plays", "%.1f", 55, 80, true},
    {"punts_per_team_game", "punts", "%.2f", 3, 7, true},
    {"field_goal_attempts_per_game", "field_goal_attempts", "%.2f", 1, 3, true},
};

constexpr const char* kBreachNames[kBreachCount] = {
    "terminal_events",      "play_past_maxframes", "forced_ends",      "points_outside_rules",
    "player_outside_world", "events_per_frame",    "too_few_snaps",    "coach_call_failed",
};

// Points and scorer of each row of the outcome table: the scorer is slot 0's
// team, slot 1's team, or either (a defensive try safety scores for whoever
// attacks that end zone).
enum Scorer { kNobody, kSlot0, kSlot1, kEither };
struct RowScore {
    int points;
    Scorer scorer;
};
constexpr RowScore kRowScores[] = {
    {0, kNobody},  // 0: no dead ball
    {6, kSlot0},   {6, kSlot1},  {2, kSlot0},   {2, kSlot1},   {2, kSlot1},   {2, kSlot0},   {1, kEither},
    {3, kSlot0},   {1, kSlot0},  {0, kNobody},  {0, kNobody},  {0, kNobody},  {0, kNobody},  {0, kNobody},
    {0, kNobody},  {0, kNobody}, {0, kNobody},  {0, kNobody},  {0, kNobody},  // 10-19
};
constexpr int kRows = static_cast<int>(sizeof kRowScores / sizeof kRowScores[0]);

// The value as its line shows it, so that a range check agrees with the page.
double AsPrinted(const Figure& f, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, f.format, value);
    return std::strtod(text, nullptr);
}

void PrintLine(const Figure& f, double value)
{
    std::printf("%s: ", f.name);
    std::printf(f.format, value);
    std::printf("\n");
}

}  // namespace

void ReportedStats::Add(const ReportedStats& r)
{
    sacks += r.sacks;
    thirdDowns += r.thirdDowns;
    thirdDownsConverted += r.thirdDownsConverted;
    punts += r.punts;
    puntInches += r.puntInches;
    for (int b = 0; b < kBands; ++b) {
        fieldGoalsTried[b] += r.fieldGoalsTried[b];
        fieldGoalsMade[b] += r.fieldGoalsMade[b];
    }
    kickReturns += r.kickReturns;
    kickReturnInches += r.kickReturnInches;
    puntReturns += r.puntReturns;
    puntReturnInches += r.puntReturnInches;
    rushingTouchdowns += r.rushingTouchdowns;
    passingTouchdowns += r.passingTouchdowns;
    returnTouchdowns += r.returnTouchdowns;
    designedRuns += r.designedRuns;
    designedPasses += r.designedPasses;
    frames += r.frames;
    snaps += r.snaps;
}

void GatedValues(const TeamStats& s, int teamGames, int games, double out[kGatedCount])
{
    out[kPoints] = Div(s.points, teamGames);
    out[kYardsPerRush] = Div(s.rushInches / 36.0, s.rushes);
    out[kCompletionPct] = 100.0 * Div(s.completions, s.attempts);
    out[kYardsPerAttempt] = Div(s.completionInches / 36.0, s.attempts);
    out[kInterceptions] = Div(s.interceptions, teamGames);
    out[kFumblesLost] = Div(s.fumblesLost, teamGames);
    out[kPlays] = Div(s.plays, teamGames);
    out[kPunts] = Div(s.punts, teamGames);
    out[kFieldGoalAttempts] = Div(s.fieldGoals, games);
}

void PrintFigures(const TeamStats& s, int games, int stalled, double secs)
{
    double v[kGatedCount];
    GatedValues(s, 2 * games, games, v);
    for (int i = 0; i < kGatedCount; ++i) PrintLine(kGated[i], v[i]);
    std::printf("stalled_games: %d\n", stalled);
    std::printf("games_per_second: %.2f\n", Div(games, secs));
}

void PrintReported(const ReportedStats& r, int games)
{
    const double teamGames = 2.0 * games;
    // Passers tackled behind the line before throwing, per team-game.
    std::printf("sacks_per_team_game: %.2f\n", Div(r.sacks, teamGames));
    // Third-down snaps that made a first down or a touchdown.
    std::printf("third_down_pct: %.1f\n", 100.0 * Div(r.thirdDownsConverted, r.thirdDowns));
    // Yards from the line of scrimmage to where the punt was caught or died, goal line at most.
    std::printf("gross_punt_avg: %.1f\n", Div(r.puntInches / 36.0, r.punts));
    // Field goals made per attempt by distance (kick spot to the posts), attempts in brackets.
    static constexpr const char* kBandNames[ReportedStats::kBands] = {"under_30", "30_39", "40_49",
                                                                      "50_plus"};
    for (int b = 0; b < ReportedStats::kBands; ++b)
        std::printf("field_goal_pct_%s: %.1f (%d attempts)\n", kBandNames[b],
                    100.0 * Div(r.fieldGoalsMade[b], r.fieldGoalsTried[b]), r.fieldGoalsTried[b]);
    // Yards from the catch of a free kick to the end of the return; touchbacks are no return.
    std::printf("kick_return_avg: %.1f\n", Div(r.kickReturnInches / 36.0, r.kickReturns));
    // The same for punts the receivers caught or picked up.
    std::printf("punt_return_avg: %.1f\n", Div(r.puntReturnInches / 36.0, r.puntReturns));
    // Touchdowns of the offence on a scrimmage run, per team-game.
    std::printf("touchdowns_rushing_per_team_game: %.2f\n", Div(r.rushingTouchdowns, teamGames));
    // Touchdowns of the offence after a completed pass, per team-game.
    std::printf("touchdowns_passing_per_team_game: %.2f\n", Div(r.passingTouchdowns, teamGames));
    // Every other touchdown: kick, interception and fumble returns, per team-game.
    std::printf("touchdowns_return_per_team_game: %.2f\n", Div(r.returnTouchdowns, teamGames));
    // Designed runs among the called scrimmage runs and passes (kicks left out).
    std::printf("run_pct: %.1f\n", 100.0 * Div(r.designedRuns, r.designedRuns + r.designedPasses));
    // Engine frames from the snap to the end of the play, over every snapped play.
    std::printf("frames_per_play: %.1f\n", Div(static_cast<double>(r.frames), r.snaps));
}

int CheckTargets(const TeamStats& s, int games)
{
    double v[kGatedCount];
    GatedValues(s, 2 * games, games, v);
    int failed = 0;
    for (int i = 0; i < kGatedCount; ++i) {
        const Figure& f = kGated[i];
        const double shown = AsPrinted(f, v[i]);
        if (shown >= f.low && shown <= f.high) continue;
        std::fprintf(stderr, "realism: %s %g lies outside %g-%g\n", f.name, shown, f.low, f.high);
        ++failed;
    }
    return failed;
}

void WriteCsvHeader(std::FILE* csv)
{
    std::fprintf(csv, "seed,visitor,home,score");
    for (const char* side : {"visitor", "home"})
        for (const Figure& f : kGated) std::fprintf(csv, ",%s_%s", side, f.csvName);
    std::fprintf(csv, "\n");
}

void WriteCsvRow(std::FILE* csv, unsigned long long seed, const char* visitor, const char* home,
                 const TeamStats st[2])
{
    // Team names hold no commas: teams.inf itself separates its fields with them.
    std::fprintf(csv, "%llu,%s,%s,%d-%d", seed, visitor, home, st[0].points, st[1].points);
    for (int team = 0; team < 2; ++team) {
        double v[kGatedCount];
        GatedValues(st[team], 1, 1, v);
        for (int i = 0; i < kGatedCount; ++i) {
            std::fprintf(csv, ",");
            std::fprintf(csv, kGated[i].count ? "%.0f" : kGated[i].format, v[i]);
        }
    }
    std::fprintf(csv, "\n");
}

int Breaches::Total() const
{
    int n = 0;
    for (int c : count_) n += c;
    return n;
}

void Breaches::Report() const
{
    for (int k = 0; k < kBreachCount; ++k)
        if (count_[k]) std::fprintf(stderr, "realism: breach: %s: %d\n", kBreachNames[k], count_[k]);
}

int RowPoints(int row)
{
    return row >= 0 && row < kRows ? kRowScores[row].points : 0;
}

bool PointsFromRow(int row, int possession, int pointsVisitor, int pointsHome)
{
    if (row < 0 || row >= kRows) return pointsVisitor == 0 && pointsHome == 0;
    const RowScore& r = kRowScores[row];
    const int slot0 = possession == 1 ? pointsHome : pointsVisitor;
    const int slot1 = possession == 1 ? pointsVisitor : pointsHome;
    switch (r.scorer) {
        case kSlot0:
            return slot0 == r.points && slot1 == 0;
        case kSlot1:
            return slot1 == r.points && slot0 == 0;
        case kEither:
            return (slot0 == r.points && slot1 == 0) || (slot1 == r.points && slot0 == 0);
        case kNobody:
            break;
    }
    return slot0 == 0 && slot1 == 0;
}

}  // namespace realism
