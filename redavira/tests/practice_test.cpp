// Practice as a person plays it: the set-up, the control room with the ball
// placer and the recorder panel, and the way back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Picture;
using session::Session;

using Rect = session::Area;
using session::Unix;

// The panel slots' clients on the screen (a 2-pixel border inside each slot).
constexpr Rect kRadar{482, 2, 638, 147};
constexpr Rect kSlot3{482, 300, 638, 446};
constexpr Rect kGameView{0, 0, 480, 336};

// The radar's colours: the ball, the end zones and the offense's rings.
constexpr uint32_t kBallBrown = 0x87461E, kBallDark = 0x5F2D14, kEndZoneGold = 0xDCAA1E, kOffense = 0x000000;

// The first row of the rectangle holding the colour, or -1.
int FirstRow(const Picture& p, Rect r, uint32_t rgb)
{
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (p.HasColour(x, y, rgb)) return y;
    return -1;
}

int BallTop(const Picture& p, Rect r)
{
    int brown = FirstRow(p, r, kBallBrown), dark = FirstRow(p, r, kBallDark);
    if (brown < 0 || dark < 0) return std::max(brown, dark);
    return std::min(brown, dark);
}

// The recorder's keys on the screen: stop, rewind, reverse play, play, fast
// forward, slow motion, pause, each 22 wide at the top of the second slot.
constexpr int kKeysTop = 152, kKeysBottom = 172, kKeysLeft = 482, kKeyWidth = 22;
enum Key { kStop, kRewind, kReverse, kPlay, kForward, kSlow, kPause, kKeyCount };

std::string ClickKey(Key k)
{
    return "click " + std::to_string(kKeysLeft + kKeyWidth * k + kKeyWidth / 2) + " " +
           std::to_string((kKeysTop + kKeysBottom) / 2) + "\n";
}

bool KeyLooksPressed(const Picture& shot, const Picture& allUp, Key k)
{
    int x0 = kKeysLeft + kKeyWidth * k;
    return shot.Differences(allUp, x0, kKeysTop - 1, x0 + kKeyWidth, kKeysBottom + 1) > 0;
}

TEST(Sessions, PracticeBallPlacerMovesTheNextPlayAndTheRecorderKeysLatch)
{
    Session s("practice");
    const session::Files before = session::ReadFiles(s.Data());
    std::ostringstream script;
    // Title, Practice, the set-up as it comes, Go.
    script << "at 2000 screenshot \"{shots}/start\"\n"
              "click 539 276\n"
              "after 500 screenshot \"{shots}/setup\"\n"
              "click 71 444\n"
              // The first play is called at once; a second later the ball
              // placer takes the third slot through the panel's menu.
              "when \"Call Offensive Play\" click control 1250 in \"Call Offensive Play\" double\n"
              "after 1000 screenshot \"{shots}/play1\"\n"
              "click 520 330 right\n"
              "after 300 click 540 400\n"
              "after 300 screenshot \"{shots}/placer\"\n";
    // The yard line from midfield down to the offense's own 5, then Apply:
    // the ball goes there when this play is over.
    for (int k = 0; k < 45; ++k) script << "after 20 click 572 393\n";
    script << "after 100 screenshot \"{shots}/placed\"\n"
              "click 512 430\n"
              "when \"Call Offensive Play\" click control 1250 in \"Call Offensive Play\" double\n"
              "after 2500 screenshot \"{shots}/play2\"\n"
              "on \"Call * Play\" click control 1250 in \"x\" double\n";
    // The recorder: play, pause, rewind, stop.
    script << "after 10 screenshot \"{shots}/keys0\"\n"
           << ClickKey(kPlay) << "after 300 screenshot \"{shots}/keys1\"\n"
           << ClickKey(kPause) << "after 300 screenshot \"{shots}/keys2\"\n"
           << ClickKey(kRewind) << "after 300 screenshot \"{shots}/keys3\"\n"
           << ClickKey(kStop) << "after 300 screenshot \"{shots}/keys4\"\n";
    // The command bar's leave button, without saving; the set-up's Cancel;
    // Quit.
    script << "after 100 click 10 464\n"
              "after 300 click 68 464\n"
              "answer box \"Save the game in progress?\" IDNO\n"
              "after 500 screenshot \"{shots}/back\"\n"
              "click 415 444\n"
              "after 500 screenshot \"{shots}/title\"\n"
              "click 539 401\n";
    session::Result r = s.Run(script.str());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.boxes, std::vector<std::string>{"Save ? | Save the game in progress?"});

    // The ball placer in the quick camera's place; its yard line's box shows
    // the new line.
    Picture play1 = s.Shot("play1"), play2 = s.Shot("play2");
    Picture placer = s.Shot("placer"), placed = s.Shot("placed");
    ASSERT_TRUE(play1.Loaded() && play2.Loaded() && placer.Loaded() && placed.Loaded());
    EXPECT_GT(session::Differences(placer, play1, kSlot3), 5000);
    EXPECT_GT(session::Colours(placer, kSlot3), 8) << "the placer is drawn";
    EXPECT_GT(placed.Differences(placer, 482 + 55, 300 + 75, 482 + 95, 300 + 100), 0) << "the yard line";
    EXPECT_EQ(placed.Differences(placer, 482 + 55, 300 + 105, 482 + 95, 300 + 130), 0) << "the feet";

    // The first play starts on the offense's 20, out of the radar's sight of
    // the goal line; the next one on its 5, the end zone 30 pixels (6 inches
    // each) below the ball the radar keeps in its middle.
    ASSERT_GT(BallTop(play1, kRadar), 0);
    EXPECT_EQ(BallTop(play2, kRadar), BallTop(play1, kRadar));
    EXPECT_EQ(session::PixelsOf(play1, kRadar, kEndZoneGold), 0);
    EXPECT_GT(session::PixelsOf(play2, kRadar, kEndZoneGold), 3000);
    int goalLine = FirstRow(play2, kRadar, kEndZoneGold) - BallTop(play2, kRadar);
    EXPECT_GE(goalLine, 29);
    EXPECT_LE(goalLine, 34);
    // ... and the offense has lined up there: most of its rings across the
    // ball's rows.
    const int ballTop = BallTop(play2, kRadar);
    const Rect line{kRadar.x0, ballTop - 4, kRadar.x1, ballTop + 12};
    EXPECT_GT(session::PixelsOf(play2, line, kOffense), 150);
    EXPECT_GT(2 * session::PixelsOf(play2, line, kOffense), session::PixelsOf(play2, kRadar, kOffense));

    // The recorder's keys hold as a recorder's do: play stays down, pause
    // joins it, rewind lets both up, stop lets everything up. Nothing is
    // replayed: the game goes on live meanwhile.
    Picture keys[5];
    for (int k = 0; k < 5; ++k) {
        keys[k] = s.Shot("keys" + std::to_string(k));
        ASSERT_TRUE(keys[k].Loaded()) << k;
    }
    const std::vector<Key> down[5] = {{}, {kPlay}, {kPlay, kPause}, {kRewind}, {}};
    for (int k = 1; k < 5; ++k)
        for (int key = 0; key < kKeyCount; ++key) {
            bool want = std::find(down[k].begin(), down[k].end(), Key(key)) != down[k].end();
            EXPECT_EQ(KeyLooksPressed(keys[k], keys[0], Key(key)), want) << "shot " << k << ", key " << key;
        }
    EXPECT_GT(session::Differences(keys[4], keys[0], kGameView), 1000);

    // Back on the practice set-up as it was left, then the title.
    Picture setup = s.Shot("setup"), back = s.Shot("back"), start = s.Shot("start"), title = s.Shot("title");
    ASSERT_TRUE(setup.Loaded() && back.Loaded() && start.Loaded() && title.Loaded());
    // (Above the buttons: the keyboard is back on GO!, which started the game,
    // so the team box no longer shows its choice highlighted as it did when
    // the screen opened with the focus there.)
    const int teamBox = back.Differences(setup, 110, 60, 310, 86);
    EXPECT_LT(back.Differences(setup, 0, 0, 640, 430) - teamBox, 40) << "no more than the team box's focus";
    // The title as it started, but for the keyboard's frame: back on
    // PRACTICE, the button that opened the screen, and off GAME.
    const int onGame = title.Differences(start, 455, 172, 625, 214);
    const int onPractice = title.Differences(start, 455, 256, 625, 298);
    EXPECT_GT(onGame, 0);
    EXPECT_GT(onPractice, 0);
    EXPECT_EQ(title.Differences(start), onGame + onPractice);

    // What is written: the panel chosen for practice's third slot.
    const session::Files after = session::ReadFiles(s.Data());
    EXPECT_EQ(session::Changes(before, after), std::vector<std::string>{"~redavira.ini"});
    std::string ini = Unix(before.at("redavira.ini"));
    const std::string was = "PracticeActionWnd3=QUICK_CAMERA";
    ASSERT_NE(ini.find(was), std::string::npos);
    ini.replace(ini.find(was), was.size(), "PracticeActionWnd3=SET_BALL");
    EXPECT_EQ(Unix(after.at("redavira.ini")), ini);
}

// The ball placer's fields take typed numbers as they read: in the yard
// line's field (showing midfield, 50) "2" starts a new number (25 would pass
// the largest, 50), "5" makes it 25, Backspace takes it back to 2 and "5"
// again to 25; "5" once more starts again at 5, the offense's 5, where the
// arrows took it above, and Apply sends the next play there.
TEST(Sessions, PracticeBallPlacerTakesTypedYards)
{
    Session s("practice_typed");
    const session::Result r = s.Run(
        "at 2000 click 539 276\n"
        "after 500 click 71 444\n"
        "when \"Call Offensive Play\" click control 1250 in \"Call Offensive Play\" double\n"
        "after 1000 screenshot \"{shots}/play1\"\n"
        "click 520 330 right\n"
        "after 300 click 540 400\n"
        "after 300 click 550 387\n"
        "after 100 screenshot \"{shots}/placer\"\n"
        "type \"25\"\n"
        "after 100 screenshot \"{shots}/typed25\"\n"
        "key BACK\n"
        "type \"5\"\n"
        "after 100 screenshot \"{shots}/again25\"\n"
        "type \"5\"\n"
        "after 100 screenshot \"{shots}/placed\"\n"
        "click 512 430\n"
        "when \"Call Offensive Play\" click control 1250 in \"Call Offensive Play\" double\n"
        "after 2500 screenshot \"{shots}/play2\"\n"
        "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture play1 = s.Shot("play1"), play2 = s.Shot("play2"), placer = s.Shot("placer"),
                  typed = s.Shot("typed25"), again = s.Shot("again25"), placed = s.Shot("placed");
    ASSERT_TRUE(play1.Loaded() && play2.Loaded() && placer.Loaded() && typed.Loaded() && again.Loaded() &&
                placed.Loaded());
    const Rect yards{482 + 55, 300 + 75, 482 + 95, 300 + 100};
    EXPECT_GT(session::Differences(typed, placer, yards), 0);
    EXPECT_EQ(session::Differences(again, typed, yards), 0);
    EXPECT_GT(session::Differences(placed, typed, yards), 0);
    // The next play starts on the offense's 5, as in the session above.
    ASSERT_GT(BallTop(play2, kRadar), 0);
    EXPECT_EQ(session::PixelsOf(play1, kRadar, kEndZoneGold), 0);
    const int goalLine = FirstRow(play2, kRadar, kEndZoneGold) - BallTop(play2, kRadar);
    EXPECT_GE(goalLine, 29);
    EXPECT_LE(goalLine, 34);
}

}  // namespace

// Back from the control room, the set-up has the keyboard again: Escape is
// its Cancel and brings the title back (the main window kept the focus, and
// no key reached the screen until a click).
TEST(Sessions, BackFromTheRoomTheSetUpTakesTheKeyboard)
{
    Session s("practice_keys");
    const session::Result r = s.Run(
        "at 2000 screenshot \"{shots}/start\"\n"
        "click 539 276\n"
        "after 500 click 71 444\n"
        "when \"Call Offensive Play\" click control 1250 in \"Call Offensive Play\" double\n"
        "after 1000 click 10 464\n"
        "after 300 click 68 464\n"
        "answer box \"Save the game in progress?\" IDNO\n"
        "after 500 key ESCAPE\n"
        "after 500 screenshot \"{shots}/title\"\n"
        "click 539 401\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture start = s.Shot("start"), title = s.Shot("title");
    ASSERT_TRUE(start.Loaded() && title.Loaded());
    // The title as it started, but for the keyboard's frame: back on
    // PRACTICE, the button that opened the screen, and off GAME.
    const int onGame = title.Differences(start, 455, 172, 625, 214);
    const int onPractice = title.Differences(start, 455, 256, 625, 298);
    EXPECT_GT(onGame, 0);
    EXPECT_GT(onPractice, 0);
    EXPECT_EQ(title.Differences(start), onGame + onPractice);
}
