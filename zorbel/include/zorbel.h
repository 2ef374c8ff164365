// zorbel: playbook files of offensive and defensive plays and formations,
// and the play view window that draws one play.
//
// A playbook file is a 104-byte PBK_HEADER, runs of whole 512-byte blocks
// (one run per directory entry) and, ending the file, the directory of
// 12-byte PBK_DIR entries at uDirOffset. All integers are little-endian.
//
// The records that are stored in the file are packed and fixed-width; the
// interface records (PBK_REF, PBK_CONTROL, PLAYLIST, FORMLIST) live only in
// memory, in blocks of global memory that the library keeps locked.
#pragma once

#include <cstdint>

#include "plat/wintypes.h"

extern "C" {

// ---- Records stored in the file ---------------------------------------------

#pragma pack(push, 1)

typedef struct PBK_HEADER {
    char szName[64];         // display name, NUL-terminated, at most 63 characters
    int32_t nFormations[2];  // formations kept: [0] offence, [1] defence
    int32_t nPlays[2];       // plays kept: [0] offence, [1] defence
    int32_t nDirectories;    // number of directory entries
    uint32_t uDirOffset;     // file offset of the directory
    int32_t nExtra1;
    int32_t nExtra2;
    int32_t nExtra3;
    int32_t nExtra4;
} PBK_HEADER;

typedef struct PBK_DIR {
    uint16_t wType;     // OPLAY, DPLAY, OFORM, DFORM or EMPTY; other types are ignored
    uint16_t wUnused;   // zero
    int32_t nSize;      // length of the run in 512-byte blocks
    uint32_t uOffset;   // file offset of the run's first byte
} PBK_DIR;

// The head of every play, on disk and at the start of every play block.
typedef struct t_playdef {
    int16_t nStructSize;          // offset of the body from the head: 92
    int16_t nPlaySize;            // body length in bytes
    char szPlayName[64];          // NUL-terminated; found by exact comparison
    uint32_t dwGoalYardage;       // low byte: yards aimed for (signed); kicks: 131 field goal, 8 punt
    uint32_t dwWeight;            // preference per down: bits 24-31 first ... 0-7 fourth
    uint32_t dwTimeRemaining;     // kept for the editor
    uint32_t dwFieldPosition;     // zone bit 19 - (ball position / 5)
    uint16_t wPointDifferential;  // kept for the editor
    uint8_t bPlayType;            // 1 run, 2 pass, 4 option, 8 kick / special teams
    uint8_t bPrimaryCarrier;      // kept for the editor
    uint8_t bHashMarks;           // hash positions where the play suits
    uint8_t bFormation;           // kept for the editor
    uint8_t bPlayStyle;           // kept for the editor
    uint8_t bPointOfAttack;       // kept for the editor
} t_playdef;

// One player's record in a play body; numcommands PLAYER_COMMAND_TAGs follow it.
typedef struct PLAYER_CONTROL_TAG {
    int16_t position;     // depth-chart group 0-14: C, G, OT, TE, QB, HB, FB, WR, K, P, DT, DE, LB, CB, S
    int16_t ordinal;      // 1-based place within the group
    int16_t init_x;       // start point, play units
    int16_t init_y;
    int16_t numcommands;
} PLAYER_CONTROL_TAG;

typedef struct PLAYER_COMMAND_TAG {
    int16_t command;
    int16_t subcommand;
    int16_t data1;
    int16_t data2;
    int16_t data3;
    int16_t data4;
} PLAYER_COMMAND_TAG;

typedef struct _FORMATION {
    uint8_t bId;
    uint8_t bSide;
    char szName[32];             // NUL-terminated, at most 31 characters
    PLAYER_CONTROL_TAG pc[11];   // the eleven players' start records
} _FORMATION;

#pragma pack(pop)

static_assert(sizeof(PBK_HEADER) == 104);
static_assert(offsetof(PBK_HEADER, nFormations) == 64);
static_assert(offsetof(PBK_HEADER, nPlays) == 72);
static_assert(offsetof(PBK_HEADER, nDirectories) == 80);
static_assert(offsetof(PBK_HEADER, uDirOffset) == 84);
static_assert(offsetof(PBK_HEADER, nExtra1) == 88);
static_assert(sizeof(PBK_DIR) == 12);
static_assert(offsetof(PBK_DIR, nSize) == 4);
static_assert(offsetof(PBK_DIR, uOffset) == 8);
static_assert(sizeof(t_playdef) == 92);
static_assert(offsetof(t_playdef, szPlayName) == 4);
static_assert(offsetof(t_playdef, dwGoalYardage) == 68);
static_assert(offsetof(t_playdef, dwWeight) == 72);
static_assert(offsetof(t_playdef, dwFieldPosition) == 80);
static_assert(offsetof(t_playdef, wPointDifferential) == 84);
static_assert(offsetof(t_playdef, bPlayType) == 86);
static_assert(offsetof(t_playdef, bHashMarks) == 88);
static_assert(offsetof(t_playdef, bPointOfAttack) == 91);
static_assert(sizeof(PLAYER_CONTROL_TAG) == 10);
static_assert(sizeof(PLAYER_COMMAND_TAG) == 12);
static_assert(sizeof(_FORMATION) == 144);
static_assert(offsetof(_FORMATION, szName) == 2);
static_assert(offsetof(_FORMATION, pc) == 34);

// Directory entry types. A play's type is its side (0 offence, 1 defence);
// a formation's is its side with bit 1 set.
enum {
    OPLAY = 0,
    DPLAY = 1,
    OFORM = 2,
    DFORM = 3,
    EMPTY = 128,
};

#define PBK_BLOCK_SIZE 512
#define PBK_PLAYERS 11

// ---- Interface records (memory only) ----------------------------------------

struct PBK_CONTROL;

typedef struct PLAYLIST {
    int32_t nDirIndex;   // index of the play's directory entry
    t_playdef playDef;   // copy of the play's head
} PLAYLIST;

typedef struct FORMLIST {
    int32_t nDirIndex;     // index of the formation's directory entry
    _FORMATION formation;  // copy of the formation
} FORMLIST;

// The handle given to callers; a playbook handle is a pointer to it. The lists
// are rebuilt by every save and remove, so no PLAYLIST or FORMLIST pointer may
// be kept across one.
typedef struct PBK_REF {
    struct PBK_CONTROL* pControl;  // NULL marks an empty handle
    PLAYLIST* plList[2];           // plays: [0] offence, [1] defence; NULL when none
    FORMLIST* flList[2];           // formations; NULL when none
    int32_t nPlays[2];
    int32_t nForms[2];
} PBK_REF;

typedef struct PBK_CONTROL {
    char* szFileName;     // the library's copy of the path
    PBK_REF* pRef;        // back to the handle
    int32_t hFile;        // the open file during a call; -1 between calls
    PBK_HEADER pbkHdr;    // the header as read or as last written
    PBK_DIR* pbkDir;      // pbkHdr.nDirectories entries; NULL when empty
} PBK_CONTROL;

// ---- Results ------------------------------------------------------------------
// OpenPlaybook and RetrievePlay refuse damaged input. The reason of the last
// refusal is kept for callers that report it; the exports' own results are
// the documented NULL, -1 or 0.
#define PBK_OK 0
#define PBK_ERR_OPEN (-1)        // the file cannot be opened
#define PBK_ERR_HEADER (-2)      // header short or its counts out of range
#define PBK_ERR_DIRECTORY (-3)   // directory or a run lies outside the file
#define PBK_ERR_PLAY (-4)        // a play's head or body is malformed
#define PBK_ERR_MEMORY (-5)      // an allocation failed
#define PBK_ERR_ARGUMENT (-6)    // empty handle, bad side or bad index
#define PBK_ERR_WRITE (-7)       // a write or a seek failed
#define PBK_ERR_READ (-8)        // a read came back short

// ---- Exports (bound by name) -------------------------------------------------

PBK_REF* OpenPlaybook(LPCSTR lpszFileName, LPVOID lpUnused);
PBK_REF* NewPlaybook(LPCSTR lpszFileName, LPCSTR lpszName);
int ClosePlaybook(PBK_REF* pRef);
LPSTR GetPlaybookName(LPCSTR lpszFileName);
LPSTR PlaybookNameFromRef(PBK_REF* pRef);
int IsSamePlaybook(PBK_REF* pRef1, PBK_REF* pRef2);
int RenamePlaybook(PBK_REF* pRef, LPCSTR lpszName);

int GetPlayId(PBK_REF* pRef, int nSide, LPCSTR lpszName);
t_playdef* RetrievePlay(PBK_REF* pRef, PLAYLIST* pEntry);
int SavePlay(PBK_REF* pRef, int32_t* pnDirIndex, int nSide, t_playdef* pPlay);
int RenamePlay(PBK_REF* pRef, PLAYLIST* pEntry, int nSide, LPCSTR lpszName);
int RemovePlay(PBK_REF* pRef, int32_t* pnDirIndex, int nSide);

int GetFormationId(PBK_REF* pRef, int nSide, LPCSTR lpszName);
_FORMATION* RetrieveFormation(PBK_REF* pRef, FORMLIST* pEntry);
int SaveFormation(PBK_REF* pRef, int32_t* pnDirIndex, int nSide, _FORMATION* pForm);
int RenameFormation(PBK_REF* pRef, FORMLIST* pEntry, int nSide, LPCSTR lpszName);
int RemoveFormation(PBK_REF* pRef, int32_t* pnDirIndex, int nSide);

void list_directory(LONG_PTR a, LONG_PTR b, LONG_PTR c, LONG_PTR d);

// The play view window class "PLAYVIEW_CLASS": a child window that draws
// one play as a diagram, 174 x 134 pixels. InitPlayView registers the class
// (1, or 0 when it cannot be registered) and counts its callers; the
// matching last TerminatePlayView unregisters it.
#define PLAYVIEW_CLASS "PLAYVIEW_CLASS"

// The view's messages (WM_USER + 100 to +105).
#define PVM_SETPLAY 1124    // wParam side (0 offence, 1 defence), lParam a play block; the view copies it
#define PVM_REPAINT 1125    // repaint
#define PVM_CLEAR 1126      // drop the play: the view shows the plain field; state PVS_CLEARED
#define PVM_SHOWTITLE 1127  // wParam nonzero shows the play's name (from the next repaint)
#define PVM_SETSTATE 1128   // wParam the new state; PVS_SELECTED draws the field in the selection colour
#define PVM_GETSTATE 1129   // gives the state

// States. PVM_SETPLAY sets the state to the side it is given.
#define PVS_SELECTED 8
#define PVS_CLEARED 16

// Notification codes in the high word of the WM_COMMAND a view sends its
// parent (low word its control id, lParam the view). A double click sends
// PVN_CLICKED for its first press, then PVN_DOUBLECLICKED.
#define PVN_CLICKED 2
#define PVN_DOUBLECLICKED 1

BOOL InitPlayView(LPVOID lpUnused);
BOOL TerminatePlayView(void);
LRESULT PlayViewProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// ---- Helpers beside the exports ---------------------------------------------

// Why the last OpenPlaybook or RetrievePlay was refused (PBK_OK when it was not).
int PbkLastError(void);

// Checks a whole play block (head and body) of nBytes bytes: nStructSize 92,
// nPlaySize within the block, exactly eleven player records whose command
// counts add up to the body, positions 0-14, ordinals of at least 1 and a
// terminated name. Gives PBK_OK or PBK_ERR_PLAY.
int ValidatePlay(const t_playdef* pPlay, uint32_t nBytes);

}  // extern "C"
