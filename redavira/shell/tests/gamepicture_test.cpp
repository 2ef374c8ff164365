// Pictures of a game as the control room draws it: the engine driven play
// by play, the feed handing every frame to a drawing display that looks
// through the camera manager's camera, and frames of a kickoff, a
// scrimmage snap and a pass in flight written as PNG files for people to
// look at. The tests check what can be checked by machine: both teams'
// uniforms and numbers on the field, and the camera on the ball; and a hash
// of each captured screen with its palette, so that any changed pixel fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brennic/testkit.h"
#include "cammgr.h"
#include "dispfeed.h"
#include "display/display.h"
#include "fakeroom.h"
#include "field/3dmath.h"
#include "plat/headless_screen.h"
#include "plat/windows.h"
#include "referee.h"

namespace {
HWND gGameView = nullptr;
}

// The running and huddle animations' first frames come from one table that
// every display of the process steps through (the display's own tests
// reset it the same way); the hashes are of the pictures a process draws
// first.
extern "C" void ResetStartFrames(void);

namespace {

using namespace brennic::testkit;

constexpr int kWidth = 640, kHeight = 480;

LRESULT CALLBACK ViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProc(w, m, wp, lp);
}

class GamePicture : public ::testing::Test {
   protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::filesystem::path(GAME_DATA_DIR) / "CHUNK1.MEN"))
            GTEST_SKIP() << "no generated data directory";
        GetCurrentDirectory(sizeof saved_, saved_);
        ASSERT_TRUE(SetCurrentDirectory(GAME_DATA_DIR));
        WNDCLASS wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = ViewProc;
        wc.lpszClassName = "GamePictureView";
        RegisterClass(&wc);
        gGameView = CreateWindow("GamePictureView", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
        TheFakeControlRoom().gameView = gGameView;  // the feed paints into the room's game view
        ASSERT_NE(gGameView, nullptr);
        InitCameraManager(0, 0);
        ResetStartFrames();
        display_ = InitDisp(kWidth, kHeight, DISPBG_FIELD, DISPMODE_DRAWING);
        ASSERT_NE(display_, nullptr);
        ASSERT_EQ(InitDispObjects(display_, DISPLAY_OBJECT_COUNT, DREQ_DISP_SHOW | DREQ_DISP_SHADOW_ON), 1);
        DispDebugSetPalette(display_);
        ASSERT_EQ(AttachCameraToDisp(display_, nullptr, kWidth, kHeight), 1);
        state_ = NewDisplayState();
        std::filesystem::create_directories(PICTURE_DIR);
    }
    void TearDown() override
    {
        if (state_) FreeDisplayState(state_);
        if (display_) DestroyDisp(display_);
        if (gGameView) DestroyWindow(gGameView);
        gGameView = TheFakeControlRoom().gameView = nullptr;
        if (saved_[0]) SetCurrentDirectory(saved_);
    }
    // Runs one play; `capture` decides on each frame whether to keep it.
    void Run(FakeShell& shell, PlaySetup& setup, int possession,
             const std::function<bool(GameEngineState*, int)>& capture, const char* name)
    {
        _REFEREE r{};
        r.nQuarter = 1;
        r.nPossession = possession;
        SetDisplayMapping(&r, state_);
        ResetCameraSmoothing(0, 0);
        bool numbered = false, taken = false;
        shell.onFrame = [&](GameEngineState* s, int frame) {
            if (!numbered) numbered = NumberJerseysFromEngine(display_, state_, s);
            UpdateGameView(s, display_, state_, 0);
            if (!taken && capture(s, frame)) {
                taken = true;
                screen_ = Headless::ScreenIndices();
                hash_ = ScreenHash(screen_);
                ball_ = *s->pBall;
                Headless::Screenshot(std::string(PICTURE_DIR) + "/" + name + ".png");
            }
        };
        shell.RunPlay(setup);
        shell.onFrame = nullptr;
        ASSERT_TRUE(taken) << name;
    }
    // FNV-1a over the indices and the hardware palette.
    static uint64_t ScreenHash(const std::vector<BYTE>& screen)
    {
        uint64_t h = 14695981039346656037ull;
        auto add = [&](const void* p, size_t n) {
            for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const BYTE*>(p)[i]) * 1099511628211ull;
        };
        add(screen.data(), screen.size());
        const std::vector<PALETTEENTRY> palette = Headless::HardwarePalette();
        add(palette.data(), palette.size() * sizeof(PALETTEENTRY));
        return h;
    }
    int Count(int first, int last) const
    {
        return int(
            std::count_if(screen_.begin(), screen_.end(), [&](BYTE b) { return b >= first && b <= last; }));
    }
    // Both uniforms, the numbers and the grass on the screen.
    void ExpectGamePicture(const char* name)
    {
        EXPECT_GT(Count(64, 95), 200) << name << ": the home uniforms";
        EXPECT_GT(Count(192, 223), 200) << name << ": the visitors' uniforms";
        EXPECT_GT(Count(244, 245), 0) << name << ": jersey numbers";
        EXPECT_GT(Count(32, 39), kWidth * kHeight / 10) << name << ": the field";
    }

    DISPLAY* display_ = nullptr;
    DisplayState* state_ = nullptr;
    std::vector<BYTE> screen_;
    uint64_t hash_ = 0;
    EngineBall ball_{};
    char saved_[1024] = {};
};

TEST_F(GamePicture, KickoffSnapAndPass)
{
    FakeShell shell(7);
    SelectGameCamera("BESTVIEW");

    PlaySetup kickoff;
    kickoff.context = 0;
    kickoff.spotY = -540;
    kickoff.play[0] = plays::Kickoff();
    kickoff.play[1] = plays::KickReturn();
    kickoff.lineup[0] = LineupFor(kickoff.play[0], 1);
    kickoff.lineup[1] = LineupFor(kickoff.play[1], 40);
    int snap = -1;
    Run(
        shell, kickoff, 0,
        [&](GameEngineState* s, int frame) {
            if (snap < 0 && s->bSnap) snap = frame;
            return snap >= 0 && frame == snap + 40;
        },
        "kickoff");
    ExpectGamePicture("kickoff");
    EXPECT_EQ(hash_, 0x60489ebab19f2dd3ull) << std::hex << "kickoff 0x" << hash_;
    EXPECT_GT(Count(155, 157), 5) << "the kicked ball";

    PlaySetup scrimmage;
    scrimmage.play[0] = plays::IFormDive();
    scrimmage.play[1] = plays::Base43();
    scrimmage.lineup[0] = LineupFor(scrimmage.play[0], 1);
    scrimmage.lineup[1] = LineupFor(scrimmage.play[1], 40);
    Run(
        shell, scrimmage, 1, [](GameEngineState* s, int) { return s->bSnap != 0; }, "snap");
    ExpectGamePicture("snap");
    EXPECT_EQ(hash_, 0x805b10921cb140a2ull) << std::hex << "snap 0x" << hash_;

    PlaySetup pass;
    pass.play[0] = plays::ShotgunVerticals();
    pass.play[1] = plays::Cover2();
    pass.lineup[0] = LineupFor(pass.play[0], 1);
    pass.lineup[1] = LineupFor(pass.play[1], 40);
    int flight = 0, receiverY = 0;
    bool thrown = false;
    Run(
        shell, pass, 1,
        [&](GameEngineState* s, int) {
            for (int e = 0; e < s->nEvents; ++e) thrown |= s->Events[e].nType == EV_PASS;
            flight = thrown && s->pBall->nBallState == BALL_PASS_FLIGHT ? flight + 1 : 0;
            if (s->pBallTarget) receiverY = s->pBallTarget->nY;
            return flight == 6;
        },
        "pass");
    ExpectGamePicture("pass");
    EXPECT_EQ(hash_, 0x4cc0b994fd07b5e0ull) << std::hex << "pass 0x" << hash_;
    EXPECT_GT(Count(155, 157), 5) << "the ball in the air";
    // The camera follows the ball in the air: it is drawn near the middle.
    EXPECT_GT(std::abs(receiverY - ball_.nY), 400) << "a throw downfield";
    long sx = 0, sy = 0, n = 0;
    for (int i = 0; i < kWidth * kHeight; ++i)
        if (screen_[i] >= 155 && screen_[i] <= 157) sx += i % kWidth, sy += i / kWidth, ++n;
    ASSERT_GT(n, 0);
    EXPECT_NEAR(sx / n, kWidth / 2, kWidth / 4);
    EXPECT_NEAR(sy / n, kHeight / 2, kHeight / 4);
}

// The game camera on a long ball: above the ground, behind the play in the
// picture's direction of play, and with the grass under the ball's line in
// the picture, on every frame of a deep pass, a punt and a kickoff, with
// either side's offence.
TEST_F(GamePicture, GameCameraKeepsTheFieldInViewOnLongBalls)
{
    struct Case {
        const char* name;
        int context, spotY;
        std::vector<uint8_t> offence, defence;
        int peak;  // the ball rises at least so high
    } cases[] = {
        {"deep pass", 1, -1080, plays::ShotgunVerticals(), plays::Cover2(), 200},
        {"punt", 1, -1080, plays::Punt(), plays::PuntReturn(), 600},
        {"kickoff", 0, -540, plays::Kickoff(), plays::KickReturn(), 600},
    };
    SelectGameCamera("BESTVIEW");
    for (const Case& c : cases)
        for (int possession = 0; possession < 2; ++possession) {
            _REFEREE r{};
            r.nQuarter = 1;
            r.nPossession = possession;
            SetDisplayMapping(&r, state_);
            const int d = state_->nDirection;
            ResetCameraSmoothing(0, 0);
            PlaySetup setup;
            setup.context = c.context;
            setup.spotY = c.spotY;
            setup.play[0] = c.offence;
            setup.play[1] = c.defence;
            setup.lineup[0] = LineupFor(setup.play[0], 1);
            setup.lineup[1] = LineupFor(setup.play[1], 40);
            FakeShell shell(2);
            int highest = 0, bad = 0;
            shell.onFrame = [&](GameEngineState* s, int frame) {
                UpdateGameView(s, display_, state_, 0);
                if (!s->bSnap) return;
                highest = std::max(highest, int(s->pBall->nZ));
                const CAMERA& cam = *display_->pCamera;
                int sx = -1, sy = -1;
                const bool onScreen = WorldToScreen(&display_->Vantage, &sx, &sy, int(cam.Xtarget),
                                                    int(cam.Ytarget), 0) &&
                                      sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight;
                const bool ok = cam.Zcamera >= 100 && onScreen && (cam.Ycamera - cam.Ytarget) * d < 0;
                if (!ok && bad++ < 3)
                    ADD_FAILURE() << c.name << ", possession " << possession << ", frame " << frame
                                  << ": camera at " << cam.Xcamera << ", " << cam.Ycamera << ", " << cam.Zcamera
                                  << " looking at " << cam.Xtarget << ", " << cam.Ytarget << ", " << cam.Ztarget
                                  << "; the ground under it at " << sx << ", " << sy;
            };
            shell.RunPlay(setup);
            shell.onFrame = nullptr;
            EXPECT_GT(highest, c.peak) << c.name << ": a ball high in the air";
        }
}

// Every animation in every direction the display asks for has a sequence in
// the generated file, with the frames the counting display uses.
TEST_F(GamePicture, GeneratedSequencesMatchTheCountingTable)
{
    DISPLAY* counting = InitDisp(kWidth, kHeight, DISPBG_FIELD, DISPMODE_COUNTING);
    ASSERT_NE(counting, nullptr);
    ASSERT_EQ(InitDispObjects(counting, DISPLAY_OBJECT_COUNT, DREQ_DISP_SHOW), 1);
    DISPLAYRESULT* r = nullptr;
    for (int animation = 0; animation <= 90; ++animation) {
        if (animation == 47 || (animation >= 50 && animation <= 69)) continue;
        SetDispObject(counting, 0, animation, 0, 0, 0, 0, 0);
        PaintDispObjects(counting, 0, 1, &r);
        const int want = counting->pObjects[0].nFrameCount;
        for (int facing = 0; facing < 32; ++facing) {
            SetDispObject(display_, 0, animation, 0, 0, 0, facing, 0);
            PaintDispObjects(display_, 0, 1, &r);
            EXPECT_EQ(display_->pObjects[0].nFrameCount, want)
                << "animation " << animation << " facing " << facing;
        }
    }
    for (int facing = 0; facing < 32; ++facing) {
        SetDispObject(display_, 22, 1, 0, 0, 40, facing, 0);
        PaintDispObjects(display_, 22, 1, &r);
        EXPECT_EQ(display_->pObjects[22].nFrameCount, 8) << "the ball, facing " << facing;
    }
    DestroyDisp(counting);
}

}  // namespace
