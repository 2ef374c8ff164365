// How the program is started: a data directory named relative to where it
// was started works as its full path does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Session;

// The session's run starts in the folder that holds "data"; a later -D
// replaces the full path the session gives.
TEST(Sessions, ARelativeDataDirectoryPlaysAsItsFullPath)
{
    Session s("relative_dir");
    s.SetSetting("ControlRoom", "ExhibitionActionWnd3", "NOT_A_PANEL");
    for (const char* box : session::room::kTossBoxes) s.ExpectBox(box);
    // The set-up screen lists the teams and starts a game, whose control
    // room reads and, at the end, writes its panels in redavira.ini.
    const session::Result r = s.Run(session::room::kTossRules +
                                        "at 2000 click 539 192\n"
                                        "after 500 screenshot \"{shots}/setup\"\n"
                                        "click 71 444\n"
                                        "when \"Call * Play\" move 320 240\n"
                                        "after 500 signal TERM\n"
                                        "after 600000 move 320 240\n",
                                    {"-Ddata"}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const std::string ini = session::Unix(session::ReadFiles(s.Data()).at("redavira.ini"));
    EXPECT_NE(ini.find("ExhibitionActionWnd3=QUICK_CAMERA\n"), std::string::npos) << ini;
    EXPECT_TRUE(s.Shot("setup").Loaded());
}

// Started by a person where no window can open: told so, and how to run it
// headless, instead of a run that stops on a dump of windows and messages.
TEST(Sessions, WithoutADisplayThePlayerIsToldHowToRunHeadless)
{
    Session s("no_display");
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u PLATFORM_BACKEND -u PLATFORM_SCRIPT "
        "timeout 60 '" REDAVIRA_PROGRAM "' -D'" +
        s.Data().string() + "' 2>&1";
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string said;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, run)) said += buffer;
    const int status = pclose(run);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find("needs a display"), std::string::npos) << said;
    EXPECT_NE(said.find("PLATFORM_BACKEND=headless PLATFORM_SCRIPT="), std::string::npos) << said;
    EXPECT_EQ(said.find("Headless run stopped"), std::string::npos) << said;
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

// A game that cannot start (its playbooks damaged) leaves the script
// waiting for the Call Play pane that never comes: the run ends as a script
// that has ended does, instead of running the title's timers until killed.
TEST(Sessions, AScriptWaitingForAWindowThatCannotComeEndsTheRun)
{
    Session s("cannot_start");
    for (const auto& entry : std::filesystem::directory_iterator(s.Data()))
        if (entry.path().extension() == ".PBK") std::filesystem::resize_file(entry.path(), 16);
    s.ExpectBox("The game cannot start*");
    const session::Result r = s.Run(session::room::kTossRules +
                                        "at 2000 click 539 192\n"
                                        "after 500 click 71 444\n"
                                        "when \"Call * Play\" move 320 240\n",
                                    {}, 120);
    EXPECT_EQ(r.exitCode, 97) << r.err;
    EXPECT_NE(r.err.find("the script has ended and the program still waits for input"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
}

}  // namespace
