/*
 * Tests the depth chart's move functions and the modal player editor. The pure functions
 * (MoveInDepthChart, InsertIntoEditedDepthChart, FindDepthSlot, FormatHeight) are checked on a
 * chart built by Chart(). The editor is run through DialogBoxParam, and thread timers fire inside
 * its modal loop to read controls, make edits and press OK, while Headless scripts send timed
 * keys. The global `seen` list gathers what the timers observe and is cleared at the start of each
 * test; TeamEditorChanged is reset in SetUp and read after the dialog ends.
 */
#include "playedit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "quorvex32.h"
#include "teamtest.h"

namespace {

// Position codes index DepthGroupStarts and DepthGroupSize, and the editor's position list is set
// by the same code used as its index (TE at CB_SETCURSEL below).
constexpr int WR = 7, QB = 4, TE = 3;

// Wide receivers 80-84 at depths 1-5 of seven, one quarterback, two tight ends.
DepthChartChunk Chart()
{
    // Value-initialised, so every slot not set below is 0, which the expected groups read as an
    // empty depth.
    DepthChartChunk c{};
    for (int i = 0; i < 5; ++i) c.slot[DepthGroupStarts[WR] + i] = int16_t(80 + i);
    c.slot[DepthGroupStarts[QB]] = 12;
    c.slot[DepthGroupStarts[TE]] = 40;
    c.slot[DepthGroupStarts[TE] + 1] = 41;
    return c;
}

// Copies one position's slots, DepthGroupSize(position) of them: seven for receivers and four for
// tight ends in the expected vectors.
std::vector<int> Group(const DepthChartChunk& c, int position)
{
    return std::vector<int>(c.slot + DepthGroupStarts[position],
                            c.slot + DepthGroupStarts[position] + DepthGroupSize(position));
}

TEST(DepthChart, MovesKeepEachPositionFrontFilled)
{
    struct {
        const char* what;
        // A wanted of -1 turns into slot -1, which takes the number out of the chart.
        int number, wanted;  // wanted: position and 1-based depth, or -1 for none
        int position, depth;
        int result;
        std::vector<int> wr, te;
    } cases[] = {
        {"WR2 to WR4", 81, 0, WR, 4, 1, {80, 82, 83, 81, 84, 0, 0}, {40, 41, 0, 0}},
        {"WR4 to WR1", 83, 0, WR, 1, 1, {83, 80, 81, 82, 84, 0, 0}, {40, 41, 0, 0}},
        {"WR1 out", 80, -1, 0, 0, 1, {81, 82, 83, 84, 0, 0, 0}, {40, 41, 0, 0}},
        {"WR3 to TE1", 82, 0, TE, 1, 1, {80, 81, 83, 84, 0, 0, 0}, {82, 40, 41, 0}},
        {"new to WR6", 88, 0, WR, 6, 1, {80, 81, 82, 83, 84, 88, 0}, {40, 41, 0, 0}},
    };
    // For "WR2 to WR4", 81 leaves index 1 so that 82 and 83 move up, then goes in at index 3,
    // giving 80 82 83 81 84.
    for (auto& c : cases) {
        DepthChartChunk chart = Chart();
        // The slot is the group's start plus depth - 1, so WR depth 4 is DepthGroupStarts[WR] + 3.
        int slot = c.wanted < 0 ? -1 : DepthGroupStarts[c.position] + c.depth - 1;
        EXPECT_EQ(MoveInDepthChart(&chart, c.number, slot), c.result) << c.what;
        EXPECT_EQ(Group(chart, WR), c.wr) << c.what;
        EXPECT_EQ(Group(chart, TE), c.te) << c.what;
    }
    // A full position drops its last number.
    DepthChartChunk full{};
    // All four tight end slots are filled, so inserting 49 at the second slot pushes 43 off the
    // end and FindDepthSlot no longer finds it.
    for (int i = 0; i < 4; ++i) full.slot[DepthGroupStarts[TE] + i] = int16_t(40 + i);
    InsertIntoEditedDepthChart(&full, DepthGroupStarts[TE] + 1, 49);
    EXPECT_EQ(Group(full, TE), (std::vector<int>{40, 49, 41, 42}));
    EXPECT_EQ(FindDepthSlot(&full, 43), -1);
}

TEST(DepthChart, TheOnlyPlayerOfAPositionStays)
{
    // Clears the recorded message boxes, so the count of two covers only these two refusals.
    Headless::Reset();
    DepthChartChunk chart = Chart();
    // Number 12 is the only quarterback, so both removing him and moving him to a receiver slot
    // return 0, and the chart is left as it was.
    EXPECT_EQ(MoveInDepthChart(&chart, 12, -1), 0);
    EXPECT_EQ(MoveInDepthChart(&chart, 12, DepthGroupStarts[WR]), 0);
    DepthChartChunk before = Chart();
    EXPECT_EQ(std::memcmp(&chart, &before, sizeof chart), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(
        boxes[0].text,
        "This is the only player in his position in the depth chart.\nHe cannot be removed at this time.");
    EXPECT_EQ(boxes[0].caption, "Vosklund!");
    EXPECT_EQ(boxes[0].flags & MB_ICONSTOP, UINT(MB_ICONSTOP));
}

class PlayerEditor : public ::testing::Test {
   protected:
    void SetUp() override
    {
        teamtest::PrepareDialogs();
        Headless::Reset();
        chart_ = Chart();
        std::memset(&player_, 0, sizeof player_);
        std::strcpy(player_.name, "B. Receiver");
        player_.number = 81;
        player_.position = WR;
        player_.year = 2;
        player_.height = 74;
        player_.weight = 190;
        player_.speed = 88;
        // Number 81 sits at WR depth 2 in Chart(), which is why the depth list later reports
        // selection index 1.
        request_ = {&player_, &chart_, WR, 2};
        // A global flag; resetting it lets each test see only its own editor's effect.
        TeamEditorChanged = false;
    }
    // Runs the modal editor; the script lines act on it before it ends.
    INT_PTR Run(const std::string& script)
    {
        // The script is queued before the dialog starts, so its timed keys run inside the modal
        // loop; DialogBoxParam returns only after the dialog ends.
        EXPECT_TRUE(Headless::Script(script));
        return DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_PLAYER_EDITOR), nullptr,
                              PlayerEditorDlgProc, LPARAM(&request_));
    }
    static HWND Editor() { return FindWindow(nullptr, "Edit Player"); }
    RosterPlayer player_;
    DepthChartChunk chart_;
    PlayerEditRequest request_;
};

// Checks made from inside the modal loop, through a timer on the editor.
std::vector<std::string> seen;
void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dlg = FindWindow(nullptr, "Edit Player");
    // The timer repeats and can fire again after OK has closed the editor; this return skips those
    // late ticks.
    if (!dlg) return;
    char text[64] = {};
    GetWindowText(GetWindow(GetDlgItem(dlg, IDC_PLAYER_HEIGHT), GW_CHILD), text, sizeof text);
    seen.push_back(std::string("height ") + text);
    HWND depth = GetDlgItem(dlg, IDC_PLAYER_DEPTH);
    seen.push_back("depths " + std::to_string(SendMessage(depth, CB_GETCOUNT, 0, 0)) + " at " +
                   std::to_string(SendMessage(depth, CB_GETCURSEL, 0, 0)));
    // The edits a player would make: WR depth 4, position tight end.
    SendMessage(depth, CB_SETCURSEL, 3, 0);
    SendDlgItemMessage(dlg, IDC_PLAYER_POSITION, CB_SETCURSEL, TE, 0);
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

TEST_F(PlayerEditor, ShowsHeightInFeetAndMovesTheChosenDepth)
{
    seen.clear();
    // A timer with no window and a callback is serviced when the modal loop dispatches messages,
    // so Look runs while the editor is open.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, Look);
    INT_PTR result = Run("");
    KillTimer(nullptr, timer);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "height 6-2");
    // Five receivers, him among them: depths 1-5 offered, his own selected.
    EXPECT_EQ(seen[1], "depths 5 at 1");
    // Depth index 3 chosen in Look puts 81 at receiver depth 4, as in the "WR2 to WR4" case.
    EXPECT_EQ(Group(chart_, WR), (std::vector<int>{80, 82, 83, 81, 84, 0, 0}));
    EXPECT_EQ(player_.position, TE);
    EXPECT_EQ(player_.height, 74);
    EXPECT_EQ(player_.speed, 88);
    EXPECT_STREQ(player_.name, "B. Receiver");
    EXPECT_EQ(result, 0);  // tight ends and receivers are one group
    EXPECT_TRUE(TeamEditorChanged);
}

// With the Year list dropped, Return takes the highlighted year and leaves
// the editor open (it pressed OK and kept the edits); Escape then cancels
// the editor, and the player keeps his year.
void CALLBACK FocusTheYear(HWND, UINT, UINT_PTR id, DWORD)
{
    // Each of these callbacks kills its own timer, so it runs once.
    KillTimer(nullptr, id);
    if (HWND dlg = FindWindow(nullptr, "Edit Player")) SetFocus(GetDlgItem(dlg, IDC_PLAYER_YEAR));
}

void CALLBACK LookAtTheYear(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND dlg = FindWindow(nullptr, "Edit Player");
    seen.push_back(dlg ? "open, year " +
                             std::to_string(SendDlgItemMessage(dlg, IDC_PLAYER_YEAR, CB_GETCURSEL, 0, 0))
                       : "closed");
}

TEST_F(PlayerEditor, ReturnInTheDroppedYearListChoosesAndLeavesTheEditorOpen)
{
    seen.clear();
    SetTimer(nullptr, 0, 100, FocusTheYear);
    SetTimer(nullptr, 0, 500, LookAtTheYear);
    // F4 drops the Year list at 200 ms, DOWN moves from year 2 to 3, RETURN takes it at 400,
    // LookAtTheYear checks at 500, and ESCAPE cancels at 600.
    Run("at 200 key F4\nat 300 key DOWN\nat 400 key RETURN\nat 600 key ESCAPE");
    EXPECT_EQ(seen, std::vector<std::string>{"open, year 3"});
    EXPECT_EQ(player_.year, 2);
    EXPECT_FALSE(TeamEditorChanged);
}

// An empty record: no position chosen, and OK keeps it empty and out of the
// chart.
void CALLBACK AcceptEmpty(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND dlg = FindWindow(nullptr, "Edit Player");
    if (!dlg) return;
    seen.push_back("position " +
                   std::to_string(SendDlgItemMessage(dlg, IDC_PLAYER_POSITION, CB_GETCURSEL, 0, 0)));
    seen.push_back("depth enabled " + std::to_string(IsWindowEnabled(GetDlgItem(dlg, IDC_PLAYER_DEPTH))));
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

TEST_F(PlayerEditor, AnEmptyRecordStaysEmpty)
{
    player_.position = EMPTY_POSITION;
    player_.number = 77;
    // A position and depth of -1 give the editor no chart slot to start from.
    request_ = {&player_, &chart_, -1, -1};
    seen.clear();
    SetTimer(nullptr, 0, 100, AcceptEmpty);
    EXPECT_EQ(Run(""), 0);
    // A selection of -1 means no position is chosen, and 0 means the depth list is disabled.
    EXPECT_EQ(seen, (std::vector<std::string>{"position -1", "depth enabled 0"}));
    EXPECT_EQ(player_.position, EMPTY_POSITION);
    // The chart is compared with a fresh Chart(), which shows that number 77 was not added.
    DepthChartChunk before = Chart();
    EXPECT_EQ(std::memcmp(&chart_, &before, sizeof chart_), 0);
}

TEST(PlayerEditorText, HeightsInFeetAndInches)
{
    struct {
        int inches;
        const char* shown;
    } cases[] = {{74, "6-2"}, {66, "5-6"}, {72, "6-0"}, {84, "7-0"}};
    for (auto c : cases) {
        char text[16];
        // Feet are the inches divided by 12 and the remainder is shown after the dash: 74 gives
        // 6-2 and 84 gives 7-0.
        FormatHeight(c.inches, text);
        EXPECT_STREQ(text, c.shown);
    }
}

}  // namespace
