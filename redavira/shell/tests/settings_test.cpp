#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "asowner.h"
#include "shell.h"
#include "shelltest.h"

namespace {

class Settings : public ShellDirTest {};

TEST_F(Settings, WithoutAFileEveryValueIsItsDefault)
{
    UseSettings("");
    ProgramSettings p{};
    GetOptions(&p);
    const int expected[] = {1, 1, 10, 10, 1, 1, 0, 0, 800, 600, 12, 8, 96, 80, -1, 1, 0};
    const int got[] = {p.theme,         p.intro,   p.music,       p.waves,        p.trans_sounds,
                       p.trans_effects, p.nMainX,  p.nMainY,      p.nMainWidth,   p.nMainHeight,
                       p.nScoreX,       p.nScoreY, p.nScoreWidth, p.nScoreHeight, p.nCDDrive,
                       p.install,       p.DemoMode};
    EXPECT_EQ(std::vector<int>(std::begin(got), std::end(got)),
              std::vector<int>(std::begin(expected), std::end(expected)));
    ProfileSettings f{};
    GetProfile(&f);
    EXPECT_EQ(f.frames, 30);
    EXPECT_EQ(f.display, 30);
    EXPECT_EQ(f.detail, 3);
    EXPECT_EQ(GetDebugSettings()->output, 0);
    EXPECT_EQ(GetDebugSettings()->force, 0);
    EXPECT_EQ(GetDebugSettings()->manual, 0);
    EXPECT_EQ(IsDemoMode(), 0);
}

TEST_F(Settings, ReadsEverySection)
{
    UseSettings(
        "[Windows]\r\nMain=5 6 300 200\r\nScore=1 2 3 4\r\n"
        "[Options]\r\nmusic=3\r\nwaves=4\r\nintro=0\r\ntheme=0\r\ntrans_effects=0\r\ntrans_sounds=0\r\n"
        "[Paths]\r\nCD=d:\r\ninstall=0\r\n[Demo]\r\nDemoMode=1\r\n"
        "[Profile]\r\nframes=20\r\ndisplay=21\r\ndetail=2\r\n[DEBUG]\r\noutput=1\r\nforce=1\r\nmanual=1\r\n");
    ProgramSettings p{};
    GetOptions(&p);
    const int expected[] = {0, 0, 3, 4, 0, 0, 5, 6, 300, 200, 1, 2, 3, 4, 3, 0, 1};
    const int got[] = {p.theme,         p.intro,   p.music,       p.waves,        p.trans_sounds,
                       p.trans_effects, p.nMainX,  p.nMainY,      p.nMainWidth,   p.nMainHeight,
                       p.nScoreX,       p.nScoreY, p.nScoreWidth, p.nScoreHeight, p.nCDDrive,
                       p.install,       p.DemoMode};
    EXPECT_EQ(std::vector<int>(std::begin(got), std::end(got)),
              std::vector<int>(std::begin(expected), std::end(expected)));
    ProfileSettings f{};
    GetProfile(&f);
    EXPECT_EQ(f.frames, 20);
    EXPECT_EQ(f.display, 21);
    EXPECT_EQ(f.detail, 2);
    EXPECT_EQ(GetDebugSettings()->output, 1);
    EXPECT_EQ(GetDebugSettings()->force, 1);
    EXPECT_EQ(GetDebugSettings()->manual, 1);
}

TEST_F(Settings, DebugAndDEBUGAreOneSection)
{
    UseSettings("[Debug]\r\nmanual=1\r\n[DEBUG]\r\noutput=2\r\n");
    EXPECT_EQ(GetDebugSettings()->manual, 1);
    // The first section of the name wins: output was written under the second spelling.
    EXPECT_EQ(GetDebugSettings()->output, 0);
    UseSettings("[Debug]\r\nmanual=1\r\noutput=2\r\n");
    EXPECT_EQ(GetDebugSettings()->output, 2);
}

TEST_F(Settings, AWindowRectangleThatDoesNotReadWholeOrCannotShowKeepsTheDefault)
{
    struct Case {
        const char* value;
        int x, y, w, h;
    };
    const Case cases[] = {{"", 0, 0, 800, 600},
                          {"12 x", 0, 0, 800, 600},
                          {"1 2 3", 0, 0, 800, 600},
                          {"-4 9 640 480", -4, 9, 640, 480},
                          {"-5000 -5000 -640 -480", 0, 0, 800, 600},
                          {"0 0 -640 -480", 0, 0, 800, 600},
                          {"-5000 0 640 480", 0, 0, 800, 600},
                          {"0 -20 640 480", 0, 0, 800, 600},
                          {"0 90000 640 480", 0, 0, 800, 600},
                          {"0 0 2147483647 480", 0, 0, 800, 600},
                          {"0 0 20 10", 0, 0, 800, 600}};
    for (const Case& c : cases) {
        UseSettings(std::string("[Windows]\r\nMain=") + c.value + "\r\n");
        ProgramSettings p{};
        GetOptions(&p);
        EXPECT_EQ((std::vector<int>{p.nMainX, p.nMainY, p.nMainWidth, p.nMainHeight}),
                  (std::vector<int>{c.x, c.y, c.w, c.h}))
            << '"' << c.value << '"';
    }
}

// A value outside what its reader can use is damage: the default stands.
TEST_F(Settings, AnIntegerOutsideItsRangeKeepsTheDefault)
{
    UseSettings(
        "[Windows]\nScore=-9000 0 96 80\n[Options]\nmusic=2147483647\nwaves=-1\nintro=7\ntheme=-2147483648\n"
        "trans_effects=2\ntrans_sounds=99999999999\n[Paths]\ninstall=-1\n[Demo]\nDemoMode=4\n"
        "[Profile]\nframes=0\ndisplay=100000\ndetail=-3\n[DEBUG]\noutput=3\nforce=9\nmanual=-1\n");
    ProgramSettings p{};
    GetOptions(&p);
    EXPECT_EQ((std::vector<int>{p.nScoreX, p.nScoreY, p.nScoreWidth, p.nScoreHeight, p.music, p.waves,
                                p.intro, p.theme, p.trans_effects, p.trans_sounds, p.install, p.DemoMode}),
              (std::vector<int>{12, 8, 96, 80, 10, 10, 1, 1, 1, 1, 1, 0}));
    ProfileSettings f{};
    GetProfile(&f);
    EXPECT_EQ((std::vector<int>{f.frames, f.display, f.detail}), (std::vector<int>{30, 30, 3}));
    const DebugSettings* d = GetDebugSettings();
    EXPECT_EQ((std::vector<int>{d->output, d->force, d->manual}), (std::vector<int>{0, 0, 0}));
}

// "frames" is read in the range the frame pump keeps, so the value read is
// the one the game runs at.
TEST_F(Settings, FramesIsReadInTheRangeTheGameRunsAt)
{
    const std::pair<const char*, int> cases[] = {{"9", 30}, {"10", 10}, {"100", 100}, {"101", 30}};
    for (const auto& [value, expected] : cases) {
        UseSettings(std::string("[Profile]\nframes=") + value + "\n");
        ProfileSettings f{};
        GetProfile(&f);
        EXPECT_EQ(f.frames, expected) << value;
    }
}

TEST_F(Settings, CDDriveIsTheLetterCountedFromA)
{
    const std::pair<const char*, int> cases[] = {{"A", 0}, {"d:", 3}, {"E:\\", 4}, {"", -1}, {"3", -1}};
    for (const auto& [value, index] : cases) {
        UseSettings(std::string("[Paths]\r\nCD=") + value + "\r\n");
        ProgramSettings p{};
        GetOptions(&p);
        EXPECT_EQ(p.nCDDrive, index) << value;
    }
}

// The keys of the file in the order they stand.
std::vector<std::string> Keys(const std::string& text)
{
    std::vector<std::string> keys;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '[') continue;
        keys.push_back(line);
    }
    return keys;
}

TEST_F(Settings, WriteStoresTheOptionsInOrderAndSwitchesTracesBackToTheDebugger)
{
    UseSettings("");
    ProgramSettings p{};
    GetOptions(&p);
    p.nMainX = 30, p.nMainY = 40, p.nMainWidth = 640, p.nMainHeight = 480;
    p.music = 7;
    p.theme = 0;
    p.nCDDrive = 3;
    SetOptions(&p);
    ProfileSettings f{25, 26, 1};
    SetProfile(&f);
    ASSERT_EQ(WriteIniSettings(), 1);
    EXPECT_EQ(Keys(ReadFile("redavira.ini")),
              (std::vector<std::string>{"Main=30 40 640 480", "music=7", "waves=10", "intro=1", "theme=0",
                                        "trans_effects=1", "trans_sounds=1", "CD=D", "frames=25",
                                        "display=26", "detail=1", "output=0"}));
    // What was written reads back the same.
    ReadIniSettings();
    ProgramSettings back{};
    GetOptions(&back);
    EXPECT_EQ((std::vector<int>{back.nMainX, back.nMainY, back.nMainWidth, back.nMainHeight, back.theme,
                                back.nCDDrive}),
              (std::vector<int>{30, 40, 640, 480, 0, 3}));
    // Without a drive the key stays empty, and reads back as none.
    p.nCDDrive = -1;
    SetOptions(&p);
    WriteIniSettings();
    ReadIniSettings();
    GetOptions(&back);
    EXPECT_EQ(back.nCDDrive, -1);
}

TEST_F(Settings, WriteForcesOutputZeroWhateverItWas)
{
    UseSettings("[Debug]\r\noutput=1\r\nmanual=1\r\n");
    ASSERT_EQ(GetDebugSettings()->output, 1);
    WriteIniSettings();
    char value[16] = {};
    GetPrivateProfileString("DEBUG", "output", "", value, sizeof value, GetIniPath());
    EXPECT_STREQ(value, "0");
    EXPECT_EQ(GetPrivateProfileInt("debug", "manual", 0, GetIniPath()), 1u);
}

TEST_F(Settings, WriteTakesTheMainWindowWhereItStands)
{
    UseSettings("");
    HWND main =
        CreateWindowEx(0, "Static", "", WS_POPUP, 17, 23, 320, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    SetMainWindow(main);
    WriteIniSettings();
    SetMainWindow(nullptr);
    DestroyWindow(main);
    EXPECT_EQ(Keys(ReadFile("redavira.ini")).front(), "Main=17 23 320 240");
}

// A main window rectangle no screen can show is not written back.
TEST_F(Settings, ABadWindowRectangleIsNotSavedAgain)
{
    UseSettings("[Windows]\nMain=-5000 -5000 -640 -480\nScore=12 8 96 80\n[Options]\nmusic=10\n");
    ASSERT_EQ(WriteIniSettings(), 1);
    EXPECT_EQ(Keys(ReadFile("redavira.ini"))[0], "Main=0 0 800 600");
}

// The save writes the file once, keeping its LF line ends and the lines it
// does not own; on a disk that fills at any point of the save the earlier
// file stays whole, the player is told, and nothing is left beside it. The
// file lacks the sections the save writes last, so the file grows as the
// save goes on: a disk that fills part-way lets the first keys out, and a
// save written straight into the file would leave it torn.
TEST_F(Settings, ASaveReplacesTheFileWholeOrNotAtAll)
{
    const std::string before =
        "; mine\n[Windows]\nMain=0 0 640 480\nScore=12 8 96 80\n[Options]\nmusic=10\nwaves=10\nintro=1\n"
        "theme=1\ntrans_effects=1\ntrans_sounds=1\n[Paths]\nCD=D\ninstall=1\n[Demo]\nDemoMode=0\n"
        "[ControlRoom]\nAVI_FILE=redavira.avi\n";
    UseSettings(before);
    ProgramSettings p{};
    GetOptions(&p);
    p.theme = 0;
    SetOptions(&p);
    std::string after = before;
    after.replace(after.find("theme=1"), 7, "theme=0");
    after += "\n[Profile]\nframes=30\ndisplay=30\ndetail=3\n\n[DEBUG]\noutput=0\n";

    for (size_t limit = 1; limit < after.size(); limit += limit < before.size() ? 37 : 5) {
        Headless::Reset();
        Headless::LimitFileSize(limit);
        EXPECT_EQ(WriteIniSettings(), 0) << limit;
        Headless::LimitFileSize(0);
        EXPECT_EQ(ReadFile("redavira.ini"), before) << limit;
        auto boxes = Headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << limit;
        EXPECT_NE(boxes[0].text.find("The preferences could not be saved in " +
                                     (dir_ / "redavira.ini").string() + ": the disk is full."),
                  std::string::npos)
            << boxes[0].text;
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()),
            1)
            << limit;
    }
    Headless::Reset();
    ASSERT_EQ(WriteIniSettings(), 1);
    EXPECT_EQ(ReadFile("redavira.ini"), after);
    EXPECT_TRUE(Headless::MessageBoxes().empty());
}

}  // namespace

namespace {

// A save in a folder that takes no new file names the folder, not the
// settings file, which may be written: a folder on a read-only disk (where
// the test may make one), and one its owner may not write (chmod 555),
// tried in a child process by its owner, a user other than the superuser
// (whom no folder mode stops): the superuser's child drops to "nobody",
// the folder given to it.
TEST_F(Settings, ASaveInAFolderThatTakesNoFileNamesTheFolder)
{
    const std::string before = "[Options]\nmusic=3\n";
    UseSettings(before);
    const std::string said = "The preferences could not be saved in " + (dir_ / "redavira.ini").string() +
                             ": its folder " + dir_.string() +
                             " is read-only.\nThe settings saved before are kept.";
    const std::string text = astest::SayAsOwner({dir_}, [&] {
        if (::chmod(dir_.c_str(), 0555) != 0) return std::string("could not make the folder read-only");
        std::string text;
        const int saved = WriteIniSettings();
        for (const auto& b : Headless::MessageBoxes()) text += b.text;
        if (saved != 0) text += " (saved)";
        ::chmod(dir_.c_str(), 0755);
        return text;
    });
    EXPECT_EQ(text, said);
    ::chown(dir_.c_str(), ::getuid(), ::getgid());
    EXPECT_EQ(ReadFile("redavira.ini"), before);

    if (!Headless::MakeReadOnly(dir_.string())) GTEST_SKIP() << "no read-only folder can be made here";
    EXPECT_EQ(WriteIniSettings(), 0);
    const auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, said);
    Headless::Reset();
    EXPECT_EQ(ReadFile("redavira.ini"), before);
}

}  // namespace
