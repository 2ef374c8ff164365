// The exhibition set-up as a player reaches it from the title screen, on the
// generated data directory with the program's skin, and the demo's draw.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fakeroom.h"
#include "plat/headless_screen.h"
#include "programscreens.h"
#include "setupdlg.h"
#include "weather.h"

namespace {

class SetupScreens : public ProgramScreens {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramScreens::SetUp());
        ResetFakeControlRoom();
    }
};

TEST_F(SetupScreens, GameFromTheTitleEntersTheControlRoomAndCancelGoesBack)
{
    HWND title = GetScreenDialog();
    ASSERT_TRUE(IsWindow(title));
    EXPECT_EQ(TitleCommand(title, IDC_TITLE_GAME), 1);
    teamtest::Pump();
    EXPECT_EQ(Stack(), (std::vector<int>{SCREEN_TITLE, SCREEN_EXHIBITION}));
    HWND setup = GetScreenDialog();
    ASSERT_TRUE(IsWindow(setup));
    EXPECT_TRUE(GetDlgItem(setup, IDC_SETUP_VISITOR_TEAM));  // the exhibition's template
    EXPECT_EQ(GetScreenCaption(), 13004);
    EXPECT_TRUE(teamtest::Messages().empty());
    ASSERT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/exhibition_setup.png"));

    // The controllers start on mouse and computer: a person coaches the home
    // side against the computer. Then both sides to the computer.
    EXPECT_EQ(IsDlgButtonChecked(setup, IDC_SETUP_HOME_CONTROLLER + CONTROLLER_MOUSE), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(setup, IDC_SETUP_VISITOR_CONTROLLER + CONTROLLER_COMPUTER), BST_CHECKED);
    SendMessage(setup, WM_COMMAND, IDC_SETUP_GO, 0);
    EXPECT_EQ(TheFakeControlRoom().setup.nHomeCoachKind, COACH_KIND_HUMAN);
    EXPECT_EQ(TheFakeControlRoom().setup.nHomeController, CONTROLLER_MOUSE);
    EXPECT_EQ(TheFakeControlRoom().setup.nVisitorCoachKind, COACH_KIND_COMPUTER);
    for (int id : {IDC_SETUP_HOME_CONTROLLER, IDC_SETUP_VISITOR_CONTROLLER})
        SendMessage(setup, WM_COMMAND, id + CONTROLLER_COMPUTER, 0);
    // A new home team brings its own playbook and coach.
    HWND home = GetDlgItem(setup, IDC_SETUP_HOME_TEAM);
    int chosen = (int(SendMessage(home, CB_GETCURSEL, 0, 0)) + 1) % int(SendMessage(home, CB_GETCOUNT, 0, 0));
    SendMessage(home, CB_SETCURSEL, WPARAM(chosen), 0);
    SendMessage(setup, WM_COMMAND, MAKELONG(IDC_SETUP_HOME_TEAM, CBN_SELCHANGE), LPARAM(home));
    SendMessage(setup, WM_COMMAND, IDC_SETUP_GO, 0);
    EXPECT_EQ(TheFakeControlRoom().mode, 1);
    EXPECT_EQ(TheFakeControlRoom().setup.nHomeTeam, chosen);
    char name[TEAM_INFO_ENTRY] = {}, playbook[TEAM_INFO_ENTRY] = {}, coach[TEAM_INFO_ENTRY] = {};
    SendMessage(home, CB_GETLBTEXT, WPARAM(chosen), LPARAM(name));
    LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, name, TEAM_FIELD_PLAYBOOK_FILE, playbook, sizeof playbook);
    LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, name, TEAM_FIELD_COACH_FILE, coach, sizeof coach);
    EXPECT_STRCASEEQ(TheFakeControlRoom().setup.szHomePlaybook, playbook);
    EXPECT_STRCASEEQ(TheFakeControlRoom().setup.szHomeCoachFile, coach);
    EXPECT_NE(TheFakeControlRoom().setup.nHomeTeam, TheFakeControlRoom().setup.nVisitorTeam);
    EXPECT_EQ(TheFakeControlRoom().setup.nHomeCoachKind, COACH_KIND_COMPUTER);
    EXPECT_EQ(TheFakeControlRoom().setup.nVisitorCoachKind, COACH_KIND_COMPUTER);
    for (const char* text :
         {TheFakeControlRoom().setup.szHomeTeamFile, TheFakeControlRoom().setup.szVisitorTeamFile,
          TheFakeControlRoom().setup.szHomePlaybook, TheFakeControlRoom().setup.szVisitorPlaybook,
          TheFakeControlRoom().setup.szHomeCoachFile, TheFakeControlRoom().setup.szVisitorCoachFile})
        EXPECT_GT(std::strlen(text), 0u);
    EXPECT_STRNE(TheFakeControlRoom().setup.szHomeTeamFile, TheFakeControlRoom().setup.szVisitorTeamFile);

    SendMessage(setup, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    EXPECT_FALSE(IsWindow(setup));
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
    EXPECT_TRUE(IsWindowVisible(GetScreenDialog()));
    EXPECT_EQ(GetScreenCaption(), IDB_TITLE_CAPTION);
}

// The practice has one team: it plays itself, the visitor coached by the
// computer.
TEST_F(SetupScreens, PracticeFromTheTitlePlaysTheTeamAgainstItself)
{
    EXPECT_EQ(TitleCommand(GetScreenDialog(), IDC_TITLE_PRACTICE), 1);
    teamtest::Pump();
    HWND setup = GetScreenDialog();
    ASSERT_TRUE(IsWindow(setup));
    EXPECT_FALSE(GetDlgItem(setup, IDC_SETUP_VISITOR_TEAM));
    EXPECT_EQ(GetScreenCaption(), 13007);
    ASSERT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/practice_setup.png"));
    SendMessage(setup, WM_COMMAND, IDC_SETUP_GO, 0);
    EXPECT_EQ(TheFakeControlRoom().mode, 3);
    EXPECT_EQ(TheFakeControlRoom().setup.nHomeTeam, TheFakeControlRoom().setup.nVisitorTeam);
    EXPECT_STREQ(TheFakeControlRoom().setup.szHomeTeamFile, TheFakeControlRoom().setup.szVisitorTeamFile);
    EXPECT_STREQ(TheFakeControlRoom().setup.szHomePlaybook, TheFakeControlRoom().setup.szVisitorPlaybook);
    EXPECT_GT(std::strlen(TheFakeControlRoom().setup.szHomeTeamFile), 0u);
    EXPECT_EQ(TheFakeControlRoom().setup.nVisitorController, CONTROLLER_COMPUTER);
    SendMessage(setup, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
}

// The wind speed the player reads in the set-up (and may change with the
// arrows) is the one the game gets, after the first draw, after a new home
// team's draw and after a step.
TEST_F(SetupScreens, WindSpeedShownIsTheOneTheGameGets)
{
    EXPECT_EQ(TitleCommand(GetScreenDialog(), IDC_TITLE_GAME), 1);
    teamtest::Pump();
    HWND setup = GetScreenDialog();
    ASSERT_TRUE(IsWindow(setup));
    HWND spin = GetDlgItem(setup, IDC_WIND_SPEED);
    HWND home = GetDlgItem(setup, IDC_SETUP_HOME_TEAM);
    auto shown = [&] {
        char text[16] = {};
        GetWindowText(GetWindow(spin, GW_CHILD), text, sizeof text);
        return std::string(text);
    };
    const std::vector<std::string> steps = {"opened", "new home team", "arrow up"};
    for (const std::string& step : steps) {
        if (step == "new home team") {
            int next =
                (int(SendMessage(home, CB_GETCURSEL, 0, 0)) + 1) % int(SendMessage(home, CB_GETCOUNT, 0, 0));
            SendMessage(home, CB_SETCURSEL, WPARAM(next), 0);
            SendMessage(setup, WM_COMMAND, MAKELONG(IDC_SETUP_HOME_TEAM, CBN_SELCHANGE), LPARAM(home));
        }
        if (step == "arrow up") SendMessage(spin, WM_VSCROLL, SB_LINEUP, 0);
        teamtest::Pump();
        SendMessage(setup, WM_COMMAND, IDC_SETUP_GO, 0);
        EXPECT_EQ(std::to_string(TheFakeControlRoom().setup.nWindSpeed), shown()) << step;
    }
    SendMessage(setup, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
}

TEST_F(SetupScreens, DemoDrawsTwoDifferentTeamsCoachedAsHumans)
{
    for (int run = 0; run < 20; ++run) {
        MakeDemoGameSetup();
        GameSetup* demo = GetDemoGameSetup();
        ASSERT_NE(demo, nullptr);
        EXPECT_NE(demo->nHomeTeam, demo->nVisitorTeam);
        EXPECT_STRNE(demo->szHomeTeamFile, demo->szVisitorTeamFile);
        EXPECT_EQ(demo->nHomeCoachKind, COACH_KIND_HUMAN);
        EXPECT_EQ(demo->nVisitorCoachKind, COACH_KIND_HUMAN);
        EXPECT_GT(std::strlen(demo->szHomePlaybook), 0u);
        EXPECT_GT(std::strlen(demo->szVisitorCoachFile), 0u);
    }
}

// With fewer than two teams a second, different team cannot be drawn: the
// set-up and the demo refuse with a message instead of drawing for ever.
TEST_F(SetupScreens, FewerThanTwoTeamsAreRefused)
{
    for (int count : {0, 1}) {
        UseTeams(count);
        teamtest::Messages().clear();
        MakeDemoGameSetup();
        EXPECT_EQ(GetDemoGameSetup(), nullptr) << count;
        ASSERT_EQ(teamtest::Messages().size(), 1u) << count;
        EXPECT_NE(teamtest::Messages()[0].find("at least two teams"), std::string::npos);

        teamtest::Messages().clear();
        EXPECT_EQ(TitleCommand(GetScreenDialog(), IDC_TITLE_GAME), 1);
        teamtest::Pump();
        EXPECT_EQ(teamtest::Messages().size(), 1u) << count << teamtest::Messages().back();
        EXPECT_EQ(TheFakeControlRoom().mode, 0);
        EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE}) << count;
        EXPECT_TRUE(IsWindowVisible(GetScreenDialog())) << count;
    }
}

// A team whose "teams.inf" line is cut short (no coach or playbook field)
// gets the first playbook and coach listed: the boxes stood empty, and Go
// then handed the game no playbook.
TEST_F(SetupScreens, ATeamWhoseLineIsCutShortGetsTheFirstPlaybookAndCoach)
{
    std::filesystem::copy_file(std::string(DATA_DIR) + "/playbook.inf", dir_ / "playbook.inf");
    std::filesystem::copy_file(std::string(DATA_DIR) + "/coach.inf", dir_ / "coach.inf");
    std::ofstream(dir_ / TEAM_INFO_FILE)
        << "[Teams]\n0=Korvenda,Korvenda University,Korvenda.TDF\n"
           "1=Pellmont,Pellmont College,PELLMONT.TDF,CAUTIOUS.CPF,OPTION.PBK\n";
    SetSeasonDataDir(dir_.string().c_str());
    HWND setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    for (int box :
         {IDC_SETUP_HOME_PLAYBOOK, IDC_SETUP_HOME_COACH, IDC_SETUP_VISITOR_PLAYBOOK, IDC_SETUP_VISITOR_COACH})
        EXPECT_GE(SendDlgItemMessage(setup, box, CB_GETCURSEL, 0, 0), 0) << box;
    SendMessage(setup, WM_COMMAND, IDC_SETUP_GO, 0);
    const GameSetup& played = TheFakeControlRoom().setup;
    const bool cutHome = played.nHomeTeam == 0;
    EXPECT_STREQ(cutHome ? played.szHomePlaybook : played.szVisitorPlaybook, "Korvenda.PBK");
    EXPECT_STREQ(cutHome ? played.szHomeCoachFile : played.szVisitorCoachFile, "Korvenda.CPF");
    EXPECT_STREQ(cutHome ? played.szVisitorPlaybook : played.szHomePlaybook, "OPTION.PBK");
}

// What stands in the way of a game is named, one box for one refusal: a
// FIFO at the team list (it said the list held no team), a FIFO at the
// coach list (read three times as the screen opened, three boxes), a team
// whose line is cut to two fields (the control room's box named no team).
TEST_F(SetupScreens, WhatStandsInTheWayOfAGameIsNamedInOneBox)
{
    namespace fs = std::filesystem;
    const std::string d = dir_.string();
    const std::string notAFile = "what stands at that name is not a file but a FIFO, a socket or a device";
    const auto lists = [this](const std::string& teams) {
        for (const char* name : {"playbook.inf", "coach.inf"}) {
            fs::remove(dir_ / name);
            fs::copy_file(std::string(DATA_DIR) + "/" + name, dir_ / name);
        }
        fs::remove(dir_ / TEAM_INFO_FILE);
        std::ofstream(dir_ / TEAM_INFO_FILE) << teams;
    };
    const std::string twoTeams =
        "[Teams]\n0=Korvenda,Korvenda University,Korvenda.TDF,Korvenda.CPF,Korvenda.PBK\n"
        "1=Pellmont,Pellmont College,PELLMONT.TDF,CAUTIOUS.CPF,OPTION.PBK\n";
    const auto fifoAt = [this](const char* name) {
        fs::remove(dir_ / name);
        ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0644), 0);
    };
    const struct {
        const char* what;
        std::function<void()> setUp;
        bool opens, goes;  // the screen opens; Go is pressed
        std::string box;   // "caption|text"; %s for the side of the cut team
    } cases[] = {
        {"a FIFO at the team list", [&] { lists(twoTeams), fifoAt(TEAM_INFO_FILE); }, false, false,
         "Exhibition Game|A game needs at least two teams in " + d + "/teams.inf; it cannot be read: " +
             notAFile + "."},
        {"a FIFO at the coach list", [&] { lists(twoTeams), fifoAt("coach.inf"); }, true, false,
         "File Read Error|Could not open INF file " + d + "/coach.inf!\nW" + notAFile.substr(1) + "."},
        {"a team line cut to two fields",
         [&] { lists("[Teams]\n0=Osterby St,Osterby State\n1=Pellmont,Pellmont College,PELLMONT.TDF\n"); },
         true, true,
         "Game Setup|The game cannot start: %s (Osterby State) cannot be read: its line in " + d +
             "/teams.inf names no team data file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        SetSeasonDataDir(d.c_str());
        ResetTeamInfoLookup();
        ResetFakeControlRoom();
        teamtest::Messages().clear();
        HWND setup = OpenExhibition();
        EXPECT_EQ(Stack().size(), c.opens ? 2u : 1u);
        std::string box = c.box;
        if (c.goes) {
            ASSERT_TRUE(IsWindow(setup));
            SendMessage(setup, WM_COMMAND, IDC_SETUP_GO, 0);
            char home[TEAM_INFO_ENTRY] = "";
            GetDlgItemText(setup, IDC_SETUP_HOME_TEAM, home, sizeof home);
            box.replace(box.find("%s"), 2, std::string(home) == "Osterby State" ? "the home team" : "the visitors");
            EXPECT_EQ(TheFakeControlRoom().mode, 0);  // the room was not entered
        }
        std::string said;
        for (const std::string& m : teamtest::Messages()) said += m + "\n";
        EXPECT_EQ(said, box + "\n");
        if (c.opens && IsWindow(setup)) SendMessage(setup, WM_COMMAND, IDCANCEL, 0);
        teamtest::Pump();
        fs::remove(dir_ / TEAM_INFO_FILE);
        fs::remove(dir_ / "coach.inf");
    }
}

}  // namespace

// Each side's controllers are a group of their own: a click on one side's
// radio button leaves the other side's choice checked, and leaving the
// (stand-in) control room brings the screen back as it was.
TEST_F(SetupScreens, EachSideKeepsItsControllerAndTheScreenComesBackWhole)
{
    HWND setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    HWND radio = GetDlgItem(setup, IDC_SETUP_HOME_CONTROLLER + CONTROLLER_COMPUTER);
    RECT r;
    GetWindowRect(radio, &r);
    Headless::Script("click " + std::to_string(r.left + 4) + " " + std::to_string(r.top + 4));
    teamtest::Pump();
    EXPECT_EQ(IsDlgButtonChecked(setup, IDC_SETUP_HOME_CONTROLLER + CONTROLLER_COMPUTER), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(setup, IDC_SETUP_HOME_CONTROLLER + CONTROLLER_MOUSE), BST_UNCHECKED);
    for (int c = 0; c < CONTROLLER_COUNT; ++c)
        EXPECT_EQ(IsDlgButtonChecked(setup, IDC_SETUP_VISITOR_CONTROLLER + c),
                  c == CONTROLLER_COMPUTER ? BST_CHECKED : BST_UNCHECKED)
            << "visitor controller " << c;
    EXPECT_EQ(GetSetupController(1), CONTROLLER_COMPUTER);
    EXPECT_EQ(GetSetupController(0), CONTROLLER_COMPUTER);

    // The room covers the screen and hides the main window; leaving hides the
    // room and shows the main window again, which takes the focus: the
    // pictures are of the screen without it (the click left it on the radio
    // button, which shows it).
    SetFocus(GetMainWindow());
    teamtest::Pump();
    UpdateWindow(GetMainWindow());
    auto before = Headless::ScreenIndices();
    HWND room = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(room, SW_SHOW);
    ShowWindow(GetMainWindow(), SW_HIDE);
    teamtest::Pump();
    ShowWindow(room, SW_HIDE);
    ShowWindow(GetMainWindow(), SW_SHOW);
    teamtest::Pump();
    DestroyWindow(room);
    Shot("exhibition_setup_after_room");
    auto after = Headless::ScreenIndices();
    // Every pixel is drawn again as before: the caption bar, the strip
    // (whose picture is a row short of the window) and the radio buttons.
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(IsDlgButtonChecked(setup, IDC_SETUP_VISITOR_CONTROLLER + CONTROLLER_COMPUTER), BST_CHECKED);
}

// Each side's six controller buttons are one Tab stop, though every one of
// them is a tab stop in the template: Tab comes to the chosen one from the
// coach and goes on to the other side's team; the arrows choose another.
TEST_F(SetupScreens, TheControllerButtonsAreOneTabStopEnteredAtTheChoice)
{
    HWND setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    CheckRadioButton(setup, IDC_SETUP_HOME_CONTROLLER, IDC_SETUP_HOME_CONTROLLER + CONTROLLER_COUNT - 1,
                     IDC_SETUP_HOME_CONTROLLER + CONTROLLER_MOUSE);
    SetFocus(GetDlgItem(setup, IDC_SETUP_HOME_COACH));
    teamtest::Pump();
    const int mouse = IDC_SETUP_HOME_CONTROLLER + CONTROLLER_MOUSE, remote = mouse + 1;
    const struct {
        const char* key;
        int focus;
    } steps[] = {{"key TAB", mouse},
                 {"key TAB", IDC_SETUP_VISITOR_TEAM},
                 {"key TAB shift", mouse},
                 {"key TAB shift", IDC_SETUP_HOME_COACH},
                 {"key TAB", mouse},
                 {"key RIGHT", remote},
                 {"key TAB", IDC_SETUP_VISITOR_TEAM},
                 {"key TAB shift", remote}};
    for (const auto& step : steps) {
        ASSERT_TRUE(Headless::Script(step.key));
        teamtest::Pump();
        HWND focus = GetFocus();
        while (focus && GetParent(focus) != setup) focus = GetParent(focus);
        EXPECT_EQ(GetDlgCtrlID(focus), step.focus) << step.key;
    }
    EXPECT_EQ(IsDlgButtonChecked(setup, remote), BST_CHECKED);
    EXPECT_EQ(GetSetupController(1), CONTROLLER_MOUSE + 1);
}

// What a set-up shows is what is played. Controllers chosen in the exhibition
// are the ones the practice shows and plays; a click in the practice is
// taken, and the exhibition shows it when it opens again. The practice's
// visitor, for which no controller is shown, is the computer.
TEST_F(SetupScreens, TheControllersShownAreTheOnesPlayed)
{
    auto clickRadio = [](HWND dialog, int id) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        Headless::Script("click " + std::to_string(r.left + 4) + " " + std::to_string(r.top + 4));
        teamtest::Pump();
    };
    auto shown = [](HWND dialog, int first) {
        int checked = -1, count = 0;
        for (int c = 0; c < CONTROLLER_COUNT; ++c)
            if (IsDlgButtonChecked(dialog, first + c) == BST_CHECKED) checked = c, ++count;
        return count == 1 ? checked : -1;
    };
    HWND setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    clickRadio(setup, IDC_SETUP_HOME_CONTROLLER + CONTROLLER_COMPUTER);
    clickRadio(setup, IDC_SETUP_VISITOR_CONTROLLER + CONTROLLER_MOUSE);
    SendMessage(setup, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();

    struct {
        int click;  // -1: as it opens
        int played;
        int kind;
    } const steps[] = {{-1, CONTROLLER_COMPUTER, COACH_KIND_COMPUTER},
                       {CONTROLLER_MOUSE, CONTROLLER_MOUSE, COACH_KIND_HUMAN}};
    EXPECT_EQ(TitleCommand(GetScreenDialog(), IDC_TITLE_PRACTICE), 1);
    teamtest::Pump();
    HWND practice = GetScreenDialog();
    ASSERT_TRUE(IsWindow(practice));
    for (const auto& step : steps) {
        if (step.click >= 0) clickRadio(practice, IDC_SETUP_HOME_CONTROLLER + step.click);
        EXPECT_EQ(shown(practice, IDC_SETUP_HOME_CONTROLLER), step.played) << step.click;
        SendMessage(practice, WM_COMMAND, IDC_SETUP_GO, 0);
        EXPECT_EQ(TheFakeControlRoom().mode, 3);
        EXPECT_EQ(TheFakeControlRoom().setup.nHomeController, step.played) << step.click;
        EXPECT_EQ(TheFakeControlRoom().setup.nHomeCoachKind, step.kind) << step.click;
        EXPECT_EQ(TheFakeControlRoom().setup.nVisitorController, CONTROLLER_COMPUTER) << step.click;
        EXPECT_EQ(TheFakeControlRoom().setup.nVisitorCoachKind, COACH_KIND_COMPUTER) << step.click;
    }
    Shot("practice_setup_mouse");
    SendMessage(practice, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();

    setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    EXPECT_EQ(shown(setup, IDC_SETUP_HOME_CONTROLLER), CONTROLLER_MOUSE);
    EXPECT_EQ(shown(setup, IDC_SETUP_VISITOR_CONTROLLER), CONTROLLER_MOUSE);
    SendMessage(setup, WM_COMMAND, IDC_SETUP_GO, 0);
    EXPECT_EQ(TheFakeControlRoom().setup.nHomeCoachKind, COACH_KIND_HUMAN);
    EXPECT_EQ(TheFakeControlRoom().setup.nVisitorCoachKind, COACH_KIND_HUMAN);
    clickRadio(setup, IDC_SETUP_VISITOR_CONTROLLER + CONTROLLER_COMPUTER);  // as the run starts
    SendMessage(setup, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
}

// A dialog of the room's (a person's coin toss) still up as the room is left
// goes once the set-up screen shows again: the set-up screen, raised above it
// along with the main window that owns it, draws again what the dialog
// covered.
TEST_F(SetupScreens, ADialogLeftOverTheScreenTakesItsPixelsAlong)
{
    HWND setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    UpdateWindow(GetMainWindow());
    teamtest::Pump();
    auto before = Headless::ScreenIndices();
    HWND room = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(room, SW_SHOW);
    ShowWindow(GetMainWindow(), SW_HIDE);
    const RECT box{200, 150, 440, 310};
    HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "STATIC", "Choose Your Goal",
                                 WS_POPUP | WS_CAPTION | WS_VISIBLE, box.left, box.top, box.right - box.left,
                                 box.bottom - box.top, room, nullptr, nullptr, nullptr);
    teamtest::Pump();
    ShowWindow(room, SW_HIDE);
    ShowWindow(GetMainWindow(), SW_SHOW);
    teamtest::Pump();
    DestroyWindow(dialog);
    teamtest::Pump();
    DestroyWindow(room);
    Shot("exhibition_setup_after_toss_dialog");
    auto after = Headless::ScreenIndices();
    int changed = 0;
    for (LONG y = box.top; y < box.bottom; ++y)
        for (LONG x = box.left; x < box.right; ++x) changed += before[y * 640 + x] != after[y * 640 + x];
    EXPECT_EQ(changed, 0);
}
