// The dialog keyboard as a person uses it on the game's screens: Tab round
// the stops and over the buttons, and Return where the focus has come to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Session;

// GAME, then OPTIONS on the set-up screen; the Log File Name field clicked.
// The options have no default button: Tab round every stop comes back to
// the field over SAVE, DEFAULTS, APPLY and CANCEL, and Return there must
// press none of them (it pressed CANCEL, the last one passed, and the
// dialog closed with the typing lost). SAVE then keeps what was typed.
TEST(Sessions, ReturnInAFieldPressesNoButtonTabPassedOver)
{
    Session s("keys_options");
    const session::Result r = s.Run(R"(
at 2000 click 539 192
after 1500 click 243 444
after 1000 click 72 340
)" + session::Repeat("after 50 key TAB", 26) +
                                    R"(
after 100 type "Mine"
after 100 screenshot "{shots}/typed"
after 100 key RETURN
after 500 screenshot "{shots}/returned"
click control 1047 in "CW20DialogClass"
after 500 quit
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const session::Picture typed = s.Shot("typed"), returned = s.Shot("returned");
    ASSERT_TRUE(typed.Loaded() && returned.Loaded());
    // The options still show as they were (the field itself left out: its
    // caret may blink).
    EXPECT_EQ(returned.Differences(typed, 0, 0, 640, 320), 0);
    EXPECT_EQ(returned.Differences(typed, 0, 360, 640, 480), 0);

    const session::Files files = session::ReadFiles(s.Data());
    ASSERT_TRUE(files.count("gameopt.bin"));
    const std::string& saved = files.at("gameopt.bin");
    ASSERT_GT(saved.size(), 36u + 64u);
    EXPECT_STREQ(saved.c_str() + 36, "Mine");
}

// SEASON: its fifteen stops gone round backwards, over every button to the
// grid again, and Return: the screen has no default button, so the
// schedule stays as it was (BUILD, the last button passed, made a new one
// without a question, with other teams in week 1).
TEST(Sessions, ReturnInTheSeasonGridBuildsNoNewSchedule)
{
    Session s("keys_season");
    const session::Result r = s.Run("at 2000 click 539 234\nafter 1500 screenshot \"{shots}/before\"\n" +
                                    session::Repeat("after 50 key TAB shift", 15) +
                                    "after 100 key RETURN\nafter 500 screenshot \"{shots}/after\"\n"
                                    "click 587 466\nafter 1000 click 539 401\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.boxes, std::vector<std::string>{});
    const session::Picture before = s.Shot("before"), after = s.Shot("after");
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    EXPECT_GT(before.Colours(40, 55, 460, 420), 8);  // a schedule shows
    EXPECT_EQ(after.Differences(before, 40, 55, 460, 420), 0);
}

// The title's buttons by the keyboard: Tab to SEASON, Return, Escape back;
// then on to PRACTICE, TEAMS and PREFERENCES the same way. The title that
// comes back has the keyboard on the button that opened the screen, as a
// desktop window does (not on GAME, the first button, and after
// PREFERENCES not nowhere), so the next Tab goes on from there. A press of
// the mouse does the same.
TEST(Sessions, TheTitleGivesTheKeyboardBackToTheButtonThatOpenedTheScreen)
{
    Session s("keys_title_focus");
    std::string script = "at 2000 move 1 1\n";
    const char* const screens[] = {"season", "practice", "teams", "preferences"};
    for (const char* name : screens)
        script += std::string("after 300 key TAB\n") + "after 300 screenshot \"{shots}/" + name +
                  "\"\n"
                  "key RETURN\n"
                  "after 1500 key ESCAPE\n"
                  "after 1500 screenshot \"{shots}/" +
                  name + "_back\"\n";
    // PRACTICE pressed with the mouse, held as a hand holds it: the button
    // has the keyboard when the title comes back, though a click on it
    // does not take the keyboard.
    script +=
        "after 300 down 539 276\n"
        "after 120 up 539 276\n"
        "after 1500 key ESCAPE\n"
        "after 1500 screenshot \"{shots}/practice_clicked_back\"\n";
    const session::Result r = s.Run(script + "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    // The title's button column.
    constexpr session::Area kButtons{455, 170, 625, 420};
    for (const char* name : screens) {
        const session::Picture before = s.Shot(name), back = s.Shot(std::string(name) + "_back");
        ASSERT_TRUE(before.Loaded() && back.Loaded()) << name;
        EXPECT_GT(before.Colours(kButtons.x0, kButtons.y0, kButtons.x1, kButtons.y1), 8) << name;
        EXPECT_EQ(session::Differences(back, before, kButtons), 0) << name;
    }
    const session::Picture practice = s.Shot("practice"), clicked = s.Shot("practice_clicked_back");
    ASSERT_TRUE(clicked.Loaded());
    EXPECT_EQ(session::Differences(clicked, practice, kButtons), 0);
}

}  // namespace
