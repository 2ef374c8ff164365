/*
 * Checks the MCI string and command-message interfaces and sndPlaySound against the headless
 * clock. Wave files built in a scratch directory are opened, played and closed. Each test then
 * checks several results: the MM_MCINOTIFY messages posted to a sink window, the virtual time when
 * they arrive, the sounds listed by Headless::Sounds, and the entries in Headless::MciLog. The
 * tests wait in the message loop or in a synchronous play, and the clock is then found at the
 * sound's end.
 */
#include <gtest/gtest.h>

#include "plat/headless.h"
#include "plat/headless_mm.h"
#include "plat/user.h"
#include "scratch_dir.h"

using namespace mmtest;

namespace {

// A window that takes the notifications.
class Music : public ::testing::Test {
   protected:
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "MusicTestSink";
        RegisterClass(&wc);
        sink = CreateWindowEx(0, "MusicTestSink", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(sink, nullptr);
        // 2 s at 11025 Hz, as the fight songs are stored.
        song = dir.Put("FIGHT1.WAV", WaveFile(PcmFormat(11025, 1, 16), Constant16(22050, 2000)));
    }

    // Waits in the message loop for the next notification.
    MSG NextNotify()
    {
        MSG msg{};
        // If GetMessage returns zero for WM_QUIT, that message is returned, so the caller's checks
        // fail instead of waiting forever.
        while (GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.message == MM_MCINOTIFY) return msg;
            DispatchMessage(&msg);
        }
        return msg;
    }

    // The name follows the verb after a single blank, with no quotes. A tail must bring its own
    // leading blank, as in " notify".
    std::string Cmd(const char* verb, const std::string& name, const char* tail = "")
    {
        return std::string(verb) + " " + name + tail;
    }

    ScratchDir dir{"music"};
    HWND sink = nullptr;
    std::string song;
};

TEST_F(Music, APlayWithNotifyPostsSuccessAtTheSongsEnd)
{
    // The buffer starts as "junk", and atoi of that gives 0. So the EXPECT_GT fails unless open
    // wrote a device id into ret.
    char ret[16] = "junk";
    ASSERT_EQ(mciSendString(Cmd("open", song).c_str(), ret, sizeof ret, nullptr), 0u);
    unsigned id = unsigned(atoi(ret));
    EXPECT_GT(id, 0u);
    ASSERT_EQ(mciSendString(Cmd("play", song, " notify").c_str(), nullptr, 0, sink), 0u);
    MSG msg = NextNotify();
    EXPECT_EQ(msg.hwnd, sink);
    EXPECT_EQ(msg.wParam, WPARAM(MCI_NOTIFY_SUCCESSFUL));
    EXPECT_EQ(msg.lParam, LPARAM(id));
    // 22050 frames at 11025 Hz last 2 s, so the notification comes with the clock at 2000 ms.
    EXPECT_EQ(Headless::NowMicros() / 1000, 2000u);
    EXPECT_EQ(mciSendString(Cmd("close", song).c_str(), nullptr, 0, nullptr), 0u);

    auto sounds = Headless::Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].voice, "music");
    EXPECT_EQ(sounds[0].name, song);
    EXPECT_TRUE(sounds[0].ranToEnd);
    auto log = Headless::MciLog();
    // The four entries are the open, the play, the notification and the close. In the
    // notification's text, 1 is the value of MCI_NOTIFY_SUCCESSFUL and the id follows it.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].text, "notify 1 " + std::to_string(id));
    EXPECT_EQ(log[2].timeMs, 2000u);
}

TEST_F(Music, ClosingAPlayingSongAbortsItsNotification)
{
    ASSERT_EQ(mciSendString(Cmd("open", song).c_str(), nullptr, 0, nullptr), 0u);
    ASSERT_EQ(mciSendString(Cmd("play", song, " notify").c_str(), nullptr, 0, sink), 0u);
    Headless::Advance(500);
    // The close comes at 500 ms into the 2 s song. Its aborted notification is posted without
    // moving the clock, and the sound is recorded as ending at 500000 µs.
    ASSERT_EQ(mciSendString(Cmd("close", song).c_str(), nullptr, 0, nullptr), 0u);
    MSG msg = NextNotify();
    EXPECT_EQ(msg.wParam, WPARAM(MCI_NOTIFY_ABORTED));
    EXPECT_EQ(Headless::NowMicros() / 1000, 500u);
    auto sounds = Headless::Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_FALSE(sounds[0].ranToEnd);
    EXPECT_EQ(sounds[0].endMicros, 500000u);
}

TEST_F(Music, NamesAreTakenWholeNeverAsCommandWords)
{
    // Blanks, a "notify" and quotes inside the name stay part of it.
    std::string odd = dir.Put("my notify song.wav", WaveFile(PcmFormat(22050, 1, 16), Constant16(2205, 100)));
    ASSERT_EQ(mciSendString(Cmd("open", odd).c_str(), nullptr, 0, nullptr), 0u);
    // The unquoted play works on the odd name. 2205 frames at 22050 Hz last 0.1 s, so Advance(200)
    // lets this sound finish before the quoted play starts.
    EXPECT_EQ(mciSendString(Cmd("play", odd).c_str(), nullptr, 0, sink), 0u);
    Headless::Advance(200);
    // The quotes are taken off, and the quoted name reaches the same open device.
    EXPECT_EQ(mciSendString(Cmd("play", "\"" + odd + "\"", " notify").c_str(), nullptr, 0, sink), 0u);
    EXPECT_EQ(NextNotify().wParam, WPARAM(MCI_NOTIFY_SUCCESSFUL));
    EXPECT_EQ(mciSendString(Cmd("close", odd).c_str(), nullptr, 0, nullptr), 0u);
    EXPECT_EQ(Headless::Sounds().size(), 2u);
}

TEST_F(Music, BadCommandsAreRefusedWithTheirErrors)
{
    std::string midi = dir.Put("song.mid", "MThd");
    std::string junk = dir.Put("junk.wav", "not a wave");
    // The fmt body is cut to 14 bytes, which drops the bits-per-sample field, and the open refuses
    // it as invalid.
    std::string fourteen = dir.Put("short.wav", WaveFile(PcmFormat(22050, 1, 16, 14), Constant16(10, 1)));
    struct Case {
        std::string command;
        MCIERROR error;
    };
    // The cases run in order and share state. The notify play before any open finds no device.
    // Then the file opens, a second open of it is refused, it closes, and closing it again finds
    // no device. No case plays a sound, so Sounds stays empty.
    const Case cases[] = {
        {"open " + midi, MCIERR_CANNOT_LOAD_DRIVER},
        {"open " + dir.Path("missing.wav"), MCIERR_FILE_NOT_FOUND},
        {"open " + junk, MCIERR_INVALID_FILE},
        {"open " + fourteen, MCIERR_INVALID_FILE},
        {"open", MCIERR_MISSING_PARAMETER},
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"eject " + song, MCIERR_UNRECOGNIZED_COMMAND},
        {"play " + song + " notify", MCIERR_INVALID_DEVICE_NAME},
        {"open " + song, 0},
        {"open " + song, MCIERR_DEVICE_OPEN},
        {"play " + song + " loudly", MCIERR_UNRECOGNIZED_KEYWORD},
        {"close " + song, 0},
        {"close " + song, MCIERR_INVALID_DEVICE_NAME},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mciSendString(c.command.c_str(), nullptr, 0, sink), c.error) << c.command;
    EXPECT_TRUE(Headless::Sounds().empty());

    char text[128];
    EXPECT_TRUE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, text, sizeof text));
    EXPECT_STRNE(text, "");
    // An unknown error code gives false.
    EXPECT_FALSE(mciGetErrorString(12345, text, sizeof text));
}

TEST_F(Music, ASecondSongCutsOffTheFirst)
{
    // 11025 frames at 11025 Hz last 1 s. Started at 100 ms, the second song aborts the first
    // song's notification and succeeds at 100 + 1000 = 1100 ms.
    std::string other = dir.Put("FIGHT2.WAV", WaveFile(PcmFormat(11025, 1, 16), Constant16(11025, 2000)));
    ASSERT_EQ(mciSendString(Cmd("open", song).c_str(), nullptr, 0, nullptr), 0u);
    ASSERT_EQ(mciSendString(Cmd("open", other).c_str(), nullptr, 0, nullptr), 0u);
    ASSERT_EQ(mciSendString(Cmd("play", song, " notify").c_str(), nullptr, 0, sink), 0u);
    Headless::Advance(100);
    ASSERT_EQ(mciSendString(Cmd("play", other, " notify").c_str(), nullptr, 0, sink), 0u);
    EXPECT_EQ(NextNotify().wParam, WPARAM(MCI_NOTIFY_ABORTED));
    EXPECT_EQ(NextNotify().wParam, WPARAM(MCI_NOTIFY_SUCCESSFUL));
    EXPECT_EQ(Headless::NowMicros() / 1000, 1100u);
}

TEST(SimpleSound, PlaysReplacesAndStops)
{
    ScratchDir dir("snd");
    std::string a = dir.Put("a.wav", WaveFile(PcmFormat(22050, 1, 16), Constant16(22050, 500)));
    // b has 4410 frames of two 8-bit channels, 0.2 s at 22050 Hz. Started at 100 ms, it runs to
    // its end at 300 ms, before the clock reaches 400 ms.
    std::string b = dir.Put("b.wav", WaveFile(PcmFormat(22050, 2, 8), std::string(4410 * 2, char(200))));
    EXPECT_TRUE(sndPlaySound(a.c_str(), SND_ASYNC));
    Headless::Advance(100);
    EXPECT_TRUE(sndPlaySound(b.c_str(), SND_ASYNC));  // replaces a
    Headless::Advance(300);
    // A missing file returns false and adds no sound, so only three are recorded.
    EXPECT_FALSE(sndPlaySound(dir.Path("none.wav").c_str(), SND_ASYNC));
    EXPECT_TRUE(sndPlaySound(a.c_str(), SND_ASYNC | SND_LOOP));
    Headless::Advance(2500);
    // The looping copy of a started at 400 ms. A null name stops it at 400 + 2500 = 2900 ms.
    EXPECT_TRUE(sndPlaySound(nullptr, 0));

    auto sounds = Headless::Sounds();
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].name, a);
    EXPECT_EQ(sounds[0].endMicros, 100000u);
    EXPECT_FALSE(sounds[0].ranToEnd);
    EXPECT_EQ(sounds[1].name, b);
    EXPECT_TRUE(sounds[1].ranToEnd);
    EXPECT_EQ(sounds[1].endMicros, 300000u);
    EXPECT_TRUE(sounds[2].looping);
    EXPECT_EQ(sounds[2].endMicros, 2900000u);
}

TEST(SimpleSound, ASynchronousSoundReturnsAtItsEnd)
{
    ScratchDir dir("snd");
    // 3308 / 11025 s is about 300045 µs, which is within the 100 µs tolerance below.
    std::string a = dir.Put("a.wav", WaveFile(PcmFormat(11025, 1, 16), Constant16(3308, 500)));  // 0.3 s
    EXPECT_TRUE(sndPlaySound(a.c_str(), SND_SYNC));
    EXPECT_NEAR(double(Headless::NowMicros()), 300000.0, 100.0);
    auto sounds = Headless::Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].ranToEnd);
    // With SND_MEMORY the pointer is read as a wave image in memory. "x" is not one, so the call
    // returns false.
    EXPECT_FALSE(sndPlaySound("x", SND_MEMORY | SND_ASYNC));
}

TEST_F(Music, CommandMessagesTakeTheFileAsAFieldAndAreRecorded)
{
    // A name that command text would split or misread opens whole.
    std::string odd =
        dir.Put("close \"x\" notify.wav", WaveFile(PcmFormat(11025, 1, 16), Constant16(1103, 100)));
    MCI_OPEN_PARMS open{};
    open.lpstrElementName = odd.c_str();
    ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, DWORD_PTR(&open)), 0u);
    EXPECT_GT(open.wDeviceID, 0u);
    // The first field, dwCallback, names the window that receives the notification.
    MCI_GENERIC_PARMS play{DWORD_PTR(sink)};
    ASSERT_EQ(mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, DWORD_PTR(&play)), 0u);
    MSG msg = NextNotify();
    EXPECT_EQ(msg.hwnd, sink);
    EXPECT_EQ(msg.wParam, WPARAM(MCI_NOTIFY_SUCCESSFUL));
    // The notification's lParam carries the device id.
    EXPECT_EQ(msg.lParam, LPARAM(open.wDeviceID));
    EXPECT_EQ(Headless::NowMicros() / 1000, 100u);
    ASSERT_EQ(mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0), 0u);
    // Closed: the id names nothing any more.
    EXPECT_EQ(mciSendCommand(open.wDeviceID, MCI_PLAY, 0, 0), DWORD(MCIERR_INVALID_DEVICE_ID));

    auto log = Headless::MciLog();
    // The five entries include the notification and the failed play on the closed id. The failed
    // play is logged with no element name and with its error as the result.
    ASSERT_EQ(log.size(), 5u);
    const struct {
        const char* text;
        bool element;
    } expect[] = {{"MCI_OPEN", true},
                  {"MCI_PLAY notify", true},
                  {"notify 1 1", false},
                  {"MCI_CLOSE", true},
                  {"MCI_PLAY", false}};
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].text, expect[i].text) << i;
        EXPECT_EQ(log[i].element, expect[i].element ? odd : "") << i;
    }
    EXPECT_EQ(log[0].device, open.wDeviceID);
    EXPECT_EQ(log[4].result, DWORD(MCIERR_INVALID_DEVICE_ID));
}

TEST_F(Music, CommandMessagesRefuseWhatTheyCannotDo)
{
    std::string text = dir.Put("notes.txt", "not a song");
    const struct {
        DWORD_PTR flags;
        const char* type;
        const char* element;
        MCIERROR error;
    } cases[] = {
        {0, nullptr, nullptr, MCIERR_MISSING_PARAMETER},                          // no file named
        {MCI_OPEN_ELEMENT, nullptr, text.c_str(), MCIERR_CANNOT_LOAD_DRIVER},     // not a wave file
        {MCI_OPEN_ELEMENT, nullptr, "/nowhere/SONG.WAV", MCIERR_FILE_NOT_FOUND},  // missing
        {MCI_OPEN_ELEMENT | MCI_OPEN_TYPE, "sequencer", song.c_str(), MCIERR_INVALID_DEVICE_NAME},
        {MCI_OPEN_ELEMENT | 0x1000, nullptr, song.c_str(), MCIERR_UNRECOGNIZED_KEYWORD},
    };
    for (const auto& c : cases) {
        MCI_OPEN_PARMS open{};
        open.lpstrDeviceType = c.type;
        open.lpstrElementName = c.element;
        EXPECT_EQ(mciSendCommand(0, MCI_OPEN, c.flags, DWORD_PTR(&open)), c.error)
            << (c.element ? c.element : "");
        // A refused open leaves wDeviceID at zero.
        EXPECT_EQ(open.wDeviceID, 0u);
    }
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "WaveAudio";
    open.lpstrElementName = song.c_str();
    // A wave device type is accepted here, where "sequencer" was refused.
    ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_TYPE, DWORD_PTR(&open)), 0u);
    // The same file twice is one device.
    MCI_OPEN_PARMS again = open;
    // The copy names the same file, so the second open is refused.
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, DWORD_PTR(&again)), DWORD(MCIERR_DEVICE_OPEN));
    // MCI_NOTIFY with no parameter block has no window to notify.
    EXPECT_EQ(mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, 0), DWORD(MCIERR_MISSING_PARAMETER));
    // 0x0900 is a message number the device does not handle.
    EXPECT_EQ(mciSendCommand(open.wDeviceID, 0x0900, 0, 0), DWORD(MCIERR_UNSUPPORTED_FUNCTION));
    EXPECT_EQ(mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0), 0u);
    EXPECT_TRUE(Headless::Sounds().empty());
}

}  // namespace
