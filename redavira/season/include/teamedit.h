// The team editor (dialog 11010, screen 3): one catalogue team at a time,
// its roster in a grid filtered by position group, its logo, playbook and
// coach, and the buttons to the player, coach and customisation editors,
// export and import, the playbook editor and the catalogue removal.
#pragma once

#include "plat/windows.h"
#include "teamdata.h"

#define IDD_TEAM_EDITOR 11010
#define IDC_TEAM_GROUP_FIRST 1400  // 1400 quarterbacks (bit 128) .. 1407 kickers (bit 1)
#define IDC_TEAM_GROUP_LAST 1407
#define IDC_TEAM_PLAYBOOK_EDITOR 1408
#define IDC_TEAM_COACH_EDITOR 1409
#define IDC_TEAM_TEAMS 1410
#define IDC_TEAM_PLAYBOOKS 1411
#define IDC_TEAM_COACHES 1412
#define IDC_TEAM_CUSTOMIZE 1413
#define IDC_TEAM_NEW 1414
#define IDC_TEAM_IMPORT 1416
#define IDC_TEAM_EXPORT 1417
#define IDC_TEAM_SAVE 1047
#define IDC_TEAM_DEFAULTS 10105
#define IDC_TEAM_DELETE 1192
#define IDC_TEAM_PRINT 10108
#define IDC_TEAM_CLOSE 10100
#define IDC_TEAM_GRID 3001
#define TEAM_GRID_COLUMNS 8
#define ALL_POSITION_GROUPS 255

// The edited team's blocks (unlocked between uses) and where it came from.
struct EditedTeam {
    HGLOBAL roster;
    int count;
    HGLOBAL depth, logo, text, stadium, start, uniform, artwork;
    int loaded;  // index of the loaded team in the team combo, -1 none
    char setupName[64];
    char dataFile[MAX_PATH];  // the path of its team data file
    int filter;               // position groups shown
    // Its coach and playbook files as "teams.inf" names them; the editor's
    // choices change them and Save writes them back there.
    char coachFile[MAX_PATH];
    char playbookFile[MAX_PATH];
};
EditedTeam* GetEditedTeam();

// Loads the team of that set-up name: 1; 0 after the box "No Team Data
// File!" when its file does not open or holds no roster (nothing is kept).
int LoadTeamByName(const char* setupName);
// Loads the team chosen in the team combo and shows it.
int LoadEditedTeam(HWND dialog);
// Frees every block of the edited team.
void FreeEditedTeam();
// Writes every player and the chunks "DPTH", "TEXT", "STAD", "SMLG",
// "STRT", "UNIF" and "IMAG" back, then the chosen coach and playbook into
// the team's "teams.inf" entry: 1, and the changed flag is cleared; 0 after
// a box saying what failed, with the flag kept.
int SaveEditedTeam();

// Whether a record shows under the filter: its group's bit is in it, or it
// is an empty record.
bool PassesFilter(const RosterPlayer* player, int filter);
int CountFilteredPlayers(int filter);
// Index in the roster of the r-th record that passes the filter, -1 none.
int FilteredPlayerIndex(int row, int filter);
// The text of a grid cell (columns from 1) of a record.
void RosterCellText(const RosterPlayer* player, const DepthChartChunk* depth, int column, char* out);
// The position and 1-based depth where the number stands, -1 and -1 when
// nowhere.
void FindPlayerDepth(const DepthChartChunk* depth, int number, int* position, int* rank);

void SetRosterGridRowCount(HWND grid);
void PaintTeamLogo(HDC dc);
// The mask of the checked group boxes; 0 and the output unchanged when none.
int GetPositionFilter(HWND dialog, int* mask);

// The Playbook button: the playbook editor is an outside program this
// system does not include, so the box says so and nothing is started.
void SayPlaybookEditorIsNotIncluded(HWND owner);

INT_PTR CALLBACK TeamEditorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
