#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "exhibition.h"
#include "field/field.h"
#include "panels.h"
#include "plat/headless_screen.h"
#include "quorvex32.h"

namespace {

constexpr UINT kRotateLeft = 10060, kRotateUp = 10061, kRotateDown = 10063;
constexpr UINT kZoomEdit = 10070, kCameraEdit = 10072;
constexpr UINT kTargetList = 10064, kPositionList = 10065;
constexpr UINT kLiveCam = 10091, kLiveInput = 10092, kApply = 10093;
constexpr double kDegree = 0.0174532925199;

class CameraDefinition : public Exhibition {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Exhibition::SetUp());
        frame->SetPanelTableEntry(2, CRMODE_EXHIBITION, PANEL_DEFINE_CAMERA);
        ASSERT_EQ(SetControlRoom(setup, nullptr, CRMODE_EXHIBITION), 1);
        window = GetControlRoomWindow(CRPART_SLOT0 + 2);
        panel = static_cast<CameraDefinitionPanel*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->IsDefineCamera());
    }
    void TearDown() override
    {
        Headless::RefuseAllocationsAbove(0);
        Exhibition::TearDown();
    }
    // A rotate strip held for some repeats of its auto-repeat.
    void Hold(UINT strip, int repeats)
    {
        HWND button = GetDlgItem(window, int(strip));
        for (int i = 0; i < repeats; ++i)
            SendMessage(window, WM_COMMAND, MAKEWPARAM(strip, CWN_REPEAT), LPARAM(button));
    }
    void Click(UINT id) { ClickButton(window, id); }
    int Checked(UINT id) { return int(SendMessage(GetDlgItem(window, int(id)), BM_GETCHECK, 0, 0)); }
    void Choose(UINT list, int item)
    {
        SendMessage(GetDlgItem(window, int(list)), CB_SETCURSEL, WPARAM(item), 0);
    }
    static const CameraEntry& Camera(const char* name)
    {
        CameraEntry* entry = GetGameCamera(FindGameCamera(name));
        EXPECT_NE(entry, nullptr) << name;
        static CameraEntry none{};
        return entry ? *entry : none;
    }
    static CAMERAPOINTPROC Point(const char* behaviour, int kind)
    {
        CameraBehaviour* b = GetCameraBehaviour(FindCameraBehaviour(behaviour, kind));
        EXPECT_NE(b, nullptr) << behaviour;
        return b ? b->pfnPoint : nullptr;
    }
    static CAMERAZOOMPROC Zoom(const char* behaviour)
    {
        CameraBehaviour* b = GetCameraBehaviour(FindCameraBehaviour(behaviour, CAMKIND_ZOOM));
        EXPECT_NE(b, nullptr) << behaviour;
        return b ? b->pfnZoom : nullptr;
    }
    // Pixels of the preview's client area that are neither black nor the
    // panel's background: the rendered stadium.
    int DrawnPixels()
    {
        POINT empty{82, 5};  // between the right strip and the check boxes
        ClientToScreen(window, &empty);
        const BYTE board = Headless::ScreenIndex(empty.x, empty.y);
        HWND view = GetDlgItem(window, 10090);
        InvalidateRect(view, nullptr, TRUE);
        UpdateWindow(view);
        RECT client;
        GetClientRect(view, &client);
        int n = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                POINT p{x, y};
                ClientToScreen(view, &p);
                const BYTE index = Headless::ScreenIndex(p.x, p.y);
                n += index != 0 && index != board;
            }
        return n;
    }
    HWND window = nullptr;
    CameraDefinitionPanel* panel = nullptr;
};

// The preview starts from the panel's defaults (ten yards' range times ten,
// 90 and 22 degrees) at the zoom of its 156-pixel client, and shows the
// stadium from there.
TEST_F(CameraDefinition, ThePreviewStartsFromThePanelsDefaultsAndShowsTheField)
{
    ASSERT_NE(gPreviewCamera, nullptr);
    EXPECT_TRUE(panel->Preview().Prepared());
    EXPECT_EQ(gPreviewCamera->Xcamera, 0.0);
    EXPECT_EQ(gPreviewCamera->Ycamera, 3337.0);
    EXPECT_EQ(gPreviewCamera->Zcamera, 1348.0);
    EXPECT_DOUBLE_EQ(gPreviewCamera->Magnification, 0.04);
    EXPECT_EQ(gPreviewCamera->Xtarget, 0.0);
    EXPECT_EQ(gPreviewCamera->Ytarget, 0.0);
    EXPECT_EQ(gPreviewCamera->Ztarget, 0.0);
    RunFrames(5);
    EXPECT_GT(DrawnPixels(), 58 * 48 / 2);
    std::filesystem::create_directories(PICTURE_DIR);
    Headless::Screenshot(std::string(PICTURE_DIR) + "/controlroom_camdef.png");

    // The zoom spin edit divides: 20 halves the magnification.
    SendMessage(GetDlgItem(window, int(kZoomEdit)), CWM_SETVALUE, 20, 0);
    EXPECT_DOUBLE_EQ(gPreviewCamera->Magnification, 0.02);
}

// The strips turn the camera only while held (auto-repeat): five degrees a
// repeat, the azimuth round the circle, the elevation between 5 and 175.
TEST_F(CameraDefinition, TheStripsTurnTheCameraWithinItsBounds)
{
    const double azimuth = panel->Azimuth();
    SendMessage(window, WM_COMMAND, MAKEWPARAM(kRotateLeft, BN_CLICKED), 0);
    EXPECT_EQ(panel->Azimuth(), azimuth) << "a click alone does nothing";
    Hold(kRotateLeft, 72);
    EXPECT_NEAR(panel->Azimuth(), azimuth, 1e-6);
    Hold(kRotateLeft, 36);  // half-way round: behind the other goal
    EXPECT_NEAR(gPreviewCamera->Xcamera, 0.0, 1.0);
    EXPECT_EQ(gPreviewCamera->Ycamera, -3337.0);
    EXPECT_EQ(gPreviewCamera->Zcamera, 1348.0);
    // Held with the mouse, a strip repeats until let go.
    HWND up = GetDlgItem(window, int(kRotateUp));
    const double elevation = panel->Elevation();
    SendMessage(up, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    Headless::Advance(1000);
    Pump();
    SendMessage(up, WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
    EXPECT_GT(panel->Elevation(), elevation);
    const double held = panel->Elevation();
    Headless::Advance(1000);
    Pump();
    EXPECT_EQ(panel->Elevation(), held) << "let go";
    Hold(kRotateUp, 40);
    EXPECT_NEAR(panel->Elevation(), 175 * kDegree, 1e-9);
    Hold(kRotateDown, 40);
    EXPECT_NEAR(panel->Elevation(), 5 * kDegree, 1e-9);
    EXPECT_EQ(gPreviewCamera->Zcamera, std::trunc(std::sin(5 * kDegree) * 3600));
}

// Apply gives the user camera of the Camera spin edit the behaviours of the
// two lists' choices, and sets which values live input sends.
TEST_F(CameraDefinition, ApplyGivesTheChosenUserCameraItsBehaviours)
{
    struct Case {
        int position, target, camera;
        const char *positionBehaviour, *targetBehaviour, *zoomBehaviour;
        bool positionLinked, zoomLinked;
    };
    const Case cases[] = {
        {1, 0, 2, "X_YARDS Position", "Ball Target", "Constant Zoom", false, true},
        {3, 2, 3, "SideLine Position", "Ball Carrier Target", "Constant Zoom", false, true},
        {0, 5, 1, "Static Position", "Center of Field", "Fixed Zoom", false, false},
        {4, 3, 1, "VCR Position", "Ball Target Target", "VCR Zoom", true, true},
        {2, -1, 2, "Static Position", "Ball Target", "Constant Zoom", true, true},  // no target chosen
    };
    for (const Case& c : cases) {
        const CameraEntry others[] = {Camera("USERCAM_1"), Camera("USERCAM_2"), Camera("USERCAM_3")};
        Choose(kPositionList, c.position);
        Choose(kTargetList, c.target);
        SendMessage(GetDlgItem(window, int(kCameraEdit)), CWM_SETVALUE, WPARAM(c.camera), 0);
        Click(kApply);
        const std::string name = "USERCAM_" + std::to_string(c.camera);
        const CameraEntry& cam = Camera(name.c_str());
        EXPECT_EQ(cam.pfnPosition, Point(c.positionBehaviour, CAMKIND_POSITION)) << name;
        EXPECT_EQ(cam.pfnTarget, Point(c.targetBehaviour, CAMKIND_TARGET)) << name;
        EXPECT_EQ(cam.pfnZoom, Zoom(c.zoomBehaviour)) << name;
        EXPECT_EQ(panel->PositionLinked(), c.positionLinked) << name;
        EXPECT_EQ(panel->ZoomLinked(), c.zoomLinked) << name;
        for (int other = 1; other <= 3; ++other) {
            if (other == c.camera) continue;
            const CameraEntry& kept = Camera(("USERCAM_" + std::to_string(other)).c_str());
            EXPECT_EQ(kept.pfnPosition, others[other - 1].pfnPosition) << "only " << name << " changes";
            EXPECT_EQ(kept.pfnTarget, others[other - 1].pfnTarget) << "only " << name << " changes";
        }
    }
}

// "LiveCam" switches the game to the VCR camera and sends it the panel's
// position and zoom; "LiveInp" cannot be let go while it is on; letting it
// go brings back the camera that was current, the first one included.
// The position list's longest choice, "Follow behind X Yards", shows whole
// in the dropped list, its end clear of the bar's band (in the stock face it
// ran under it, cut at "X Y").
TEST_F(CameraDefinition, TheDroppedPositionListShowsItsChoicesWhole)
{
    HWND combo = GetDlgItem(window, int(kPositionList));
    ASSERT_NE(combo, nullptr);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    // The dropped list, below the box or, short of room, above it.
    RECT combined;
    GetWindowRect(combo, &combined);
    HWND list = nullptr;
    for (int y : {int(combined.bottom) + 8, int(combined.top) - 8}) {
        char name[32] = {};
        HWND under = WindowFromPoint(POINT{combined.left + 20, y});
        if (under && GetClassName(under, name, sizeof name) && std::string(name) == "CC20ComboList")
            list = under;
    }
    ASSERT_NE(list, nullptr);
    RECT box;
    GetWindowRect(list, &box);
    const std::vector<PALETTEENTRY> palette = Headless::HardwarePalette();
    // Black text in the columns [x0, x1) of the list's first three rows.
    auto ink = [&](int x0, int x1) {
        int n = 0;
        for (int y = box.top + 1; y < box.top + 1 + 3 * 16; ++y)
            for (int x = x0; x < x1; ++x) {
                const PALETTEENTRY& e = palette[Headless::ScreenIndex(x, y)];
                n += e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0;
            }
        return n;
    };
    const int band = box.right - 15;  // the bar's band, right of the rows
    EXPECT_GT(ink(box.left + 100, band - 12), 20) << "X Yards";
    EXPECT_EQ(ink(band - 12, band - 1), 0) << "clear of the band";
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(CameraDefinition, LiveInputDrivesTheGamesCamera)
{
    ASSERT_EQ(SelectGameCameraIndex(0), CAMMGR_OK);
    PressButton(window, kLiveCam);
    EXPECT_EQ(Checked(kLiveCam), BST_CHECKED);
    EXPECT_EQ(Checked(kLiveInput), BST_CHECKED);
    EXPECT_TRUE(panel->Live());
    EXPECT_EQ(GetCurrentCameraIndex(), FindGameCamera("VCR"));
    EXPECT_EQ(SendMessage(GetDlgItem(window, int(kPositionList)), CB_GETCURSEL, 0, 0), 4) << "User Input";
    const CameraParams& vcr = Camera("VCR").Params;
    EXPECT_EQ(vcr.nParam[CAMPARAM_X], 0);
    EXPECT_EQ(vcr.nParam[CAMPARAM_Y], 3337);
    EXPECT_EQ(vcr.nParam[CAMPARAM_Z], 1348);
    EXPECT_DOUBLE_EQ(vcr.dZoom, 0.4);

    // The box clicked by the mouse hands the keyboard back: Space and Escape
    // switch the room's views and leave the box as it is.
    for (UINT vk : {VK_SPACE, VK_ESCAPE}) {
        ASSERT_EQ(GetFocus(), frame->m_hWnd) << vk;
        SendMessage(GetFocus(), WM_KEYDOWN, vk, 1);
        SendMessage(GetFocus(), WM_KEYUP, vk, 1);
        EXPECT_NE(frame->ViewMode(), 0) << vk;
        SendMessage(GetFocus(), WM_KEYDOWN, vk, 1);
        EXPECT_EQ(frame->ViewMode(), 0) << vk;
        EXPECT_EQ(Checked(kLiveCam), BST_CHECKED) << vk;
    }

    Click(kLiveInput);
    EXPECT_EQ(Checked(kLiveInput), BST_CHECKED) << "checked again while LiveCam is on";
    EXPECT_TRUE(panel->Live());

    // After a quick camera choice only the zoom follows the panel.
    ControlRoomCommand(CRTARGET_DEFINE_CAMERAS, CRCMD_SET_LINK_FLAGS, 0, 1);
    EXPECT_FALSE(panel->PositionLinked());
    Hold(kRotateLeft, 18);
    SendMessage(GetDlgItem(window, int(kZoomEdit)), CWM_SETVALUE, 20, 0);
    EXPECT_EQ(vcr.nParam[CAMPARAM_Y], 3337) << "the position stays";
    EXPECT_DOUBLE_EQ(vcr.dZoom, 0.2);

    Click(kLiveCam);
    EXPECT_EQ(Checked(kLiveInput), BST_UNCHECKED);
    EXPECT_FALSE(panel->Live());
    EXPECT_EQ(GetCurrentCameraIndex(), 0) << "the camera current before, index 0 too";

    // Back in preview, the values move the preview again, from the azimuth
    // turned while live: half-way round in all.
    Hold(kRotateLeft, 18);
    EXPECT_EQ(gPreviewCamera->Ycamera, -3337.0);
}

// A preview whose scene cannot be made says so and draws nothing, and
// leaves the pair another preview draws through alone. The pair is freed
// once no preview uses it.
TEST_F(CameraDefinition, APreviewWithoutAFieldDrawsNothing)
{
    CAMERA* camera = gPreviewCamera;
    SCENE* scene = gPreviewScene;
    ASSERT_TRUE(camera && scene);
    const size_t boxes = Headless::MessageBoxes().size();
    // The scene's point and polygon arrays are the only blocks this large.
    Headless::RefuseAllocationsAbove(128 * 1024);
    ASSERT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_REPLACE_PANEL, 1, PANEL_DEFINE_CAMERA), 1);
    Headless::RefuseAllocationsAbove(0);
    HWND second = GetControlRoomWindow(CRPART_SLOT0 + 1);
    auto* unprepared = static_cast<CameraDefinitionPanel*>(CWnd::FromHandlePermanent(second));
    ASSERT_NE(unprepared, nullptr);
    ASSERT_TRUE(unprepared->IsDefineCamera());
    EXPECT_FALSE(unprepared->Preview().Prepared());
    const auto all = Headless::MessageBoxes();
    ASSERT_EQ(all.size(), boxes + 1);
    EXPECT_EQ(all.back().caption, "No Field");
    EXPECT_EQ(all.back().text, "Unable to prepare the scene");
    EXPECT_EQ(gPreviewCamera, camera);
    EXPECT_EQ(gPreviewScene, scene);

    HWND view = GetDlgItem(second, 10090);
    ASSERT_NE(view, nullptr);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    SendMessage(second, WM_COMMAND, MAKEWPARAM(kRotateLeft, CWN_REPEAT), 0);
    EXPECT_EQ(gPreviewCamera->Ycamera, 3337.0) << "the other preview's camera is not moved";
    EXPECT_GT(DrawnPixels(), 58 * 48 / 2) << "the first preview still draws";

    // A third preview replaces the pair; the first keeps drawing through it.
    ASSERT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_REPLACE_PANEL, 1, PANEL_RADAR), 1);
    ASSERT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_REPLACE_PANEL, 1, PANEL_DEFINE_CAMERA), 1);
    EXPECT_NE(gPreviewCamera, nullptr);
    ASSERT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_REPLACE_PANEL, 1, PANEL_RADAR), 1);
    EXPECT_NE(gPreviewCamera, nullptr) << "slot 2's preview still draws through the pair";
    EXPECT_GT(DrawnPixels(), 58 * 48 / 2);
    ASSERT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_REPLACE_PANEL, 2, PANEL_RADAR), 1);
    EXPECT_EQ(gPreviewCamera, nullptr);
    EXPECT_EQ(gPreviewScene, nullptr);
}

}  // namespace
