// The game-flow state machine: coin toss and kickoff, then every play through
// calling, snap, the running play and the after-play steps, until the game is
// over.
#pragma once

#include "gametask.h"
#include "rulescore.h"

struct PlayCallSide;
struct t_playdef;

enum {
    GAMESTATE_PREGAME = 1,
    GAMESTATE_START = 2,
    GAMESTATE_CALL = 3,
    GAMESTATE_PRESNAP = 4,
    GAMESTATE_PLAY = 5,
    GAMESTATE_AFTERPLAY = 6,
    GAMESTATE_NEXTSNAP = 7,
    GAMESTATE_OVER = 8,
    GAMESTATE_ON_DOWNS = 12,
    GAMESTATE_CHANGE = 13
};

typedef int (*GameFlowStateFn)(int frameMode);
extern GameFlowStateFn GameFlowStates[GAMESTATE_COUNT];

// Loads one side's lineup and play into the engine; 0 when the lineup cannot
// be built.
int LoadPlayIntoGame(PlayCallSide* side, t_playdef* play);
// Makes a side (SIDE_VISITOR, SIDE_HOME) whose play is loaded and not yet
// snapped call its play again: the game goes back to play selection with the
// other side's play kept, and moves on once the new call is loaded (or the
// engine snaps the play the side had). Otherwise nothing changes.
void RecallPlay(GameTask* task, int side);
// Starts every game's flow afresh: the coin-toss flag and what each game keeps
// between frames (its after-play step, its calling failures).
void ResetGameFlow();
// Forgets what one game keeps between frames; for a task about to be deleted.
void ForgetGameFlow(const GameTask* task);

// Called as the rules judge each play, with the play as it stood (the rules
// record still shows its quarter and clock) and the decision; for the play-by-play of a game run without a screen.
typedef void (*PlayObserver)(GameTask* task, const RulesInput& play, const RulesDecision& decision, void* user);
void SetPlayObserver(PlayObserver observer, void* user);
