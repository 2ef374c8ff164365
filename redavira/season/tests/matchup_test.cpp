// The team matchup and its group dialog, opened from the exhibition set-up's
// Compare: the bars' values and geometry, what each dialog hides and shows.
#include "matchup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "holmtar.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "programscreens.h"
#include "seasonscreens.h"
#include "setupdlg.h"

namespace {

using MatchupDialogs = ProgramScreens;

TEST(MatchupBars, FaceEachOtherAcrossTheMiddle)
{
    const struct {
        int value;
        MatchupBar first, second;
    } kCases[] = {
        {100, {40, 150, 0}, {330, 150, 0}},                                      // the whole bar
        {10, {175, 15, 135}, {330, 15, 0}},                                      // next to the middle gap
        {50, {115, 75, 75}, {330, 75, 0}},  {250, {40, 150, 0}, {330, 150, 0}},  // held to the bar
        {-20, {190, 0, 150}, {330, 0, 0}},
    };
    for (const auto& c : kCases) {
        MatchupBar a = FirstTeamBar(c.value), b = SecondTeamBar(c.value);
        EXPECT_EQ(a.x, c.first.x) << c.value;
        EXPECT_EQ(a.width, c.first.width) << c.value;
        EXPECT_EQ(a.srcX, c.first.srcX) << c.value;
        EXPECT_EQ(a.x + a.width, MATCHUP_FIRST_BAR_END) << c.value;
        EXPECT_EQ(b.x, c.second.x) << c.value;
        EXPECT_EQ(b.width, c.second.width) << c.value;
        EXPECT_EQ(b.srcX, c.second.srcX) << c.value;
    }
}

// A roster of the given players: position, then the ten ratings in the
// group dialog's order (Run .. Kicking).
struct Rated {
    int position;
    int run, speed, acceleration, endurance, presence, throwing, catching, block, tackle, kick;
};
std::vector<RosterPlayer> Roster(const std::vector<Rated>& players)
{
    std::vector<RosterPlayer> out;
    for (const Rated& r : players) {
        RosterPlayer p{};
        p.number = int16_t(out.size() + 1);
        p.position = int16_t(r.position);
        p.run = int16_t(r.run), p.speed = int16_t(r.speed), p.acceleration = int16_t(r.acceleration);
        p.endurance = int16_t(r.endurance), p.presence = int16_t(r.presence), p.throwing = int16_t(r.throwing);
        p.catching = int16_t(r.catching), p.block = int16_t(r.block), p.tackle = int16_t(r.tackle);
        p.kick = int16_t(r.kick);
        out.push_back(p);
    }
    return out;
}

enum { C = 0, QB = 4, HB = 5, WR = 7, K = 8, P = 9, LB = 12, CB = 13 };

// Each group's bar is the mean of its players in the ratings that group
// is played for, scaled from 0-100 to 10-100; a group nobody plays in has
// no bar; the ninth value is the mean of the bars shown.
TEST(MatchupBars, GroupBarsRateEachGroupsPlayers)
{
    const struct {
        const char* what;
        std::vector<Rated> players;
        int values[MATCHUP_GROUP_VALUES];  // QB RB WR OL DL DB LB K, overall
    } kCases[] = {
        {"nobody", {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Throwing and presence: (80 + 60) / 2 = 70, shown as 10 + 63.
        {"one quarterback", {{QB, 1, 1, 1, 1, 60, 80, 1, 1, 1, 1}}, {73, 0, 0, 0, 0, 0, 0, 0, 73}},
        // Both of the group, and only its ratings: (100 + 100 + 0 + 0) / 4.
        {"two quarterbacks",
         {{QB, 9, 9, 9, 9, 100, 100, 9, 9, 9, 9}, {QB, 9, 9, 9, 9, 0, 0, 9, 9, 9, 9}},
         {55, 0, 0, 0, 0, 0, 0, 0, 55}},
        {"the ends of the scale",
         {{C, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0}, {K, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
         {0, 0, 0, 100, 0, 0, 0, 10, 55}},
        {"kicker and punter are one group",
         {{K, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90}, {P, 0, 0, 0, 0, 0, 0, 0, 0, 0, 70}},
         {0, 0, 0, 0, 0, 0, 0, 82, 82}},
        // Run, speed, acceleration (60, 90, 75: 75); catching, speed,
        // acceleration (80, 90, 100: 90); speed, catching, tackling (90,
        // 40, 50: 60); tackling, speed (80, 70: 75).
        {"a back, a receiver, a corner and a linebacker",
         {{HB, 60, 90, 75, 0, 0, 0, 0, 0, 0, 0},
          {WR, 0, 90, 100, 0, 0, 0, 80, 0, 0, 0},
          {CB, 0, 90, 0, 0, 0, 0, 40, 0, 50, 0},
          {LB, 0, 70, 0, 0, 0, 0, 0, 0, 80, 0}},
         {0, 78, 91, 0, 0, 64, 78, 0, 78}},
        {"ratings outside 0-100 held to it", {{K, 0, 0, 0, 0, 0, 0, 0, 0, 0, 250}}, {0, 0, 0, 0, 0, 0, 0, 100, 100}},
    };
    for (const auto& c : kCases) {
        auto roster = Roster(c.players);
        int values[MATCHUP_GROUP_VALUES];
        RateGroups(roster.data(), int(roster.size()), values);
        EXPECT_EQ(std::vector<int>(values, values + MATCHUP_GROUP_VALUES),
                  std::vector<int>(c.values, c.values + MATCHUP_GROUP_VALUES))
            << c.what;
    }
}

// The group dialog's ten bars are the group's players' mean in each rating.
TEST(MatchupBars, GroupDialogRatesThatGroupsPlayersOnly)
{
    auto roster = Roster({{QB, 40, 50, 60, 70, 80, 90, 20, 10, 0, 100},
                          {QB, 60, 50, 40, 30, 20, 10, 0, 10, 0, 100},
                          {K, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}});
    int values[MATCHUP_RATING_VALUES];
    RateGroup(roster.data(), int(roster.size()), 128, values);
    // Means 50 50 50 50 50 50 10 10 0 100.
    EXPECT_EQ(std::vector<int>(values, values + MATCHUP_RATING_VALUES),
              (std::vector<int>{55, 55, 55, 55, 55, 55, 19, 19, 10, 100}));
    RateGroup(roster.data(), int(roster.size()), 1, values);
    EXPECT_EQ(std::vector<int>(values, values + MATCHUP_RATING_VALUES), std::vector<int>(10, 100));
    RateGroup(roster.data(), int(roster.size()), 2, values);
    EXPECT_EQ(std::vector<int>(values, values + MATCHUP_RATING_VALUES), std::vector<int>(10, 0));
}

// Where a bar is, the screen shows the bar's lit top edge (182) from its
// first pixel to its last, and not beside it.
void ExpectBar(HWND dialog, const MatchupBar& bar, int y)
{
    POINT at{bar.x, y + 1};
    ClientToScreen(dialog, &at);
    EXPECT_EQ(Headless::ScreenIndex(at.x, at.y), 182) << bar.x << "," << y;
    EXPECT_EQ(Headless::ScreenIndex(at.x + bar.width - 1, at.y), 182) << bar.x << "," << y;
    EXPECT_NE(Headless::ScreenIndex(at.x - 1, at.y), 182) << bar.x << "," << y;
    EXPECT_NE(Headless::ScreenIndex(at.x + bar.width, at.y), 182) << bar.x << "," << y;
}

TEST_F(MatchupDialogs, CompareOpensTheMatchupAndItsGroups)
{
    HWND setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    SendMessage(setup, WM_COMMAND, IDC_SETUP_COMPARE, 0);
    HWND matchup = GetMatchupDialog();
    ASSERT_TRUE(IsWindow(matchup));
    EXPECT_FALSE(IsWindowVisible(setup));
    Shot("matchup");
    for (int team = 0; team < 2; ++team)
        for (int i = 0; i < MATCHUP_GROUP_ROWS; ++i) {
            int v = GetGroupValues(team)[i];
            EXPECT_TRUE(v >= 10 && v <= 100) << v;
        }
    for (int i = 0; i < MATCHUP_GROUP_ROWS; ++i) {
        ExpectBar(matchup, FirstTeamBar(GetGroupValues(0)[i]), MATCHUP_GROUP_ROW_Y(i));
        ExpectBar(matchup, SecondTeamBar(GetGroupValues(1)[i]), MATCHUP_GROUP_ROW_Y(i));
    }

    // Each group button opens its own title; OK gives the matchup back.
    const struct {
        int button;
        const char* title;
    } kGroups[] = {{2, "QUARTERBACKS"},   {3, "RUNNING BACKS"},   {4, "RECEIVERS"},   {5, "OFFENSIVE LINE"},
                   {6, "DEFENSIVE LINE"}, {7, "DEFENSIVE BACKS"}, {8, "LINEBACKERS"}, {9, "KICKERS"}};
    for (const auto& g : kGroups) {
        SendMessage(matchup, WM_COMMAND, g.button, 0);
        HWND group = GetGroupDialog();
        ASSERT_TRUE(IsWindow(group)) << g.title;
        EXPECT_FALSE(IsWindowVisible(matchup));
        char title[32] = {};
        GetDlgItemText(group, IDC_GROUP_TITLE, title, sizeof title);
        EXPECT_STREQ(title, g.title);
        if (g.button == 2) {
            Shot("group_ratings");
            for (int i = 0; i < MATCHUP_RATING_VALUES; ++i) {
                ExpectBar(group, FirstTeamBar(GetRatingValues(0)[i]), MATCHUP_RATING_ROW_Y(i));
                ExpectBar(group, SecondTeamBar(GetRatingValues(1)[i]), MATCHUP_RATING_ROW_Y(i));
            }
        }
        SendMessage(group, WM_COMMAND, IDC_MATCHUP_CLOSE, 0);
        EXPECT_FALSE(IsWindow(group));
        EXPECT_TRUE(IsWindowVisible(matchup));
    }
    // A bit of no group opens nothing and hides nothing.
    EXPECT_EQ(OpenGroupDialog(matchup, 3), nullptr);
    EXPECT_EQ(GetGroupTitle(nullptr), -1);
    EXPECT_TRUE(IsWindowVisible(matchup));

    // Closing the matchup gives the set-up back.
    SendMessage(matchup, WM_COMMAND, IDC_MATCHUP_CLOSE, 0);
    EXPECT_FALSE(IsWindow(matchup));
    EXPECT_TRUE(IsWindowVisible(setup));
    EXPECT_EQ(GetScreenCaption(), 13004);
    EXPECT_TRUE(teamtest::Messages().empty());
}

}  // namespace

namespace {

// Each team's artwork is fetched once per matchup, not on every paint, and
// given back when the matchup closes.
TEST_F(MatchupDialogs, ArtworkIsFetchedOnceAndFreedOnClose)
{
    HWND setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    teamtest::Pump();
    size_t before = Headless::LiveBlocks().size();
    SendMessage(setup, WM_COMMAND, IDC_SETUP_COMPARE, 0);
    HWND matchup = GetMatchupDialog();
    ASSERT_TRUE(IsWindow(matchup));
    UpdateWindow(matchup);
    size_t open = Headless::LiveBlocks().size();
    EXPECT_GE(open, before + 2);  // the two pictures
    for (int paint = 0; paint < 5; ++paint) {
        InvalidateRect(matchup, nullptr, TRUE);
        UpdateWindow(matchup);
    }
    SendMessage(matchup, WM_COMMAND, IDC_MATCHUP_FIRST_GROUP, 0);
    ASSERT_TRUE(IsWindow(GetGroupDialog()));
    InvalidateRect(GetGroupDialog(), nullptr, TRUE);
    UpdateWindow(GetGroupDialog());
    SendMessage(GetGroupDialog(), WM_COMMAND, IDC_MATCHUP_CLOSE, 0);
    EXPECT_EQ(Headless::LiveBlocks().size(), open);
    SendMessage(matchup, WM_COMMAND, IDC_MATCHUP_CLOSE, 0);
    teamtest::Pump();
    EXPECT_EQ(Headless::LiveBlocks().size(), before);
}

}  // namespace

namespace {

// The two teams of a scratch data folder, so their rosters may change.
class MatchupOfRosters : public ProgramScreens {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramScreens::SetUp());
        for (const char* name : {PLAYBOOK_INFO_FILE, COACH_INFO_FILE, "Korvenda.TDF", "PELLMONT.TDF"})
            std::filesystem::copy_file(std::filesystem::path(DATA_DIR) / name, dir_ / name);
        std::ofstream(dir_ / TEAM_INFO_FILE) << "[Teams]\n0=Korvenda,Korvenda University,Korvenda.TDF\n"
                                                 "1=Pellmont,Pellmont College,PELLMONT.TDF\n";
        SetSeasonDataDir(dir_.string().c_str());
    }
    // Runs the script's presses and keys through the program's messages.
    static void Drive(const std::string& script)
    {
        std::string error;
        ASSERT_TRUE(Headless::Script(script, &error)) << error;
        MSG m;
        for (int guard = 0; guard < 200000 && !Headless::ScriptDone(); ++guard)
            if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        teamtest::Pump();
    }
    // A press held as a person holds one, on the control's middle.
    static std::string Press(HWND control)
    {
        RECT r;
        GetWindowRect(control, &r);
        const std::string at = std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
        return "down " + at + "\nafter 120 up " + at + "\nadvance 50";
    }
    // The team's roster as its file holds it now.
    std::vector<RosterPlayer> RosterOf(const char* file) const
    {
        int count = 0;
        HGLOBAL block = TeamGetRoster(nullptr, (dir_ / file).string().c_str(), &count);
        std::vector<RosterPlayer> out;
        if (!block) return out;
        const auto* p = static_cast<const RosterPlayer*>(GlobalLock(block));
        out.assign(p, p + count);
        GlobalUnlock(block);
        GlobalFree(block);
        return out;
    }
    static std::vector<int> Values(const int* values, int n) { return std::vector<int>(values, values + n); }
};

// Compare shows each team's own roster: the same bars at every opening,
// and a roster changed in between at the next. Escape opens the
// quarterbacks (the button with id 2), rated from the quarterbacks alone.
TEST_F(MatchupOfRosters, CompareRatesEachTeamsRosterTheSameAtEveryOpening)
{
    HWND setup = OpenExhibition();
    ASSERT_TRUE(IsWindow(setup));
    char home[64] = {}, visitor[64] = {};
    for (auto [box, name] : {std::pair{IDC_SETUP_HOME_TEAM, home}, std::pair{IDC_SETUP_VISITOR_TEAM, visitor}})
        SendDlgItemMessage(setup, box, CB_GETLBTEXT, WPARAM(SendDlgItemMessage(setup, box, CB_GETCURSEL, 0, 0)),
                           LPARAM(name));
    const char* files[2] = {std::string(home) == "Korvenda University" ? "Korvenda.TDF" : "PELLMONT.TDF",
                            std::string(visitor) == "Korvenda University" ? "Korvenda.TDF" : "PELLMONT.TDF"};
    auto expected = [&](int team) {
        auto roster = RosterOf(files[team]);
        std::vector<int> v(MATCHUP_GROUP_VALUES);
        RateGroups(roster.data(), int(roster.size()), v.data());
        return v;
    };

    std::vector<int> first[2];
    for (int opening = 0; opening < 2; ++opening) {
        Drive(Press(GetDlgItem(setup, IDC_SETUP_COMPARE)));
        HWND matchup = GetMatchupDialog();
        ASSERT_TRUE(IsWindow(matchup)) << opening;
        for (int team = 0; team < 2; ++team) {
            auto shown = Values(GetGroupValues(team), MATCHUP_GROUP_VALUES);
            EXPECT_EQ(shown, expected(team)) << opening << " " << team << " " << home << " / " << visitor;
            for (int i = 0; i < MATCHUP_GROUP_ROWS; ++i) EXPECT_GE(shown[size_t(i)], 10) << i;
            if (opening == 0) first[team] = shown;
            EXPECT_EQ(shown, first[team]) << "opening " << opening;
        }
        Drive(Press(GetDlgItem(matchup, IDC_MATCHUP_CLOSE)));
        ASSERT_FALSE(IsWindow(matchup));
    }

    // The home team's quarterbacks throw better: their bar and their
    // Throwing row rise at the next opening, and nothing of the other team.
    auto roster = RosterOf(files[0]);
    for (RosterPlayer& p : roster)
        if (p.position == QB) {
            p.throwing = 100;
            ASSERT_TRUE(TeamModifyPlayer(nullptr, (dir_ / files[0]).string().c_str(), &p));
        }
    Drive(Press(GetDlgItem(setup, IDC_SETUP_COMPARE)));
    HWND matchup = GetMatchupDialog();
    ASSERT_TRUE(IsWindow(matchup));
    EXPECT_EQ(Values(GetGroupValues(0), MATCHUP_GROUP_VALUES), expected(0));
    EXPECT_GT(GetGroupValues(0)[0], first[0][0]);
    EXPECT_EQ(Values(GetGroupValues(0) + 1, MATCHUP_GROUP_ROWS - 1),
              std::vector<int>(first[0].begin() + 1, first[0].begin() + MATCHUP_GROUP_ROWS));
    EXPECT_EQ(Values(GetGroupValues(1), MATCHUP_GROUP_VALUES), first[1]);

    Drive("key ESCAPE down\nafter 120 key ESCAPE up\nadvance 50");
    HWND group = GetGroupDialog();
    ASSERT_TRUE(IsWindow(group));
    char title[32] = {};
    GetDlgItemText(group, IDC_GROUP_TITLE, title, sizeof title);
    EXPECT_STREQ(title, "QUARTERBACKS");
    for (int team = 0; team < 2; ++team) {
        auto players = RosterOf(files[team]);
        std::vector<int> v(MATCHUP_RATING_VALUES);
        RateGroup(players.data(), int(players.size()), 128, v.data());
        EXPECT_EQ(Values(GetRatingValues(team), MATCHUP_RATING_VALUES), v) << team;
    }
    EXPECT_EQ(GetRatingValues(0)[5], 100);  // Throwing
    Shot("group_ratings_roster");
    Drive("key ESCAPE down\nafter 120 key ESCAPE up\nadvance 50");
    EXPECT_FALSE(IsWindow(group));
    EXPECT_TRUE(IsWindowVisible(matchup));
    Shot("matchup_roster");
    SendMessage(matchup, WM_COMMAND, IDC_MATCHUP_CLOSE, 0);
    EXPECT_TRUE(teamtest::Messages().empty());
}

}  // namespace
