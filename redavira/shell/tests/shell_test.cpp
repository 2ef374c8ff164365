#include "shell.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "asowner.h"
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

// The start-up box's whole sentence: where the data directory goes.
constexpr const char* kNoCommandLine =
    "You probably don't have the command-line parameter set.  Put -D and the data directory after the "
    "program's name: redavira -D<data directory>";

TEST(Startup, WithoutCommandLineShowsOneBoxAndStops)
{
    EXPECT_EQ(ShellMain(GetModuleHandle(nullptr), nullptr, "", 1), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error!!");
    EXPECT_EQ(boxes[0].text, kNoCommandLine);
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

// A copy holding its data directory refuses a second copy of any account,
// and one whose share folder (the platform's, where it keeps its share
// modes) is taken by something else: a file, a link, another user's folder,
// a folder anyone may change or its owner may not write. With such a folder
// the second copy still opens a file twice where the two opens allow each
// other. As the superuser the second copy runs as another account, with
// the thing at /dev/shm/plat-shares-<uid>; as anyone else it is the user
// again, with the thing in a runtime folder of the test's.
TEST_F(StartupIn, ASecondCopyOfAnyAccountIsRefusedWhateverStandsAtItsShareFolder)
{
    namespace fs = std::filesystem;
    const bool super = ::geteuid() == 0;
    // An account no other program runs as, with a share folder of its own.
    const uid_t other = super ? uid_t(61000 + ::getpid() % 4000) : ::geteuid();
    const fs::path runtime = Path("runtime");
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path shares =
        super ? fs::path("/dev/shm/plat-shares-" + std::to_string(other)) : runtime / "plat-shares";
    WriteFile("teams.inf", "[Teams]\n");
    // Held as a running copy holds it.
    HANDLE held = CreateFile(Dir().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const struct {
        const char* what;
        bool superOnly;
        std::function<bool()> make;  // what stands at the share folder's name
    } cases[] = {
        {"nothing (another account)", true, [] { return true; }},
        {"a file", false,
         [&] { return std::ofstream(shares).good() && ::lchown(shares.c_str(), other, other) == 0; }},
        {"a symlink to a folder of the user's own", false,
         [&] {
             const fs::path aside = Path("aside");
             fs::create_directory(aside);
             fs::permissions(aside, fs::perms::owner_all, fs::perm_options::replace);
             return ::chown(aside.c_str(), other, other) == 0 &&
                    ::symlink(aside.c_str(), shares.c_str()) == 0;
         }},
        {"another user's folder", true,
         [&] { return ::mkdir(shares.c_str(), 0700) == 0 && ::chown(shares.c_str(), 0, 0) == 0; }},
        {"a folder anyone may change", false,
         [&] {
             return ::mkdir(shares.c_str(), 0700) == 0 && ::chmod(shares.c_str(), 0777) == 0 &&
                    ::chown(shares.c_str(), other, other) == 0;
         }},
        {"a folder its owner may not write", false,
         [&] { return ::mkdir(shares.c_str(), 0500) == 0 && ::chown(shares.c_str(), other, other) == 0; }},
    };
    for (const auto& c : cases) {
        if (c.superOnly && !super) continue;
        fs::remove_all(shares);
        fs::remove_all(Path("aside"));
        ASSERT_TRUE(c.make()) << c.what;
        const std::string said = astest::SayInChild(
            [&] {
                if (super) {
                    ::unsetenv("XDG_RUNTIME_DIR");
                    return astest::BecomeUser(other);
                }
                return ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) == 0;
            },
            [&] {
                Headless::Reset();
                std::string out = ShellMain(GetModuleHandle(nullptr), nullptr, ("-D" + Dir()).c_str(), 1) == 0
                                      ? "ended"
                                      : "started";
                for (const auto& b : Headless::MessageBoxes()) out += " | " + b.caption + " | " + b.text;
                const std::string teams = Path("teams.inf");
                HANDLE a = CreateFile(teams.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
                HANDLE b = CreateFile(teams.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
                out +=
                    a != INVALID_HANDLE_VALUE && b != INVALID_HANDLE_VALUE ? " | opened twice" : " | refused";
                CloseHandle(a);
                CloseHandle(b);
                return out;
            });
        EXPECT_EQ(
            said,
            "ended | Sorry, you may only run one copy of this program at a time. | Error!! | opened twice")
            << c.what;
    }
    fs::remove_all(shares);
    CloseHandle(held);
}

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

// A socket of the path (made aside, where the path is short enough for
// one, and moved there).
bool MakeSocket(const std::string& path)
{
    const std::string aside = "/tmp/vk_" + std::to_string(::getpid()) + ".sock";
    ::unlink(aside.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, aside.c_str(), sizeof address.sun_path - 1);
    const bool made = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::rename(aside.c_str(), path.c_str()) == 0;
    if (fd >= 0) ::close(fd);
    return made;
}

// A change whose files stand in its way: a temporary file the journal names
// that is not a file (a FIFO, a socket, a link to a folder), or a target
// that is a folder. The box says what is wrong and what a person can do,
// naming the file and the journal; none of the change is made when any of
// it cannot be, so the game goes on with the old files unless an earlier
// run made part of it; nothing is removed or set aside. Done as the box
// says, the next start runs without a box.
TEST_F(StartupIn, AChangeItsOwnFilesStandInTheWayOfSaysWhatAndWhatToDo)
{
    namespace fs = std::filesystem;
    const std::string lead =
        "The last change of the team lists or the saved season could not be finished in "
        "the folder " +
        Dir() + ": ";
    const std::string goesOn = "\nThe game goes on with them as they were before it. ";
    const std::string goesOnWithout =
        "\nThe game goes on with the other files as they were before it, and without season.bin, which it "
        "cannot read while ";
    const std::string cannotPut = ", so the journal vosklund.jnl cannot put the new season.bin in its place.";
    const std::string ends =
        "\nPart of it is made, so the teams and the saved season may not match. The program ends and changes "
        "nothing. ";
    const std::string notAFile =
        "~vk00A2.tmp there, which the journal vosklund.jnl names as the new season.bin, ";
    const std::string folderInTheWay =
        "season.bin there is a folder, so the journal vosklund.jnl cannot put the new season.bin in its "
        "place.";
    const std::string moveTheFolder =
        "Once that folder is moved or renamed, the next start finishes the change.";
    const struct {
        const char* what;
        bool partMade;
        std::function<bool()> block;  // false when it cannot be made here
        std::string said;
        std::function<void()> mend;  // what the person does as told
        const char* teams;           // then, "teams.inf" and "season.bin"
        const char* season;
    } cases[] = {
        {"staged FIFO", false, [&] { return mkfifo(Path("~vk00A2.tmp").c_str(), 0600) == 0; },
         lead + notAFile + "is not a file but a FIFO, a socket or a device." + goesOn +
             "Removing vosklund.jnl drops the change for good.",
         [&] { fs::remove(Path("vosklund.jnl")); }, "old", "old season"},
        {"staged socket", false, [&] { return MakeSocket(Path("~vk00A2.tmp")); },
         lead + notAFile + "is not a file but a FIFO, a socket or a device." + goesOn +
             "Removing vosklund.jnl drops the change for good.",
         [&] { fs::remove(Path("vosklund.jnl")); }, "old", "old season"},
        {"staged link to a folder", false,
         [&] {
             fs::create_directories(Path("elsewhere"));
             fs::create_directory_symlink(Path("elsewhere"), Path("~vk00A2.tmp"));
             return true;
         },
         lead + notAFile + "is a folder, not a file." + goesOn +
             "Removing vosklund.jnl drops the change for good.",
         [&] { fs::remove(Path("vosklund.jnl")); }, "old", "old season"},
        {"target folder", false,
         [&] {
             WriteFile("~vk00A2.tmp", "new season");
             fs::remove(Path("season.bin"));
             fs::create_directories(Path("season.bin"));
             WriteFile("season.bin/mine", "mine");
             return true;
         },
         lead + folderInTheWay + goesOnWithout + "that folder is there. " + moveTheFolder,
         [&] { fs::rename(Path("season.bin"), Path("my season.bin")); }, "[Teams]\n0=new\n", "new season"},
        // A FIFO at a target's name is not replaced either: it is no file of
        // the program's, as the box says.
        {"target FIFO", false,
         [&] {
             WriteFile("~vk00A2.tmp", "new season");
             fs::remove(Path("season.bin"));
             return mkfifo(Path("season.bin").c_str(), 0600) == 0;
         },
         lead + "season.bin there is not a file but a FIFO, a socket or a device" + cannotPut +
             goesOnWithout + "it is there. Once it is moved or removed, the next start finishes the change.",
         [&] { fs::remove(Path("season.bin")); }, "[Teams]\n0=new\n", "new season"},
        // Nor is a file its owner keeps read-only, by whoever runs the game.
        {"target read-only", false,
         [&] {
             WriteFile("~vk00A2.tmp", "new season");
             fs::permissions(Path("season.bin"),
                             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return true;
         },
         lead + "the file season.bin there is read-only" + cannotPut + goesOn +
             "Once its owner may write it again, the next start finishes the change.",
         [&] {
             fs::permissions(Path("season.bin"), std::filesystem::perms::owner_write,
                             std::filesystem::perm_options::add);
         },
         "[Teams]\n0=new\n", "new season"},
        {"target folder, part made", true,
         [&] {
             WriteFile("~vk00A2.tmp", "new season");
             fs::rename(Path("~vk00A1.tmp"), Path("teams.inf"));
             fs::remove(Path("season.bin"));
             fs::create_directories(Path("season.bin"));
             return true;
         },
         lead + folderInTheWay + ends + moveTheFolder,
         [&] { fs::rename(Path("season.bin"), Path("my season.bin")); }, "[Teams]\n0=new\n", "new season"},
        {"staged FIFO, part made", true,
         [&] {
             fs::rename(Path("~vk00A1.tmp"), Path("teams.inf"));
             return mkfifo(Path("~vk00A2.tmp").c_str(), 0600) == 0;
         },
         lead + notAFile + "is not a file but a FIFO, a socket or a device." + ends +
             "Removing ~vk00A2.tmp lets the next start finish the rest of the change; season.bin then stays "
             "as "
             "it was, and may not match the files the change has already replaced.",
         [&] { fs::remove(Path("~vk00A2.tmp")); }, "[Teams]\n0=new\n", "old season"},
    };
    // Every entry of the folder, what it is and holds.
    auto state = [this] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            const std::string name = fs::relative(e.path(), dir_).string();
            out[name] = e.is_symlink()        ? "link"
                        : e.is_directory()    ? "folder"
                        : e.is_regular_file() ? ReadFile(name)
                                              : "other";
        }
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        End();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteFile("teams.inf", "old");
        WriteFile("season.bin", "old season");
        WriteFile("~vk00A1.tmp", "[Teams]\n0=new\n");
        WriteFile("vosklund.jnl",
                  WriteJournalText({{"~vk00A1.tmp", "teams.inf"}, {"~vk00A2.tmp", "season.bin"}}));
        if (!c.block()) {
            std::printf("skipped (cannot be made here): %s\n", c.what);
            continue;
        }
        const auto before = state();
        alarm(60);
        EXPECT_EQ(Start(), c.partMade ? 0 : 1);
        alarm(0);
        const auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.said);
        EXPECT_EQ(boxes[0].flags & MB_ICONMASK, UINT(c.partMade ? MB_ICONSTOP : MB_ICONWARNING));
        auto after = state();
        for (auto it = after.begin(); it != after.end();)  // what the started game itself wrote
            it = before.count(it->first) ? std::next(it) : after.erase(it);
        EXPECT_EQ(after, before);

        End();
        c.mend();
        EXPECT_EQ(Start(), 1);
        EXPECT_EQ(Headless::MessageBoxes().size(), 0u);
        EXPECT_EQ(ReadFile("teams.inf"), c.teams);
        EXPECT_EQ(ReadFile("season.bin"), c.season);
        for (const char* gone : {"vosklund.jnl", "~vk00A1.tmp"}) EXPECT_FALSE(fs::exists(Path(gone))) << gone;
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
    EXPECT_EQ(boxes[0].text, kNoCommandLine);
    EXPECT_EQ(boxes[0].flags, UINT(MB_ICONWARNING));
    EXPECT_STREQ(ShellCaptionBuffer(), "Error!!");
}

}  // namespace
