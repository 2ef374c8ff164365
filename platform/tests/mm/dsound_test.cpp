/*
 * Tests the headless DirectSound mixer against a simulated clock. Buffers are created, filled and
 * played, Headless::Advance moves time in milliseconds, and Headless::Sounds and AudioLevel report
 * each played sound and the mixed output at 22050 frames a second. The Mixer fixture opens one
 * DirectSound object per test and tracks every buffer it makes, so TearDown releases them before
 * the object. Restart clears both buffers and headless state between table cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "plat/dsound.h"
#include "plat/headless.h"
#include "plat/headless_mm.h"
#include "scratch_dir.h"

using namespace mmtest;

namespace {

class Mixer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK); }
    void TearDown() override
    {
        // Buffers go before the object that made them; entries already released by a test are set
        // to null and skipped.
        ReleaseBuffers();
        ds->Release();
    }
    // Starts a case afresh: no buffers, the clock and the levels at 0.
    void Restart()
    {
        // Releasing first frees the slots, since at most eight secondary buffers can exist at
        // once.
        ReleaseBuffers();
        Headless::Reset();
    }
    void ReleaseBuffers()
    {
        for (auto* b : buffers)
            if (b) b->Release();
        buffers.clear();
    }

    static DSBUFFERDESC Desc(DWORD flags, DWORD bytes)
    {
        DSBUFFERDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = flags;
        d.dwBufferBytes = bytes;
        d.dwFormatSize = 16;
        return d;
    }

    // A secondary buffer holding `data` in the given format, set up the way
    // the sound system does it.
    LPDIRECTSOUNDBUFFER Make(DWORD rate, WORD channels, WORD bits, const std::string& data, LONG volume = 127,
                             LONG pan = 64)
    {
        // The buffer is exactly the data size, so the Lock below returns the whole buffer in one
        // region.
        DSBUFFERDESC d = Desc(0, DWORD(data.size()));
        LPDIRECTSOUNDBUFFER b = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
        if (!b) return nullptr;
        buffers.push_back(b);
        std::string fmt = PcmFormat(rate, channels, bits);
        // The last field is the length of the format data; 16 bytes is a plain PCM record, and
        // SetFormat reads no further.
        DSBFORMAT rec{16, 0, reinterpret_cast<LPWAVEFORMATEX>(fmt.data()), 16};
        EXPECT_EQ(b->SetFormat(&rec), DS_OK);
        EXPECT_EQ(b->SetFrequency(rate), DS_OK);
        EXPECT_EQ(b->SetVolume(volume), DS_OK);
        EXPECT_EQ(b->SetPan(pan), DS_OK);
        LPVOID p = nullptr;
        DWORD n = 0;
        EXPECT_EQ(b->Lock(0, DWORD(data.size()), &p, &n, nullptr, nullptr, 0), DS_OK);
        std::memcpy(p, data.data(), n);
        EXPECT_EQ(b->Unlock(p, n, nullptr, 0), DS_OK);
        return b;
    }

    static bool Playing(LPDIRECTSOUNDBUFFER b)
    {
        DWORD status = 0;
        b->GetStatus(&status);
        // Only the playing bit matters here; a looping buffer also sets DSBSTATUS_LOOPING.
        return status & DSBSTATUS_PLAYING;
    }

    LPDIRECTSOUND ds = nullptr;
    std::vector<LPDIRECTSOUNDBUFFER> buffers;
};

TEST_F(Mixer, TwoEffectsStartedTogetherEndAtTheirOwnLengths)
{
    auto* grunt = Make(22050, 1, 16, Constant16(7718, 3000));  // 0.35 s
    auto* hit = Make(22050, 1, 16, Constant16(4851, 3000));    // 0.22 s
    grunt->Play(0, 0, 0);
    hit->Play(0, 0, 0);
    EXPECT_TRUE(Playing(grunt));
    EXPECT_TRUE(Playing(hit));

    // The hit is 4851 / 22050 = 220 ms long, so it still plays at 219 ms and has ended by 221 ms,
    // while the grunt runs to about 350 ms.
    Headless::Advance(219);
    EXPECT_TRUE(Playing(hit));
    Headless::Advance(2);
    EXPECT_FALSE(Playing(hit));
    EXPECT_TRUE(Playing(grunt));
    Headless::Advance(130);
    EXPECT_FALSE(Playing(grunt));

    auto sounds = Headless::Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    for (const auto& s : sounds) {
        EXPECT_EQ(s.voice, "buffer");
        EXPECT_EQ(s.startMicros, 0u);
        EXPECT_TRUE(s.ranToEnd);
    }
    EXPECT_NEAR(double(sounds[0].endMicros), 350000.0, 100.0);
    EXPECT_NEAR(double(sounds[1].endMicros), 220000.0, 100.0);
    // soundingFrames counts output frames in which any voice sounds, so overlapping sounds count
    // once and the total is the longer sound's 7718.
    EXPECT_EQ(Headless::AudioLevel().soundingFrames, 7718u);
}

TEST_F(Mixer, RatesAreResampledToTheOutput)
{
    struct Case {
        DWORD rate;
        size_t frames;
        uint64_t outputFrames;
    };
    // 1000 frames at 11025 last about 90.7 ms, which is 2000 frames at the 22050 output rate. The
    // 44100 and 8000 cases each last 100 ms, giving 2205.
    const Case cases[] = {{22050, 2205, 2205}, {11025, 1000, 2000}, {44100, 4410, 2205}, {8000, 800, 2205}};
    for (const auto& c : cases) {
        Restart();
        auto* b = Make(c.rate, 1, 16, Constant16(c.frames, 1000));
        b->Play(0, 0, 0);
        Headless::Advance(1000);
        EXPECT_NEAR(double(Headless::AudioLevel().soundingFrames), double(c.outputFrames), 1.0) << c.rate;
        EXPECT_FALSE(Playing(b));
    }
}

TEST_F(Mixer, VolumeAndPanScaleEachSide)
{
    struct Case {
        LONG volume, pan;
        int left, right;
    };
    // Pan 64 is centre, with both sides full. Below it the right side scales by pan/64, so 32
    // gives 8000; above it the left scales by (127 - pan)/63, so 96 gives 16000 * 31 / 63 = 7873.
    // Volume 64 gives 16000 * 64 / 127, about 8063.
    const Case cases[] = {
        {127, 64, 16000, 16000}, {127, 0, 16000, 0},   {127, 127, 0, 16000},
        {127, 32, 16000, 8000},  {127, 96, 7873, 16000}, {0, 64, 0, 0},
        {64, 64, 8063, 8063},
    };
    for (const auto& c : cases) {
        Restart();
        auto* b = Make(22050, 1, 16, Constant16(100, 16000), c.volume, c.pan);
        b->Play(0, 0, 0);
        Headless::Advance(10);
        auto level = Headless::AudioLevel();
        EXPECT_NEAR(level.left, c.left, 2) << c.volume << "/" << c.pan;
        EXPECT_NEAR(level.right, c.right, 2) << c.volume << "/" << c.pan;
    }
}

TEST_F(Mixer, EightBuffersAtMixedRatesSumAndClip)
{
    // Even buffers play at 22050 and odd ones at 11025; the first four are panned fully left and
    // the rest fully right, so each side sums four voices of 6000.
    for (int i = 0; i < 8; ++i) Make(i % 2 ? 11025 : 22050, 1, 16, Constant16(2000, 6000), 127, i < 4 ? 0 : 127);
    for (auto* b : buffers) b->Play(0, 0, 0);
    Headless::Advance(50);
    auto level = Headless::AudioLevel();
    EXPECT_EQ(level.left, 24000);   // four full-left voices
    EXPECT_EQ(level.right, 24000);  // four full-right voices

    Restart();
    // Two 30000 voices sum past the 16-bit range and clip at 32767.
    Make(22050, 1, 16, Constant16(100, 30000))->Play(0, 0, 0);
    Make(22050, 1, 16, Constant16(100, 30000))->Play(0, 0, 0);
    Headless::Advance(10);
    EXPECT_EQ(Headless::AudioLevel().left, 32767);
}

TEST_F(Mixer, ANinthBufferIsRefusedAndGivesNoObject)
{
    for (int i = 0; i < 8; ++i) Make(22050, 1, 16, Constant16(10, 1));
    DSBUFFERDESC d = Desc(0, 20);
    // A non-null junk value shows that a refused create writes null.
    LPDIRECTSOUNDBUFFER extra = reinterpret_cast<LPDIRECTSOUNDBUFFER>(&d);  // must be overwritten
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &extra, nullptr), DSERR_ALLOCATED);
    EXPECT_EQ(extra, nullptr);

    // The primary does not take a slot, and a released slot can be used again.
    DSBUFFERDESC p = Desc(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLFREQUENCY, 65536);
    LPDIRECTSOUNDBUFFER primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&p, &primary, nullptr), DS_OK);
    buffers.push_back(primary);
    // Nulling the entry keeps TearDown from releasing this buffer a second time.
    buffers.front()->Release();
    buffers.front() = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &extra, nullptr), DS_OK);
    buffers.push_back(extra);
}

TEST_F(Mixer, PlayingAPlayingBufferContinuesIt)
{
    auto* b = Make(22050, 1, 16, Constant16(2205, 1000));  // 100 ms
    b->Play(0, 0, 0);
    Headless::Advance(60);
    // A second Play keeps the position, so the sound still ends at 100 ms and is logged once.
    b->Play(0, 0, 0);
    Headless::Advance(41);
    EXPECT_FALSE(Playing(b));
    ASSERT_EQ(Headless::Sounds().size(), 1u);
}

TEST_F(Mixer, ALoopingBufferPlaysUntilStopped)
{
    auto* b = Make(22050, 1, 16, Constant16(2205, 1000));
    b->Play(0, 0, DSBPLAY_LOOPING);
    Headless::Advance(1000);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    b->Stop();
    EXPECT_FALSE(Playing(b));
    auto sounds = Headless::Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    // Stop ends the sound early, so ranToEnd is false and the end is the stop time of 1 s. The
    // loop sounded for 22050 output frames.
    EXPECT_FALSE(sounds[0].ranToEnd);
    EXPECT_EQ(sounds[0].endMicros, 1000000u);
    EXPECT_EQ(Headless::AudioLevel().soundingFrames, 22050u);
}

TEST_F(Mixer, FormatRecordsAreReadOnlyAsFarAsTheirLength)
{
    auto* b = Make(22050, 1, 16, Constant16(10, 1));
    // A 16-byte PCM record in a block of exactly that size.
    std::string pcm = PcmFormat(11025, 2, 8);
    // An exactly sized block means any read past the 16-byte length would leave the allocation.
    auto exact = std::make_unique<BYTE[]>(16);
    std::memcpy(exact.get(), pcm.data(), 16);
    DSBFORMAT rec{16, 0, reinterpret_cast<LPWAVEFORMATEX>(exact.get()), 16};
    EXPECT_EQ(b->SetFormat(&rec), DS_OK);
    WAVEFORMATEX got{};
    DWORD written = 0;
    ASSERT_EQ(b->GetFormat(&got, sizeof got, &written), DS_OK);
    EXPECT_EQ(got.nSamplesPerSec, 11025u);
    EXPECT_EQ(got.nChannels, 2);
    EXPECT_EQ(got.cbSize, 0);

    struct Bad {
        std::string fmt;
        DWORD length;
        HRESULT error;
    };
    // 14 bytes is shorter than a PCM record; 24 bits, 3 channels and a zero rate are refused as
    // formats.
    const Bad bad[] = {
        {PcmFormat(22050, 1, 16), 14, DSERR_INVALIDPARAM},
        {PcmFormat(22050, 1, 24), 16, DSERR_BADFORMAT},
        {PcmFormat(22050, 3, 16), 16, DSERR_BADFORMAT},
        {PcmFormat(0, 1, 16), 16, DSERR_BADFORMAT},
    };
    for (const auto& c : bad) {
        std::string f = c.fmt;
        DSBFORMAT r{16, 0, reinterpret_cast<LPWAVEFORMATEX>(f.data()), c.length};
        EXPECT_EQ(b->SetFormat(&r), c.error);
    }
    EXPECT_EQ(b->SetFormat(nullptr), DSERR_INVALIDPARAM);
}

TEST_F(Mixer, OutOfRangeSettingsAndLocksAreRefused)
{
    auto* b = Make(22050, 1, 16, Constant16(10, 1));  // 20 bytes
    EXPECT_EQ(b->SetVolume(128), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(128), DSERR_INVALIDPARAM);
    // 99 and 100001 lie just outside the accepted frequencies.
    EXPECT_EQ(b->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(100001), DSERR_INVALIDPARAM);
    LPVOID p = nullptr;
    DWORD n = 0;
    // Each range passes the 20-byte end; 0xFFFFFFF0 + 0x20 wraps around in 32 bits and is still
    // refused.
    EXPECT_EQ(b->Lock(0, 21, &p, &n, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(16, 8, &p, &n, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0xFFFFFFF0, 0x20, &p, &n, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    // Every Lock above failed, so there is nothing to Unlock.
    EXPECT_EQ(b->Unlock(p, n, nullptr, 0), DSERR_INVALIDCALL);

    DSBUFFERDESC d = Desc(0, 0);
    LPDIRECTSOUNDBUFFER none = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &none, nullptr), DSERR_INVALIDPARAM);
    d = Desc(0, 64);
    // A dwSize other than sizeof(DSBUFFERDESC) is refused, and the out pointer stays null.
    d.dwSize = 20;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &none, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(none, nullptr);
}

TEST_F(Mixer, ReleasingAPlayingBufferStopsIt)
{
    auto* b = Make(22050, 1, 16, Constant16(22050, 1000));
    b->Play(0, 0, 0);
    Headless::Advance(100);
    // Release ends the sound at the current 100 ms, so only those 2205 frames are ever mixed.
    b->Release();
    buffers.back() = nullptr;
    Headless::Advance(100);
    auto sounds = Headless::Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].endMicros, 100000u);
    EXPECT_NEAR(double(Headless::AudioLevel().soundingFrames), 2205.0, 1.0);
}

TEST(DirectSound, CreationAndTheFormatMetric)
{
    DWORD size = 0;
    EXPECT_EQ(acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &size), MMSYSERR_NOERROR);
    EXPECT_GE(size, sizeof(WAVEFORMATEX));
    EXPECT_EQ(acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, nullptr), MMSYSERR_INVALPARAM);
    EXPECT_EQ(acmMetrics(nullptr, 999, &size), MMSYSERR_NOTSUPPORTED);

    LPDIRECTSOUND ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    DWORD config = 7;
    EXPECT_EQ(ds->GetSpeakerConfig(&config), DS_OK);
    EXPECT_EQ(config, 0u);
    ds->Release();

    // Creation fails, nulling the out pointer, until Headless::Reset clears this.
    Headless::FailDirectSound();
    ds = reinterpret_cast<LPDIRECTSOUND>(&config);
    EXPECT_TRUE(FAILED(DirectSoundCreate(nullptr, &ds, nullptr)));
    EXPECT_EQ(ds, nullptr);
    Headless::Reset();
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    ds->Release();
}

}  // namespace
