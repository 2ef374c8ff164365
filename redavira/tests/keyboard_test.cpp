// The game with the keyboard alone: a person's side coached without the
// mouse, the panes' keys, and where the focus can be seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Area;
using session::Picture;
using session::Session;

// Keys from the title to the first Call Play pane of the home side (the
// person's, on the mouse controller by default): Return presses the title's
// GAME, seven Shift+Tabs lead from the set-up's first box back to GO!, and
// the coin toss's dialogs take Return on their first button (the seed makes
// the home side win and kick).
const std::string kKeysToTheFirstPane =
    "on \"Coin Toss\" key RETURN\n"
    "on \"Choose Your Goal\" key RETURN\n"
    "at 2000 key RETURN\n"
    "after 500 screenshot \"{shots}/setup\"\n" +
    session::Repeat("key TAB shift", 7) +
    "key RETURN\n"
    "when \"Call * Play\" move 1 1\n";

// On to the pane of the first snap: the opening kickoff's pane (the home
// side receives, with the seed these sessions take) offers only its kick
// return, and Return calls it.
const std::string kKeysToTheFirstSnapPane = kKeysToTheFirstPane +
                                            "after 300 key RETURN\n"
                                            "when new \"Call * Play\" move 1 1\n";

// Where the six views of the home side's pane stand on the screen (the pane
// 24 pixels under the frame's tabs; three views down a column, 174 x 134).
Area ViewArea(int k)
{
    const int x = (k / 3) * 176, y = 24 + (k % 3) * 134;
    return Area{x, y, x + 174, y + 134};
}

// The white of the focus frame inside a view's edge.
int FocusPixels(const Picture& p, int k)
{
    const Area v = ViewArea(k);
    return session::PixelsOf(p, Area{v.x0 + 2, v.y0 + 2, v.x0 + 4, v.y1 - 2}, 0xFFFFFF);
}

// A person who has no mouse calls the plays of the home side: the pane
// takes the keyboard when it shows, the arrows move the marked play through
// the views (a frame shows which has the focus), Tab goes round the pane,
// and Return, the letter C and Alt+C call. The game goes on from call to
// call, with no click anywhere in the script.
TEST(Sessions, APersonCallsThePlaysWithTheKeyboardAlone)
{
    Session s("keys_calls");
    s.SetEnvironment("PLATFORM_SEED", "1");
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    const std::string script = kKeysToTheFirstSnapPane +
                               "after 300 screenshot \"{shots}/pane\"\n"
                               "key DOWN\n"
                               "after 300 screenshot \"{shots}/down\"\n"
                               "key RIGHT\n"
                               "after 300 screenshot \"{shots}/right\"\n"
                               "key TAB\n"
                               "after 300 screenshot \"{shots}/tab\"\n"
                               "key TAB shift\n"
                               "after 300 screenshot \"{shots}/back\"\n"
                               "key RETURN\n"
                               "after 500 move 2 2\n"
                               "when \"Call * Play\" move 2 2\n"
                               "after 300 screenshot \"{shots}/second\"\n"
                               "key C alt\n"
                               "after 500 move 3 3\n"
                               "when \"Call * Play\" move 3 3\n"
                               "after 300 key C\n"
                               "after 500 move 4 4\n"
                               "on \"Call * Play\" key RETURN\n"
                               "on \"Call * Play\" screenshot \"{shots}/call{n}\"\n"
                               "after 45000 quit\n";
    ASSERT_EQ(script.find("click"), std::string::npos);
    const session::Result r = s.Run(script, {}, 200);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});

    const Picture pane = s.Shot("pane"), down = s.Shot("down"), right = s.Shot("right"), tab = s.Shot("tab"),
                  back = s.Shot("back"), second = s.Shot("second");
    ASSERT_TRUE(pane.Loaded() && down.Loaded() && right.Loaded() && tab.Loaded() && back.Loaded() &&
                second.Loaded());
    // The pane opened with the focus on its first view, which shows the
    // play "&Call Play" calls; Down took the mark and the focus to the
    // second play, Right to the view beside it.
    EXPECT_GT(FocusPixels(pane, 0), 100);
    EXPECT_LT(FocusPixels(pane, 1), 10);  // (a player or two may stand there)
    EXPECT_LT(FocusPixels(down, 0), 10);
    EXPECT_GT(FocusPixels(down, 1), 100);
    EXPECT_GT(Differences(pane, down, ViewArea(1)), 1000);  // marked as well
    EXPECT_GT(FocusPixels(right, 4), 100);
    EXPECT_LT(FocusPixels(right, 1), 10);
    // Tab left the views for the first filter box, Shift+Tab came back to
    // the marked one.
    EXPECT_LT(FocusPixels(tab, 4), 10);
    EXPECT_GT(Differences(tab, right, Area{370, 30, 460, 52}), 0);
    EXPECT_EQ(back.Differences(right), 0);

    // Return called, and the game went on to the next call, Alt+C and C
    // called too, then Return at every pane for three quarters of a minute.
    int calls = 0;
    while (s.Shot("call" + std::to_string(calls + 1)).Loaded()) ++calls;
    EXPECT_GE(calls, 3);
    EXPECT_GT(FocusPixels(second, 0) + FocusPixels(second, 1) + FocusPixels(second, 2) +
                  FocusPixels(second, 3) + FocusPixels(second, 4) + FocusPixels(second, 5),
              100);
}

// The pane's tabs by the keyboard: Ctrl+Tab brings the Roster, whose grid
// takes the focus and shows it; Return opens the selected player's
// attributes (the pane's default), Return again goes back; Ctrl+Shift+Tab
// returns to the Call Play pane, and Return there still calls.
TEST(Sessions, CtrlTabGoesThroughThePanesAndTheirKeysWork)
{
    Session s("keys_tabs");
    s.SetEnvironment("PLATFORM_SEED", "1");
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    const session::Result r = s.Run(kKeysToTheFirstPane +
                                        "after 300 screenshot \"{shots}/pane\"\n"
                                        "key TAB ctrl\n"
                                        "after 300 screenshot \"{shots}/roster\"\n"
                                        "key DOWN\n"
                                        "after 300 screenshot \"{shots}/roster_down\"\n"
                                        "key RETURN\n"
                                        "after 300 screenshot \"{shots}/attributes\"\n"
                                        "key RETURN\n"
                                        "after 300 screenshot \"{shots}/roster_again\"\n"
                                        "key TAB ctrl shift\n"
                                        "after 300 screenshot \"{shots}/pane_again\"\n"
                                        "key RETURN\n"
                                        "after 1500 screenshot \"{shots}/called\"\n"
                                        "quit\n",
                                    {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture pane = s.Shot("pane"), roster = s.Shot("roster"), down = s.Shot("roster_down"),
                  attributes = s.Shot("attributes"), again = s.Shot("roster_again"),
                  paneAgain = s.Shot("pane_again"), called = s.Shot("called");
    ASSERT_TRUE(pane.Loaded() && roster.Loaded() && down.Loaded() && attributes.Loaded() && again.Loaded() &&
                paneAgain.Loaded() && called.Loaded());
    const Area grid{0, 24, 640, 324};
    EXPECT_GT(Differences(pane, roster, grid), 10000);  // the roster took the pane's place
    EXPECT_GT(Differences(roster, down, grid), 100);    // Down moved the selected row
    EXPECT_GT(Differences(down, attributes, grid), 10000);
    EXPECT_EQ(Differences(down, again, grid), 0);  // back as it was, focus and all
    EXPECT_EQ(paneAgain.Differences(pane, 0, 24, 640, 430), 0);
    EXPECT_GT(Differences(paneAgain, called, Area{0, 24, 640, 430}), 10000);  // called: the pane went
}

// The focus on the game's picture buttons: the coin toss's (whose grey
// dotted rectangle vanished on their dark blue) and the customisation's
// uniform swatches, radio buttons that showed none, show a frame of white
// and black dots, and it goes with the focus.
TEST(Sessions, ThePictureButtonsShowTheFocus)
{
    Session s("keys_picture_buttons");
    s.SetEnvironment("PLATFORM_SEED", "1");
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    const session::Result toss = s.Run("at 2000 key RETURN\n" + session::Repeat("after 50 key TAB shift", 7) +
                                           "key RETURN\n"
                                           "when \"Coin Toss\" move 1 1\n"
                                           "after 300 screenshot \"{shots}/kick\"\n"
                                           "key TAB\n"
                                           "after 300 screenshot \"{shots}/receive\"\n"
                                           "quit\n",
                                       {}, 120);
    EXPECT_EQ(toss.exitCode, 0) << toss.err;
    // TEAMS, CUSTOMIZE; from the first field back to the swatches, then
    // Right to the next one.
    const session::Result custom = s.Run(
        "at 2000 click 539 318\n"
        "after 800 click control 1413 in \"CW20DialogClass\"\n"
        "after 800 move 1 1\n" +
            session::Repeat("key TAB shift", 8) +
            "after 300 screenshot \"{shots}/helmet\"\n"
            "key RIGHT\n"
            "after 300 screenshot \"{shots}/jersey\"\n"
            "quit\n",
        {}, 120);
    EXPECT_EQ(custom.exitCode, 0) << custom.err;
    const Picture kick = s.Shot("kick"), receive = s.Shot("receive"), helmet = s.Shot("helmet"),
                  jersey = s.Shot("jersey");
    ASSERT_TRUE(kick.Loaded() && receive.Loaded() && helmet.Loaded() && jersey.Loaded());
    constexpr Area kKick{140, 207, 236, 241}, kReceive{284, 207, 380, 241};
    constexpr Area kHelmet{200, 340, 273, 365}, kJersey{284, 340, 357, 365};
    EXPECT_GT(session::PixelsOf(kick, kKick, 0xFFFFFF), 60);
    EXPECT_EQ(session::PixelsOf(kick, kReceive, 0xFFFFFF), 0);
    EXPECT_EQ(session::PixelsOf(receive, kKick, 0xFFFFFF), 0);
    EXPECT_GT(session::PixelsOf(receive, kReceive, 0xFFFFFF), 60);
    EXPECT_GT(session::PixelsOf(helmet, kHelmet, 0xFFFFFF), 60);
    EXPECT_EQ(session::PixelsOf(helmet, kJersey, 0xFFFFFF), 0);
    EXPECT_EQ(session::PixelsOf(jersey, kHelmet, 0xFFFFFF), 0);
    EXPECT_GT(session::PixelsOf(jersey, kJersey, 0xFFFFFF), 60);
}

// The season grid, which has the keyboard when the season opens: Down moves
// the selected game, and the whole of its row stays highlighted (the keys
// left only its logo cell selected, so no game looked chosen) with the
// focus's dotted frame round it; Tab takes the focus, and the frame, away.
// Back on the grid, Right goes from cell to cell (nine times: the home
// team's controller), F2 opens the cell's list as a click does, and the
// keys choose MOUSE there: the game's home side is a person's.
TEST(Sessions, TheSeasonGridsKeysMoveTheHighlightedGameAndEditItsCells)
{
    Session s("keys_season_grid");
    const session::Result r = s.Run(
        "at 2000 click 539 234\n"
        "after 800 move 1 1\n"
        "after 100 screenshot \"{shots}/season\"\n"
        "key DOWN\n"
        "after 300 screenshot \"{shots}/down\"\n"
        "key TAB\n"
        "after 300 screenshot \"{shots}/tab\"\n"
        "key TAB shift\n" +
            session::Repeat("key RIGHT", 9) +
            "after 300 screenshot \"{shots}/cell\"\n"
            "key F2\n"
            "after 100 key F4\n"
            "after 100 key DOWN\n"
            "after 100 key DOWN\n"
            "after 100 key RETURN\n"
            "after 100 key TAB\n"
            "after 100 key TAB shift\n"
            "after 100 key TAB\n"
            "after 300 screenshot \"{shots}/set\"\n"
            "quit\n",
        {}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const Picture season = s.Shot("season"), down = s.Shot("down"), tab = s.Shot("tab"),
                  cell = s.Shot("cell"), set = s.Shot("set");
    ASSERT_TRUE(season.Loaded() && down.Loaded() && tab.Loaded() && cell.Loaded() && set.Loaded());
    // The grid's rows are two lines of 37 pixels from y 56; the controller
    // column is the last, from x 286.
    constexpr Area kRow0Controllers{300, 60, 440, 126}, kRow1Controllers{300, 134, 440, 200};
    constexpr uint32_t kNavy = 0x000080;
    EXPECT_GT(session::PixelsOf(season, kRow0Controllers, kNavy), 4000);
    EXPECT_GT(session::PixelsOf(down, kRow1Controllers, kNavy), 4000);
    EXPECT_EQ(session::PixelsOf(down, kRow0Controllers, kNavy), 0);
    const Area kFrameTop{40, 130, 440, 134};
    EXPECT_GT(session::PixelsOf(down, kFrameTop, 0xFFFFFF), 200);
    EXPECT_EQ(session::PixelsOf(tab, kFrameTop, 0xFFFFFF), 0);
    EXPECT_GT(session::PixelsOf(tab, kRow1Controllers, kNavy), 4000);  // still the selected game
    // The frame round the home team's controller alone; then its new name
    // there, the visitor's as it was.
    constexpr Area kVisitorController{290, 131, 440, 166}, kHomeController{290, 168, 440, 203};
    EXPECT_GT(session::PixelsOf(cell, Area{290, 168, 440, 171}, 0xFFFFFF), 100);
    EXPECT_EQ(session::PixelsOf(cell, kFrameTop, 0xFFFFFF), 0);
    EXPECT_EQ(Differences(set, tab, kVisitorController), 0);
    EXPECT_GT(Differences(set, tab, kHomeController), 20);
}

// A new schedule built from the keyboard: the Weeks spin one lower (its box
// answered OK drops the schedule), BUILD, and back to the grid. The first
// game is the selected one at once, so Right goes to its cells and F2
// opens the home team's controller list there, as after opening the
// season, with no Down needed first to choose a game.
TEST(Sessions, AfterBuildTheSeasonGridsKeysWorkOnTheFirstGame)
{
    Session s("keys_season_build");
    s.ExpectBox("Changing Season Length");
    const session::Result r = s.Run(
        "at 2000 key TAB\n"
        "key RETURN\n"
        "after 1500 move 1 1\n"
        "key TAB\n"
        "key TAB\n"
        "after 100 key DOWN\n"
        "after 500 key RETURN\n"
        "after 500 key TAB\n"
        "after 100 key RETURN\n"
        "after 500 key TAB shift\n"
        "key TAB shift\n"
        "key TAB shift\n"
        "after 300 screenshot \"{shots}/built\"\n" +
            session::Repeat("key RIGHT", 9) +
            "key F2\n"
            "after 100 key F4\n"
            "after 100 key DOWN\n"
            "after 100 key DOWN\n"
            "after 100 key RETURN\n"
            "after 100 key TAB\n"
            "after 300 screenshot \"{shots}/set\"\n"
            "quit\n",
        {}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_EQ(r.boxes.size(), 1u);
    const Picture built = s.Shot("built"), set = s.Shot("set");
    ASSERT_TRUE(built.Loaded() && set.Loaded());
    // The first game's row highlighted; its home team's controller changed,
    // its visitor's as it was (inside the focus frame round the row).
    constexpr Area kRow0Controllers{300, 60, 440, 126};
    constexpr Area kVisitorController{292, 62, 436, 90}, kHomeController{292, 98, 436, 126};
    EXPECT_GT(session::PixelsOf(built, kRow0Controllers, 0x000080), 4000);
    EXPECT_EQ(Differences(set, built, kVisitorController), 0);
    EXPECT_GT(Differences(set, built, kHomeController), 20);
}

// The team editor's roster by the keyboard: Tab reaches the grid, Down
// selects its players (the first press the first player, with no row
// selected before), and F2 opens the selected player in the player editor,
// as a double click does.
TEST(Sessions, F2OpensTheSelectedPlayerOfTheTeamEditor)
{
    Session s("keys_player");
    const session::Result r = s.Run(
        "at 2000 click 539 318\n"
        "after 800 move 1 1\n" +
            session::Repeat("key TAB", 3) +
            "key DOWN\n"
            "key DOWN\n"
            "after 300 screenshot \"{shots}/grid\"\n"
            "key F2\n"
            "when \"Edit Player\" move 2 2\n"
            "after 300 screenshot \"{shots}/player\"\n"
            "key ESCAPE\n"
            "after 300 quit\n",
        {}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture grid = s.Shot("grid"), player = s.Shot("player");
    ASSERT_TRUE(grid.Loaded() && player.Loaded());
    EXPECT_GT(grid.Differences(player, 340, 160, 640, 460), 20000);  // the editor over the grid
}

// The player editor opened from the roster, by F2 and by a double click
// (every key and press held as a person holds it), has the keyboard in
// Name with the name selected, so typing replaces it: a space typed in the
// name is a space, not a press of OK, and every letter typed stays in the
// name (none reaches OK or the team editor behind the player editor).
// Shift+Tab twice reaches OK, whose focus frame shows; Space presses it,
// and SAVE writes the typed name to the team file.
TEST(Sessions, ThePlayerEditorOpensWithTheKeyboardInTheName)
{
    using session::HoldKey;
    const std::string team = "at 2000 click 539 318\nafter 800 move 1 1\n";
    const struct {
        const char* way;
        std::string opening;
    } cases[] = {
        {"F2", team + session::Repeat(HoldKey("TAB"), 3) + HoldKey("DOWN") + HoldKey("F2")},
        {"double click", team + "down 100 160\nafter 100 up 100 160\nafter 100 " + session::Press(100, 160)},
    };
    // The Name field inside its frame, and the OK button's face.
    constexpr Area kName{288, 232, 449, 246}, kOk{288, 448, 362, 465};
    constexpr uint32_t kGold = 0xE7D307;
    std::string typing;
    for (const char* key : {"Z", "E", "D", "SPACE", "O", "X"}) typing += HoldKey(key);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        Session s("keys_player_name");
        const session::Result r = s.Run(c.opening +
                                            "when \"Edit Player\" move 2 2\n"
                                            "after 300 screenshot \"{shots}/opened\"\n" +
                                            typing + "after 300 screenshot \"{shots}/typed\"\n" +
                                            HoldKey("TAB shift") + HoldKey("TAB shift") +
                                            "after 300 screenshot \"{shots}/ok\"\n" + HoldKey("SPACE") +
                                            "after 300 answer box \"Save changes to Korvenda University?\" IDYES\n"
                                            "click control 1047 in \"CW20DialogClass\"\n"
                                            "after 500 quit\n",
                                        {}, 60);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        const Picture opened = s.Shot("opened"), typed = s.Shot("typed"), ok = s.Shot("ok");
        ASSERT_TRUE(opened.Loaded() && typed.Loaded() && ok.Loaded());
        // The whole name in the gold band of the selection (the text alone
        // is a few hundred pixels of gold at most).
        EXPECT_GT(session::PixelsOf(opened, kName, kGold), 600);
        EXPECT_GT(Differences(typed, opened, kName), 100);
        EXPECT_EQ(Differences(typed, opened, kOk), 0) << "the editor still open, OK not focused";
        EXPECT_GT(Differences(ok, typed, kOk), 40) << "OK's focus frame";
        const std::string file = session::ReadFiles(s.Data()).at("Korvenda.TDF");
        EXPECT_NE(file.find(std::string("zed ox") + '\0'), std::string::npos);
        EXPECT_EQ(file.find("L. Strand"), std::string::npos);
    }
}

// The team editor's roster shows whole rows only: thirteen fit, and the
// strip under them shows the grid's colour alone (the top of a fourteenth
// row showed there, its name cut through). Down fourteen times from the
// keyboard selects the fourteenth player, and the rows move up one so that
// it shows whole at the foot.
TEST(Sessions, TheTeamEditorsRosterShowsWholeRowsAndTheKeysBringTheNextUpWhole)
{
    Session s("keys_roster_rows");
    const session::Result r = s.Run(
        "at 2000 click 539 318\n"
        "after 800 move 1 1\n"
        "after 300 screenshot \"{shots}/opened\"\n" +
            session::Repeat("key TAB", 3) + session::Repeat("key DOWN", 14) +
            "after 300 screenshot \"{shots}/down\"\n"
            "quit\n",
        {}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture opened = s.Shot("opened"), down = s.Shot("down");
    ASSERT_TRUE(opened.Loaded() && down.Loaded());
    // The grid's rows are 18 pixels from y 152; thirteen end at 386 and the
    // grid at 400. Under them: its background and its column rules.
    constexpr Area kStrip{40, 387, 460, 399}, kLastRow{40, 371, 460, 381};
    EXPECT_LE(session::Colours(opened, kStrip), 2);
    EXPECT_LE(session::Colours(down, kStrip), 2);
    EXPECT_GT(session::PixelsOf(down, kLastRow, 0x0043BB), 3000);  // the fourteenth player, selected
    EXPECT_EQ(session::PixelsOf(opened, kLastRow, 0x0043BB), 0);
    EXPECT_GT(Differences(down, opened, Area{40, 152, 460, 368}), 1000);  // the rows moved up
}

// Ctrl+L leaves the control room as the command bar's leave button does (the
// bar is the mouse's alone): at a Call Play pane the game in progress asks
// to be saved, No leaves, and the set-up is back as it was.
TEST(Sessions, CtrlLLeavesTheRoomFromTheKeyboard)
{
    Session s("keys_leave");
    s.SetEnvironment("PLATFORM_SEED", "1");
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    const session::Result r = s.Run(kKeysToTheFirstPane +
                                        "after 300 key L ctrl\n"
                                        "answer box \"Save the game in progress?\" IDNO\n"
                                        "after 1000 screenshot \"{shots}/back\"\n"
                                        "quit\n",
                                    {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_FALSE(r.boxes.empty());
    EXPECT_EQ(r.boxes.back(), "Save ? | Save the game in progress?");
    const Picture setup = s.Shot("setup"), back = s.Shot("back");
    ASSERT_TRUE(setup.Loaded() && back.Loaded());
    // The teams' boxes as they were, but for the home Team box, whose choice
    // showed the focus as the set-up opened (the keyboard is back on GO!,
    // which started the game).
    EXPECT_LT(setup.Differences(back, 0, 90, 640, 160), 40);
    EXPECT_LT(setup.Differences(back, 320, 0, 640, 90), 40);
    EXPECT_GT(setup.Colours(0, 0, 640, 160), 8);
}

// The same with a person's keys in the real window (xdotool): Return on the
// title's GAME, Shift+Tab back to GO! and Return, Return at the toss's
// dialogs, and at the pane Ctrl+Tab and back, Down and Return: the play is
// called and the next pane comes; Ctrl+L leaves, and the box's No (its
// letter) and the set-up's Escape lead to the title's QUIT.
TEST(Sessions, APersonsKeysCallAPlayAndLeaveInTheRealWindow)
{
    ASSERT_EQ(Session::HandsMissing(), "");
    Session s("window_keys_calls");
    s.SetEnvironment("PLATFORM_SEED", "1");
    s.ExpectBox("Save the game in progress?");
    s.SetHands(R"(
waitfor "{shots}/title.png"
sleep 1
xdotool key Return
sleep 1.5
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
sleep 0.5
xdotool key Return
waitfor "{shots}/toss1.png"
sleep 1.5
xdotool key Return
waitfor "{shots}/goal1.png"
sleep 1.5
xdotool key Return
waitfor "{shots}/focus.png"
sleep 0.5
xdotool key ctrl+Tab
sleep 0.5
xdotool key ctrl+shift+Tab
sleep 0.5
xdotool key Down
sleep 0.5
xdotool key Return
waitfor "{shots}/pane2.png"
sleep 1.5
)" + session::room::HandsLeaveAndQuit("save1"));
    // The toss's boxes are the computer's side's news: the script answers
    // them; "Coin Tos?" is the dialog alone, not the boxes' captions.
    const session::Result r = s.RunInWindow(
        "answer box \"Visitor Calls Coin in air\" IDOK\n"
        "answer box \"Coin Toss Result\" IDOK\n"
        "answer box \"Home Wins\" IDOK\n"
        "answer box \"Coin Toss Recap\" IDOK\n"
        "on \"Coin Tos?\" screenshot \"{shots}/toss{n}\"\n"
        "on \"Choose Your Goal\" screenshot \"{shots}/goal{n}\"\n"
        "on \"Call * Play\" screenshot \"{shots}/pane{n}\"\n"
        "on \"Save ?\" screenshot \"{shots}/save{n}\"\n"
        "when \"&Help\" move 600 470\n"
        "after 1000 screenshot \"{shots}/title\"\n"
        "when \"Call * Play\" move 600 470\n"
        "after 1000 screenshot \"{shots}/focus\"\n",
        {}, 180);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_FALSE(r.boxes.empty());
    EXPECT_EQ(r.boxes.back(), "Save ? | Save the game in progress?");
    EXPECT_TRUE(s.Shot("pane2").Loaded());  // the keys called the first play
    // The window showed the focus on the pane's first view.
    const Picture focus = s.Shot("focus");
    const session::WindowPicture shown = s.WindowShot("focus");
    ASSERT_TRUE(focus.Loaded() && shown.Loaded());
    EXPECT_EQ(session::Mismatches(focus, shown), 0);
    EXPECT_GT(FocusPixels(focus, 0), 100);
}

// The demo ends as a key ends it wherever the keyboard is: Escape and Tab
// at its Call Play panes (whose dialog keys took them before) and a click
// on its screen bring the title back.
TEST(Sessions, TheDemoEndsWithEscapeOrTabAtItsPanesAndWithAClick)
{
    const struct {
        const char* name;
        const char* action;
    } cases[] = {{"escape", "key ESCAPE"}, {"tab", "key TAB"}, {"click", "click 240 160"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(std::string("demo_end_") + c.name);
        s.SetSetting("Demo", "DemoMode", "1");
        const session::Result r = s.Run(std::string("at 7700 screenshot \"{shots}/title\"\n"
                                                    "when \"Call * Play\" move 1 1\n"
                                                    "after 300 screenshot \"{shots}/pane\"\n") +
                                            c.action +
                                            "\n"
                                            "after 1500 screenshot \"{shots}/back\"\n"
                                            "quit\n",
                                        {}, 120);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const Picture title = s.Shot("title"), pane = s.Shot("pane"), back = s.Shot("back");
        ASSERT_TRUE(title.Loaded() && pane.Loaded() && back.Loaded());
        EXPECT_GT(pane.Differences(title), 640 * 480 / 2);  // the demo's pane was up
        EXPECT_EQ(back.Differences(title), 0);              // and the title is back
    }
}

}  // namespace

namespace {

// Two people at one game: the home side on the keyboard, the visitor on the
// mouse (the home side receives the opening kickoff with this seed). Both
// panes show; the visitor clicks the pane's "Right" filter box and then
// "Squib Kick", and the home person's Down and Return still work the home
// pane: its mark goes to "Hands Team", which is called (the pane goes),
// while the visitor's pane stays as the visitor left it.
TEST(Sessions, TwoPeopleAtOneGameTheKeysDriveTheKeyboardSide)
{
    Session s("keys_two_people");
    s.SetEnvironment("PLATFORM_SEED", "1");
    constexpr Area kHomePane{0, 0, 320, 480}, kVisitorPane{320, 0, 640, 480};
    const session::Result r =
        s.Run(std::string("on \"Coin Toss\" key RETURN\non \"Choose Your Goal\" key RETURN\n") +
                  session::room::TossAnswers() + "at 2000 " + session::Press(539, 192) + "after 500 " +
                  session::Press(175, 199) + "after 300 " + session::Press(358, 255) + "after 300 " +
                  session::Press(71, 444) +
                  "when \"Call * Play\" move 1 1\n"
                  "after 1000 screenshot \"{shots}/panes\"\n" +
                  session::Press(520, 156) + "after 300 " + session::Press(405, 250) +
                  "after 300 screenshot \"{shots}/picked\"\n"
                  "key DOWN\nafter 300 screenshot \"{shots}/down\"\n"
                  "key RETURN\nafter 300 screenshot \"{shots}/called\"\nquit\n",
              {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const Picture panes = s.Shot("panes"), picked = s.Shot("picked"), down = s.Shot("down"),
                  called = s.Shot("called");
    ASSERT_TRUE(panes.Loaded() && picked.Loaded() && down.Loaded() && called.Loaded());
    EXPECT_GT(session::Differences(picked, panes, kVisitorPane), 100) << "the visitor's mark and box";
    EXPECT_EQ(session::Differences(picked, panes, kHomePane), 0);
    // Down moved the home side's mark from the return to the hands team.
    EXPECT_EQ(session::Differences(down, picked, kVisitorPane), 0);
    EXPECT_GT(session::Differences(down, picked, ViewArea(0)), 100);
    EXPECT_GT(session::Differences(down, picked, ViewArea(1)), 100);
    // Return called it: the home pane went, the visitor's stays as it was.
    EXPECT_GT(session::Differences(called, down, kHomePane), 10000);
    EXPECT_EQ(session::Differences(called, down, Area{494, 0, 640, 480}), 0) << "the visitor's boxes and buttons";
    EXPECT_EQ(session::Differences(called, down, Area{320, 48, 494, 450}), 0) << "the visitor's views";
}

}  // namespace
