#include <gtest/gtest.h>

#include <sstream>
#include <vector>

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
        "[Paths]\r\nCD=d:\r\ninstall=7\r\n[Demo]\r\nDemoMode=1\r\n"
        "[Profile]\r\nframes=20\r\ndisplay=21\r\ndetail=2\r\n[DEBUG]\r\noutput=1\r\nforce=1\r\nmanual=1\r\n");
    ProgramSettings p{};
    GetOptions(&p);
    const int expected[] = {0, 0, 3, 4, 0, 0, 5, 6, 300, 200, 1, 2, 3, 4, 3, 7, 1};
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

TEST_F(Settings, AWindowRectangleThatDoesNotReadWholeKeepsTheDefault)
{
    struct Case {
        const char* value;
        int x, y, w, h;
    };
    const Case cases[] = {{"", 0, 0, 800, 600},
                          {"12 x", 0, 0, 800, 600},
                          {"1 2 3", 0, 0, 800, 600},
                          {"-4 9 640 480", -4, 9, 640, 480}};
    for (const Case& c : cases) {
        UseSettings(std::string("[Windows]\r\nMain=") + c.value + "\r\n");
        ProgramSettings p{};
        GetOptions(&p);
        EXPECT_EQ((std::vector<int>{p.nMainX, p.nMainY, p.nMainWidth, p.nMainHeight}),
                  (std::vector<int>{c.x, c.y, c.w, c.h}))
            << '"' << c.value << '"';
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

}  // namespace
