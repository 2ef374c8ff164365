// The exhibition set-up as a player reaches it from the title screen, on the
// generated data directory with the program's skin, and the demo's draw.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "mainwnd.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "seasonenv.h"
#include "setupdlg.h"
#include "shell.h"
#include "teamtest.h"
#include "windowtest.h"

// The control room of this test program: it records what Go hands it.
namespace {
GameSetup gEntered;
int gEnteredMode = 0;
}  // namespace
int SetControlRoom(GameSetup* setup, HWND, int mode)
{
    if (setup) gEntered = *setup;
    gEnteredMode = mode;
    return 1;
}

namespace {

class SetupScreens : public ::testing::Test {
   protected:
    void SetUp() override
    {
        Headless::Reset();
        AddFontResource((std::string(DATA_DIR) + "/fdlg.fon").c_str());
        dir_ = std::filesystem::temp_directory_path() / ("setup_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The program registers its skinned dialog class; the controls come after.
        ASSERT_EQ(ShellMain(GetModuleHandle(nullptr), nullptr, ("-D" + dir_.string()).c_str(), 1), 1);
        teamtest::PrepareDialogs();
        SetSeasonDataDir(DATA_DIR);
        SetSeasonMessageSink(teamtest::Record);
        teamtest::Messages().clear();
        gEnteredMode = 0;
        std::filesystem::create_directories(PICTURE_DIR);
        SendMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, SCREEN_TITLE, SCREEN_PUSH);
    }
    void TearDown() override
    {
        SetSeasonMessageSink(nullptr);
        SetSeasonDataDir(nullptr);
        Headless::Reset();
        TerminateShell();
        for (const char* name :
             {"MAIN_WNDCLASS", "GAME_WNDCLASS", "SCORE_WNDCLASS", "SCOREBOARD_CLASS", "MESSAGE_WNDCLASS"})
            UnregisterClass(name, GetModuleHandle(nullptr));
        std::filesystem::remove_all(dir_);
    }
    static std::vector<int> Stack()
    {
        int screens[SCREEN_STACK_SIZE + 1] = {};
        int n = GetScreenStack(screens, SCREEN_STACK_SIZE);
        return std::vector<int>(screens, screens + n);
    }
    // A data directory of one or no team, the rest as generated.
    void UseTeams(int count)
    {
        std::ofstream inf(dir_ / TEAM_INFO_FILE);
        inf << "[Teams]\n";
        for (int k = 0; k < count; ++k) inf << k << "=Alpha,Alpha,alpha.tdf,alpha.cpf,alpha.pbk\n";
        inf.close();
        SetSeasonDataDir(dir_.string().c_str());
    }
    std::filesystem::path dir_;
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
    EXPECT_EQ(gEntered.nHomeCoachKind, COACH_KIND_HUMAN);
    EXPECT_EQ(gEntered.nHomeController, CONTROLLER_MOUSE);
    EXPECT_EQ(gEntered.nVisitorCoachKind, COACH_KIND_COMPUTER);
    for (int id : {IDC_SETUP_HOME_CONTROLLER, IDC_SETUP_VISITOR_CONTROLLER})
        SendMessage(setup, WM_COMMAND, id + CONTROLLER_COMPUTER, 0);
    // A new home team brings its own playbook and coach.
    HWND home = GetDlgItem(setup, IDC_SETUP_HOME_TEAM);
    int chosen = (int(SendMessage(home, CB_GETCURSEL, 0, 0)) + 1) % int(SendMessage(home, CB_GETCOUNT, 0, 0));
    SendMessage(home, CB_SETCURSEL, WPARAM(chosen), 0);
    SendMessage(setup, WM_COMMAND, MAKELONG(IDC_SETUP_HOME_TEAM, CBN_SELCHANGE), LPARAM(home));
    SendMessage(setup, WM_COMMAND, IDC_SETUP_GO, 0);
    EXPECT_EQ(gEnteredMode, 1);
    EXPECT_EQ(gEntered.nHomeTeam, chosen);
    char name[TEAM_INFO_ENTRY] = {}, playbook[TEAM_INFO_ENTRY] = {}, coach[TEAM_INFO_ENTRY] = {};
    SendMessage(home, CB_GETLBTEXT, WPARAM(chosen), LPARAM(name));
    LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, name, TEAM_FIELD_PLAYBOOK_FILE, playbook, sizeof playbook);
    LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, name, TEAM_FIELD_COACH_FILE, coach, sizeof coach);
    EXPECT_STRCASEEQ(gEntered.szHomePlaybook, playbook);
    EXPECT_STRCASEEQ(gEntered.szHomeCoachFile, coach);
    EXPECT_NE(gEntered.nHomeTeam, gEntered.nVisitorTeam);
    EXPECT_EQ(gEntered.nHomeCoachKind, COACH_KIND_COMPUTER);
    EXPECT_EQ(gEntered.nVisitorCoachKind, COACH_KIND_COMPUTER);
    for (const char* text :
         {gEntered.szHomeTeamFile, gEntered.szVisitorTeamFile, gEntered.szHomePlaybook,
          gEntered.szVisitorPlaybook, gEntered.szHomeCoachFile, gEntered.szVisitorCoachFile})
        EXPECT_GT(std::strlen(text), 0u);
    EXPECT_STRNE(gEntered.szHomeTeamFile, gEntered.szVisitorTeamFile);

    SendMessage(setup, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    EXPECT_FALSE(IsWindow(setup));
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
    EXPECT_TRUE(IsWindowVisible(GetScreenDialog()));
    EXPECT_EQ(GetScreenCaption(), IDB_TITLE_CAPTION);
}

// The practice has one team: it plays itself, the visitor on the stored
// controller.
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
    EXPECT_EQ(gEnteredMode, 3);
    EXPECT_EQ(gEntered.nHomeTeam, gEntered.nVisitorTeam);
    EXPECT_STREQ(gEntered.szHomeTeamFile, gEntered.szVisitorTeamFile);
    EXPECT_STREQ(gEntered.szHomePlaybook, gEntered.szVisitorPlaybook);
    EXPECT_GT(std::strlen(gEntered.szHomeTeamFile), 0u);
    EXPECT_EQ(gEntered.nVisitorController, GetSetupController(0));
    SendMessage(setup, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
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
        EXPECT_EQ(gEnteredMode, 0);
        EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE}) << count;
        EXPECT_TRUE(IsWindowVisible(GetScreenDialog())) << count;
    }
}

}  // namespace
