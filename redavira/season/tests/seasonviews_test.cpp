// The season's views as a player uses them, on a copy of the generated data
// directory with the program's skin: one team's schedule, the standings, and
// the week's games running in their tiles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#define GAME_DATA_DIR DATA_DIR
#include "gamedata.h"
#include "gameflow.h"
#include "gameopts.h"
#include "gamesetup.h"
#include "gametask.h"
#include "jurvel.h"
#include "mainwnd.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "programscreens.h"
#include "referee.h"
#include "rules.h"
#include "season.h"
#include "seasonenv.h"
#include "seasonscreens.h"
#include "seasonviews.h"
#include "shell.h"
#include "teamexport.h"
#include "teamtest.h"

namespace {

class SeasonViews : public ::testing::Test {
   protected:
    void SetUp() override
    {
        Headless::Reset();
        ASSERT_FALSE(TestDataDir().empty());
        GetCurrentDirectory(sizeof saved_, saved_);
        // The game display reads its animations from the current directory.
        ASSERT_TRUE(SetCurrentDirectory(TestDataDir().c_str()));
        AddFontResource((std::string(DATA_DIR) + "/fdlg.fon").c_str());
        ASSERT_EQ(ShellMain(GetModuleHandle(nullptr), nullptr, ("-D" + TestDataDir()).c_str(), 1), 1);
        teamtest::PrepareDialogs();
        SetSeasonDataDir(TestDataDir().c_str());
        SetSeasonMessageSink(teamtest::Record);
        teamtest::Messages().clear();
        std::filesystem::create_directories(PICTURE_DIR);
        ASSERT_EQ(BuildSeasonTeams(), 1);
        // The views stand in for the title, which would come up when its
        // start timer fires in the games' time.
        KillTimer(GetMainWindow(), MAIN_START_TIMER);
        opener_ = CreateWindow("STATIC", "season", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    }
    void TearDown() override
    {
        if (HWND week = GetWeekGamesWindow()) SendMessage(week, WM_COMMAND, IDCANCEL, 0);
        if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
        if (opener_) DestroyWindow(opener_);
        FreeSeasonData();
        EndProgram();
        if (saved_[0]) SetCurrentDirectory(saved_);
    }
    // The first count catalogue teams play a season of weeks, meeting once.
    SeasonInfo* MakeSeason(int count, int weeks)
    {
        SeasonTeam* teams = nullptr;
        GetSeasonTeams(&teams);
        std::vector<SeasonTeam> all(teams, teams + GetTeamListCount());
        SetSeasonTeams(count, all.data());
        SetSeasonWeeks(weeks);
        SetMaxMeetings(1);
        SeasonInfo* info = GetSeasonInfo();
        EXPECT_EQ(ScheduleSeason(info, nullptr), 1);
        return info;
    }
    static SeasonTeam* Teams()
    {
        SeasonTeam* teams = nullptr;
        GetSeasonTeams(&teams);
        return teams;
    }
    static std::vector<SeasonGame> Games(const SeasonInfo* info)
    {
        return std::vector<SeasonGame>(info->games, info->games + GetSeasonGameCount(info));
    }
    static void Shot(const char* name)
    {
        teamtest::Pump();
        ASSERT_TRUE(Headless::Screenshot(std::string(PICTURE_DIR) + "/" + name + ".png"));
    }
    // The text a schedule cell answers.
    std::string Cell(int row, int column)
    {
        HWND grid = GetDlgItem(dialog_, IDC_SCHEDULE_GRID);
        auto* req = reinterpret_cast<JURVELCELLREQ*>(SendMessage(grid, JM_GETCELLREQ, 0, 0));
        *req = JURVELCELLREQ{};
        req->column = column;
        req->row = row;
        ScheduleCellText(dialog_);
        return req->text;
    }
    int Check(int row, int column)
    {
        return int(SendDlgItemMessage(dialog_, IDC_SCHEDULE_GRID, JM_GETCHECK, MAKELONG(row, column), 0));
    }
    void Click(int row)
    {
        HWND grid = GetDlgItem(dialog_, IDC_SCHEDULE_GRID);
        SendMessage(grid, JM_SETSEL, MAKELONG(row, 0), 0);
        SendMessage(dialog_, WM_COMMAND, MAKELONG(IDC_SCHEDULE_GRID, JN_CLICK), LPARAM(grid));
    }
    // The index among the season's teams of the team that rests in the week.
    static int RestingIn(const SeasonInfo* info, int week)
    {
        const int count = GetSeasonGameCount(info);
        for (int t = 0; t < info->teams; ++t) {
            const int key = Teams()[t].key;
            bool plays = false;
            for (int i = 0; i < count; ++i) {
                const SeasonGame& g = info->games[i];
                plays = plays || (g.week == week && (g.visitor == key || g.home == key));
            }
            if (!plays) return t;
        }
        return -1;
    }
    std::vector<ScheduleInfo> Rows()
    {
        int count = 0;
        const ScheduleInfo* rows = GetScheduleRows(&count);
        return rows ? std::vector<ScheduleInfo>(rows, rows + count) : std::vector<ScheduleInfo>{};
    }
    // Frames of the week's games, one at a time ([DEBUG] manual).
    static void RunFrames(int frames)
    {
        const GameTaskTable* table = GetGameTaskTable();
        for (int i = 0; i < frames; ++i) {
            GameTask* current = GetCurrentGameTask();
            if (!current) return;
            DWORD before = table->dwFrameCounter;
            Headless::Advance(30);
            for (int tries = 0; tries < 64 && table->dwFrameCounter == before; ++tries) {
                StepTask(current->hGameWnd);
                PumpGameTask();
            }
            teamtest::Pump();
        }
    }
    static RECT TilePlace(HWND tile)
    {
        RECT r;
        GetWindowRect(tile, &r);
        MapWindowPoints(nullptr, GetParent(tile), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    HWND opener_ = nullptr;
    HWND dialog_ = nullptr;
    char saved_[MAX_PATH] = {};
};

// Seven teams over five weeks: one team rests each week.
TEST_F(SeasonViews, ScheduleShowsRestWeeksAndTurnsAGameAround)
{
    SeasonInfo* info = MakeSeason(7, 5);
    ASSERT_NE(info->games, nullptr);
    dialog_ = OpenScheduleDialog(opener_, Teams(), info);
    ASSERT_TRUE(dialog_);
    EXPECT_FALSE(IsWindowVisible(opener_));
    EXPECT_EQ(SendDlgItemMessage(dialog_, IDC_SCHEDULE_TEAM, CB_GETCOUNT, 0, 0), 7);

    // The team resting in the last week: a last "BYE" row, all five cells checked.
    const int rester = RestingIn(info, 4);
    ASSERT_GE(rester, 0);
    HWND combo = GetDlgItem(dialog_, IDC_SCHEDULE_TEAM);
    SendMessage(combo, CB_SETCURSEL, WPARAM(rester), 0);
    SendMessage(dialog_, WM_COMMAND, MAKELONG(IDC_SCHEDULE_TEAM, CBN_SELCHANGE), LPARAM(combo));
    std::vector<ScheduleInfo> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4].place, 'B');
    EXPECT_STREQ(rows[4].name, "BYE");
    EXPECT_EQ(rows[4].opponent, -1);
    for (int c = 1; c <= SCHEDULE_COLUMNS; ++c) EXPECT_EQ(Check(4, c), 1) << c;
    EXPECT_EQ(Cell(4, 1), "  5");
    EXPECT_EQ(Cell(4, 3), "BYE");
    Shot("season_schedule");

    // Clicking the rest row changes nothing.
    const std::vector<SeasonGame> before = Games(info);
    Click(4);
    std::vector<SeasonGame> after = Games(info);
    EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(SeasonGame)), 0);

    // A home game clicked turns away, and back home on the second click.
    int home = -1;
    for (int r = 0; r < 4 && home < 0; ++r)
        if (Rows()[size_t(r)].place == 'H') home = r;
    if (home < 0) {
        // All away: turn the first around to have a home game.
        Click(0);
        home = 0;
    }
    const std::vector<SeasonGame> homeFirst = Games(info);
    const ScheduleInfo row = Rows()[size_t(home)];
    EXPECT_EQ(Check(home, 1), 0);
    Click(home);
    EXPECT_EQ(Rows()[size_t(home)].place, 'A');
    EXPECT_EQ(Check(home, 1), 1);
    EXPECT_EQ(Cell(home, 3), std::string("at ") + row.name);
    SeasonGame* game = nullptr;
    ASSERT_EQ(FindWeekOpponent(Teams()[rester].key, info->games, &game, home, 0), row.opponent);
    EXPECT_EQ(game->visitor, Teams()[rester].key);
    Click(home);
    EXPECT_EQ(Rows()[size_t(home)].place, 'H');
    after = Games(info);
    EXPECT_EQ(std::memcmp(homeFirst.data(), after.data(), after.size() * sizeof(SeasonGame)), 0);

    // Another team's rows: no check left over from the rest week's cells.
    const int other = (rester + 1) % 7;
    SendMessage(combo, CB_SETCURSEL, WPARAM(other), 0);
    SendMessage(dialog_, WM_COMMAND, MAKELONG(IDC_SCHEDULE_TEAM, CBN_SELCHANGE), LPARAM(combo));
    rows = Rows();
    EXPECT_NE(rows[4].place, 'B');
    for (int c = 2; c <= SCHEDULE_COLUMNS; ++c) EXPECT_EQ(Check(4, c), 0) << c;
    for (const ScheduleInfo& r : rows) {
        if (r.place != 'B') continue;
        EXPECT_EQ(Check(r.week - 1, 2), 0) << r.week;
    }

    SendMessage(dialog_, WM_COMMAND, IDC_VIEW_CLOSE, 0);
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_TRUE(IsWindowVisible(opener_));
    EXPECT_EQ(GetScreenCaption(), SEASON_CAPTION_BITMAP);
}

// A schedule whose team appears twice in the last week (a season changed
// under the view) still fills one row a week and no more.
TEST_F(SeasonViews, ScheduleRowsStayOneAWeek)
{
    SeasonInfo* info = MakeSeason(6, 3);
    const int key = Teams()[0].key;
    const int perWeek = GetGamesPerWeek(info);
    for (int s = 0; s < perWeek; ++s) {
        SeasonGame& g = info->games[2 * perWeek + s];
        if (g.visitor != key && g.home != key) g.visitor = key;
    }
    // And a game past the season's weeks.
    info->games[GetSeasonGameCount(info) - 1].week = 7;
    dialog_ = OpenScheduleDialog(opener_, Teams(), info);
    ASSERT_TRUE(dialog_);
    std::vector<ScheduleInfo> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(rows[size_t(r)].week, r + 1);
    EXPECT_NE(rows[2].place, 'B');
}

TEST_F(SeasonViews, StandingsRankEqualStatisticsAlike)
{
    MakeSeason(4, 3);
    SeasonTeam* teams = Teams();
    const int statistic[] = {5, 9, 9, 3};
    for (int t = 0; t < 4; ++t) teams[t].statistic[0] = statistic[t];
    SeasonInfo* info = GetSeasonInfo();
    info->currentWeek = 0;
    dialog_ = OpenStandingsDialog(opener_, info);
    ASSERT_TRUE(dialog_);
    EXPECT_FALSE(IsWindowVisible(opener_));
    HWND list = GetDlgItem(dialog_, IDC_STANDINGS_LIST);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
    const struct {
        int rank;
        int team;
    } expected[] = {{1, 1}, {1, 2}, {3, 0}, {4, 3}};
    for (int line = 0; line < 4; ++line) {
        char text[128] = {}, want[128];
        SendMessage(list, LB_GETTEXT, WPARAM(line), LPARAM(text));
        std::snprintf(want, sizeof want, "%3d %s", expected[line].rank, teams[expected[line].team].name);
        EXPECT_STREQ(text, want) << line;
    }
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(GetTeamStatRank(teams[3].key, 0), 4);
    Shot("season_standings");
    SendMessage(dialog_, WM_COMMAND, IDC_VIEW_CLOSE, 0);
    EXPECT_TRUE(IsWindowVisible(opener_));
}

// Return closes Standings and Schedules as their Close does: it is their
// default button (they have no other), and Escape is their Cancel.
TEST_F(SeasonViews, ReturnAndEscapeCloseTheViews)
{
    MakeSeason(4, 3);
    SeasonInfo* info = GetSeasonInfo();
    info->currentWeek = 0;
    for (const char* key : {"RETURN", "ESCAPE"}) {
        for (int view = 0; view < 2; ++view) {
            dialog_ = view ? OpenScheduleDialog(opener_, Teams(), info) : OpenStandingsDialog(opener_, info);
            ASSERT_TRUE(dialog_);
            ASSERT_TRUE(Headless::Script(std::string("key ") + key));
            MSG m;
            for (int guard = 0; guard < 10000 && !Headless::ScriptDone(); ++guard)
                while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&m);
                    DispatchMessage(&m);
                }
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
            EXPECT_FALSE(IsWindow(dialog_)) << key << " " << view;
            EXPECT_TRUE(IsWindowVisible(opener_)) << key << " " << view;
            dialog_ = nullptr;
        }
    }
}

// Results rank before the statistic: wins less losses through the week
// shown, a tie counting neither; a later week's result does not count yet.
TEST_F(SeasonViews, StandingsRankTheResultsThroughTheWeekShown)
{
    SeasonInfo* info = MakeSeason(4, 3);
    SeasonTeam* teams = Teams();
    SeasonGame* week0 = info->games;  // two games a week
    auto statistic = [&](int key, int value) { teams[FindSeasonTeam(key)].statistic[0] = value; };
    // The winner of the second game has the smallest statistic, its loser
    // the largest; the first game is a tie between two equal teams.
    statistic(week0[0].visitor, 9);
    statistic(week0[0].home, 9);
    statistic(week0[1].visitor, 3);
    statistic(week0[1].home, 20);
    SetSeasonGameResult(&week0[0], 14, 14);
    SetSeasonGameResult(&week0[1], 21, 7);
    // Week 2's game of the loser, lost again, is not played yet at week 0.
    SeasonGame* later = nullptr;
    ASSERT_GE(FindWeekOpponent(week0[1].home, info->games, &later, 1, 0), 0);
    SetSeasonGameResult(later, later->visitor == week0[1].home ? 0 : 10,
                        later->visitor == week0[1].home ? 10 : 0);
    info->currentWeek = 0;
    dialog_ = OpenStandingsDialog(opener_, info);
    ASSERT_TRUE(dialog_);

    auto name = [&](int key) { return std::string(teams[FindSeasonTeam(key)].name); };
    const struct {
        int rank, key, wins, losses;
    } expected[] = {{1, week0[1].visitor, 1, 0},
                    {2, week0[0].visitor, 0, 0},
                    {2, week0[0].home, 0, 0},
                    {4, week0[1].home, 0, 1}};
    auto line = [&](int id, int index) {
        char text[128] = {};
        SendDlgItemMessage(dialog_, id, LB_GETTEXT, WPARAM(index), LPARAM(text));
        return std::string(text);
    };
    for (int id : {IDC_STANDINGS_LIST, IDC_STANDINGS_VICTORIES, IDC_STANDINGS_LOSSES})
        ASSERT_EQ(SendDlgItemMessage(dialog_, id, LB_GETCOUNT, 0, 0), 4) << id;
    for (int k = 0; k < 4; ++k) {
        const auto& e = expected[k];
        char want[128];
        std::snprintf(want, sizeof want, "%3d %s", e.rank, name(e.key).c_str());
        EXPECT_EQ(line(IDC_STANDINGS_LIST, k), want) << k;
        std::snprintf(want, sizeof want, "%2d %s", e.wins, name(e.key).c_str());
        EXPECT_EQ(line(IDC_STANDINGS_VICTORIES, k), want) << k;
        std::snprintf(want, sizeof want, "%2d %s", e.losses, name(e.key).c_str());
        EXPECT_EQ(line(IDC_STANDINGS_LOSSES, k), want) << k;
        EXPECT_EQ(GetTeamStatRank(e.key, 0), e.rank) << k;
    }
    // Through week 1 the loser has lost twice.
    const SeasonRecord record = GetSeasonRecord(info, week0[1].home, 1);
    EXPECT_EQ(record.losses, 2);
    Shot("season_standings_results");
    SendMessage(dialog_, WM_COMMAND, IDC_VIEW_CLOSE, 0);
}

TEST_F(SeasonViews, PeriodNames)
{
    const struct {
        int period;
        const char* name;
    } cases[] = {{0, ""}, {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {5, " F "}, {6, ""}, {-1, ""}};
    for (const auto& c : cases) {
        char name[8] = "x";
        GetPeriodName(c.period, name);
        EXPECT_STREQ(name, c.name) << c.period;
    }
}

// Eleven games: ten tiles in two columns of five, the eleventh after a line down.
TEST_F(SeasonViews, ElevenTilesScrollTwoColumnsOfFive)
{
    SeasonInfo* info = MakeSeason(22, 1);
    ASSERT_EQ(GetGamesPerWeek(info), 11);
    dialog_ = OpenWeekGamesDialog(opener_, info, Teams());
    ASSERT_TRUE(dialog_);
    EXPECT_EQ(GetWeekGamesWindow(), dialog_);
    EXPECT_FALSE(IsWindowVisible(opener_));
    ASSERT_EQ(GetWeekTileCount(), 11);
    EXPECT_EQ(GetGameTaskTable()->nCount, 11);
    for (int b = 0; b < 10; ++b) {
        RECT r = TilePlace(GetWeekTile(b));
        EXPECT_EQ(r.left, (b % 2) * 240 + 10) << b;
        EXPECT_EQ(r.top, (b / 2) * 80 + 11) << b;
        EXPECT_EQ(r.right - r.left, 240) << b;
        EXPECT_EQ(r.bottom - r.top, 80) << b;
    }
    RECT hidden = TilePlace(GetWeekTile(10));
    EXPECT_EQ(hidden.right - hidden.left, 0);
    HWND bar = GetDlgItem(dialog_, 11);
    ASSERT_TRUE(bar);
    int low = -1, high = -1;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);

    SendMessage(dialog_, WM_VSCROLL, SB_LINEDOWN, LPARAM(bar));
    EXPECT_EQ(GetWeekScrollPosition(), 1);
    RECT first = TilePlace(GetWeekTile(1));
    EXPECT_EQ(first.left, 10);
    EXPECT_EQ(first.top, 11);
    EXPECT_EQ(first.right - first.left, 240);
    EXPECT_EQ(first.bottom - first.top, 80);
    RECT last = TilePlace(GetWeekTile(10));
    EXPECT_EQ(last.left, 250);
    EXPECT_EQ(last.top, 4 * 80 + 11);
    EXPECT_EQ(TilePlace(GetWeekTile(0)).right - TilePlace(GetWeekTile(0)).left, 0);
    Shot("season_week_games_scrolled");
    SendMessage(dialog_, WM_VSCROLL, SB_LINEDOWN, LPARAM(bar));
    EXPECT_EQ(GetWeekScrollPosition(), 1);
    SendMessage(dialog_, WM_VSCROLL, SB_TOP, LPARAM(bar));
    EXPECT_EQ(GetWeekScrollPosition(), 0);

    // Cancel stops and deletes every game and frees the tiles' set-ups.
    SendMessage(dialog_, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_EQ(GetWeekGamesWindow(), nullptr);
    EXPECT_EQ(GetGameTaskTable()->nCount, 0);
    EXPECT_TRUE(IsWindowVisible(opener_));
    EXPECT_EQ(GetScreenCaption(), SEASON_CAPTION_BITMAP);
}

// The screen names the week it plays: its caption strip says only "WEEK'S
// GAMES", so a label beside the buttons does ("Week 2" once the first
// week's games are played).
TEST_F(SeasonViews, TheWeeksGamesNameTheirWeek)
{
    SeasonInfo* info = MakeSeason(8, 2);
    char text[32] = {};
    for (int week : {1, 2}) {
        if (week == 2)
            for (int i = 0; i < GetSeasonGameCount(info) && info->games[i].week == 0; ++i)
                info->games[i].state = SEASON_GAME_PLAYED;
        dialog_ = OpenWeekGamesDialog(opener_, info, Teams());
        ASSERT_TRUE(dialog_);
        GetDlgItemText(dialog_, IDC_WEEK_NAME, text, sizeof text);
        EXPECT_EQ(std::string(text), "Week " + std::to_string(week));
        DestroyWindow(dialog_);
        dialog_ = nullptr;
    }
}

// More games than the task table holds: refused whole, with a box.
TEST_F(SeasonViews, AWeekOfMoreGamesThanCanRunIsRefused)
{
    SeasonInfo* info = MakeSeason(4, 1);
    // A week of 33 games among the four teams.
    std::vector<SeasonGame> games(MAX_GAME_TASKS + 1, info->games[0]);
    SeasonInfo big = *info;
    big.teams = 2 * (MAX_GAME_TASKS + 1);
    big.games = games.data();
    const size_t boxes = Headless::MessageBoxes().size();
    dialog_ = OpenWeekGamesDialog(opener_, &big, Teams());
    ASSERT_TRUE(dialog_);
    EXPECT_EQ(GetWeekTileCount(), MAX_GAME_TASKS + 1);
    EXPECT_EQ(GetGameTaskTable()->nCount, 0);
    ASSERT_EQ(Headless::MessageBoxes().size(), boxes + 1);
    EXPECT_NE(Headless::MessageBoxes().back().text.find("only 32 games can run at once"), std::string::npos);
    SendMessage(dialog_, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog_));
}

// The week's games played on: scores and the clock show on the tiles.
TEST_F(SeasonViews, TilesShowTheGamesAsTheyArePlayed)
{
    SeasonInfo* info = MakeSeason(8, 1);
    // Quarters of a real game, so the tiles show football. One options record
    // is held at a time: the season's, which season games read, goes last.
    for (int kind : {GAMEOPTS_GAME, GAMEOPTS_SEASON}) GetGameOpts(kind)->quarterLength = 15;
    dialog_ = OpenWeekGamesDialog(opener_, info, Teams());
    ASSERT_TRUE(dialog_);
    ASSERT_EQ(GetWeekTileCount(), 4);
    ASSERT_EQ(GetGameTaskTable()->nCount, 4);
    auto referee = [](int b) {
        return reinterpret_cast<const _REFEREE*>(GetGameWindowSlot(GetWeekTile(b), GAMESLOT_REFEREE));
    };
    auto points = [&] {
        int total = 0;
        for (int b = 0; b < 4; ++b) total += referee(b)->nScore[0] + referee(b)->nScore[1];
        return total;
    };
    auto pastFirstQuarter = [&] {
        for (int b = 0; b < 4; ++b)
            if (referee(b)->nQuarter < 2) return false;
        return true;
    };
    for (int frames = 0; frames < 400000 && !(pastFirstQuarter() && points() > 0); frames += 500)
        RunFrames(500);
    EXPECT_GT(points(), 0);

    // Pause stops every game; the button says what it does next.
    SendMessage(dialog_, WM_COMMAND, IDC_WEEK_PAUSE, 0);
    char text[32] = {};
    GetDlgItemText(dialog_, IDC_WEEK_PAUSE, text, sizeof text);
    EXPECT_STREQ(text, "&Resume");
    for (int b = 0; b < 4; ++b) EXPECT_FALSE(FindGameTask(GetWeekTile(b))->dwFlags & TASK_RUNNING);
    SendMessage(dialog_, WM_COMMAND, IDC_WEEK_PAUSE, 0);
    GetDlgItemText(dialog_, IDC_WEEK_PAUSE, text, sizeof text);
    EXPECT_STREQ(text, "&Pause");

    // A click selects a tile.
    SendMessage(GetWeekTile(1), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetSelectedWeekTile(), 1);
    // The "Game Speed" bar changes nothing, so it shows that it cannot be used.
    HWND speed = GetDlgItem(dialog_, 1053);
    ASSERT_TRUE(speed);
    EXPECT_FALSE(IsWindowEnabled(speed));
    InvalidateRect(dialog_, nullptr, TRUE);
    UpdateWindow(dialog_);
    Shot("season_week_games");
}

// The week's games played to their end, then closed: each finished game's
// score goes into the schedule; a game already played keeps its result.
TEST_F(SeasonViews, FinishedGamesOfTheWeekGoIntoTheSchedule)
{
    SeasonInfo* info = MakeSeason(4, 1);
    for (int kind : {GAMEOPTS_GAME, GAMEOPTS_SEASON}) GetGameOpts(kind)->quarterLength = 1;
    SetSeasonGameResult(&info->games[1], 3, 0);
    const SeasonGame before = info->games[1];
    dialog_ = OpenWeekGamesDialog(opener_, info, Teams());
    ASSERT_TRUE(dialog_);
    ASSERT_EQ(GetWeekTileCount(), 2);
    auto referee = [](int b) {
        return reinterpret_cast<const _REFEREE*>(GetGameWindowSlot(GetWeekTile(b), GAMESLOT_REFEREE));
    };
    auto over = [&] { return referee(0)->nGameState == GAMESTATE_GAME_OVER; };
    for (int frames = 0; frames < 400000 && !over(); frames += 500) RunFrames(500);
    ASSERT_TRUE(over());
    const int visitor = referee(0)->nScore[0], home = referee(0)->nScore[1];
    // Not yet: the results are taken when the week's games close.
    EXPECT_NE(info->games[0].state, SEASON_GAME_PLAYED);
    SendMessage(dialog_, WM_COMMAND, IDCANCEL, 0);

    const SeasonGame& game = info->games[0];
    EXPECT_EQ(game.state, SEASON_GAME_PLAYED);
    EXPECT_EQ(game.visitorScore[0], visitor);
    EXPECT_EQ(game.homeScore[0], home);
    EXPECT_EQ(game.winner, visitor == home ? -1 : visitor > home ? game.visitor : game.home);
    EXPECT_EQ(game.loser, visitor == home ? -1 : visitor > home ? game.home : game.visitor);
    EXPECT_EQ(std::memcmp(&info->games[1], &before, sizeof before), 0);
}

// The screen's indices over a tile, row by row.
std::vector<BYTE> TilePixels(HWND tile)
{
    RECT r;
    GetWindowRect(tile, &r);
    std::vector<BYTE> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(Headless::ScreenIndex(x, y));
    return pixels;
}

// A game whose clock runs out while its last play is live: the tile's last
// clock message shows "4th" and 0:00, and the game ends after the play with
// the clock standing there, so no clock message follows. The tile shows the
// end at once all the same (" F "), as a whole repaint draws it; it kept
// "4th" until something repainted it.
TEST_F(SeasonViews, ATileShowsItsGamesEndWhenTheClockRanOutDuringThePlay)
{
    SeasonInfo* info = MakeSeason(2, 1);
    for (int kind : {GAMEOPTS_GAME, GAMEOPTS_SEASON}) GetGameOpts(kind)->quarterLength = 1;
    dialog_ = OpenWeekGamesDialog(opener_, info, Teams());
    ASSERT_TRUE(dialog_);
    ASSERT_EQ(GetWeekTileCount(), 1);
    HWND tile = GetWeekTile(0);
    auto* referee = reinterpret_cast<_REFEREE*>(GetGameWindowSlot(tile, GAMESLOT_REFEREE));
    const GameTask* task = FindGameTask(tile);
    ASSERT_TRUE(referee && task);
    auto live = [&] {
        return task->nGameState == GAMESTATE_PLAY && referee->nPlayContext != PLAYCONTEXT_TRY &&
               (referee->uClockStatus & CLOCK_GAME_RUNNING);
    };
    // The fourth quarter's next live play, with a second left on the clock.
    for (int frames = 0; frames < 100000 && !(referee->nQuarter == 4 && live()); ++frames) RunFrames(1);
    ASSERT_TRUE(referee->nQuarter == 4 && live());
    referee->nMinutes = 0;
    referee->nSeconds = 1;
    auto zero = [&] { return referee->nMinutes == 0 && referee->nSeconds == 0; };
    for (int frames = 0; frames < 1000 && !zero(); ++frames) RunFrames(1);
    // The clock shows 0:00 in the play, which goes on.
    ASSERT_TRUE(zero());
    ASSERT_EQ(task->nGameState, GAMESTATE_PLAY);
    ASSERT_NE(referee->nGameState, GAMESTATE_GAME_OVER);
    const std::vector<BYTE> expired = TilePixels(tile);
    Shot("season_week_tile_expired");

    for (int frames = 0; frames < 10000 && referee->nGameState != GAMESTATE_GAME_OVER; ++frames) RunFrames(1);
    ASSERT_EQ(referee->nGameState, GAMESTATE_GAME_OVER);
    RunFrames(30);
    teamtest::Pump();
    const std::vector<BYTE> ended = TilePixels(tile);
    Shot("season_week_tile_final");
    InvalidateRect(tile, nullptr, TRUE);
    UpdateWindow(tile);
    const std::vector<BYTE> repainted = TilePixels(tile);
    EXPECT_TRUE(repainted != expired);
    EXPECT_TRUE(ended == repainted) << "the tile still shows the fourth quarter";
    SendMessage(dialog_, WM_COMMAND, IDCANCEL, 0);
}

// A game the season has recorded keeps its result: its tile runs no game of
// its own and shows the stored final; the week's other game plays.
TEST_F(SeasonViews, APlayedGameIsNotPlayedAgainInItsTile)
{
    SeasonInfo* info = MakeSeason(4, 1);
    SetSeasonGameResult(&info->games[0], 17, 3);
    const SeasonGame before = info->games[0];
    dialog_ = OpenWeekGamesDialog(opener_, info, Teams());
    ASSERT_TRUE(dialog_);
    ASSERT_EQ(GetWeekTileCount(), 2);
    EXPECT_EQ(FindGameTask(GetWeekTile(0)), nullptr);
    EXPECT_NE(FindGameTask(GetWeekTile(1)), nullptr);
    EXPECT_EQ(GetGameTaskTable()->nCount, 1);
    EXPECT_TRUE(teamtest::Messages().empty()) << teamtest::Messages().front();
    RunFrames(20);
    InvalidateRect(dialog_, nullptr, TRUE);
    UpdateWindow(dialog_);
    Shot("season_week_played");
    SendMessage(dialog_, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(std::memcmp(&info->games[0], &before, sizeof before), 0);
}

// A logo with colours of its own (an imported one) shows them in the week's
// tiles, not whatever the palette holds at its indices.
TEST_F(SeasonViews, ALogoShowsItsOwnColours)
{
    SeasonInfo* info = MakeSeason(2, 1);
    SeasonTeam& team = Teams()[FindSeasonTeam(info->games[0].visitor)];
    const std::filesystem::path copy = std::filesystem::path(TestDataDir()) / "LOGOTEST.TDF";
    char file[SEASON_FILE_CHARS + 1] = {};
    std::memcpy(file, team.teamDataFile, SEASON_FILE_CHARS);
    std::filesystem::copy_file(std::filesystem::path(TestDataDir()) / file, copy,
                               std::filesystem::copy_options::overwrite_existing);
    lstrcpyn(team.teamDataFile, "LOGOTEST.TDF", SEASON_FILE_CHARS);
    // Every pixel index 7, which this logo's table makes pure red.
    HGLOBAL logo = GlobalAlloc(GHND, PACKED_DIB_HEADER + size_t(SMLG_WIDTH) * SMLG_HEIGHT);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(logo));
    *header =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), SMLG_WIDTH, SMLG_HEIGHT, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    auto* colours = reinterpret_cast<RGBQUAD*>(header + 1);
    colours[7] = RGBQUAD{0, 0, 255, 0};
    std::memset(reinterpret_cast<BYTE*>(header) + PACKED_DIB_HEADER, 7, size_t(SMLG_WIDTH) * SMLG_HEIGHT);
    GlobalUnlock(logo);
    std::string path = copy.string();
    HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READWRITE);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(TeamModifyResource(h, nullptr, "SMLG", logo));
    mmioClose(h, 0);
    GlobalFree(logo);

    dialog_ = OpenWeekGamesDialog(opener_, info, Teams());
    ASSERT_TRUE(dialog_);
    InvalidateRect(dialog_, nullptr, TRUE);
    UpdateWindow(dialog_);
    Shot("season_week_logo");
    POINT at{29 + SMLG_WIDTH / 2, 2 + SMLG_HEIGHT / 2};  // the visitor's logo in the first tile
    ClientToScreen(GetWeekTile(0), &at);
    const PALETTEENTRY shown = Headless::HardwarePalette()[Headless::ScreenIndex(at.x, at.y)];
    EXPECT_GT(shown.peRed, 200);
    EXPECT_LT(shown.peGreen, 60);
    EXPECT_LT(shown.peBlue, 60);
    SendMessage(dialog_, WM_COMMAND, IDCANCEL, 0);
    std::filesystem::remove(copy);
}

}  // namespace
