// The program in a real window on a virtual screen, driven by the scripts a
// headless session uses: at each quiet moment the window shows the screen's
// indices through the palette, and those indices are the ones the same
// steps give headless. Both runs take one seed, so the coin toss and the
// season's schedule come out the same; real time does the rest.
#include <gtest/gtest.h>

#include "session.h"

namespace {

using session::Session;

constexpr const char* kSeed = "1";

// The toss in a game with the home side on the mouse: the boxes the
// computer's side raises answered, the home side's dialogs by the rules.
const std::string kAnsweredToss = R"(
answer box "Coin in air" IDOK
answer box "Coin Toss Result" IDOK
answer box "* Wins" IDOK
answer box "Will Receive" IDOK
answer box "Coin Toss Recap" IDOK
)" + session::room::kTossRules;

// A screenshot of both runs, and how much of the headless one it must match.
struct Shot {
    enum Match { Indices, Colours, Nothing };
    const char* name;
    // Colours: the same picture, through a palette the game left behind
    // (how far it got depends on real time); Nothing: real time moves the
    // picture on.
    Match match;
};

// Pixels whose colours differ between two screenshots.
int ColourDifferences(const session::Picture& a, const session::Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.palette.size() < 256 || b.palette.size() < 256)
        return a.width * a.height;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.palette[a.At(x, y)] != b.palette[b.At(x, y)];
    return n;
}

struct Runs {
    session::Result headless, window;
};

// The script on two copies of the data, headless then in the window; the
// same boxes in the same order, and every shot of the window run is what
// its screen held. The title is known by its Help button: in the window the
// introduction takes real time, longer in a slow build.
Runs RunBoth(Session& headless, Session& window, const std::string& script, const std::vector<Shot>& shots)
{
    Runs r;
    headless.SetEnvironment("PLATFORM_SEED", kSeed);
    window.SetEnvironment("PLATFORM_SEED", kSeed);
    r.headless = headless.Run(script, {}, 240);
    r.window = window.RunInWindow(script);
    EXPECT_EQ(r.headless.exitCode, 0) << r.headless.err;
    EXPECT_EQ(r.headless.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.window.exitCode, 0) << r.window.err;
    EXPECT_EQ(r.window.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.window.boxes, r.headless.boxes);
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        session::Picture screen = window.Shot(s.name), alone = headless.Shot(s.name);
        session::WindowPicture shown = window.WindowShot(s.name);
        EXPECT_TRUE(screen.Loaded() && alone.Loaded() && shown.Loaded());
        if (!screen.Loaded() || !alone.Loaded() || !shown.Loaded()) continue;
        EXPECT_EQ(shown.width, 640);
        EXPECT_EQ(shown.height, 480);
        EXPECT_EQ(session::Mismatches(screen, shown), 0);
        if (s.match == Shot::Indices) {
            EXPECT_EQ(screen.Differences(alone), 0);
            EXPECT_EQ(screen.palette, alone.palette);
        }
        if (s.match != Shot::Nothing) {
            EXPECT_EQ(ColourDifferences(screen, alone), 0);
        }
    }
    return r;
}

// Title, "Game", the set-up's GO! with the home side on the mouse and the
// visitor the computer, the toss (whoever wins it), three plays called by
// double-clicking a view in the Call Play pane, then the command bar's
// Leave, the set-up's Cancel and the title's Quit.
TEST(Sessions, ExhibitionInTheRealWindowShowsWhatTheHeadlessScreenHolds)
{
    if (!Session::WindowAvailable()) GTEST_SKIP() << "no xvfb-run or no real-window backend";
    Session headless("window_game_headless"), window("window_game");
    const session::Files before = session::ReadFiles(window.Data());
    const std::string script = kAnsweredToss + R"(
when "&Help" move 600 470
after 1000 screenshot "{shots}/title"
click 539 192
after 1500 screenshot "{shots}/setup"
click 71 444
when "Call * Play" move 600 470
after 300 screenshot "{shots}/call1"
click control 1250 in "Call * Play" double
advance 500
when "Call * Play" move 600 470
after 300 screenshot "{shots}/call2"
click control 1251 in "Call * Play" double
advance 500
when "Call * Play" move 600 470
after 300 screenshot "{shots}/call3"
click control 1252 in "Call * Play" double
after 1500 screenshot "{shots}/play"
click control 10067 in "Control Room"
after 300 answer box "Save the game in progress?" IDNO
click control 10001 in "Control Room"
after 2000 screenshot "{shots}/back"
click 587 444
when "&Help" move 600 470
after 2000 screenshot "{shots}/title2"
click 539 401
)";
    Runs r = RunBoth(headless, window, script,
                     {{"title", Shot::Indices},
                      {"setup", Shot::Indices},
                      {"call1", Shot::Indices},
                      {"call2", Shot::Nothing},
                      {"call3", Shot::Nothing},
                      {"play", Shot::Nothing},
                      {"back", Shot::Colours},
                      {"title2", Shot::Colours}});
    // Nobody answered the toss's winner or goal by hand but the rules, and
    // the game was left without saving.
    ASSERT_GE(r.window.boxes.size(), 5u);
    EXPECT_EQ(r.window.boxes.back(), "Save ? | Save the game in progress?");
    // The seed makes the home side, on the mouse, win the toss: its dialog
    // was answered "Receive" by a click.
    EXPECT_EQ(
        r.window.boxes[r.window.boxes.size() - 2].rfind("Coin Toss Recap | Osterby St will receive.", 0), 0u);
    // The Call Play pane is up in the window, drawn: its views and buttons.
    session::Picture pane = window.Shot("call1");
    ASSERT_TRUE(pane.Loaded());
    EXPECT_GT(pane.Colours(0, 20, 350, 430), 6);
    EXPECT_GT(pane.Colours(370, 210, 630, 245), 3);
    // Each later pane came after a play: the game view is up between them.
    EXPECT_GT(window.Shot("play").Differences(pane), 640 * 480 / 4);
    EXPECT_EQ(session::Changes(before, session::ReadFiles(window.Data())), std::vector<std::string>{});
}

// The way to the home side's first Call Play pane: "Game", GO! with the home
// side on the mouse, the toss (the seed makes the home side win it).
const std::string kToTheFirstPane = kAnsweredToss + R"(
when "&Help" move 600 470
after 1000 click 539 192
after 1500 click 71 444
when "Call * Play" move 600 470
)";

// A person deciding on a play costs the machine nothing: the game waits for
// the call instead of drawing its hidden view as fast as it can. Two runs to
// the first pane, one quitting at once and one after waiting there; the
// second may cost only a little more processor time than the first.
TEST(Sessions, AWaitingCallPlayPaneLeavesTheProcessorIdleInTheRealWindow)
{
    if (!Session::WindowAvailable()) GTEST_SKIP() << "no xvfb-run or no real-window backend";
    Session window("window_pane_cpu");
    window.SetEnvironment("PLATFORM_SEED", kSeed);
    constexpr int kWaitMs = 10000;
    session::Result quick =
        window.RunInWindow(kToTheFirstPane + "after 500 screenshot \"{shots}/pane\"\nquit\n");
    session::Result waited = window.RunInWindow(kToTheFirstPane + "after " + std::to_string(kWaitMs + 500) +
                                                " screenshot \"{shots}/pane_waited\"\nquit\n");
    for (const session::Result* r : {&quick, &waited}) {
        EXPECT_EQ(r->exitCode, 0) << r->err;
        EXPECT_EQ(r->unexpected, std::vector<std::string>{});
    }
    // Both stopped at the pane, drawn.
    ASSERT_TRUE(window.Shot("pane").Loaded() && window.Shot("pane_waited").Loaded());
    EXPECT_GT(window.Shot("pane_waited").Colours(0, 20, 350, 430), 6);
    // A generous bound: a pump that keeps drawing takes most of a core.
    const double extra = waited.cpuSeconds - quick.cpuSeconds;
    EXPECT_LT(extra, 0.15 * kWaitMs / 1000.0) << quick.cpuSeconds << " s, then " << waited.cpuSeconds << " s";
}

// Keys a person presses in the real window, as real X input: Alt+H on the
// title presses its Help button; the box shows its focused OK, Tab keeps
// the focus on the box's only button and Space presses it; a second Help is
// closed with Escape; the title's Quit by the mouse.
TEST(Sessions, KeysAnswerABoxAndPressTheTitlesButtonsInTheRealWindow)
{
    if (!Session::HandsAvailable()) GTEST_SKIP() << "no xvfb-run, xdotool or real-window backend";
    Session s("window_keys");
    s.ExpectBox("Help");
    session::Result r = s.RunWithHands(R"(
on "Help" screenshot "{shots}/box{n}"
when "CW20DialogClass" screenshot "{shots}/title"
)",
                                       R"(
waitfor "{shots}/title.png"
sleep 1
xdotool key alt+h
waitfor "{shots}/box1.png"
sleep 1
xdotool key Tab space
sleep 1
xdotool key alt+h
waitfor "{shots}/box2.png"
sleep 1
xdotool key Escape
sleep 1
press 539 401
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.boxes, (std::vector<std::string>{"Help | Help Goes Here.", "Help | Help Goes Here."}));
}

// Title, "Season": a new season built (teams, weeks, schedule), saved,
// the season screen left with Cancel and the title's Quit. The window run
// saves the very season the headless one does.
TEST(Sessions, SeasonInTheRealWindowShowsWhatTheHeadlessScreenHoldsAndSavesTheSameSeason)
{
    if (!Session::WindowAvailable()) GTEST_SKIP() << "no xvfb-run or no real-window backend";
    Session headless("window_season_headless"), window("window_season");
    const session::Files before = session::ReadFiles(window.Data());
    const std::string script = R"(
when "&Help" move 600 470
after 1000 screenshot "{shots}/title"
click 539 234
after 1500 screenshot "{shots}/season"
click 72 466
after 500 screenshot "{shots}/saved"
click 587 466
after 1000 screenshot "{shots}/title2"
click 539 401
)";
    Runs r = RunBoth(headless, window, script,
                     {{"title", Shot::Indices},
                      {"season", Shot::Indices},
                      {"saved", Shot::Indices},
                      {"title2", Shot::Indices}});
    EXPECT_EQ(r.window.boxes, std::vector<std::string>{});
    const session::Files after = session::ReadFiles(window.Data());
    EXPECT_EQ(session::Changes(before, after), (std::vector<std::string>{"+season.bin"}));
    const session::Files alone = session::ReadFiles(headless.Data());
    ASSERT_TRUE(alone.count("season.bin") && after.count("season.bin"));
    EXPECT_EQ(after.at("season.bin"), alone.at("season.bin"));
    EXPECT_GT(after.at("season.bin").size(), 1000u);
    // The season screen shows a schedule: team rows in the grid.
    session::Picture season = window.Shot("season");
    ASSERT_TRUE(season.Loaded());
    EXPECT_GT(season.Colours(40, 55, 460, 420), 8);
}

}  // namespace
