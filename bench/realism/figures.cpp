#include "figures.h"

#include <cstdlib>
#include <initializer_list>

namespace realism {

namespace {

struct Figure {
    const char* name;     // in the summary
    const char* csvName;  // per team in a CSV row, after visitor_ or home_
    const char* format;
    double low, high;  // the range a run's mean must lie in
    bool count;        // one team's game makes a whole number of it
};

// The ranges are those of a recent season of top-division college football,
// with room for the spread of 200 games.
constexpr Figure kGated[kGatedCount] = {
    {"points_per_team_game", "points", "%.2f", 26, 33, true},
    {"yards_per_rush", "yards_per_rush", "%.2f", 4.0, 5.0, false},
    {"completion_pct", "completion_pct", "%.1f", 56, 64, false},
    {"completions_per_team_game", "completions", "%.2f", 17, 22, true},
    {"yards_per_attempt", "yards_per_attempt", "%.2f", 6.6, 8.0, false},
    {"yards_per_play", "yards_per_play", "%.2f", 5.3, 6.3, false},
    {"interceptions_per_team_game", "interceptions", "%.2f", 0.6, 1.2, true},
    {"fumbles_lost_per_team_game", "fumbles_lost", "%.2f", 0.4, 1.0, true},
    {"plays_per_team_game", "plays", "%.1f", 65, 80, true},
    {"punts_per_team_game", "punts", "%.2f", 3.5, 6, true},
    {"field_goal_attempts_per_game", "field_goal_attempts", "%.2f", 1.5, 3, true},
};

// The direct mode's own figures with a range, as they are printed.
enum ReportedGated {
    kSacks,
    kThirdDown,
    kGrossPunt,
    kFieldGoalBand0,  // the four distance bands follow in order
    kKickReturn = kFieldGoalBand0 + ReportedStats::kBands,
    kPuntReturn,
    kReportedGatedCount
};
constexpr Figure kReportedGated[kReportedGatedCount] = {
    {"sacks_per_team_game", nullptr, "%.2f", 1.5, 3.0, false},
    {"third_down_pct", nullptr, "%.1f", 37, 45, false},
    {"gross_punt_avg", nullptr, "%.1f", 39, 45, false},
    {"field_goal_pct_under_30", nullptr, "%.1f", 85, 100, false},
    {"field_goal_pct_30_39", nullptr, "%.1f", 70, 88, false},
    {"field_goal_pct_40_49", nullptr, "%.1f", 50, 72, false},
    // and below the 40-49 rate
    {"field_goal_pct_50_plus", nullptr, "%.1f", 0, 55, false},
    {"kick_return_avg", nullptr, "%.1f", 18, 24, false},
    {"punt_return_avg", nullptr, "%.1f", 6, 11, false},
};

constexpr const char* kBreachNames[kBreachCount] = {
    "terminal_events",      "play_past_maxframes", "forced_ends",   "points_outside_rules",
    "player_outside_world", "events_per_frame",    "too_few_snaps", "coach_call_failed",
    "touchdowns_unscored",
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
    {6, kSlot0},  {6, kSlot1},  {2, kSlot0},  {2, kSlot1},  {2, kSlot1},  {2, kSlot0},  {1, kEither},
    {3, kSlot0},  {1, kSlot0},  {0, kNobody}, {0, kNobody}, {0, kNobody}, {0, kNobody}, {0, kNobody},
    {0, kNobody}, {0, kNobody}, {0, kNobody}, {0, kNobody}, {0, kNobody},  // 10-19
};
constexpr int kRows = static_cast<int>(sizeof kRowScores / sizeof kRowScores[0]);

// The value as its line shows it, so that a range check agrees with the page.
double AsPrinted(const Figure& f, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, f.format, value);
    return std::strtod(text, nullptr);
}

void PrintLine(const Figure& f, double value, const char* tail = "")
{
    std::printf("%s: ", f.name);
    std::printf(f.format, value);
    std::printf("%s\n", tail);
}

// False, with a line on stderr, when the value as printed lies outside the range.
bool InRange(const Figure& f, double value)
{
    const double shown = AsPrinted(f, value);
    if (shown >= f.low && shown <= f.high) return true;
    std::fprintf(stderr, "realism: %s %g lies outside %g-%g\n", f.name, shown, f.low, f.high);
    return false;
}

void ReportedValues(const ReportedStats& r, int games, double out[kReportedGatedCount])
{
    const double teamGames = 2.0 * games;
    // Passers tackled behind the line before throwing, per team-game.
    out[kSacks] = Div(r.sacks, teamGames);
    // Third-down snaps that made a first down or a touchdown.
    out[kThirdDown] = 100.0 * Div(r.thirdDownsConverted, r.thirdDowns);
    // Yards from the line of scrimmage to where the punt was caught or died, goal line at most.
    out[kGrossPunt] = Div(r.puntInches / 36.0, r.punts);
    // Field goals made per attempt by distance (kick spot to the posts).
    for (int b = 0; b < ReportedStats::kBands; ++b)
        out[kFieldGoalBand0 + b] = 100.0 * Div(r.fieldGoalsMade[b], r.fieldGoalsTried[b]);
    // Yards from the catch of a free kick to the end of the return; touchbacks are no return.
    out[kKickReturn] = Div(r.kickReturnInches / 36.0, r.kickReturns);
    // The same for punts the receivers caught or picked up.
    out[kPuntReturn] = Div(r.puntReturnInches / 36.0, r.puntReturns);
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
    runs += r.runs;
    runsLost += r.runsLost;
    runsTenPlus += r.runsTenPlus;
    completions += r.completions;
    completionsDeep += r.completionsDeep;
    frames += r.frames;
    snaps += r.snaps;
}

void GatedValues(const TeamStats& s, int teamGames, int games, double out[kGatedCount])
{
    out[kPoints] = Div(s.points, teamGames);
    out[kYardsPerRush] = Div(s.rushInches / 36.0, s.rushes);
    out[kCompletionPct] = 100.0 * Div(s.completions, s.attempts);
    out[kCompletions] = Div(s.completions, teamGames);
    out[kYardsPerAttempt] = Div(s.completionInches / 36.0, s.attempts);
    // Rushing and passing yards over rushes and attempts, as the books count offence.
    out[kYardsPerPlay] = Div((s.rushInches + s.completionInches) / 36.0, s.rushes + s.attempts);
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
    double v[kReportedGatedCount];
    ReportedValues(r, games, v);
    for (int i = 0; i < kFieldGoalBand0; ++i) PrintLine(kReportedGated[i], v[i]);
    for (int b = 0; b < ReportedStats::kBands; ++b) {
        char attempts[32];
        std::snprintf(attempts, sizeof attempts, " (%d attempts)", r.fieldGoalsTried[b]);
        PrintLine(kReportedGated[kFieldGoalBand0 + b], v[kFieldGoalBand0 + b], attempts);
    }
    PrintLine(kReportedGated[kKickReturn], v[kKickReturn]);
    PrintLine(kReportedGated[kPuntReturn], v[kPuntReturn]);
    // Touchdowns of the offence on a scrimmage run, per team-game.
    std::printf("touchdowns_rushing_per_team_game: %.2f\n", Div(r.rushingTouchdowns, teamGames));
    // Touchdowns of the offence after a completed pass, per team-game.
    std::printf("touchdowns_passing_per_team_game: %.2f\n", Div(r.passingTouchdowns, teamGames));
    // Every other touchdown: kick, interception and fumble returns, per team-game.
    std::printf("touchdowns_return_per_team_game: %.2f\n", Div(r.returnTouchdowns, teamGames));
    // Designed runs among the called scrimmage runs and passes (kicks left out).
    std::printf("run_pct: %.1f\n", 100.0 * Div(r.designedRuns, r.designedRuns + r.designedPasses));
    // Designed runs that ended behind the line, and that gained 10 yards or more.
    std::printf("run_loss_pct: %.1f\n", 100.0 * Div(r.runsLost, r.runs));
    std::printf("run_10_plus_pct: %.1f\n", 100.0 * Div(r.runsTenPlus, r.runs));
    // Completions caught 20 yards or more beyond the line of scrimmage.
    std::printf("completion_20_plus_pct: %.1f\n", 100.0 * Div(r.completionsDeep, r.completions));
    // Engine frames from the snap to the end of the play, over every snapped play.
    std::printf("frames_per_play: %.1f\n", Div(static_cast<double>(r.frames), r.snaps));
}

int CheckTargets(const TeamStats& s, int games)
{
    double v[kGatedCount];
    GatedValues(s, 2 * games, games, v);
    int failed = 0;
    for (int i = 0; i < kGatedCount; ++i)
        if (!InRange(kGated[i], v[i])) ++failed;
    return failed;
}

int CheckReported(const ReportedStats& r, int games)
{
    double v[kReportedGatedCount];
    ReportedValues(r, games, v);
    int failed = 0;
    for (int i = 0; i < kReportedGatedCount; ++i)
        if (!InRange(kReportedGated[i], v[i])) ++failed;
    // Long field goals are the harder ones.
    const Figure& longest = kReportedGated[kFieldGoalBand0 + 3];
    const double beyond50 = AsPrinted(longest, v[kFieldGoalBand0 + 3]);
    const double from40 = AsPrinted(longest, v[kFieldGoalBand0 + 2]);
    if (beyond50 >= from40) {
        std::fprintf(stderr, "realism: field_goal_pct_50_plus %g is not below field_goal_pct_40_49 %g\n",
                     beyond50, from40);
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

bool TouchdownCount::Add(const RulesInput& in, const RulesDecision& d)
{
    int code = -1;
    for (int32_t i = 0; i < in.count; ++i)
        if (in.events[i].type == EV_DEAD || in.events[i].type == EV_OUT_OF_BOUNDS)
            code = in.events[i].value & RESULT_CODE_MASK;
    if (code != RESULT_TOUCHDOWN) return true;
    ++made;
    // Rows 1 and 2 score a touchdown, 3 and 4 a try run in.
    const bool counted = d.row >= 1 && d.row <= 4;
    scored += counted;
    return counted;
}

void TouchdownCount::Print(const char* prefix) const
{
    std::printf("%stouchdowns_made: %d\n", prefix, made);
    std::printf("%stouchdowns_scored: %d\n", prefix, scored);
}

}  // namespace realism
