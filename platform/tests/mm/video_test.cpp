/*
 * Checks the clip parser and the video player window against files built by ClipFile. The Clip
 * tests feed byte images straight to ParseClip and DecodeRle8, then compare sizes, timing, pixels,
 * palettes and error codes. The Video fixture creates a panel window whose procedure records every
 * MCIWNDM_NOTIFYMODE it gets, closes the player on stop and posts a quit, so RunUntilQuit returns
 * once playback has ended. Tests move virtual time with Headless::Advance and read pixels and
 * palette entries back from the headless screen. modes and closedAtMs are static because the
 * window procedure is static, and SetUp resets them before each test.
 */
#include <gtest/gtest.h>

#include "clip_file.h"
#include "mm/avi.h"
#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/headless_mm.h"
#include "plat/headless_screen.h"
#include "plat/vfw.h"

using namespace mmtest;
using plat::mm::Clip;
using plat::mm::ClipError;
using plat::mm::ParseClip;

namespace {

// Copies the characters of a built file, one byte per char and with no terminator, into the vector
// ParseClip takes.
std::vector<BYTE> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

TEST(Clip, ReadsTheStadiumClipLayout)
{
    Clip clip;
    // An empty spec gives the default clip, which the fixture below also plays.
    ASSERT_EQ(ParseClip(Bytes(ClipFile({})), &clip), ClipError::None);
    EXPECT_EQ(clip.width, 152);
    EXPECT_EQ(clip.height, 112);
    ASSERT_EQ(clip.frames.size(), 48u);
    // 48 frames in 4000000 microseconds is 83333.3 each. The 48th frame ends exactly at 4000000,
    // so one microsecond earlier FramesBy counts 47.
    EXPECT_EQ(clip.FrameMicros(48), 4000000u);
    EXPECT_EQ(clip.FramesBy(3999999), 47u);
    // Frames are indexed row by row at 152 bytes a row, so column 9 of row 5 is 5 * 152 + 9 = 769.
    // 152 is a multiple of four, so these rows carry no padding.
    EXPECT_EQ(clip.frames[7][size_t(5 * 152 + 9)], ClipPixel(9, 5, 7));
    // With no palette change in the file, the colour table starts as the master palette.
    EXPECT_EQ(clip.colours[40].rgbRed, genlib::MasterPalette()[40].r);
}

// A palette change: first entry, count, flags, then red, green, blue, flags.
std::string PaletteChange(int first, int count, const std::string& entries)
{
    return Chunk("00pc", std::string{char(first), char(count), 0, 0} + entries);
}

TEST(Clip, PaletteChangesColourTheFramesAfterThem)
{
    ClipSpec s;
    s.width = 4;
    s.height = 2;
    s.frames = 3;
    // Frame 1 is preceded by a change to entries 40 and 41, frame 2 by a change to entry 41 alone,
    // and frame 0 by nothing.
    s.before = [](int k) {
        if (k == 1) return PaletteChange(40, 2, std::string("\x01\x02\x03\0\x04\x05\x06\0", 8));
        if (k == 2) return PaletteChange(41, 1, std::string("\x07\x08\x09\0", 4));
        return std::string();
    };
    Clip clip;
    ASSERT_EQ(ParseClip(Bytes(ClipFile(s)), &clip), ClipError::None);
    ASSERT_EQ(clip.frames.size(), 3u);
    auto rgb = [&](int frame, int i) {
        // ColoursOf gives the table in force for that frame, not the clip's starting table.
        const RGBQUAD& c = clip.ColoursOf(size_t(frame))[i];
        return std::array<int, 3>{c.rgbRed, c.rgbGreen, c.rgbBlue};
    };
    const auto& master = genlib::MasterPalette();
    // Frame 0 comes before any change, so it still shows the master colour.
    EXPECT_EQ(rgb(0, 40), (std::array<int, 3>{master[40].r, master[40].g, master[40].b}));
    EXPECT_EQ(rgb(1, 40), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(rgb(1, 41), (std::array<int, 3>{4, 5, 6}));
    // Changes accumulate: frame 2 keeps entry 40 from the first change while entry 41 takes the
    // second, and entry 42, never touched, stays the master colour.
    EXPECT_EQ(rgb(2, 40), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(rgb(2, 41), (std::array<int, 3>{7, 8, 9}));
    EXPECT_EQ(rgb(2, 42), (std::array<int, 3>{master[42].r, master[42].g, master[42].b}));

    // Changes that run past the table or past their chunk are refused.
    for (const std::string& bad : {PaletteChange(200, 100, std::string(400, '\0')),
                                   PaletteChange(0, 2, "abcd"), Chunk("00pc", "ab")}) {
        // 200 + 100 entries run past the 256-entry table; a count of 2 needs 8 bytes of entries
        // but gets 4; a 2-byte chunk cannot hold the 4-byte header. s is reused, so only the chunk
        // before frame 1 differs from the good file.
        s.before = [&](int k) { return k == 1 ? bad : std::string(); };
        EXPECT_EQ(ParseClip(Bytes(ClipFile(s)), &clip), ClipError::BadFrame);
    }
}

TEST(Clip, Rle8FramesBuildOnTheFrameBefore)
{
    ClipSpec s;
    s.width = 6;
    s.height = 2;
    s.frames = 2;
    // In RLE8 each frame after the first is decoded on top of the previous frame's pixels, so it
    // only has to encode what changed.
    s.compression = BI_RLE8;
    s.frame = [](int k) {
        // Frame 0: row 0 = 3 x 20 then literal 21 22 23; row 1 = 6 x 30.
        // Frame 1: skip to (4, 1) and write one 99.
        if (k == 0) return std::string("\x03\x14\x00\x03\x15\x16\x17\x00\x00\x00\x06\x1e\x00\x01", 14);
        return std::string("\x00\x02\x04\x01\x01\x63\x00\x01", 8);
    };
    Clip clip;
    ASSERT_EQ(ParseClip(Bytes(ClipFile(s)), &clip), ClipError::None);
    ASSERT_EQ(clip.frames.size(), 2u);
    // Six pixels a row are padded to 8 bytes, giving 16 bytes for two rows; the padding bytes stay
    // 0.
    const std::vector<BYTE> first = {20, 20, 20, 21, 22, 23, 0, 0, 30, 30, 30, 30, 30, 30, 0, 0};
    std::vector<BYTE> second = first;
    // Row 1 starts at byte 8, so the pixel at (4, 1) is index 12, and it is the only byte that
    // differs from frame 0.
    second[8 + 4] = 99;
    EXPECT_EQ(clip.frames[0], first);
    EXPECT_EQ(clip.frames[1], second);
}

TEST(Clip, Rle8DataThatLeavesThePictureIsRefused)
{
    struct Case {
        const char* what;
        std::string data;
        bool ok;
    };
    // Each case decodes into a 4 x 2 picture with 4-byte rows. ok is the expected return of
    // DecodeRle8: a run that ends exactly at the edge and data that stops without an end marker
    // are both accepted.
    const Case cases[] = {
        {"run to the edge", std::string("\x04\x01", 2), true},
        {"run past the edge", std::string("\x05\x01", 2), false},
        {"literal past the edge", std::string("\x00\x05\x01\x02\x03\x04\x05\x00", 8), false},
        {"literal cut short", std::string("\x00\x04\x01\x02", 4), false},
        {"delta above the top", std::string("\x00\x02\x00\x05\x01\x07", 6), false},
        {"rows past the top", std::string("\x00\x00\x00\x00\x01\x07", 6), false},
        {"delta cut short", std::string("\x00\x02\x01", 3), false},
        {"no end marker", std::string("\x02\x09", 2), true},
    };
    for (const auto& c : cases) {
        // A fresh zeroed buffer for every case, so no case builds on what the one before it wrote.
        std::vector<BYTE> rows(8, 0);
        EXPECT_EQ(plat::mm::DecodeRle8(reinterpret_cast<const BYTE*>(c.data.data()), c.data.size(), rows.data(), 4, 2),
                  c.ok)
            << c.what;
    }
}

TEST(Clip, DamagedOrForeignFilesAreRefused)
{
    ClipSpec shortFrame;
    shortFrame.frames = 2;
    // The second frame is 100 bytes, far short of the 152 x 112 picture that the first frame
    // fills.
    shortFrame.frame = [](int k) { return k ? std::string(100, 'x') : PlainFrame(152, 112, 0); };
    ClipSpec deep;
    deep.bits = 16;
    ClipSpec none;
    none.frames = 0;
    ClipSpec huge;
    huge.width = 100000;
    huge.frames = 1;
    // The width alone has to bring TooLarge here, since the one frame is empty.
    huge.frame = [](int) { return std::string(); };
    ClipSpec noRate;
    noRate.rate = 0;
    std::string overrun = ClipFile({});
    overrun[overrun.find("movi") - 4] = '\x7f';  // the movi list claims more than the file holds
    struct Case {
        const char* what;
        std::string bytes;
        ClipError error;
    };
    // A foreign file, empty input, a clip with no frames and a list that runs past the end all
    // count as NotAvi; 16-bit frames and a zero rate count as Unsupported.
    const Case cases[] = {
        {"a wave file", WaveFile(PcmFormat(22050, 1, 16), "ab"), ClipError::NotAvi},
        {"empty", "", ClipError::NotAvi},
        {"a frame shorter than the picture", ClipFile(shortFrame), ClipError::BadFrame},
        {"16-bit frames", ClipFile(deep), ClipError::Unsupported},
        {"no frames", ClipFile(none), ClipError::NotAvi},
        {"a picture too wide", ClipFile(huge), ClipError::TooLarge},
        {"no frame rate", ClipFile(noRate), ClipError::Unsupported},
        {"a list past the end", overrun, ClipError::NotAvi},
    };
    for (const auto& c : cases) {
        Clip clip;
        EXPECT_EQ(ParseClip(Bytes(c.bytes), &clip), c.error) << c.what;
    }
}

// A panel-sized parent (client 156 x 145 at the screen's top-left) that
// closes its player when told the clip stopped, as the stadium panel does.
class Video : public ::testing::Test {
protected:
    // Each test gets a fresh visible 156 x 145 popup at the screen origin, a 256-entry palette
    // built from the master palette, and the default clip written to the scratch directory.
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = PanelProc;
        wc.lpszClassName = "VideoTestPanel";
        RegisterClass(&wc);
        modes.clear();
        closedAtMs = 0;
        panel = CreateWindowEx(0, "VideoTestPanel", "", WS_POPUP | WS_VISIBLE, 0, 0, 156, 145, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(panel, nullptr);
        // LOGPALETTE already holds one entry, so 255 more make room for 256.
        std::vector<BYTE> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
        auto* log = reinterpret_cast<LOGPALETTE*>(buf.data());
        log->palVersion = 0x300;
        log->palNumEntries = 256;
        const auto& master = genlib::MasterPalette();
        for (int i = 0; i < 256; ++i)
            log->palPalEntry[i] = {master[i].r, master[i].g, master[i].b, BYTE(i >= 10 && i < 246 ? PC_RESERVED : 0)};
        palette = CreatePalette(log);
        clip = dir.Put("redavira.avi", ClipFile({}));
    }
    void TearDown() override { DeleteObject(palette); }

    static LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // wParam carries the player's window and lParam its new mode.
        if (msg == MCIWNDM_NOTIFYMODE) {
            modes.push_back(int(lParam));
            if (lParam == MCI_MODE_STOP) {
                // The player is closed from inside its own notification. The virtual time of that
                // close, in milliseconds, is what the tests check, and the quit ends RunUntilQuit.
                SendMessage(HWND(wParam), WM_CLOSE, 0, 0);
                closedAtMs = Headless::NowMicros() / 1000;
                PostQuitMessage(0);
            }
            return 1;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    HWND Player()
    {
        // The player is created as a child of the panel, with its style word passed on as it is;
        // no file is open yet.
        return MCIWndCreate(panel, nullptr, 0x5000418B, nullptr);
    }

    void RunUntilQuit()
    {
        // GetMessage returns 0 only after PostQuitMessage, so this waits until the panel has seen
        // a stop.
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    }

    static inline std::vector<int> modes;
    static inline uint64_t closedAtMs = 0;
    ScratchDir dir{"video"};
    HWND panel = nullptr;
    HPALETTE palette = nullptr;
    std::string clip;
};

TEST_F(Video, PlaysTheClipToItsEndAndNotifiesStop)
{
    EXPECT_GE(HIWORD(VideoForWindowsVersion()), 0x010A);
    ASSERT_TRUE(MCIWndRegisterClass());
    HWND player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(GetParent(player), panel);
    ASSERT_EQ(SendMessage(player, MCIWNDM_OPEN, 0, LPARAM(clip.c_str())), 0);
    // The player is sized to the panel's client area without a repaint.
    MoveWindow(player, 0, 0, 156, 145, FALSE);
    EXPECT_EQ(SendMessage(player, MCIWNDM_SETPALETTE, WPARAM(palette), 0), 0);
    EXPECT_EQ(SendMessage(player, MCI_PLAY, 0, 0), 0);

    // Half way: frame 24 is on the screen, centred, by master index.
    Headless::Advance(2000);
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // The picture's top-left lands at (2, 16) and frame rows count up from the bottom, so row 40
    // sits at y = 16 + 111 - 40 = 87. 2000 ms at 12 frames a second is frame 24.
    EXPECT_EQ(Headless::ScreenIndex(2 + 30, 16 + 111 - 40), ClipPixel(30, 40, 24));

    RunUntilQuit();
    // 48 frames at 12 a second end at 4000 ms, and that is when the panel closed the player.
    EXPECT_EQ(closedAtMs, 4000u);
    // Exactly one play notification and one stop notification.
    EXPECT_EQ(modes, (std::vector<int>{MCI_MODE_PLAY, MCI_MODE_STOP}));
    EXPECT_FALSE(IsWindow(player));
    // The last frame stays where it was drawn.
    for (int x : {0, 75, 151})
        for (int r : {0, 56, 111}) EXPECT_EQ(Headless::ScreenIndex(2 + x, 16 + 111 - r), ClipPixel(x, r, 47));
}

TEST_F(Video, WithoutAPaletteFramesAreMatchedByColour)
{
    // The fixture palette is realized into the screen, so the hardware palette holds the master
    // colours. The player itself is given no MCIWNDM_SETPALETTE.
    HDC screen = GetDC(nullptr);
    SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    ReleaseDC(nullptr, screen);
    HWND player = Player();
    ASSERT_EQ(SendMessage(player, MCIWNDM_OPEN, 0, LPARAM(clip.c_str())), 0);
    MoveWindow(player, 0, 0, 156, 145, FALSE);
    ASSERT_EQ(SendMessage(player, MCI_PLAY, 0, 0), 0);
    auto hardware = Headless::HardwarePalette();
    BYTE shown = Headless::ScreenIndex(2 + 10, 16 + 111 - 20);
    const auto& want = genlib::MasterPalette()[ClipPixel(10, 20, 0)];
    // Without time advancing, frame 0 is on screen. It is checked by colour through the hardware
    // palette, because the shown index need not be the master index.
    EXPECT_EQ(hardware[shown].peRed, want.r);
    EXPECT_EQ(hardware[shown].peGreen, want.g);
    EXPECT_EQ(hardware[shown].peBlue, want.b);
    SendMessage(player, WM_CLOSE, 0, 0);
}

TEST_F(Video, AFileThatCannotBeOpenedLeavesAnEmptyPlayer)
{
    HWND player = Player();
    std::string wave = dir.Put("song.wav", WaveFile(PcmFormat(22050, 1, 16), "ab"));
    // A missing file, a wave file and a null name each make the open fail with a non-zero result.
    EXPECT_NE(SendMessage(player, MCIWNDM_OPEN, 0, LPARAM(dir.Path("missing.avi").c_str())), 0);
    EXPECT_NE(SendMessage(player, MCIWNDM_OPEN, 0, LPARAM(wave.c_str())), 0);
    EXPECT_NE(SendMessage(player, MCIWNDM_OPEN, 0, 0), 0);
    // After the failed opens the player stays not ready, refuses to play, keeps its window and
    // sends no mode notification.
    EXPECT_EQ(SendMessage(player, MCIWNDM_GETMODE, 0, 0), MCI_MODE_NOT_READY);
    EXPECT_NE(SendMessage(player, MCI_PLAY, 0, 0), 0);
    EXPECT_TRUE(IsWindow(player));
    EXPECT_TRUE(modes.empty());
}

TEST_F(Video, PlayingAgainWhilePlayingKeepsTheOneRun)
{
    HWND player = Player();
    ASSERT_EQ(SendMessage(player, MCIWNDM_OPEN, 0, LPARAM(clip.c_str())), 0);
    SendMessage(player, MCI_PLAY, 0, 0);
    Headless::Advance(1000);
    // A second play a second into the run, while the first is still going.
    SendMessage(player, MCI_PLAY, 0, 0);
    EXPECT_EQ(SendMessage(player, MCIWNDM_GETMODE, 0, 0), MCI_MODE_PLAY);
    RunUntilQuit();
    // It still stops at 4000 ms with a single play notification, so the second play neither
    // restarted nor extended the run.
    EXPECT_EQ(closedAtMs, 4000u);
    EXPECT_EQ(modes, (std::vector<int>{MCI_MODE_PLAY, MCI_MODE_STOP}));
}

}  // namespace
