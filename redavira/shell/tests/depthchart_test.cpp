/*
 * Tests the depth chart pane and the roster texts. The fixture builds a side in `GlobalAlloc`
 * memory — six roster records and a chart with the WR, QB and K groups filled — plus a window
 * holding the pane's radio buttons and filter boxes. `Select` does what the roster pane does on a
 * click: it finds the player's slot and shows it on the buttons. `Choose` checks a group and depth
 * as a user would, then calls `ApplyDepthChoice`, and `Group` reads a group back. Message boxes
 * are counted from `SetUp` on, so `NewBoxes` returns only those the test caused.
 */
#include "depthchart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "playcall.h"
#include "teamdata.h"

namespace {

// These numbers serve both as roster position codes and as depth chart group indices.
constexpr int kWR = 7, kQB = 4, kK = 8;

// A side with a hand-made roster and depth chart, and a window holding the
// depth pane's radio buttons and the group filter boxes.
class DepthChart : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // Boxes recorded before the test are skipped by `NewBoxes`.
        boxes_ = Headless::MessageBoxes().size();
        // `GHND` memory starts zeroed. Eight records leave room for the six players.
        side_.hRoster = GlobalAlloc(GHND, 8 * sizeof(RosterPlayer));
        side_.hDepthChart = GlobalAlloc(GHND, sizeof(DepthChartChunk));
        side_.selectedPlayer = side_.selectedSlot = -1;
        const struct {
            int number, position;
        } players[] = {{80, kWR}, {81, kWR}, {82, kWR}, {12, kQB}, {3, kK}, {88, kWR}};
        auto* roster = static_cast<RosterPlayer*>(GlobalLock(side_.hRoster));
        for (const auto& p : players) {
            roster[side_.rosterCount].number = static_cast<int16_t>(p.number);
            roster[side_.rosterCount++].position = static_cast<int16_t>(p.position);
        }
        GlobalUnlock(side_.hRoster);
        // Number 88 is a WR on the roster but is left out of the chart.
        SetGroup(kWR, {80, 81, 82});
        SetGroup(kQB, {12});
        SetGroup(kK, {3});
        dialog_ = CreateWindow("STATIC", "", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        // The group radios, "None" and the depth buttons form one run of ids up to
        // `IDC_DEPTH_FIRST + DEPTH_BUTTONS`. `Choose` depends on `IDC_DEPTH_NONE` closing the
        // group range.
        for (int id = IDC_DEPTH_GROUP_FIRST; id < IDC_DEPTH_FIRST + DEPTH_BUTTONS; ++id)
            CreateWindow("BUTTON", "", WS_CHILD | BS_AUTORADIOBUTTON, 0, 0, 10, 10, dialog_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        for (int i = 0; i < POSITION_GROUP_BOXES; ++i)
            CreateWindow("BUTTON", "", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10, dialog_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_POSITION_GROUP_FIRST + i)), nullptr,
                         nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(dialog_);
        GlobalFree(side_.hRoster);
        GlobalFree(side_.hDepthChart);
    }
    void SetGroup(int group, std::vector<int> numbers)
    {
        auto* chart = static_cast<DepthChartChunk*>(GlobalLock(side_.hDepthChart));
        // A group's slots run from `DepthGroupStarts[group]` for `DepthGroupSize(group)` slots.
        // Slots past the given numbers are set to 0, meaning empty.
        for (int d = 0; d < DepthGroupSize(group); ++d)
            chart->slot[DepthGroupStarts[group] + d] =
                static_cast<int16_t>(d < int(numbers.size()) ? numbers[d] : 0);
        GlobalUnlock(side_.hDepthChart);
    }
    std::vector<int> Group(int group)
    {
        std::vector<int> out;
        auto* chart = static_cast<DepthChartChunk*>(GlobalLock(side_.hDepthChart));
        for (int d = 0; d < DepthGroupSize(group); ++d) {
            out.push_back(chart->slot[DepthGroupStarts[group] + d]);
        }
        GlobalUnlock(side_.hDepthChart);
        while (!out.empty() && out.back() == 0) out.pop_back();
        return out;
    }
    // Selects the roster record with the number, as the roster pane does.
    void Select(int index)
    {
        side_.selectedPlayer = index;
        auto* roster = static_cast<RosterPlayer*>(GlobalLock(side_.hRoster));
        auto* chart = static_cast<DepthChartChunk*>(GlobalLock(side_.hDepthChart));
        // The slot is −1 when the player's number is not in the chart.
        side_.selectedSlot = FindDepthChartSlot(chart, roster[index].number, nullptr, nullptr);
        ShowDepthSlot(dialog_, chart, side_.selectedSlot);
        GlobalUnlock(side_.hDepthChart);
        GlobalUnlock(side_.hRoster);
    }
    void Choose(int group, int depth)
    {
        // A negative group stands for "None". Depths count from 1 onto `IDC_DEPTH_FIRST`, and
        // `EnableDepthButtons` runs as the pane would, before the choice is applied.
        if (group < 0) {
            CheckRadioButton(dialog_, IDC_DEPTH_GROUP_FIRST, IDC_DEPTH_NONE, IDC_DEPTH_NONE);
        } else {
            CheckRadioButton(dialog_, IDC_DEPTH_GROUP_FIRST, IDC_DEPTH_NONE, IDC_DEPTH_GROUP_FIRST + group);
            CheckRadioButton(dialog_, IDC_DEPTH_FIRST, IDC_DEPTH_FIRST + 6, IDC_DEPTH_FIRST + depth - 1);
            EnableDepthButtons(dialog_, group);
        }
        ApplyDepthChoice(dialog_, &side_);
    }
    std::vector<bool> EnabledDepths()
    {
        std::vector<bool> out;
        for (int d = 0; d < DEPTH_BUTTONS; ++d)
            out.push_back(IsWindowEnabled(GetDlgItem(dialog_, IDC_DEPTH_FIRST + d)));
        return out;
    }
    std::vector<Headless::MessageBoxRecord> NewBoxes()
    {
        auto all = Headless::MessageBoxes();
        return {all.begin() + static_cast<long>(boxes_), all.end()};
    }
    size_t boxes_ = 0;
    PlayCallSide side_{};
    HWND dialog_ = nullptr;
};

TEST_F(DepthChart, MovesKeepEachGroupFilledFromTheFront)
{
    // Moving 80 from WR1 to WR3 moves 81 and 82 up one slot, and the selection follows him to
    // `start + 2`.
    Select(0);  // 80, WR1
    Choose(kWR, 3);
    EXPECT_EQ(Group(kWR), (std::vector<int>{81, 82, 80}));
    EXPECT_EQ(side_.selectedSlot, DepthGroupStarts[kWR] + 2);

    // A depth past the filled ones takes the first empty slot, never a gap.
    Select(5);  // 88, not in the chart
    // Only four slots are filled, so depth 6 puts 88 in the fifth slot, not the sixth.
    Choose(kWR, 6);
    EXPECT_EQ(Group(kWR), (std::vector<int>{81, 82, 80, 88}));
    Select(1);  // 81 from WR1 to WR7
    Choose(kWR, 7);
    EXPECT_EQ(Group(kWR), (std::vector<int>{82, 80, 88, 81}));

    // Inserting ahead pushes the rest down; "None" takes him out.
    Select(3);
    Choose(kQB, 1);  // the quarterback stays where he is
    Select(2);       // 82 to WR2
    // Putting 82 at WR2 pushes 88 and 81 down. Then "None" removes 82 and closes the gap.
    Choose(kWR, 2);
    EXPECT_EQ(Group(kWR), (std::vector<int>{80, 82, 88, 81}));
    Choose(-1, 0);
    EXPECT_EQ(Group(kWR), (std::vector<int>{80, 88, 81}));
    EXPECT_EQ(side_.selectedSlot, -1);
    EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(DepthChart, TheOnlyPlayerOfAGroupCannotBeRemoved)
{
    Select(3);  // the only quarterback
    // Removing the last player of a group is refused with a box, and moving him to another group
    // is refused the same way.
    Choose(-1, 0);
    EXPECT_EQ(Group(kQB), (std::vector<int>{12}));
    auto boxes = NewBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Vosklund!");
    EXPECT_EQ(
        boxes[0].text,
        "This is the only player in his position in the depth chart.\nHe cannot be removed at this time.");
    Select(3);  // nor moved to another group
    Choose(kWR, 1);
    EXPECT_EQ(Group(kQB), (std::vector<int>{12}));
    EXPECT_EQ(Group(kWR), (std::vector<int>{80, 81, 82}));
}

TEST_F(DepthChart, DepthButtonsFollowTheGroupsSize)
{
    Select(4);  // the kicker: two slots
    // The kicker group has two slots, so only depths 1 and 2 are enabled.
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_DEPTH_GROUP_FIRST + kK), BST_CHECKED);
    EXPECT_EQ(EnabledDepths(), (std::vector<bool>{true, true, false, false, false, false, false}));
    // A check beyond the new group's slots moves to its last depth.
    Select(1);
    // With depth 6 checked, enabling the kicker's two depths moves the check to depth 2.
    CheckRadioButton(dialog_, IDC_DEPTH_FIRST, IDC_DEPTH_FIRST + 6, IDC_DEPTH_FIRST + 5);
    EnableDepthButtons(dialog_, kK);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_DEPTH_FIRST + 1), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_DEPTH_FIRST + 5), BST_UNCHECKED);
    // Not in the chart: "None", depth 7, no depth to choose.
    Select(5);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_DEPTH_NONE), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_DEPTH_FIRST + 6), BST_CHECKED);
    EXPECT_EQ(EnabledDepths(), std::vector<bool>(7, false));
}

TEST_F(DepthChart, PositionFilterBoxes)
{
    int filter = 0x55;
    // With no box checked the call returns 0 and leaves `filter` as it was. Otherwise it returns
    // the mask and stores it.
    EXPECT_EQ(GetPositionFilter(dialog_, &filter), 0);
    EXPECT_EQ(filter, 0x55);
    CheckDlgButton(dialog_, IDC_POSITION_GROUP_FIRST, BST_CHECKED);      // quarterbacks
    CheckDlgButton(dialog_, IDC_POSITION_GROUP_FIRST + 7, BST_CHECKED);  // kickers
    EXPECT_EQ(GetPositionFilter(dialog_, &filter), 0x81);
    EXPECT_EQ(filter, 0x81);
    auto* roster = static_cast<RosterPlayer*>(GlobalLock(side_.hRoster));
    // The mask 0x81 matches the quarterback 12 and the kicker 3. `FilteredPlayer` counts from 0
    // among the matches, and gives null past them or with an empty filter.
    EXPECT_EQ(CountFilteredPlayers(roster, side_.rosterCount, filter), 2);
    EXPECT_EQ(FilteredPlayer(roster, side_.rosterCount, filter, 1)->number, 3);
    EXPECT_EQ(FilteredPlayer(roster, side_.rosterCount, filter, 2), nullptr);
    EXPECT_EQ(FilteredPlayer(roster, side_.rosterCount, 0, 0), nullptr);
    GlobalUnlock(side_.hRoster);
}

// Codes from a team file outside the tables name nothing and read nothing
// beyond them.
TEST(RosterTexts, CellsAndNames)
{
    DepthChartChunk chart{};
    // Slot `start + 1` holds 81, so his depth cell reads WR2.
    chart.slot[DepthGroupStarts[kWR] + 1] = 81;
    RosterPlayer p{};
    std::strcpy(p.name, "Ann Ode");
    p.number = 81;
    p.position = kWR;
    p.year = 2;
    p.height = 74;
    p.weight = 190;
    p.speed = p.catching = 90;
    RosterPlayer bad = p;
    bad.number = 5;
    bad.position = 40;
    bad.year = -3;
    const struct {
        const RosterPlayer* player;
        int column;
        const char* text;
    } cases[] = {{&p, ROSTER_COLUMN_NUMBER, "81"},     {&p, ROSTER_COLUMN_NAME, "Ann Ode"},
                 {&p, ROSTER_COLUMN_POSITION, "WR"},   {&p, ROSTER_COLUMN_DEPTH, "WR2"},
                 {&p, ROSTER_COLUMN_YEAR, "JR"},       {&p, ROSTER_COLUMN_HEIGHT, "6-2"},
                 {&p, ROSTER_COLUMN_WEIGHT, "190"},    {&p, ROSTER_COLUMN_GRADE, "Poor"},
                 {&bad, ROSTER_COLUMN_POSITION, "--"}, {&bad, ROSTER_COLUMN_DEPTH, "--"},
                 {&bad, ROSTER_COLUMN_YEAR, "--"},     {&bad, ROSTER_COLUMN_GRADE, "--"},
                 {nullptr, ROSTER_COLUMN_NAME, "--"}};
    for (const auto& c : cases) {
        char text[64];
        RosterCellText(c.player, &chart, c.column, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.column;
    }
    char name[16];
    for (int code : {-1, 15, 0x7FFF}) {
        GetPositionName(code, name);
        EXPECT_STREQ(name, "--") << code;
    }
    GetYearName(3, name, sizeof name);
    EXPECT_STREQ(name, "Senior");
    // Year 3 is the last one named ("Senior"). Negative years and years from 4 up give "--".
    for (int year : {-1, 4, 595}) {
        GetYearName(year, name, sizeof name);
        EXPECT_STREQ(name, "--") << year;
    }
}

}  // namespace
