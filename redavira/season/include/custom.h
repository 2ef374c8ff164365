// Team customisation: the uniform colour ramps written into a colour table,
// the import of a team's logo or name artwork from a bitmap file, and the
// customisation dialog (template 11011) that edits the team editor's names,
// stadium, uniform colours, fight song and artwork.
#pragma once

#include <cstddef>

#include "plat/windows.h"

// The uniform parts in the order of their radio buttons (1116-1120).
enum UniformPart {
    UNIFORM_HELMET,
    UNIFORM_JERSEY,
    UNIFORM_NUMBERS,
    UNIFORM_PANTS,
    UNIFORM_SHOES,
    UNIFORM_PARTS
};
enum UniformSide { UNIFORM_HOME, UNIFORM_AWAY };

struct UniformRamp {
    int homeEntry;
    int awayEntry;
    int shades;
    int step[3];  // red, green, blue fall from one shade to the next
};
extern const UniformRamp UniformRamps[UNIFORM_PARTS];

// The first colour-table entry the part's colour is shown from: the home
// entry for the helmet whatever the side.
int UniformPartEntry(int part, int side);

// Writes the ramp of (r, g, b) for the part and side into a 256-entry
// colour table: each shade steps down by the part's amounts, not below 0;
// the helmet's shades go to both sets; after the shoes, the contrast entry
// is white for a dark shoe colour (r + g + b at most 384), else black.
void ApplyUniformRamp(RGBQUAD* table, int part, int side, int r, int g, int b);

// Imports a bitmap file over the logo (44 by 36) or the name artwork (208 by
// 28) block: 1 done; 0 after a box (warning, "Vosklund!") when the file is
// not an uncompressed bottom-up 8-bit bitmap with a 256-entry colour table,
// all its rows present, of one of those sizes, or the block is missing.
int ImportArtFile(const char* path, HGLOBAL logo, HGLOBAL artwork);

// ---- The customisation dialog -------------------------------------------------
#define IDD_CUSTOMISE 11011
#define IDC_CUST_TEAM_NAME 1100
#define IDC_CUST_SCHOOL_NAME 1101
#define IDC_CUST_STADIUM_NAME 1103
#define IDC_CUST_CITY 1104
#define IDC_CUST_STATE 1105
#define IDC_CUST_CAPACITY 1106
#define IDC_CUST_FIGHT_SONG 1108
#define IDC_CUST_SHORT_SCHOOL_NAME 1109
#define IDC_CUST_INITIALS 1110
#define IDC_CUST_SHORT_TEAM_NAME 1111
#define IDC_CUST_GRASS 1112
#define IDC_CUST_TURF 1113
#define IDC_CUST_HOME 1114
#define IDC_CUST_AWAY 1115
#define IDC_CUST_FIRST_PART 1116  // helmet; + UniformPart
#define IDC_CUST_RED 1121
#define IDC_CUST_GREEN 1122
#define IDC_CUST_BLUE 1123
#define IDC_CUST_COLOR 1124
#define IDC_CUST_PLAY 1250
#define IDC_CUST_SELECT_SONG 10103
#define IDC_CUST_IMPORT_ART 1416

// The preview: frame k of the home half is bitmap 9200 + k, of the away
// half 9215 + k; one frame every 50 ms.
#define IDB_UNIFORM_HOME 9200
#define IDB_UNIFORM_AWAY 9215
#define UNIFORM_FRAMES 15
#define UNIFORM_FRAME_MS 50

struct EditedTeam;

// Opens the modeless dialog on the owner over the team editor's blocks; the
// opener (the team editor) is shown again when it goes. NULL, after a box,
// when the team's names or uniform are missing or short.
HWND OpenCustomiseDialog(HWND owner, EditedTeam* team, HWND opener);

// The open dialog, or NULL.
HWND GetCustomiseDialog();

// The chosen side and part's first colour into spins 1121-1123.
void ShowUniformPartColour(HWND dialog);
// The spins' colour as the chosen part's ramp into the shared colour table,
// and the preview's palette built again from it.
void ApplyUniformColour(HWND dialog);
// The logo at 440, 40 and scaled to 100 by 100 at 405, 110.
void PaintCustomiseLogos();
// Draws the preview's current frame of both halves and steps to the next.
void AnimateUniform();
// The frame AnimateUniform draws next (0-14).
int CustomiseFrame();
// The palette the preview is drawn through, NULL while no dialog is open.
HPALETTE CustomisePalette();

// A path as static 1108 shows it: with a directory, its first two
// characters, ".." and the separator paths are shown with (ShownSeparator:
// "C:../FIGHT.WAV" on a data directory of slashes), and the file's name.
void FormatFightSongName(const char* path, char* out, int size);
void ShowFightSongName(HWND dialog);
// The open-file box for a wave file; 1 when one was chosen.
int SelectFightSong(HWND dialog);
// The open-file box for a bitmap, imported into the dialog's copies of the
// logo and artwork; 1 when imported.
int ImportArt(HWND dialog);

INT_PTR CALLBACK CustomiseDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
