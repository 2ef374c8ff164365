// holmtar: the team-resource library. Every read and write of a team data
// file (".TDF") goes through these four calls; docs/holmtar.md describes the
// file itself.
//
// A call names the file by an HMMIO that the caller opened with mmioOpen
// (read-write) and closes after its last call, with a NULL path; or by a NULL
// HMMIO and the path. Returned blocks are moveable global memory owned by the
// caller, who unlocks and frees them.
#pragma once

#include "plat/mmsystem.h"

#define HOLMTAR_API __attribute__((visibility("default")))

extern "C" {

// A roster record is 62 bytes; the library keys it by the 16-bit jersey
// number at byte 32 and keeps the rest as given.
#define TEAM_PLAYER_SIZE 62
#define TEAM_PLAYER_NUMBER_OFFSET 32

// The roster record type lives with the game's team records.
struct RosterPlayer;

// The roster records in file order, their count through count (0 and NULL
// when the file does not open, is not a team file or holds no roster).
HOLMTAR_API HGLOBAL TeamGetRoster(HMMIO hmmio, LPCSTR path, int* count);

// A copy of the chunk "TEXT", "STAD", "DPTH", "SMLG", "UNIF", "STRT" or
// "IMAG"; NULL when the file or the chunk is missing or the chunk is shorter
// than its type needs.
HOLMTAR_API HGLOBAL TeamFetchChunk(HMMIO hmmio, LPCSTR path, LPCSTR type);

// Replaces the first roster record with the same jersey number, or appends
// the record when none has it. TRUE when written.
HOLMTAR_API BOOL TeamModifyPlayer(HMMIO hmmio, LPCSTR path, const struct RosterPlayer* player);

// Replaces the chunk with a copy of the block (its size may differ from the
// old chunk's); a NULL block changes nothing. The block stays the caller's.
// TRUE when written or nothing was to be done.
HOLMTAR_API BOOL TeamModifyResource(HMMIO hmmio, LPCSTR path, LPCSTR type, HGLOBAL block);

}  // extern "C"
