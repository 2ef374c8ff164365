// The field demo run headless through its own start-up and message loop. A
// small driver window acts at set virtual times from inside whatever loop
// is running (the demo loop, a dialog's), as the menu and the user would.
#include "wesser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "plat/headless_screen.h"

namespace {

constexpr double kPi = 3.141592654;
// The window is 508 x 396 with a sizing frame, a caption and a menu bar.
constexpr int kClientWidth = 500, kClientHeight = 350;

struct Step {
    uint32_t atMs;
    std::function<void()> action;
};

// Runs the steps in order, each once its time has come, and ends a program
// that has not ended by itself shortly after the last step with code 42.
class Driver {
   public:
    explicit Driver(std::vector<Step> steps) : steps_(std::move(steps))
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "WesserDriver";
        RegisterClass(&wc);
        current_ = this;
        hwnd_ = CreateWindow("WesserDriver", "driver", WS_POPUP, 600, 470, 10, 10, nullptr, nullptr,
                             GetModuleHandle(nullptr), nullptr);
        start_ = Now();
        SetTimer(hwnd_, 1, 10, nullptr);
    }
    ~Driver()
    {
        DestroyWindow(hwnd_);
        UnregisterClass("WesserDriver", GetModuleHandle(nullptr));
        current_ = nullptr;
    }
    bool AllDone() const { return next_ == steps_.size(); }

   private:
    static uint32_t Now() { return uint32_t(Headless::NowMicros() / 1000); }
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_TIMER && current_) current_->Tick();
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    void Tick()
    {
        if (busy_) return;  // a step that runs a modal loop lets later ticks wait for it
        const uint32_t elapsed = Now() - start_;
        busy_ = true;
        while (next_ < steps_.size() && steps_[next_].atMs <= elapsed) steps_[next_++].action();
        busy_ = false;
        if (next_ == steps_.size() && !gaveUp_ && elapsed > steps_.back().atMs + 3000) {
            gaveUp_ = true;
            PostQuitMessage(42);
        }
    }

    static Driver* current_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    HWND hwnd_ = nullptr;
    uint32_t start_ = 0;
    bool busy_ = false, gaveUp_ = false;
};
Driver* Driver::current_ = nullptr;

std::string Title()
{
    char text[256] = "";
    GetWindowText(hMainWnd, text, sizeof text);
    return text;
}

void Post(int command)
{
    PostMessage(hMainWnd, WM_COMMAND, WPARAM(command), 0);
}

// "Korvendal Vosk FB (%d-%dx%d, %ld fps, %s cam)"
struct LoopTitle {
    int loops = 0, width = 0, height = 0;
    long fps = 0;
    std::string camera;
};
bool ParseLoopTitle(const std::string& title, LoopTitle* t)
{
    char cam[32] = "";
    if (std::sscanf(title.c_str(), "Korvendal Vosk FB (%d-%dx%d, %ld fps, %31[a-z] cam)", &t->loops,
                    &t->width, &t->height, &t->fps, cam) != 5)
        return false;
    t->camera = cam;
    return title == "Korvendal Vosk FB (" + std::to_string(t->loops) + "-" + std::to_string(t->width) + "x" +
                        std::to_string(t->height) + ", " + std::to_string(t->fps) + " fps, " + cam + " cam)";
}

class FieldDemoTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        window_ = InitFieldDemo(GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        if (IsWindow(window_)) DestroyWindow(window_);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        EndFieldDemo();
    }
    int Run(std::vector<Step> steps)
    {
        Driver driver(std::move(steps));
        const int code = RunFieldDemo(window_);
        EXPECT_TRUE(driver.AllDone());
        return code;
    }
    HWND window_ = nullptr;
};

TEST_F(FieldDemoTest, ViewCyclesDollySpinIdleWithTheLoopTitle)
{
    std::vector<std::string> titles;
    std::vector<int> modes;
    auto note = [&] {
        titles.push_back(Title());
        modes.push_back(Camera->View);
        // The desktop names the demo's window as it is captioned.
        EXPECT_EQ(Headless::WindowTitle(), titles.back());
    };
    const int code = Run({
        {100,
         [&] {
             note();
             Post(IDM_VIEW);
         }},
        {1300,
         [&] {
             note();
             Post(IDM_VIEW);
         }},
        {2500,
         [&] {
             note();
             Post(IDM_VIEW);
         }},
        {2700,
         [&] {
             note();
             SendMessage(hMainWnd, WM_CLOSE, 0, 0);
         }},
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], "Polygon Field");
    EXPECT_EQ(modes[0], CAMERA_IDLE);
    const char* expected[] = {"dolly", "spin"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(titles[1 + k]);
        LoopTitle t;
        ASSERT_TRUE(ParseLoopTitle(titles[1 + k], &t));
        EXPECT_EQ(t.loops, 1);
        EXPECT_EQ(t.width, kClientWidth);
        EXPECT_EQ(t.height, kClientHeight);
        EXPECT_GT(t.fps, 0);
        EXPECT_EQ(t.camera, expected[k]);
    }
    EXPECT_EQ(modes[1], CAMERA_DOLLY);
    EXPECT_EQ(modes[2], CAMERA_SPIN);
    EXPECT_EQ(titles[3], "Korvendal Vosk FB (idle camera)");
    EXPECT_EQ(modes[3], CAMERA_IDLE);
    EXPECT_EQ(bDoinIt, 0);
}

TEST_F(FieldDemoTest, ASecondStartRestoresTheRunningWindow)
{
    ShowWindow(window_, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window_));
    EXPECT_EQ(WinMain(GetModuleHandle(nullptr), GetModuleHandle(nullptr), nullptr, SW_SHOWNORMAL), 0);
    EXPECT_FALSE(IsIconic(window_));
}

TEST_F(FieldDemoTest, MenuBarItemsPostViewAndControl)
{
    HMENU menu = GetMenu(window_);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemID(menu, 0), UINT(IDM_VIEW));
    EXPECT_EQ(GetMenuItemID(menu, 1), UINT(IDM_CONTROL));
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
    EXPECT_EQ(GetSubMenu(menu, 1), nullptr);

    // A click on "View" in the bar (window at 0, 0: frame 4, caption 19).
    ASSERT_TRUE(Headless::Script("at 100 click 20 32"));
    int mode = -1;
    EXPECT_EQ(Run({{600,
                    [&] {
                        mode = Camera->View;
                        SendMessage(hMainWnd, WM_CLOSE, 0, 0);
                    }}}),
              0);
    EXPECT_EQ(mode, CAMERA_DOLLY);
}

TEST_F(FieldDemoTest, ClosingDuringTheDemoEndsTheProgram)
{
    // Nested loops too: two Views handled in one pass while spinning make
    // the camera idle and then dolly again, which starts a loop in the loop.
    std::string nestedTitle;
    const int code = Run({
        {100, [] { Post(IDM_VIEW); }},
        {300, [] { Post(IDM_VIEW); }},
        {500,
         [] {
             Post(IDM_VIEW);
             Post(IDM_VIEW);
         }},
        {1700,
         [&] {
             nestedTitle = Title();
             PostMessage(hMainWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
         }},
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(window_));
    LoopTitle t;
    ASSERT_TRUE(ParseLoopTitle(nestedTitle, &t)) << nestedTitle;
    EXPECT_EQ(t.loops, 2);
    EXPECT_EQ(t.camera, "dolly");
    EXPECT_EQ(bDoinIt, 0);
}

TEST_F(FieldDemoTest, ControlDialogBankRowPagedDownFrom350Gives359)
{
    int result = -2;
    std::string text;
    int position = -1;
    double bank = 0;
    const int code = Run({
        {100, [] { Post(IDM_VIEW); }},
        {200,
         [] {
             Camera->BankAngle = 350.5 * kPi / 180;
             Post(IDM_CONTROL);
         }},
        {400,
         [] {
             HWND dlg = FindWindow(nullptr, "Control View");
             ASSERT_NE(dlg, nullptr);
             HWND bar = GetDlgItem(dlg, IDC_BANK);
             SetFocus(bar);
             ASSERT_TRUE(Headless::Script("key next"));
         }},
        {600,
         [&] {
             HWND dlg = FindWindow(nullptr, "Control View");
             ASSERT_NE(dlg, nullptr);
             char buffer[16] = "";
             GetDlgItemText(dlg, IDC_BANK + IDC_COORD_TEXT, buffer, sizeof buffer);
             text = buffer;
             position = GetScrollPos(GetDlgItem(dlg, IDC_BANK), SB_CTL);
             bank = Camera->BankAngle;
             ASSERT_TRUE(Headless::Script("click control 1 in \"Control View\""));
         }},
        {800,
         [&] {
             result = FindWindow(nullptr, "Control View") ? -1 : 1;
             SendMessage(hMainWnd, WM_CLOSE, 0, 0);
         }},
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, "359");
    EXPECT_EQ(position, 359);
    EXPECT_NEAR(bank, 359 / 180.0 * kPi, 1e-12);
    EXPECT_EQ(result, 1) << "OK closes the dialog";
}

TEST_F(FieldDemoTest, SpinDialogChangesTheOrbitWhileTheTimerMovesIt)
{
    double before = 0, after = 0;
    int speed = 0;
    const int code = Run({
        {100, [] { Post(IDM_VIEW); }},
        {200, [] { Post(IDM_VIEW); }},
        {300, [] { Post(IDM_CONTROL); }},
        {400,
         [&] {
             HWND dlg = FindWindow(nullptr, "Spin Demo View");
             ASSERT_NE(dlg, nullptr);
             // Page down on "VS": 0 + 9 + 1 tenths of a degree per update.
             SendMessage(dlg, WM_HSCROLL, SB_PAGEDOWN, LPARAM(GetDlgItem(dlg, IDC_VS)));
         }},
        {420,
         [&] {
             speed = Camera->Control->ViewSpeed;
             before = Camera->Control->ViewAngle;
         }},
        {1420,
         [&] {
             after = Camera->Control->ViewAngle;
             SendMessage(FindWindow(nullptr, "Spin Demo View"), WM_COMMAND, IDCANCEL, 0);
         }},
        {1500, [] { SendMessage(hMainWnd, WM_CLOSE, 0, 0); }},
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(speed, 10);
    // Only the 125 ms timer moves the orbit while the dialog is open:
    // eight steps of one degree in a second.
    EXPECT_NEAR(after - before, 8 * kPi / 180, 1e-9);
}

TEST_F(FieldDemoTest, StaleDialogCommandsAfterTheModeChangedAreHarmless)
{
    int mode = -1;
    const int code = Run({
        {100, [] { Post(IDM_VIEW); }},
        // Dolly now: spin rows have no orbit to go into.
        {200,
         [] {
             for (int id = IDC_VR; id <= IDC_FS; ++id) Post(id);
         }},
        {300,
         [] {
             Post(IDM_VIEW);
             Post(IDM_VIEW);
         }},
        // Idle now, loop ended: the control command does nothing.
        {500,
         [] {
             Post(IDM_CONTROL);
             Post(IDC_TS);
         }},
        {600,
         [&] {
             mode = Camera->View;
             SendMessage(hMainWnd, WM_CLOSE, 0, 0);
         }},
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(mode, CAMERA_IDLE);
    EXPECT_EQ(FindWindow(nullptr, "Control View"), nullptr);
    EXPECT_EQ(FindWindow(nullptr, "Spin Demo View"), nullptr);
}

TEST_F(FieldDemoTest, TimerRepaintsWithoutMovingADollyCamera)
{
    double x0 = 0, x1 = 0;
    int presents0 = 0, presents1 = 0;
    const int code = Run({
        {100, [] { Post(IDM_VIEW); }},
        {200,
         [&] {
             x0 = Camera->Xcamera;
             // Stop the loop's own painting by opening a dialog: only the
             // timer paints now.
             Post(IDM_CONTROL);
         }},
        {300, [&] { presents0 = Headless::PresentCount(); }},
        {1300,
         [&] {
             presents1 = Headless::PresentCount();
             x1 = Camera->Xcamera;
             SendMessage(FindWindow(nullptr, "Control View"), WM_COMMAND, IDOK, 0);
         }},
        {1400, [] { SendMessage(hMainWnd, WM_CLOSE, 0, 0); }},
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(x0, x1);
    EXPECT_GE(presents1 - presents0, 8);
}

TEST_F(FieldDemoTest, RenderRectangleStaysInsideTheCanvas)
{
    RECT small{}, large{};
    const int code = Run({
        {100, [] { Post(IDM_VIEW); }},
        {300,
         [&] {
             small = Camera->RenderRect;
             MoveWindow(hMainWnd, 0, 0, 1400, 1000, TRUE);
         }},
        {600,
         [&] {
             large = Camera->RenderRect;
             SendMessage(hMainWnd, WM_CLOSE, 0, 0);
         }},
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(small.left, 0);
    EXPECT_EQ(small.top, 0);
    EXPECT_EQ(small.right, kClientWidth - 1);
    EXPECT_EQ(small.bottom, kClientHeight - 1);
    EXPECT_EQ(large.right, CANVAS_WIDTH - 1);
    EXPECT_EQ(large.bottom, CANVAS_HEIGHT - 1);
}

// The stadium seen from the demo's camera: the screen holds the palette's
// grass, line and stands colours in the client area, shown through the
// master palette.
TEST_F(FieldDemoTest, ScreenShowsTheStadiumInItsColours)
{
    std::vector<BYTE> idle, dolly;
    std::vector<PALETTEENTRY> palette;
    const int code = Run({
        {100,
         [&] {
             idle = Headless::ScreenIndices();
             Post(IDM_VIEW);
         }},
        {1200,
         [&] {
             dolly = Headless::ScreenIndices();
             palette = Headless::HardwarePalette();
             Headless::Screenshot(WESSER_SHOT_DIR "/wesser_dolly.png");
             SendMessage(hMainWnd, WM_CLOSE, 0, 0);
         }},
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(palette.size(), 256u);
    // Grass A is 46, 120, 46 in the master palette.
    EXPECT_EQ(palette[32].peRed, 46);
    EXPECT_EQ(palette[32].peGreen, 120);
    EXPECT_EQ(palette[32].peBlue, 46);
    for (const auto* screen : {&idle, &dolly}) {
        ASSERT_EQ(screen->size(), 640u * 480u);
        std::vector<int> count(256);
        // The client area starts at 4, 42.
        for (int y = 42; y < 42 + kClientHeight; ++y)
            for (int x = 4; x < 4 + kClientWidth; ++x) ++count[(*screen)[size_t(y) * 640 + size_t(x)]];
        const int area = kClientWidth * kClientHeight;
        EXPECT_GT(count[32] + count[35], area / 4) << "grass";
        EXPECT_GT(count[37], area / 100) << "lines";
        EXPECT_GT(count[63], area / 100) << "stands";
    }
    // Every pixel of the client areas, pinned by an FNV-1a hash.
    const uint64_t want[] = {0x906baa34ed15c5f8, 0x906baa34ed15c5f8};
    for (int k = 0; k < 2; ++k) {
        const std::vector<BYTE>& screen = k ? dolly : idle;
        uint64_t h = 14695981039346656037ull;
        for (int y = 42; y < 42 + kClientHeight; ++y)
            for (int x = 4; x < 4 + kClientWidth; ++x)
                h = (h ^ screen[size_t(y) * 640 + size_t(x)]) * 1099511628211ull;
        EXPECT_EQ(h, want[k]) << std::hex << (k ? "dolly 0x" : "idle 0x") << h;
    }
}

}  // namespace
