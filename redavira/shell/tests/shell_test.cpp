#include "shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "datachange.h"
#include "plat/headless_screen.h"
#include "plat/platform.h"
#include "shelltest.h"

namespace {

std::string ProgramDir()
{
    char module[1024] = {};
    GetModuleFileName(nullptr, module, sizeof module);
    std::string path = module;
    return path.substr(0, path.find_last_of("\\/"));
}

struct CommandLineCase {
    const char* line;
    int result;
    const char* dataDir;  // nullptr: the program directory; a relative one is in the current directory
};

std::string CurrentDir()
{
    char dir[1024] = {};
    GetCurrentDirectory(sizeof dir, dir);
    return dir;
}

// Printed (in the test's name, too) by its line: the bytes GoogleTest
// prints otherwise hold addresses that change from build to build.
void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << '[' << c.line << ']';
}

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SetsTheDataDirectory)
{
    const CommandLineCase& c = GetParam();
    EXPECT_EQ(ParseCommandLine(c.line), c.result);
    std::string expected = c.dataDir ? c.dataDir : ProgramDir();
    if (c.result && expected[0] != '/') expected = CurrentDir() + "/" + expected;
    EXPECT_EQ(GetDataDir(), expected);
    EXPECT_EQ(GetProgramDir(), ProgramDir());
    if (c.result) {
        EXPECT_EQ(GetIniPath(), expected + "/redavira.ini");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLine,
    ::testing::Values(CommandLineCase{"", 0, nullptr}, CommandLineCase{"   ", 0, nullptr},
                      CommandLineCase{"foo bar", 1, nullptr}, CommandLineCase{"-D/x/data", 1, "/x/data"},
                      CommandLineCase{"-dA -DB", 1, "B"},
                      CommandLineCase{"-D/x/data foo bar", 1, "/x/data foo"},
                      CommandLineCase{"quiet -d/x/data ", 1, "/x/data"}, CommandLineCase{"-D", 0, ""},
                      CommandLineCase{"-D/a -Dx/b c", 1, "x/b"}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

TEST(CommandLine, RefusesADataDirectoryTooLongForTheSettingsPath)
{
    std::string longest = "-D/" + std::string(SHELL_MAX_DATA_DIR - 1, 'a');
    ASSERT_EQ(ParseCommandLine(longest.c_str()), 1);
    EXPECT_EQ(std::string(GetIniPath()).size(), size_t(SHELL_PATH_SIZE - 1));

    std::string tooLong = "-D/" + std::string(SHELL_MAX_DATA_DIR, 'a');
    EXPECT_EQ(ShellMain(GetModuleHandle(nullptr), nullptr, tooLong.c_str(), 1), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error!!");
    EXPECT_NE(boxes[0].text.find("too long"), std::string::npos);
}

TEST(Startup, WithoutCommandLineShowsOneBoxAndStops)
{
    EXPECT_EQ(ShellMain(GetModuleHandle(nullptr), nullptr, "", 1), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error!!");
    EXPECT_EQ(boxes[0].text, "You probably don't have the command-line parameter set.  Put ");
    EXPECT_EQ(boxes[0].owner, nullptr);
}

TEST(Startup, ASecondCopyIsRefused)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    EXPECT_EQ(ShellMain(self, self, "-D/x", 1), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Sorry, you may only run one copy of this program at a time.");
    EXPECT_EQ(boxes[0].text, "Error!!");
}

class StartupIn : public ShellDirTest {
   protected:
    void TearDown() override
    {
        End();
        ShellDirTest::TearDown();
    }
    // The end of a run leaves these two classes registered; a later
    // start-up in this process registers them again. Classes go only once
    // their windows have.
    void End()
    {
        Headless::Reset();
        TerminateShell();
        for (const char* name :
             {"MAIN_WNDCLASS", "GAME_WNDCLASS", "SCORE_WNDCLASS", "SCOREBOARD_CLASS", "MESSAGE_WNDCLASS"})
            UnregisterClass(name, GetModuleHandle(nullptr));
        Headless::SetScreenBitsPerPixel(8);
    }
    int Start() { return ShellMain(GetModuleHandle(nullptr), nullptr, ("-D" + Dir()).c_str(), 1); }
    std::vector<std::string> Captions()
    {
        std::vector<std::string> out;
        for (const auto& b : Headless::MessageBoxes()) out.push_back(b.caption);
        return out;
    }
};

TEST_F(StartupIn, EndsWithTheMainWindowInTheDataDirectory)
{
    EXPECT_EQ(Start(), 1);
    EXPECT_TRUE(Headless::MessageBoxes().empty());
    HWND main = GetMainWindow();
    ASSERT_TRUE(IsWindow(main));
    EXPECT_TRUE(IsWindowVisible(main));
    // The stored 800 x 600 is capped to the screen.
    RECT rc;
    GetWindowRect(main, &rc);
    EXPECT_EQ(rc.right - rc.left, 640);
    EXPECT_EQ(rc.bottom - rc.top, 480);
    EXPECT_TRUE(IsWindow(GetShellMessageWindow()));
    EXPECT_FALSE(IsWindowVisible(GetShellMessageWindow()));
    char cwd[1024] = {};
    GetCurrentDirectory(sizeof cwd, cwd);
    EXPECT_EQ(std::filesystem::path(cwd), std::filesystem::path(Dir()));
}

// What saves cut short left is removed at start-up; the person's own files,
// the catalogue's kept copy and names that only look alike stay.
TEST_F(StartupIn, StartUpRemovesWhatInterruptedSavesLeft)
{
    const char* const left[] = {"redavira.ini.new", "season.tmp",  "~ftd000.tmp",     "~ftd417.tmp",
                                ".copy.a1B2c3",     ".ini.Zq09xY", "ARROWMER.TDF.~mm"};
    const char* const kept[] = {"redavira.ini", "season.bin",  "Temp.tmp", "~ftd.tmp",
                                "notes.tmp",    ".copy.short", "mine.ini", "team.~m"};
    for (const char* name : left) WriteFile(name, "half");
    for (const char* name : kept) WriteFile(name, "mine");
    EXPECT_EQ(Start(), 1);
    for (const char* name : left) EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
    for (const char* name : kept) EXPECT_EQ(ReadFile(name), "mine") << name;
}

// A change of the data directory cut short after its journal arrived is
// finished before anything reads the files; the temporary files of one cut
// short before are removed, and so is an old build's staged season.
TEST_F(StartupIn, StartUpFinishesAChangeItsJournalRecords)
{
    WriteFile("teams.inf", "old");
    WriteFile("~vk00A1.tmp", "[Teams]\n0=new\n");
    WriteFile("season.bin", "new season");  // moved already before the cut
    WriteFile("vosklund.jnl",
              WriteJournalText({{"~vk00A1.tmp", "teams.inf"}, {"~vk00A2.tmp", "season.bin"}}));
    WriteFile("~vkBEEF.tmp", "half");
    WriteFile("season.new", "half");
    WriteFile("~vkmine.tmp", "mine");
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(ReadFile("teams.inf"), "[Teams]\n0=new\n");
    EXPECT_EQ(ReadFile("season.bin"), "new season");
    EXPECT_EQ(ReadFile("~vkmine.tmp"), "mine");
    for (const char* gone : {"vosklund.jnl", "~vk00A1.tmp", "~vkBEEF.tmp", "season.new"})
        EXPECT_FALSE(std::filesystem::exists(Path(gone))) << gone;
}

// A FIFO of the journal's name or a temporary file's is none of the
// program's: start-up neither waits on it nor removes it. The alarm ends
// the test should start-up wait.
TEST_F(StartupIn, AFifoOfTheJournalsNamesNeitherHoldsUpTheStartNorGoes)
{
    WriteFile("teams.inf", "old");
    const char* const fifos[] = {"vosklund.jnl", "~vk00A1.tmp", "season.new"};
    for (const char* name : fifos) ASSERT_EQ(mkfifo(Path(name).c_str(), 0600), 0) << name;
    alarm(60);
    EXPECT_EQ(Start(), 1);
    alarm(0);
    EXPECT_TRUE(Headless::MessageBoxes().empty());
    EXPECT_EQ(ReadFile("teams.inf"), "old");
    for (const char* name : fifos) EXPECT_TRUE(std::filesystem::is_fifo(Path(name))) << name;
}

// A change that cannot be finished (the folder is read-only) is told,
// naming the folder and why. With none of it made the old files are whole
// and the game goes on; with part of it made the lists and the saved season
// may not match, and the program ends. Nothing changes either way, and a
// start that can write finishes the change.
TEST_F(StartupIn, AChangeThatCannotBeFinishedIsToldAndAPartMadeOneEndsTheStart)
{
    for (bool partMade : {false, true}) {
        SCOPED_TRACE(partMade ? "part made" : "none made");
        End();
        WriteFile("teams.inf", "old");
        WriteFile("~vk00A1.tmp", "[Teams]\n0=new\n");
        WriteFile(partMade ? "season.bin" : "~vk00A2.tmp", "new season");
        if (!partMade) WriteFile("season.bin", "old season");
        WriteFile("vosklund.jnl",
                  WriteJournalText({{"~vk00A1.tmp", "teams.inf"}, {"~vk00A2.tmp", "season.bin"}}));
        if (!Headless::MakeReadOnly(Dir())) GTEST_SKIP() << "no read-only folder can be made here";
        EXPECT_EQ(Start(), partMade ? 0 : 1);
        const auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(
            boxes[0].text.rfind("The last change of the team lists or the saved season could not be finished "
                                "in the folder " +
                                    Dir() + ": the folder is read-only.\n",
                                0),
            0u)
            << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(partMade ? "Part of it is made" : "The game goes on"),
                  std::string::npos);
        EXPECT_EQ(boxes[0].flags & MB_ICONMASK, UINT(partMade ? MB_ICONSTOP : MB_ICONWARNING));
        EXPECT_EQ(ReadFile("teams.inf"), "old");
        EXPECT_TRUE(std::filesystem::exists(Path("vosklund.jnl")));

        End();  // the folder can be written again
        EXPECT_EQ(Start(), 1);
        EXPECT_TRUE(Headless::MessageBoxes().empty());
        EXPECT_EQ(ReadFile("teams.inf"), "[Teams]\n0=new\n");
        EXPECT_EQ(ReadFile("season.bin"), "new season");
        for (const char* gone : {"vosklund.jnl", "~vk00A1.tmp", "~vk00A2.tmp"})
            EXPECT_FALSE(std::filesystem::exists(Path(gone))) << gone;
    }
}

TEST_F(StartupIn, SixteenColourScreenWarnsAndCancelEndsStartup)
{
    Headless::SetScreenBitsPerPixel(4);
    ASSERT_TRUE(Headless::Script("answer box \"256 colors\" IDCANCEL"));
    EXPECT_EQ(Start(), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Warning!");
    EXPECT_EQ(boxes[0].text, "This program requires 256 colors");
    EXPECT_EQ(boxes[0].flags, UINT(MB_OKCANCEL | MB_ICONWARNING | MB_TASKMODAL));
    EXPECT_EQ(Headless::Beeps().size(), 1u);
}

TEST_F(StartupIn, ScreenDepthDecidesTheWarning)
{
    struct Case {
        int bits;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {4, {"Warning!"}},  // OK goes on
        {8, {}},
        {24, {}},
    };
    for (const Case& c : cases) {
        Headless::Reset();
        Headless::SetScreenBitsPerPixel(c.bits);
        TerminateShell();
        UnregisterClass("SCOREBOARD_CLASS", GetModuleHandle(nullptr));
        UnregisterClass("MESSAGE_WNDCLASS", GetModuleHandle(nullptr));
        EXPECT_EQ(Start(), 1);
        EXPECT_EQ(Captions(), c.captions) << c.bits << " bits";
    }
}

TEST_F(StartupIn, EndOfRunFreesTheGridLibraryOnce)
{
    HMODULE ours = LoadLibrary("JURVEL.DLL");
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(Start(), 1);
    TerminateShell();
    TerminateShell();
    EXPECT_EQ(GetModuleHandle("JURVEL.DLL"), ours);
    FreeLibrary(ours);
}

// A signal ends the session through the windows' messages and the quit
// message; once the loop has ended, the whole game is closed as the main
// window's close does, so no window of it is left behind.
TEST_F(StartupIn, ASignalClosesTheMainWindowOnceTheLoopHasEnded)
{
    ASSERT_EQ(Start(), 1);
    const HWND main = GetMainWindow();
    PlatEndSessionOnSignals();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(ShellMessageLoop(), 0);
    EXPECT_FALSE(IsWindow(main));
}

TEST(ShellClasses, RegisteredAsTheTableSays)
{
    HINSTANCE self = GetModuleHandle(nullptr);
    ASSERT_EQ(RegisterShellClasses(self), 1);
    struct Case {
        const char* name;
        UINT style;
        int extra;
        int brush;
    };
    const Case cases[] = {
        {"MAIN_WNDCLASS", CS_VREDRAW | CS_HREDRAW | CS_OWNDC, MAIN_WND_EXTRA, NULL_BRUSH},
        {"GAME_WNDCLASS", CS_VREDRAW | CS_HREDRAW | CS_OWNDC, GAME_WND_EXTRA, GRAY_BRUSH},
        {"SCORE_WNDCLASS", CS_OWNDC, 0, NULL_BRUSH},
        {"SCOREBOARD_CLASS", CS_OWNDC, 0, BLACK_BRUSH},
        {"MESSAGE_WNDCLASS", 0, 0, BLACK_BRUSH},
    };
    for (const Case& c : cases) {
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(self, c.name, &wc)) << c.name;
        EXPECT_EQ(wc.style, c.style) << c.name;
        EXPECT_EQ(wc.cbWndExtra, c.extra) << c.name;
        EXPECT_EQ(wc.cbClsExtra, 0) << c.name;
        EXPECT_EQ(wc.hbrBackground, GetStockObject(c.brush)) << c.name;
        EXPECT_EQ(wc.hCursor, nullptr) << c.name;
        EXPECT_EQ(wc.lpszMenuName, nullptr) << c.name;
    }
    // Registering again fails with the class box, and the three score classes
    // say which one in the trace.
    EXPECT_EQ(RegisterShellClasses(self), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error in window class registration. Exiting...");
    for (const Case& c : cases) UnregisterClass(c.name, self);
    EXPECT_EQ(RegisterShellClasses(self), 1);
    for (const Case& c : cases) UnregisterClass(c.name, self);
}

TEST(StringBox, TakesCaptionAndTextFromTheStringTable)
{
    StringMessageBox(IDS_ERROR, IDS_NO_COMMAND_LINE, MB_ICONWARNING);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error!!");
    EXPECT_EQ(boxes[0].text, "You probably don't have the command-line parameter set.  Put ");
    EXPECT_EQ(boxes[0].flags, UINT(MB_ICONWARNING));
    EXPECT_STREQ(ShellCaptionBuffer(), "Error!!");
}

}  // namespace
