// The play calling of a game: each side's open playbook, roster, depth chart,
// offence role, chosen play and history, and the request of a play from the
// computer coach.
#pragma once

#include <cstdint>
#include <string>

#include "plat/windows.h"
#include "zorbel.h"

struct GameSetup;
struct _REFEREE;
struct _ADVICE_DATA;

#define PLAYCALL_PANES 8
#define PLAYCALL_MAX_ROSTER 99
#define PLAY_HISTORY_SITUATION 136  // the rules record as the coach's 32-bit build knows it
#define PLAY_HISTORY_PLAY 12
#define PLAY_HISTORY_RESULT 40
#define PLAY_FILTER_ALL 0xFFFF

// Sub-states of a side's play call (the task keeps one per side).
enum {
    CALLSTATE_START = 0,
    CALLSTATE_WAIT_SNAP = 1,
    CALLSTATE_MAY_CALL = 2,
    CALLSTATE_CALLING = 3,
    CALLSTATE_CHOSEN = 4,
    CALLSTATE_LOADED = 5
};

struct PlayCallSide {
    PBK_REF* playbook;
    uint8_t sideNumber;    // 1 home, 0 visitor
    char name[32];         // "Home" or "Visitors"
    char school[32];       // "Home School" or "Visiting School"
    int32_t offense;       // 0 on offence, 1 on defence: the play list in use
    int32_t chosenPlay;    // index in the play list in use
    t_playdef* playBlock;  // the retrieved play, or NULL
    int32_t filter;
    int32_t showPlays;
    int32_t computerPlays;
    HWND hFrame;
    HWND hPanes[PLAYCALL_PANES];
    int* pSubState;
    int32_t coachKind;
    HGLOBAL hRoster;  // RosterPlayer records
    int32_t rosterCount;
    HGLOBAL hDepthChart;  // the "DPTH" chunk
    HGLOBAL hLineup;
    int32_t historyCount;
    HGLOBAL hHistorySituations;
    HGLOBAL hHistoryPlays;
    HGLOBAL hHistoryResults;
    HWND hGameWnd;
    _REFEREE* pReferee;
    int32_t advice;          // the coach's advised play, -1 when not asked
    int32_t rosterFilter;    // position-group bits of the roster pane, 0xFF at the start
    int32_t selectedPlayer;  // index of the roster pane's selected record, -1 for none
    int32_t selectedSlot;    // his depth-chart slot, -1 when he is not in it
    int32_t kickoff;         // 1 while a kickoff is asked of the side: its pane lists the plays for one
    int32_t controller;      // the set-up's controller: 0 joystick, 1 keyboard, 2 computer, 3 joypad, 4 mouse, 5 remote
};

// The side a play-calling window (the pane, the dialog) was made for, kept
// in its user data.
inline PlayCallSide* SideOf(HWND window)
{
    return reinterpret_cast<PlayCallSide*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

// A movable block's memory as a T, or null for no block.
template <typename T>
T* Lock(HGLOBAL block)
{
    return block ? static_cast<T*>(GlobalLock(block)) : nullptr;
}

// The visitor first, then the home side.
struct PlayCalling {
    PlayCallSide side[2];
};

enum { SIDE_VISITOR = 0, SIDE_HOME = 1 };

// NULL after a trace when a playbook, roster or depth chart cannot be had,
// or a human side's play-calling panes cannot be made; why then says which
// ("the playbook A.PBK of the home team (Alpha) could not be read").
PlayCalling* NewPlayCalling(GameSetup* setup, std::string* why = nullptr);
int FreePlayCalling(PlayCalling* calling);
// Keeps the records whose position is not -1, in order, at most 99.
int CompactRoster(HGLOBAL roster, int count);
void AddPlayHistory(PlayCalling* calling);
void SwapOffense(PlayCallSide* home, PlayCallSide* visitor);
// The play list the side uses now (offence or defence) and its length.
PLAYLIST* SidePlayList(const PlayCallSide* side, int* count);
// Asks the side for its play; a computer side has it at once (sub-state 4).
int RequestPlay(PlayCallSide* side, _REFEREE* referee, HWND gameWindow);
// The coach's advised play for the side, retrieved (the caller frees it).
t_playdef* GetCoachAdvice(PlayCallSide* side);
// The coach's advice record for the side's role (defence or offence), locked
// with the coach; NULL without a coach. ReleaseAdviceBlock unlocks both.
_ADVICE_DATA* GetAdviceBlock(PlayCallSide* side);
void ReleaseAdviceBlock(PlayCallSide* side, _ADVICE_DATA* advice);
// "The play you should call is ..." in a new 2048-byte block; NULL without a
// play (the coach could not advise one).
HGLOBAL HintText(PlayCallSide* side, t_playdef* play, void* advice);
// The offence flag of one side (home 1, visitor 0); -1 without a record.
int PlayCallingOffenseFlag(const PlayCalling* calling, int home);
