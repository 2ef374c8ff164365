// What a run of the benchmark was asked for, and the two ways of playing it.
#pragma once

#include <cstdio>
#include <string>

namespace realism {

struct RunOptions {
    std::string dataDir;
    long games = 0;
    unsigned long long seed = 0;
    std::FILE* csv = nullptr;  // one row per game when set
    int maxFrames = 900;       // the shell's play-frame limit
    bool check = false;        // fail the run on a figure out of range or a breach
    bool tiles = false;        // --flow: the games as week tiles, side by side
    long weekGames = 0;        // games a week as tiles; 0: half the catalogue's teams
    long quarterMinutes = 15;  // --flow: the length of a quarter
};

// Each returns the exit status: 0 done, 1 a failed check or unusable data,
// 2 a mode the platform cannot run.
int RunDirect(const RunOptions& o);
int RunFlow(const RunOptions& o);
// GAMES onside kicks instead of games, each against the receivers' own call
// and against their hands team (onside.cpp).
int RunOnside(const RunOptions& o);

}  // namespace realism
