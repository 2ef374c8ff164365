// The radar, quick camera and stadium vision panels in a frame of their own.
#include "panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cammgr.h"
#include "crtest.h"
#include "plat/headless.h"
#include "plat/vfw.h"
#include "vimbra/animate.h"

namespace {

class Panels : public FrameTest {
   protected:
    // The exhibition's panels, slot 2 showing the type.
    template <class P>
    P* Show(int type)
    {
        ControlRoomCommand(CRTARGET_FRAME, CRCMD_SET_MODE, 0, CRMODE_EXHIBITION);
        EXPECT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_CREATE_CHILDREN, 0, 0), 1);
        frame->PrepareShow();
        EXPECT_EQ(frame->ReplacePanel(2, type), 1);
        return static_cast<P*>(frame->m_pPanels[2]);
    }
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    // The generated clip under the name in the test's folder.
    void PutClip(const std::string& name)
    {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        std::filesystem::copy_file(std::string(GAME_DATA_DIR) + "/redavira.avi", Path(name));
    }
};

// ---- Radar -------------------------------------------------------------------

TEST(RadarScale, SixInchesAPixelTruncatedTowardZero)
{
    const struct {
        int inches, pixels;
    } scale[] = {{0, 0}, {5, 0}, {6, 1}, {-5, 0}, {-6, -1}, {-7, -1}, {-11, -1}, {-12, -2}, {1800, 300}};
    for (auto c : scale) EXPECT_EQ(RadarPanel::ToPixels(c.inches), c.pixels) << c.inches;

    const struct {
        int width, height, ballX, ballY;
        POINT origin;
    } origins[] = {
        {160, 149, 0, 0, {-92, -226}},        // the ball at the middle: its top-left at (80, 74)
        {160, 149, -7, -7, {-91, -227}},      // -7 inches is -1 pixel
        {160, 149, 600, 1800, {-192, 74}},    // right, on the top goal line
        {344, 149, 600, 0, {0, -226}},        // wide enough: no sideways scrolling
        {160, 744, 600, 1800, {-192, 0}},     // tall enough: no lengthwise scrolling
        {343, 743, -600, -1800, {99, -229}},  // one pixel short scrolls both ways
    };
    for (const auto& c : origins) {
        POINT o = RadarPanel::OriginFor(c.width, c.height, c.ballX, c.ballY);
        EXPECT_EQ(o.x, c.origin.x) << c.width << " " << c.ballX;
        EXPECT_EQ(o.y, c.origin.y) << c.height << " " << c.ballY;
    }
}

// The radar of the exhibition's first slot, with a small game state.
class Radar : public Panels {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Panels::SetUp());
        ControlRoomCommand(CRTARGET_FRAME, CRCMD_SET_MODE, 0, CRMODE_EXHIBITION);
        ASSERT_EQ(ControlRoomCommand(CRTARGET_FRAME, CRCMD_CREATE_CHILDREN, 0, 0), 1);
        frame->PrepareShow();
        radar = static_cast<RadarPanel*>(frame->m_pPanels[0]);
        ASSERT_TRUE(radar && radar->IsRadar());
        state.pBall = &ball;
        for (int team = 0; team < 2; ++team)
            for (int i = 0; i < 11; ++i) {
                players[team][i].nIndex = i;
                players[team][i].nTeam = team;
                state.pTeam[team][i] = &players[team][i];
            }
    }
    EngineBall ball{};
    EnginePlayer players[2][11]{};
    GameEngineState state{};
    RadarPanel* radar = nullptr;
};

TEST_F(Radar, TheBallStaysInTheMiddleAsItMoves)
{
    EXPECT_TRUE(radar->SymbolsLoaded());
    EXPECT_TRUE(radar->MarkersLoaded());
    CRect client;
    radar->GetClientRect(&client);
    for (auto spot : {POINT{0, 0}, POINT{-700, 1500}, POINT{613, -1799}}) {
        ball.nX = spot.x;
        ball.nY = spot.y;
        radar->UpdateFromGame(&state);
        POINT o = RadarPanel::OriginFor(client.Width(), client.Height(), spot.x, spot.y);
        EXPECT_EQ(radar->Origin().x, o.x);
        EXPECT_EQ(radar->Origin().y, o.y);
        EXPECT_EQ(radar->Centre().x, o.x + 172);
        EXPECT_EQ(radar->Centre().y, o.y + 300);
        // The ball's top-left, where the centre plus the ball's place puts it.
        EXPECT_EQ(radar->Centre().x + RadarPanel::ToPixels(spot.x), client.Width() / 2);
        EXPECT_EQ(radar->Centre().y - RadarPanel::ToPixels(spot.y), client.Height() / 2);
    }
    // Nothing to follow: nothing moves.
    POINT before = radar->Origin();
    ball.nX = 900;
    radar->UpdateFromGame(nullptr);
    state.pBall = nullptr;
    radar->UpdateFromGame(&state);
    EXPECT_EQ(radar->Origin().x, before.x);
}

TEST_F(Radar, SymbolsThatCannotAllBeMadeAreTakenBackAndReported)
{
    ANIMLIBINST* inst = radar->Instance();
    ASSERT_NE(inst, nullptr);
    ASSERT_EQ(radar->FreePlayerSymbols(), 1);
    EXPECT_EQ(radar->FreePlayerSymbols(), 0);
    // Leave room for only two of the four symbol pictures.
    static BITMAPINFOHEADER filler{sizeof(BITMAPINFOHEADER), 1, 1, 1, 8, 0, 0, 0, 0, 0, 0};
    std::vector<int> taken;
    for (int image; (image = AddSpriteDib(inst, &filler)) >= 0;) taken.push_back(image);
    for (int i = 0; i < 2; ++i) {
        DeleteSpriteDib(inst, taken.back());
        taken.pop_back();
    }
    const int images = inst->numSpriteDibs, sprites = inst->numSprites;
    size_t boxes = Headless::MessageBoxes().size();
    EXPECT_EQ(radar->LoadPlayerSymbols(), 0);
    EXPECT_FALSE(radar->SymbolsLoaded());
    EXPECT_EQ(inst->numSpriteDibs, images) << "the two pictures it had are given back";
    EXPECT_EQ(inst->numSprites, sprites);
    auto all = Headless::MessageBoxes();
    ASSERT_EQ(all.size(), boxes + 1);
    EXPECT_EQ(all.back().caption, "RADAR");
    // The radar goes on without symbols.
    radar->UpdateFromGame(&state);
    CRect client;
    radar->GetClientRect(&client);
    EXPECT_EQ(radar->Centre().x, client.Width() / 2);

    for (int image : taken) DeleteSpriteDib(inst, image);
    EXPECT_EQ(radar->LoadPlayerSymbols(), 1);
    EXPECT_TRUE(radar->SymbolsLoaded());
    // Markers the same way: no sprite slots, no markers.
    ASSERT_EQ(radar->FreeMarkers(), 1);
    std::vector<int> spriteFillers;
    for (int sprite; (sprite = AddSprite(inst)) >= 0;) spriteFillers.push_back(sprite);
    DeleteSprite(inst, spriteFillers.back());
    spriteFillers.pop_back();
    const int spritesBefore = inst->numSprites;
    EXPECT_EQ(radar->LoadMarkers(), 0);
    EXPECT_FALSE(radar->MarkersLoaded());
    EXPECT_EQ(inst->numSprites, spritesBefore) << "the one sprite it made is given back";
    for (int sprite : spriteFillers) DeleteSprite(inst, sprite);
    EXPECT_EQ(radar->LoadMarkers(), 1);
}

// ---- Quick camera ----------------------------------------------------------------

TEST_F(Panels, QuickCameraButtonsSelectTheirNamedCameras)
{
    InitCameraManager(0, 0);
    auto* panel = Show<QuickCameraPanel>(PANEL_QUICK_CAMERA);
    ASSERT_TRUE(panel && panel->IsQuickCamera());
    const struct {
        UINT id;
        const char* camera;
        int x, y;
    } buttons[] = {
        {10018, "CAMERAR0", 65, 10},   {10011, "CAMERARB", 116, 10},   {10012, "CAMERA0B", 116, 40},
        {10013, "CAMERALB", 116, 70},  {10014, "CAMERAL0", 65, 70},    {10015, "CAMERALT", 11, 70},
        {10016, "CAMERA0T", 11, 40},   {10017, "CAMERART", 11, 10},    {10023, "BESTVIEW", 11, 100},
        {10024, "OFFENSE", 65, 100},   {10025, "DEFENSE", 116, 100},   {10020, "USERCAM_1", 11, 125},
        {10021, "USERCAM_2", 65, 125}, {10022, "USERCAM_3", 116, 125},
    };
    for (const auto& b : buttons) {
        HWND button = GetDlgItem(panel->m_hWnd, int(b.id));
        ASSERT_NE(button, nullptr) << b.id;
        RECT r;
        GetWindowRect(button, &r);
        POINT p{r.left, r.top};
        ScreenToClient(panel->m_hWnd, &p);
        EXPECT_EQ(p.x, b.x) << b.id;
        EXPECT_EQ(p.y, b.y) << b.id;
        EXPECT_EQ(r.right - r.left, 30);
        EXPECT_EQ(r.bottom - r.top, 20);
        SelectGameCameraIndex(FindGameCamera("DEFENSE") == 0 ? 1 : 0);
        EXPECT_EQ(SendMessage(panel->m_hWnd, WM_COMMAND, MAKEWPARAM(b.id, BN_CLICKED), LPARAM(button)), 1);
        EXPECT_EQ(GetCurrentCameraIndex(), FindGameCamera(b.camera)) << b.camera;
    }
    // The top middle button looks down the field from the top: "CAMERAR0", index 3.
    SendMessage(panel->m_hWnd, WM_COMMAND, 10018, 0);
    EXPECT_EQ(GetCurrentCameraIndex(), 3);
}

TEST_F(Panels, QuickCameraNamesTheManagerDoesNotKnowSelectTheFirstCamera)
{
    // Two of the default cameras under other names when the panel is made.
    InitCameraManager(0, 0);
    CameraEntry* renamed[] = {GetGameCamera(FindGameCamera("CAMERAR0")),
                              GetGameCamera(FindGameCamera("USERCAM_3"))};
    ASSERT_TRUE(renamed[0] && renamed[1]);
    std::strcpy(renamed[0]->szName, "ELSEWHERE_1");
    std::strcpy(renamed[1]->szName, "ELSEWHERE_2");
    auto* panel = Show<QuickCameraPanel>(PANEL_QUICK_CAMERA);
    ASSERT_TRUE(panel && panel->IsQuickCamera());
    // The names come back; the panel looked them up when it was made.
    std::strcpy(renamed[0]->szName, "CAMERAR0");
    std::strcpy(renamed[1]->szName, "USERCAM_3");
    for (UINT id : {10018u, 10022u}) {
        SelectGameCameraIndex(1);
        EXPECT_EQ(SendMessage(panel->m_hWnd, WM_COMMAND, id, 0), 1);
        EXPECT_EQ(GetCurrentCameraIndex(), 0) << id;
    }
    SendMessage(panel->m_hWnd, WM_COMMAND, 10016, 0);
    EXPECT_EQ(GetCurrentCameraIndex(), FindGameCamera("CAMERA0T"));
    EXPECT_EQ(panel->CameraOfButton(10019), -1);
}

// ---- Stadium vision -----------------------------------------------------------

TEST_F(Panels, StadiumVisionPlaysTheConfiguredClipAndClosesItsPlayerWhenItStops)
{
    PutClip("clip.avi");
    UseSettings("[ControlRoom]\nAVI_FILE=clip.avi\n");
    auto* panel = Show<StadiumVisionPanel>(PANEL_STADIUM_VISION);
    ASSERT_TRUE(panel && panel->IsStadiumVision());
    EXPECT_TRUE(panel->VideoAvailable());
    EXPECT_STREQ(panel->FileName(), "clip.avi");
    Headless::TraceMessages(MCIWND_WINDOW_CLASS);

    PlayStadiumVision("");
    HWND player = panel->PlaybackWindow();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(GetParent(player), panel->m_hWnd);
    RECT client, covered;
    panel->GetClientRect(&client);
    GetClientRect(player, &covered);
    EXPECT_TRUE(EqualRect(&client, &covered));
    EXPECT_EQ(SendMessage(player, MCIWNDM_GETMODE, 0, 0), MCI_MODE_PLAY);
    // A second request while it plays keeps the one player.
    Headless::Advance(1000);
    Pump();
    PlayStadiumVision("");
    EXPECT_EQ(panel->PlaybackWindow(), player);

    // A mode other than stop changes nothing.
    SendMessage(panel->m_hWnd, MCIWNDM_NOTIFYMODE, WPARAM(player), MCI_MODE_PLAY);
    EXPECT_EQ(panel->PlaybackWindow(), player);

    Headless::Advance(4100);
    Pump();
    Pump();
    EXPECT_EQ(panel->PlaybackWindow(), nullptr);
    EXPECT_FALSE(IsWindow(player));
    // The close reached the player from the queue, not from inside its own notification.
    int closes = 0;
    for (const auto& m : Headless::TracedMessages())
        if (m.hwnd == player && m.message == WM_CLOSE) {
            EXPECT_TRUE(m.posted);
            ++closes;
        }
    EXPECT_EQ(closes, 1);

    // The next request makes a new player.
    PlayStadiumVision("");
    EXPECT_NE(panel->PlaybackWindow(), nullptr);
}

TEST_F(Panels, StadiumVisionLeavesNoEmptyPlayerOverItsBoard)
{
    PutClip("clip.avi");
    // Without the key the built-in name is tried; it does not exist here.
    auto* panel = Show<StadiumVisionPanel>(PANEL_STADIUM_VISION);
    ASSERT_TRUE(panel && panel->IsStadiumVision());
    EXPECT_STREQ(panel->FileName(), "c:\\redavira\\dev\\run\\redavira.avi");
    auto children = [&] { return GetWindow(panel->m_hWnd, GW_CHILD); };
    for (const char* file : {"", "missing.avi", "redavira.ini"}) {
        PlayStadiumVision(file);
        EXPECT_EQ(panel->PlaybackWindow(), nullptr) << file;
        EXPECT_EQ(children(), nullptr) << file;
    }
    // A failure after a good clip also takes the player away.
    PlayStadiumVision("clip.avi");
    ASSERT_NE(panel->PlaybackWindow(), nullptr);
    PlayStadiumVision("missing.avi");
    EXPECT_EQ(panel->PlaybackWindow(), nullptr);
    EXPECT_EQ(children(), nullptr);
}

TEST_F(Panels, StadiumVisionTakesTheWholeOfALongPath)
{
    // A folder name that alone takes the path past 128 characters.
    const std::string folder(150, 'v');
    PutClip(folder + "/clip.avi");
    const std::string path = Path(folder + "/clip.avi");
    ASSERT_GT(path.size(), 160u);
    UseSettings("[ControlRoom]\nAVI_FILE=" + path + "\n");
    auto* panel = Show<StadiumVisionPanel>(PANEL_STADIUM_VISION);
    ASSERT_TRUE(panel && panel->IsStadiumVision());
    EXPECT_EQ(std::string(panel->FileName()), path);
    PlayStadiumVision("");
    ASSERT_NE(panel->PlaybackWindow(), nullptr);
    EXPECT_EQ(SendMessage(panel->PlaybackWindow(), MCIWNDM_GETMODE, 0, 0), MCI_MODE_PLAY);
}

}  // namespace
