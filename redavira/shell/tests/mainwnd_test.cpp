#include "mainwnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fakeroom.h"
#include "plat/headless.h"
#include "plat/headless_screen.h"
#include "prefs.h"
#include "setupdlg.h"
#include "shelltest.h"
#include "skin.h"
#include "windowtest.h"

namespace {

// The program started on a data directory of the test's own.
class MainWindow : public ShellDirTest {
   protected:
    void TearDown() override
    {
        End();
        ShellDirTest::TearDown();
    }
    // Windows and classes go, so the program can start again.
    static void End()
    {
        Headless::Reset();
        TerminateShell();
        for (const char* name :
             {"MAIN_WNDCLASS", "GAME_WNDCLASS", "SCORE_WNDCLASS", "SCOREBOARD_CLASS", "MESSAGE_WNDCLASS"})
            UnregisterClass(name, GetModuleHandle(nullptr));
    }
    void Start(const std::string& ini = "")
    {
        if (!ini.empty()) WriteFile("redavira.ini", ini);
        ASSERT_EQ(ShellMain(GetModuleHandle(nullptr), nullptr, ("-D" + Dir()).c_str(), 1), 1);
    }
    // Runs the program's loop under the script until it ends.
    int Run(const std::string& script)
    {
        std::string error;
        EXPECT_TRUE(Headless::Script(script, &error)) << error;
        return ShellMessageLoop();
    }
    static std::vector<int> Stack()
    {
        int screens[SCREEN_STACK_SIZE + 1] = {};
        int n = GetScreenStack(screens, SCREEN_STACK_SIZE);
        return std::vector<int>(screens, screens + n);
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    static bool Traced(const char* text) { return Headless::DebugText().find(text) != std::string::npos; }
    static void Picture(const std::string& name)
    {
        std::filesystem::create_directories(PICTURE_DIR);
        Headless::Screenshot(std::string(PICTURE_DIR) + "/" + name + ".png");
    }
};

TEST_F(MainWindow, ClientAreaLiesRightOfTheStripAndBelowTheCaption)
{
    Start();
    HWND main = GetMainWindow();
    RECT window, client;
    GetWindowRect(main, &window);
    GetClientRect(main, &client);
    MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, 640);
    EXPECT_EQ(window.bottom, 480);
    EXPECT_EQ(client.left, 20);
    EXPECT_EQ(client.top, 20);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    EXPECT_EQ(GetWindowLong(main, GWL_STYLE) & WS_SYSMENU, 0);
}

TEST_F(MainWindow, TitleComesEightHundredMillisecondsAfterStart)
{
    struct Case {
        int quitAt;
        std::vector<int> stack;
    };
    for (const Case& c : {Case{799, {}}, Case{801, {SCREEN_TITLE}}}) {
        End();
        Start();
        Run("at " + std::to_string(c.quitAt) + " quit");
        EXPECT_EQ(Stack(), c.stack) << c.quitAt;
        HWND title = GetScreenDialog();
        EXPECT_EQ(IsWindow(title) != 0, !c.stack.empty()) << c.quitAt;
        if (!IsWindow(title)) continue;
        RECT rc;
        GetWindowRect(title, &rc);
        EXPECT_EQ(rc.left, 20);
        EXPECT_EQ(rc.top, 20);
        EXPECT_EQ(rc.right, 640);
        EXPECT_EQ(rc.bottom, 480);
        EXPECT_TRUE(GetDlgItem(title, IDC_TITLE_GAME));
        EXPECT_TRUE(GetDlgItem(title, IDC_TITLE_QUIT));
        HGLOBAL caption = LoadDIBRes(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_TITLE_CAPTION));
        EXPECT_EQ(GetSkinState(GetMainWindow())->elements[HTCAPTION].hBitmapA, caption);
        // The title art fills the client area: its sky at the top left.
        HGLOBAL art = LoadDIBRes(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_TITLE_ART));
        EXPECT_EQ(Headless::ScreenIndex(20 + 5, 20 + 200), BitmapPixel(art, 5, 200));
        Picture("title");
    }
}

TEST_F(MainWindow, PressAndReleaseOnTheCloseButtonEndsTheProgram)
{
    struct Case {
        const char* what;
        const char* script;
        bool ends;
    };
    const Case cases[] = {
        {"pressed and released on it", "at 1000 down 630 10\nafter 20 up 630 10\nafter 100 quit", true},
        {"dragged off before release",
         "at 1000 down 630 10\nafter 20 move 300 300\nafter 20 up 300 300\nafter 100 quit", false},
        {"dragged off and back",
         "at 1000 down 630 10\nafter 20 move 300 300\nafter 20 move 631 11\nafter 20 up 631 11", true},
    };
    for (const Case& c : cases) {
        End();
        Start();
        EXPECT_EQ(Run(c.script), 0) << c.what;
        EXPECT_EQ(IsWindow(GetMainWindow()) == 0, c.ends) << c.what;
        EXPECT_EQ(Traced("\r\n Terminating..."), c.ends) << c.what;
        Headless::ClearDebugText();
    }
}

TEST_F(MainWindow, QuitOnTheTitleEmptiesTheStackAndEndsTheProgram)
{
    Start();
    // The centre of the sixth gold button.
    EXPECT_EQ(Run("at 1000 click 540 402"), 0);
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(IsWindow(GetMainWindow()));
    EXPECT_TRUE(Traced("\r\n Terminating..."));
}

// The end of a run frees the master palette and empties its slot; a second
// start in the process makes a palette of its own and frees it in turn.
TEST_F(MainWindow, EachRunFreesItsMasterPaletteAtTheEnd)
{
    for (int run = 0; run < 2; ++run) {
        Start();
        HPALETTE palette = *GetMasterPaletteSlot();
        ASSERT_EQ(GetObjectType(palette), DWORD(OBJ_PAL)) << "run " << run;
        EXPECT_NE(GetColorTable(), nullptr);
        End();
        EXPECT_EQ(*GetMasterPaletteSlot(), nullptr) << "run " << run;
        EXPECT_EQ(GetObjectType(palette), 0u) << "run " << run;
        EXPECT_EQ(GetColorTable(), nullptr);
    }
}

// The palette chart and the title art are compiled into the program, and
// what is drawn of them by index has its colour table made palette indices
// for the rest of the process. A second start in the same process still
// gets the master palette's colours (58 is the control room's clock text,
// 186 its box), at start-up and with the title shown.
TEST_F(MainWindow, ASecondStartHasTheColoursOfTheFirst)
{
    struct Entry {
        int index;
        BYTE red, green, blue;
    };
    const Entry entries[] = {{58, 200, 200, 200}, {186, 10, 10, 10}};
    auto expectColours = [&](const char* when, int run) {
        const RGBQUAD* table = GetColorTable();
        ASSERT_NE(table, nullptr) << when << ", run " << run;
        PALETTEENTRY palette[256] = {};
        ASSERT_EQ(GetPaletteEntries(*GetMasterPaletteSlot(), 0, 256, palette), 256u) << when << ", run " << run;
        for (const Entry& e : entries) {
            const RGBQUAD& t = table[e.index];
            const PALETTEENTRY& p = palette[e.index];
            EXPECT_TRUE(t.rgbRed == e.red && t.rgbGreen == e.green && t.rgbBlue == e.blue)
                << when << ", run " << run << ": table entry " << e.index << " " << int(t.rgbRed) << ","
                << int(t.rgbGreen) << "," << int(t.rgbBlue);
            EXPECT_TRUE(p.peRed == e.red && p.peGreen == e.green && p.peBlue == e.blue)
                << when << ", run " << run << ": palette entry " << e.index << " " << int(p.peRed) << ","
                << int(p.peGreen) << "," << int(p.peBlue);
        }
    };
    for (int run = 0; run < 2; ++run) {
        Start();
        expectColours("at start-up", run);
        SendMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, SCREEN_TITLE, SCREEN_PUSH);
        HWND title = GetScreenDialog();
        ASSERT_TRUE(IsWindow(title));
        UpdateWindow(title);  // the title art drawn by index
        expectColours("with the title", run);
        End();
    }
}

TEST_F(MainWindow, StackHoldsElevenScreensAndPopsToTheEnd)
{
    Start();
    for (int i = 0; i < SCREEN_STACK_SIZE; ++i) ShowScreen(SCREEN_DEMO, SCREEN_PUSH);
    EXPECT_FALSE(Traced("Lots of PUSHing!"));
    ShowScreen(SCREEN_SCHEDULES, SCREEN_PUSH);
    EXPECT_TRUE(Traced("\r\nLots of PUSHing!"));
    EXPECT_EQ(Stack(), std::vector<int>(SCREEN_STACK_SIZE, SCREEN_DEMO));
    for (int i = 0; i < SCREEN_STACK_SIZE - 1; ++i) ShowScreen(-1, SCREEN_POP);
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_DEMO});
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, GetMainWindow(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE));
    ShowScreen(-1, SCREEN_POP);
    ShowScreen(-1, SCREEN_POP);
    EXPECT_TRUE(Stack().empty());
    ASSERT_TRUE(PeekMessage(&msg, GetMainWindow(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(SC_CLOSE));
}

TEST_F(MainWindow, ScreensThatCannotBeMadeGoBackToTheTitle)
{
    Start();
    SendMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, SCREEN_TITLE, SCREEN_PUSH);
    HWND title = GetScreenDialog();
    ASSERT_TRUE(IsWindow(title));
    // A second screen while one is shown is ignored.
    SendMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, SCREEN_DEMO, SCREEN_PUSH);
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
    EXPECT_EQ(GetScreenDialog(), title);
    // Every command that leaves the title for a screen this program cannot
    // make comes back to a new title.
    for (int command : {IDC_TITLE_GAME, IDC_TITLE_SEASON, IDC_TITLE_PRACTICE, IDC_TITLE_TEAMS}) {
        EXPECT_EQ(TitleCommand(GetScreenDialog(), command), 1);
        EXPECT_FALSE(IsWindow(title)) << command;
        Pump();
        EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE}) << command;
        EXPECT_TRUE(IsWindow(GetScreenDialog())) << command;
        title = GetScreenDialog();
    }
    // Only the season says why: this program's data directory has no teams.
    ASSERT_EQ(Headless::MessageBoxes().size(), 1u);
    EXPECT_NE(Headless::MessageBoxes()[0].text.find("at least two teams"), std::string::npos);
    // Screens that show nothing stay pushed.
    EXPECT_EQ(TitleCommand(title, 1313), 1);
    Pump();
    EXPECT_EQ(Stack(), (std::vector<int>{SCREEN_TITLE, SCREEN_SCHEDULES}));
    EXPECT_EQ(GetScreenDialog(), nullptr);
}

TEST_F(MainWindow, TitleCommandsThatStay)
{
    Start();
    SendMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, SCREEN_TITLE, SCREEN_PUSH);
    HWND title = GetScreenDialog();
    EXPECT_EQ(TitleCommand(title, IDC_TITLE_HELP), 1);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Help");
    EXPECT_EQ(boxes[0].text, "Help Goes Here.");
    EXPECT_EQ(boxes[0].flags, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(TitleCommand(title, 4242), 0);
    EXPECT_EQ(GetScreenDialog(), title);
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
}

// Seven seconds after the title shows, the demo takes the title's random
// set-up into the control room; when the room gives it back, the title
// comes again.
TEST_F(MainWindow, DemoModePlaysTheDemoSevenSecondsLaterAndComesBackToTheTitle)
{
    WriteFile("teams.inf", "[Teams]\r\n0=A,Alpha U,A.TDF,A.CPF,A.PBK\r\n1=B,Beta U,B.TDF,B.CPF,B.PBK\r\n");
    ResetFakeControlRoom();
    Start("[Demo]\r\nDemoMode=1\r\n");
    Run("at 7700 quit");
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
    EXPECT_EQ(TheFakeControlRoom().enters, 0);
    End();
    Start("[Demo]\r\nDemoMode=1\r\n");
    Run("at 7900 quit");
    EXPECT_EQ(Stack(), (std::vector<int>{SCREEN_TITLE, SCREEN_DEMO}));
    EXPECT_EQ(GetScreenDialog(), nullptr);
    EXPECT_TRUE(DemoPlays());
    EXPECT_EQ(TheFakeControlRoom().enters, 1);
    EXPECT_EQ(TheFakeControlRoom().mode, CRMODE_EXHIBITION);
    ASSERT_NE(GetDemoGameSetup(), nullptr);
    EXPECT_EQ(TheFakeControlRoom().handed, GetDemoGameSetup());
    LeaveDemoScreen();
    Pump();
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
    EXPECT_NE(GetScreenDialog(), nullptr);
    EXPECT_FALSE(DemoPlays());
}

// The demo starts only from a title left alone for its seven seconds: a
// press held on it as its timer falls due, a press, a key or the mouse moved
// on it, or its own Help box open, put the demo off until the title has had
// seven quiet seconds since (for the box, since it closed).
TEST_F(MainWindow, TheDemoStartsOnlyFromATitleLeftAloneForSevenSeconds)
{
    WriteFile("teams.inf", "[Teams]\r\n0=A,Alpha U,A.TDF,A.CPF,A.PBK\r\n1=B,Beta U,B.TDF,B.CPF,B.PBK\r\n");
    // The title shows at 800 ms; a point on its picture and its "&Help".
    const struct {
        const char* name;
        const char* script;
        int quietAt, startedAt;  // when the demo is not yet, and when it is, under way
    } cases[] = {
        {"left alone", "", 7700, 7900},
        {"a press held across its seventh second", "at 7700 down 300 100\nat 7900 up 300 100\n", 14800,
         15000},
        {"a press at its sixth second", "at 6800 down 300 100\nafter 120 up 300 100\n", 13800, 14000},
        {"a key at its sixth second", "at 6800 key SHIFT\n", 13700, 13900},
        {"the mouse moved on it at its sixth second", "at 6800 move 300 120\n", 13700, 13900},
        {"its Help box open across its seventh second",
         "at 5000 down 540 444\nafter 120 up 540 444\nat 10000 answer box \"Help\" IDOK\n", 16900, 17100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int at : {c.quietAt, c.startedAt}) {
            ResetFakeControlRoom();
            Start("[Demo]\r\nDemoMode=1\r\n");
            Run(std::string(c.script) + "at " + std::to_string(at) + " quit\n");
            EXPECT_EQ(TheFakeControlRoom().enters, at == c.startedAt ? 1 : 0) << at;
            const bool help = std::strstr(c.name, "Help") != nullptr;
            EXPECT_EQ(Headless::MessageBoxes().size(), help ? 1u : 0u);
            End();
        }
    }
}

// Without two teams there is no demo to play: the title comes back rather
// than a screen with nothing on it.
TEST_F(MainWindow, ADemoWithoutTeamsLeavesTheTitleShowing)
{
    ResetFakeControlRoom();
    Start("[Demo]\r\nDemoMode=1\r\n");
    Run("at 7900 quit");
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
    EXPECT_NE(GetScreenDialog(), nullptr);
    EXPECT_EQ(TheFakeControlRoom().enters, 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("at least two teams"), std::string::npos);
}

// Save stores the settings with what the boxes and the drive letter say,
// keeps what the dialog does not show, and writes the settings file.
TEST_F(MainWindow, PreferencesSaveWhatTheDialogShows)
{
    Start("[Options]\r\nmusic=7\r\nintro=0\r\ntheme=1\r\ntrans_sounds=1\r\n");
    SendMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, SCREEN_TITLE, SCREEN_PUSH);
    HWND title = GetScreenDialog();
    std::filesystem::remove(Path("redavira.ini"));
    ASSERT_TRUE(
        Headless::Script("when \"Redavira Preferences\" move 0 0\n"
                         "after 50 click control 1140 in \"Redavira Preferences\"\n"
                         "click control 1141 in \"Redavira Preferences\"\n"
                         "click control 1143 in \"Redavira Preferences\"\n"
                         "after 50 type \"e\"\n"
                         "after 50 screenshot \"" PICTURE_DIR "/preferences\"\n"
                         "click control 1047 in \"Redavira Preferences\"\n"
                         "click control 10100 in \"Redavira Preferences\""));
    std::filesystem::create_directories(PICTURE_DIR);
    EXPECT_EQ(TitleCommand(title, IDC_TITLE_PREFERENCES), 1);
    EXPECT_TRUE(IsWindowEnabled(title));
    EXPECT_EQ(GetScreenDialog(), title);
    const std::string ini = Path("redavira.ini");
    struct {
        const char *section, *key;
        int value;
    } const written[] = {{"Options", "music", 7},
                         {"Options", "theme", 0},
                         {"Options", "intro", 1},
                         {"Options", "trans_sounds", 1},
                         {"Options", "trans_effects", 1}};
    for (const auto& w : written)
        EXPECT_EQ(GetPrivateProfileInt(w.section, w.key, -1, ini.c_str()), w.value) << w.key;
    char drive[8] = {};
    GetPrivateProfileString("Paths", "CD", "?", drive, sizeof drive, ini.c_str());
    EXPECT_STREQ(drive, "E");
    ProgramSettings now{};
    GetOptions(&now);
    EXPECT_EQ(now.nCDDrive, 4);
    EXPECT_EQ(now.theme, 0);
}

TEST_F(MainWindow, PreferencesCloseBoxEndsTheDialogAsClose)
{
    Start();
    ShowWindow(GetMainWindow(), SW_SHOW);
    ASSERT_TRUE(Headless::Script("when \"Redavira Preferences\" move 0 0\nafter 50 click 519 87"));
    EXPECT_EQ(ShowPreferences(), IDC_PREF_CLOSE);
}

// Escape is the dialog's Cancel, which for Preferences is its Close.
TEST_F(MainWindow, PreferencesEscapeEndsTheDialogAsClose)
{
    Start();
    ShowWindow(GetMainWindow(), SW_SHOW);
    ASSERT_TRUE(Headless::Script("when \"Redavira Preferences\" key ESCAPE"));
    EXPECT_EQ(ShowPreferences(), IDC_PREF_CLOSE);
}

// A palette change that comes with a check box's own paint makes the
// dialog redraw everything: its erase covers the box, which must then be
// painted again. The master palette is replaced while the dialog is open,
// so the first control to paint after the clicks brings it into the
// hardware.
HWND gPreferences = nullptr;
RECT gMusicBox{};
std::vector<BYTE> gMusicBefore, gMusicAfter;

std::vector<BYTE> ScreenPart(const RECT& r)
{
    std::vector<BYTE> out;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) out.push_back(Headless::ScreenIndex(x, y));
    return out;
}

void CALLBACK ReplaceMasterPalette(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    gPreferences = FindWindow(nullptr, "Redavira Preferences");
    GetWindowRect(GetDlgItem(gPreferences, IDC_PREF_TITLE_MUSIC), &gMusicBox);
    // Only the label: the box itself changes with the click.
    gMusicBox.left += 16;
    gMusicBefore = ScreenPart(gMusicBox);
    HPALETTE* master = GetMasterPaletteSlot();
    PALETTEENTRY entries[256];
    GetPaletteEntries(*master, 0, 256, entries);
    entries[100].peRed ^= 1;
    LOGPALETTE* log = static_cast<LOGPALETTE*>(std::malloc(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY)));
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    std::memcpy(log->palPalEntry, entries, sizeof entries);
    *master = CreatePalette(log);
    std::free(log);
}

void CALLBACK LookAtTheMusicBox(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    gMusicAfter = ScreenPart(gMusicBox);
}

TEST_F(MainWindow, PreferencesCheckBoxStaysWhenItsPaintChangesThePalette)
{
    Start();
    SendMessage(GetMainWindow(), WM_MAIN_SHOW_SCREEN, SCREEN_TITLE, SCREEN_PUSH);
    HWND title = GetScreenDialog();
    // A known master palette, whatever an earlier start in this process left
    // in the slot.
    UseMasterPalette();
    HPALETTE original = *GetMasterPaletteSlot();
    SetTimer(nullptr, 0, 20, ReplaceMasterPalette);
    SetTimer(nullptr, 0, 150, LookAtTheMusicBox);
    ASSERT_TRUE(
        // The focus goes from the box (where the dialog puts it first) before
        // the first look, as the clicks take it away before the second.
        Headless::Script("when \"Redavira Preferences\" move 0 0\n"
                         "key TAB\n"
                         "after 50 click control 1140 in \"Redavira Preferences\"\n"
                         "click control 1141 in \"Redavira Preferences\"\n"
                         "after 150 click control 10100 in \"Redavira Preferences\""));
    EXPECT_EQ(TitleCommand(title, IDC_TITLE_PREFERENCES), 1);
    ASSERT_FALSE(gMusicBefore.empty());
    EXPECT_EQ(gMusicAfter, gMusicBefore);
    DeleteObject(std::exchange(*GetMasterPaletteSlot(), original));
}

}  // namespace
