// The control room's panels under a person's mouse: every button answers a
// press held as a person holds it (down, 150 ms, up), and a rotate strip held
// for seconds keeps turning, as a click (down and up at one instant) does.
// Each session runs twice where only a second run shows what a press
// changed in the game view, which the game's own motion changes too: the
// headless runs are the same to the pixel but for the press.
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
namespace room = session::room;

// The same moments as a press with nothing pressed: the mouse only goes there.
std::string NoPress(int x, int y, int ms = 150)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "move " + at + "\nafter " + std::to_string(ms) + " move " + at + "\n";
}

std::string PressOrNot(bool press, int x, int y)
{
    return press ? Press(x, y) : NoPress(x, y);
}

// ---- practice: the quick camera, the recorder and the ball placer --------------

// Practice's panels: the radar, the recorder, the quick camera (client from
// (482, 300)). The quick camera's DEF, the recorder's play and pause keys
// (22 wide from x 482 at the top of the second slot), the yard line's field
// and Apply of the ball placer put in the quick camera's place.
constexpr int kDefX = 482 + 116 + 15, kDefY = 300 + 100 + 10;
constexpr int kKeysY = 162, kPlayKeyX = 482 + 3 * 22 + 11, kPauseKeyX = 482 + 6 * 22 + 11;
constexpr Area kPlayKey{482 + 3 * 22, 151, 482 + 4 * 22, 173},
    kPauseKey{482 + 6 * 22, 151, 482 + 7 * 22, 173};
constexpr Area kThirdSlot{482, 300, 638, 446};
constexpr uint32_t kRadarEndZone = 0xDCAA1E;

std::string PracticeScript(bool pressDef)
{
    return "at 2000 " + Press(539, 276) +   // the title's Practice
           "after 500 " + Press(71, 444) +  // the set-up's GO!
           "when \"Call Offensive Play\" click control 1250 in \"Call Offensive Play\" double\n"
           "after 500 screenshot \"{shots}/play\"\n" +
           PressOrNot(pressDef, kDefX, kDefY) +
           "after 300 screenshot \"{shots}/def\"\n"
           // The keys are back at the game view: its Escape enlarges it.
           "key ESCAPE\n"
           "after 300 screenshot \"{shots}/enlarged\"\n"
           "key ESCAPE\n"
           "after 300 screenshot \"{shots}/keys0\"\n" +
           Press(kPlayKeyX, kKeysY) + "after 300 screenshot \"{shots}/keys1\"\n" + Press(kPauseKeyX, kKeysY) +
           "after 300 screenshot \"{shots}/keys2\"\n"
           // The ball placer from the quick camera's menu; "5" into its yard
           // line (the offense's 5), and Apply.
           "down 520 330 right\n"
           "after 150 up 520 330 right\n"
           "after 300 " +
           Press(540, 400) + "after 300 " + Press(550, 387) + "type \"5\"\n" +
           "after 300 screenshot \"{shots}/placer\"\n" + Press(512, 430) +
           "when \"Call Offensive Play\" click control 1250 in \"Call Offensive Play\" double\n"
           "after 2500 screenshot \"{shots}/play2\"\n"
           "quit\n";
}

// The quick camera's DEF held 150 ms switches the game view to the defense's
// camera (the keys stay with the button while it is held: a button that
// loses the focus ends its press without a click); the recorder's
// play and pause keys held so latch; the ball placer's Apply so pressed
// sends the next play to the offense's 5.
TEST(Sessions, HeldPressesWorkTheQuickCameraTheRecorderAndTheBallPlacer)
{
    Session pressed("press_practice"), still("press_practice_none");
    const session::Result r = pressed.Run(PracticeScript(true));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const session::Result n = still.Run(PracticeScript(false));
    EXPECT_EQ(n.exitCode, 0) << n.err;

    const Picture play = pressed.Shot("play"), def = pressed.Shot("def"), enlarged = pressed.Shot("enlarged"),
                  playAlone = still.Shot("play"), defAlone = still.Shot("def");
    ASSERT_TRUE(play.Loaded() && def.Loaded() && enlarged.Loaded() && playAlone.Loaded() &&
                defAlone.Loaded());
    EXPECT_EQ(Differences(play, playAlone, room::kGameView), 0) << "the two runs alike before the press";
    EXPECT_GT(Differences(def, defAlone, room::kGameView), 20000) << "another camera";
    EXPECT_GT(Differences(enlarged, def, kThirdSlot), 5000) << "the game view over the panels";

    Picture keys[3];
    for (int k = 0; k < 3; ++k) {
        keys[k] = pressed.Shot("keys" + std::to_string(k));
        ASSERT_TRUE(keys[k].Loaded()) << k;
    }
    EXPECT_GT(Differences(keys[1], keys[0], kPlayKey), 0) << "play down";
    EXPECT_GT(Differences(keys[2], keys[0], kPlayKey), 0) << "play still down";
    EXPECT_GT(Differences(keys[2], keys[1], kPauseKey), 0) << "pause down with it";

    const Picture placer = pressed.Shot("placer"), play2 = pressed.Shot("play2");
    ASSERT_TRUE(placer.Loaded() && play2.Loaded());
    EXPECT_GT(Differences(placer, keys[2], kThirdSlot), 5000) << "the placer in the quick camera's place";
    EXPECT_EQ(session::PixelsOf(play, room::kRadar, kRadarEndZone), 0);
    EXPECT_GT(session::PixelsOf(play2, room::kRadar, kRadarEndZone), 3000)
        << "the next play on the offense's 5";
}

// ---- an exhibition: the camera definition panel --------------------------------

// The quick camera in the first slot (client from (482, 2)), the camera
// definition in the third (from (482, 300)): its preview, the rotate strips
// left and right of it, LiveCam and Apply.
constexpr int kUserCamX = 482 + 11 + 15, kUserCamY = 2 + 125 + 10;
constexpr int kLeftStripX = 482 + 5, kRightStripX = 482 + 75, kStripY = 300 + 35;
constexpr int kLiveCamX = 482 + 92, kLiveCamY = 300 + 17, kApplyX = 482 + 120, kApplyY = 300 + 57;
constexpr Area kPreview{482 + 11, 300 + 11, 482 + 69, 300 + 59};
constexpr Area kLiveCamBox{482 + 85, 300 + 10, 482 + 155, 300 + 25};

std::string ExhibitionScript(bool pressApply)
{
    return room::kTossRules + "at 2000 " + Press(539, 192) +  // the title's GAME
           "after 500 " + Press(71, 444) +                    // the set-up's GO!
           "when \"Call * Play\" click control 1250 in \"Call * Play\" double\n"
           "after 500 screenshot \"{shots}/start\"\n" +
           // A press shorter than the first repeat turns nothing; held, a
           // strip turns the preview five degrees a repeat; the other strip
           // held as long turns it back. (A second apart: a press soon
           // after another is the second of a double click.)
           Press(kLeftStripX, kStripY) + "after 300 screenshot \"{shots}/short\"\n" + "after 1000 " +
           Press(kLeftStripX, kStripY, 2900) + "after 300 screenshot \"{shots}/turned\"\n" + "after 1000 " +
           Press(kRightStripX, kStripY, 2900) + "after 300 screenshot \"{shots}/back\"\n" +
           // The first user camera, then Apply gives it the lists' behaviours
           // (the ball as its target, a fixed zoom).
           Press(kUserCamX, kUserCamY) + "after 300 screenshot \"{shots}/user\"\n" +
           PressOrNot(pressApply, kApplyX, kApplyY) + "after 300 screenshot \"{shots}/applied\"\n" +
           // LiveCam: the box ticked, and the keys back at the game view,
           // whose Space shows it on the whole screen and back.
           Press(kLiveCamX, kLiveCamY) + "after 300 screenshot \"{shots}/live\"\n" +
           "key SPACE\n"
           "after 300 screenshot \"{shots}/whole\"\n"
           "key SPACE\n"
           "after 300 screenshot \"{shots}/normal\"\n"
           "quit\n";
}

TEST(Sessions, HeldPressesWorkTheCameraDefinitionPanel)
{
    Session pressed("press_camdef"), still("press_camdef_none");
    for (Session* s : {&pressed, &still}) {
        s->SetSetting("ControlRoom", "ExhibitionActionWnd1", "QUICK_CAMERA");
        s->SetSetting("ControlRoom", "ExhibitionActionWnd3", "DEFINE_CAMERA");
        for (const char* box : room::kTossBoxes) s->ExpectBox(box);
    }
    const session::Result r = pressed.Run(ExhibitionScript(true));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const session::Result n = still.Run(ExhibitionScript(false));
    EXPECT_EQ(n.exitCode, 0) << n.err;

    const Picture start = pressed.Shot("start"), shortPress = pressed.Shot("short"),
                  turned = pressed.Shot("turned"), back = pressed.Shot("back");
    ASSERT_TRUE(start.Loaded() && shortPress.Loaded() && turned.Loaded() && back.Loaded());
    EXPECT_EQ(Differences(shortPress, start, kPreview), 0);
    EXPECT_GT(Differences(turned, start, kPreview), 1000) << "the stadium seen from elsewhere";
    EXPECT_EQ(Differences(back, start, kPreview), 0) << "as many repeats one way as the other";

    const Picture user = pressed.Shot("user"), applied = pressed.Shot("applied"),
                  userAlone = still.Shot("user"), appliedAlone = still.Shot("applied");
    ASSERT_TRUE(user.Loaded() && applied.Loaded() && userAlone.Loaded() && appliedAlone.Loaded());
    EXPECT_EQ(Differences(user, userAlone, room::kGameView), 0) << "the two runs alike before Apply";
    EXPECT_GT(Differences(applied, appliedAlone, room::kGameView), 20000) << "the user camera changed";

    const Picture live = pressed.Shot("live"), whole = pressed.Shot("whole"), normal = pressed.Shot("normal");
    ASSERT_TRUE(live.Loaded() && whole.Loaded() && normal.Loaded());
    EXPECT_GT(Differences(live, applied, kLiveCamBox), 10) << "LiveCam ticked";
    EXPECT_GT(Differences(whole, live, kPreview), 1000) << "the game view on the whole screen";
    EXPECT_EQ(Differences(normal, live, kLiveCamBox), 0) << "Space left the box as it was";
}

// The same presses by a person's hands in the real window (real X input):
// the left rotate strip held 3 s, LiveCam and the recorder's play key held
// 150 ms; then Ctrl+L, whose "Save ?" box shows the room as the hands left
// it. The preview has turned, LiveCam is ticked, the play key is down. (The
// quick camera's DEF too; which camera the moving game shows is left to the
// headless sessions above, where a run without the press shows the same
// moment.)
TEST(Sessions, PanelButtonsHeldByAPersonAnswerInTheRealWindow)
{
    ASSERT_EQ(Session::HandsMissing(), "");
    Session s("press_window");
    s.SetEnvironment("PLATFORM_SEED", "1");
    s.SetEnvironment("BRENNIC_SEED", "1");
    s.SetSetting("ControlRoom", "ExhibitionActionWnd1", "QUICK_CAMERA");
    s.SetSetting("ControlRoom", "ExhibitionActionWnd3", "DEFINE_CAMERA");
    s.ExpectBox("Save the game in progress?");
    for (const char* box : room::kTossBoxes) s.ExpectBox(box);
    s.SetHands(
        "waitfor \"{shots}/ready.png\"\n"
        "press " +
        std::to_string(kLeftStripX) + " " + std::to_string(kStripY) + " 3\n" + "press " +
        std::to_string(kLiveCamX) + " " + std::to_string(kLiveCamY) + "\n" + "press " +
        std::to_string(kPlayKeyX) + " " + std::to_string(kKeysY) + "\n" + "press " + std::to_string(kDefX) +
        " " + std::to_string(kDefY - 300 + 2) + "\n" + room::HandsLeaveAndQuit("done"));
    const session::Result r =
        s.RunInWindow(room::TossAnswers() + room::kTossRules +
                          "on \"Save ?\" screenshot \"{shots}/done\"\n"
                          "when \"&Help\" move 600 470\n"
                          "after 1000 click 539 192\n"
                          "after 1000 click 71 444\n"
                          "when \"Call * Play\" click control 1250 in \"Call * Play\" double\n"
                          "after 1000 screenshot \"{shots}/ready\"\n",
                      {}, 180);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    ASSERT_FALSE(r.boxes.empty());
    EXPECT_EQ(r.boxes.back(), "Save ? | Save the game in progress?");
    const Picture ready = s.Shot("ready"), done = s.Shot("done");
    ASSERT_TRUE(ready.Loaded() && done.Loaded());
    const session::WindowPicture shown = s.WindowShot("done");
    ASSERT_TRUE(shown.Loaded());
    EXPECT_EQ(session::Mismatches(done, shown, 480, 0, 640, 448), 0) << "the window showed the panels";
    EXPECT_GT(Differences(done, ready, kPreview), 1000) << "the preview turned";
    EXPECT_GT(Differences(done, ready, kLiveCamBox), 10) << "LiveCam ticked";
    EXPECT_GT(Differences(done, ready, kPlayKey), 0) << "play down";
}

}  // namespace
