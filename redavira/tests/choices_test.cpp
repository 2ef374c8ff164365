// The game's drop-down lists, fields and bars as a person works them with
// the keyboard alone: a choice stepped with the arrows is the screen's
// choice, a field shows its caret and what typing replaces, a bar moves
// with the keys.
#include <gtest/gtest.h>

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

}  // namespace
