// ombrek: the computer coach of one game. It ranks and calls the plays of the
// two teams' playbooks for the situation on the field and each coach's
// personality, books player and team statistics from the play results, and
// learns during the game how its plays fare against the opposing formations.
//
// The coach is a handle of moveable global memory holding a t_game_coach.
// Every export locks it on entry and unlocks it before returning; the shell
// also locks it to read the advice blocks of the last calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/wintypes.h"
#include "referee.h"
#include "zorbel.h"

extern "C" {

// ---- Records stored in files ------------------------------------------------

#pragma pack(push, 1)

// A coach personality; a ".cpf" file holds exactly one, raw. The editor offers
// every weight on a scale of 1 to 10 and gives a new coach 5 in each.
typedef struct t_coach {
    char szName[64];
    uint8_t bIntelligence;   // fewer candidates; panic terms
    uint8_t bOffAggressive;  // yards sought; offensive panic terms
    uint8_t bDefAggressive;  // defensive panic terms
    uint8_t bFlexibility;    // more candidates
    uint8_t bGoForTheWin;
    uint8_t bGoalWeight;
    uint8_t bDifferentialWeight;
    uint8_t bTimeWeight;
    uint8_t bPositionWeight;  // field-zone bonus
    uint8_t bHashWeight;      // hash bonus
    uint8_t bRunVsPass;       // 1 run-oriented .. 10 pass-oriented
    uint8_t bDeepThought;
} t_coach;

// One player's statistics for a game, indexed by jersey number.
typedef struct t_player_stat {
    uint16_t wRunYards;
    uint16_t wCarries;
    uint16_t wPassYards;
    uint16_t wPassAttempts;
    uint16_t wPassCompletes;
    uint16_t wReceiveYards;
    uint16_t wCatches;
    uint16_t wReturnYards;
    uint16_t wPuntYards;
    uint16_t wTackles;
    uint16_t wAssists;
    uint8_t bReturns;
    uint8_t bSacks;
    uint8_t bInterceptions;
    uint8_t bLongRun;  // longest gains: bit 7 marks a touchdown
    uint8_t bLongCatch;
    uint8_t bLongPass;
    uint8_t bLongReturn;
    uint8_t bFumbles;
    uint8_t bPassingTDs;
    uint8_t bRunningTDs;
    uint8_t bReceivingTDs;
    uint8_t bPATAttempts;
    uint8_t bPATGood;
    uint8_t bTPAttempts;
    uint8_t bTPGood;
    uint8_t bFGLT30Attempts;
    uint8_t bFGLT30Good;
    uint8_t bFG30To40Attempts;
    uint8_t bFG30To40Good;
    uint8_t bFG40To50Attempts;
    uint8_t bFG40To50Good;
    uint8_t bFGGT50Attempts;
    uint8_t bFGGT50Good;
    uint8_t bLongFG;
    uint8_t bNumPunts;
    uint8_t bLongPunt;
} t_player_stat;

typedef struct t_team_stat {
    t_player_stat psTeam;
    uint16_t wPointsFor;
    uint16_t wPointsAgainst;
    uint16_t wRunYardsAgainst;
    uint16_t wPassYardsAgainst;
    uint16_t wReturnYardsAgainst;
    uint16_t wPenaltyYards;
    uint8_t bPenalties;
    uint8_t bSacksAgainst;
    uint8_t bFumblesAgainst;
    uint8_t bInterceptionsAgainst;
} t_team_stat;

// What the last offensive or defensive call saw; the shell's advice panes read it.
typedef struct _ADVICE_DATA {
    int32_t nPanic;
    int32_t nGoal;       // yards sought
    int32_t nDontPunt;   // offence only: punting ruled out
    int32_t nFieldGoal;  // offence only: the last kicking play scored had a field goal in reach
    int32_t nPlayID[3];  // the three best-ranked plays, best first
} _ADVICE_DATA;

#pragma pack(pop)

static_assert(sizeof(t_coach) == 76);
static_assert(offsetof(t_coach, bIntelligence) == 64);
static_assert(offsetof(t_coach, bFlexibility) == 67);
static_assert(offsetof(t_coach, bPositionWeight) == 72);
static_assert(offsetof(t_coach, bRunVsPass) == 74);
static_assert(offsetof(t_coach, bDeepThought) == 75);
static_assert(sizeof(t_player_stat) == 48);
static_assert(offsetof(t_player_stat, bReturns) == 22);
static_assert(offsetof(t_player_stat, bLongRun) == 25);
static_assert(offsetof(t_player_stat, bFumbles) == 29);
static_assert(offsetof(t_player_stat, bFGLT30Attempts) == 37);
static_assert(offsetof(t_player_stat, bLongFG) == 45);
static_assert(offsetof(t_player_stat, bLongPunt) == 47);
static_assert(sizeof(t_team_stat) == 64);
static_assert(offsetof(t_team_stat, wPenaltyYards) == 58);
static_assert(offsetof(t_team_stat, bPenalties) == 60);
static_assert(sizeof(_ADVICE_DATA) == 28);

#define COACH_FILE_SIZE 76
#define COACH_PLAYERS 100        // player records per team, by jersey
#define COACH_SIGNATURE_SIZE 88  // eleven 8-byte player start groups
#define COACH_HOME 1             // side flag of the home team (low byte)

// ---- The coach record (memory only) -----------------------------------------

// The record behind the coach handle. Every H* field is a moveable global
// block owned by the coach; the playbooks are borrowed. Value matrices hold
// one signed byte per (own play, opposing formation), row-major.
typedef struct t_game_coach {
    PBK_REF* pbkHome;
    PBK_REF* pbkVisiting;
    HGLOBAL hHomeTeam;  // 100 t_player_stat
    HGLOBAL hVisitingTeam;
    HGLOBAL hHomeStat;  // t_team_stat
    HGLOBAL hVisitingStat;
    HGLOBAL hHomeCoach;  // t_coach
    HGLOBAL hVisitingCoach;
    HGLOBAL hHomeOffForms;  // formation signatures, 88 bytes each
    HGLOBAL hHomeDefForms;
    HGLOBAL hVisitingOffForms;
    HGLOBAL hVisitingDefForms;
    HGLOBAL hHomeOffAI;      // nNumHomeOffPlays x nNumVisitingDefForms
    HGLOBAL hHomeDefAI;      // nNumHomeDefPlays x nNumVisitingOffForms
    HGLOBAL hVisitingOffAI;  // nNumVisitingOffPlays x nNumHomeDefForms
    HGLOBAL hVisitingDefAI;  // nNumVisitingDefPlays x nNumHomeOffForms
    HGLOBAL hOffAdvice;      // _ADVICE_DATA
    HGLOBAL hDefAdvice;
    int16_t nLastHomeOffPlay;
    int16_t nLastHomeDefPlay;
    int16_t nLastVisitingOffPlay;
    int16_t nLastVisitingDefPlay;
    int16_t nNumHomeOffPlays;
    int16_t nNumHomeOffForms;
    int16_t nNumHomeDefPlays;
    int16_t nNumHomeDefForms;
    int16_t nNumVisitingOffPlays;
    int16_t nNumVisitingOffForms;
    int16_t nNumVisitingDefPlays;
    int16_t nNumVisitingDefForms;
} t_game_coach;

// ---- Exports (bound by ordinal) ----------------------------------------------

HGLOBAL InitGameCoach(PBK_REF* pbkHome, PBK_REF* pbkVisiting);                    // @1
void ShutdownGameCoach(HGLOBAL hCoach);                                           // @2
int CallOffensivePlay(HGLOBAL hCoach, int nSide, _REFEREE* pRef);                 // @3
int CallDefensivePlay(HGLOBAL hCoach, int nSide, _REFEREE* pRef, int nExpected);  // @4
int SetPersonality(HGLOBAL hCoach, int nSide, LPCSTR lpszFile);                   // @5
void UpdateStats(HGLOBAL hCoach, t_playres* pResults);                            // @6
int CallOffensiveAudible(HGLOBAL hCoach, int nSide, PLAYLIST* pOppEntry);         // @8
int CallDefensiveAudible(HGLOBAL hCoach, int nSide, PLAYLIST* pOppEntry);         // @9

}  // extern "C"
