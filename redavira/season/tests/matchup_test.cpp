// The team matchup and its group dialog, opened from the exhibition set-up's
// Compare: the bars' values and geometry, what each dialog hides and shows.
#include "matchup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

TEST(MatchupBars, ValuesAreTensFromTenToAHundred)
{
    std::set<int> seen;
    for (int run = 0; run < 200; ++run) {
        int groups[MATCHUP_GROUP_VALUES], ratings[MATCHUP_RATING_VALUES];
        MakeGroupRatings(run % 2, groups);
        MakeRatingValues(run % 2, ratings);
        for (int v : groups) seen.insert(v);
        for (int v : ratings) seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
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
            EXPECT_TRUE(v >= 10 && v <= 100 && v % 10 == 0) << v;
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

    // Closing the matchup gives the set-up back; reopening draws new values.
    std::vector<int> first(GetGroupValues(0), GetGroupValues(0) + MATCHUP_GROUP_VALUES);
    SendMessage(matchup, WM_COMMAND, IDC_MATCHUP_CLOSE, 0);
    EXPECT_FALSE(IsWindow(matchup));
    EXPECT_TRUE(IsWindowVisible(setup));
    EXPECT_EQ(GetScreenCaption(), 13004);
    SendMessage(setup, WM_COMMAND, IDC_SETUP_COMPARE, 0);
    ASSERT_TRUE(IsWindow(GetMatchupDialog()));
    EXPECT_NE(std::vector<int>(GetGroupValues(0), GetGroupValues(0) + MATCHUP_GROUP_VALUES), first);
    SendMessage(GetMatchupDialog(), WM_COMMAND, IDC_MATCHUP_CLOSE, 0);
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
