// The catalogue files of the data directory: "teams.inf" (a profile file,
// section "Teams", keys "0".."199" up to the first missing or empty one, five
// comma-separated fields each), and "playbook.inf" and "coach.inf" (lines of
// "file,display name" up to the end or the first empty line).
//
// A name list is one locked global block of NUL-ended names closed by an
// empty name; FreeNameList releases it.
#pragma once

#include <cstdio>
#include <string>

#include "plat/windows.h"

#define TEAM_INFO_FILE "teams.inf"
#define PLAYBOOK_INFO_FILE "playbook.inf"
#define COACH_INFO_FILE "coach.inf"
#define TEAMDATA_INFO_FILE "teamdata.inf"

#define TEAM_INFO_KEYS 200
#define TEAM_INFO_ENTRY 512
#define TEAM_FIELD_SEASON_NAME 0
#define TEAM_FIELD_SETUP_NAME 1
#define TEAM_FIELD_DATA_FILE 2
#define TEAM_FIELD_COACH_FILE 3
#define TEAM_FIELD_PLAYBOOK_FILE 4
#define TEAM_INFO_FIELDS 5

#define NAME_LIST_NAMES 200
#define NAME_LIST_NAME_CHARS 63  // longer names are cut to this length
#define TEAM_LIST_BYTES 12802
#define CATALOGUE_LIST_BYTES 12800

// "%s\\%s" of the data directory and the name.
void BuildDataPath(const char* name, char* out, int outSize);
// Whether a file (or folder) of that name is in the data directory.
bool DataFileExists(const char* name);

// Key "%d" of "teams.inf" into a buffer of TEAM_INFO_ENTRY characters; 1 when
// not empty.
int ReadTeamInfoEntry(int key, char* buffer);
// Field k of the text into out (at most outSize - 1 characters); 1, or 0 with
// out untouched when the text has fewer fields. The comma after the field is
// overwritten with a NUL in the text.
int GetCommaField(char* text, int k, char* out, int outSize);
// A list of field k of the entries, leaving out empty fields; the count kept
// goes to count. NULL when count is NULL (after a box) or memory runs out.
char* BuildTeamInfoList(int k, int* count);
// Field wanted of the first entry whose field match equals the name: 0 when
// found and not empty, else -1.
int LookupTeamInfoField(int match, const char* name, int wanted, char* out, int outSize);
// Forgets the entry the last lookup found.
void ResetTeamInfoLookup();

const char* GetListItem(const char* list, int k);
// Index of the name (searching at most 200), -1 for a NULL list, -2 when absent.
int IndexInNameList(const char* list, const char* name);
void FreeNameList(char* list);

// Opens a catalogue of the data directory with fopen's mode: 0, or -1 after
// the box "File Read Error", which says why ("Could not open INF file
// /x/data/coach.inf!\nA folder stands at that name.").
int OpenInfFile(const char* catalogue, FILE** out, const char* mode);
// While one lives (the screens hold one through each message they handle),
// a catalogue that does not open gets its box once, not at every read: a
// screen that fills its lists and then chooses two teams' coaches reads
// "coach.inf" three times for one thing the person did.
class CatalogueBoxOnce {
   public:
    CatalogueBoxOnce();
    ~CatalogueBoxOnce();
    CatalogueBoxOnce(const CatalogueBoxOnce&) = delete;
    CatalogueBoxOnce& operator=(const CatalogueBoxOnce&) = delete;
};
// How a box that wants more teams names the team list: "in teams.inf; it
// lists 1", or, when there is no file to read there, "in
// /x/data/teams.inf; it cannot be read: a folder stands at that name".
std::string TeamListCountText(int count);
// Why the team list cannot be read, its path in path: "there is no such
// file", or what stands at its name when that is no file; nullptr for a file.
const char* TeamListUnreadable(char* path, int size);
// The display names in file order: their number, -1 when the file does not open.
int BuildCatalogueList(const char* catalogue, char** list);
// 0 found, -1 the file does not open, -2 no line matches.
int GetCatalogueDisplayName(const char* catalogue, const char* fileName, char* out, int outSize);
int GetCatalogueFileName(const char* catalogue, char* out, int outSize, const char* displayName);
// The texts of catalogues after a change, for the changes of the data
// directory made in one step (datachange.h): the caller stages them.
// Without the lines whose text after the first comma is the name: 1 when a
// line went, 0 when none did, -1 when the file does not open (after a box).
int CatalogueTextWithout(const char* catalogue, const char* displayName, std::string& text);
// "teams.inf" without the entry of that set-up name, the later entries one
// key down (so the catalogue keeps no gap at which it would stop): the key
// removed, -1 when no entry holds the name.
int TeamInfoTextWithout(const char* setupName, std::string& text);
// "teams.inf" with the five-field entry under the next free key: 0; -1 when
// its set-up name is already listed, -2 when every key is taken, -3 when
// the entry is unusable.
int TeamInfoTextWith(const char* entry, std::string& text);
// The catalogue with "\n%s,%s" appended: 0, -1 when the file name and -2
// when the display name is already listed, -3 when the file does not open
// or the line would land after the list's end.
int CatalogueTextWith(const char* catalogue, const char* fileName, const char* displayName,
                      std::string& text);

// A name a catalogue line can hold as one of its fields: not empty, no
// comma (the fields' separator), no control character.
bool IsListableName(const char* name);
// "teams.inf" with the fields of the entry of that key that have a value
// (not NULL) replaced, the others kept and its line in its place: 0; -1
// when the key has no entry of five fields.
int TeamInfoTextSetting(int key, const char* const (&values)[TEAM_INFO_FIELDS], std::string& text);
// The catalogue with the lines whose display name is `from` (teamdata.inf),
// or whose file is the one at `path` (coach.inf, the file part taken as the
// team editor takes it: from the data directory when relative), shown as
// `to`, the file part kept: 1 when a line changed, 0 when none did, -1
// when the file does not open (after a box).
int CatalogueTextRenaming(const char* catalogue, const char* from, const char* to, std::string& text);
int CatalogueTextRenamingFile(const char* catalogue, const char* path, const char* to, std::string& text);

// The key of the first "teams.inf" entry whose set-up name is the name, -1
// when none is.
int FindTeamInfoKey(const char* setupName);
// The key of the first entry whose field k is the name, -1 when none is.
int FindTeamInfoKeyBy(int field, const char* name);
// Why a team of that set-up name has no team data file to open, for a box:
// "its line in /x/data/teams.inf names no team data file", or "the team
// list /x/data/teams.inf does not list it".
std::string NoTeamDataFileReason(const char* setupName);
