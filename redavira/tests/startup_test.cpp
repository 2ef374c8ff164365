// How the program is started: a data directory named relative to where it
// was started works as its full path does.
#include <gtest/gtest.h>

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

}  // namespace
