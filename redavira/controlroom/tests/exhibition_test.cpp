#include "exhibition.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cammgr.h"
#include "cointoss.h"
#include "crtest.h"
#include "display/display.h"
#include "gamedata.h"
#include "gamedriver.h"
#include "gameflow.h"
#include "gameopts.h"
#include "gamesetup.h"
#include "gametask.h"
#include "holmtar.h"
#include "panels.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "playcall.h"
#include "playpane.h"
#include "playsel.h"
#include "quorvex32.h"
#include "referee.h"
#include "rules.h"
#include "season.h"
#include "seasonenv.h"
#include "seasonscreens.h"
#include "seasonviews.h"
#include "shell.h"
#include "sound.h"
#include "teamdata.h"
#include "utils.h"

namespace {

// Whether the screen shows the team's "SMLG" picture pixel for pixel (rows
// bottom-up) at (x, y) of the window, left of where a possession mark may
// cover it.
bool LogoShows(HWND window, int x, int y, const char* teamFile)
{
    HGLOBAL chunk = TeamFetchChunk(nullptr, teamFile, "SMLG");
    if (!chunk) return false;
    auto* bits = static_cast<const BYTE*>(GlobalLock(chunk)) + PACKED_DIB_HEADER;
    POINT origin{x, y};
    ClientToScreen(window, &origin);
    constexpr int kUncovered = 40;
    int same = 0;
    for (int dy = 0; dy < SMLG_HEIGHT; ++dy)
        for (int dx = 0; dx < kUncovered; ++dx)
            same += Headless::ScreenIndex(origin.x + dx, origin.y + dy) ==
                    bits[(SMLG_HEIGHT - 1 - dy) * SMLG_WIDTH + dx];
    GlobalUnlock(chunk);
    GlobalFree(chunk);
    return same == kUncovered * SMLG_HEIGHT;
}

// Pixels of a window's rectangle that are neither the panels' board (232,
// 233) nor black: text, lines of colour, logos.
int LitPixels(HWND window, int x, int y, int width, int height)
{
    POINT o{x, y};
    ClientToScreen(window, &o);
    int n = 0;
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx) {
            BYTE index = Headless::ScreenIndex(o.x + dx, o.y + dy);
            n += index != 232 && index != 233 && index != 0;
        }
    return n;
}

TEST_F(Exhibition, EntriesWithoutWhatTheirModeNeedsAreRefusedSilently)
{
    size_t boxes = Headless::MessageBoxes().size();
    EXPECT_EQ(SetControlRoom(nullptr, nullptr, CRMODE_EXHIBITION), 0);
    EXPECT_EQ(SetControlRoom(setup, nullptr, CRMODE_SEASON), 0);
    EXPECT_EQ(gControlRoomMode, 0);
    // Leaving with no game in the room (the tile tasks' shutdown) does nothing.
    EXPECT_EQ(LeaveControlRoom(1), 1);
    EXPECT_EQ(LeaveControlRoom(0), 1);
    EXPECT_EQ(Headless::MessageBoxes().size(), boxes);
    EXPECT_FALSE(frame->IsWindowVisible());
}

TEST_F(Exhibition, TwoComputerCoachesPlayInTheControlRoom)
{
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
    EXPECT_EQ(gControlRoomMode, CRMODE_EXHIBITION);
    EXPECT_TRUE(frame->IsWindowVisible());
    HWND game = GetControlRoomWindow(CRPART_GAME);
    ASSERT_EQ(game, gControlRoomGameWindow);
    EXPECT_EQ(GetActiveGameWindow(), game);
    EXPECT_EQ(GetShellMessageWindow(), GetControlRoomWindow(CRPART_SCORE_BAR));
    EXPECT_EQ(FindGameTask(game)->hMessageWnd, GetControlRoomWindow(CRPART_SCORE_BAR));
    EXPECT_EQ(frame->Sound()->m_nCount, 3);

    RunPlays(3);
    const auto* referee = reinterpret_cast<const _REFEREE*>(GetGameWindowSlot(game, GAMESLOT_REFEREE));
    ASSERT_NE(referee, nullptr);
    EXPECT_GE(referee->nDown, 1);
    UpdateWindow(frame->m_hWnd);
    std::filesystem::create_directories(PICTURE_DIR);
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_play.png");
    auto screen = Headless::ScreenIndices();
    auto count = [&](int left, int top, int right, int bottom, int first, int last) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += screen[size_t(y * 640 + x)] >= first && screen[size_t(y * 640 + x)] <= last;
        return n;
    };
    EXPECT_GT(count(0, 0, 480, 336, 64, 95) + count(0, 0, 480, 336, 192, 223), 200)
        << "players in the game view";
    EXPECT_GT(count(0, 336, 250, 356, 175, 182), 50) << "the home coach strip";
    EXPECT_GT(count(20, 448, 640, 480, 11, 11), 5000) << "the scoreboard";

    // Cancel keeps the game, without its effects.
    Headless::Script("answer box \"Save the game in progress?\" IDCANCEL");
    EXPECT_EQ(LeaveControlRoom(0), 0);
    EXPECT_EQ(gControlRoomMode, CRMODE_EXHIBITION);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_NE(FindGameTask(game), nullptr);
    EXPECT_EQ(PlaySoundEffect(EFFECT_COLLISION), 0);
    RunFrames(5);

    Headless::Script("answer box \"Save the game in progress?\" IDYES");
    EXPECT_EQ(LeaveControlRoom(0), 1);
    EXPECT_EQ(gControlRoomMode, 0);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_FALSE(IsWindow(game));
    EXPECT_EQ(FindGameTask(game), nullptr);
    auto boxes = Headless::MessageBoxes();
    int asked = 0;
    for (const auto& box : boxes)
        if (box.text == "Save the game in progress?") {
            EXPECT_EQ(box.caption, "Save ?");
            EXPECT_EQ(box.flags & 0xF, UINT(MB_YESNOCANCEL));
            ++asked;
        }
    EXPECT_EQ(asked, 2);

    // The next game reuses the panels; only its game window is new.
    HWND slots[3];
    for (int s = 0; s < 3; ++s) slots[s] = GetControlRoomWindow(CRPART_SLOT0 + s);
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(GetControlRoomWindow(CRPART_SLOT0 + s), slots[s]);
    EXPECT_NE(GetControlRoomWindow(CRPART_GAME), game);
    RunFrames(10);
    EXPECT_EQ(LeaveControlRoom(1), 1);
    EXPECT_EQ(GameWindowsInFrame(), 0);
}

// A person plays the visitor against the computer (one frame of six play
// views at the room's top-left), or both sides (three views each, the
// visitor's frame beside the home side's): the toss's dialogs come up over
// the game view, the Call Play pane when a play is asked, and the plays run.
class HumanExhibition : public Exhibition, public ::testing::WithParamInterface<int> {};

TEST_P(HumanExhibition, PeopleCallThePlaysInTheControlRoom)
{
    const bool twoHumans = GetParam() == 2;
    setup->nVisitorCoachKind = COACH_KIND_HUMAN;
    setup->nVisitorController = 4;
    if (twoHumans) {
        setup->nHomeCoachKind = COACH_KIND_HUMAN;
        setup->nHomeController = 4;
    }
    const std::string name = twoHumans ? "controlroom_twohumans" : "controlroom_onehuman";
    std::filesystem::create_directories(PICTURE_DIR);
    gamedriver::HumanCoaches people(5);
    people.ScreenshotGoalDialog(std::string(PICTURE_DIR) + "/" + name + "_goal.png");
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
    HWND game = GetControlRoomWindow(CRPART_GAME);
    auto* calling = reinterpret_cast<PlayCalling*>(GetGameWindowSlot(game, GAMESLOT_PLAYCALLING));
    ASSERT_NE(calling, nullptr);
    PlayCallSide& visitor = calling->side[SIDE_VISITOR];
    PlayCallSide& home = calling->side[SIDE_HOME];
    ASSERT_NE(visitor.hFrame, nullptr);
    EXPECT_EQ(GetWindow(visitor.hFrame, GW_OWNER), frame->m_hWnd);
    EXPECT_EQ(CountPlayViews(visitor.hPanes[PANE_CALL_PLAY]), twoHumans ? 3 : 6);

    // Frames until both human sides are asked for their first scrimmage play.
    GameTask* task = FindGameTask(game);
    ASSERT_NE(task, nullptr);
    auto asked = [&](const PlayCallSide& side) {
        return side.coachKind == COACH_KIND_HUMAN && IsWindowVisible(side.hPanes[PANE_CALL_PLAY]);
    };
    bool pictured = false;
    for (int f = 0; f < 6000 && !pictured; ++f) {
        RunFrames(1);
        if (asked(visitor) && (!twoHumans || asked(home)) &&
            task->pReferee->nPlayContext == PLAYCONTEXT_SCRIMMAGE) {
            UpdateWindow(frame->m_hWnd);
            Headless::Screenshot(std::string(PICTURE_DIR) + "/" + name + ".png");
            pictured = true;
        } else {
            people.Act(game);
        }
    }
    ASSERT_TRUE(pictured);
    // The visitor's Advice and History panes, as a person opens them.
    for (int tab : {IDC_FRAME_CALL_PLAY + PANE_ADVICE, IDC_FRAME_CALL_PLAY + PANE_HISTORY}) {
        CheckRadioButton(visitor.hFrame, IDC_FRAME_CALL_PLAY, IDC_FRAME_LAST, tab);
        SendMessage(visitor.hFrame, WM_COMMAND, MAKEWPARAM(tab, BN_CLICKED), 0);
        HWND pane = visitor.hPanes[tab - IDC_FRAME_CALL_PLAY];
        ASSERT_TRUE(IsWindowVisible(pane));
        SendMessage(pane, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        char text[256] = {};
        GetDlgItemText(pane, tab == IDC_FRAME_CALL_PLAY + PANE_ADVICE ? 3002 : 3003, text, sizeof text);
        EXPECT_EQ(
            std::string(text).rfind(tab == IDC_FRAME_CALL_PLAY + PANE_ADVICE ? "The play you should call is "
                                                                             : "Quarter: 1, Minutes: ",
                                    0),
            0u)
            << text;
        RunFrames(1);  // the frame and its panes paint
        Headless::Screenshot(std::string(PICTURE_DIR) + "/" + name +
                             (tab == IDC_FRAME_CALL_PLAY + PANE_ADVICE ? "_advice.png" : "_history.png"));
    }
    CheckRadioButton(visitor.hFrame, IDC_FRAME_CALL_PLAY, IDC_FRAME_LAST, IDC_FRAME_CALL_PLAY);
    SendMessage(visitor.hFrame, WM_COMMAND, MAKEWPARAM(IDC_FRAME_CALL_PLAY, BN_CLICKED), 0);
    EXPECT_GE(people.TossAnswers(), twoHumans ? 3 : 1);
    // The goal is chosen by the kicking side, and its dialog addresses that side.
    const CoinTossResult* toss = GetCoinTossResult();
    ASSERT_NE(toss, nullptr);
    const auto* texts = reinterpret_cast<const TeamTexts*>(GetGameWindowSlot(game, GAMESLOT_TEAMTEXTS));
    ASSERT_NE(texts, nullptr);
    const bool homeKicks = toss->receiving == 0;
    EXPECT_EQ(people.TossControlsCut(), std::vector<std::string>{});
    const std::vector<std::string>& said = people.TossTexts();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(),
              std::string(texts->visitor->shortSchoolName) + ", you are Visitor.  Call Heads or Tails.");
    if (twoHumans || !homeKicks) {
        EXPECT_EQ(said.back(), std::string((homeKicks ? texts->home : texts->visitor)->shortSchoolName) +
                                   ", You will kick.");
    }
    RECT room{}, v{}, h{};
    GetWindowRect(frame->m_hWnd, &room);
    GetWindowRect(visitor.hFrame, &v);
    EXPECT_EQ(v.top, room.top);
    EXPECT_EQ(v.left, room.left + (twoHumans ? 320 : 0));
    if (twoHumans) {
        GetWindowRect(home.hFrame, &h);
        EXPECT_EQ(h.left, room.left);
        EXPECT_EQ(v.right - v.left, 320);
    } else {
        EXPECT_FALSE(IsWindowVisible(home.hFrame));
        EXPECT_EQ(v.right - v.left, 640);
    }

    // When the room moves, the frames go with it.
    frame->SetWindowPos(nullptr, room.left + 30, room.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT moved{};
    GetWindowRect(visitor.hFrame, &moved);
    EXPECT_EQ(moved.left, v.left + 30);
    EXPECT_EQ(moved.top, v.top + 20);
    frame->SetWindowPos(nullptr, room.left, room.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // The people call, and the game goes on play after play.
    int seen = 0, last = -1;
    for (int f = 0; f < 20000 && seen < 4; ++f) {
        people.Act(game);
        RunFrames(1);
        if (task->nGameState == GAMESTATE_RUNNING_PLAY && last != GAMESTATE_RUNNING_PLAY) ++seen;
        last = task->nGameState;
    }
    EXPECT_GE(seen, 4);
    std::vector<gamedriver::HumanCall> calls = people.TakeCalls();
    EXPECT_GE(calls.size(), twoHumans ? 8u : 4u);
    for (const auto& call : calls) {
        if (call.gesture != 0) {
            EXPECT_EQ(call.called, call.shown);
        }
    }
    EXPECT_EQ(people.LostClicks(), 0);
    EXPECT_EQ(LeaveControlRoom(1), 1);
}

INSTANTIATE_TEST_SUITE_P(People, HumanExhibition, ::testing::Values(1, 2));

// The quit message can end the shell, and with it free the grid library,
// while a game is still in the room; its play-calling panes, grids among
// them, go only when the game leaves afterwards. Run apart, since the shell
// ends only once in a process.
TEST_F(Exhibition, AGameLeavingAfterTheShellEndedEndsCleanly)
{
    EXPECT_EXIT(
        {
            if (SetControlRoom(setup, nullptr, CRMODE_EXHIBITION) != 1) std::exit(2);
            RunFrames(5);
            PostQuitMessage(7);
            int code = ShellMessageLoop();
            int left = LeaveControlRoom(1);
            DeleteFrame();
            std::exit(code == 7 && left == 1 && !GetModuleHandle("JURVEL.DLL") ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// The room's frame is the application's main window: the close box of the
// screen's window during a game ends the loop at the first close (no empty
// screen waiting for a second one), the game having left quietly while its
// window still held its objects.
TEST_F(Exhibition, ClosingTheRoomsWindowEndsTheLoopAtOnce)
{
    EXPECT_EXIT(
        {
            CWinApp app("exhibition");
            app.m_pMainWnd = frame;
            if (SetControlRoom(setup, nullptr, CRMODE_EXHIBITION) != 1) std::exit(2);
            HWND game = gControlRoomGameWindow;
            size_t boxes = Headless::MessageBoxes().size();
            PostMessage(frame->m_hWnd, WM_NULL, 0, 0);
            Headless::Script("after 500 close\nafter 500 quit 7");
            int code = ShellMessageLoop();
            bool gone = gControlRoomMode == CRMODE_NONE && !FindGameTask(game) && !IsWindow(game);
            int left = LeaveControlRoom(1);
            bool quiet = Headless::MessageBoxes().size() == boxes;
            DeleteFrame();
            std::exit(code == 0 && gone && left == 1 && quiet && !app.m_pMainWnd ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Exhibition, AFailedEntryUndoesWhatItDidSoARetryBuildsOneGameWindow)
{
    char good[512];
    std::strcpy(good, setup->szHomeTeamFile);
    std::strcpy(setup->szHomeTeamFile, "nosuchteam.tdf");
    size_t boxes = Headless::MessageBoxes().size();
    EXPECT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 0);
    EXPECT_GT(Headless::MessageBoxes().size(), boxes);
    EXPECT_EQ(gControlRoomMode, 0);
    EXPECT_EQ(GetControlRoomWindow(CRPART_GAME), nullptr);
    EXPECT_EQ(GameWindowsInFrame(), 0);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(GetGameTaskTable()->nCount, 0);

    std::strcpy(setup->szHomeTeamFile, good);
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
    EXPECT_EQ(GameWindowsInFrame(), 1);
    EXPECT_EQ(GetGameTaskTable()->nCount, 1);
}

TEST_F(Exhibition, ScoreBarShowsTheGameInTheRoom)
{
    HWND score = nullptr;
    _REFEREE* referee = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterForTheScoreBar(&score, &referee));
    EXPECT_EQ(SendMessage(score, WM_USER + 201, 0, reinterpret_cast<LPARAM>(referee)), 1);
    // The possession mark: at 8 for the visitor, at 268 for the home team,
    // lit over the board's body, recesses and rims.
    auto markAt = [&](int x) {
        int lit = 0;
        for (int y = 448 + 8; y < 448 + 26; ++y)
            for (int dx = 0; dx < 8; ++dx) {
                BYTE index = Headless::ScreenIndex(20 + x + dx, y);
                lit += index != 11 && index != 186 && index != 160 && index != 175;
            }
        return lit;
    };
    for (int possession : {0, 1}) {
        referee->nPossession = possession;
        EXPECT_EQ(SendMessage(score, WM_USER + 200, reinterpret_cast<WPARAM>(gControlRoomGameWindow), 0), 1);
        EXPECT_EQ(markAt(8) > 0, possession == 0) << possession;
        EXPECT_EQ(markAt(268) > 0, possession == 1) << possession;
    }
}

// The bar reads the situation as it stands, by the record of the rules.
TEST(ScoreBarText, ReadsTheSituationAsItStands)
{
    const struct {
        const char* name;
        int context, down, yards, quarter, state;
        const char *downText, *quarterText;
    } cases[] = {
        {"the coin toss", PLAYCONTEXT_KICKOFF, 1, 0, 0, GAMESTATE_PREGAME, "Kick", "1 Q"},
        {"opening kickoff", PLAYCONTEXT_KICKOFF, 1, 0, 1, GAMESTATE_RUNNING_PLAY, "Kick", "1 Q"},
        {"kickoff after a score", PLAYCONTEXT_KICKOFF, 0, 0, 2, GAMESTATE_RUNNING_PLAY, "Kick", "2 Q"},
        {"first and ten", PLAYCONTEXT_SCRIMMAGE, 1, 10, 3, GAMESTATE_RUNNING_PLAY, "1 & 10", "3 Q"},
        {"try", PLAYCONTEXT_TRY, 0, 2, 4, GAMESTATE_RUNNING_PLAY, "Try", "4 Q"},
        {"the end after a try", PLAYCONTEXT_KICKOFF, 0, 0, 4, GAMESTATE_GAME_OVER, "", "F"},
        {"the end after a snap", PLAYCONTEXT_SCRIMMAGE, 2, 7, 4, GAMESTATE_GAME_OVER, "", "F"},
    };
    for (const auto& c : cases) {
        _REFEREE referee{};
        referee.nPlayContext = c.context;
        referee.nDown = c.down;
        referee.nYardsToGo = c.yards;
        referee.nQuarter = c.quarter;
        referee.nGameState = c.state;
        EXPECT_EQ(ScoreBarDown(referee), c.downText) << c.name;
        EXPECT_EQ(ScoreBarQuarter(referee), c.quarterText) << c.name;
    }
}

// A kickoff has no down: the bar reads the same at the opening kickoff
// (down 1 in the record) as at those after a score or at the half (down 0),
// and not as a down and distance does; a try reads otherwise again. At the
// end of a game ended by a try (the record then holds the next kickoff) the
// bar shows no down at all, as at the end of any other: only the picture.
TEST_F(Exhibition, ScoreBarReadsAKickoffAsOneWhateverTheDown)
{
    HWND score = nullptr;
    _REFEREE* referee = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterForTheScoreBar(&score, &referee));
    const struct {
        const char* name;
        int context, down, yards, state;
    } cases[] = {{"opening kickoff", PLAYCONTEXT_KICKOFF, 1, 0, GAMESTATE_RUNNING_PLAY},
                 {"kickoff after a score", PLAYCONTEXT_KICKOFF, 0, 0, GAMESTATE_RUNNING_PLAY},
                 {"first and ten", PLAYCONTEXT_SCRIMMAGE, 1, 10, GAMESTATE_RUNNING_PLAY},
                 {"try", PLAYCONTEXT_TRY, 0, 2, GAMESTATE_RUNNING_PLAY},
                 {"the end after a try", PLAYCONTEXT_KICKOFF, 0, 0, GAMESTATE_GAME_OVER}};
    const int state = referee->nGameState;
    std::vector<std::vector<BYTE>> downs;
    for (const auto& c : cases) {
        referee->nPlayContext = c.context;
        referee->nDown = c.down;
        referee->nYardsToGo = c.yards;
        referee->nGameState = c.state;
        EXPECT_EQ(SendMessage(score, WM_USER + 200, reinterpret_cast<WPARAM>(gControlRoomGameWindow), 0), 1);
        // The down's place on the bar, between the game clock and the quarter.
        std::vector<BYTE> place;
        for (int y = 448 + 4; y < 448 + 30; ++y)
            for (int x = 20 + 528; x < 20 + 588; ++x) place.push_back(Headless::ScreenIndex(x, y));
        downs.push_back(place);
    }
    referee->nGameState = state;
    EXPECT_EQ(downs[0], downs[1]);
    EXPECT_NE(downs[0], downs[2]);
    EXPECT_NE(downs[0], downs[3]);
    EXPECT_NE(downs[2], downs[3]);
    const auto colours = [](const std::vector<BYTE>& place) {
        return std::set<BYTE>(place.begin(), place.end()).size();
    };
    EXPECT_LT(colours(downs[4]), colours(downs[0])) << "no text over the picture";
}

TEST_F(Exhibition, TheLeaveButtonAsksToSaveAndCancelKeepsTheGame)
{
    // The main window hides while the game is in the control room.
    HWND main = CreateWindow("GAME_WNDCLASS", "Vosklund!", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                             nullptr, nullptr, nullptr);
    SetMainWindow(main);
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
    EXPECT_FALSE(IsWindowVisible(main));
    HWND bar = GetControlRoomWindow(CRPART_COMMAND_BAR);
    HWND game = gControlRoomGameWindow;
    Headless::Script("answer box \"Save the game in progress?\" IDCANCEL");
    SendMessage(bar, WM_COMMAND, MAKEWPARAM(IDC_COMMAND_LEAVE, BN_CLICKED), 0);
    EXPECT_EQ(gControlRoomMode, CRMODE_EXHIBITION);
    EXPECT_TRUE(frame->IsWindowVisible());
    RunFrames(3);
    EXPECT_NE(FindGameTask(game), nullptr);
    Headless::Script("answer box \"Save the game in progress?\" IDYES");
    SendMessage(bar, WM_COMMAND, MAKEWPARAM(IDC_COMMAND_LEAVE, BN_CLICKED), 0);
    EXPECT_EQ(gControlRoomMode, 0);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_TRUE(IsWindowVisible(main));
    SetMainWindow(nullptr);
    DestroyWindow(main);
    EXPECT_EQ(FindGameTask(game), nullptr);
    // The other buttons only ask, in boxes captioned "Control".
    size_t before = Headless::MessageBoxes().size();
    for (int id = IDC_COMMAND_FIRST; id <= IDC_COMMAND_FIRST + 8; ++id)
        if (id != IDC_COMMAND_LEAVE) SendMessage(bar, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), before + 5);
    EXPECT_EQ(boxes[before].text, "Save Game ?");
    EXPECT_EQ(boxes.back().text, "Load Game ?");
    for (size_t i = before; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].caption, "Control");
}

TEST_F(Exhibition, AWatchedWeekGameComesInAndGoesBackToItsTileAlive)
{
    // A week's games dialog stand-in holding one running tile.
    HWND week =
        CreateWindow("GAME_WNDCLASS", "week", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND tile = CreateWindow("GAME_WNDCLASS", "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 90, week, nullptr,
                             nullptr, nullptr);
    ASSERT_TRUE(tile);
    ASSERT_EQ(InitGameObjects(tile, setup, 0), 1);
    ASSERT_EQ(CreateGameTask(tile, FRAMEMODE_TILE), 1);
    ASSERT_EQ(RunGameTask(tile), 1);
    auto* display = reinterpret_cast<DISPLAY*>(GetGameWindowSlot(tile, GAMESLOT_DISPLAY));
    ASSERT_NE(display, nullptr);

    // The room held another game last: its palette is not this game's.
    HPALETTE* master = GetMasterPaletteSlot();
    ASSERT_NE(master, nullptr);
    RGBQUAD black[256] = {};
    HPALETTE stale = BuildCustomPalette(black, 10, 245);
    if (*master) DeleteObject(*master);
    *master = stale;

    ASSERT_EQ(SetControlRoom(nullptr, tile, CRMODE_SEASON), 1);
    // The watched game's own uniforms: both teams' colours in the palette.
    for (const auto& [file, first] : {std::pair{setup->szHomeTeamFile, UNIF_HOME_FIRST},
                                      std::pair{setup->szVisitorTeamFile, UNIF_AWAY_FIRST}}) {
        HGLOBAL chunk = TeamFetchChunk(nullptr, file, "UNIF");
        ASSERT_NE(chunk, nullptr) << file;
        const auto* colours =
            reinterpret_cast<const RGBQUAD*>(static_cast<const BYTE*>(GlobalLock(chunk)) + 40);
        PALETTEENTRY entries[32];
        ASSERT_EQ(GetPaletteEntries(*master, UINT(first), 32, entries), 32u);
        for (int i = 0; i < 32; ++i) {
            const RGBQUAD& want = colours[first + i];
            EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue),
                      RGB(want.rgbRed, want.rgbGreen, want.rgbBlue))
                << file << " entry " << first + i;
        }
        GlobalUnlock(chunk);
        GlobalFree(chunk);
    }
    EXPECT_EQ(GetParent(tile), frame->m_hWnd);
    EXPECT_EQ(GetControlRoomWindow(CRPART_GAME), tile);
    EXPECT_EQ(display->nMode, DISPMODE_DRAWING);
    EXPECT_EQ(display->nWidth, 480);
    EXPECT_EQ(display->nHeight, 336);
    EXPECT_EQ(frame->Sound()->m_nCount, 0);
    EXPECT_EQ(FindGameTask(tile)->nFrameMode, FRAMEMODE_TILE_INSIDE);
    RunFrames(5);

    EXPECT_EQ(LeaveControlRoom(1), 1);
    EXPECT_EQ(GetParent(tile), week);
    EXPECT_TRUE(IsWindow(tile));
    ASSERT_NE(FindGameTask(tile), nullptr);
    EXPECT_EQ(FindGameTask(tile)->nFrameMode, FRAMEMODE_TILE);
    EXPECT_EQ(display->nMode, DISPMODE_COUNTING);
    EXPECT_EQ(GetControlRoomWindow(CRPART_GAME), nullptr);

    DeleteGameTask(tile);
    FreeGameObjects(tile);
    DestroyWindow(week);
}

TEST_F(Exhibition, NumberedCameraSwitchesFindNoneAmongTheDefaultCameras)
{
    // The default cameras have other names: every switch selects nothing.
    for (int command : {10010, 10016, 10020, 0}) EXPECT_EQ(SwitchCameraByCommand(command), -6) << command;
}

TEST_F(Exhibition, AShortNameFillingItsFieldIsReadNoFurther)
{
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
    auto* texts = reinterpret_cast<TeamTexts*>(GetGameWindowSlot(gControlRoomGameWindow, GAMESLOT_TEAMTEXTS));
    ASSERT_NE(texts, nullptr);
    HWND score = GetControlRoomWindow(CRPART_SCORE_BAR);
    // A name of 32 characters without its terminator; what follows it in the
    // block must not show.
    std::memset(texts->visitor->shortSchoolName, 'I', sizeof texts->visitor->shortSchoolName);
    auto bar = [&] {
        SendMessage(score, WM_USER + 200, reinterpret_cast<WPARAM>(gControlRoomGameWindow), 0);
        auto screen = Headless::ScreenIndices();
        return std::vector<BYTE>(screen.begin() + 448 * 640, screen.end());
    };
    std::memset(texts->visitor->unused, 0, sizeof texts->visitor->unused);
    auto plain = bar();
    std::memset(texts->visitor->unused, 'W', sizeof texts->visitor->unused - 1);
    EXPECT_EQ(bar(), plain);
}

// The detail score panel in slot 2 (the panel the player picks there), and
// what its logo boxes show on screen against the team's "SMLG" picture.
TEST_F(Exhibition, DetailScoreShowsTheLogosAndFiguresOfTheGameInTheRoom)
{
    frame->SetPanelTableEntry(2, CRMODE_EXHIBITION, PANEL_DETAIL_SCORE);
    for (auto teams : {std::pair{0, 1}, std::pair{2, 3}}) {
        GameSetup* game = NewComputerGame(teams.first, teams.second);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(SetControlRoom(game, nullptr, CRMODE_EXHIBITION), 1);
        RunFrames(3);
        HWND window = GetControlRoomWindow(CRPART_SLOT0 + 2);
        auto* panel = static_cast<DetailScorePanel*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->IsDetailScore());
        EXPECT_TRUE(panel->HasLogos());
        auto* referee =
            reinterpret_cast<_REFEREE*>(GetGameWindowSlot(gControlRoomGameWindow, GAMESLOT_REFEREE));
        ASSERT_NE(referee, nullptr);
        referee->nPossession = 1;
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        // The second game's logos, not the first's: they are loaded on entry.
        EXPECT_TRUE(LogoShows(window, 10, panel->VisitorBox().top, game->szVisitorTeamFile)) << teams.first;
        EXPECT_TRUE(LogoShows(window, 10, panel->HomeBox().top, game->szHomeTeamFile)) << teams.first;
        // Text over the board: the possession mark beside the home name only
        // (right of the logos).
        EXPECT_EQ(LitPixels(window, 55, panel->VisitorBox().top, 5, 14), 0);
        EXPECT_GT(LitPixels(window, 55, panel->HomeBox().top, 5, 14), 0);
        EXPECT_GT(LitPixels(window, 60, panel->HomeBox().top + 15, 30, 16), 0) << "the home score";
        EXPECT_GT(LitPixels(window, 2, 0, 140, 38), 20) << "clocks, down, ball and quarter";
        // Each name ends inside the panel, a long one in a narrower face
        // (the second game's home side is "Quennick St").
        CRect client;
        GetClientRect(window, &client);
        for (int top : {panel->VisitorBox().top, panel->HomeBox().top})
            EXPECT_EQ(LitPixels(window, client.Width() - 4, top, 4, 14), 0) << teams.first << " " << top;
        if (teams.first == 2) {
            std::filesystem::create_directories(PICTURE_DIR);
            Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_detailscore.png");
        }
        EXPECT_EQ(LeaveControlRoom(1), 1);
        GlobalFree(GlobalHandle(game));
    }
}

TEST_F(Exhibition, QuickStatsShowsTheLogosAndRevealsItsNextLayout)
{
    frame->SetPanelTableEntry(1, CRMODE_EXHIBITION, PANEL_QUICK_STATS);
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
    RunFrames(3);
    HWND window = GetControlRoomWindow(CRPART_SLOT0 + 1);
    auto* panel = static_cast<QuickStatsPanel*>(CWnd::FromHandlePermanent(window));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsQuickStats());
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_TRUE(LogoShows(window, 10, panel->VisitorBox().top, setup->szVisitorTeamFile));
    EXPECT_TRUE(LogoShows(window, 10, panel->HomeBox().top, setup->szHomeTeamFile));
    EXPECT_GT(LitPixels(window, 60, 4, 90, 60), 50) << "the visitor's line";
    std::filesystem::create_directories(PICTURE_DIR);
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_quickstats.png");
    // The default lines wrap whole into the boxes beside the logos (x 60 to
    // 4 from the right, half the height less 8) in the panel's 18-pixel
    // face: the longer lines of before lost their fourth row.
    {
        CRect client;
        GetClientRect(window, &client);
        HDC dc = GetDC(window);
        HFONT face = CreateFont(18, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, "LiquidCrystal");
        HGDIOBJ old = SelectObject(dc, face);
        for (int line = 0; line < 2; ++line) {
            RECT box{0, 0, client.Width() - 64, 0};
            DrawText(dc, panel->Line(line), -1, &box, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
            EXPECT_LE(box.bottom, client.Height() / 2 - 8) << static_cast<const char*>(panel->Line(line));
        }
        SelectObject(dc, old);
        DeleteObject(face);
        ReleaseDC(window, dc);
    }

    // Lines 0-3 only.
    EXPECT_EQ(panel->SetLine(4, "x"), 0);
    EXPECT_EQ(panel->SetLine(-1, "x"), 0);
    EXPECT_EQ(panel->SetLine(3, "kept"), 1);
    EXPECT_EQ(panel->Line(3), CString("kept"));

    // Out of range takes the next transition and layout; a running
    // transition ignores another start.
    StartQuickStatsTransition(-1, -1);
    EXPECT_EQ(panel->Transition(), 8);
    EXPECT_EQ(panel->Layout(), 1);
    SendMessage(window, WM_TIMER, 1, 0);
    EXPECT_EQ(panel->Step(), 1);
    StartQuickStatsTransition(0, 4);
    EXPECT_EQ(panel->Layout(), 1);
    RunFrames(40);
    EXPECT_EQ(panel->Step(), 0) << "the timer ran the 21 steps and stopped";
    EXPECT_FALSE(LogoShows(window, 10, panel->VisitorBox().top, setup->szVisitorTeamFile)) << "layout 1";
    StartQuickStatsTransition(9, 6);
    EXPECT_EQ(panel->Transition(), 0);
    EXPECT_EQ(panel->Layout(), 2);

    // The box grows from the centre: half-way the corners are still black.
    CRect client;
    GetClientRect(window, &client);
    POINT corner{2, 2}, centre{client.Width() / 2, client.Height() / 2};
    ClientToScreen(window, &corner);
    ClientToScreen(window, &centre);
    for (int tick = 0; tick <= 10; ++tick) SendMessage(window, WM_TIMER, 1, 0);
    EXPECT_EQ(Headless::ScreenIndex(corner.x, corner.y), 0);
    EXPECT_NE(Headless::ScreenIndex(centre.x, centre.y), 0);
    for (int tick = 11; tick <= 21; ++tick) SendMessage(window, WM_TIMER, 1, 0);
    EXPECT_EQ(panel->Step(), 0);
    BYTE board = Headless::ScreenIndex(corner.x, corner.y);
    EXPECT_TRUE(board == 232 || board == 233) << int(board);
    EXPECT_TRUE(LogoShows(window, 10, (client.Height() - 36) / 2 - 1, setup->szVisitorTeamFile))
        << "layout 2";
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_quickstats2.png");
}

TEST_F(Exhibition, TheBallPlacerReadsLikeTheFieldAndAppliesItsSpot)
{
    frame->SetPanelTableEntry(2, CRMODE_PRACTICE, PANEL_SET_BALL);
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_PRACTICE), 1);
    HWND window = GetControlRoomWindow(CRPART_SLOT0 + 2);
    auto* panel = static_cast<SetBallPanel*>(CWnd::FromHandlePermanent(window));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsSetBall());
    HWND yards = GetDlgItem(window, 10076), feet = GetDlgItem(window, 10075);
    ASSERT_TRUE(yards && feet);
    auto apply = [&] {
        SendMessage(window, WM_COMMAND, MAKEWPARAM(10093, BN_CLICKED), LPARAM(GetDlgItem(window, 10093)));
        int x = -1, y = -1;
        EXPECT_EQ(TakePendingBallSpot(&x, &y), 1);
        return std::pair{x, y};
    };
    EXPECT_EQ(apply(), (std::pair{0, 0})) << "the defaults: the centre of the field";
    struct Case {
        int yard, feet;
        const char *yardText, *side, *feetText, *lateral;
        std::pair<int, int> spot;
    };
    const Case cases[] = {
        {51, 21, "49", "Defense", "1", "Right", {12, 36}},
        {50, 19, "50", "Offense", "1", "Left", {-12, 0}},
        {0, 0, "0", "Offense", "20", "Left", {-240, -1800}},
        {100, 40, "0", "Defense", "20", "Right", {240, 1800}},
    };
    for (const Case& c : cases) {
        SendMessage(yards, CWM_SETVALUE, WPARAM(c.yard), 0);
        SendMessage(feet, CWM_SETVALUE, WPARAM(c.feet), 0);
        // What the spin edits' edit fields show.
        char shown[32] = {};
        GetWindowText(GetWindow(yards, GW_CHILD), shown, sizeof shown);
        EXPECT_STREQ(shown, c.yardText) << c.yard;
        GetWindowText(GetWindow(feet, GW_CHILD), shown, sizeof shown);
        EXPECT_STREQ(shown, c.feetText) << c.feet;
        EXPECT_STREQ(panel->SideLabel(), c.side) << c.yard;
        EXPECT_STREQ(panel->LateralLabel(), c.lateral) << c.feet;
        EXPECT_EQ(apply(), c.spot) << c.yard << " " << c.feet;
    }
    SendMessage(yards, CWM_SETVALUE, 51, 0);
    UpdateWindow(frame->m_hWnd);
    std::filesystem::create_directories(PICTURE_DIR);
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_setball.png");
}

// The ball placer's side label ("Offense", "Defense") stands clear of the
// yard line's field beside it (no yellow of the label in the field's first
// columns), and a typed digit that throws away the digits typed before it (the 0 of a
// 60, past midfield) beeps; the first digit typed over a number the arrows
// set starts a new number without a word.
TEST_F(Exhibition, TheBallPlacersLabelsStandClearAndATooLargeNumberTypedBeeps)
{
    frame->SetPanelTableEntry(2, CRMODE_PRACTICE, PANEL_SET_BALL);
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_PRACTICE), 1);
    HWND window = GetControlRoomWindow(CRPART_SLOT0 + 2);
    HWND yards = GetDlgItem(window, 10076);
    ASSERT_NE(yards, nullptr);
    const std::vector<PALETTEENTRY> palette = Headless::HardwarePalette();
    // The label's yellow in the columns [x0, x1) of the label's rows.
    auto yellow = [&](int x0, int x1) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        int n = 0;
        for (int y = 75; y < 92; ++y)
            for (int x = x0; x < x1; ++x) {
                POINT at{x, y};
                ClientToScreen(window, &at);
                const PALETTEENTRY& e = palette[Headless::ScreenIndex(at.x, at.y)];
                n += e.peRed == 255 && e.peGreen == 255 && e.peBlue == 0;
            }
        return n;
    };
    for (int yard : {50, 51}) {  // "Offense", "Defense"
        SendMessage(yards, CWM_SETVALUE, WPARAM(yard), 0);
        EXPECT_GT(yellow(0, 40), 20) << yard;
        EXPECT_EQ(yellow(48, 55), 0) << yard;
    }

    SendMessage(yards, CWM_SETVALUE, 50, 0);
    HWND field = GetWindow(yards, GW_CHILD);
    SetFocus(field);
    const size_t beeps = Headless::Beeps().size();
    auto typed = [&](const char* text) {
        Headless::Script(std::string("type \"") + text + "\"");
        RunFrames(3);
        char shown[32] = {};
        GetWindowText(field, shown, sizeof shown);
        return std::string(shown);
    };
    EXPECT_EQ(typed("25"), "25");
    EXPECT_EQ(Headless::Beeps().size(), beeps) << "25 over the arrows' 50";
    SendMessage(yards, CWM_SETVALUE, 50, 0);
    EXPECT_EQ(typed("60"), "0");
    EXPECT_EQ(Headless::Beeps().size(), beeps + 1) << "the 6 typed before the 0 went";
}

// A logo that is not a whole 8-bit 44 x 36 picture is not drawn at all.
TEST_F(Exhibition, AMalformedTeamLogoIsRefused)
{
    HGLOBAL logo = LoadTeamLogo(setup->szHomeTeamFile);
    EXPECT_NE(logo, nullptr);
    GlobalFree(logo);
    EXPECT_EQ(LoadTeamLogo("nosuchteam.tdf"), nullptr);
    HGLOBAL good = TeamFetchChunk(nullptr, setup->szHomeTeamFile, "SMLG");
    ASSERT_NE(good, nullptr);
    const size_t size = GlobalSize(good);
    std::vector<BYTE> bytes(size);
    std::memcpy(bytes.data(), GlobalLock(good), size);
    GlobalUnlock(good);
    GlobalFree(good);
    struct Damage {
        const char* what;
        void (*apply)(BITMAPINFOHEADER&);
    };
    const Damage damages[] = {
        {"4 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 4; }},
        {"wider", [](BITMAPINFOHEADER& h) { h.biWidth = 200; }},
        {"taller", [](BITMAPINFOHEADER& h) { h.biHeight = 300; }},
    };
    const std::string copy =
        (std::filesystem::temp_directory_path() / ("logo_" + std::to_string(getpid()) + ".tdf")).string();
    for (const Damage& d : damages) {
        std::filesystem::copy_file(setup->szHomeTeamFile, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        std::vector<BYTE> damaged = bytes;
        d.apply(*reinterpret_cast<BITMAPINFOHEADER*>(damaged.data()));
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, damaged.size());
        std::memcpy(GlobalLock(block), damaged.data(), damaged.size());
        GlobalUnlock(block);
        ASSERT_TRUE(TeamModifyResource(nullptr, copy.c_str(), "SMLG", block)) << d.what;
        GlobalFree(block);
        EXPECT_EQ(LoadTeamLogo(copy.c_str()), nullptr) << d.what;
    }
    std::filesystem::remove(copy);
}

// A tile of the week's games taken into the room with Jump In, watched, and
// given back: it is the dialog's child again, in its place, still playing.
TEST_F(Exhibition, JumpInFromTheWeeksGamesGivesTheTileBack)
{
    ASSERT_EQ(BuildSeasonTeams(), 1);
    SeasonTeam* teams = nullptr;
    GetSeasonTeams(&teams);
    std::vector<SeasonTeam> all(teams, teams + GetTeamListCount());
    SetSeasonTeams(4, all.data());
    SetSeasonWeeks(1);
    SetMaxMeetings(1);
    SeasonInfo* info = GetSeasonInfo();
    ASSERT_EQ(ScheduleSeason(info, nullptr), 1);
    GetSeasonTeams(&teams);
    HWND week = OpenWeekGamesDialog(nullptr, info, teams);
    ASSERT_TRUE(week);
    ASSERT_EQ(GetWeekTileCount(), 2);
    HWND tile = GetWeekTile(1);
    ASSERT_NE(FindGameTask(tile), nullptr);

    SendMessage(tile, WM_LBUTTONDOWN, 0, 0);
    SendMessage(week, WM_COMMAND, IDC_WEEK_JUMP_IN, 0);
    EXPECT_EQ(gControlRoomMode, CRMODE_SEASON);
    EXPECT_EQ(GetParent(tile), frame->m_hWnd);
    EXPECT_FALSE(IsWindowVisible(week));
    RunFrames(5);

    EXPECT_EQ(LeaveControlRoom(1), 1);
    EXPECT_EQ(GetParent(tile), week);
    EXPECT_TRUE(IsWindowVisible(week));
    EXPECT_TRUE(IsWindowVisible(tile));
    RECT r;
    GetWindowRect(tile, &r);
    MapWindowPoints(nullptr, week, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 250);
    EXPECT_EQ(r.top, 11);
    EXPECT_EQ(r.right - r.left, 240);
    EXPECT_EQ(r.bottom - r.top, 80);
    ASSERT_NE(FindGameTask(tile), nullptr);
    EXPECT_EQ(FindGameTask(tile)->nFrameMode, FRAMEMODE_TILE);
    EXPECT_EQ(GetWindowLongPtr(tile, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(GameTileWndProc));
    // Watching stopped the week; with the tile back every game goes on.
    for (int b = 0; b < 2; ++b) EXPECT_TRUE(FindGameTask(GetWeekTile(b))->dwFlags & TASK_RUNNING) << b;
    ASSERT_NE(GetCurrentGameTask(), nullptr);
    const DWORD frames = GetGameTaskTable()->dwFrameCounter;
    for (int tries = 0; tries < 64 && GetGameTaskTable()->dwFrameCounter == frames; ++tries) {
        Headless::Advance(30);
        StepTask(GetCurrentGameTask()->hGameWnd);
        PumpGameTask();
    }
    EXPECT_GT(GetGameTaskTable()->dwFrameCounter, frames);

    SendMessage(week, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(week));
    EXPECT_EQ(GetGameTaskTable()->nCount, 0);
    FreeSeasonData();
}

// The radar in slot 0 follows the ball of the game in the room, the quick
// camera panel in slot 2 switches its camera, and the stadium vision in
// slot 1 plays the configured clip on entry and shows its board again after.
TEST_F(Exhibition, RadarFollowsTheBallAndTheStadiumVisionPlaysItsClip)
{
    frame->SetPanelTableEntry(1, CRMODE_EXHIBITION, PANEL_STADIUM_VISION);
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
    HWND radarWindow = GetControlRoomWindow(CRPART_SLOT0);
    HWND visionWindow = GetControlRoomWindow(CRPART_SLOT0 + 1);
    auto* radar = static_cast<RadarPanel*>(CWnd::FromHandlePermanent(radarWindow));
    auto* vision = static_cast<StadiumVisionPanel*>(CWnd::FromHandlePermanent(visionWindow));
    ASSERT_TRUE(radar && radar->IsRadar());
    ASSERT_TRUE(vision && vision->IsStadiumVision());
    EXPECT_STREQ(vision->FileName(), "redavira.avi");
    HWND player = vision->PlaybackWindow();
    ASSERT_NE(player, nullptr) << "the clip of the settings plays on entry";

    GameTask* task = FindGameTask(gControlRoomGameWindow);
    ASSERT_NE(task, nullptr);
    CRect client;
    radar->GetClientRect(&client);
    auto ballShows = [&] {
        // The ball's picture has its top-left at the middle of the radar.
        POINT p{client.Width() / 2 + 3, client.Height() / 2 + 5};
        ClientToScreen(radarWindow, &p);
        BYTE index = Headless::ScreenIndex(p.x, p.y);
        return index >= 156 && index <= 158;
    };
    auto followed = [&] {
        const EngineBall* ball = task->pEngine->pBall;
        POINT o = RadarPanel::OriginFor(client.Width(), client.Height(), ball->nX, ball->nY);
        return radar->Origin().x == o.x && radar->Origin().y == o.y;
    };
    RunFrames(20);
    EXPECT_TRUE(followed());
    EXPECT_TRUE(ballShows());
    // Half-way through the clip: the board and the marquee's gold on the panel.
    auto visionPixels = [&](BYTE first, BYTE last) {
        int n = 0;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                POINT p{x, y};
                ClientToScreen(visionWindow, &p);
                BYTE index = Headless::ScreenIndex(p.x, p.y);
                n += index >= first && index <= last;
            }
        return n;
    };
    auto clipColours = [&] { return visionPixels(175, 182); };
    RunFrames(40);
    EXPECT_EQ(vision->PlaybackWindow(), player);
    EXPECT_GT(clipColours(), 100);
    std::filesystem::create_directories(PICTURE_DIR);
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_radar_vision.png");

    // Plays move the ball; the radar keeps it in its middle.
    RunPlays(2);
    EXPECT_TRUE(followed());
    EXPECT_TRUE(ballShows());
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_radar_play.png");
    // Uncovered between frames of the game, it shows its last picture again.
    InvalidateRect(radarWindow, nullptr, TRUE);
    UpdateWindow(radarWindow);
    EXPECT_TRUE(ballShows());
    // The clip has ended: the player is gone and the board shows.
    EXPECT_EQ(vision->PlaybackWindow(), nullptr);
    EXPECT_FALSE(IsWindow(player));
    EXPECT_EQ(clipColours(), 0);
    EXPECT_GT(visionPixels(232, 233), client.Width() * (client.Height() - 1)) << "the board";

    // The quick camera panel picks "CAMERAR0" for the game.
    HWND quick = GetControlRoomWindow(CRPART_SLOT0 + 2);
    SendMessage(quick, WM_COMMAND, 10018, 0);
    EXPECT_EQ(GetCurrentCameraIndex(), FindGameCamera("CAMERAR0"));
    EXPECT_EQ(GetCurrentCameraIndex(), 3);
    RunFrames(3);
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_quickcamera.png");
}

// The radar's symbols on screen for a made-up state: the ball carrier lit, a
// second-team symbol that would leave the panel left where it was.
TEST_F(Exhibition, TheRadarLightsTheBallCarrierOnly)
{
    ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
    RunFrames(3);
    HWND window = GetControlRoomWindow(CRPART_SLOT0);
    auto* radar = static_cast<RadarPanel*>(CWnd::FromHandlePermanent(window));
    ASSERT_TRUE(radar && radar->IsRadar());
    EngineBall ball{};
    EnginePlayer players[2][11]{};
    GameEngineState state{};
    state.pBall = &ball;
    // Two rows of symbols 12 pixels apart across the middle of the panel.
    for (int team = 0; team < 2; ++team)
        for (int i = 0; i < 11; ++i) {
            players[team][i].nX = -360 + 72 * i;
            players[team][i].nY = team == 0 ? 240 : -240;
            state.pTeam[team][i] = &players[team][i];
        }
    // The colours inside the 8 x 8 symbol of a player.
    auto symbol = [&](int team, int i) {
        POINT p{radar->Centre().x + RadarPanel::ToPixels(players[team][i].nX),
                radar->Centre().y - RadarPanel::ToPixels(players[team][i].nY)};
        ClientToScreen(window, &p);
        std::set<int> colours;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) colours.insert(Headless::ScreenIndex(p.x + x, p.y + y));
        return colours;
    };
    auto lit = [&](int team, int i) { return symbol(team, i).count(team == 0 ? 166 : 207) > 0; };
    auto plain = [&](int team, int i) { return symbol(team, i).count(team == 0 ? 73 : 198) > 0; };

    state.pBallCarrier = &players[0][4];
    radar->UpdateFromGame(&state);
    for (int team = 0; team < 2; ++team)
        for (int i = 0; i < 11; ++i) {
            const bool carrier = team == 0 && i == 4;
            EXPECT_EQ(lit(team, i), carrier) << team << " " << i;
            EXPECT_EQ(plain(team, i), !carrier) << team << " " << i;
        }
    state.pBallCarrier = &players[1][2];
    radar->UpdateFromGame(&state);
    EXPECT_TRUE(plain(0, 4));
    EXPECT_FALSE(lit(0, 4));
    EXPECT_TRUE(lit(1, 2));
    std::filesystem::create_directories(PICTURE_DIR);
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_radar_symbols.png");
    // Nobody carries the ball: every symbol is plain.
    state.pBallCarrier = nullptr;
    radar->UpdateFromGame(&state);
    for (int team = 0; team < 2; ++team)
        for (int i = 0; i < 11; ++i) EXPECT_FALSE(lit(team, i)) << team << " " << i;

    // A second-team symbol that would leave the panel stays; a first-team one moves.
    const EnginePlayer before[2] = {players[0][0], players[1][0]};
    players[0][0].nX = players[1][0].nX = -720;
    radar->UpdateFromGame(&state);
    players[1][0] = before[1];
    EXPECT_TRUE(plain(1, 0)) << "the X where it was";
    players[0][0] = before[0];
    EXPECT_FALSE(plain(0, 0)) << "the O has moved";
}

}  // namespace
