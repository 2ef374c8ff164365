// The team data records as the game reads and writes them through the
// team-resource library: roster records, the seven chunks, the position and
// year tables shared by the in-game roster and the team and player editors,
// and the pair of "TEXT" blocks a game keeps for its score displays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "holmtar.h"
#include "plat/windows.h"

#pragma pack(push, 1)

// One roster entry. Position -1 marks an empty record.
struct RosterPlayer {
    char name[32];
    int16_t number;  // jersey number; the key of the depth chart
    int16_t position;
    int16_t year;    // 0 freshman .. 3 senior
    int16_t height;  // inches
    int16_t weight;  // pounds
    int16_t acceleration;
    int16_t endurance;
    int16_t speed;
    int16_t throwing;  // "throw" and "catch" are taken by the language
    int16_t catching;
    int16_t run;
    int16_t block;
    int16_t tackle;
    int16_t kick;
    int16_t presence;
};
static_assert(sizeof(RosterPlayer) == 62);
static_assert(offsetof(RosterPlayer, number) == 32);
static_assert(offsetof(RosterPlayer, height) == 38);
static_assert(offsetof(RosterPlayer, acceleration) == 42);
static_assert(offsetof(RosterPlayer, presence) == 60);
static_assert(sizeof(RosterPlayer) == TEAM_PLAYER_SIZE &&
              offsetof(RosterPlayer, number) == TEAM_PLAYER_NUMBER_OFFSET);

#define EMPTY_POSITION (-1)
#define NUM_POSITIONS 15
#define NUM_YEARS 4
#define DEPTH_SLOTS 73

// "TEXT": the team's names. The library may hold a longer block; the program
// reads and writes these bytes only.
struct TeamTextChunk {
    char schoolName[64];
    char shortSchoolName[32];  // the name the score displays show
    char unused[8];
    char initials[8];
    char teamName[32];
    char shortTeamName[16];
    char fightSong[512];  // path of a wave file
};
static_assert(sizeof(TeamTextChunk) == 672);
static_assert(offsetof(TeamTextChunk, initials) == 104);
static_assert(offsetof(TeamTextChunk, teamName) == 112);
static_assert(offsetof(TeamTextChunk, shortTeamName) == 144);
static_assert(offsetof(TeamTextChunk, fightSong) == 160);

// "STAD": the home stadium.
struct StadiumChunk {
    char name[32];
    char city[32];
    char state[16];
    int32_t capacity;
    int32_t climateZone;  // 0-6
    int32_t surface;      // 0 grass, 1 artificial turf
    int32_t orientation;
};
static_assert(sizeof(StadiumChunk) == 96);
static_assert(offsetof(StadiumChunk, state) == 64);
static_assert(offsetof(StadiumChunk, capacity) == 80);
static_assert(offsetof(StadiumChunk, orientation) == 92);

// "DPTH": jersey numbers by depth slot, each position's filled slots first.
struct DepthChartChunk {
    int16_t slot[DEPTH_SLOTS];
};
static_assert(sizeof(DepthChartChunk) == 146);

#pragma pack(pop)

// Picture chunks: packed 8-bit DIBs (header, 256 colours, bottom-up rows).
#define SMLG_WIDTH 44
#define SMLG_HEIGHT 36
#define IMAG_WIDTH 208
#define IMAG_HEIGHT 28
#define PACKED_DIB_HEADER (40 + 256 * 4)

// A team's small logo ("SMLG" of its data file) with its colour table made
// palette indices (or kept as its own colours with ownColours), or NULL (and no logo drawn) when the chunk is missing or
// is not a whole 8-bit 44 x 36 picture. The caller frees it.
HGLOBAL LoadTeamLogo(LPCSTR teamFile, bool ownColours = false);

// Uniform colour-table entries of the "UNIF" picture.
#define UNIF_HOME_FIRST 64
#define UNIF_HOME_HELMET 67
#define UNIF_HOME_JERSEY 70
#define UNIF_HOME_PANTS 80
#define UNIF_HOME_SHOES 90
#define UNIF_HOME_CONTRAST 95
#define UNIF_AWAY_FIRST 192
#define UNIF_HOME_NUMBERS 244
#define UNIF_AWAY_NUMBERS 245

// Position codes 0-14 in depth-chart order.
inline constexpr const char* PositionAbbrevs[NUM_POSITIONS] = {"C", "G", "OT", "TE", "QB", "HB", "FB", "WR",
                                                               "K", "P", "DT", "DE", "LB", "CB", "S"};
inline constexpr const char* PositionNames[NUM_POSITIONS] = {
    "Center",           "Guard",         "Offensive Tackle", "Tight End",  "Quarterback",
    "Halfback",         "Fullback",      "Wide Receiver",    "Kicker",     "Punter",
    "Defensive Tackle", "Defensive End", "Linebacker",       "Cornerback", "Safety"};
inline constexpr const char* YearAbbrevs[NUM_YEARS] = {"FR", "SO", "JR", "SR"};
// Each position's first depth slot; the last position ends at slot 72.
inline constexpr int DepthGroupStarts[NUM_POSITIONS] = {0,  3,  10, 17, 21, 24, 27, 30,
                                                        37, 39, 41, 48, 55, 61, 67};
// The position-group check boxes: 1 kickers, 2 defensive backs, 4 linebackers,
// 8 defensive line, 16 offensive line, 32 receivers, 64 running backs,
// 128 quarterbacks.
inline constexpr int PositionFilterBits[NUM_POSITIONS] = {16, 16, 16, 32, 128, 64, 64, 32,
                                                          1,  1,  8,  8,  4,   2,  2};

// Number of depth slots of a position, -1 for a code outside 0-14.
inline constexpr int DepthGroupSize(int position)
{
    if (position < 0 || position >= NUM_POSITIONS) return -1;
    int end = position + 1 < NUM_POSITIONS ? DepthGroupStarts[position + 1] : DEPTH_SLOTS;
    return end - DepthGroupStarts[position];
}

// The position whose depth slots hold slot s, -1 outside 0-72.
inline constexpr int DepthSlotPosition(int slot)
{
    if (slot < 0 || slot >= DEPTH_SLOTS) return -1;
    int p = NUM_POSITIONS - 1;
    while (DepthGroupStarts[p] > slot) --p;
    return p;
}

// A game's two locked "TEXT" blocks.
struct TeamTexts {
    TeamTextChunk* visitor;
    TeamTextChunk* home;
};

// Fetches "TEXT" of both teams' data files, home first. NULL when the record
// cannot be made or either team's file gives no "TEXT"; nothing is left
// allocated then.
TeamTexts* LoadTeamTexts(LPCSTR homeTeamFile, LPCSTR visitorTeamFile);
// Unlocks and frees both blocks and the record. Always 1.
int FreeTeamTexts(TeamTexts* texts);
