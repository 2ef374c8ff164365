// The program ended from outside: one SIGTERM, SIGINT or SIGHUP (its
// terminal closed) ends it as closing the whole game does, whatever it is
// waiting for: the game left without a question, the settings written, exit
// status 0. A SIGPIPE ends nothing.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Session;

// The set-up screen's GAME on the title, then GO!: an exhibition of the
// home side coached with the mouse against the computer.
const std::string kStartAGame =
    "at 2000 click 539 192\n"
    "after 500 click 71 444\n";

struct Moment {
    const char* name;
    std::string script;
    std::vector<std::string> boxes;  // shown before the signal, left to their default
};

// A panel choice the settings file holds wrongly: the control room reads its
// slot's default and writes that back at the program's end.
void ExpectPanelSettingsWritten(const Session& s, const char* moment)
{
    const std::string ini = session::Unix(session::ReadFiles(s.Data()).at("redavira.ini"));
    EXPECT_NE(ini.find("ExhibitionActionWnd3=QUICK_CAMERA\n"), std::string::npos) << moment << "\n" << ini;
    EXPECT_EQ(ini.find("NOT_A_PANEL"), std::string::npos) << moment;
}

std::vector<Moment> Moments(const char* signal)
{
    const std::string raise = std::string("signal ") + signal + "\n";
    return {
        // The visitor's call of the coin waits for its OK (the answer the
        // script holds back keeps it up).
        {"toss_box",
         "on \"Visitor Calls Coin in air\" screenshot \"{shots}/toss\"\n"
         "on \"Visitor Calls Coin in air\" " + raise + kStartAGame +
             "after 600000 answer box \"Visitor Calls\" IDOK\n",
         {}},
        // The Call Play pane waits for the home side's play.
        {"play_call",
         session::room::kTossRules + kStartAGame +
             "when \"Call * Play\" move 320 240\n"
             "after 500 screenshot \"{shots}/pane\"\n"
             "after 500 " + raise + "after 600000 move 320 240\n",
         {std::begin(session::room::kTossBoxes), std::end(session::room::kTossBoxes)}},
    };
}

void ExpectEndedAsAClose(Session& s, const Moment& m, const session::Result& r)
{
    EXPECT_EQ(r.exitCode, 0) << m.name << "\n" << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{}) << m.name;
    // Nobody was asked whether to save the game in progress.
    for (const std::string& box : r.boxes) EXPECT_EQ(box.find("Save"), std::string::npos) << m.name << ": " << box;
    ExpectPanelSettingsWritten(s, m.name);
}

TEST(Sessions, OneSignalEndsTheProgramAsClosingTheWholeGameDoes)
{
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        for (const Moment& m : Moments(signal)) {
            SCOPED_TRACE(std::string(signal) + " at the " + m.name);
            Session s(std::string("signal_") + m.name);
            s.SetSetting("ControlRoom", "ExhibitionActionWnd3", "NOT_A_PANEL");
            for (const std::string& box : m.boxes) s.ExpectBox(box);
            const session::Result r = s.Run(m.script, {}, 120);
            ExpectEndedAsAClose(s, m, r);
        }
    }
}

TEST(Sessions, ABrokenPipeDoesNotEndTheProgram)
{
    Session s("signal_pipe");
    const session::Result r = s.Run(
        "at 2000 signal PIPE\n"
        "after 500 screenshot \"{shots}/title\"\n"
        "click 539 401\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_TRUE(s.Shot("title").Loaded());
}

// In the real window the same signal ends it the same way, once.
TEST(Sessions, OneSignalEndsTheProgramInTheRealWindow)
{
    ASSERT_EQ(Session::WindowMissing(), "");
    const Moment m = Moments("TERM").front();
    Session s("signal_window");
    s.SetSetting("ControlRoom", "ExhibitionActionWnd3", "NOT_A_PANEL");
    const session::Result r = s.RunInWindow(m.script);
    ExpectEndedAsAClose(s, m, r);
    EXPECT_TRUE(s.Shot("toss").Loaded());
}

}  // namespace
