/*
 * Checks that headless WinExec only records each command line and never runs anything. It returns
 * 33 when the named program exists as an executable file and 2 otherwise. ExitProcess ends the
 * process with its code after atexit handlers run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "plat/headless.h"
#include "plat/kernel.h"
#include "scratch.h"

namespace {

using WinExecHeadless = ScratchDir;

TEST_F(WinExecHeadless, RecordsTheCommandAndNeverRunsIt)
{
    // A program that would leave a mark if it ever ran.
    Put("vosked", "#!/bin/sh\ntouch ran\n");
    // The execute bit makes "vosked.exe" resolve to this script, giving 33.
    chmod("vosked", 0755);
    EXPECT_EQ(WinExec("vosked.exe -FKorvenda.pbk", SW_SHOWNORMAL), 33u);
    EXPECT_EQ(WinExec("missing.exe -Fx", SW_SHOWNORMAL), 2u);
    EXPECT_EQ(WinExec("", SW_SHOWNORMAL), 2u);
    EXPECT_EQ(Headless::WinExecCommands(),
              (std::vector<std::string>{"vosked.exe -FKorvenda.pbk", "missing.exe -Fx", ""}));
    // No file named ran shows the script never ran.
    EXPECT_FALSE(Has("ran"));
    Headless::Reset();
    EXPECT_TRUE(Headless::WinExecCommands().empty());
}

TEST_F(WinExecHeadless, AFileThatIsNotAProgramIsMissing)
{
    Put("vosked.exe", "data");
    EXPECT_EQ(WinExec("VOSKED.EXE", SW_SHOWNORMAL), 2u);
}

TEST(ExitProcess, EndsWithTheCodeAfterRunningExitHandlers)
{
    // The stderr match proves the atexit handler ran before the child exited with 5.
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("detached", stderr); });
            ExitProcess(5);
        },
        ::testing::ExitedWithCode(5), "detached");
}

}  // namespace
