// The football figures both ways of playing count, their ranges, how they are
// printed and written per game, and the play invariants a run keeps.
#pragma once

#include <cstdio>

#include "rulescore.h"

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

// The figures the run reports without a range to meet. Counted by the direct
// mode only: several need the called play, which the game flow does not hand out.
struct ReportedStats {
    enum { kBands = 4 };  // field-goal distances: under 30, 30-39, 40-49, 50 and over

    int sacks = 0;
    int thirdDowns = 0, thirdDownsConverted = 0;
    int punts = 0, puntInches = 0;
    int fieldGoalsTried[kBands] = {}, fieldGoalsMade[kBands] = {};
    int kickReturns = 0, kickReturnInches = 0;
    int puntReturns = 0, puntReturnInches = 0;
    int rushingTouchdowns = 0, passingTouchdowns = 0, returnTouchdowns = 0;
    int designedRuns = 0, designedPasses = 0;
    // Designed runs by their gain, and completions by where they were caught.
    int runs = 0, runsLost = 0, runsTenPlus = 0;
    int completions = 0, completionsDeep = 0;
    long long frames = 0;  // running frames of every snapped play, both teams
    int snaps = 0;

    void Add(const ReportedStats& r);
};

inline double Div(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

// The figures with a range both ways of playing count, in printing order.
enum Gated {
    kPoints,
    kYardsPerRush,
    kCompletionPct,
    kCompletions,
    kYardsPerAttempt,
    kYardsPerPlay,
    kInterceptions,
    kFumblesLost,
    kPlays,
    kPunts,
    kFieldGoalAttempts,
    kGatedCount
};

// The gated figures of `s` over that many team-games and games. One team's
// single game is one of each: every figure is then that team's own count or rate.
void GatedValues(const TeamStats& s, int teamGames, int games, double out[kGatedCount]);

// One "name: value" line per figure, summed over `games` games.
void PrintFigures(const TeamStats& s, int games, int stalled, double secs);
// The figures only the direct mode counts, after the others.
void PrintReported(const ReportedStats& r, int games);

// Names every gated figure outside its range on stderr; the number of them.
int CheckTargets(const TeamStats& s, int games);
// The same for the ranges of the direct mode's own figures.
int CheckReported(const ReportedStats& r, int games);

// One row per game: seed, teams, score and every gated figure of each team.
void WriteCsvHeader(std::FILE* csv);
void WriteCsvRow(std::FILE* csv, unsigned long long seed, const char* visitor, const char* home,
                 const TeamStats st[2]);

// The kinds of play invariant a run can break.
enum Breach {
    kTerminalEvents,      // a play without exactly one dead-ball event
    kPlayPastMaxFrames,   // a play ran on past the shell's frame limit
    kForcedEnds,          // the shell had to end over 0.5 % of the plays
    kPointsOutsideRules,  // points that no row of the outcome table gives
    kPlayerOutsideWorld,  // a player beyond the world's limits on some frame of a play
    kEventsPerFrame,      // a frame with more events than the engine's list holds
    kTooFewSnaps,         // a game with fewer than 100 snaps
    kCoachCallFailed,     // a call index outside the playbook or a play not retrieved
    kTouchdownUnscored,   // a touchdown the engine made that the rules did not score
    kBreachCount
};

class Breaches {
   public:
    void Add(Breach kind, int n = 1) { count_[kind] += n; }
    int Total() const;
    // One "realism: breach: kind: count" line on stderr for each kind that happened.
    void Report() const;

   private:
    int count_[kBreachCount] = {};
};

// True when the decision's points are what its row of the outcome table gives,
// to the team that row names; `possession` is the team of slot 0.
bool PointsFromRow(int row, int possession, int pointsVisitor, int pointsHome);
// The points the outcome table's row gives, to whichever team.
int RowPoints(int row);

// The touchdowns the engine made (a dead ball with its touchdown code) and
// those of them the rules scored: six points, or two on a try.
struct TouchdownCount {
    int made = 0, scored = 0;

    // Books one judged play; false when it was a touchdown left unscored.
    bool Add(const RulesInput& in, const RulesDecision& d);
    // "<prefix>touchdowns_made: N" and "<prefix>touchdowns_scored: N".
    void Print(const char* prefix = "") const;
};

// A game with fewer snaps than this has not really been played.
inline constexpr int kMinSnaps = 100;

}  // namespace realism
