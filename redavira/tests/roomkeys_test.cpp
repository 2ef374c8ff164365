// The control room's panels with the keyboard alone: F6 goes from the game
// view to each panel and coach panel, Shift+F10 opens a panel's menu, and
// Tab, Return and Escape work the panels' controls as a desktop dialog's.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Area;
using session::Picture;
using session::Session;

// The radar's slot (its border the top two rows), the third slot's client,
// the ball placer's yard-line field and Apply there, and the radar's view.
constexpr Area kRadarBorder{480, 0, 640, 2};
constexpr Area kPlacerSlot{482, 300, 638, 446};
constexpr Area kYardField{482 + 55, 300 + 75, 482 + 95, 300 + 100};
constexpr Area kApply{482 + 10, 300 + 120, 482 + 50, 300 + 140};
constexpr Area kRadarView{482, 2, 638, 147};
constexpr uint32_t kYellow = 0xFFFF00, kEndZone = 0xDCAA1E;

// Practice from the title by keys (Down twice and Return on the title, five
// Shift+Tabs back to GO! on the set-up, Return at the play pane). In the
// room F6 takes the radar (its border turns yellow), then the recorder and
// the quick camera at their first keys; Shift+F10 opens the quick camera's
// menu, whose fourth item puts the ball placer in its place. Three F6 later
// the placer's yard line has the keys: "5", Tab to the feet, Tab to Apply
// (its focus shown), Shift+Tab back, and Return in the field applies, the
// placer's default: the next play starts on the offense's 5. Escape gives
// the keys back to the game view, whose own Escape then enlarges it.
TEST(Sessions, ThePanelsWorkWithTheKeyboardAlone)
{
    Session s("keys_room_panels");
    const session::Result r = s.Run(
        "at 2000 key DOWN\n"
        "key DOWN\n"
        "key RETURN\n"
        "after 500 key TAB shift\n" +
            session::Repeat("key TAB shift", 4) +
            "key RETURN\n"
            "when \"Call Offensive Play\" key RETURN\n"
            "after 1000 screenshot \"{shots}/play1\"\n"
            "key F6\n"
            "after 300 screenshot \"{shots}/radar\"\n"
            "key F6\n"
            "key F6\n"
            "after 300 screenshot \"{shots}/camera\"\n"
            "key F10 shift\n"
            "after 300 screenshot \"{shots}/menu\"\n" +
            session::Repeat("key DOWN", 4) +
            "key RETURN\n"
            "after 300 screenshot \"{shots}/placer\"\n" +
            session::Repeat("key F6", 3) +
            "type \"5\"\n"
            "key TAB\n"
            "after 300 screenshot \"{shots}/feet\"\n"
            "key TAB\n"
            "after 300 screenshot \"{shots}/apply\"\n"
            "key TAB shift\n"
            "key TAB shift\n"
            "key RETURN\n"
            "after 300 key ESCAPE\n"
            "after 300 screenshot \"{shots}/back\"\n"
            "key ESCAPE\n"
            "after 300 screenshot \"{shots}/enlarged\"\n"
            "key ESCAPE\n"
            "when \"Call Offensive Play\" key RETURN\n"
            "after 2500 screenshot \"{shots}/play2\"\n"
            "quit\n",
        {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture play1 = s.Shot("play1"), radar = s.Shot("radar"), camera = s.Shot("camera"),
                  menu = s.Shot("menu"), placer = s.Shot("placer"), feet = s.Shot("feet"),
                  apply = s.Shot("apply"), back = s.Shot("back"), enlarged = s.Shot("enlarged"),
                  play2 = s.Shot("play2");
    ASSERT_TRUE(play1.Loaded() && radar.Loaded() && camera.Loaded() && menu.Loaded() && placer.Loaded() &&
                feet.Loaded() && apply.Loaded() && back.Loaded() && enlarged.Loaded() && play2.Loaded());
    EXPECT_EQ(session::PixelsOf(play1, kRadarBorder, kYellow), 0);
    EXPECT_GT(session::PixelsOf(radar, kRadarBorder, kYellow), 200);
    EXPECT_EQ(session::PixelsOf(camera, kRadarBorder, kYellow), 0);
    EXPECT_GT(session::Differences(menu, camera, kPlacerSlot), 2000);  // the menu over the quick camera
    EXPECT_GT(session::Differences(placer, play1, kPlacerSlot), 5000);
    EXPECT_GT(session::Differences(feet, placer, kYardField), 0);  // 50 became 5
    EXPECT_GT(session::Differences(apply, feet, kApply), 20);      // Apply's focus frame
    // Escape in the panel only gave the keys back; the game view's own
    // Escape enlarged the view over the panels.
    EXPECT_EQ(session::PixelsOf(back, kRadarBorder, kYellow), 0);
    EXPECT_GT(session::Differences(back, play1, kPlacerSlot), 5000);
    EXPECT_GT(session::Differences(enlarged, back, kPlacerSlot), 5000);
    // The next play on the offense's 5: the end zone in the radar's sight.
    EXPECT_EQ(session::PixelsOf(play1, kRadarView, kEndZone), 0);
    EXPECT_GT(session::PixelsOf(play2, kRadarView, kEndZone), 3000);
}

}  // namespace

namespace {

// The coach panels under the game view: the home panel's TIMEOUT and AUDIBLE
// (client from (0, 336), 250 x 112), the visitor's (from (251, 337) inside
// its border).
constexpr Area kHomeTimeOut{0 + 8, 336 + 50, 0 + 94, 336 + 82},
    kHomeAudible{158 - 2, 336 + 50, 240 + 2, 336 + 82};
constexpr Area kVisitorTimeOut{251 + 8, 337 + 49, 251 + 94, 337 + 81},
    kVisitorAudible{251 + 136 - 2, 337 + 49, 251 + 218 + 2, 337 + 81};
constexpr Area kCoachPanels{0, 336, 480, 448};
constexpr Area kPanelSlots{482, 2, 638, 446};

// An exhibition, the home side the person's: the first play called with
// Return at its pane. During the play F6 goes round the radar, the recorder
// and the quick camera to the home coach panel, whose TIMEOUT shows the
// focus; Space presses it, Tab goes on to AUDIBLE and Space presses that;
// F6 goes to the visitor's TIMEOUT, Tab to its AUDIBLE, and F6 back to the
// game view, whose Escape enlarges it; Shift+F6 from there comes back to the
// visitor's panel. A press of the mouse on the home AUDIBLE gives the keys
// back to the game view once it is over: Space shows the game on the whole
// screen. (The two buttons have no action of their own: pressing them
// changes nothing in the game, which goes on.)
TEST(Sessions, TheCoachPanelsAreStopsOfTheKeysInTheRoom)
{
    Session s("keys_room_coaches");
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    const session::Result r =
        s.Run(session::room::kTossRules + "at 2000 " + session::Press(539, 192) + "after 500 " +
                  session::Press(71, 444) +
                  "when \"Call * Play\" key RETURN\n"
                  "after 500 screenshot \"{shots}/play\"\n" +
                  session::Repeat("key F6", 4) +
                  "after 100 screenshot \"{shots}/home_timeout\"\n"
                  "key SPACE\n"
                  "after 100 screenshot \"{shots}/home_timeout_pressed\"\n"
                  "key TAB\n"
                  "after 100 screenshot \"{shots}/home_audible\"\n"
                  "key SPACE\n"
                  "key F6\n"
                  "after 100 screenshot \"{shots}/visitor_timeout\"\n"
                  "key TAB\n"
                  "after 100 screenshot \"{shots}/visitor_audible\"\n"
                  "key SPACE\n"
                  "key F6\n"
                  "after 100 screenshot \"{shots}/game\"\n"
                  "key ESCAPE\n"
                  "after 100 screenshot \"{shots}/enlarged\"\n"
                  "key ESCAPE\n"
                  "key F6 shift\n"
                  "after 100 screenshot \"{shots}/back\"\n" +
                  session::Press(200, 402) + "after 300 screenshot \"{shots}/pressed\"\n" +
                  "key SPACE\n"
                  "after 300 screenshot \"{shots}/whole\"\n"
                  "key SPACE\n"
                  "quit\n",
              {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const char* names[] = {"play",
                           "home_timeout",
                           "home_timeout_pressed",
                           "home_audible",
                           "visitor_timeout",
                           "visitor_audible",
                           "game",
                           "enlarged",
                           "back",
                           "pressed",
                           "whole"};
    std::map<std::string, Picture> shot;
    for (const char* name : names) {
        shot[name] = s.Shot(name);
        ASSERT_TRUE(shot[name].Loaded()) << name;
    }
    // Where the focus is shows in the button's frame of dots, and nowhere
    // else in the coach panels.
    struct Stop {
        const char* shot;
        Area focused;
    };
    const Stop stops[] = {{"home_timeout", kHomeTimeOut},       {"home_timeout_pressed", kHomeTimeOut},
                          {"home_audible", kHomeAudible},       {"visitor_timeout", kVisitorTimeOut},
                          {"visitor_audible", kVisitorAudible}, {"back", kVisitorTimeOut}};
    const Picture& play = shot["play"];
    for (const Stop& stop : stops) {
        const Picture& p = shot[stop.shot];
        EXPECT_GT(session::Differences(p, play, stop.focused), 40) << stop.shot;
        EXPECT_EQ(session::Differences(p, play, kCoachPanels) - session::Differences(p, play, stop.focused),
                  0)
            << stop.shot;
    }
    EXPECT_EQ(session::Differences(shot["game"], play, kCoachPanels), 0) << "no focus left in them";
    EXPECT_GT(session::Differences(shot["enlarged"], shot["game"], kPanelSlots), 5000);
    EXPECT_EQ(session::Differences(shot["pressed"], play, kCoachPanels), 0) << "the press over, no focus";
    EXPECT_GT(session::Differences(shot["whole"], shot["pressed"], kCoachPanels), 5000);
}

}  // namespace

namespace {

// The yellow of the game view's edge, two pixels wide, all round.
int GameViewEdge(const Picture& p)
{
    constexpr Area kEdges[] = {{0, 0, 480, 2}, {0, 334, 480, 336}, {0, 2, 2, 334}, {478, 2, 480, 334}};
    int n = 0;
    for (const Area& a : kEdges) n += session::PixelsOf(p, a, kYellow);
    return n;
}

// The game view is a stop of F6 as the panels are, and shows when it has
// the keys as they do: a yellow frame round it while the keys are its
// (a game watched, from its start), none while F6 has taken them to the
// radar (whose border turns yellow instead), again when Shift+F6 brings them
// back, and none in the view enlarged by Escape, where it is the only stop.
TEST(Sessions, TheGameViewShowsWhenItHasTheKeys)
{
    Session s("keys_room_game_view");
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    const session::Result r = s.Run("at 2000 " + session::Press(539, 192) + "after 500 " +
                                        session::Press(55, 228) + "after 500 " + session::Press(71, 444) +
                                        "after 3000 screenshot \"{shots}/game\"\n"
                                        "key F6\n"
                                        "after 300 screenshot \"{shots}/radar\"\n"
                                        "key F6 shift\n"
                                        "after 300 screenshot \"{shots}/back\"\n"
                                        "key ESCAPE\n"
                                        "after 300 screenshot \"{shots}/enlarged\"\n"
                                        "quit\n",
                                    {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture game = s.Shot("game"), radar = s.Shot("radar"), back = s.Shot("back"),
                  enlarged = s.Shot("enlarged");
    ASSERT_TRUE(game.Loaded() && radar.Loaded() && back.Loaded() && enlarged.Loaded());
    const int whole = 2 * (2 * 480 + 2 * 332);
    EXPECT_EQ(GameViewEdge(game), whole);
    EXPECT_EQ(session::PixelsOf(game, kRadarBorder, kYellow), 0);
    EXPECT_LT(GameViewEdge(radar), whole / 10);  // (yellow lines of the field may touch the edge)
    EXPECT_GT(session::PixelsOf(radar, kRadarBorder, kYellow), 200);
    EXPECT_EQ(GameViewEdge(back), whole);
    EXPECT_LT(GameViewEdge(enlarged), whole / 10);
}

}  // namespace

namespace {

// A list dropped in the room and an item clicked in it by a person: the keys
// are in the list's box, so Escape gives them to the game view (its yellow
// frame), F6 (or Shift+F6) goes on from that pane to the game view, and a
// click on the game view gives it the keys. Each list of the command bar,
// and the camera definition's Target list in the first slot.
struct PickedList {
    const char* name;
    bool commandBar;
    int dropX, dropY, itemX, itemY;
    const char* tour;  // the F6 that goes from the list's pane to the game view
};
const PickedList kPicked[] = {
    {"bar0", true, 409, 462, 348, 381, "key F6"},
    {"bar1", true, 518, 462, 457, 381, "key F6"},
    {"bar2", true, 628, 461, 560, 363, "key F6"},          // RADAR
    {"target", false, 630, 119, 540, 171, "key F6 shift"},  // "Ball Carrier"
};

TEST(Sessions, AfterAnItemIsClickedInADroppedListTheKeysWorkFromItsBox)
{
    for (const PickedList& l : kPicked) {
        SCOPED_TRACE(l.name);
        Session s(std::string("keys_picked_") + l.name);
        s.SetSetting("ControlRoom", "ExhibitionActionWnd1", "DEFINE_CAMERA");
        for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
        const std::string pick = "after 1000 " + session::Press(l.dropX, l.dropY) + "after 300 " +
                                 session::Press(l.itemX, l.itemY) + "after 300 ";
        const session::Result r = s.Run(
            session::room::kTossRules + "at 2000 " + session::Press(539, 192) + "after 500 " +
                session::Press(55, 228) + "after 500 " + session::Press(71, 444) + "after 2000 " +
                (l.commandBar ? session::Press(10, 464) : std::string("move 300 200\n")) + pick +
                "screenshot \"{shots}/picked\"\nkey ESCAPE\nafter 300 screenshot \"{shots}/escaped\"\n" + pick +
                l.tour + "\nafter 300 screenshot \"{shots}/toured\"\n" + pick + session::Press(240, 170) +
                "after 300 screenshot \"{shots}/clicked\"\nquit\n",
            {}, 120);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        const Picture picked = s.Shot("picked"), escaped = s.Shot("escaped"), toured = s.Shot("toured"),
                      clicked = s.Shot("clicked");
        ASSERT_TRUE(picked.Loaded() && escaped.Loaded() && toured.Loaded() && clicked.Loaded());
        const int whole = 2 * (2 * 480 + 2 * 332);
        EXPECT_LT(GameViewEdge(picked), whole / 10) << "the keys in the list's box";
        EXPECT_EQ(GameViewEdge(escaped), whole) << "Escape";
        EXPECT_EQ(GameViewEdge(toured), whole) << "F6";
        EXPECT_EQ(GameViewEdge(clicked), whole) << "a click on the game view";
    }
}

}  // namespace

namespace {

// A button whose command takes the keys elsewhere keeps them there: the
// command bar's leave button, pressed by a person in a watched game, asks
// to save the game, and No brings the set-up back with the keys on GO!, so
// Return starts the next game at once.
TEST(Sessions, ALeaveClickedWithTheMouseLeavesTheKeysOnTheSetUp)
{
    Session s("keys_leave_by_mouse");
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    const session::Result r =
        s.Run(session::room::kTossRules + "at 2000 " + session::Press(539, 192) + "after 500 " +
                  session::Press(55, 228) + "after 500 " + session::Press(71, 444) + "after 2000 " +
                  session::Press(10, 464) + "after 1000 answer box \"Save the game in progress?\" IDNO\n" +
                  session::Press(67, 464) + "after 1000 screenshot \"{shots}/back\"\nkey RETURN\n"
                  "after 2000 screenshot \"{shots}/again\"\nquit\n",
              {}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_FALSE(r.boxes.empty());
    const Picture back = s.Shot("back"), again = s.Shot("again");
    ASSERT_TRUE(back.Loaded() && again.Loaded());
    EXPECT_GT(session::Differences(again, back, session::room::kGameView), 20000) << "the next game in the room";
}

}  // namespace

namespace {

// The same by a person's hands in the real window (real X input): the
// command bar shown, its third list dropped and RADAR clicked, then Escape
// twice: the first gives the keys from the list's box to the game view,
// the second enlarges the view over the panels. Ctrl+L's "Save ?" box shows
// the room as the hands left it.
TEST(Sessions, AfterAPickInTheRealWindowEscapeWorksFromTheListsBox)
{
    ASSERT_EQ(Session::HandsMissing(), "");
    Session s("keys_picked_window");
    s.SetEnvironment("PLATFORM_SEED", "1");
    s.SetEnvironment("BRENNIC_SEED", "1");
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    s.ExpectBox("Save the game in progress?");
    s.SetHands(
        "waitfor \"{shots}/ready.png\"\n"
        "press 10 464\n"
        "press 628 461\n"
        "press 560 363\n"
        "xdotool key Escape\n"
        "sleep 0.5\n"
        "xdotool key Escape\n"
        "sleep 1\n" +
        session::room::HandsLeaveAndQuit("done"));
    const session::Result r = s.RunInWindow(session::room::WatchInWindow(), {}, 180);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_FALSE(r.boxes.empty());
    EXPECT_EQ(r.boxes.back(), "Save ? | Save the game in progress?");
    const Picture ready = s.Shot("ready"), done = s.Shot("done");
    ASSERT_TRUE(ready.Loaded() && done.Loaded());
    // The enlarged view covers the coach panels (and the slots beside it).
    EXPECT_GT(session::Differences(done, ready, Area{0, 340, 480, 440}), 20000) << "the view enlarged";
}

}  // namespace
