// The program started as the README starts it: the title screen, and Quit.
#include <gtest/gtest.h>

#include "session.h"

namespace {

using session::Session;

TEST(Sessions, TitleScreenShowsAndQuitEndsTheProgramWritingNothing)
{
    Session s("title");
    const session::Files before = session::ReadFiles(s.Data());
    session::Result r = s.Run(R"(
at 2000 screenshot "{shots}/title"
click 539 401
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    session::Picture title = s.Shot("title");
    ASSERT_TRUE(title.Loaded());
    EXPECT_EQ(title.width, 640);
    EXPECT_EQ(title.height, 480);
    EXPECT_GT(title.Colours(460, 170, 630, 460), 8);  // the button panel is drawn
    // The settings written back at the end (with the window places) keep the
    // file's bytes, line ends and all, and no font file is made at start-up.
    const session::Files after = session::ReadFiles(s.Data());
    EXPECT_EQ(session::Changes(before, after), std::vector<std::string>{});
    EXPECT_EQ(session::Unix(after.at("redavira.ini")), session::Unix(before.at("redavira.ini")));
}

}  // namespace
