// The control room and the Call Play panes as a person meets them during a
// game: the debug keys that ask a side for its play again, and the play
// views kept drawn through the pane's own buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Picture;
using session::Session;

using session::Area;
using session::Differences;
using namespace session::room;

// The title's "GAME", then "GO!" with the set-up as it comes (the home side
// on the mouse, the visitor on the computer) or, with `twoPeople`, the
// visitor's "Mouse" too; the toss answered in its dialogs.
std::string StartExhibition(bool twoPeople)
{
    if (!twoPeople) return kTossRules + "at 2000 click 539 192\nafter 500 click 71 444\n";
    // The visitor's call (heads) comes first, in a dialog of its own.
    return "at 2000 click 539 192\n"
           "after 800 click 360 256\n"
           "after 500 click 71 444\n"
           "when \"Coin Toss\" move 320 470\n"
           "after 300 screenshot \"{shots}/toss_call\"\n"
           "click control 1200 in \"Coin Toss\"\n"
           "advance 1000\n" +
           kTossRules;
}

// Ctrl+O (make the offence call its play again) while the called plays line
// up, and during plays: the person at the mouse, on offence at the opening
// kickoff, gets the Call Play pane again, the computer calls again by
// itself, a key during a play changes nothing, and the game goes on. Before,
// one such key stopped the game for good: nobody was asked for a play again
// and the clocks stood still (only the other key as well set it going).
TEST(Sessions, CtrlOMakesTheOffenceCallItsPlayAgainAndTheGameGoesOn)
{
    Session s("recall");
    s.SetEnvironment("BRENNIC_SEED", "20261215");
    s.ExpectBox("TOUCHDOWN!");
    constexpr int kLooks = 12;
    std::string watch;
    for (int k = 1; k <= kLooks; ++k) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "after 2500 key O ctrl\nafter 2500 screenshot \"{shots}/watch%02d\"\n", k);
        watch += line;
    }
    const std::string script = StartExhibition(false) +
                               "when \"Call * Play\" move 320 240\n"
                               "after 300 click control 1250 in \"Call * Play\" double\n"
                               // Both plays are in and the teams line up.
                               "after 300 key O ctrl\n"
                               "when \"Call * Play\" move 320 240\n"
                               "after 300 screenshot \"{shots}/again\"\n"
                               "click control 1251 in \"Call * Play\" double\n"
                               "on \"Call * Play\" screenshot \"{shots}/call{n}\"\n"
                               "on \"Call * Play\" click control 1250 in \"Call * Play\" double\n" +
                               watch + "quit\n";
    for (const char* box : kTossBoxes) s.ExpectBox(box);
    session::Result r = s.Run(script, {}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});

    // The pane came back with its views.
    const Picture again = s.Shot("again");
    ASSERT_TRUE(again.Loaded());
    EXPECT_GT(again.Colours(0, 0, 174, 402), 4);
    // The game went on: more plays called, the clock and the radar moving
    // look after look.
    int calls = 0;
    while (s.Shot("call" + std::to_string(calls + 1)).Loaded()) ++calls;
    EXPECT_GE(calls, 3);
    int clockMoves = 0, radarMoves = 0;
    Picture before = s.Shot("watch01");
    ASSERT_TRUE(before.Loaded());
    for (int k = 2; k <= kLooks; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "watch%02d", k);
        const Picture look = s.Shot(name);
        ASSERT_TRUE(look.Loaded()) << name;
        clockMoves += Differences(before, look, kClock) > 0;
        radarMoves += Differences(before, look, kRadar) > 0;
        before = look;
    }
    EXPECT_GT(clockMoves, kLooks / 2);
    EXPECT_GT(radarMoves, kLooks / 2);
}

// The visitor's call of the toss, in a game of two people at the mouse: its
// caption strip names the dialog, the question is asked once, and each coin
// is labelled.
TEST(Sessions, TheTossDialogNamesItselfAndItsCoins)
{
    Session s("toss");
    for (const char* box : kTossBoxes) s.ExpectBox(box);
    session::Result r = s.Run(StartExhibition(true) + "when \"Call * Play\" quit\n", {}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const Picture toss = s.Shot("toss_call");
    ASSERT_TRUE(toss.Loaded());
    // The dialog stands over the middle of the game view: its caption strip
    // along its top, the coins in the middle and their labels below them.
    constexpr Area kCaptionText{76, 70, 240, 86}, kLabels{150, 244, 360, 260}, kQuestion{90, 92, 400, 160};
    EXPECT_GT(session::Colours(toss, kCaptionText), 2);
    EXPECT_GT(session::Colours(toss, kLabels), 2);
    EXPECT_GT(session::Colours(toss, kQuestion), 2);
}

// The play views of both panes in a game of two people at the mouse, at the
// first snap (the kickoff's panes offer a few plays; each side calls the
// first with a double click): the home side's "Show Plays" unticked and
// ticked again shows the same views as before; the visitor's "&Hint" shows
// the advised play in its views, drawn without a click on them.
TEST(Sessions, PlayViewsStayDrawnThroughShowPlaysAndTheVisitorsHint)
{
    Session s("views");
    for (const char* box : kTossBoxes) s.ExpectBox(box);
    std::string firstViews;
    for (const char* at : {"87 115\n", "407 115\n"})
        firstViews +=
            std::string("down ") + at + "after 120 up " + at + "after 50 down " + at + "after 120 up " + at;
    const std::string script = StartExhibition(true) +
                               "when \"Call * Play\" move 320 470\n"
                               "after 300 " +
                               firstViews +
                               "when new \"Call * Play\" move 320 470\n"
                               // The keyboard off the views, where the
                               // checkbox's click takes it.
                               "key TAB\n"
                               "after 500 screenshot \"{shots}/panes\"\n"
                               "click control 1256 in \"Call * Play\"\n"
                               "after 300 screenshot \"{shots}/list\"\n"
                               "click control 1256 in \"Call * Play\"\n"
                               "after 300 move 320 470\n"
                               "after 300 screenshot \"{shots}/views_again\"\n"
                               // The visitor's pane is the right-hand one.
                               "click 568 397\n"
                               "after 300 move 320 470\n"
                               "after 300 screenshot \"{shots}/visitor_hint\"\n"
                               "quit\n";
    session::Result r = s.Run(script, {}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});

    constexpr Area kHomeViews{0, 48, 174, 448}, kVisitorViews{320, 48, 494, 448};
    const Picture panes = s.Shot("panes"), list = s.Shot("list"), again = s.Shot("views_again"),
                  hint = s.Shot("visitor_hint");
    ASSERT_TRUE(panes.Loaded() && list.Loaded() && again.Loaded() && hint.Loaded());
    EXPECT_GT(Differences(panes, list, kHomeViews), 1000);  // the list instead
    EXPECT_EQ(Differences(panes, again, kHomeViews), 0);
    // Each of the visitor's three views shows a play on its field: the
    // field's colour, or the selected view's, over most of it.
    const uint32_t selected = panes.palette[panes.At(330, 60)], field = panes.palette[panes.At(330, 200)];
    EXPECT_GT(Differences(panes, hint, kVisitorViews), 0);
    for (int k = 0; k < 3; ++k) {
        const Area view{kVisitorViews.x0, kVisitorViews.y0 + 134 * k, kVisitorViews.x1,
                        kVisitorViews.y0 + 134 * (k + 1)};
        EXPECT_GT(session::PixelsOf(hint, view, field) + session::PixelsOf(hint, view, selected),
                  174 * 134 / 2)
            << k;
    }
}

}  // namespace
