// Exported team files (".FTD"): a fixed header naming up to four files (the
// team data file, the playbook, the coach personality and the fight song),
// followed by those files' bytes one after another in that order.
//
// Each embedded file of an import lands in the data directory under the base
// name of its stored name; a file of that name that exists is replaced
// (Overwrite) or kept with the import landing under a free name (Rename),
// as the player answers, every question before anything is written. The
// members and the catalogues that list them change in one step
// (datachange.h): a file that is not whole, an import that fails part-way or
// one that is killed leaves nothing, or the whole import once the next start
// has run. An imported team joins the team lists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/commdlg.h"
#include "plat/windows.h"
#include "teamdata.h"

#define FTD_HEADER_SIZE 2132
#define FTD_ENTRIES 4

#pragma pack(push, 1)
struct ExportedTeamHeader {
    uint16_t headerSize;  // FTD_HEADER_SIZE; anything else is not an exported team
    char teamName[64];    // the school name of the team's "TEXT"
    char teamFile[514];   // as in "teams.inf" field 2
    uint32_t teamSize;    // 0: not included
    char playbookFile[512];
    uint32_t playbookSize;
    char coachFile[512];
    uint32_t coachSize;
    char fightSong[512];  // as stored in "TEXT"
    uint32_t fightSongSize;
};
#pragma pack(pop)
static_assert(sizeof(ExportedTeamHeader) == FTD_HEADER_SIZE);
static_assert(offsetof(ExportedTeamHeader, teamName) == 2);
static_assert(offsetof(ExportedTeamHeader, teamFile) == 66);
static_assert(offsetof(ExportedTeamHeader, teamSize) == 580);
static_assert(offsetof(ExportedTeamHeader, playbookFile) == 584);
static_assert(offsetof(ExportedTeamHeader, playbookSize) == 1096);
static_assert(offsetof(ExportedTeamHeader, coachFile) == 1100);
static_assert(offsetof(ExportedTeamHeader, coachSize) == 1612);
static_assert(offsetof(ExportedTeamHeader, fightSong) == 1616);
static_assert(offsetof(ExportedTeamHeader, fightSongSize) == 2128);

// Entry k (0 team, 1 playbook, 2 coach, 3 fight song) of a header.
struct ExportedTeamEntry {
    char* name;
    int nameSize;
    uint32_t* size;
};
ExportedTeamEntry GetExportedTeamEntry(ExportedTeamHeader* header, int k);

// Which members an export carries (the export dialog's check boxes).
#define EXPORT_TEAM 1
#define EXPORT_PLAYBOOK 2
#define EXPORT_COACH 4
#define EXPORT_FIGHT_SONG 8

// Export dialog (template 11031) and its check boxes.
#define IDD_EXPORT_TEAM 11031
#define IDC_EXPORT_TEAM 1100
#define IDC_EXPORT_PLAYBOOK 1408
#define IDC_EXPORT_COACH 1409
#define IDC_EXPORT_FIGHT_SONG 1108

// The window that owns the team screens' file boxes and messages: the main
// window unless another is set.
HWND TeamScreensOwner();
void SetTeamScreensOwner(HWND owner);

// A name of a catalogue or of "TEXT" as a path: relative names lie in the
// data directory, absolute ones stay as they are.
void BuildMemberPath(const char* name, char* out, int outSize);

// Clears the record and fills in its size, the owner, the file buffer of 260
// characters and nothing else.
void InitFileDialog(OPENFILENAME* ofn, char* file);

// Copies the named file whole to the end of the open output: the number of
// bytes written, APPEND_READ_FAILED when the file does not open or a read
// fails, APPEND_WRITE_FAILED when a write fails.
#define APPEND_READ_FAILED (-1L)
#define APPEND_WRITE_FAILED (-2L)
long AppendFileTo(const char* path, HANDLE out);

// Writes an exported team file of the chosen members of the team whose
// set-up name is given; text is the team editor's "TEXT" (team name and
// fight song). 1 written; 0 after a message saying what failed when the file
// cannot be made, a chosen member cannot be read or a write fails. The file
// is written beside the path and renamed over it when whole, so a failure
// leaves whatever was at the path as it was.
int ExportTeamFiles(const char* ftdPath, const char* setupName, int members, const TeamTextChunk* text);
// The same with the members checked in the export dialog.
int ExportTeam(HWND dialog, const char* ftdPath, const char* setupName, const TeamTextChunk* text);

// The export dialog's procedure; its parameter is an ExportRequest.
struct ExportRequest {
    const char* setupName;
    const TeamTextChunk* text;
};
INT_PTR CALLBACK ExportDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// An import's members go to temporary files of a data change first
// (datachange.h). Earlier builds wrote them to names of this pattern, which
// start-up still removes.
#define FTD_MEMBER_TEMP_PATTERN "~ftd???.tmp"

// Reads the exported team file at the path into header, unpacks its members
// once all are whole, and enters a carried team into "teamdata.inf" and
// "teams.inf" (and a new playbook or coach into its catalogue). The number
// of files written, or -1 when the file is not a whole exported team (after
// the "Invalid File" box), the team's name is listed already (after a box
// saying it must be renamed; nothing is unpacked) or unpacking failed
// (nothing changed).
int ImportTeamFile(const char* ftdPath, ExportedTeamHeader* header);

// Asks for an ".FTD" (again while the name has another extension) and
// imports it. Always 0.
int ImportTeam(ExportedTeamHeader* header);
