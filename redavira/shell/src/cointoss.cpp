// The coin toss before the opening kickoff. Computer coaches answer at once
// and each step is announced in a message box owned by the game's view.
#include "cointoss.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "gamesetup.h"
#include "gametask.h"
#include "plat/crt.h"
#include "shell.h"
#include "skin.h"
#include "teamdata.h"
#include "utils.h"

namespace {

// The recap indexes this with homeGoal & 3 or (homeGoal + 2) % 4.
constexpr const char* kGoalNames[4] = {"North", "East", "South", "West"};

// RunStep moves through start, pass, call, flip, result, winner, choice, goal and recap in order.
// STEP_WAIT holds the loop while a human's dialog is open, and that dialog's WM_DESTROY sets the
// step to resume at.
enum {
    STEP_WAIT = 0,
    STEP_START = 1,
    STEP_PASS = 2,
    STEP_UNUSED = 3,
    STEP_CALL = 4,
    STEP_FLIP = 5,
    STEP_RESULT = 6,
    STEP_WINNER = 7,
    STEP_CHOICE = 8,
    STEP_GOAL = 9,
    STEP_RECAP = 10
};

// One toss's inputs and progress, shared by the step machine, the dialogs and the message loop;
// ResetCoinToss clears it.
struct TossState {
    HWND owner = nullptr;
    HWND dialog = nullptr;  // the toss dialog open, if any
    std::string homeName, visitorName, homeTeamFile;
    bool homeHuman = false, visitorHuman = false;
    int weather = 0, windSpeed = 0, windDirection = 0;
    int step = 0;
    // Null until a toss reaches its recap or AutoCoinToss runs; after that it points at gRecord.
    CoinTossResult* result = nullptr;
};

TossState gToss;
// The outcome. call and toss are 1 for heads. winner 1 means the visitor won. receiving 1 means
// home receives and 0 means the visitor receives. homeGoal is the goal home defends.
CoinTossResult gRecord;

// Every announcement is a plain OK box owned by the game's view.
int Box(LPCSTR caption, const std::string& text)
{
    return GameMessageBox(gToss.owner, text.c_str(), caption, MB_OK);
}

// Text longer than 511 characters is cut by snprintf's limit.
template <typename... Args>
std::string Format(const char* format, Args... args)
{
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// winner 1 names the visitor; 0 names the home side.
const char* WinnerName()
{
    return gRecord.winner ? gToss.visitorName.c_str() : gToss.homeName.c_str();
}

// ---- The dialogs of human coaches ----------------------------------------------
// Each is modeless on the owner; the toss waits (step 0) while one is open,
// and the step that follows is set when it is destroyed.

enum { IDD_TOSS_CALL = 11027, IDD_TOSS_CHOICE = 11028, IDD_TOSS_GOAL_NS = 11029, IDD_TOSS_GOAL_EW = 11030 };
enum { IDC_TOSS_TEXT = 1208, IDC_HEADS = 1200, IDC_TAILS = 1201, IDC_KICK = 1202, IDC_RECEIVE = 1203 };
enum {
    IDC_GOAL_TEXT = 1211,
    IDC_WIND = 2023,
    IDC_NORTH = 1204,
    IDC_SOUTH = 1205,
    IDC_WEST = 1206,
    IDC_EAST = 1207
};

// Pictures for the goal dialogs: loaded by InitTossDialog, drawn in WM_PAINT and freed on
// WM_DESTROY. eastWest picks where the stadium picture is drawn.
struct GoalPictures {
    HGLOBAL stadium = nullptr, weather = nullptr;
    int eastWest = 0;
} gGoal;

// The open dialog's caption picture ("COIN TOSS", "CHOOSE YOUR GOAL"): the
// skin's caption strip shows no text of its own.
enum { IDB_TOSS_CAPTION = 13020, IDB_GOAL_CAPTION = 13021 };
// Handed to the skin through WM_SKIN_QUERY_BITMAP and freed when the dialog is destroyed.
HGLOBAL gCaption = nullptr;

// receiving 0 means the visitor receives, so home kicks.
bool HomeKicks()
{
    return gRecord.receiving == 0;
}

// The side that picks the goal is the kicking side, whoever won the toss.
bool ChooserIsHome()
{
    return HomeKicks();
}

// Loads a DIB resource from the shell module and normalizes its colour table in place; returns
// null when the resource is missing.
HGLOBAL FixedBitmap(int id)
{
    HGLOBAL bitmap = LoadDIBRes(GetShellInstance(), MAKEINTRESOURCE(id));
    if (bitmap) NormalizeColorTableRes(static_cast<LPBITMAPINFOHEADER>(LockResource(bitmap)));
    return bitmap;
}

// Draws the picture at its own width and height. A null bitmap or a failed lock draws nothing.
void PaintPicture(HDC dc, HGLOBAL bitmap, int x, int y)
{
    auto* header = bitmap ? static_cast<const BITMAPINFOHEADER*>(LockResource(bitmap)) : nullptr;
    if (header) DisplayDIBRes(dc, x, y, header->biWidth, header->biHeight, 0, 0, bitmap);
}

// The home goal for a goal button: the goal the chooser defends, turned
// round when the visitor chooses.
int GoalOfButton(int id)
{
    int goal = id == IDC_NORTH   ? GOAL_NORTH
               : id == IDC_SOUTH ? GOAL_SOUTH
               : id == IDC_WEST  ? GOAL_WEST
                                 : GOAL_EAST;
    // Example: the visitor kicks and presses North, so the stored home goal is (GOAL_NORTH + 2) %
    // 4 rather than GOAL_NORTH. Any id other than the three named ones counts as East.
    return ChooserIsHome() ? goal : (goal + 2) % 4;
}

void InitTossDialog(HWND dialog, int id, LPARAM param)
{
    char text[256];
    // The call and choice dialogs share one caption picture, and the goal dialogs share the other.
    // The frame is invalidated so the caption strip is drawn again with the picture now loaded.
    gCaption =
        FixedBitmap(id == IDD_TOSS_CALL || id == IDD_TOSS_CHOICE ? IDB_TOSS_CAPTION : IDB_GOAL_CAPTION);
    RedrawWindow(dialog, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    if (id == IDD_TOSS_CALL) {
        std::snprintf(text, sizeof text, "%s, you are Visitor.  Call Heads or Tails.",
                      gToss.visitorName.c_str());
        SetDlgItemText(dialog, IDC_TOSS_TEXT, text);
        // The generator is seeded when the human call dialog opens, ahead of the flip step.
        plat_srand(static_cast<unsigned>(plat_time(nullptr)));
    } else if (id == IDD_TOSS_CHOICE) {
        std::snprintf(text, sizeof text, "%s, Do you wish to kick or receive?", WinnerName());
        SetDlgItemText(dialog, IDC_TOSS_TEXT, text);
    } else {
        // param is the result of TestStadiumOrientation: nonzero picks the other stadium picture
        // and its paint position. Weather 1 to 7 takes 9300 plus the weather; any other value
        // takes 9300.
        gGoal.eastWest = static_cast<int>(param);
        gGoal.stadium = FixedBitmap(param ? 9311 : 9310);
        gGoal.weather = FixedBitmap(gToss.weather >= 1 && gToss.weather <= 7 ? 9300 + gToss.weather : 9300);
        const std::string& chooser = ChooserIsHome() ? gToss.homeName : gToss.visitorName;
        std::snprintf(text, sizeof text, "%s, You will kick.", chooser.c_str());
        SetDlgItemText(dialog, IDC_GOAL_TEXT, text);
        std::snprintf(text, sizeof text, "%d mph", gToss.windSpeed);
        SetDlgItemText(dialog, IDC_WIND, text);
    }
}

// Over the middle of the game's view, kept on the screen.
void CentreOnOwner(HWND dialog)
{
    // Example: an owner spanning x 100 to 740 and a dialog 300 wide give x = (100 + 740 - 300) / 2
    // = 270, clamped to 0..screen width - 300. Without a usable owner rectangle, the whole screen
    // is used.
    RECT box{}, over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetWindowRect(dialog, &box);
    RECT owner{};
    if (gToss.owner && GetWindowRect(gToss.owner, &owner) && owner.right - owner.left > 0) over = owner;
    int w = box.right - box.left, h = box.bottom - box.top;
    int x =
        std::clamp<int>((over.left + over.right - w) / 2, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
    int y =
        std::clamp<int>((over.top + over.bottom - h) / 2, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// True when the button ends the dialog.
bool TossButton(int id)
{
    // Kick and receive set receiving relative to the winner. For example, a visitor winner (1) who
    // kicks gives receiving 1, so home receives.
    switch (id) {
        case IDC_HEADS:
            gRecord.call = 1;
            return true;
        case IDC_TAILS:
            gRecord.call = 0;
            return true;
        case IDC_KICK:
            gRecord.receiving = gRecord.winner;
            return true;
        case IDC_RECEIVE:
            gRecord.receiving = 1 - gRecord.winner;
            return true;
        case IDC_NORTH:
        case IDC_SOUTH:
        case IDC_WEST:
        case IDC_EAST:
            gRecord.homeGoal = GoalOfButton(id);
            return true;
        default:
            return false;
    }
}

// The template id is stored at WM_INITDIALOG; messages before it read 0. The start pair lives on
// OpenTossDialog's stack, which works because CreateDialogParam sends WM_INITDIALOG before it
// returns.
INT_PTR CALLBACK TossDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The template's id is kept for the messages after creation.
    int id = static_cast<int>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (message) {
        case WM_INITDIALOG: {
            auto* start = reinterpret_cast<const std::pair<int, LPARAM>*>(lParam);
            SetWindowLongPtr(dialog, GWLP_USERDATA, start->first);
            InitTossDialog(dialog, start->first, start->second);
            CentreOnOwner(dialog);
            return TRUE;
        }
        case WM_COMMAND:
            // A deciding button destroys the dialog, and its WM_DESTROY then restarts the steps.
            if (TossButton(LOWORD(wParam))) DestroyWindow(dialog);
            return TRUE;
        case WM_PAINT: {
            // Only the goal dialogs paint pictures; the others leave painting to the dialog
            // manager.
            if (id != IDD_TOSS_GOAL_NS && id != IDD_TOSS_GOAL_EW) return FALSE;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(dialog, &ps);
            SelectMasterPalette(dc);
            if (gGoal.eastWest)
                PaintPicture(dc, gGoal.stadium, 40, 68);
            else
                PaintPicture(dc, gGoal.stadium, 20, 78);
            PaintPicture(dc, gGoal.weather, 187, 78);
            EndPaint(dialog, &ps);
            return TRUE;
        }
        case WM_SKIN_QUERY_BITMAP:
            // Any query other than wParam 1 gets the caption picture when one is loaded.
            if (wParam != 1 && lParam && gCaption) *reinterpret_cast<HGLOBAL*>(lParam) = gCaption;
            return TRUE;
        // Sets the step to resume at: a call leads to the flip, a kick-or-receive choice to the
        // goal, and a goal to the recap. This is what ends STEP_WAIT in RunCoinTossSteps.
        case WM_DESTROY:
            if (gCaption) FreeResource(gCaption);
            gCaption = nullptr;
            if (id == IDD_TOSS_CALL) gToss.step = STEP_FLIP;
            if (id == IDD_TOSS_CHOICE) gToss.step = STEP_GOAL;
            if (id == IDD_TOSS_GOAL_NS || id == IDD_TOSS_GOAL_EW) {
                for (HGLOBAL* bitmap : {&gGoal.stadium, &gGoal.weather}) {
                    if (*bitmap) FreeResource(*bitmap);
                    *bitmap = nullptr;
                }
                gToss.step = STEP_RECAP;
            }
            return FALSE;
        default:
            if (IsColourMessage(message)) {
                SelectMasterPalette(reinterpret_cast<HDC>(wParam));
                return FALSE;
            }
            return FALSE;
    }
}

// Opens a toss dialog and waits for it; false when it cannot be made, and
// the computer answers for the side instead.
bool OpenTossDialog(int id, LPARAM param = 0)
{
    // The step is set to wait before creation so the dialog's WM_DESTROY can override it. If
    // creation fails, the caller answers for the side and sets the next step itself.
    std::pair<int, LPARAM> start{id, param};
    gToss.step = STEP_WAIT;
    gToss.dialog = CreateDialogParam(GetShellInstance(), MAKEINTRESOURCE(id), gToss.owner, TossDlgProc,
                                     reinterpret_cast<LPARAM>(&start));
    return gToss.dialog != nullptr;
}

// One step; 0 ends the toss.
int RunStep()
{
    // Each call does one step and sets the next. A human's turn opens a dialog and returns with
    // the step left at STEP_WAIT.
    switch (gToss.step) {
        case STEP_START:
            gToss.step = STEP_PASS;
            return 1;
        case STEP_PASS:
            gToss.step = STEP_CALL;
            return 1;
        case STEP_CALL:
            if (gToss.visitorHuman && OpenTossDialog(IDD_TOSS_CALL)) return 1;
            // A computer visitor always calls heads.
            gRecord.call = 1;
            Box("Visitor Calls Coin in air",
                Format("%s is the visitor.  They call HEADS.", gToss.visitorName.c_str()));
            gToss.step = STEP_FLIP;
            return 1;
        case STEP_FLIP:
            gRecord.toss = plat_rand() % 2;
            gToss.step = STEP_RESULT;
            return 1;
        case STEP_RESULT:
            // Example: call 1 (heads) and toss 1 match, so winner is 1 and the visitor won; a
            // mismatch gives winner 0, home.
            gRecord.winner = gRecord.call == gRecord.toss ? 1 : 0;
            Box("Coin Toss Result", gRecord.toss ? "It's Heads." : "It's Tails");
            gToss.step = STEP_WINNER;
            return 1;
        case STEP_WINNER:
            Box(gRecord.winner ? "Visitor Wins" : "Home Wins", Format("%s won the toss.", WinnerName()));
            gToss.step = STEP_CHOICE;
            return 1;
        case STEP_CHOICE:
            if ((gRecord.winner ? gToss.visitorHuman : gToss.homeHuman) && OpenTossDialog(IDD_TOSS_CHOICE))
                return 1;
            // A computer winner always elects to receive: a visitor winner gives receiving 0, a
            // home winner gives 1.
            gRecord.receiving = gRecord.winner ? 0 : 1;
            Box(gRecord.receiving == 0 ? "Visitor Will Receive" : "Home Team Will Receive",
                Format("%s has elected to receive.", WinnerName()));
            gToss.step = STEP_GOAL;
            return 1;
        case STEP_GOAL: {
            // The home team's stadium decides which goal dialog opens, and the side asked is
            // whichever one kicks.
            int eastWest = TestStadiumOrientation(gToss.homeTeamFile.c_str());
            if ((HomeKicks() ? gToss.homeHuman : gToss.visitorHuman) &&
                OpenTossDialog(eastWest ? IDD_TOSS_GOAL_EW : IDD_TOSS_GOAL_NS, eastWest))
                return 1;
            gRecord.homeGoal = ChooseDefendedGoal(HomeKicks());
            gToss.step = STEP_RECAP;
            return 1;
        }
        case STEP_RECAP:
            // With receiving 1, home receives and the visitor's goal is shown as (homeGoal + 2) %
            // 4. Otherwise the visitor receives and home's goal is shown as homeGoal.
            if (gRecord.receiving == 1)
                Box("Coin Toss Recap",
                    Format("%s will receive.  %s will defend the %s goal", gToss.homeName.c_str(),
                           gToss.visitorName.c_str(), kGoalNames[(gRecord.homeGoal + 2) % 4]));
            else
                Box("Coin Toss Recap",
                    Format("%s will receive.  %s will defend the %s goal", gToss.visitorName.c_str(),
                           gToss.homeName.c_str(), kGoalNames[gRecord.homeGoal & 3]));
            // Returning 0 ends the loop, which then publishes the result.
            return 0;
        case STEP_WAIT:
            return 1;  // a dialog is open
        default:
            // Any step not listed above ends the toss.
            return 0;
    }
}

// The game window gone (its game left the room) ends the toss. A dialog's
// owner is the game window's top-level window, which stays, so the open
// dialog is closed here rather than left over the screens.
int AbandonToss()
{
    if (gToss.dialog && IsWindow(gToss.dialog)) DestroyWindow(gToss.dialog);
    gToss.dialog = nullptr;
    return 0;
}

}  // namespace

// Null names become empty strings. The whole toss runs before this returns: 1 when it reaches its
// recap, 0 when the program is quitting or the owner window is gone.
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
    gToss.step = STEP_START;
    return RunCoinTossSteps();
}

int RunCoinTossSteps()
{
    for (;;) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // WM_QUIT is posted again so the outer message loop also sees it and quits; the
                // toss ends with no result.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return 0;
            }
            // Shell accelerators stay live while the toss runs.
            if (!TranslateShellAccelerator(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            // Dispatching may destroy the owner, so it is checked after every message.
            if (!gToss.owner || !IsWindow(gToss.owner)) return AbandonToss();
            continue;
        }
        if (!gToss.owner || !IsWindow(gToss.owner)) return AbandonToss();
        // A dialog open waits for the person: the loop sleeps until the
        // next message instead of looking at an empty queue on and on.
        if (gToss.step == STEP_WAIT) {
            WaitMessage();
            continue;
        }
        // Steps run only once the queue is empty, so pending messages are handled before each box
        // or dialog.
        if (!RunStep()) break;
    }
    gToss.result = &gRecord;
    return 1;
}

CoinTossResult* GetCoinTossResult()
{
    return gToss.result;
}

// Runs the whole toss for two computer sides at once, with no dialogs or boxes. The call and flip
// are random, the winner receives, and the kicking side's goal comes from ChooseDefendedGoal.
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

// Orientations 1 and 3 give 0, which opens IDD_TOSS_GOAL_NS; any other value gives 1. A missing
// file name, chunk or lock gives 0. The fetched chunk is freed here.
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

// Reads the home team file stored by CoinToss or SetCoinTossHomeTeam. A result of 1 picks East or
// West, and anything else picks North or South. A kicking home side gets East or North; otherwise
// home gets West or South.
int ChooseDefendedGoal(int homeKicks)
{
    int east = TestStadiumOrientation(gToss.homeTeamFile.c_str()) == 1;
    if (homeKicks) return east ? GOAL_EAST : GOAL_NORTH;
    return east ? GOAL_WEST : GOAL_SOUTH;
}

void ResetCoinToss()
{
    // After this, GetCoinTossResult returns null until another toss finishes.
    gToss = TossState{};
    gRecord = CoinTossResult{};
}
