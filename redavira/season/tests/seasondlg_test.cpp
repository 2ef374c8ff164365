// The season dialog and the season teams dialog as a player reaches them
// from the title screen, on the generated data directory with the
// program's skin.
#include "seasondlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "catalog.h"
#include "fakeroom.h"
#include "gameopts.h"
#include "jurvel.h"
#include "mainwnd.h"
#include "optionsdlg.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "programscreens.h"
#include "quorvex32.h"
#include "seasonenv.h"
#include "seasonviews.h"
#include "setupdlg.h"
#include "shell.h"
#include "teamtest.h"
#include "windowtest.h"

namespace {

class SeasonScreens : public ProgramScreens {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramScreens::SetUp());
        ResetFakeControlRoom();
        SetSeasonWeeks(8);
        SetMaxMeetings(1);
        Headless::TraceMessages(JURVEL_CLASS);
    }
    void TearDown() override
    {
        if (HWND season = GetSeasonScreen()) DestroyWindow(season);
        teamtest::Pump();
        ProgramScreens::TearDown();
    }
    static HWND GetSeasonScreen()
    {
        HWND screen = GetScreenDialog();
        return screen && IsWindow(screen) && GetDlgItem(screen, IDC_SEASON_GRID) ? screen : nullptr;
    }
    // Title, then Season: the season dialog.
    static HWND OpenSeason()
    {
        EXPECT_EQ(TitleCommand(GetScreenDialog(), IDC_TITLE_SEASON), 1);
        teamtest::Pump();
        return GetSeasonScreen();
    }
    static HWND OpenTeams(HWND season)
    {
        SendMessage(season, WM_COMMAND, IDC_SEASON_TEAMS, 0);
        teamtest::Pump();
        HWND teams = nullptr;
        EnumWindows(
            [](HWND window, LPARAM found) -> BOOL {
                if (!GetDlgItem(window, IDC_TEAMS_INCLUDED)) return TRUE;
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            },
            LPARAM(&teams));
        return teams;
    }
    static void Click(HWND grid, int x, int y, UINT message = WM_LBUTTONDOWN)
    {
        SendMessage(grid, message, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessage(grid, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        teamtest::Pump();
    }
    // The rows the grid was last given.
    static int Rows(HWND grid)
    {
        int rows = -1;
        for (const Headless::TracedMessage& m : Headless::TracedMessages())
            if (m.hwnd == grid && m.message == JM_SETROWS) rows = int(m.wParam);
        return rows;
    }
    // A matchup of the included teams in rows a (visitor) and b (home).
    static void AddMatchup(HWND teams, int a, int b)
    {
        HWND grid = GetDlgItem(teams, IDC_TEAMS_INCLUDED);
        for (int row : {a, b}) {
            SendMessage(grid, JM_SETSEL, MAKELONG(row, 1), 0);
            SendMessage(teams, WM_COMMAND, MAKELONG(IDC_TEAMS_INCLUDED, JN_DBLCLK), LPARAM(grid));
        }
    }
    static int MatchupRows(HWND teams) { return Rows(GetDlgItem(teams, IDC_TEAMS_MATCHUPS)); }
    // The season's files in the test's own folder, so a saved season does
    // not land in the generated data.
    void UseScratchData()
    {
        for (const char* name : {TEAM_INFO_FILE, PLAYBOOK_INFO_FILE, COACH_INFO_FILE})
            std::filesystem::copy_file(std::filesystem::path(DATA_DIR) / name, dir_ / name);
        SetSeasonDataDir(dir_.string().c_str());
    }
    // The text the season grid's cell is given.
    static std::string Cell(HWND season, int row, int column, int line = 0)
    {
        HWND grid = GetDlgItem(season, IDC_SEASON_GRID);
        auto* req = reinterpret_cast<JURVELCELLREQ*>(SendMessage(grid, JM_GETCELLREQ, 0, 0));
        *req = JURVELCELLREQ{};
        req->column = column;
        req->row = row;
        req->line = line;
        SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_GRID, JN_CELLTEXT), LPARAM(grid));
        return req->text;
    }
};

// The size of a text in a window's own font.
SIZE TextSize(HWND window, const char* text)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32(dc, text, lstrlen(text), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

// Every game of the schedule: season teams, one game a team a week, no
// pair more often than allowed.
void ExpectSoundSchedule(int teams, int weeks, int maximum)
{
    const SeasonInfo* info = GetSeasonInfo();
    ASSERT_NE(info->games, nullptr);
    ASSERT_EQ(info->weeks, weeks);
    ASSERT_EQ(GetGamesPerWeek(info), teams / 2);
    std::vector<int> met(size_t(GetTeamListCount()) * size_t(GetTeamListCount()), 0);
    for (int week = 0; week < weeks; ++week) {
        std::set<int> playing;
        for (int s = 0; s < teams / 2; ++s) {
            const SeasonGame& g = info->games[week * (teams / 2) + s];
            EXPECT_TRUE(IsSeasonTeam(g.visitor) && IsSeasonTeam(g.home));
            EXPECT_TRUE(playing.insert(g.visitor).second) << "week " << week;
            EXPECT_TRUE(playing.insert(g.home).second) << "week " << week;
            const int a = std::min(g.visitor, g.home), b = std::max(g.visitor, g.home);
            EXPECT_LE(++met[size_t(a) * size_t(GetTeamListCount()) + size_t(b)], maximum);
        }
    }
}

TEST_F(SeasonScreens, SeasonFromTheTitleShowsTheWeeksGamesAndCancelGoesBack)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    EXPECT_EQ(Stack(), (std::vector<int>{SCREEN_TITLE, SCREEN_SEASON}));
    EXPECT_TRUE(IsWindowVisible(season));
    EXPECT_EQ(GetScreenCaption(), IDB_SEASON_CAPTION);
    EXPECT_TRUE(teamtest::Messages().empty()) << teamtest::Messages().front();

    // The whole catalogue plays a schedule built at once, week 1 shown.
    const int n = GetSeasonTeams(nullptr);
    EXPECT_EQ(n, GetTeamListCount());
    ExpectSoundSchedule(n, 8, 1);
    EXPECT_EQ(Rows(GetDlgItem(season, IDC_SEASON_GRID)), n / 2);
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_TEAM_LIST, LB_GETCOUNT, 0, 0), n);
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_WEEKS, CWM_GETVALUE, 0, 0), 8);
    // The team list's names do not touch: each line is taller than its letters.
    HWND list = GetDlgItem(season, IDC_SEASON_TEAM_LIST);
    EXPECT_GE(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), TextSize(list, "Ag").cy + 2);
    SendDlgItemMessage(season, IDC_SEASON_GRID, JM_SETSEL, MAKELONG(0, 0), 0);
    InvalidateRect(season, nullptr, TRUE);
    ASSERT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/season.png"));

    SendMessage(season, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    EXPECT_FALSE(IsWindow(season));
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
    EXPECT_TRUE(IsWindowVisible(GetScreenDialog()));
    EXPECT_EQ(GetScreenCaption(), IDB_TITLE_CAPTION);
    EXPECT_EQ(GetSeasonTeams(nullptr), 0);  // the season is let go with its screen
}

TEST_F(SeasonScreens, TheWeekSpinShowsAWeekAndANewLengthAsksBeforeDroppingTheSchedule)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    SeasonInfo* info = GetSeasonInfo();
    SendDlgItemMessage(season, IDC_SEASON_WEEK, CWM_SETVALUE, 3, 0);
    SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_WEEK, CWN_CHANGE), 0);
    EXPECT_EQ(info->currentWeek, 2);
    EXPECT_EQ(GetSeasonGridGame(season, 0), &info->games[2 * GetGamesPerWeek(info)]);
    // A week the season has not reached is not edited.
    HWND grid = GetDlgItem(season, IDC_SEASON_GRID);
    for (int click = 0; click < 2; ++click) {
        Headless::Advance(1000);
        Click(grid, 200, 10);
    }
    EXPECT_FALSE(GetDlgItem(grid, IDC_SEASON_WEATHER_EDIT));

    // Cancel keeps the schedule and shows its length again.
    ASSERT_TRUE(Headless::Script("answer box \"Changing Season Length\" IDCANCEL\n"));
    SendDlgItemMessage(season, IDC_SEASON_WEEKS, CWM_SETVALUE, 10, 0);
    SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_WEEKS, CWN_CHANGE), 0);
    ASSERT_EQ(Headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(Headless::MessageBoxes()[0].caption, "Warning!");
    EXPECT_NE(info->games, nullptr);
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_WEEKS, CWM_GETVALUE, 0, 0), 8);

    // OK drops it; Build makes one of the new length.
    SendDlgItemMessage(season, IDC_SEASON_WEEKS, CWM_SETVALUE, 10, 0);
    SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_WEEKS, CWN_CHANGE), 0);
    ASSERT_EQ(Headless::MessageBoxes().size(), 2u);
    EXPECT_EQ(info->games, nullptr);
    EXPECT_EQ(Rows(GetDlgItem(season, IDC_SEASON_GRID)), 0);
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_WEEK, CWM_GETRANGE, 0, 0), MAKELONG(1, 10));
    SendMessage(season, WM_COMMAND, IDC_SEASON_BUILD, 0);
    ExpectSoundSchedule(GetSeasonTeams(nullptr), 10, 1);
    // The dialog's own setting of the spin asks nothing.
    SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_WEEKS, CWN_CHANGE), 0);
    EXPECT_EQ(Headless::MessageBoxes().size(), 2u);
}

// Seven teams cannot fill eight weeks meeting once: the box says why and
// the grid stays empty; Play Game then has nothing to play.
TEST_F(SeasonScreens, TooFewTeamsForTheSeasonShowAnEmptyGrid)
{
    std::ofstream inf(dir_ / TEAM_INFO_FILE);
    inf << "[Teams]\n";
    for (int k = 0; k < 7; ++k) inf << k << "=Team " << k << ",Setup " << k << ",T" << k << ".TDF\n";
    inf.close();
    SetSeasonDataDir(dir_.string().c_str());
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    ASSERT_EQ(teamtest::Messages().size(), 1u);
    EXPECT_EQ(teamtest::Messages()[0].rfind("YO! -- Not Enough Teams|With 8 weeks", 0), 0u);
    EXPECT_NE(teamtest::Messages()[0].find("each\nother 1 time, you need"), std::string::npos);
    EXPECT_EQ(GetSeasonInfo()->games, nullptr);
    EXPECT_EQ(Rows(GetDlgItem(season, IDC_SEASON_GRID)), 0);
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_TEAM_LIST, LB_GETCOUNT, 0, 0), 7);
    SendMessage(season, WM_COMMAND, IDC_SEASON_PLAY, 0);
    EXPECT_EQ(TheFakeControlRoom().mode, 0);
}

// The in-place boxes of the weather and the controllers stand in the middle
// of the line they edit, whose text gives way to them (no old text peeks out
// beside the box), and their dropped lists are drawn whole: the scroll band
// beside the choices in the game's colours, not black.
TEST_F(SeasonScreens, TheInPlaceBoxesCoverTheLineTheyEdit)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    HWND grid = GetDlgItem(season, IDC_SEASON_GRID);
    Click(grid, 100, 84);  // row 1 (74 pixels a row) selected
    Headless::Advance(1000);
    Click(grid, 300, 74 + 37 + 10);  // its home line's controller
    HWND controller = GetDlgItem(grid, IDC_SEASON_CONTROLLER_EDIT);
    ASSERT_TRUE(controller);
    auto* cell = reinterpret_cast<const JURVELCELL*>(SendMessage(grid, JM_GETCURCELL, 0, 0));
    ASSERT_TRUE(cell);
    RECT line{cell->left, cell->top, cell->right, cell->bottom};
    MapWindowPoints(grid, nullptr, reinterpret_cast<POINT*>(&line), 2);
    RECT box;
    GetWindowRect(controller, &box);
    EXPECT_LE(std::abs((box.top - line.top) - (line.bottom - box.bottom)), 1);
    teamtest::Pump();
    Shot("season_controller_box");
    // Above and below the box the line is one colour: the selection's.
    std::set<BYTE> around;
    for (int y = line.top + 1; y < line.bottom - 1; ++y)
        for (int x = line.left + 2; x < line.right - 2; ++x)
            if (y < box.top || y >= box.bottom) around.insert(Headless::ScreenIndex(x, y));
    EXPECT_EQ(around.size(), 1u);

    ASSERT_TRUE(Headless::Script("click " + std::to_string(box.right - 5) + " " +
                                 std::to_string((box.top + box.bottom) / 2)));
    teamtest::Pump();
    Shot("season_controller_list");
    const std::vector<PALETTEENTRY> palette = Headless::HardwarePalette();
    int black = 0, band = 0;
    for (int y = box.bottom + 2; y < box.bottom + 100; ++y)
        for (int x = box.right - 12; x < box.right - 4; ++x, ++band) {
            const PALETTEENTRY& e = palette[Headless::ScreenIndex(x, y)];
            black += e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0;
        }
    EXPECT_LT(black, band / 10);
}

// One team at home in every week's specific matchup cannot be balanced: the
// season dialog tells it in an information box of its own, which is no
// fault report.
TEST_F(SeasonScreens, AnUnbalancedScheduleIsToldInAnInformationBoxOnTheDialog)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    SeasonTeam* teams = nullptr;
    ASSERT_GE(GetSeasonTeams(&teams), 9);
    SeasonMatchup* matchups = nullptr;
    CollectSpecificMatchups(&matchups);
    ASSERT_GE(GetMaxSeasonMatchups(), 8);
    for (int week = 0; week < 8; ++week) matchups[week] = {teams[week + 1].key, teams[0].key, week};
    SetSpecificMatchupCount(8);
    teamtest::Messages().clear();
    const size_t before = Headless::MessageBoxes().size();
    SendMessage(season, WM_COMMAND, IDC_SEASON_BUILD, 0);
    teamtest::Pump();
    EXPECT_NE(GetSeasonInfo()->games, nullptr);  // the schedule is built all the same
    EXPECT_TRUE(teamtest::Messages().empty()) << teamtest::Messages().front();
    const auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().caption, "Warning!");
    EXPECT_EQ(boxes.back().text, "Unable to generate normal HOME/AWAY ratios for all teams");
    EXPECT_EQ(boxes.back().owner, season);
    EXPECT_EQ(boxes.back().flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
}

// The centre of a dialog's control on the screen, as a script line's "x y".
std::string CentreOf(HWND dialog, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

// The number a spin edit shows.
std::string SpinText(HWND dialog, int id)
{
    char text[32] = {};
    GetWindowText(GetWindow(GetDlgItem(dialog, id), GW_CHILD), text, sizeof text);
    return text;
}

// A person clicks into a spin's number, types over it and clicks a button;
// the lines run on the virtual clock until the script is done.
void TypeThenClick(HWND dialog, int spin, const char* typed, int button, const std::string& answers = "")
{
    ASSERT_TRUE(Headless::Script("click " + CentreOf(dialog, spin) + "\ntype \"" + typed + "\"\n" + answers +
                                 "after 300 click " + CentreOf(dialog, button) + "\nafter 300 move 600 470"));
    MSG msg;
    for (int guard = 0; guard < 100000 && !Headless::ScriptDone(); ++guard)
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    teamtest::Pump();
}

// A number typed beyond a spin's range is shown as the value kept once the
// field is left: what the season is built with and the options are saved
// with, not what was typed.
TEST_F(SeasonScreens, ANumberTypedBeyondASpinsRangeShowsTheValueKeptOnceLeft)
{
    UseScratchData();  // the options are saved
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    TypeThenClick(season, IDC_SEASON_WEEKS, "73", IDC_SEASON_BUILD,
                  "answer box \"Changing Season Length\" IDOK\n");
    EXPECT_EQ(GetSeasonInfo()->weeks, 20);
    EXPECT_EQ(SpinText(season, IDC_SEASON_WEEKS), "20");

    SendMessage(season, WM_COMMAND, IDC_SEASON_OPTIONS, 0);
    teamtest::Pump();
    HWND options = GetOptionsDialog();
    ASSERT_TRUE(options);
    TypeThenClick(options, IDC_OPTIONS_OF(timeOuts), "9", IDC_OPTIONS_SAVE);
    EXPECT_EQ(GetGameOpts(GAMEOPTS_SEASON)->timeOuts, 5);
    EXPECT_EQ(SpinText(options, IDC_OPTIONS_OF(timeOuts)), "5");
    SendMessage(options, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
}

// Options shows the season's options over the season, which comes back with
// its schedule when they close.
TEST_F(SeasonScreens, OptionsOpenTheSeasonsOptionsAndComeBack)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    const SeasonGame* games = GetSeasonInfo()->games;
    SendMessage(season, WM_COMMAND, IDC_SEASON_OPTIONS, 0);
    teamtest::Pump();
    HWND options = GetOptionsDialog();
    ASSERT_TRUE(options);
    EXPECT_TRUE(GetDlgItem(options, 1525));  // "Weather Patterns": the season's template
    EXPECT_FALSE(IsWindowVisible(season));
    EXPECT_EQ(GetScreenCaption(), IDB_SEASON_OPTIONS_CAPTION);
    SendMessage(options, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    EXPECT_FALSE(IsWindow(options));
    EXPECT_TRUE(IsWindowVisible(season));
    EXPECT_EQ(GetScreenCaption(), IDB_SEASON_CAPTION);
    EXPECT_EQ(GetSeasonInfo()->games, games);
}

// Schedules opens the schedule over the season; the standings of a week the
// season has not reached do not open and the season keeps its caption.
TEST_F(SeasonScreens, SchedulesOpenAndStandingsOfALaterWeekDoNot)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    SendMessage(season, WM_COMMAND, IDC_SEASON_SCHEDULES, 0);
    teamtest::Pump();
    HWND schedule = nullptr;
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            if (!GetDlgItem(window, IDC_SCHEDULE_GRID) || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        },
        LPARAM(&schedule));
    ASSERT_TRUE(schedule);
    EXPECT_FALSE(IsWindowVisible(season));
    EXPECT_EQ(GetScreenCaption(), IDB_SCHEDULES_CAPTION);
    SendMessage(schedule, WM_COMMAND, IDC_VIEW_CLOSE, 0);
    teamtest::Pump();
    EXPECT_TRUE(IsWindowVisible(season));
    EXPECT_EQ(GetScreenCaption(), IDB_SEASON_CAPTION);

    SendDlgItemMessage(season, IDC_SEASON_WEEK, CWM_SETVALUE, 2, 0);
    SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_WEEK, CWN_CHANGE), 0);
    SendMessage(season, WM_COMMAND, IDC_SEASON_STANDINGS, 0);
    teamtest::Pump();
    EXPECT_TRUE(IsWindowVisible(season));
    EXPECT_EQ(GetScreenCaption(), IDB_SEASON_CAPTION);
}

// A catalogue of fewer than two teams has no season: the title comes back
// with the reason.
TEST_F(SeasonScreens, ACatalogueOfFewerThanTwoTeamsOpensNoSeason)
{
    for (int count : {0, 1}) {
        std::ofstream inf(dir_ / TEAM_INFO_FILE);
        inf << "[Teams]\n";
        if (count) inf << "0=Alpha,Alpha,alpha.tdf,alpha.cpf,alpha.pbk\n";
        inf.close();
        SetSeasonDataDir(dir_.string().c_str());
        teamtest::Messages().clear();
        EXPECT_EQ(OpenSeason(), nullptr) << count;
        ASSERT_EQ(teamtest::Messages().size(), 1u) << count;
        EXPECT_EQ(teamtest::Messages()[0],
                  "YO! -- Not Enough Teams|A season needs at least two teams in teams.inf; it lists " +
                      std::to_string(count) + ".");
        EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE}) << count;
        EXPECT_TRUE(IsWindowVisible(GetScreenDialog())) << count;
    }
}

// Load brings back the saved schedule, its length and its teams.
TEST_F(SeasonScreens, LoadShowsTheSavedSeason)
{
    UseScratchData();
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    const SeasonInfo* info = GetSeasonInfo();
    const int n = GetSeasonTeams(nullptr);
    const std::vector<SeasonGame> saved(info->games, info->games + GetSeasonGameCount(info));
    SendMessage(season, WM_COMMAND, IDC_SEASON_SAVE, 0);

    SendDlgItemMessage(season, IDC_SEASON_WEEKS, CWM_SETVALUE, 12, 0);
    SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_WEEKS, CWN_CHANGE), 0);  // answered OK
    SendMessage(season, WM_COMMAND, IDC_SEASON_BUILD, 0);
    ASSERT_EQ(info->weeks, 12);

    SendMessage(season, WM_COMMAND, IDC_SEASON_LOAD, 0);
    EXPECT_TRUE(teamtest::Messages().empty()) << teamtest::Messages().front();
    ASSERT_EQ(info->weeks, 8);
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_WEEKS, CWM_GETVALUE, 0, 0), 8);
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_WEEK, CWM_GETRANGE, 0, 0), MAKELONG(1, 8));
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_TEAM_LIST, LB_GETCOUNT, 0, 0), n);
    EXPECT_EQ(Rows(GetDlgItem(season, IDC_SEASON_GRID)), n / 2);
    ASSERT_EQ(GetSeasonGameCount(info), int(saved.size()));
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(info->games[i].visitor, saved[i].visitor) << i;
        EXPECT_EQ(info->games[i].home, saved[i].home) << i;
    }
    // Shown again after Load, the loaded schedule stays.
    ShowWindow(season, SW_HIDE);
    ShowWindow(season, SW_SHOW);
    EXPECT_NE(info->games, nullptr);
}

TEST_F(SeasonScreens, PlayGameTakesTheSelectedGameWithItsEditedWeatherAndControllers)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    HWND grid = GetDlgItem(season, IDC_SEASON_GRID);
    SeasonGame* game = GetSeasonGridGame(season, 1);
    ASSERT_NE(game, nullptr);

    // A click on the selected row's weather opens the weather box over it.
    Click(grid, 100, 84);  // row 1 (74 pixels a row) selected
    EXPECT_FALSE(GetDlgItem(grid, IDC_SEASON_WEATHER_EDIT));
    Headless::Advance(1000);
    Click(grid, 200, 84);
    HWND weather = GetDlgItem(grid, IDC_SEASON_WEATHER_EDIT);
    ASSERT_TRUE(weather);
    EXPECT_EQ(SendMessage(weather, CB_GETCOUNT, 0, 0), 4);
    SendMessage(weather, CB_SETCURSEL, WEATHER_RAIN, 0);
    SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_WEATHER_EDIT, CBN_SELCHANGE), LPARAM(weather));
    EXPECT_EQ(game->weather.type, WEATHER_RAIN);

    // The home line's controller.
    Headless::Advance(1000);
    Click(grid, 300, 74 + 37 + 10);
    EXPECT_FALSE(IsWindow(weather));
    HWND controller = GetDlgItem(grid, IDC_SEASON_CONTROLLER_EDIT);
    ASSERT_TRUE(controller);
    EXPECT_EQ(SendMessage(controller, CB_GETCURSEL, 0, 0), CONTROLLER_COMPUTER);
    SendMessage(controller, CB_SETCURSEL, 1, 0);
    SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_CONTROLLER_EDIT, CBN_SELCHANGE), LPARAM(controller));
    EXPECT_EQ(game->homeController, 1);
    EXPECT_EQ(game->visitorController, CONTROLLER_COMPUTER);
    teamtest::Pump();
    ASSERT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/season_edit.png"));
    // A right click toggles the cell's check, twice back again.
    for (int expected : {1, 0}) {
        SendMessage(grid, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 10));
        EXPECT_EQ(SendMessage(grid, JM_GETCHECK, MAKELONG(0, 2), 0), expected);
    }

    // The game played in the room: the side a person controls is the
    // person's to coach; the computer's side is the computer's.
    SendMessage(season, WM_COMMAND, IDC_SEASON_PLAY, 0);
    EXPECT_EQ(TheFakeControlRoom().mode, 1);
    EXPECT_EQ(TheFakeControlRoom().setup.nSize, GAMESETUP_SIZE);
    EXPECT_EQ(TheFakeControlRoom().setup.nVersion, GAMESETUP_VERSION);
    EXPECT_EQ(TheFakeControlRoom().setup.nVisitorTeam, game->visitor);
    EXPECT_EQ(TheFakeControlRoom().setup.nHomeTeam, game->home);
    EXPECT_EQ(TheFakeControlRoom().setup.nHomeController, 1);
    EXPECT_EQ(TheFakeControlRoom().setup.nVisitorController, CONTROLLER_COMPUTER);
    EXPECT_EQ(TheFakeControlRoom().setup.nHomeCoachKind, COACH_KIND_HUMAN);
    EXPECT_EQ(TheFakeControlRoom().setup.nVisitorCoachKind, COACH_KIND_COMPUTER);
    EXPECT_EQ(TheFakeControlRoom().setup.nWeather, WEATHER_RAIN);
    EXPECT_EQ(TheFakeControlRoom().setup.nSeasonWeek, 0);
    SeasonTeam* teams = nullptr;
    GetSeasonTeams(&teams);
    const SeasonTeam& home = teams[FindSeasonTeam(game->home)];
    EXPECT_STREQ(TheFakeControlRoom().setup.szHomeTeamFile, home.teamDataFile);
    EXPECT_STREQ(TheFakeControlRoom().setup.szHomePlaybook, home.playbook);
    EXPECT_STREQ(TheFakeControlRoom().setup.szHomeCoachFile, home.coach);

    // The final score comes back into the schedule and shows in the grid.
    EXPECT_EQ(RecordSeasonGameResult(&TheFakeControlRoom().setup, 14, 21), 0);  // not the dialog's set-up
    EXPECT_EQ(game->state, 0);
    ASSERT_EQ(RecordSeasonGameResult(TheFakeControlRoom().handed, 14, 21), 1);
    EXPECT_EQ(game->state, SEASON_GAME_PLAYED);
    EXPECT_EQ(game->winner, game->home);
    EXPECT_EQ(game->loser, game->visitor);
    auto* request = reinterpret_cast<JURVELCELLREQ*>(SendMessage(grid, JM_GETCELLREQ, 0, 0));
    for (int line : {0, 1}) {
        *request = JURVELCELLREQ{3, 1, line, {}, nullptr};
        SendMessage(season, WM_COMMAND, MAKELONG(IDC_SEASON_GRID, JN_CELLTEXT), LPARAM(grid));
        EXPECT_STREQ(request->text, line == 0 ? "   14" : "   21");
    }

    // A played game is not played again.
    ResetFakeControlRoom();
    ASSERT_TRUE(Headless::Script("answer box \"This game has been played*\" IDOK"));
    SendMessage(season, WM_COMMAND, IDC_SEASON_PLAY, 0);
    EXPECT_EQ(TheFakeControlRoom().mode, 0);
    ASSERT_FALSE(Headless::MessageBoxes().empty());
    EXPECT_EQ(Headless::MessageBoxes().back().text,
              "This game has been played; its score stands in the season.");

    // The week's tiles, whatever the grid says, are coached by the computer.
    GameSetup* tile = BuildSeasonGameSetup(game, teams);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->nHomeController, 1);
    EXPECT_EQ(tile->nHomeCoachKind, COACH_KIND_COMPUTER);
    EXPECT_EQ(tile->nVisitorCoachKind, COACH_KIND_COMPUTER);
    GlobalFree(GlobalHandle(tile));

    // A game of a team that is not a season team makes no set-up.
    SeasonGame stray = *game;
    stray.home = -1;
    EXPECT_EQ(BuildSeasonGameSetup(&stray, teams), nullptr);
}

// Once the last game is played the season says it is over, names the
// standings' leader and offers nothing more to play.
TEST_F(SeasonScreens, AFinishedSeasonSaysSoAndOffersNothingMoreToPlay)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    SeasonInfo* info = GetSeasonInfo();
    SeasonTeam* teams = nullptr;
    GetSeasonTeams(&teams);
    const int leader = teams[3].key;
    char name[sizeof teams[3].name + 1] = {};
    std::memcpy(name, teams[3].name, sizeof teams[3].name);
    // The leader wins each of its eight games; every other game is a tie.
    const int count = GetSeasonGameCount(info);
    for (int i = 0; i < count; ++i) {
        SeasonGame& g = info->games[i];
        SetSeasonGameResult(&g, g.visitor == leader ? 7 : 0, g.home == leader ? 7 : 0);
        // Not over before the last game: both buttons stay.
        if (i == count - 2) {
            ShowWindow(season, SW_HIDE);
            ShowWindow(season, SW_SHOW);
            teamtest::Pump();
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(season, IDC_SEASON_SIM)));
            EXPECT_TRUE(Headless::MessageBoxes().empty());
        }
    }
    const std::string told = std::string("The season is over: every game has been played.\n") + name +
                             " leads the standings with 8 wins, 0 losses and 0 ties.";
    ASSERT_TRUE(Headless::Script("answer box \"The season is over*\" IDOK"));
    ShowWindow(season, SW_HIDE);
    ShowWindow(season, SW_SHOW);  // back from the week's games or the room
    teamtest::Pump();
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Season Over");
    EXPECT_EQ(boxes[0].text, told);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(season, IDC_SEASON_PLAY)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(season, IDC_SEASON_SIM)));
    ASSERT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/season_over.png"));

    // Told once; SIM GAMES opens no week again, and tells again instead.
    ShowWindow(season, SW_HIDE);
    ShowWindow(season, SW_SHOW);
    teamtest::Pump();
    EXPECT_EQ(Headless::MessageBoxes().size(), 1u);
    SendMessage(season, WM_COMMAND, IDC_SEASON_SIM, 0);
    teamtest::Pump();
    EXPECT_EQ(GetWeekGamesWindow(), nullptr);
    EXPECT_EQ(Headless::MessageBoxes().size(), 2u);

    // A new schedule has its games to play again.
    SendMessage(season, WM_COMMAND, IDC_SEASON_BUILD, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(season, IDC_SEASON_PLAY)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(season, IDC_SEASON_SIM)));
}

// After a loaded season's first week, SIM GAMES plays the second: the grid
// goes there before the games start and shows their results when they
// close, with the weather of every week the season has reached.
TEST_F(SeasonScreens, SimGamesShowsTheWeekItPlaysAndItsResults)
{
    UseScratchData();
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    SeasonInfo* info = GetSeasonInfo();
    const int perWeek = GetGamesPerWeek(info);
    ASSERT_GE(perWeek, 1);
    ASSERT_GE(info->weeks, 2);
    const char* const weather[] = {"SUN", "CLDY", "RAIN", "SNOW"};
    auto play = [&](int week) {
        for (int i = 0; i < perWeek; ++i) SetSeasonGameResult(&info->games[week * perWeek + i], 14 + i, 3);
    };
    // The shown week's games and their weather, as the grid gives them.
    auto expectWeek = [&](int week, bool played) {
        for (int row = 0; row < perWeek; ++row) {
            const SeasonGame& g = info->games[week * perWeek + row];
            EXPECT_EQ(Cell(season, row, 4), weather[g.weather.type]) << week << " " << row;
            EXPECT_EQ(Cell(season, row, 3), played ? "   " + std::to_string(14 + row) : "")
                << week << " " << row;
            EXPECT_EQ(Cell(season, row, 3, 1), played ? "   3" : "") << week << " " << row;
        }
    };
    play(0);
    SendMessage(season, WM_COMMAND, IDC_SEASON_SAVE, 0);
    SendMessage(season, WM_COMMAND, IDC_SEASON_LOAD, 0);
    teamtest::Pump();
    ASSERT_EQ(info->currentWeek, 0);
    expectWeek(0, true);

    SendMessage(season, WM_COMMAND, IDC_SEASON_SIM, 0);
    teamtest::Pump();
    ASSERT_NE(GetWeekGamesWindow(), nullptr);
    EXPECT_EQ(info->currentWeek, 1);
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_WEEK, CWM_GETVALUE, 0, 0), 2);
    expectWeek(1, false);

    // The week's games end and close; the season comes back.
    play(1);
    SendMessage(GetWeekGamesWindow(), WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    ASSERT_TRUE(IsWindowVisible(season));
    EXPECT_EQ(info->currentWeek, 1);
    expectWeek(1, true);
}

// Two matchups of one team in the same week are refused on OK, naming the
// team and the week; the dialog stays open.
// The included teams' in-place playbook list lies inside the grid (never
// over its scroll bar) and drops by a click on its arrow or its text, by F4
// and by Alt+Down; with it dropped, Down and Return choose in it and leave
// the dialog open, and Escape closes it unchanged.
TEST_F(SeasonScreens, TheTeamsInPlaceListOpensByMouseAndKeys)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    HWND teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    HWND grid = GetDlgItem(teams, IDC_TEAMS_INCLUDED);
    auto openEditor = [&] {
        Headless::Advance(1000);
        Click(grid, 100, 30);  // row 0, its playbook line
        Headless::Advance(1000);
        Click(grid, 100, 30);
        return GetDlgItem(grid, IDC_TEAMS_FILE_EDIT);
    };
    auto play = [](const std::string& script) {
        ASSERT_TRUE(Headless::Script(script)) << script;
        for (int guard = 0; guard < 1000 && !Headless::ScriptDone(); ++guard) teamtest::Pump();
        teamtest::Pump();
    };
    auto at = [](LONG x, LONG y) { return std::to_string(x) + " " + std::to_string(y); };
    for (const char* way : {"arrow", "text", "key F4", "key DOWN alt"}) {
        HWND combo = openEditor();
        ASSERT_TRUE(combo) << way;
        RECT box, client;
        GetWindowRect(combo, &box);
        GetClientRect(grid, &client);
        MapWindowPoints(grid, nullptr, reinterpret_cast<POINT*>(&client), 2);
        EXPECT_LE(box.right, client.right) << way;
        const LONG middle = (box.top + box.bottom) / 2;
        const std::string w = way;
        play(w == "arrow"  ? "click " + at(box.right - 5, middle)
             : w == "text" ? "click " + at(box.left + 10, middle)
                           : w);
        EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << way;
        play("key ESCAPE");
        EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << way;
        EXPECT_TRUE(IsWindowVisible(teams)) << way;
    }
    HWND combo = openEditor();
    ASSERT_TRUE(combo);
    const LRESULT before = SendMessage(combo, CB_GETCURSEL, 0, 0);
    const bool last = before + 1 == SendMessage(combo, CB_GETCOUNT, 0, 0);
    play(last ? "key F4\nkey UP\nkey RETURN" : "key F4\nkey DOWN\nkey RETURN");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), before + (last ? -1 : 1));
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(IsWindowVisible(teams));
}

// The included teams' in-place playbook and coach lists drop every name in
// whole rows, up to ten (they dropped two rows tall, the rest to be
// scrolled for), and the season grid's weather and controller lists every
// choice.
TEST_F(SeasonScreens, TheInPlaceListsDropAllTheirNamesUpToTenRows)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    auto droppedRows = [](HWND combo, const char* picture = nullptr) {
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        HWND list = FindWindow("CC20ComboList", "COMBOLIST");
        RECT client{};
        if (list && IsWindowVisible(list)) GetClientRect(list, &client);
        if (picture) Shot(picture);
        const int row = int(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        return row > 0 ? int(client.bottom) / row : 0;
    };
    auto expected = [](HWND combo) { return std::min(10, int(SendMessage(combo, CB_GETCOUNT, 0, 0))); };
    HWND seasonGrid = GetDlgItem(season, IDC_SEASON_GRID);
    // Row 0 is selected: its weather (column 4, line 0) and home controller.
    for (POINT at : {POINT{210, 10}, POINT{320, 50}}) {
        Headless::Advance(1000);
        Click(seasonGrid, int(at.x), int(at.y));
        HWND combo = GetDlgItem(seasonGrid, at.x < 250 ? IDC_SEASON_WEATHER_EDIT : IDC_SEASON_CONTROLLER_EDIT);
        ASSERT_TRUE(combo) << at.x;
        EXPECT_EQ(droppedRows(combo), expected(combo)) << at.x;
    }
    HWND teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    HWND grid = GetDlgItem(teams, IDC_TEAMS_INCLUDED);
    for (int y : {30, 55}) {  // row 0's playbook line, then its coach line
        Headless::Advance(1000);
        Click(grid, 100, y);
        Headless::Advance(1000);
        Click(grid, 100, y);
        HWND combo = GetDlgItem(grid, IDC_TEAMS_FILE_EDIT);
        ASSERT_TRUE(combo) << y;
        EXPECT_GT(expected(combo), 2) << y;
        EXPECT_EQ(droppedRows(combo, y == 55 ? "season_teams_coach_list" : nullptr), expected(combo)) << y;
    }
    SendMessage(teams, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
}

TEST_F(SeasonScreens, TwoMatchupsOfATeamInOneWeekKeepTheTeamsDialogOpen)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    HWND teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    EXPECT_FALSE(IsWindowVisible(season));
    EXPECT_EQ(GetScreenCaption(), IDB_SEASON_TEAMS_CAPTION);
    // The buttons between the lists hold their words with room to spare.
    for (int id : {1802, 1803, 1804, 1805, 1809}) {
        HWND button = GetDlgItem(teams, id);
        char words[32] = {};
        GetWindowText(button, words, sizeof words);
        RECT r;
        GetClientRect(button, &r);
        EXPECT_GE(r.right - TextSize(button, words).cx, 8) << words;
    }
    AddMatchup(teams, 0, 1);
    AddMatchup(teams, 0, 2);
    EXPECT_EQ(MatchupRows(teams), 2);
    // Both into week index 3 through the in-place spin of the week column.
    HWND matchups = GetDlgItem(teams, IDC_TEAMS_MATCHUPS);
    for (int row : {0, 1}) {
        Headless::Advance(1000);
        Click(matchups, 10, row * 24 + 10);
        HWND spin = GetDlgItem(matchups, IDC_TEAMS_WEEK_EDIT);
        ASSERT_TRUE(spin) << row;
        if (row == 0) {
            // The in-place spin's arrows are drawn in the game's colours (its
            // colour messages reach the dialog through the grid), not as a
            // black strip.
            teamtest::Pump();
            Shot("season_teams_week_spin");
            RECT r;
            GetWindowRect(spin, &r);
            std::set<BYTE> arrows;
            for (LONG y = r.top; y < r.bottom; ++y)
                for (LONG x = r.right - 8; x < r.right; ++x) arrows.insert(Headless::ScreenIndex(x, y));
            EXPECT_GT(arrows.size(), 3u);
        }
        SendMessage(spin, CWM_SETVALUE, 4, 0);
        SendMessage(teams, WM_COMMAND, MAKELONG(IDC_TEAMS_WEEK_EDIT, CWN_CHANGE), LPARAM(spin));
    }
    teamtest::Messages().clear();
    SendMessage(teams, WM_COMMAND, IDOK, 0);
    teamtest::Pump();
    EXPECT_TRUE(IsWindow(teams));
    UpdateWindow(teams);
    ASSERT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/season_teams.png"));
    ASSERT_EQ(teamtest::Messages().size(), 1u);
    // Row 0 is the first team by name.
    std::vector<std::string> names;
    for (int k = 0; k < GetTeamListCount(); ++k) names.push_back(GetListItem(GetSeasonTeamNameList(), k));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(teamtest::Messages()[0], "Warning!|" + names[0] + " cannot play more than once in week # 4");
    EXPECT_EQ(GetSpecificMatchupCount(), 0);

    SendMessage(teams, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    EXPECT_FALSE(IsWindow(teams));
    EXPECT_TRUE(IsWindowVisible(season));
    EXPECT_EQ(GetScreenCaption(), IDB_SEASON_CAPTION);
    EXPECT_NE(GetSeasonInfo()->games, nullptr);  // nothing changed
}

// Two teams set to meet more often than the limit are refused on OK; a
// higher limit lets them.
TEST_F(SeasonScreens, MatchupsBeyondTheMeetingLimitKeepTheTeamsDialogOpen)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    HWND teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    AddMatchup(teams, 0, 1);
    AddMatchup(teams, 1, 0);
    HWND matchups = GetDlgItem(teams, IDC_TEAMS_MATCHUPS);
    Click(matchups, 10, 24 + 10);
    HWND spin = GetDlgItem(matchups, IDC_TEAMS_WEEK_EDIT);
    ASSERT_TRUE(spin);
    SendMessage(spin, CWM_SETVALUE, 2, 0);
    SendMessage(teams, WM_COMMAND, MAKELONG(IDC_TEAMS_WEEK_EDIT, CWN_CHANGE), LPARAM(spin));
    teamtest::Messages().clear();
    SendMessage(teams, WM_COMMAND, IDOK, 0);
    teamtest::Pump();
    ASSERT_TRUE(IsWindow(teams));
    ASSERT_EQ(teamtest::Messages().size(), 1u);
    EXPECT_NE(teamtest::Messages()[0].find(" and "), std::string::npos);
    EXPECT_NE(teamtest::Messages()[0].find(
                  "are playing each other \nmore than the maximum number of times allowed."),
              std::string::npos);

    SendDlgItemMessage(teams, IDC_TEAMS_MAX_MEETINGS, CWM_SETVALUE, 2, 0);
    SendMessage(teams, WM_COMMAND, IDOK, 0);
    teamtest::Pump();
    EXPECT_FALSE(IsWindow(teams));
    EXPECT_EQ(GetMaxMeetings(), 2);
    EXPECT_EQ(GetSpecificMatchupCount(), 2);
    SendMessage(season, WM_COMMAND, IDC_SEASON_BUILD, 0);
    ExpectSoundSchedule(GetSeasonTeams(nullptr), 8, 2);
}

TEST_F(SeasonScreens, CancelLeavesTheSeasonsMatchupsAsTheyWere)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    HWND teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    AddMatchup(teams, 0, 1);
    AddMatchup(teams, 2, 3);
    SendMessage(teams, WM_COMMAND, IDOK, 0);
    teamtest::Pump();
    ASSERT_FALSE(IsWindow(teams));
    ASSERT_EQ(GetSpecificMatchupCount(), 2);
    SeasonMatchup* list = nullptr;
    CollectSpecificMatchups(&list);  // no schedule now: the kept list
    SetSpecificMatchupCount(2);
    const std::vector<int> before = {list[0].visitor, list[0].home, list[1].visitor, list[1].home};

    // Swap one, remove one, start another, then Cancel.
    teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    EXPECT_EQ(MatchupRows(teams), 2);
    HWND grid = GetDlgItem(teams, IDC_TEAMS_MATCHUPS);
    SendMessage(grid, JM_SETSEL, MAKELONG(1, 2), 0);
    SendMessage(teams, WM_COMMAND, IDC_TEAMS_SWAP, 0);
    SendMessage(grid, JM_SETSEL, MAKELONG(0, 2), 0);
    SendMessage(teams, WM_COMMAND, MAKELONG(IDC_TEAMS_MATCHUPS, JN_DBLCLK), LPARAM(grid));
    SendMessage(GetDlgItem(teams, IDC_TEAMS_INCLUDED), JM_SETSEL, MAKELONG(5, 1), 0);
    SendMessage(teams, WM_COMMAND, MAKELONG(IDC_TEAMS_INCLUDED, JN_DBLCLK), 0);
    EXPECT_EQ(MatchupRows(teams), 2);
    EXPECT_EQ(GetSeasonTeamsChanged(), 1);
    SendMessage(teams, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
    EXPECT_EQ(GetSeasonTeamsChanged(), 0);
    EXPECT_EQ(GetSpecificMatchupCount(), 2);
    EXPECT_EQ((std::vector<int>{list[0].visitor, list[0].home, list[1].visitor, list[1].home}), before);
    // Built, the schedule carries them.
    SendMessage(season, WM_COMMAND, IDC_SEASON_BUILD, 0);
    ASSERT_NE(GetSeasonInfo()->games, nullptr);
    EXPECT_EQ(GetSeasonInfo()->games[0].specific, 1);
    EXPECT_EQ(GetSeasonInfo()->games[0].visitor, before[0]);
}

// Changing which teams play drops the schedule when the season dialog shows
// again, even when the count stays the same.
TEST_F(SeasonScreens, AnyTeamChangeDropsTheStaleSchedule)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    const int n = GetSeasonTeams(nullptr);
    HWND teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    // One team out and back in: the same count.
    SendMessage(GetDlgItem(teams, IDC_TEAMS_INCLUDED), JM_SETSEL, MAKELONG(3, 1), 0);
    SendMessage(teams, WM_COMMAND, IDC_TEAMS_REMOVE, 0);
    EXPECT_EQ(SendDlgItemMessage(teams, IDC_TEAMS_AVAILABLE, LB_GETCOUNT, 0, 0), 1);
    SendDlgItemMessage(teams, IDC_TEAMS_AVAILABLE, LB_SETCURSEL, 0, 0);
    SendMessage(teams, WM_COMMAND, IDC_TEAMS_ADD, 0);
    EXPECT_EQ(SendDlgItemMessage(teams, IDC_TEAMS_AVAILABLE, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(GetSeasonTeamsChanged(), 1);
    SendMessage(teams, WM_COMMAND, IDOK, 0);
    teamtest::Pump();
    EXPECT_FALSE(IsWindow(teams));
    EXPECT_EQ(GetSeasonTeams(nullptr), n);
    EXPECT_EQ(GetSeasonInfo()->games, nullptr);
    EXPECT_EQ(Rows(GetDlgItem(season, IDC_SEASON_GRID)), 0);

    // Add All alone changes the flag too.
    teams = OpenTeams(season);
    SendMessage(season, WM_COMMAND, IDC_SEASON_BUILD, 0);
    SendMessage(teams, WM_COMMAND, IDC_TEAMS_ADD_ALL, 0);
    EXPECT_EQ(GetSeasonTeamsChanged(), 1);
    SendMessage(teams, WM_COMMAND, IDOK, 0);
    teamtest::Pump();
    EXPECT_EQ(GetSeasonInfo()->games, nullptr);
}

// Nine teams, eight weeks, two teams meet at most once: four games a week.
TEST_F(SeasonScreens, NineChosenTeamsPlayFourGamesAWeek)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    HWND teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    SendMessage(teams, WM_COMMAND, IDC_TEAMS_REMOVE_ALL, 0);
    EXPECT_EQ(Rows(GetDlgItem(teams, IDC_TEAMS_INCLUDED)), 0);
    // One team is not a season: refused with the reason, nothing stored.
    SendDlgItemMessage(teams, IDC_TEAMS_AVAILABLE, LB_SETCURSEL, 0, 0);
    SendMessage(teams, WM_COMMAND, IDC_TEAMS_ADD, 0);
    teamtest::Messages().clear();
    SendMessage(teams, WM_COMMAND, IDOK, 0);
    teamtest::Pump();
    ASSERT_TRUE(IsWindow(teams));
    ASSERT_EQ(teamtest::Messages().size(), 1u);
    EXPECT_NE(teamtest::Messages()[0].find("at least two teams"), std::string::npos);
    EXPECT_EQ(GetSeasonTeams(nullptr), GetTeamListCount());

    for (int k = 1; k < 9; ++k) {
        SendDlgItemMessage(teams, IDC_TEAMS_AVAILABLE, LB_SETCURSEL, 0, 0);
        SendMessage(teams, WM_COMMAND, IDC_TEAMS_ADD, 0);
    }
    EXPECT_EQ(Rows(GetDlgItem(teams, IDC_TEAMS_INCLUDED)), 9);
    SendMessage(teams, WM_COMMAND, IDOK, 0);
    teamtest::Pump();
    ASSERT_FALSE(IsWindow(teams));
    EXPECT_EQ(GetSeasonTeams(nullptr), 9);
    EXPECT_EQ(SendDlgItemMessage(season, IDC_SEASON_TEAM_LIST, LB_GETCOUNT, 0, 0), 9);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SendMessage(season, WM_COMMAND, IDC_SEASON_BUILD, 0);
        ExpectSoundSchedule(9, 8, 1);
        EXPECT_EQ(Rows(GetDlgItem(season, IDC_SEASON_GRID)), 4);
    }
    EXPECT_TRUE(teamtest::Messages().size() == 1u) << teamtest::Messages().back();
}

TEST_F(SeasonScreens, RemovingATeamWithMatchupsAsksFirst)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    HWND teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    AddMatchup(teams, 0, 1);
    AddMatchup(teams, 2, 0);
    AddMatchup(teams, 3, 4);
    HWND included = GetDlgItem(teams, IDC_TEAMS_INCLUDED);
    ASSERT_TRUE(Headless::Script("answer box \"Removing this team\" IDCANCEL\n"));
    SendMessage(included, JM_SETSEL, MAKELONG(0, 1), 0);
    SendMessage(teams, WM_COMMAND, IDC_TEAMS_REMOVE, 0);
    EXPECT_EQ(MatchupRows(teams), 3);
    EXPECT_EQ(Rows(included), GetTeamListCount());

    SendMessage(included, JM_SETSEL, MAKELONG(0, 1), 0);
    SendMessage(teams, WM_COMMAND, IDC_TEAMS_REMOVE, 0);  // answered OK
    EXPECT_EQ(Headless::MessageBoxes().size(), 2u);
    EXPECT_EQ(MatchupRows(teams), 1);
    EXPECT_EQ(Rows(included), GetTeamListCount() - 1);
    EXPECT_EQ(SendDlgItemMessage(teams, IDC_TEAMS_AVAILABLE, LB_GETCOUNT, 0, 0), 1);
    SendMessage(teams, WM_COMMAND, IDCANCEL, 0);
    teamtest::Pump();
}

// The same team twice does not make a matchup; the pending one shows no
// home team and goes with a double click.
TEST_F(SeasonScreens, AMatchupNeedsTwoDifferentTeams)
{
    HWND season = OpenSeason();
    ASSERT_TRUE(season);
    HWND teams = OpenTeams(season);
    ASSERT_TRUE(teams);
    AddMatchup(teams, 4, 4);
    EXPECT_EQ(MatchupRows(teams), 1);  // pending
    HWND grid = GetDlgItem(teams, IDC_TEAMS_MATCHUPS);
    SendMessage(grid, JM_SETSEL, MAKELONG(0, 1), 0);
    SendMessage(teams, WM_COMMAND, MAKELONG(IDC_TEAMS_MATCHUPS, JN_DBLCLK), LPARAM(grid));
    EXPECT_EQ(MatchupRows(teams), 0);
    // OK stores no half-built matchup.
    AddMatchup(teams, 1, 2);
    HWND included = GetDlgItem(teams, IDC_TEAMS_INCLUDED);
    SendMessage(included, JM_SETSEL, MAKELONG(3, 1), 0);
    SendMessage(teams, WM_COMMAND, MAKELONG(IDC_TEAMS_INCLUDED, JN_DBLCLK), LPARAM(included));
    EXPECT_EQ(MatchupRows(teams), 2);
    SendMessage(teams, WM_COMMAND, IDOK, 0);
    teamtest::Pump();
    EXPECT_FALSE(IsWindow(teams));
    EXPECT_EQ(GetSpecificMatchupCount(), 1);
}

}  // namespace
