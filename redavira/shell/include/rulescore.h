// The football rules of a game as plain functions over plain records: what a
// finished play means (points, possession, the next spot, down and distance),
// the three play results the coach books after it, and the lineup a play's
// eleven records take from a depth chart and a roster.
//
// No platform calls and no globals: the game flow applies these through the
// rules record, and the realism benchmark links the same code so both judge
// plays alike.
#pragma once

#include <cstdint>

#include "brennic/brennic.h"
#include "referee.h"

struct RosterPlayer;

// One collected engine event, with what the rules need of its player.
struct RulesEvent {
    int32_t type, value;
    int32_t team, index, jersey;  // of the event's player; -1, -1, 0 when it names none
    int32_t px, py;               // the player's position as collected
    int32_t bx, by;               // the ball's position as collected
};

struct RulesInput {
    int32_t context, down, yardsToGo, toGo;  // nPlayContext, nDown, nYardsToGo, nToGo
    int32_t losX, losY;                      // the play's spot
    int32_t possession;                      // the team of slot 0: 0 visitor, 1 home
    int32_t jerseys[2][11];                  // by slot and record index
    const RulesEvent* events;
    int32_t count;
};

// What the rules message box says.
enum { RULES_MSG_NONE = 0, RULES_MSG_TOUCHDOWN = 1, RULES_MSG_SAFETY = 2 };

// The game-flow states a play can lead to.
enum { NEXTSTATE_SNAP = 7, NEXTSTATE_TURNOVER_ON_DOWNS = 12, NEXTSTATE_CHANGE = 13 };

struct RulesDecision {
    int32_t pointsVisitor, pointsHome;
    int32_t message;           // RULES_MSG_
    int32_t possessionChange;  // 1: the other team is slot 0 for the next play
    int32_t nextGameState;     // NEXTSTATE_
    int32_t nextContext, down, yardsToGo, toGo;
    int32_t spotX, spotY;  // the next spot, in the next play's engine frame
    int32_t row;           // which rule applied (0: no dead ball; 19: none matched)
};

// The hash marks: a spot's x never lies wider than this.
inline constexpr int32_t kHashX = 240;

int32_t ClampHash(int32_t x);
// Yards from a to b (inches), truncated toward 0 and held within -99..99.
int32_t YardsBetween(int32_t a, int32_t b);

RulesDecision DecidePlayOutcome(const RulesInput& in);

// The simplified college clock that games played at engine speed use (the
// week's other games and the realism benchmark). Between a play that keeps the
// clock running and the next snap, the referee marks the ball ready about 9 s
// after the whistle and the offence snaps at the end of its 25-second count;
// after a first down the clock waits for the chains and starts again on the
// ready signal.
inline constexpr int kFirstDownRunoff = 25;
inline constexpr int kInBoundsRunoff = 34;
inline constexpr int kEngineTicksPerSecond = 30;

// Game time of a play of that many engine ticks: none in a try, else the
// ticks rounded to seconds and at least 1.
int PlayClockSeconds(int32_t context, int32_t ticks);
// Game time from the end of the play to the next snap: none after a try, an
// incompletion, an out-of-bounds end, a score, a change of possession, a free
// kick or a play after which no scrimmage down follows; else the first-down
// or the in-bounds run-off. terminalType and terminalValue are the play's
// dead-ball event (-1 without one).
int RunoffSeconds(int32_t context, int32_t terminalType, int32_t terminalValue,
                  const RulesDecision& decision);

// Fills out[0..2]; out[0] describes the play itself.
void BuildPlayResults(const RulesInput& in, const RulesDecision& decision, t_playres out[3]);

// Turns a play body into the lineup of its eleven records: depth slot from the
// record's position and ordinal, jersey from the depth chart, the rest from
// the roster record with that jersey. A record whose slot is out of range or
// empty gets an all-zero entry; a jersey missing from the roster keeps the
// jersey with zero ratings. 1 when the body holds eleven whole records within
// bodySize, else 0 (and an all-zero lineup).
int BuildLineupCore(const uint8_t* body, int32_t bodySize, const int16_t dpth[73], const RosterPlayer* roster,
                    int32_t count, Lineup* out);
