// The close box of the real window, a window manager's close: it ends the
// program wherever it stands as closing the whole game does, with the
// settings written and exit status 0.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Session;

// "GAME" on the title, then GO!: the home side coached with the mouse
// against the computer.
const std::string kStartAGame =
    "when \"&Help\" move 600 470\n"
    "after 1000 click 539 192\n"
    "after 1500 click 71 444\n";

// The line after the close, far off: a program the close left running
// waits for it instead of ending for want of input.
const std::string kLongAfter = "after 600000 move 1 1\n";

struct Moment {
    const char* name;
    std::string script;
    std::vector<std::string> boxes;  // shown before the close, left to their default
};

const std::vector<Moment>& Moments()
{
    static const std::vector<Moment> moments = {
        {"title", "when \"&Help\" move 600 470\nafter 1000 close\n" + kLongAfter, {}},
        {"setup",
         "when \"&Help\" move 600 470\nafter 1000 click 539 192\nafter 1500 close\n" + kLongAfter,
         {}},
        // The visitor's call of the coin waits for its OK, which the script
        // holds back.
        {"toss_box",
         "on \"Visitor Calls Coin in air\" close\n" + kStartAGame +
             "after 600000 answer box \"Visitor Calls\" IDOK\n",
         {}},
        // The home side, the toss's winner, is asked to kick or receive.
        {"toss_dialog",
         kStartAGame + "when \"Coin Toss\" move 600 470\nafter 500 close\n" + kLongAfter,
         {"Visitor Calls Coin in air", "Coin Toss Result", "Home Wins"}},
        // The Call Play pane waits for the home side's play.
        {"pane",
         session::room::kTossRules + kStartAGame + "when \"Call * Play\" move 600 470\nafter 500 close\n" +
             kLongAfter,
         {std::begin(session::room::kTossBoxes), std::end(session::room::kTossBoxes)}},
    };
    return moments;
}

// A panel choice the settings file holds wrongly comes back as its slot's
// default, written at the program's end.
TEST(Sessions, ClosingTheWindowEndsTheProgramWhereverItStandsWithTheSettingsWritten)
{
    for (const Moment& m : Moments()) {
        SCOPED_TRACE(m.name);
        Session s(std::string("close_") + m.name);
        s.SetSetting("ControlRoom", "ExhibitionActionWnd3", "NOT_A_PANEL");
        s.SetEnvironment("PLATFORM_SEED", "1");  // the home side wins the toss
        for (const std::string& box : m.boxes) s.ExpectBox(box);
        const session::Result r = s.Run(m.script, {}, 120);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        for (const std::string& box : r.boxes) EXPECT_EQ(box.find("Save"), std::string::npos) << box;
        const std::string ini = session::Unix(session::ReadFiles(s.Data()).at("redavira.ini"));
        EXPECT_NE(ini.find("ExhibitionActionWnd3=QUICK_CAMERA\n"), std::string::npos) << ini;
    }
}

}  // namespace

namespace {

// The team editor's "Remove …?" box, left by a person who closes the window
// or whose session ends: nobody answered it, so no team leaves the lists
// (its default button is Yes, which a box cut short used to stand for).
TEST(Sessions, AnEndedSessionRemovesNoTeamAtTheRemoveBox)
{
    for (const char* ending : {"close", "signal TERM"}) {
        SCOPED_TRACE(ending);
        Session s(std::string("close_remove"));
        const session::Files before = session::ReadFiles(s.Data());
        s.ExpectBox("Remove Korvenda University*");
        const session::Result r = s.Run(std::string("on \"MessageBox\" ") + ending +
                                            "\n"
                                            "when \"&Help\" move 600 470\n"
                                            "after 1000 click 539 318\n"
                                            "after 1500 click control 1192 in \"CW20DialogClass\"\n"
                                            "after 600000 answer box \"Remove*\" IDNO\n",
                                        {}, 120);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
        const session::Files after = session::ReadFiles(s.Data());
        for (const char* list : {"teams.inf", "teamdata.inf"})
            EXPECT_EQ(after.at(list), before.at(list)) << list;
    }
}

}  // namespace
