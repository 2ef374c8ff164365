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
