// Whole games of the real program: an exhibition a person coaches with the
// mouse against the computer, from the title back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Picture;
using session::Session;

using session::Area;
using session::Differences;
using session::Repeat;
using session::ShotLines;
using session::Unix;
using session::WatchedToTheEnd;
using namespace session::room;

// Lines that take a spin edit of the options from 15 down to `minutes`: its
// lower arrow at (x, 65), once for each minute less.
std::string ShortQuarters(int x, int minutes)
{
    return Repeat("after 50 click " + std::to_string(x) + " 65", 15 - minutes) + "after 300 move 320 240\n";
}

// From the score bar: the command bar and its "leave" button. A game that
// is over leaves without asking to save it.
const std::string kLeaveTheRoom =
    "click 10 464\n"
    "after 300 screenshot \"{shots}/command_bar\"\n"
    "click 67 464\n";

// The boxes of a toss the computer answers for a side, and the touchdowns.
constexpr const char* kGameBoxes[] = {
    "Visitor Calls Coin in air", "Coin Toss Result",       "Visitor Wins",    "Home Wins",
    "Visitor Will Receive",      "Home Team Will Receive", "Coin Toss Recap", "TOUCHDOWN!"};

// The set-up's visitor team box and the home side's boxes.
constexpr Area kVisitorTeam{416, 62, 610, 84};
// The home side's playbook and coach, which follow its team; below its
// Team box, which shows the focus (its choice highlighted) when the screen
// opens and gives it up to the visitor's list.
constexpr Area kHomeSide{120, 90, 320, 150};

// An exhibition as a person plays it: "GAME", another visitor chosen in its
// list, quarters of three minutes in the options, "GO!", the coin toss answered
// in its dialogs, every play of the home side called in the Call Play pane
// (the first with a view and "CALL PLAY", the others by a double click on a
// view), four quarters watched to the end, the room left without saving, the
// set-up cancelled and "QUIT" on the title.
TEST(Sessions, AnExhibitionCoachedWithTheMousePlaysFourQuartersAndReturnsToTheTitle)
{
    Session s("game");
    const session::Files before = session::ReadFiles(s.Data());
    constexpr int kWatch = 120;  // 5-second looks at the game: 10 minutes
    const std::string script =
        // The toss: the home side receives when it wins and defends the
        // north goal when it kicks.
        session::room::kTossRules +
        "at 2000 screenshot \"{shots}/title\"\n"
        "click 539 192\n"
        "after 500 screenshot \"{shots}/setup\"\n"
        "click 616 73\n"
        "after 300 click 500 130\n"
        "after 300 screenshot \"{shots}/setup_changed\"\n"
        "click 243 444\n"
        "after 500 screenshot \"{shots}/options\"\n" +
        ShortQuarters(238, 3) +
        "screenshot \"{shots}/options_changed\"\n"
        "click 243 444\n"
        "after 500 click 71 444\n"
        "when \"Call * Play\" move 320 240\n"
        "after 300 screenshot \"{shots}/pane\"\n"
        "click control 1251 in \"Call * Play\"\n"
        "after 300 screenshot \"{shots}/pane_chosen\"\n"
        "click control 3008 in \"Call * Play\"\n"
        // The rules come once the pane has gone with the first call.
        "after 500 move 320 240\n"
        "on \"Call * Play\" screenshot \"{shots}/call{n}\"\n"
        "on \"Call * Play\" click control 1250 in \"Call * Play\" double\n" +
        ShotLines("watch", kWatch, 5000) + kLeaveTheRoom +
        "after 1000 screenshot \"{shots}/setup_again\"\n"
        "click 587 444\n"
        "after 1000 screenshot \"{shots}/title_again\"\n"
        "click 539 401\n";
    for (const char* box : kGameBoxes) s.ExpectBox(box);
    session::Result r = s.Run(script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});

    // The toss was told in its boxes, the visitor's call first; the game was
    // over, so leaving asked nothing (an unanswered box would be unexpected).
    ASSERT_GE(r.boxes.size(), 4u);
    EXPECT_EQ(r.boxes.front().rfind("Visitor Calls Coin in air | ", 0), 0u) << r.boxes.front();
    EXPECT_NE(r.boxes.back(), "Save ? | Save the game in progress?");
    // The home side's part of the toss came from its dialogs: the north goal
    // when it kicked, or its own choice to receive (no box for it) when it
    // won.
    auto told = [&](const std::string& start) {
        return std::any_of(r.boxes.begin(), r.boxes.end(),
                           [&](const std::string& b) { return b.rfind(start, 0) == 0; });
    };
    auto recap = std::find_if(r.boxes.begin(), r.boxes.end(),
                              [](const std::string& b) { return b.rfind("Coin Toss Recap | ", 0) == 0; });
    ASSERT_NE(recap, r.boxes.end());
    const bool kickedNorth = recap->ends_with(" will defend the North goal");
    EXPECT_TRUE(kickedNorth || (told("Home Wins | ") && !told("Home Team Will Receive | "))) << *recap;

    // The visitor's list chose another team (with its own playbook and
    // coach); the home side stayed. The quarter length went down to 1.
    const Picture setup = s.Shot("setup"), changed = s.Shot("setup_changed");
    ASSERT_TRUE(setup.Loaded() && changed.Loaded());
    EXPECT_GT(Differences(setup, changed, kVisitorTeam), 100);
    EXPECT_EQ(Differences(setup, changed, kHomeSide), 0);
    const Picture options = s.Shot("options"), shorter = s.Shot("options_changed");
    ASSERT_TRUE(options.Loaded() && shorter.Loaded());
    EXPECT_GT(options.Differences(shorter, 180, 44, 236, 72), 20);
    // (Above the buttons, the first of which shows the focus the spin took.)
    EXPECT_EQ(options.Differences(shorter, 0, 80, 640, 430), 0);

    // The pane with its play views, then the second one chosen.
    const Picture pane = s.Shot("pane"), chosen = s.Shot("pane_chosen");
    ASSERT_TRUE(pane.Loaded() && chosen.Loaded());
    EXPECT_GT(pane.Colours(0, 0, 174, 402), 4);
    EXPECT_GT(pane.Differences(chosen), 0);

    // Every later snap of the home side was called in the pane (the game
    // waits for the call, so a game that reached its end had them all): a
    // game of three-minute quarters has some 30.
    int calls = 0;
    while (s.Shot("call" + std::to_string(calls + 1)).Loaded()) ++calls;
    EXPECT_GT(calls, 20);

    const std::vector<Picture> watch = WatchedToTheEnd(s, kWatch, 1);
    ASSERT_EQ(watch.size(), size_t(kWatch));
    const Picture& last = watch.back();

    // The command bar took the score bar's place; leaving brought back the
    // set-up as it was, and cancelling it the title.
    const Picture bar = s.Shot("command_bar");
    ASSERT_TRUE(bar.Loaded());
    EXPECT_GT(Differences(last, bar, kScoreBar), 1000);
    const Picture again = s.Shot("setup_again"), title = s.Shot("title"), titleAgain = s.Shot("title_again");
    ASSERT_TRUE(again.Loaded() && title.Loaded() && titleAgain.Loaded());
    // (Above the buttons: the keyboard is back on GO!, which started the game.
    // The visitor's team box kept the keys after its pick: its caret is left
    // out.)
    EXPECT_EQ(changed.Differences(again, 0, 0, 640, 430) - changed.Differences(again, 414, 60, 422, 86), 0);
    EXPECT_EQ(title.Differences(titleAgain, 460, 170, 630, 460), 0);

    // The game writes nothing: the settings written at the end (the window
    // places, unchanged) keep the file's bytes, line ends and all; the
    // options were applied, not saved.
    const session::Files after = session::ReadFiles(s.Data());
    EXPECT_EQ(session::Changes(before, after), std::vector<std::string>{});
    EXPECT_EQ(Unix(after.at("redavira.ini")), Unix(before.at("redavira.ini")));
}

// A script that ends while the game waits for a person's call: the program
// cannot get the call and says so, ending with a failure status instead of
// waiting for ever on the control room's timers.
TEST(Sessions, AScriptThatEndsAtAWaitingPaneEndsTheRunWithAMessage)
{
    Session s("script_ends");
    for (const char* box : kGameBoxes) s.ExpectBox(box);
    session::Result r = s.Run(session::room::kTossRules +
                                  "at 2000 click 539 192\n"
                                  "after 500 click 71 444\n"
                                  "when \"Call * Play\" move 320 240\n"
                                  "after 300 screenshot \"{shots}/pane\"\n",
                              {}, 60);
    const Picture pane = s.Shot("pane");
    ASSERT_TRUE(pane.Loaded());
    EXPECT_GT(pane.Colours(0, 0, 174, 402), 4);  // the pane's play views
    EXPECT_EQ(r.exitCode, 97) << r.err;
    EXPECT_NE(r.err.find("the script has ended and the program still waits for input"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
}

// The title's demo left alone for fifteen minutes keeps coming back to the
// title: its touchdown boxes close by themselves. An answer held back for the
// whole run keeps a box that waits for a person up, as nobody would answer
// it; fifteen plays a demo (four by default seldom reach a touchdown) bring
// touchdowns in. A person answering the box ends the demo, as a key does.
TEST(Sessions, TheDemoLeftAloneComesBackToTheTitleThroughItsTouchdowns)
{
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"alone", "at 900000 answer box \"Score\" IDOK\nafter 1000 quit\n"},
        {"answered", "when \"Score\" move 1 1\nafter 500 key RETURN\nafter 3000 quit\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(std::string("demo_") + c.name);
        s.SetSetting("Demo", "DemoMode", "1");
        s.SetSetting("Demo", "numplays", "15");
        // A seed whose first demo scores: the answered case needs its box.
        s.SetEnvironment("PLATFORM_SEED", "2");
        s.ExpectBox("Score");
        const session::Result r = s.Run("on \"&Help\" screenshot \"{shots}/title{n}\"\n" + c.script, {}, 240);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        int titles = 0;
        while (s.Shot("title" + std::to_string(titles + 1)).Loaded()) ++titles;
        ASSERT_FALSE(r.boxes.empty());
        for (const std::string& box : r.boxes) EXPECT_EQ(box.rfind("Score | ", 0), 0u) << box;
        if (std::string(c.name) == "alone") {
            // About four minutes a demo of fifteen plays: the touchdowns held
            // up none of them.
            EXPECT_GE(r.boxes.size(), 2u);
            EXPECT_GE(titles, 4);
        } else {
            // The title is back at once after the first touchdown's answer.
            EXPECT_EQ(r.boxes.size(), 1u);
            EXPECT_EQ(titles, 2);
        }
    }
}

// A game of the home side on the mouse, to its first Call Play pane (the
// seed makes the home side win the toss and receive), then `rest`; the run
// must end cleanly.
void RunFromTheFirstPane(Session& s, const std::string& before, const std::string& rest)
{
    s.SetEnvironment("PLATFORM_SEED", "1");
    for (const char* box : kTossBoxes) s.ExpectBox(box);
    const session::Result r = s.Run(kTossRules + before +
                                        "at 2000 click 539 192\n"
                                        "after 500 click 71 444\n"
                                        "when \"Call * Play\" move 600 470\n" +
                                        rest,
                                    {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
}

// Space at a Call Play pane, a key the pane does not use, leaves its tab as
// it was: the Call Play pane stays up, its views unchanged.
TEST(Sessions, SpaceAtACallPlayPaneKeepsItsTab)
{
    Session s("pane_space");
    RunFromTheFirstPane(s, "",
                        "after 300 screenshot \"{shots}/pane\"\n"
                        "key SPACE\n"
                        "after 300 screenshot \"{shots}/pane_space\"\n"
                        "quit\n");
    const Picture pane = s.Shot("pane"), after = s.Shot("pane_space");
    ASSERT_TRUE(pane.Loaded() && after.Loaded());
    EXPECT_GT(pane.Colours(0, 24, 350, 426), 4);  // the play views
    EXPECT_EQ(after.Differences(pane), 0);
}

// The opening kickoff asks the home side's person (on the keyboard, as the
// set-up has it) for a play of their part in it: a kickoff when the visitor
// elects to receive, a return when the home side wins and receives. The
// toss is answered in its dialogs; the first view is double-clicked; the
// next pane asks for the side's role's plays.
TEST(Sessions, AKickoffAsksAPersonForTheirPartInIt)
{
    const struct {
        const char* name;
        const char* seed;
        const char* toss;  // the box that tells who receives
        const char* first;
        const char* next;
    } cases[] = {{"kicking", "5", "Visitor Will Receive | ", "Call Kickoff Play", "Call Defensive Play"},
                 {"receiving", "1", "Home Wins | ", "Call Kick Return Play", "Call Offensive Play"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(std::string("kickoff_") + c.name);
        s.SetEnvironment("PLATFORM_SEED", c.seed);
        for (const char* box : kTossBoxes) s.ExpectBox(box);
        // "GAME", "GO!", the first pane; the first view double-clicked.
        std::string script = kTossRules + "at 2000 " + session::Press(539, 192, 120) + "after 1000 " +
                             session::Press(71, 444, 120);
        script +=
            std::string("when \"") + c.first + "\" move 320 240\nafter 300 screenshot \"{shots}/pane\"\n";
        script += session::Press(87, 90, 120) + "after 50 " + session::Press(87, 90, 120) +
                  "after 500 screenshot \"{shots}/kickoff\"\n";
        script += std::string("when new \"") + c.next + "\" move 320 240\n";
        script += "after 300 screenshot \"{shots}/next\"\nquit\n";
        const session::Result r = s.Run(script, {}, 180);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        EXPECT_TRUE(std::any_of(r.boxes.begin(), r.boxes.end(),
                                [&](const std::string& b) { return b.rfind(c.toss, 0) == 0; }));
        const Picture pane = s.Shot("pane"), kickoff = s.Shot("kickoff"), next = s.Shot("next");
        ASSERT_TRUE(pane.Loaded() && kickoff.Loaded() && next.Loaded());
        EXPECT_GT(pane.Colours(0, 24, 350, 426), 4);          // a play in its view
        EXPECT_GT(kickoff.Differences(pane), 640 * 480 / 2);  // the pane went: the room plays
    }
}

// The bar a game was left with belongs to that game: the next opens with its
// score bar (score, clock, down) showing, not the command bar.
TEST(Sessions, ANewGameOpensWithTheScoreBarWhateverTheLastWasLeftWith)
{
    Session s("bar_again");
    RunFromTheFirstPane(s, "on \"Visitor Calls Coin in air\" screenshot \"{shots}/toss{n}\"\n",
                        "click control 1250 in \"Call * Play\" double\n"
                        "after 1500 click control 10067 in \"Control Room\"\n"
                        "after 300 screenshot \"{shots}/command_bar\"\n"
                        "click control 10001 in \"Control Room\"\n"
                        "after 300 answer box \"Save the game in progress?\" IDNO\n"
                        "after 1500 click 71 444\n"
                        "when \"Call * Play\" move 600 470\n"
                        "quit\n");
    const Picture first = s.Shot("toss1"), bar = s.Shot("command_bar"), second = s.Shot("toss2");
    ASSERT_TRUE(first.Loaded() && bar.Loaded() && second.Loaded());
    // The command bar was up when the first game was left.
    EXPECT_GT(Differences(bar, first, kScoreBar), 1000);
    // The second game's toss shows the score bar as the first's did.
    EXPECT_EQ(Differences(second, first, kScoreBar), 0);
}

// The game engine takes its seed from BRENNIC_SEED when it is set; the
// program itself has no setting for it. The platform's generator, which the
// coaches and the toss draw from, is seeded with the time, and a headless
// run's time is its virtual clock: the same script draws the same numbers.
class EngineSeed {
   public:
    explicit EngineSeed(const char* seed) { setenv("BRENNIC_SEED", seed, 1); }
    ~EngineSeed() { unsetenv("BRENNIC_SEED"); }
    EngineSeed(const EngineSeed&) = delete;
    EngineSeed& operator=(const EngineSeed&) = delete;
};

// An exhibition of two computer coaches: "GAME", the home side given to the
// computer, two-minute quarters, "GO!" and `looks` screenshots of the room
// 5 seconds apart; then the room is left and the program ended from the
// title, or, without `leave`, the program is simply ended.
session::Result ComputerExhibition(Session& s, int looks, bool leave)
{
    for (const char* box : kGameBoxes) s.ExpectBox(box);
    return s.Run(
        "at 2000 click 539 192\n"
        "after 500 click 55 228\n"
        "after 300 click 243 444\n" +
        ShortQuarters(238, 2) +
        "click 243 444\n"
        "after 500 click 71 444\n" +
        ShotLines("watch", looks, 5000) +
        (leave ? kLeaveTheRoom + "after 1000 click 587 444\nafter 1000 click 539 401\n" : "quit\n"));
}

// An onside kick the receivers take all the way back is a touchdown, however
// near the goal line the returner was when he crossed it: with these seeds a
// person's onside kick is recovered near midfield and returned, and the
// returner's position as rounded reads the goal line itself. The "TOUCHDOWN!"
// box comes, and once the person has called the next play the score bar
// shows the receivers' six points and their try.
TEST(Sessions, AnOnsideKickReturnedToTheGoalLineIsScored)
{
    EngineSeed seed("1164106");
    Session s("onside_return");
    s.SetEnvironment("PLATFORM_SEED", "147");
    for (const char* box : kTossBoxes) s.ExpectBox(box);
    s.ExpectBox("TOUCHDOWN!");
    const session::Result r = s.Run("on \"Coin Toss\" click control 1202 in \"Coin Toss\"\n"
                                    "on \"Choose Your Goal\" key SPACE\n"
                                    "at 2000 click 539 192\n"
                                    "after 500 click 71 444\n"
                                    "when \"Call * Play\" move 600 470\n"
                                    "after 300 click control 1252 in \"Call * Play\" double\n"
                                    "after 3000 screenshot \"{shots}/kick\"\n"
                                    "when new \"Call * Play\" move 600 470\n"
                                    "after 300 click control 1250 in \"Call * Play\" double\n"
                                    "after 1500 screenshot \"{shots}/after\"\n"
                                    "quit\n",
                                    {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_NE(std::find(r.boxes.begin(), r.boxes.end(), "Score | TOUCHDOWN!"), r.boxes.end());
    const Picture kick = s.Shot("kick"), after = s.Shot("after");
    ASSERT_TRUE(kick.Loaded() && after.Loaded());
    constexpr Area kVisitorScore{210, 452, 246, 476}, kDown{548, 452, 594, 476};
    EXPECT_GT(Differences(after, kick, kVisitorScore), 5) << "the receivers' score";
    EXPECT_GT(Differences(after, kick, kDown), 20) << "their try";
}

// The score bar's possession mark follows the ball. Two computer coaches
// play, so no Call Play pane covers the bar between plays: once the opening
// kickoff is over (the down reads other than "Kick") the mark moves from the
// kickers' name to the receivers' within a second, not after the receivers'
// first play.
TEST(Sessions, TheScoreBarMarksTheReceiversOnceTheKickoffIsOver)
{
    constexpr int kLooks = 70;
    Session s("possession_mark");
    for (const char* box : kGameBoxes) s.ExpectBox(box);
    const session::Result r =
        s.Run("at 2000 " + session::Press(539, 192, 120) + "after 500 " + session::Press(55, 228, 120) +
              "after 500 " + session::Press(71, 444, 120) + ShotLines("look", kLooks, 400) + "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    // The side the mark stands at: 0 the visitor (left), 1 home, -1 none or both.
    constexpr Area kVisitorMark{26, 452, 38, 476}, kHomeMark{286, 452, 296, 476}, kDown{548, 452, 594, 476};
    constexpr uint32_t kYellow = 0xFFFF00;
    std::vector<Picture> looks;
    std::vector<int> marks;
    for (int k = 1; k <= kLooks; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "look%02d", k);
        looks.push_back(s.Shot(name));
        ASSERT_TRUE(looks.back().Loaded()) << name;
        const bool visitor = session::PixelsOf(looks.back(), kVisitorMark, kYellow) > 5;
        const bool home = session::PixelsOf(looks.back(), kHomeMark, kYellow) > 5;
        marks.push_back(visitor == home ? -1 : home ? 1 : 0);
    }
    ASSERT_NE(marks.front(), -1);
    size_t over = 1;
    while (over < looks.size() && Differences(looks[over], looks.front(), kDown) == 0) ++over;
    ASSERT_LT(over + 3, looks.size()) << "the kickoff never ended";
    EXPECT_EQ(marks[over + 3], 1 - marks.front()) << "look " << over + 4;
}

TEST(Sessions, TwoComputerCoachesInTheControlRoomPlayTheSameGameFromTheSameSeed)
{
    constexpr int kLooks = 70;  // a game of two-minute quarters ends within 300 seconds
    std::vector<Picture> games[2];
    {
        EngineSeed seed("20261215");
        for (std::vector<Picture>& watch : games) {
            Session s("room");
            session::Result r = ComputerExhibition(s, kLooks, true);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.unexpected, std::vector<std::string>{});
            ASSERT_FALSE(r.boxes.empty());
            EXPECT_EQ(r.boxes.front().rfind("Visitor Calls Coin in air | ", 0), 0u) << r.boxes.front();
            EXPECT_NE(r.boxes.back(), "Save ? | Save the game in progress?");
            watch = WatchedToTheEnd(s, kLooks, 1);
            ASSERT_EQ(watch.size(), size_t(kLooks));
        }
    }
    // The same game look by look, to the same final score bar.
    for (int k = 0; k < kLooks; ++k) EXPECT_EQ(games[0][size_t(k)].Differences(games[1][size_t(k)]), 0) << k;
    EXPECT_EQ(Differences(games[0].back(), games[1].back(), kScoreBar), 0);

    // Another seed plays another game.
    EngineSeed other("7");
    Session s("room_other");
    session::Result r = ComputerExhibition(s, 12, false);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    int different = 0;
    for (int k = 1; k <= 12; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "watch%02d", k);
        different += Differences(s.Shot(name), games[0][size_t(k - 1)], kGameView) > 0;
    }
    EXPECT_GT(different, 6);
}

// Without the score board's font (its file missing or damaged) the score bar
// draws a stand-in face narrow enough for the clock, the down and the
// quarter to keep their places; and start-up writes no font file into the
// data folder, so a folder that cannot be written loses nothing.
TEST(Sessions, WithoutTheScoreBoardFontTheScoreBarStaysReadable)
{
    Session s("nofont");
    std::filesystem::remove(s.Data() / "scorebrd.ttf");
    session::Result r = ComputerExhibition(s, 2, false);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture room = s.Shot("watch02");
    ASSERT_TRUE(room.Loaded());
    constexpr uint32_t kYellow = 0xFFFF00;
    EXPECT_GT(session::PixelsOf(room, kClock, kYellow), 20);
    EXPECT_GT(session::PixelsOf(room, kQuarter, kYellow), 20);
    // The clock ends before the down begins.
    EXPECT_EQ(session::PixelsOf(room, Area{543, 452, 548, 476}, kYellow), 0);
    EXPECT_FALSE(std::filesystem::exists(s.Data() / "scorebrd.fot"));
}

// The week's games of a season in their tiles: "SEASON", its teams cut to
// two ("Remove All", two teams added), one week, a schedule built, one-minute
// quarters in the season's options, "SIM GAMES" and `looks` screenshots 10
// seconds apart; then the week's games closed (its one game played, the
// season says it is over), the season and the program closed. A tile's
// touchdowns show in its score, in no box that would stop the week. With
// `minutes` the quarters are that long, and the looks `every` ms apart.
session::Result WeekInTiles(Session& s, int looks, int minutes = 1, int every = 10000)
{
    s.ExpectBox("Season Over");
    return s.Run(
        "at 2000 click 539 234\n"
        "after 1500 click 539 440\n"
        "after 500 click 280 233\n"
        "after 200 click 120 68\n"
        "after 100 click 280 113\n"
        "after 200 click 120 68\n"
        "after 100 click 280 113\n"
        "after 300 screenshot \"{shots}/season_teams\"\n"
        "click 500 458\n" +
        Repeat("after 50 click 613 106", 7) +
        "after 300 click 72 440\n"
        "after 800 screenshot \"{shots}/season\"\n"
        "click 243 466\n" +
        ShortQuarters(222, minutes) +
        "click 243 444\n"
        "after 500 click 243 440\n" +
        ShotLines("tile", looks, every) +
        "click 572 450\n"
        "answer box \"Save changes to the season?\" IDNO\n"
        "after 1000 click 583 466\n"
        "after 1000 click 539 401\n");
}

TEST(Sessions, TwoComputerCoachesInAWeekTilePlayTheSameGameFromTheSameSeed)
{
    constexpr int kLooks = 24;  // a game of one-minute quarters ends within 200 seconds
    constexpr Area kTile{20, 20, 280, 120};
    std::vector<Picture> weeks[2];
    {
        EngineSeed seed("20261215");
        for (std::vector<Picture>& tiles : weeks) {
            Session s("tile");
            const session::Files before = session::ReadFiles(s.Data());
            session::Result r = WeekInTiles(s, kLooks);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.unexpected, std::vector<std::string>{});
            // One game in the season's grid: its two rows drawn, the rest empty.
            const Picture season = s.Shot("season");
            ASSERT_TRUE(season.Loaded());
            EXPECT_GT(season.Colours(40, 56, 460, 130), 6);
            EXPECT_LE(season.Colours(100, 140, 180, 400), 2);
            for (int k = 1; k <= kLooks; ++k) {
                char name[32];
                std::snprintf(name, sizeof name, "tile%02d", k);
                tiles.push_back(s.Shot(name));
                ASSERT_TRUE(tiles.back().Loaded()) << name;
            }
            // The tile's clock and scores moved, and the game had ended
            // before the last looks.
            EXPECT_GT(Differences(tiles.front(), tiles[kLooks / 2], kTile), 0);
            EXPECT_EQ(Differences(tiles[kLooks - 2], tiles.back(), kTile), 0);
            EXPECT_GT(Differences(tiles.front(), tiles.back(), kTile), 0);
            // Nothing saved (the season's question answered No): the season
            // and its options stay as they were.
            const session::Files after = session::ReadFiles(s.Data());
            EXPECT_EQ(session::Changes(before, after), std::vector<std::string>{});
            EXPECT_EQ(Unix(after.at("redavira.ini")), Unix(before.at("redavira.ini")));
        }
    }
    for (int k = 0; k < kLooks; ++k)
        EXPECT_EQ(Differences(weeks[0][size_t(k)], weeks[1][size_t(k)], kTile), 0) << k;

    EngineSeed other("7");
    Session s("tile_other");
    session::Result r = WeekInTiles(s, kLooks);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    int different = 0;
    for (int k = 1; k <= kLooks; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "tile%02d", k);
        different += Differences(s.Shot(name), weeks[0][size_t(k - 1)], kTile) > 0;
    }
    // Another game to the same final score is no surprise in four minutes of
    // play; its looks on the way differ.
    EXPECT_GT(different, 3);
}

// A week's game in its tile with the quarters a player gets (15 minutes)
// scores, and no "TOUCHDOWN!" or "Safety!" box stops the week: the tile's
// score shows it (a box would be unexpected). The game has ended by the
// last looks, and the tile shows more than its first picture did.
TEST(Sessions, AWeeksTilesScoreWithoutStoppingTheWeekForABox)
{
    EngineSeed seed("20261215");
    Session s("tile_scores");
    constexpr int kLooks = 30;  // five minutes apart: a game of 15-minute quarters ends within two hours
    const session::Result r = WeekInTiles(s, kLooks, 15, 300000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    constexpr Area kTile{20, 20, 280, 120};
    const Picture first = s.Shot("tile01"), last = s.Shot("tile" + std::to_string(kLooks));
    ASSERT_TRUE(first.Loaded() && last.Loaded());
    EXPECT_GT(Differences(first, last, kTile), 0);
}

}  // namespace
