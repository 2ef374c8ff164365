// The control room's dropped lists under a person's mouse: a list dropped
// from its button stays dropped while its scroll bar is worked (an arrow held
// 150 ms, a click in the track, the thumb dragged), scrolls, and takes the
// item clicked afterwards: no press on the bar, nor its release, closes it
// or gives the keys to the game view. Each list is worked
// twice: once by the mouse, and once dropped by the mouse and chosen by the
// keys (End, Return) at the same moments of the same game, which must end the
// same to the pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Area;
using session::Differences;
using session::Picture;
using session::Press;
using session::Session;

// A dropped list's places on the screen: its drop button, its scroll bar's
// column, the bottom row of its up arrow, the top row of its down arrow, and
// where its rows start, 16 pixels each, five shown; and the place of the
// caret in the box, which blinks.
struct DroppedList {
    const char* name;
    bool commandBar;  // the command bar shown first (its switch pressed)
    int dropX, dropY;
    int barX, upBottom, downTop;
    Area list, caret;
    int itemX, firstRowY;
    // Whether the list has more items than rows, so it has a bar to work (a
    // list that shows all its items leaves the bar's band blank).
    bool scrolls;
    // The row clicked once the thumb has been dragged to the end, and the keys
    // that choose the same item in the run by keys.
    int pickRow;
    const char* keys;
};

// The camera definition panel in the first slot (its lists' client from
// (482, 2)); the command bar's three lists from x 308, 109 wide, which drop
// above the bar.
constexpr int kBarListLeft = 308, kBarListWidth = 109;
constexpr DroppedList BarList(const char* name, int list, int pickRow, const char* keys)
{
    const int left = kBarListLeft + list * kBarListWidth;
    return {name,
            true,
            left + 101,
            462,
            left + 101,
            370,
            437,
            {left, 356, left + kBarListWidth, 452},
            {left, 452, left + 5, 472},
            left + 40,
            357,
            true,
            pickRow,
            keys};
}
const DroppedList kLists[] = {
    {"target",
     false,
     630,
     119,
     630,
     144,
     211,
     {482, 130, 638, 227},
     {482, 110, 487, 130},
     540,
     131,
     true,
     4,
     "key END\nafter 150 key RETURN\n"},  // "Center of Field"
    {"position",
     false,
     630,
     139,
     630,
     164,
     231,
     {482, 150, 638, 247},
     {482, 130, 487, 150},
     540,
     151,
     false,
     4,
     "key END\nafter 150 key RETURN\n"},                               // "User Input"
    BarList("bar0", 0, 4, "key END\nafter 150 key RETURN\n"),          // DETAIL SCORE
    BarList("bar1", 1, 3, "key END\nkey UP\nafter 150 key RETURN\n"),  // QUICK STATS
    BarList("bar2", 2, 4, "key END\nafter 150 key RETURN\n"),          // DETAIL SCORE
};

// A step of the session: what the mouse (or, in the run by keys, the
// keys) does, then a look at the screen. Steps are a second apart, so no
// press is the second of a double click.
std::string Step(const std::string& action, const std::string& shot)
{
    return "after 1000 " + action + "after 300 screenshot \"{shots}/" + shot + "\"\n";
}

std::string At(int x, int y)
{
    return std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The mouse goes there and stays as long as a press would last.
std::string Stay(int x, int y)
{
    return "move " + At(x, y) + "after 150 move " + At(x, y);
}

std::string Script(const DroppedList& l, bool byMouse)
{
    const bool bar = byMouse && l.scrolls;
    const auto press = [bar](int x, int y) { return bar ? Press(x, y) : Stay(x, y); };
    // The thumb from the top of the track to its end, above the down arrow
    // (a thumb let go off the track goes back where it was).
    const int thumbY = l.upBottom + 8, endY = l.downTop - 2;
    const std::string drag = (bar ? "down " : "move ") + At(l.barX, thumbY) + "after 100 move " +
                             At(l.barX, endY) + "after 100 " + (bar ? "up " : "move ") + At(l.barX, endY);
    const std::string pick = byMouse ? Press(l.itemX, l.firstRowY + l.pickRow * 16 + 8) : std::string(l.keys);
    return session::room::kTossRules + "at 2000 " + Press(539, 192) +  // the title's GAME
           "after 500 " + Press(55, 228) +                             // the computer on both sides
           "after 500 " + Press(71, 444) +                             // GO!
           "after 2000 " + (l.commandBar ? Press(10, 464) : std::string("move 300 200\n")) +
           "after 300 screenshot \"{shots}/closed\"\n" + Step(Press(l.dropX, l.dropY), "dropped") +
           Step(press(l.barX, l.downTop + 7), "arrow") +   // the down arrow held
           Step(press(l.barX, l.upBottom + 4), "track") +  // the track above the thumb
           Step(drag, "dragged") + Step(pick, "picked") + "quit\n";
}

TEST(Sessions, DroppedListsStayDroppedWhileTheirScrollBarsAreWorkedAndTakeTheItemClicked)
{
    for (const DroppedList& l : kLists) {
        SCOPED_TRACE(l.name);
        Session mouse(std::string("lists_mouse_") + l.name), keys(std::string("lists_keys_") + l.name);
        for (Session* s : {&mouse, &keys}) {
            s->SetSetting("ControlRoom", "ExhibitionActionWnd1", "DEFINE_CAMERA");
            for (const char* box : session::room::kTossBoxes) s->ExpectBox(box);
            const session::Result r = s->Run(Script(l, s == &mouse));
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        }
        const Picture closed = mouse.Shot("closed"), dropped = mouse.Shot("dropped"),
                      arrow = mouse.Shot("arrow"), track = mouse.Shot("track"),
                      dragged = mouse.Shot("dragged"), picked = mouse.Shot("picked"),
                      pickedByKeys = keys.Shot("picked"), draggedAlone = keys.Shot("dragged");
        ASSERT_TRUE(closed.Loaded() && dropped.Loaded() && arrow.Loaded() && track.Loaded() &&
                    dragged.Loaded() && picked.Loaded() && pickedByKeys.Loaded() && draggedAlone.Loaded());
        EXPECT_GT(Differences(dropped, closed, l.list), 3000) << "dropped";
        for (const Picture* p : {&arrow, &track, &dragged})
            EXPECT_GT(Differences(*p, closed, l.list), 3000) << "still dropped";
        // The arrow scrolled a line down, the track click a page back up to
        // the top, the thumb to the end again.
        if (l.scrolls) {
            EXPECT_GT(Differences(arrow, dropped, l.list), 100) << "scrolled by the arrow";
            EXPECT_GT(Differences(dragged, dropped, l.list), 100) << "scrolled by the thumb";
        }
        // (The bar's column is left out: letting go of the track redraws the
        // track over the down arrow's first row.)
        EXPECT_EQ(Differences(track, dropped, Area{l.list.x0, l.list.y0, l.barX - 8, l.list.y1}), 0)
            << "back at the top";
        EXPECT_GT(Differences(draggedAlone, closed, l.list), 3000) << "the run by keys with its list dropped";
        // The item clicked is the one the keys choose: the same list and
        // panels, closed, at the same moment of the same game, but for the
        // caret's blink.
        EXPECT_EQ(Differences(picked, pickedByKeys, Area{480, 0, 640, 336}) +
                      Differences(picked, pickedByKeys, Area{0, 336, 640, 480}) -
                      Differences(picked, pickedByKeys, l.caret),
                  0)
            << "the panels, the coach panels and the bar";
    }
}

}  // namespace

namespace {

// The same by a person's hands in the real window (real X input): the
// camera definition's target list dropped, its down arrow held 150 ms and
// "Center of Field" clicked; then Ctrl+L, whose "Save ?" box shows the room
// as the hands left it: the list closed on the item the keys choose in a
// headless run.
TEST(Sessions, ADroppedListWorkedByAPersonInTheRealWindowTakesTheItemClicked)
{
    ASSERT_EQ(Session::HandsMissing(), "");
    const DroppedList& l = kLists[0];
    Session byKeys("lists_window_keys"), s("lists_window");
    for (Session* each : {&byKeys, &s}) {
        each->SetSetting("ControlRoom", "ExhibitionActionWnd1", "DEFINE_CAMERA");
        for (const char* box : session::room::kTossBoxes) each->ExpectBox(box);
    }
    const session::Result k = byKeys.Run(Script(l, false));
    EXPECT_EQ(k.exitCode, 0) << k.err;

    s.SetEnvironment("PLATFORM_SEED", "1");
    s.SetEnvironment("BRENNIC_SEED", "1");
    s.ExpectBox("Save the game in progress?");
    s.SetHands(
        "waitfor \"{shots}/ready.png\"\n"
        "press " +
        At(l.dropX, l.dropY) + "press " + At(l.barX, l.downTop + 7) + "press " +
        At(l.itemX, l.firstRowY + l.pickRow * 16 + 8) + session::room::HandsLeaveAndQuit("done"));
    const session::Result r = s.RunInWindow(session::room::WatchInWindow(), {}, 180);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_FALSE(r.boxes.empty());
    EXPECT_EQ(r.boxes.back(), "Save ? | Save the game in progress?");
    const Picture ready = s.Shot("ready"), done = s.Shot("done"), picked = byKeys.Shot("picked");
    ASSERT_TRUE(ready.Loaded() && done.Loaded() && picked.Loaded());
    const session::WindowPicture shown = s.WindowShot("done");
    ASSERT_TRUE(shown.Loaded());
    EXPECT_EQ(session::Mismatches(done, shown, 480, 0, 640, 448), 0) << "the window showed the panels";
    const Area choice{l.caret.x1, l.caret.y0, l.barX - 8, l.caret.y1};
    EXPECT_GT(Differences(done, ready, choice), 20) << "another choice than the first";
    EXPECT_EQ(Differences(done, picked, choice), 0) << "the item the keys choose";
    // (Above the recorder's clock, which blinks at its own times.)
    EXPECT_EQ(Differences(done, ready, Area{l.list.x0, l.list.y0, l.list.x1, 195}), 0)
        << "the list closed over the panels below";
}

}  // namespace
