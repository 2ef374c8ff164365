// The game's drop-down lists, fields and bars as a person works them with
// the keyboard alone: a choice stepped with the arrows is the screen's
// choice, a field shows its caret and what typing replaces, a bar moves
// with the keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Area;
using session::Session;

// The team editor's logo and roster; the Schedules grid's opponents.
constexpr Area kTeamLogo{454, 35, 498, 71};
constexpr Area kRoster{36, 152, 462, 398};
constexpr Area kOpponents{90, 98, 328, 392};
// The coach editor's first two values and tracks, the third bar; the
// customisation's Capacity field inside its frame.
constexpr Area kIntelligenceValue{540, 110, 570, 130};
constexpr Area kOffenceValue{540, 142, 570, 162};
constexpr Area kIntelligenceTrack{306, 110, 518, 128};
constexpr Area kOffenceTrack{306, 142, 518, 160};
constexpr Area kDefenceBar{290, 174, 535, 192};
constexpr Area kCapacity{182, 214, 278, 234};
constexpr uint32_t kGold = 0xE7D307, kDarkBlue = 0x000037;
// The set-up's home Team, Playbook and Coach boxes' text.
constexpr Area kHomeTeam{113, 64, 303, 82};
constexpr Area kHomePlaybook{113, 96, 303, 114};
constexpr Area kHomeCoach{113, 128, 303, 146};
// The first rows of the standings' Victories and Losses lists.
constexpr Area kFirstVictory{392, 63, 585, 81};
constexpr Area kFirstLoss{392, 263, 585, 281};

// The list box is reached as a person reaches it without the mouse's pick:
// a click on its text drops it and Escape closes it again with the choice it
// had, the focus left in it. Then the arrows step the choice, and the
// screen shows the team the box names.
TEST(Sessions, AChoiceSteppedWithTheArrowsIsTheScreensChoice)
{
    Session s("choices");
    const session::Result teams = s.Run(R"(
at 2000 click 539 318
after 500 screenshot "{shots}/editor"
click control 1410 in "CW20DialogClass"
after 200 key ESCAPE
after 200 screenshot "{shots}/editor_closed"
key DOWN
after 500 screenshot "{shots}/editor_down"
after 300 quit
)");
    const session::Result schedules = s.Run(R"(
at 2000 click 539 234
after 500 click control 1313 in "CW20DialogClass"
after 500 click control 1900 in "CW20DialogClass"
after 200 key ESCAPE
after 200 screenshot "{shots}/schedule"
key DOWN
after 100 key DOWN
after 100 key DOWN
after 500 screenshot "{shots}/schedule_down"
after 300 quit
)");
    for (const session::Result& r : {teams, schedules}) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    }
    const session::Picture editor = s.Shot("editor"), closed = s.Shot("editor_closed"),
                           down = s.Shot("editor_down"), schedule = s.Shot("schedule"),
                           scheduleDown = s.Shot("schedule_down");
    ASSERT_TRUE(editor.Loaded() && closed.Loaded() && down.Loaded() && schedule.Loaded() &&
                scheduleDown.Loaded());
    // Dropped and closed again, the editor still shows its first team; one
    // step on, another team's logo and roster.
    EXPECT_EQ(session::Differences(closed, editor, kTeamLogo), 0);
    EXPECT_EQ(session::Differences(closed, editor, kRoster), 0);
    EXPECT_GT(session::Differences(down, closed, kTeamLogo), 100);
    EXPECT_GT(session::Differences(down, closed, kRoster), 1000);
    // Three steps on, the grid shows another team's opponents.
    EXPECT_GT(session::Differences(scheduleDown, schedule, kOpponents), 1000);
}

// The coach editor's bars and the customisation's fields reached with Tab
// alone. A focused bar shows a gold frame round its track and takes the
// arrows; a field Tab enters shows its whole text selected, what the first
// key typed replaces, and then its caret after what was typed.
TEST(Sessions, TabShowsTheFocusedBarAndTheFieldsSelectionAndCaret)
{
    Session s("keys");
    const session::Result r = s.Run(R"(
at 2000 click 539 318
after 500 click control 1409 in "CW20DialogClass"
after 500 screenshot "{shots}/coach"
key RIGHT
after 200 key TAB
after 200 key RIGHT
after 100 key RIGHT
after 300 screenshot "{shots}/coach_keyed"
key ESCAPE
after 500 click control 1413 in "CW20DialogClass"
after 500 screenshot "{shots}/custom"
)" + session::Repeat("after 100 key TAB", 6) +
                                    R"(after 200 screenshot "{shots}/capacity"
type "4"
after 200 screenshot "{shots}/capacity_typed"
after 300 quit
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const session::Picture coach = s.Shot("coach"), keyed = s.Shot("coach_keyed"), custom = s.Shot("custom"),
                           capacity = s.Shot("capacity"), typed = s.Shot("capacity_typed");
    ASSERT_TRUE(coach.Loaded() && keyed.Loaded() && custom.Loaded() && capacity.Loaded() && typed.Loaded());
    // Intelligence (first) went one step on, Offensive Aggressiveness two:
    // their values changed and their thumbs moved; the others stand.
    EXPECT_GT(session::Differences(keyed, coach, kIntelligenceValue), 10);
    EXPECT_GT(session::Differences(keyed, coach, kOffenceValue), 10);
    EXPECT_EQ(session::Differences(keyed, coach, kDefenceBar), 0);
    // The focused bar, and only it, is framed in gold.
    EXPECT_GT(session::PixelsOf(keyed, kOffenceTrack, kGold), 200);
    EXPECT_EQ(session::PixelsOf(keyed, kIntelligenceTrack, kGold), 0);
    // Capacity, entered by Tab, shows its number selected: a gold band with
    // the digits in dark blue, each pixel of them where it was gold; typed
    // over, it holds "4" and its caret.
    const int digits = session::PixelsOf(custom, kCapacity, kGold);
    EXPECT_EQ(session::PixelsOf(capacity, kCapacity, kDarkBlue), digits);
    EXPECT_GT(session::PixelsOf(capacity, kCapacity, kGold), digits);
    EXPECT_LT(session::PixelsOf(typed, kCapacity, kGold), session::PixelsOf(custom, kCapacity, kGold));
    EXPECT_GT(session::PixelsOf(typed, kCapacity, kGold), 10);
}

// The exhibition set-up opens with the focus on the home Team box, its
// choice shown selected; Tab takes the focus, and the selection, on to the
// Playbook box. Shift+Tab and Down then change the team, and its coach with
// it.
TEST(Sessions, TabShowsWhichDropDownListHasTheFocus)
{
    Session s("setup_focus");
    const session::Result r = s.Run(R"(
at 2000 click 539 192
after 1000 screenshot "{shots}/setup"
key TAB
after 200 screenshot "{shots}/setup_tab"
key TAB shift
after 200 key DOWN
after 500 screenshot "{shots}/setup_down"
after 300 quit
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const session::Picture opened = s.Shot("setup"), tabbed = s.Shot("setup_tab");
    ASSERT_TRUE(opened.Loaded() && tabbed.Loaded());
    // The highlight's band left the one and came to the other.
    EXPECT_GT(session::Differences(opened, tabbed, kHomeTeam), 300);
    EXPECT_GT(session::Differences(opened, tabbed, kHomePlaybook), 300);
    EXPECT_EQ(session::Differences(opened, tabbed, kHomeCoach), 0);
    // Back on the Team box, Down chooses the next team, and the set-up takes
    // that team's own coach at once (its playbook is the one it had).
    const session::Picture down = s.Shot("setup_down");
    ASSERT_TRUE(down.Loaded());
    EXPECT_GT(session::Differences(opened, down, kHomeTeam), 100);
    EXPECT_GT(session::Differences(opened, down, kHomeCoach), 100);
}

// The standings open with their list's first team selected; Tab goes on to
// the Victories list, which has no selection, and its first row shows the
// focus; the next Tab takes it on to Losses.
TEST(Sessions, TabIntoAListWithoutASelectionShowsItsFocus)
{
    Session s("standings_focus");
    const session::Result r = s.Run(R"(
at 2000 click 539 234
after 500 click control 1308 in "CW20DialogClass"
after 500 screenshot "{shots}/standings"
key TAB
after 200 screenshot "{shots}/victories"
key TAB
after 200 screenshot "{shots}/losses"
after 300 quit
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const session::Picture standings = s.Shot("standings"), victories = s.Shot("victories"),
                           losses = s.Shot("losses");
    ASSERT_TRUE(standings.Loaded() && victories.Loaded() && losses.Loaded());
    EXPECT_GT(session::Differences(victories, standings, kFirstVictory), 50);
    EXPECT_EQ(session::Differences(losses, standings, kFirstVictory), 0);
    EXPECT_GT(session::Differences(losses, standings, kFirstLoss), 50);
}

}  // namespace
