// The program in a real window on a virtual screen, driven by the scripts a
// headless session uses: at each quiet moment the window shows the screen's
// indices through the palette, and those indices are the ones the same
// steps give headless. Both runs take one seed, so the coin toss and the
// season's schedule come out the same; real time does the rest.
#include <gtest/gtest.h>

#include <filesystem>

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

// The boxes but a score's: in the window real time moves the game on, and
// whether a play scores is the game's business, not the window's.
std::vector<std::string> WithoutScores(std::vector<std::string> boxes)
{
    std::erase_if(boxes, [](const std::string& box) { return box.rfind("Score | ", 0) == 0; });
    return boxes;
}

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
    // The limit only ends a run that hangs: on a loaded machine the window's
    // real time stretches well past the minute the run takes at rest.
    r.window = window.RunInWindow(script, {}, 240);
    EXPECT_EQ(r.headless.exitCode, 0) << r.headless.err;
    EXPECT_EQ(r.headless.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.window.exitCode, 0) << r.window.err;
    EXPECT_EQ(r.window.unexpected, std::vector<std::string>{});
    EXPECT_EQ(WithoutScores(r.window.boxes), WithoutScores(r.headless.boxes));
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
// double-clicking a view in the Call Play pane (each later pane awaited with
// "when new": on a loaded machine the pane just clicked may still be up when
// the wait begins, and would be gone by the click), then Ctrl+L at the next
// pane to leave, the set-up's Cancel and the title's Quit. (The command
// bar's Leave, clicked a moment after the third play, could meet that pane
// already up on a loaded machine, which holds the room's mouse.) Any play may score: in
// the window real time decides how the game goes, so the score's boxes
// ("TOUCHDOWN!", "Safety!") are answered whenever they come.
TEST(Sessions, ExhibitionInTheRealWindowShowsWhatTheHeadlessScreenHolds)
{
    ASSERT_EQ(Session::WindowMissing(), "");
    Session headless("window_game_headless"), window("window_game");
    headless.ExpectBox("Score");
    window.ExpectBox("Score");
    const session::Files before = session::ReadFiles(window.Data());
    const std::string script = kAnsweredToss + R"(
on "Score" click control 1 in "Score"
when "&Help" move 600 470
after 1000 screenshot "{shots}/title"
click 539 192
after 1500 screenshot "{shots}/setup"
click 71 444
when "Call * Play" move 600 470
after 300 screenshot "{shots}/call1"
click control 1250 in "Call * Play" double
when new "Call * Play" move 600 470
after 300 screenshot "{shots}/call2"
click control 1251 in "Call * Play" double
when new "Call * Play" move 600 470
after 300 screenshot "{shots}/call3"
click control 1252 in "Call * Play" double
after 1500 screenshot "{shots}/play"
when new "Call * Play" move 600 470
after 300 answer box "Save the game in progress?" IDNO
key L ctrl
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
    const std::vector<std::string> boxes = WithoutScores(r.window.boxes);
    ASSERT_GE(boxes.size(), 5u);
    EXPECT_EQ(boxes.back(), "Save ? | Save the game in progress?");
    // The seed makes the home side, on the mouse, win the toss: its dialog
    // was answered "Receive" by a click.
    EXPECT_EQ(boxes[boxes.size() - 2].rfind("Coin Toss Recap | Osterby St will receive.", 0), 0u);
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

// The way to the toss dialog that asks the home side, the toss's winner,
// whether it kicks or receives: nobody answers it.
const std::string kToTheTossDialog = R"(
answer box "Coin in air" IDOK
answer box "Coin Toss Result" IDOK
answer box "* Wins" IDOK
when "&Help" move 600 470
after 1000 click 539 192
after 1500 click 71 444
when "Coin Toss" move 600 470
)";

struct Waited {
    session::Result quick, waited;
};

// A person deciding costs the machine nothing. Two runs to the same place,
// one quitting at once and one after waiting there, with a reading of the
// loops' wake-ups as the wait begins and ends. A loop that waits for its
// next message wakes a few times a second (its timers); one that polls the
// queue or draws frames meanwhile wakes thousands of times, however loaded
// the machine, so the count tells them apart where processor time alone,
// with the virtual screen's share in it, may not.
Waited WaitThere(Session& window, const std::string& toThere, const std::string& shot)
{
    constexpr int kWaitMs = 10000;
    Waited w;
    w.quick = window.RunInWindow(toThere + "after 500 screenshot \"{shots}/" + shot + "\"\nquit\n");
    w.waited = window.RunInWindow(toThere + "after 500 wakes\nafter " + std::to_string(kWaitMs) +
                                  " screenshot \"{shots}/" + shot + "_waited\"\nwakes\nquit\n");
    for (const session::Result* r : {&w.quick, &w.waited}) {
        EXPECT_EQ(r->exitCode, 0) << r->err;
        EXPECT_EQ(r->unexpected, std::vector<std::string>{});
    }
    // Both stopped there, drawn.
    EXPECT_TRUE(window.Shot(shot).Loaded() && window.Shot(shot + "_waited").Loaded());
    EXPECT_EQ(w.waited.wakes.size(), 2u);
    if (w.waited.wakes.size() == 2) {
        EXPECT_LT(w.waited.wakes[1] - w.waited.wakes[0], 20 * kWaitMs / 1000);
    }
    // A generous bound: a pump that keeps drawing takes most of a core.
    const double extra = w.waited.cpuSeconds - w.quick.cpuSeconds;
    EXPECT_LT(extra, 0.15 * kWaitMs / 1000.0)
        << w.quick.cpuSeconds << " s, then " << w.waited.cpuSeconds << " s";
    return w;
}

// The game waits for the call instead of drawing its hidden view as fast
// as it can.
TEST(Sessions, AWaitingCallPlayPaneLeavesTheProcessorIdleInTheRealWindow)
{
    ASSERT_EQ(Session::WindowMissing(), "");
    Session window("window_pane_cpu");
    window.SetEnvironment("PLATFORM_SEED", kSeed);
    WaitThere(window, kToTheFirstPane, "pane");
    ASSERT_TRUE(window.Shot("pane_waited").Loaded());
    EXPECT_GT(window.Shot("pane_waited").Colours(0, 20, 350, 430), 6);
}

// The toss waits for the person's answer in its dialog instead of looking
// at an empty queue on and on.
TEST(Sessions, AWaitingCoinTossDialogLeavesTheProcessorIdleInTheRealWindow)
{
    ASSERT_EQ(Session::WindowMissing(), "");
    Session window("window_toss_cpu");
    window.SetEnvironment("PLATFORM_SEED", kSeed);
    Waited w = WaitThere(window, kToTheTossDialog, "toss");
    // It stood at the winner's choice: the toss went no further.
    ASSERT_FALSE(w.waited.boxes.empty());
    EXPECT_EQ(w.waited.boxes.back(), "Home Wins | Osterby St won the toss.");
}

// A window manager's close at the Call Play pane, from outside the program
// (WM_DELETE_WINDOW, once the pane has been drawn), ends it as the game's
// own close does: exit status 0 and the settings written.
TEST(Sessions, AWindowManagersCloseAtAPaneEndsTheProgramInTheRealWindow)
{
#ifndef WM_CLOSE_PROGRAM
    FAIL() << "no X11 library to build the window manager's close (Debian package libx11-dev, which "
              "libsdl2-dev brings; then build again)";
#else
    ASSERT_EQ(Session::WindowMissing(), "");
    Session window("window_close");
    window.SetEnvironment("PLATFORM_SEED", kSeed);
    window.SetSetting("ControlRoom", "ExhibitionActionWnd3", "NOT_A_PANEL");
    window.SetWindowCompanion({WM_CLOSE_PROGRAM, (window.Shots() / "pane.png").string()});
    const session::Result r = window.RunInWindow(
        kToTheFirstPane + "after 500 screenshot \"{shots}/pane\"\nafter 600000 move 1 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_TRUE(window.Shot("pane").Loaded());
    const std::string ini = session::Unix(session::ReadFiles(window.Data()).at("redavira.ini"));
    EXPECT_NE(ini.find("ExhibitionActionWnd3=QUICK_CAMERA\n"), std::string::npos) << ini;
#endif
}

// Keys a person presses in the real window, as real X input: Alt+H on the
// title presses its Help button; the box shows its focused OK, Tab keeps
// the focus on the box's only button and Space presses it; a second Help is
// closed with Escape; the title's Quit by the mouse.
TEST(Sessions, KeysAnswerABoxAndPressTheTitlesButtonsInTheRealWindow)
{
    ASSERT_EQ(Session::HandsMissing(), "");
    Session s("window_keys");
    s.ExpectBox("Help");
    s.SetHands(R"(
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
    session::Result r = s.RunInWindow(R"(
on "Help" screenshot "{shots}/box{n}"
when "CW20DialogClass" screenshot "{shots}/title"
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.boxes, (std::vector<std::string>{"Help | Help Goes Here.", "Help | Help Goes Here."}));
}

// A box in the real window writes its line to the debug output: on standard
// error with PLATFORM_DEBUG=1 (where the window sessions read the boxes),
// and nowhere without it, so a person playing meets the box on the screen
// only. The title's Help, by its key, shows the box either way.
TEST(Sessions, ABoxIsWrittenToTheTerminalOnlyWithTheDebugOutputInTheRealWindow)
{
    ASSERT_EQ(Session::WindowMissing(), "");
    const struct {
        const char* debug;
        std::vector<std::string> boxes;
    } cases[] = {{"1", {"Help | Help Goes Here."}}, {"0", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("PLATFORM_DEBUG=") + c.debug);
        Session s(std::string("window_box_debug") + c.debug);
        s.ExpectBox("Help");
        s.SetEnvironment("PLATFORM_DEBUG", c.debug);
        const session::Result r = s.RunInWindow(R"(
on "Help" screenshot "{shots}/box"
when "&Help" move 600 470
after 1000 key H alt
after 1500 answer box "Help" IDOK
after 1000 click 539 401
)");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        EXPECT_TRUE(s.Shot("box").Loaded());
        EXPECT_EQ(r.boxes, c.boxes);
        EXPECT_EQ(r.err.find("MessageBox") != std::string::npos, !c.boxes.empty()) << r.err;
    }
}

// With another window active, a person's one click on "Game" activates the
// program's window and presses the button, as on the desktops the game
// imitates; the click was lost, so a double-click on a play view only
// selected it. A click-to-focus window manager's grab stands in for the
// window manager.
TEST(Sessions, TheClickThatActivatesTheWindowPressesWhatItHitsInTheRealWindow)
{
#ifndef FOCUS_CLICK_PROGRAM
    FAIL() << "no X11 library to build the window manager's focus (Debian package libx11-dev, which "
              "libsdl2-dev brings; then build again)";
#else
    ASSERT_EQ(Session::HandsMissing(), "");
    Session s("window_focus_click");
    s.SetHands(R"(
waitfor "{shots}/title.png"
sleep 1
')" FOCUS_CLICK_PROGRAM R"(' "$WINDOW" "{shots}/inactive" &
waitfor "{shots}/inactive"
press 539 192
waitfor "{shots}/setup.png"
sleep 1
press 587 444
sleep 2
press 539 401
)");
    const session::Result r = s.RunInWindow(R"(
when "&Help" screenshot "{shots}/title"
when "CC20ComboBox" screenshot "{shots}/setup"
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(s.Shots() / "inactive"));
    EXPECT_TRUE(s.Shot("setup").Loaded());
#endif
}

// Title, "Season": a new season built (teams, weeks, schedule), saved,
// the season screen left with Cancel and the title's Quit. The window run
// saves the very season the headless one does.
TEST(Sessions, SeasonInTheRealWindowShowsWhatTheHeadlessScreenHoldsAndSavesTheSameSeason)
{
    ASSERT_EQ(Session::WindowMissing(), "");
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

// A word of a stored file, little-endian.
int32_t WordOf(const std::string& bytes, size_t offset)
{
    uint32_t w = 0;
    for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i)
        w |= uint32_t(uint8_t(bytes[offset + i])) << (8 * i);
    return int32_t(w);
}

// Spin arrows pressed in the window by real X input, as a person does: a
// short press moves one step, whatever it raises: the first change of the
// season's Weeks asks about the built schedule 150 ms after the step, under
// a press of 180 ms (the box is answered a second later). The other short
// presses take 80 ms, the low end of a person's press, which leaves the X
// server and xdotool time to be late on a busy machine before the repeat's
// 200 ms delay is up. A press held a second repeats. What the spins came to is
// read from the files their screens save.
TEST(Sessions, SpinArrowsPressedByAPersonInTheRealWindowStepOnceOrRepeatWhenHeld)
{
    ASSERT_EQ(Session::HandsMissing(), "");
    Session window("window_spins");
    window.ExpectBox("Changing Season Length");
    window.SetHands(R"(
waitfor "{shots}/ready.png"
press 614 94 0.18    # Weeks up: 9; the box about the built schedule comes while it is held
sleep 1
press 278 270 0.08   # its OK
press 614 107 0.08   # Weeks down three times: 6
press 614 107 0.08
press 614 107 0.08
press 72 466 0.08    # Save the season
press 231 466 0.08   # Options
sleep 3
press 222 66 0.08    # Quarter Length down: 14
press 222 88 0.08    # Time Outs up: 4
press 530 286 0.08   # the long gains' yards down: 9
press 222 130 1      # Play Clock held down: repeats
press 72 444 0.08    # Save the options
press 587 444 0.08   # Cancel, back to the season
sleep 3
press 587 466 0.08   # Cancel, back to the title
sleep 3
press 539 401 0.08   # Quit
)");
    const session::Result r = window.RunInWindow(R"(
when "&Help" move 600 470
after 1000 click 539 234
after 1500 screenshot "{shots}/ready"
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_TRUE(session::BoxMatches("Changing Season Length", r.boxes[0]));
    const session::Files files = session::ReadFiles(window.Data());
    ASSERT_TRUE(files.count("season.bin") && files.count("seasopt.bin"));
    EXPECT_EQ(WordOf(files.at("season.bin"), 4), 6);  // the weeks
    const std::string& options = files.at("seasopt.bin");
    EXPECT_EQ(WordOf(options, 0), 14);
    EXPECT_EQ(WordOf(options, 4), 4);
    EXPECT_EQ(WordOf(options, 188), 9);
    // Held a second: the delay, then steps every 25 ms (fewer on a loaded
    // machine), down to no less than the range's 5.
    EXPECT_LT(WordOf(options, 8), 39);
    EXPECT_GE(WordOf(options, 8), 5);
}

// The display going away while a dialog of the program waits (the team
// editor's player, in its own loop) ends the program at once, saying why;
// it used to run on at full speed for ever, deaf to SIGTERM.
TEST(Sessions, TheProgramInTheRealWindowEndsWhenItsDisplayGoesAway)
{
    ASSERT_EQ(Session::HandsMissing(), "");
    Session window("window_display_lost");
    window.SetHands(R"(
waitfor "{shots}/ready.png"
xdotool mousemove --window "$WINDOW" 100 160 click --repeat 2 --delay 80 1   # a player, double-clicked
sleep 2
# The virtual screen is xvfb-run's other child.
runner=$(ps -o ppid= -p "$PPID" | tr -d ' ')
kill $(ps -o pid= -o comm= --ppid "$runner" | awk '$2 == "Xvfb" { print $1 }')
)");
    const session::Result r = window.RunInWindow(R"(
when "&Help" move 600 470
after 1000 click 539 318
after 1500 screenshot "{shots}/ready"
)",
                                                 {}, 60);
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("The connection to the display"), std::string::npos) << r.err;
}

}  // namespace
