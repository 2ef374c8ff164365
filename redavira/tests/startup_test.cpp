// How the program is started: a data directory named relative to where it
// was started works as its full path does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "session.h"

namespace {

using session::Session;
using session::WaitForExit;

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

// A display number no X server of this machine holds (nor the virtual
// screens of the sessions running beside this one, which start at 99).
std::string UnservedDisplay()
{
    for (int n = 4913;; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

// Started by a person where no window can open: told so, and how to run it
// headless, instead of a run that stops on a dump of windows and messages,
// or one that plays unseen in a driver that draws nowhere. The field demo
// too.
TEST(Sessions, WithoutADisplayThePlayerIsToldHowToRunHeadless)
{
    Session s("no_display");
    const std::string runtime = s.Shots().string();  // a Wayland runtime folder with no socket in it
    const struct {
        const char* what;
        std::string environment;
    } places[] = {
        {"no DISPLAY", "-u DISPLAY -u WAYLAND_DISPLAY"},
        {"DISPLAY with no server", "-u WAYLAND_DISPLAY DISPLAY=" + UnservedDisplay()},
        {"DISPLAY empty", "-u WAYLAND_DISPLAY DISPLAY="},
        {"WAYLAND_DISPLAY with no compositor",
         "-u DISPLAY WAYLAND_DISPLAY=vosklund-none XDG_RUNTIME_DIR='" + runtime + "'"},
        // The window system's library would say first that it has no
        // runtime folder to look in.
        {"WAYLAND_DISPLAY with no runtime folder", "-u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0"},
        {"WAYLAND_DISPLAY with a relative runtime folder",
         "-u DISPLAY XDG_RUNTIME_DIR=run WAYLAND_DISPLAY=wayland-0"},
        {"a real window asked for", "-u DISPLAY -u WAYLAND_DISPLAY PLATFORM_BACKEND=sdl2"},
    };
    const struct {
        const char* name;
        std::string command;
    } programs[] = {
        {"Vosklund!", "'" REDAVIRA_PROGRAM "' -D'" + s.Data().string() + "'"},
        {"The field demo", "'" WESSER_PROGRAM "'"},
    };
    for (const auto& program : programs) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(program.name) + ", " + place.what);
            // The window system's libraries keep memory when they find no
            // display, which the leak checker would blame on the program.
            const std::string command = "cd '" + s.Data().string() +
                                        "' && env -u PLATFORM_BACKEND -u PLATFORM_SCRIPT " +
                                        place.environment +
                                        " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\""
                                        " timeout 60 " +
                                        program.command + " 2>&1";
            FILE* run = popen(command.c_str(), "r");
            ASSERT_NE(run, nullptr);
            std::string said;
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, run)) said += buffer;
            const int status = pclose(run);
            ASSERT_TRUE(WIFEXITED(status)) << said;
            EXPECT_EQ(WEXITSTATUS(status), 1) << said;
            EXPECT_EQ(said.rfind(std::string(program.name) + " needs a display", 0), 0u) << said;
            EXPECT_NE(said.find("PLATFORM_BACKEND=headless PLATFORM_SCRIPT="), std::string::npos) << said;
            EXPECT_EQ(said.find("Headless run stopped"), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
        }
    }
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

// A signal during start-up, before any message loop, waits for the first
// retrieval and ends the program as a close does, instead of ending it with
// the signal's default action (143 or 129). The script is a pipe that
// start-up opens, so the signal comes at a known moment of it.
TEST(Sessions, ASignalDuringStartUpEndsTheProgramCleanly)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        Session s("signal_startup");
        const std::string pipe = (s.Shots() / "script").string();
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        const pid_t pid = session::StartBeside(s, pipe, true);
        ASSERT_GT(pid, 0);
        // The pipe opens for writing once start-up has opened it for reading.
        int writer = -1;
        for (int i = 0; i < 6000 && writer < 0; ++i) {
            writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GE(writer, 0);
        kill(pid, signal);
        close(writer);  // an empty script
        const int status = WaitForExit(pid);
        EXPECT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : status);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    }
}

}  // namespace
