// The rules and clock record of a running game, the engine events it collects
// for the current play, and the play-result records handed to the coach after
// each play.
//
// _REFEREE and _FBEVENT live only in memory. Their integer fields are all
// 32 bits wide, in the order declared below; the two pointers are
// pointer-sized, so _REFEREE takes 136 bytes with 4-byte pointers and 144 on
// a 64-bit build (pEvent at offset 136 after 4 bytes of alignment), and
// _FBEVENT 28 and 32. Every reader uses the field names, never raw offsets.
//
// t_playres is exchanged as bytes between the rules code and the coach and
// keeps its exact 36-byte layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/wintypes.h"

extern "C" {

struct EnginePlayer;  // the engine's per-player record (brennic)

// uClockStatus bits.
#define CLOCK_GAME_RUNNING 0x00000001u
#define CLOCK_PLAY_RUNNING 0x00000002u
#define CLOCK_TIME_EXPIRED 0x00010000u
#define CLOCK_PLAY_CLOCK_OUT 0x00020000u
#define CLOCK_TWO_MINUTE 0x00200000u

// nPlayContext values.
#define PLAYCONTEXT_KICKOFF 0
#define PLAYCONTEXT_SCRIMMAGE 1
#define PLAYCONTEXT_TRY 2

typedef struct _FBEVENT {
    int32_t event;          // the engine's event type
    int32_t penalty;        // the event's value
    POINT ptPlayer;         // the event's player, where he stood
    POINT ptBall;           // the ball at the event
    EnginePlayer* pPlayer;  // the event's player, or the ball carrier
} _FBEVENT;

static_assert(sizeof(POINT) == 8);
static_assert(offsetof(_FBEVENT, penalty) == 4);
static_assert(offsetof(_FBEVENT, ptPlayer) == 8);
static_assert(offsetof(_FBEVENT, ptBall) == 16);
static_assert(offsetof(_FBEVENT, pPlayer) == 24);
static_assert(sizeof(_FBEVENT) == (sizeof(void*) == 8 ? 32 : 28));

typedef struct _REFEREE {
    int32_t nDirOrigin;
    int32_t nDispDirModifier;
    int32_t nTossWinner;
    int32_t HomeSide[5];  // by quarter
    int32_t nReceivingTeam[2];
    int32_t nScore[2];  // by team, as nPossession counts them
    int32_t nTimeouts[2];
    int32_t nPossession;  // 0 or 1
    DWORD dwMSTimer;
    int32_t nDefPlayClock;
    int32_t nPlayClock;
    UINT uClockStatus;  // CLOCK_ bits
    int32_t nMinutes;
    int32_t nSeconds;
    int32_t nQuarter;
    int32_t nDown;
    int32_t nYardsToGo;
    int32_t nToGo;  // inches
    int32_t nHashPosition;
    int32_t nBallPosition;  // yard line from the offense's own goal line, 0..100
    POINT ptLOS;
    int32_t nPlayContext;  // PLAYCONTEXT_
    int32_t nPlayEndState;
    int32_t nGameState;
    int32_t nEvents;
    _FBEVENT* pEvent;
} _REFEREE;

static_assert(sizeof(UINT) == 4 && sizeof(DWORD) == 4);
static_assert(offsetof(_REFEREE, HomeSide) == 12);
static_assert(offsetof(_REFEREE, nReceivingTeam) == 32);
static_assert(offsetof(_REFEREE, nScore) == 40);
static_assert(offsetof(_REFEREE, nTimeouts) == 48);
static_assert(offsetof(_REFEREE, nPossession) == 56);
static_assert(offsetof(_REFEREE, dwMSTimer) == 60);
static_assert(offsetof(_REFEREE, uClockStatus) == 72);
static_assert(offsetof(_REFEREE, nMinutes) == 76);
static_assert(offsetof(_REFEREE, nQuarter) == 84);
static_assert(offsetof(_REFEREE, nDown) == 88);
static_assert(offsetof(_REFEREE, nHashPosition) == 100);
static_assert(offsetof(_REFEREE, nBallPosition) == 104);
static_assert(offsetof(_REFEREE, ptLOS) == 108);
static_assert(offsetof(_REFEREE, nPlayContext) == 116);
static_assert(offsetof(_REFEREE, nGameState) == 124);
static_assert(offsetof(_REFEREE, nEvents) == 128);
static_assert(offsetof(_REFEREE, pEvent) == (sizeof(void*) == 8 ? 136 : 132));
static_assert(sizeof(_REFEREE) == (sizeof(void*) == 8 ? 144 : 136));

// Completion codes of a play result (nCompletionStatus, nSecondaryStatus).
enum {
    PC_RUN_NORMAL = 0,
    PC_PASS_NORMAL = 1,
    PC_INCOMPLETE = 2,
    PC_INTERCEPTION = 3,
    PC_PUNT_NORMAL = 4,
    PC_PUNT_BLOCKED = 5,
    PC_KICK_GOOD = 6,
    PC_KICK_SHORT = 7,
    PC_KICK_LEFT = 8,
    PC_KICK_RIGHT = 9,
    PC_KICK_BLOCKED = 10,
    PC_NONE = 11,
    PC_FUMBLE = 12,
    PC_PENALTY = 13,
    PC_TOUCHDOWN = 14,
    PC_OUT_OF_BOUNDS = 15,
    PC_BUSTED = 16
};

// Kick kinds carried in nBallCarrier of a kick result.
#define KICK_KIND_TRY 129
#define KICK_KIND_FIELD_GOAL 131

// One result of a play; the coach is handed three in a row.
typedef struct t_playres {
    int32_t nCompletionStatus;
    int32_t nSecondaryStatus;
    int32_t nYardage;
    int32_t nPenaltyYardage;  // positive when the own team gains them
    int32_t nQuarterback;     // passer, punter or kicker
    int32_t nBallCarrier;     // runner or receiver; on a kick, the kick kind
    int32_t nNumTacklers;
    int32_t nTackler;
    int32_t nTeam;  // 1 home, anything else visiting
} t_playres;

static_assert(sizeof(t_playres) == 36);
static_assert(offsetof(t_playres, nYardage) == 8);
static_assert(offsetof(t_playres, nQuarterback) == 16);
static_assert(offsetof(t_playres, nBallCarrier) == 20);
static_assert(offsetof(t_playres, nTackler) == 28);
static_assert(offsetof(t_playres, nTeam) == 32);

}  // extern "C"
