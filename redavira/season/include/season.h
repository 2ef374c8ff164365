// The season: its teams, the schedule of games and how it is generated, and
// the saved season "season.bin" in the data directory.
//
// All season state is process-wide while the season screen is open: the
// season-name list (field 0 of "teams.inf") of W names, W season teams of
// which the first n play, the SeasonInfo with its games, the number of weeks,
// the maximum number of meetings of two teams and the specific matchups. A
// team's key is its index in the season-name list; W is the key of the
// phantom opponent of the team that rests in a week when n is odd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "weather.h"

#pragma pack(push, 1)

#define SEASON_WEEKS 20
#define SEASON_FILE_CHARS 16

// Stored raw in "season.bin".
struct SeasonTeam {
    int32_t key;
    char name[64];
    char playbook[SEASON_FILE_CHARS];
    char coach[SEASON_FILE_CHARS];
    char teamDataFile[SEASON_FILE_CHARS];
    int32_t statistic[SEASON_WEEKS];  // one value a week, read by the standings
};
static_assert(sizeof(SeasonTeam) == 196);
static_assert(offsetof(SeasonTeam, playbook) == 68);
static_assert(offsetof(SeasonTeam, coach) == 84);
static_assert(offsetof(SeasonTeam, teamDataFile) == 100);
static_assert(offsetof(SeasonTeam, statistic) == 116);

// Stored raw; words 10-22 are the result, 0 from the generator.
struct SeasonGame {
    int32_t specific;  // 1 for a specific matchup
    int32_t visitor;   // keys
    int32_t home;
    int32_t visitorController;  // the set-up's controller codes; 2 (computer) when generated
    int32_t homeController;
    int32_t week;  // from 0
    int32_t setupWord;
    WeatherRecord weather;
    int32_t winner;
    int32_t loser;
    int32_t visitorScore[5];
    int32_t homeScore[5];
    int32_t state;  // 5 once played
};
static_assert(sizeof(SeasonGame) == 92);
static_assert(offsetof(SeasonGame, week) == 20);
static_assert(offsetof(SeasonGame, weather) == 28);
static_assert(offsetof(SeasonGame, winner) == 40);
static_assert(offsetof(SeasonGame, visitorScore) == 48);
static_assert(offsetof(SeasonGame, homeScore) == 68);
static_assert(offsetof(SeasonGame, state) == 88);

#define SEASON_GAME_PLAYED 5

// In memory the games pointer is pointer-sized; in "season.bin" the record is
// SEASON_INFO_FILE_SIZE bytes with 0 in the pointer's 4-byte slot at 76.
struct SeasonInfo {
    int32_t weeks;
    int32_t currentWeek;  // from 0: the week the season dialog shows
    int32_t teams;        // n when the schedule was built, 0 without one
    int32_t reserved;
    uint8_t unused[60];
    SeasonGame* games;
};
static_assert(offsetof(SeasonInfo, reserved) == 12);
static_assert(offsetof(SeasonInfo, unused) == 16);
static_assert(offsetof(SeasonInfo, games) == 76);
#define SEASON_INFO_FILE_SIZE 80

struct SeasonMatchup {
    int32_t visitor;  // keys
    int32_t home;
    int32_t week;  // from 0; -1 marks the end of the list
};
static_assert(sizeof(SeasonMatchup) == 12);

#pragma pack(pop)

#define SEASON_FILE "season.bin"
#define SEASON_ERROR_FILE "TEAMS.ERR"
// Earlier builds wrote a save here first; start-up removes one left over.
// Saves are now written aside under a temporary name of their own and moved
// into place in one step (datachange.h).
#define SEASON_TEMP_FILE "season.tmp"

// The generator starts the whole schedule again when a week cannot be
// repaired; after this many fresh starts it gives up.
#define SEASON_SCHEDULE_RESTARTS 200

// Builds the season-name list and one SeasonTeam per name; n = W. 0 when the
// list or the array cannot be had (the season is left as it was).
int BuildSeasonTeams();
// Frees the games and resets the SeasonInfo; 1.
int ResetSeasonData();
// Frees everything the season holds (at the season screen's destruction).
void FreeSeasonData();

// The process-wide SeasonInfo.
SeasonInfo* GetSeasonInfo();
const char* GetSeasonTeamNameList();
int GetTeamListCount();
// n, and the array through the pointer (NULL before BuildSeasonTeams).
int GetSeasonTeams(SeasonTeam** out);
// When count is not 0: n = count and W records are copied from the source.
void SetSeasonTeams(int count, const SeasonTeam* source);
int FindSeasonTeam(int key);
// Name from the season-name list by key, and the playbook, coach and team
// data files of "teams.inf" with their defaults; a key outside the list
// changes nothing.
void SetSeasonTeamFiles(SeasonTeam* team);
int IsSeasonTeam(int key);

int GetSeasonWeeks();
void SetSeasonWeeks(int weeks);
int GetMaxMeetings();
void SetMaxMeetings(int maximum);

int GetGamesPerWeek(const SeasonInfo* info);
int GetSeasonGameCount(const SeasonInfo* info);
int GetMaxSeasonMatchups();
int GetCurrentSeasonWeek(const SeasonInfo* info);

// The matchup list has room for GetMaxSeasonMatchups() entries and one more.
// Allocates it on first use and stores its address; without games returns 0
// (and keeps 0), else fills it from the games whose word 0 is 1 and returns
// and keeps their count.
int CollectSpecificMatchups(SeasonMatchup** out);
void SetSpecificMatchupCount(int count);
int GetSpecificMatchupCount();

// The opponent of the team in its game of that week, among the n/2 + extra
// games of each week (extra is 1 for a working schedule with rest games),
// storing the game; -1 when the team has none.
int FindWeekOpponent(int key, SeasonGame* games, SeasonGame** game, int week, int extra);

// A game's final score: winner and loser keys (both -1 for a tie), each
// side's points in its first score word (the other words 0) and state 5.
void SetSeasonGameResult(SeasonGame* game, int visitorPoints, int homePoints);
// 1 when a game's result was recorded since the season was last saved or
// loaded (and its games were not dropped since): leaving the season screen
// would lose it. A save or a load marks the results saved.
int SeasonResultsUnsaved();
void SetSeasonResultsSaved();

// 1 when the season has a schedule and every one of its games is played.
int IsSeasonOver(const SeasonInfo* info);

// A team's played games of weeks 0 to `week`.
struct SeasonRecord {
    int wins = 0, losses = 0, ties = 0;
};
SeasonRecord GetSeasonRecord(const SeasonInfo* info, int key, int week);

// Generates the schedule of the season's teams for the season's weeks into
// the SeasonInfo, with the weather drawn from the table (RCDATA 200, may be
// NULL). 1, or 0 after a box with the SeasonInfo left as it was.
int ScheduleSeason(SeasonInfo* info, const int16_t* weatherTable);

// Removing the team of a key from "teams.inf" moves every later team up one
// place; the saved season, which names its teams by place, moves with them.
enum {
    SEASON_KEYS_UNREADABLE = -1,  // not a whole season: left as it is
    SEASON_KEYS_UNCHANGED = 0,    // no saved season, or no key after the removed one
    SEASON_KEYS_MOVED = 1,        // later keys moved down one
    SEASON_KEYS_USED = 2,         // the removed team plays in it: nothing changed
};
// The season file's bytes renumbered in place for the removal of that key.
int RenumberSeasonBytes(std::vector<char>& bytes, int removedKey);
// Takes the team of that set-up name off "teams.inf" and "teamdata.inf"
// and renumbers the saved season's later keys, all in one step; the
// team's own files stay. A team that plays in the saved season stays.
enum {
    TEAM_REMOVED = 0,
    TEAM_NOT_LISTED = -1,
    TEAM_IN_SEASON = -2,    // nothing changed
    TEAM_NOT_REMOVED = -3,  // a file could not be written: nothing changed (after a box)
};
int RemoveTeamFromLists(const char* setupName);
// 1 when the team of that set-up name plays in the saved season (so
// RemoveTeamFromLists keeps it), else 0.
int TeamPlaysInSavedSeason(const char* setupName);

// A team's entry in the lists as the team editor saves it: its season and
// set-up names (the "TEXT" short school name and school name), its coach
// and playbook files; NULL keeps what the entry holds.
struct TeamListNames {
    const char* seasonName;
    const char* setupName;
    const char* coachFile;
    const char* playbookFile;
};
enum {
    TEAM_LISTED = 0,
    // TEAM_NOT_LISTED (-1): no entry holds the set-up name
    TEAM_NAME_UNLISTABLE = -4,  // a name is empty or holds a comma or a control character
    TEAM_NAME_TAKEN = -5,       // another team is listed under a name
    TEAM_NOT_RELISTED = -6,     // a file could not be written: nothing changed (after a box)
};
// Whether the team of that set-up name can be listed under the names:
// TEAM_LISTED, or why not (nothing is written).
int TeamRenameRefusal(const char* setupName, const TeamListNames& names);
// Writes the names and files into the team's "teams.inf" entry, its new
// set-up name into "teamdata.inf" and its new season name into the saved
// season's record of it, all in one step (datachange.h). TEAM_LISTED, or
// why nothing changed.
int SetTeamInLists(const char* setupName, const TeamListNames& names);
// The season file's record of the team of that key under the name: 1 when
// it changed (SEASON_KEYS_MOVED), 0 when it did not, -1 when the bytes are
// not a whole season.
int RenameSeasonBytes(std::vector<char>& bytes, int key, const char* name);

// "season.bin": 1 written / read, 0 after a box. A refused file leaves the
// season as it was.
int SaveSeason();
int LoadSeason();
