// The game options: one record held at a time, of the exhibition ("game",
// gameopt.bin) or the season kind (seasopt.bin); asking for the other kind
// reloads the same record from that kind's file.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct GameOpts {
    int32_t quarterLength;  // minutes, 1-15
    int32_t timeOuts;       // per half, 0-5
    int32_t playClock;      // seconds, 5-60
    int32_t nationalAnthem;
    int32_t computerAudibles;
    int32_t autoSubstitutions;
    int32_t spokenCommentary;
    int32_t injuries;
    int32_t logFile;
    char logFileName[64];
    int32_t weatherPatterns;
    int32_t illegalMotion;
    int32_t faceMask;
    int32_t offsides;
    int32_t unnecessaryRoughness;
    int32_t passInterference;
    int32_t holding;
    int32_t clipping;
    int32_t intentionalGrounding;
    int32_t illegalContact;
    int32_t roughing;
    int32_t illegalManDownField;
    int32_t strictRules;
    int32_t highlightTouchdowns;
    int32_t highlightFieldGoals;
    int32_t highlightInterceptions;
    int32_t highlightFumbles;
    int32_t highlightHardHits;
    int32_t highlightSacks;
    int32_t highlightKickoffs;
    int32_t highlightInjuries;
    int32_t highlightLongGains;
    int32_t longGainDistance;  // yards, 5-40
};
#pragma pack(pop)
static_assert(sizeof(GameOpts) == 192);
static_assert(offsetof(GameOpts, logFileName) == 36);
static_assert(offsetof(GameOpts, weatherPatterns) == 100);
static_assert(offsetof(GameOpts, strictRules) == 148);
static_assert(offsetof(GameOpts, highlightTouchdowns) == 152);
static_assert(offsetof(GameOpts, longGainDistance) == 188);

#define GAMEOPTS_SEASON 0
#define GAMEOPTS_GAME 1

// The record of that kind, read from its file (or the defaults) when first
// asked for or when the kind changes. NULL when it cannot be allocated or the
// kind is neither 0 nor 1.
GameOpts* GetGameOpts(int kind);
void FreeGameOpts();
// The kind held now, -1 with no record.
int GetGameOptsKind();

// The data directory and "\\seasopt.bin" or "\\gameopt.bin" for the current kind.
void BuildGameOptsPath(char* out, int outSize);
// Reads the current kind's file into the record: 1 read, 0 the defaults
// filled in (no file), -1 no record. Values out of their ranges become their
// defaults, and the log file name always ends within its field.
int ReadGameOpts();
// Writes the record to the current kind's file: 1, or 0 after a box. The old
// file stays whole when writing fails.
int WriteGameOpts();
// The table's defaults for a kind, over the whole record.
void DefaultGameOpts(GameOpts* opts, int kind);
