// The rules and clock record of a game: the kickoff, the game and play
// clocks, the quarters, the events of each play and what they mean for the
// score, the ball and the next play.
#pragma once

#include "brennic/brennic.h"
#include "plat/windows.h"
#include "referee.h"
#include "rulescore.h"

struct GameSetup;
struct GameTask;
struct CoinTossResult;

// The game-flow state after the fourth quarter: no further plays.
#define GAMESTATE_GAME_OVER 8

// What the last play came to; the spot is always given.
struct PlayOutcome {
    int32_t spotX, spotY;
    int32_t gain;  // 999: the spot is given
    int32_t kind;
};
#define OUTCOME_SPOT_GIVEN 999

// Play flags of ScanPlayEvents.
enum : DWORD {
    PLAYFLAG_STARTED = 0x1,
    PLAYFLAG_TURNOVER = 0x2,
    PLAYFLAG_PASSED = 0x4,
    PLAYFLAG_HANDED = 0x8,
    PLAYFLAG_KICKOFF = 0x10,
    PLAYFLAG_TRY = 0x20,
    PLAYFLAG_SCRIMMAGE = 0x40,
    PLAYFLAG_CHANGE = 0x800,
    PLAYFLAG_OWN_END = 0x1000,
    PLAYFLAG_FAR_END = 0x2000,
    PLAYFLAG_OWN_HALF = 0x4000,
    PLAYFLAG_FAR_HALF = 0x8000,
    PLAYFLAG_DEFENCE_GAINED = 0x800000
};

// NULL when the record cannot be had or the game options cannot be read.
_REFEREE* NewReferee(GameSetup* setup);
void FreeReferee(_REFEREE* referee);

int StartKickoff(GameTask* task, const CoinTossResult* toss);
int StartScrimmage(GameTask* task);
void TickGameClock(GameTask* task);
// The type of the frame's first engine event, 0 when it has none.
int CollectGameEvents(GameTask* task);
void EndOfPlay(GameEngineState* engine, _REFEREE* referee);
void EndOfPracticePlay(GameEngineState* engine, _REFEREE* referee);
void ResetPlayEvents(_REFEREE* referee);
void ResetPracticePlayEvents(_REFEREE* referee);
int SetPendingBallSpot(int x, int y);
int TakePendingBallSpot(int* x, int* y);

DWORD ScanPlayEvents(const _FBEVENT* events, int count, int context, PlayOutcome* outcome);
void ApplyPlayOutcome(_REFEREE* referee, PlayOutcome* outcome, DWORD flags);
int ClampBallX(int x);

// The rules input of the play the record holds, with the engine's jerseys.
void FillRulesInput(const _REFEREE* referee, const GameEngineState* engine, RulesInput* in,
                    RulesEvent* events, int capacity);
// The decision the last EndOfPlay applied (row, points, change).
const RulesDecision* GetLastDecision();
// The quarter length the record was started with, in minutes.
int GetRefereeQuarterLength(const _REFEREE* referee);
