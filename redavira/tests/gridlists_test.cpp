// The in-place lists of the season grid left by the keyboard: Tab and
// Shift+Tab take the focus out of them as a click elsewhere does, and the
// list goes, the cell showing its value again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Area;
using session::Picture;
using session::Session;

// The home team's controller of the second game (the grid's rows are two
// lines of 37 pixels from y 56; the controller column is the last, from x
// 286), and the rows below it where its dropped list hangs.
constexpr Area kHomeController{290, 168, 440, 203};
constexpr Area kUnderTheCell{286, 206, 440, 300};
constexpr uint32_t kNavy = 0x000080;

// Down selects the second game, Right nine times reaches its home
// controller and F2 opens the list there; Tab leaves it for the Week box,
// Shift+Tab comes back to the grid; F2 and F4 open and drop the list, and
// Shift+Tab leaves it dropped, for CANCEL.
TEST(Sessions, TabLeavesTheSeasonGridsInPlaceListAndTheCellShowsItsValue)
{
    Session s("keys_season_list_tab");
    const session::Result r = s.Run(
        "at 2000 click 539 234\n"
        "after 800 move 1 1\n"
        "key DOWN\n" +
            session::Repeat("key RIGHT", 9) +
            "key F2\n"
            "after 300 screenshot \"{shots}/open\"\n"
            "key TAB\n"
            "after 300 screenshot \"{shots}/tab\"\n"
            "key TAB shift\n"
            "after 300 screenshot \"{shots}/back\"\n"
            "key F2\n"
            "after 100 key F4\n"
            "after 300 screenshot \"{shots}/dropped\"\n"
            "key TAB shift\n"
            "after 300 screenshot \"{shots}/left\"\n"
            "quit\n",
        {}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture open = s.Shot("open"), tab = s.Shot("tab"), back = s.Shot("back"),
                  dropped = s.Shot("dropped"), left = s.Shot("left");
    ASSERT_TRUE(open.Loaded() && tab.Loaded() && back.Loaded() && dropped.Loaded() && left.Loaded());
    // The list's box covers the middle of the cell's navy while it is open;
    // left, the cell is navy round its value again, as with no list at all.
    const int shown = session::PixelsOf(open, kHomeController, kNavy);
    EXPECT_LT(shown, 3000);
    EXPECT_GT(session::PixelsOf(tab, kHomeController, kNavy), shown + 2000);
    // The dropped list hung over the games below; left by Shift+Tab it is
    // gone, the cell as after the first Tab.
    EXPECT_GT(Differences(dropped, back, kUnderTheCell), 5000);
    EXPECT_EQ(Differences(left, back, kUnderTheCell), 0);
    EXPECT_EQ(Differences(left, tab, kHomeController), 0);
}

}  // namespace

namespace {

// Escape pressed in an in-place list of a season screen's grid, shown over
// its cell but not dropped, ends the cell's editing and nothing more: the
// screen is as it was before the list opened, its schedule and its teams
// with it. The second Escape is the screen's own: the season screen goes
// back to the title, the season teams dialog to the season screen. The
// first Escape leaves the screen open, so the season screen's unsaved
// schedule is still there. The season's weather list is opened from the
// keyboard, the season teams' playbook and coach lists by a press on the selected row's
// line (F2 there is a double click, which adds the team to a matchup);
// every key and press is held as a person holds it.
TEST(Sessions, EscapeInAGridsInPlaceListEndsTheEditingAndTheNextIsTheScreens)
{
    using session::HoldKey;
    using session::Press;
    const std::string season =
        "at 1900 screenshot \"{shots}/title\"\n"
        "at 2000 click 539 234\n"
        "after 800 move 1 1\n"
        "after 300 screenshot \"{shots}/season\"\n";
    // The team of row 0 chosen by a press on its name (line 0), which opens
    // nothing, so the picture before has the selection the list leaves.
    const std::string teams = season + Press(535, 440) + "after 800 move 1 1\n" + Press(450, 67) + "move 1 1\n";
    const std::string before = "after 300 screenshot \"{shots}/before\"\n";
    // The title's left part (the buttons keep the focus they were left
    // with), and the season screen's grid: its games, less the focus frame
    // round the first, which the grid had and the TEAMS button now has.
    const std::vector<Area> kTitle{{20, 20, 440, 470}},
        kSeasonGrid{{44, 62, 440, 123}, {40, 131, 440, 420}};
    const struct {
        const char* name;
        std::string opening;
        Area cell;
        const char* back;
        std::vector<Area> backAreas;
    } cases[] = {
        {"season weather", season + session::Repeat(HoldKey("RIGHT"), 3) + before + HoldKey("F2"),
         Area{200, 58, 248, 92}, "title", kTitle},
        {"season teams playbook", teams + before + Press(450, 92), Area{395, 82, 600, 105}, "season",
         kSeasonGrid},
        {"season teams coach", teams + before + Press(450, 117), Area{395, 107, 600, 130}, "season",
         kSeasonGrid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s("keys_grid_list_escape");
        const session::Result r = s.Run(c.opening +
                                            "after 300 screenshot \"{shots}/open\"\n" + HoldKey("ESCAPE") +
                                            "after 300 screenshot \"{shots}/first\"\n" + HoldKey("ESCAPE") +
                                            "after 300 screenshot \"{shots}/second\"\n"
                                            "quit\n",
                                        {}, 60);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        const Picture shown = s.Shot("before"), open = s.Shot("open"), first = s.Shot("first"),
                      second = s.Shot("second"), back = s.Shot(c.back);
        ASSERT_TRUE(shown.Loaded() && open.Loaded() && first.Loaded() && second.Loaded() && back.Loaded());
        EXPECT_GT(Differences(open, shown, c.cell), 200) << "the list over its cell";
        EXPECT_EQ(first.Differences(shown), 0) << "the screen as before the list";
        EXPECT_GT(second.Differences(first), 20000) << "the screen's own Escape";
        for (const Area& a : c.backAreas) EXPECT_EQ(Differences(second, back, a), 0) << "back on the " << c.back;
    }
}

}  // namespace

namespace {

// The wheel scrolls a grid as it scrolls a list: a person clicks into the
// team editor's roster, the season's games or a team's schedule, turns the
// wheel a notch towards them and the rows move up; a notch away brings
// them back.
TEST(Sessions, TheWheelScrollsTheGridsAfterAClick)
{
    using session::Press;
    const struct {
        const char* name;
        std::string opening;
        int x, y;  // a press on the grid's first row
        Area grid;
    } cases[] = {
        {"roster", "at 2000 click 539 318\nafter 500 move 1 1\n", 100, 165, Area{36, 152, 440, 398}},
        {"season", "at 2000 click 539 234\nafter 800 move 1 1\n", 100, 75, Area{44, 62, 440, 420}},
        // A season of 14 weeks built first, so a team's schedule has more
        // weeks than its grid shows.
        {"schedule",
         "at 2000 click 539 234\nafter 500 answer box \"Changing Season Length*\" IDOK\n"
         "click control 1316 in \"CW20DialogClass\"\n" +
             session::Repeat(session::HoldKey("UP"), 6) +
             "after 300 click control 1302 in \"CW20DialogClass\"\n"
             "after 500 click control 1313 in \"CW20DialogClass\"\nafter 500 move 1 1\n",
         150, 110, Area{90, 98, 328, 392}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s("grid_wheel");
        const session::Result r = s.Run(c.opening + Press(c.x, c.y) +
                                            "after 300 screenshot \"{shots}/clicked\"\n"
                                            "wheel -1\n"
                                            "after 300 screenshot \"{shots}/down\"\n"
                                            "wheel 1\n"
                                            "after 300 screenshot \"{shots}/back\"\n"
                                            "quit\n",
                                        {}, 60);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        const Picture clicked = s.Shot("clicked"), down = s.Shot("down"), back = s.Shot("back");
        ASSERT_TRUE(clicked.Loaded() && down.Loaded() && back.Loaded());
        EXPECT_GT(Differences(down, clicked, c.grid), 2000) << "the rows moved";
        EXPECT_EQ(Differences(back, clicked, c.grid), 0) << "and came back";
    }
}

}  // namespace
