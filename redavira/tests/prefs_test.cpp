// The preferences as a person sets them: changed, saved, and shown again
// after a restart; and the demo the title starts when it is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Session;

// The lines of the settings file, without their line ends.
std::vector<std::string> Lines(const std::string& text)
{
    return session::TextLines(text);
}

// The end of a visit: the dialog closed, then the title's Quit.
const std::string kCloseAndQuit =
    "click control 10100 in \"Redavira Preferences\"\nafter 300 click 539 401\n";

void ExpectCleanEnd(const session::Result& r)
{
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
}

// The preferences dialog on the title screen, and the bottom of its choices
// (above its buttons, one of which shows the focus after a click).
constexpr int kLeft = 128, kTop = 78, kRight = 534, kBottom = 404, kChoicesBottom = 300;

TEST(Sessions, PreferencesSavedComeBackAfterARestart)
{
    Session s("prefs");
    const session::Files start = session::ReadFiles(s.Data());

    // Title music and the transition effects off, the CD drive E.
    session::Result r = s.Run(R"(
at 2000 click 539 360
when "Redavira Preferences" screenshot "{shots}/opening"
after 300 screenshot "{shots}/opened"
click control 1140 in "Redavira Preferences"
click control 1147 in "Redavira Preferences"
click control 1143 in "Redavira Preferences"
after 100 key BACK
after 100 type "E"
after 100 click control 1047 in "Redavira Preferences"
after 100 screenshot "{shots}/chosen"
)" + kCloseAndQuit);
    ExpectCleanEnd(r);
    const session::Files saved = session::ReadFiles(s.Data());
    EXPECT_EQ(session::Changes(start, saved), std::vector<std::string>{"~redavira.ini"});
    // Exactly the three choices changed in the file.
    std::vector<std::string> expected = Lines(start.at("redavira.ini"));
    for (std::string& line : expected) {
        if (line == "theme=1") line = "theme=0";
        if (line == "trans_effects=1") line = "trans_effects=0";
        if (line == "CD=D") line = "CD=E";
    }
    EXPECT_EQ(Lines(saved.at("redavira.ini")), expected);

    // Started again, the dialog shows them as they were chosen (the focus
    // taken back from Title Music, where the dialog puts it first, to Save,
    // where the click left it).
    r = s.Run(R"(
at 2000 click 539 360
when "Redavira Preferences" screenshot "{shots}/reopening"
after 300 key TAB shift
key TAB shift
key TAB shift
key TAB shift
after 100 screenshot "{shots}/reopened"
)" + kCloseAndQuit);
    ExpectCleanEnd(r);
    session::Picture opened = s.Shot("opened"), chosen = s.Shot("chosen"), reopened = s.Shot("reopened");
    ASSERT_TRUE(opened.Loaded() && chosen.Loaded() && reopened.Loaded());
    EXPECT_GT(chosen.Differences(opened, kLeft, kTop, kRight, kBottom), 50);
    EXPECT_EQ(reopened.Differences(chosen, kLeft, kTop, kRight, kChoicesBottom), 0);
    EXPECT_EQ(Lines(session::ReadFiles(s.Data()).at("redavira.ini")), expected);
}

// With the demo switched on, the title left alone for seven seconds starts a
// game of two computer-called teams; a key brings the title back.
TEST(Sessions, TheTitleLeftAloneStartsTheDemoAndAKeyEndsIt)
{
    Session s("demo");
    s.SetSetting("Demo", "DemoMode", "1");
    const session::Files start = session::ReadFiles(s.Data());
    session::Result r = s.Run(R"(
at 7700 screenshot "{shots}/title"
at 9000 screenshot "{shots}/demo1"
at 11000 screenshot "{shots}/demo2"
key SPACE
after 1000 screenshot "{shots}/back"
click 539 401
)");
    ExpectCleanEnd(r);
    EXPECT_EQ(r.boxes, std::vector<std::string>{});
    session::Picture title = s.Shot("title"), demo1 = s.Shot("demo1"), demo2 = s.Shot("demo2"),
                     back = s.Shot("back");
    ASSERT_TRUE(title.Loaded() && demo1.Loaded() && demo2.Loaded() && back.Loaded());
    EXPECT_GT(title.Colours(460, 170, 630, 460), 8);  // the title's buttons
    // The control room took the screen, and the game in it moves on.
    EXPECT_GT(demo1.Differences(title), 640 * 480 / 2);
    EXPECT_GT(demo2.Differences(demo1), 1000);
    // The key left the demo: the title is back as it was.
    EXPECT_EQ(back.Differences(title), 0);
    // Nothing was written: a demo keeps no records.
    EXPECT_EQ(session::Changes(start, session::ReadFiles(s.Data())), std::vector<std::string>{});
}

// A settings file damaged by hand: a main window placed off every screen at
// a negative size, and a demo camera far past the numbered ones. The title
// shows and answers clicks where it always does, the demo plays, and a
// preferences save writes a window that can be shown.
TEST(Sessions, DamagedSettingsStartTheGameAsTheDefaultsWould)
{
    Session s("damagedini");
    s.SetSetting("Windows", "Main", "-5000 -5000 -640 -480");
    s.SetSetting("Demo", "DemoMode", "1");
    s.SetSetting("Demo", "pregameCam", "2147483647");
    session::Result r = s.Run(R"(
at 7700 screenshot "{shots}/title"
at 11000 screenshot "{shots}/demo"
key SPACE
after 1000 click 539 360
when "Redavira Preferences" click control 1047 in "Redavira Preferences"
)" + kCloseAndQuit);
    ExpectCleanEnd(r);
    EXPECT_EQ(r.boxes, std::vector<std::string>{});
    session::Picture title = s.Shot("title"), demo = s.Shot("demo");
    ASSERT_TRUE(title.Loaded() && demo.Loaded());
    EXPECT_GT(title.Colours(460, 170, 630, 460), 8);  // the title's buttons, in their place
    EXPECT_GT(demo.Differences(title), 640 * 480 / 2);
    std::vector<std::string> lines = Lines(session::ReadFiles(s.Data()).at("redavira.ini"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Main=0 0 640 480"), lines.end());
}

// Left alone, the demo plays its few plays, goes back to the title and starts
// again, for as long as nobody touches anything: its two Call Play panes pick
// every play themselves and never both stop waiting for each other. Also with
// a "numplays" below one, which would have left every demo before its first
// play: the default count is taken instead.
TEST(Sessions, TheDemoComesBackToTheTitleAgainAndAgainAndNeverStalls)
{
    struct Case {
        const char* numplays;
        int looks;  // one every 10 s
        int returns;  // to the title, after its first showing
    } cases[] = {{"4", 30, 3}, {"-1", 12, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numplays);
        Session s("demo_loop");
        s.SetSetting("Demo", "DemoMode", "1");
        s.SetSetting("Demo", "numplays", c.numplays);
        const int kLooks = c.looks;
        session::Result r = s.Run("on \"&Help\" screenshot \"{shots}/back{n}\"\n"
                                  "at 5000 screenshot \"{shots}/title\"\n" +
                                  session::ShotLines("look", kLooks, 10000) + "quit\n");
        ExpectCleanEnd(r);
        const session::Picture title = s.Shot("title");
        ASSERT_TRUE(title.Loaded());
        // Each time the title shows, however long it stays.
        int shown = 0;
        while (s.Shot("back" + std::to_string(shown + 1)).Loaded()) ++shown;
        int room = 0, still = 0, longestStill = 0;
        session::Picture last;
        for (int k = 1; k <= kLooks; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "look%02d", k);
            const session::Picture look = s.Shot(name);
            ASSERT_TRUE(look.Loaded()) << name;
            const bool atTitle = look.Differences(title) == 0;
            room += !atTitle;
            still = !atTitle && last.Loaded() && look.Differences(last) == 0 ? still + 1 : 0;
            longestStill = std::max(longestStill, still);
            last = look;
        }
        // The demo ran, and came back to the title several times over; the
        // room never stood still for half a minute.
        EXPECT_GT(room, kLooks / 2);
        EXPECT_GE(shown - 1, c.returns);
        EXPECT_LT(longestStill, 3);
    }
}

// The title that comes back from the demo is the one that answers, whatever
// the moment of the press that ends the demo or meets the title on its way
// back: during a play, at the Call Play panes, as the demo comes back by
// itself (the title made, not yet drawn), just after, and a press of Quit
// held across the title's seventh second, when the next demo would start.
// "Quit" pressed 1.6 s later ends the program (the press itself, in the last
// case); a demo started behind the title, or a title that does not answer,
// leaves the run to its own quit, with another status.
TEST(Sessions, TheTitleBackFromTheDemoAnswersWhateverTheMomentOfThePress)
{
    const std::string toThePane = "when \"Call * Play\" move 1 1\n";
    const std::string toTheTitle = toThePane + "when new \"CW20DialogClass\" ";
    const std::string quit = "after 1600 " + session::Press(539, 401, 120);
    const struct {
        const char* name;
        std::string moment;
    } cases[] = {
        {"during a play", toThePane + "after 20000 " + session::Press(320, 128, 120) + quit},
        {"at the pane", toThePane + "after 300 " + session::Press(240, 160, 120) + quit},
        {"as the demo comes back", toTheTitle + session::Press(320, 128, 120) + quit},
        {"right after the title is back",
         toTheTitle + "move 1 1\nafter 100 " + session::Press(320, 128, 120) + quit},
        {"Quit held across the title's seventh second",
         toTheTitle + "move 1 1\nafter 6950 " + session::Press(539, 401, 120)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s("demo_moments");
        s.SetSetting("Demo", "DemoMode", "1");
        s.SetSetting("Demo", "numplays", "2");  // the kickoff, then back to the title
        const session::Result r = s.Run(c.moment + "after 3000 quit 5\n", {}, 120);
        ExpectCleanEnd(r);
    }
}

// With the demo switched on, a person's own game from the title is theirs:
// their Call Play pane waits for them (the demo's picks are the demo's), and
// the game goes on past the demo's number of plays instead of leaving the
// room for the set-up screen.
TEST(Sessions, APersonsOwnGameInDemoModeIsNoDemo)
{
    Session s("demo_mode_game");
    s.SetSetting("Demo", "DemoMode", "1");
    s.SetSetting("Demo", "numplays", "2");
    s.SetEnvironment("PLATFORM_SEED", "5");  // the home side kicks off
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    s.ExpectBox("TOUCHDOWN!");
    // "GAME", "GO!"; the first pane left alone for ten seconds, then its first
    // view double-clicked; every later pane answered so.
    std::string script = session::room::kTossRules + "at 1500 " + session::Press(539, 192, 120) +
                         "after 1000 screenshot \"{shots}/setup\"\n" + session::Press(71, 444, 120);
    script += "when \"Call * Play\" move 320 470\nafter 300 screenshot \"{shots}/pane\"\n";
    script += "after 10000 screenshot \"{shots}/pane_later\"\n";
    script +=
        session::Press(87, 90, 120) + "after 50 " + session::Press(87, 90, 120) + "after 500 move 320 470\n";
    script += "on \"Call * Play\" screenshot \"{shots}/call{n}\"\n";
    script += "on \"Call * Play\" click control 1250 in \"Call * Play\" double\n";
    script += "at 90000 screenshot \"{shots}/end\"\nquit\n";
    const session::Result r = s.Run(script, {}, 180);
    ExpectCleanEnd(r);
    const session::Picture setup = s.Shot("setup"), pane = s.Shot("pane"), later = s.Shot("pane_later"),
                           end = s.Shot("end");
    ASSERT_TRUE(setup.Loaded() && pane.Loaded() && later.Loaded() && end.Loaded());
    EXPECT_EQ(later.Differences(pane), 0);  // still waiting for the person
    EXPECT_TRUE(s.Shot("call3").Loaded());  // more plays than the demo's two
    // Still in the room at the end, not back at the set-up screen.
    EXPECT_GT(end.Differences(setup), 640 * 480 / 2);
}

}  // namespace
