// The control room's panels with the keyboard alone: F6 goes from the game
// view to each panel, Shift+F10 opens a panel's menu, and Tab, Return and
// Escape work the panels' controls as a desktop dialog's.
#include <gtest/gtest.h>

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
