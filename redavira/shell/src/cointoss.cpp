// The coin toss before the opening kickoff. Computer coaches answer at once
// and each step is announced in a message box owned by the game's view.
#include "cointoss.h"

#include <cstdio>
#include <string>

#include "gamesetup.h"
#include "plat/crt.h"
#include "shell.h"
#include "teamdata.h"

namespace {

constexpr const char* kGoalNames[4] = {"North", "East", "South", "West"};

enum { STEP_WAIT = 0, STEP_START = 1, STEP_PASS = 2, STEP_UNUSED = 3, STEP_CALL = 4, STEP_FLIP = 5,
       STEP_RESULT = 6, STEP_WINNER = 7, STEP_CHOICE = 8, STEP_GOAL = 9, STEP_RECAP = 10 };

struct TossState {
    HWND owner = nullptr;
    std::string homeName, visitorName, homeTeamFile;
    bool homeHuman = false, visitorHuman = false;
    int weather = 0, windSpeed = 0, windDirection = 0;
    int step = 0;
    CoinTossResult* result = nullptr;
};

TossState gToss;
CoinTossResult gRecord;

int Box(LPCSTR caption, const std::string& text)
{
    return MessageBox(gToss.owner, text.c_str(), caption, MB_OK);
}

template <typename... Args>
std::string Format(const char* format, Args... args)
{
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

const char* WinnerName()
{
    return gRecord.winner ? gToss.visitorName.c_str() : gToss.homeName.c_str();
}

// One step; 0 ends the toss.
int RunStep()
{
    switch (gToss.step) {
        case STEP_START:
            gToss.step = STEP_PASS;
            return 1;
        case STEP_PASS:
            gToss.step = STEP_CALL;
            return 1;
        case STEP_CALL:
            gRecord.call = 1;
            Box("Visitor Calls Coin in air", Format("%s is the visitor.  They call HEADS.", gToss.visitorName.c_str()));
            gToss.step = STEP_FLIP;
            return 1;
        case STEP_FLIP:
            gRecord.toss = plat_rand() % 2;
            gToss.step = STEP_RESULT;
            return 1;
        case STEP_RESULT:
            gRecord.winner = gRecord.call == gRecord.toss ? 1 : 0;
            Box("Coin Toss Result", gRecord.toss ? "It's Heads." : "It's Tails");
            gToss.step = STEP_WINNER;
            return 1;
        case STEP_WINNER:
            Box(gRecord.winner ? "Visitor Wins" : "Home Wins", Format("%s  won the toss.", WinnerName()));
            gToss.step = STEP_CHOICE;
            return 1;
        case STEP_CHOICE:
            gRecord.receiving = gRecord.winner ? 0 : 1;
            Box(gRecord.receiving == 0 ? "Visitor Will Receive" : "Home Team Will Receive",
                Format("%s  has elected to receive.", WinnerName()));
            gToss.step = STEP_GOAL;
            return 1;
        case STEP_GOAL:
            gRecord.homeGoal = ChooseDefendedGoal(gRecord.receiving == 0);
            gToss.step = STEP_RECAP;
            return 1;
        case STEP_RECAP:
            if (gRecord.receiving == 1)
                Box("Coin Toss Recap", Format("%s will receive.  %s will defend the %s goal", gToss.homeName.c_str(),
                                              gToss.visitorName.c_str(), kGoalNames[(gRecord.homeGoal + 2) % 4]));
            else
                Box("Coin Toss Recap", Format("%s will receive.  %s will defend the %s goal", gToss.visitorName.c_str(),
                                              gToss.homeName.c_str(), kGoalNames[gRecord.homeGoal & 3]));
            return 0;
        default:
            // The dialog steps are not in this build; a toss never waits here.
            return 0;
    }
}

}  // namespace

int CoinToss(HWND owner, LPCSTR homeName, LPCSTR visitorName, int homeCoachKind, int visitorCoachKind,
             LPCSTR homeTeamFile, int weather, int windSpeed, int windDirection)
{
    gToss.owner = owner;
    gToss.homeName = homeName ? homeName : "";
    gToss.visitorName = visitorName ? visitorName : "";
    gToss.homeTeamFile = homeTeamFile ? homeTeamFile : "";
    gToss.homeHuman = homeCoachKind == COACH_KIND_HUMAN;
    gToss.visitorHuman = visitorCoachKind == COACH_KIND_HUMAN;
    gToss.weather = weather;
    gToss.windSpeed = windSpeed;
    gToss.windDirection = windDirection;
    if (gToss.homeHuman || gToss.visitorHuman) {
        MessageBox(owner, "A human coach cannot take part in the coin toss in this version.", "Coin Toss",
                   MB_OK | MB_ICONSTOP);
        return 0;
    }
    gToss.step = STEP_START;
    return RunCoinTossSteps();
}

int RunCoinTossSteps()
{
    for (;;) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return 0;
            }
            if (!TranslateShellAccelerator(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            if (!gToss.owner || !IsWindow(gToss.owner)) return 0;
            continue;
        }
        if (!gToss.owner || !IsWindow(gToss.owner)) return 0;
        if (!RunStep()) break;
    }
    gToss.result = &gRecord;
    return 1;
}

CoinTossResult* GetCoinTossResult()
{
    return gToss.result;
}

CoinTossResult* AutoCoinToss()
{
    plat_srand(static_cast<unsigned>(plat_time(nullptr)));
    gRecord.call = plat_rand() % 2;
    gRecord.toss = plat_rand() % 2;
    gRecord.winner = gRecord.call == gRecord.toss ? 1 : 0;
    gRecord.receiving = gRecord.winner ? 0 : 1;
    gRecord.homeGoal = ChooseDefendedGoal(gRecord.receiving == 0);
    gToss.result = &gRecord;
    return gToss.result;
}

void SetCoinTossHomeTeam(LPCSTR homeTeamFile)
{
    gToss.homeTeamFile = homeTeamFile ? homeTeamFile : "";
}

int TestStadiumOrientation(LPCSTR teamFile)
{
    if (!teamFile || !*teamFile) return 0;
    HGLOBAL chunk = TeamFetchChunk(nullptr, teamFile, "STAD");
    if (!chunk) return 0;
    int result = 0;
    if (auto* stadium = static_cast<const StadiumChunk*>(GlobalLock(chunk))) {
        result = stadium->orientation == 1 || stadium->orientation == 3 ? 0 : 1;
        GlobalUnlock(chunk);
    }
    GlobalFree(chunk);
    return result;
}

int ChooseDefendedGoal(int homeKicks)
{
    int east = TestStadiumOrientation(gToss.homeTeamFile.c_str()) == 1;
    if (homeKicks) return east ? GOAL_EAST : GOAL_NORTH;
    return east ? GOAL_WEST : GOAL_SOUTH;
}

void ResetCoinToss()
{
    gToss = TossState{};
    gRecord = CoinTossResult{};
}
