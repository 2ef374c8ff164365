// The caption's minimise box on the set-up screen: the program goes out of
// sight whole, comes back whole, and a game started after it plays in sight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Session;

// GAME on the title; the minimise box; a press on the bare desktop; GO!.
const std::string kScript =
    "at 2000 click 539 192\n"
    "after 800 screenshot \"{shots}/setup\"\n"
    "click 610 8\n"
    "after 500 screenshot \"{shots}/minimised\"\n"
    "click 320 240\n"
    "after 800 screenshot \"{shots}/restored\"\n"
    "click 71 444\n"
    "after 1000 answer box \"Visitor Calls\" IDOK\n"
    "after 1000 screenshot \"{shots}/room\"\n"
    "quit\n";

void ExpectMinimisedAndRestoredWhole(const Session& s, const session::Result& r, const char* where)
{
    EXPECT_EQ(r.exitCode, 0) << where << "\n" << r.err;
    const session::Picture setup = s.Shot("setup"), minimised = s.Shot("minimised"), restored = s.Shot("restored"),
                           room = s.Shot("room");
    ASSERT_TRUE(setup.Loaded() && minimised.Loaded() && restored.Loaded() && room.Loaded()) << where;
    // Minimised, nothing of the program shows: one colour, the desktop's.
    EXPECT_EQ(minimised.Colours(0, 0, 640, 480), 1) << where;
    // Restored, the set-up screen is back as it was, but for a focus mark:
    // the home Team box's highlighted choice, which showed the focus there
    // when the screen opened.
    const int teamBox = restored.Differences(setup, 110, 60, 310, 86);
    EXPECT_LE(restored.Differences(setup) - teamBox, 64) << where;
    // The game started then plays in sight: the control room took the screen.
    EXPECT_GT(room.Differences(setup), 640 * 480 / 2) << where;
    ASSERT_FALSE(r.boxes.empty()) << where;
    EXPECT_EQ(r.boxes.front().rfind("Visitor Calls Coin in air | ", 0), 0u) << where;
}

TEST(Sessions, TheMinimiseBoxHidesTheProgramAndADesktopClickBringsItBackWhole)
{
    Session s("minimise");
    for (const char* box : {"Coin Toss Result", "Visitor Wins", "Home Wins", "Visitor Will Receive",
                            "Home Team Will Receive"})
        s.ExpectBox(box);
    const session::Result r = s.Run(kScript);
    ExpectMinimisedAndRestoredWhole(s, r, "headless");
}

}  // namespace
