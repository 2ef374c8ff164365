// A whole computer-against-computer game run headless through the real game
// flow: set-up, objects, task, the frame pump one frame at a time, and the
// play-by-play the rules judged. A test helper, not a feature of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rulescore.h"

namespace gamedriver {

struct PlayLine;

// Called after every judged play with the rules' view of it: its events, the
// slots' jerseys and the decision. The input's events live only for the call.
using PlayHook = std::function<void(const PlayLine& line, const RulesInput& play, const RulesDecision& decision)>;

struct Options {
    std::string dataDir;      // a prepared copy of the data directory (PrepareDataDir)
    int homeTeam = 0;         // catalogue indices (teams.inf order)
    int visitorTeam = 1;
    uint64_t seed = 1;
    int frameMode = 1;        // 1: the control room's own game (in the foreground); 2: a week tile
    int msPerFrame = 30;      // virtual time between frames
    int64_t maxFrames = 400000;  // a game past this many frames has stalled
    PlayHook onPlay;             // optional
};

// One play as the rules saw it.
struct PlayLine {
    int quarter = 0, minutes = 0, seconds = 0;
    int possession = 0;  // 0 visitor, 1 home: the team of slot 0
    int context = 0, down = 0, toGo = 0, losY = 0;
    int terminal = -1;  // the dead-ball result code, -1 without one
    int row = 0;        // the rule that applied
    int pointsVisitor = 0, pointsHome = 0;
    int nextSpotY = 0;
    bool change = false;
};

struct Report {
    bool finished = false;  // the fourth quarter ended
    bool refused = false;   // the game could not be set up
    int64_t frames = 0;
    int score[2] = {};  // [0] visitor, [1] home
    int quarter = 0;
    std::vector<PlayLine> plays;
    // The opening kickoff as it was set up.
    int openingSpotY = 0, openingDown = 0, openingQuarter = 0, openingMinutes = 0, openingContext = -1;
    int quarterLength = 0;

    std::string PlayByPlay() const;
    // Every point of the team (0 visitor, 1 home) comes from a play whose
    // points are a legal kind, and its plays add up to its final score.
    bool ScoreLegal(int team) const;
    bool ScoresLegal() const { return ScoreLegal(0) && ScoreLegal(1); }
};

// Copies the generated data directory to dir and sets it up for the driver:
// the pump stops after every frame ([DEBUG] manual), plays end by 900 frames,
// and the exhibition quarters last quarterMinutes. False when a file cannot be
// copied or written.
bool PrepareDataDir(const std::string& source, const std::string& dir, int quarterMinutes);

Report PlayGame(const Options& options);

// The games at once, as the tiles of a week: each a task of its options'
// frame mode (2 for a tile), all run by the pump in turn until every one is
// over or past its frames. A week of more games than the task table holds is
// refused whole with a box, as are all when one cannot be set up. Each game
// is seeded with its own seed as it is set up; the data directory and the
// frame time of the first serve all.
std::vector<Report> PlayWeek(const std::vector<Options>& games);

}  // namespace gamedriver
