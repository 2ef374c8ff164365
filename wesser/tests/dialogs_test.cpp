// field's camera-tuning dialogs, run modally over an owner window that
// records the commands they post.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "field/camdialogs.h"
#include "plat/headless.h"
#include "plat/windows.h"

namespace {

// The bank angle's degrees in radians, with the pi the camera dialogs use.
constexpr double kBankPi = 3.141592654;

// One WM_COMMAND as the owner received it: id in wParam, value in lParam.
struct Command {
    WPARAM id;
    LPARAM value;
};

// The owner: on its first timer tick it hands the open dialog to the
// test's action; it records every command that reaches it.
class Owner {
   public:
    // current_ is set before CreateWindow because Proc reads it for messages sent during creation.
    // The 10 ms one-shot timer fires while the modal dialog runs, and Proc then hands that dialog
    // to act_.
    explicit Owner(std::function<void(HWND)> act) : act_(std::move(act))
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "TuneOwner";
        RegisterClass(&wc);
        current_ = this;
        hwnd_ = CreateWindow("TuneOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 508, 396, nullptr,
                             nullptr, GetModuleHandle(nullptr), nullptr);
        SetTimer(hwnd_, 1, 10, nullptr);
    }
    ~Owner()
    {
        // The window is destroyed and the class unregistered, so the next test's Owner can
        // register "TuneOwner" again.
        DestroyWindow(hwnd_);
        UnregisterClass("TuneOwner", GetModuleHandle(nullptr));
        current_ = nullptr;
    }
    HWND hwnd() const { return hwnd_; }
    // Dispatches what the dialog posted after it closed.
    const std::vector<Command>& Commands()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        return commands_;
    }

   private:
    // Static because it is a window procedure. It reaches the test's state only through current_,
    // so just one Owner may live at a time.
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (current_ && msg == WM_COMMAND) current_->commands_.push_back({wParam, lParam});
        if (current_ && msg == WM_TIMER) {
            // The timer is killed first so the action runs exactly once. The dialog is found by
            // its caption, either kind.
            KillTimer(hwnd, 1);
            HWND dlg = FindWindow(nullptr, "Control View");
            if (!dlg) dlg = FindWindow(nullptr, "Spin Demo View");
            if (dlg) current_->act_(dlg);
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    static Owner* current_;
    std::function<void(HWND)> act_;
    std::vector<Command> commands_;
    HWND hwnd_ = nullptr;
};
Owner* Owner::current_ = nullptr;

// Makes the camera in the given mode and destroys it when the test ends.
struct Camera {
    CAMERA* c;
    explicit Camera(int mode) : c(InitCamera(mode)) {}
    ~Camera() { DestroyCamera(c); }
};

// The control's text; an empty string if it has none.
std::string Text(HWND dlg, int id)
{
    char buffer[32] = "";
    GetDlgItemText(dlg, id, buffer, sizeof buffer);
    return buffer;
}

struct ScrollCase {
    const char* name;
    int bar;    // scroll bar id
    int start;  // the row's value when the dialog opens
    // code and thumb form the WM_HSCROLL wParam. expected is the row value after the scroll, both
    // shown and posted.
    WORD code;
    short thumb;
    int expected;
};

// Puts a row's starting value into the camera the owner hands over.
void Place(CAMERA* c, int bar, int value)
{
    switch (bar) {
        case IDC_VD:
            c->ViewDistance = value;
            break;
        case IDC_VRP_Y:
            c->Ytarget = value;
            break;
        case IDC_BANK:
            // Adding half a degree keeps the conversion back from truncating to one less. For
            // example, 200 becomes 200.5 degrees in radians and reads back as 200.
            c->BankAngle = (value + 0.5) * kBankPi / 180;
            break;
        case IDC_FIELD:
            c->Magnification = value / 1000.0;
            break;
        case IDC_VR:
            c->Control->ViewRadius = value;
            break;
        case IDC_TZ:
            c->Control->TargetHeight = value;
            break;
        case IDC_TS:
            c->Control->TargetSpeed = value;
            break;
        case IDC_FS:
            c->Control->Magnification = value / 1000.0;
            break;
        default:
            // FAIL in this void helper only ends Place, so the test goes on to open the dialog.
            FAIL() << "no placement for bar " << bar;
    }
}

// Each case scrolls one row once. Thumb codes take the thumb value, clamped to the row's range:
// 3000 on a row that tops out at 1500 gives 1500. A thumb of 0 on FS gives 1, its minimum.
const ScrollCase kScrollCases[] = {
    {"bank page down clamps at 359", IDC_BANK, 350, SB_PAGEDOWN, 0, 359},
    {"bank page up is page plus line", IDC_BANK, 200, SB_PAGEUP, 0, 185},
    {"vd line down", IDC_VD, 0, SB_LINEDOWN, 0, 1},
    {"vd line up stays at 0", IDC_VD, 0, SB_LINEUP, 0, 0},
    {"target y page down", IDC_VRP_Y, -15000, SB_PAGEDOWN, 0, -14900},
    {"target y thumb track", IDC_VRP_Y, 0, SB_THUMBTRACK, -1234, -1234},
    {"field page up stops at 1", IDC_FIELD, 50, SB_PAGEUP, 0, 1},
    {"field top is 1", IDC_FIELD, 1000, SB_TOP, 0, 1},
    {"TS line up stays at -300", IDC_TS, -300, SB_LINEUP, 0, -300},
    {"TS page down", IDC_TS, 0, SB_PAGEDOWN, 0, 10},
    {"TZ thumb position negative", IDC_TZ, 72, SB_THUMBPOSITION, -20, -20},
    {"TZ thumb beyond the range", IDC_TZ, 72, SB_THUMBTRACK, 3000, 1500},
    {"VR bottom", IDC_VR, 2700, SB_BOTTOM, 0, 15000},
    {"FS thumb 0 gives 1", IDC_FS, 1000, SB_THUMBTRACK, 0, 1},
};

void PrintTo(const ScrollCase& k, std::ostream* os)
{
    *os << k.name;
}

class ScrollRow : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollRow, StepsShowsAndPostsTheValue)
{
    const ScrollCase& k = GetParam();
    const bool spin = k.bar >= IDC_VR;
    Camera cam(spin ? CAMERA_SPIN : CAMERA_DOLLY);
    ASSERT_NE(cam.c, nullptr);
    Place(cam.c, k.bar, k.start);
    spin ? ChangeSpinDemo(cam.c) : ChangeView(cam.c);

    std::string shownBefore, shownAfter;
    int position = 0;
    Owner owner([&](HWND dlg) {
        shownBefore = Text(dlg, k.bar + 20);
        // The static that shows a row's value has id bar + 20. The thumb is sent as a 16-bit word,
        // so -1234 reaching the row intact means the dialog reads it back as signed.
        SendMessage(dlg, WM_HSCROLL, MAKEWPARAM(k.code, WORD(k.thumb)), LPARAM(GetDlgItem(dlg, k.bar)));
        shownAfter = Text(dlg, k.bar + 20);
        position = GetScrollPos(GetDlgItem(dlg, k.bar), SB_CTL);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    // Closing with IDOK makes the dialog function return 1.
    EXPECT_EQ(spin ? DoSpinDemoFeaturesDlg(owner.hwnd()) : DoCoordinateSystemDlg(owner.hwnd()), 1);
    EXPECT_EQ(shownBefore, std::to_string(k.start));
    EXPECT_EQ(shownAfter, std::to_string(k.expected));
    EXPECT_EQ(position, k.expected);
    const auto& commands = owner.Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, WPARAM(k.bar));
    // The posted value carries only the low 16 bits: -1234 & 0xFFFF = 64302.
    EXPECT_EQ(commands[0].value, LPARAM(k.expected & 0xFFFF));
}

// Test names replace every non-alphanumeric character with '_'.
INSTANTIATE_TEST_SUITE_P(Rows, ScrollRow, ::testing::ValuesIn(kScrollCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(*p) ? *p : '_';
    return n;
});

TEST(TuneDialogs, RowsOpenWithTheirRangesAndValues)
{
    struct Range {
        int bar, min, max;
    };
    // Dolly bars are 101..109 and spin bars 201..208. Their value texts are at 121..129 and
    // 221..228.
    const Range dolly[] = {{101, 0, 15000},      {102, -15000, 15000}, {103, -15000, 15000},
                           {104, -15000, 15000}, {105, -15000, 15000}, {106, -15000, 15000},
                           {107, -15000, 15000}, {108, 0, 359},        {109, 1, 2500}};
    const Range spin[] = {{201, 0, 15000},    {202, 0, 1500},   {203, -1500, 1500}, {204, 0, 15000},
                          {205, -1500, 1500}, {206, -150, 150}, {207, -300, 300},   {208, 1, 2500}};
    Camera cam(CAMERA_SPIN);  // at (2700, 0, 360) looking at (540, 0, 72)
    // Both row sets are loaded from the one spinning camera, so each dialog opens with that
    // camera's values.
    ChangeView(cam.c);
    ChangeSpinDemo(cam.c);
    auto check = [](HWND dlg, const Range* rows, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            int lo = 0, hi = 0;
            GetScrollRange(GetDlgItem(dlg, rows[i].bar), SB_CTL, &lo, &hi);
            EXPECT_EQ(lo, rows[i].min) << rows[i].bar;
            EXPECT_EQ(hi, rows[i].max) << rows[i].bar;
        }
    };
    std::vector<std::string> dollyTexts, spinTexts;
    {
        Owner owner([&](HWND dlg) {
            check(dlg, dolly, std::size(dolly));
            for (int id = 121; id <= 129; ++id) dollyTexts.push_back(Text(dlg, id));
            SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        });
        // Cancel makes the dialog function return 0.
        EXPECT_EQ(DoCoordinateSystemDlg(owner.hwnd()), 0);
    }
    {
        Owner owner([&](HWND dlg) {
            check(dlg, spin, std::size(spin));
            for (int id = 221; id <= 228; ++id) spinTexts.push_back(Text(dlg, id));
            SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(DoSpinDemoFeaturesDlg(owner.hwnd()), 0);
    }
    // The field row shows magnification 1 as 1000.
    EXPECT_EQ(dollyTexts, (std::vector<std::string>{"0", "540", "0", "72", "2700", "0", "360", "0", "1000"}));
    EXPECT_EQ(spinTexts, (std::vector<std::string>{"2700", "540", "128", "360", "72", "0", "0", "1000"}));
}

TEST(TuneDialogs, ScrollsFromOtherBarsAreNotRows)
{
    Camera cam(CAMERA_DOLLY);
    cam.c->Magnification = 1;
    ChangeView(cam.c);
    // The flags start TRUE, so a FALSE proves the dialog procedure returned it. The procedure is
    // called directly so its return value can be seen.
    BOOL handled[3] = {TRUE, TRUE, TRUE};
    Owner owner([&](HWND dlg) {
        // A window scroll bar names no control; a button is no row; a bar of
        // another dialog kind falls outside this table.
        handled[0] = BOOL(CoordinateSystemDlgProc(dlg, WM_HSCROLL, SB_LINEDOWN, 0));
        handled[1] =
            BOOL(CoordinateSystemDlgProc(dlg, WM_VSCROLL, SB_LINEDOWN, LPARAM(GetDlgItem(dlg, IDOK))));
        HWND stray = CreateWindow("ScrollBar", "", WS_CHILD, 0, 0, 50, 10, dlg,
                                  HMENU(UINT_PTR(IDC_FIELD + 40)), GetModuleHandle(nullptr), nullptr);
        handled[2] = BOOL(CoordinateSystemDlgProc(dlg, WM_HSCROLL, SB_LINEDOWN, LPARAM(stray)));
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(DoCoordinateSystemDlg(owner.hwnd()), 1);
    EXPECT_FALSE(handled[0]);
    EXPECT_FALSE(handled[1]);
    EXPECT_FALSE(handled[2]);
    // None of the three scrolls posted a command.
    EXPECT_TRUE(owner.Commands().empty());
}

// The command posted while scrolling reaches the owner whether the dialog closes with OK or
// Cancel. ViewChanged then applies the row, so Zcamera takes the bar's maximum, 15000, either way.
TEST(TuneDialogs, OkAndCancelBothKeepWhatWasSent)
{
    for (int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        Camera cam(CAMERA_DOLLY);
        cam.c->Magnification = 1;
        ChangeView(cam.c);
        Owner owner([&](HWND dlg) {
            SendMessage(dlg, WM_HSCROLL, SB_BOTTOM, LPARAM(GetDlgItem(dlg, IDC_COP_Z)));
            SendMessage(dlg, WM_COMMAND, WPARAM(button), 0);
        });
        EXPECT_EQ(DoCoordinateSystemDlg(owner.hwnd()), button == IDOK ? 1 : 0);
        ASSERT_EQ(owner.Commands().size(), 1u);
        ViewChanged(cam.c);
        EXPECT_EQ(cam.c->Zcamera, 15000);
    }
}

// Loading rows and applying them without a dialog truncates each value toward zero. Magnification
// 1.25 survives as 1250 / 1000. A bank of 0.5 radians is about 28.6 degrees, stored as 28 and
// returned as 28 * pi / 180.
TEST(TuneDialogs, CameraRowsRoundTrip)
{
    Camera cam(CAMERA_DOLLY);
    CAMERA& c = *cam.c;
    c.ViewDistance = 99.9;
    c.Xtarget = -10.7, c.Ytarget = 20.2, c.Ztarget = 3;
    c.Xcamera = 100.5, c.Ycamera = -200.5, c.Zcamera = 300;
    c.BankAngle = 0.5;
    c.Magnification = 1.25;
    ChangeView(&c);
    ViewChanged(&c);
    EXPECT_EQ(c.ViewDistance, 99);
    EXPECT_EQ(c.Xtarget, -10);  // truncated toward zero
    EXPECT_EQ(c.Ytarget, 20);
    EXPECT_EQ(c.Xcamera, 100);
    EXPECT_EQ(c.Ycamera, -200);
    EXPECT_EQ(c.Zcamera, 300);
    EXPECT_DOUBLE_EQ(c.Magnification, 1.25);
    EXPECT_NEAR(c.BankAngle, 28 / 180.0 * kBankPi, 1e-12);
    EXPECT_NEAR(c.BankAngle, 0.48869, 1e-5);
}

TEST(TuneDialogs, NoCameraLeavesWithoutMagnification)
{
    Camera dolly(CAMERA_DOLLY);  // a new dolly camera has none yet
    ChangeView(dolly.c);
    ViewChanged(dolly.c);
    // A zero magnification row is raised to its minimum of 1, which is applied as 1 / 1000.
    EXPECT_DOUBLE_EQ(dolly.c->Magnification, 0.001);

    Camera spin(CAMERA_SPIN);
    // 0.0001 * 1000 is below 1, so it too comes back as the minimum 1, giving 0.001.
    spin.c->Control->Magnification = 0.0001;
    ChangeSpinDemo(spin.c);
    SpinDemoChanged(spin.c);
    EXPECT_DOUBLE_EQ(spin.c->Control->Magnification, 0.001);
}

TEST(TuneDialogs, SpinRowsTouchOnlySpinningCameras)
{
    Camera spin(CAMERA_SPIN);
    spin.c->Control->ViewSpeed = 77;
    ChangeSpinDemo(spin.c);

    // For idle and dolly cameras both calls leave Control null, and a null camera is accepted as
    // well.
    for (int mode : {CAMERA_IDLE, CAMERA_DOLLY}) {
        Camera other(CAMERA_DOLLY);
        ChangeCamera(other.c, mode);
        ChangeSpinDemo(other.c);   // would read a missing orbit
        SpinDemoChanged(other.c);  // would write one
        EXPECT_EQ(other.c->Control, nullptr);
    }
    ChangeSpinDemo(nullptr);
    SpinDemoChanged(nullptr);

    // The rows keep what was loaded from the first spinning camera through the calls on other
    // cameras. Applying them to a new spinning camera copies ViewSpeed 77 into it.
    Camera target(CAMERA_SPIN);
    SpinDemoChanged(target.c);
    EXPECT_EQ(target.c->Control->ViewSpeed, 77) << "the rows kept the spinning camera's values";
}

}  // namespace
