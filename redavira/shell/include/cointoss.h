// The coin toss before the opening kickoff: who receives, and which goal the
// home team defends.
#pragma once

#include "plat/windows.h"

struct CoinTossResult {
    int call;       // the visitor's call: 1 heads, 0 tails
    int toss;       // the coin: 1 heads, 0 tails
    int winner;     // 1 when the visitor won, 0 when the home team did
    int receiving;  // 0 visitor, 1 home
    int homeGoal;   // GOAL_ the home team defends
};

enum { GOAL_NORTH = 0, GOAL_EAST = 1, GOAL_SOUTH = 2, GOAL_WEST = 3 };

// 1 when the toss finished; 0 when it was abandoned (the owner window went
// away). Human coaches answer dialogs, computer coaches message boxes.
int CoinToss(HWND owner, LPCSTR homeName, LPCSTR visitorName, int homeCoachKind, int visitorCoachKind,
             LPCSTR homeTeamFile, int weather, int windSpeed, int windDirection);
int RunCoinTossSteps();
// NULL until a toss has finished.
CoinTossResult* GetCoinTossResult();
CoinTossResult* AutoCoinToss();
// 0 when the team's stadium is missing or faces 1 or 3, else 1.
int TestStadiumOrientation(LPCSTR teamFile);
// The goal the home team defends, chosen by the computer for the kicking side.
int ChooseDefendedGoal(int homeKicks);
// The home team whose stadium the automatic toss reads.
void SetCoinTossHomeTeam(LPCSTR homeTeamFile);
// Forgets the last result (a new process's state); for tests and new sessions.
void ResetCoinToss();
