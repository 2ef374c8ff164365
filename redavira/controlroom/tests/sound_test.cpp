/*
 * Exercises the wave reader, the mapping from effect keys to files, and the sound system against a
 * headless platform. Wave builds RIFF files in memory and WriteFile puts them in the test's
 * folder. The tests then check WaveLoadFile and SoundSystem for their results and error codes, and
 * check that the count in Headless::LiveBlocks returns to where it started. Headless hooks
 * (RefuseAllocationsAbove, FailDirectSound, Advance, Sounds, MessageBoxes) steer and observe the
 * platform, and the ones that change shared state are set back before the test ends.
 */
#include "sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "crtest.h"
#include "plat/headless.h"
#include "plat/headless_mm.h"

namespace {

// Little-endian, low byte first, as RIFF stores its numbers: U32(4) gives the bytes 04 00 00 00.
std::string U32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string U16(uint16_t v)
{
    return std::string{char(v), char(v >> 8)};
}

// A RIFF WAVE file: a format chunk of fmtSize bytes (tag, mono, 22050 Hz,
// 16 bits, then extra bytes), and a data chunk that claims dataClaim bytes
// but holds dataHeld.
std::string Wave(uint32_t fmtSize, uint16_t tag, uint32_t dataClaim, uint32_t dataHeld)
{
    // The 16 fixed bytes are the tag, 1 channel, 22050 samples a second, 44100 bytes a second, a
    // block align of 2 and 16 bits, which is mono 16-bit at 22050 Hz.
    std::string fmt = U16(tag) + U16(1) + U32(22050) + U32(44100) + U16(2) + U16(16);
    // Past 16 bytes, a cbSize field counts the extra bytes that follow it: fmtSize 24 gives a
    // cbSize of 6 and six 'x' bytes.
    if (fmtSize > 16) fmt += U16(uint16_t(fmtSize - 18)) + std::string(fmtSize - 18, 'x');
    // A size under 16 cuts the fixed fields short: 14 drops wBitsPerSample entirely, which the
    // reader reports as 0xE101.
    fmt.resize(fmtSize);
    std::string body = "WAVE" + std::string("fmt ") + U32(fmtSize) + fmt;
    // RIFF pads odd chunks to an even length, and the pad byte is not counted in the chunk's size.
    if (fmtSize & 1) body += '\0';
    // The header carries dataClaim while only dataHeld bytes follow, so a claim above what is held
    // makes a truncated file.
    body += "data" + U32(dataClaim) + std::string(dataHeld, '\x10');
    // The RIFF size counts everything after the size field itself, starting with "WAVE".
    return "RIFF" + U32(uint32_t(body.size())) + body;
}

class Sound : public ControlRoomDirTest {};

TEST_F(Sound, TheWaveReaderNamesWhatIsWrongWithAFile)
{
    WriteFile("good.wav", Wave(16, WAVE_FORMAT_PCM, 400, 400));
    WriteFile("short_fmt.wav", Wave(14, WAVE_FORMAT_PCM, 400, 400));
    WriteFile("truncated.wav", Wave(16, WAVE_FORMAT_PCM, 4000, 400));
    WriteFile("not_wave.wav", "RIFF" + U32(4) + "AVI ");
    WriteFile("empty.wav", "");
    // A data chunk that claims 2 GB in a 60-byte file is refused before
    // anything is allocated for it.
    WriteFile("huge_claim.wav", Wave(16, WAVE_FORMAT_PCM, 0x7ffffff0, 16));
    // Blocks the process holds for good (an earlier test's camera manager,
    // master palette) are not the reader's.
    const size_t blocks = Headless::LiveBlocks().size();
    Headless::RefuseAllocationsAbove(1 << 20);
    struct Case {
        const char* file;
        int code;
    };
    // A code of -1 only requires failure, without pinning the code; missing.wav is never written.
    const Case cases[] = {{"good.wav", WAVE_OK},     {"short_fmt.wav", 0xE101}, {"missing.wav", 0xE100},
                          {"truncated.wav", 0xE103}, {"not_wave.wav", 0xE101},  {"empty.wav", -1},
                          {"huge_claim.wav", 0xE103}};
    for (const Case& c : cases) {
        // Starting at 77 proves that a refused file really writes 0 to the size.
        UINT size = 77;
        LPWAVEFORMATEX format = nullptr;
        BYTE* data = nullptr;
        int code = WaveLoadFile(c.file, &size, &format, &data);
        if (c.code == -1)
            EXPECT_NE(code, WAVE_OK) << c.file;
        else
            EXPECT_EQ(code, c.code) << c.file;
        if (code == WAVE_OK) {
            EXPECT_EQ(size, 400u);
            ASSERT_NE(format, nullptr);
            EXPECT_EQ(format->nSamplesPerSec, 22050u);
            EXPECT_EQ(format->cbSize, 0);
            EXPECT_EQ(data[399], 0x10);
        } else {
            EXPECT_EQ(format, nullptr) << c.file;
            EXPECT_EQ(data, nullptr) << c.file;
            EXPECT_EQ(size, 0u) << c.file;
        }
        // This runs on both paths, so on failure FreeWaveBlock receives nulls.
        FreeWaveBlock(format);
        FreeWaveBlock(data);
    }
    Headless::RefuseAllocationsAbove(0);
    EXPECT_EQ(Headless::LiveBlocks().size(), blocks);
}

TEST_F(Sound, ANonPcmFormatKeepsItsExtraBytes)
{
    WriteFile("adpcm.wav", Wave(24, 2, 100, 100));
    UINT size = 0;
    LPWAVEFORMATEX format = nullptr;
    BYTE* data = nullptr;
    ASSERT_EQ(WaveLoadFile("adpcm.wav", &size, &format, &data), WAVE_OK);
    EXPECT_EQ(format->cbSize, 6);
    // The extra bytes sit right after the WAVEFORMATEX record, where format + 1 points.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(format + 1), 6), "xxxxxx");
    FreeWaveBlock(format);
    FreeWaveBlock(data);
}

TEST_F(Sound, EffectKeysNameTheirFiles)
{
    struct Case {
        int key;
        int index;
        const char* file;
    };
    // Keys 16 and 4097 both name index 6 and padhit01.wav, while 5 and -1 name nothing.
    const Case cases[] = {{1, 1, "grunt01.wav"}, {16, 6, "padhit01.wav"},   {32, 11, "swhis.wav"},
                          {34, 13, "lwhis.wav"}, {4097, 6, "padhit01.wav"}, {5, -1, nullptr},
                          {-1, -1, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(EffectIndexFromKey(c.key), c.index) << c.key;
        if (c.file)
            EXPECT_STREQ(EffectFileFromKey(c.key), c.file);
        else
            EXPECT_EQ(EffectFileFromKey(c.key), nullptr);
    }
}

TEST_F(Sound, EightEffectsLoadAndANinthIsRefused)
{
    WriteFile("a.wav", Wave(16, WAVE_FORMAT_PCM, 4410, 4410));
    const size_t blocks = Headless::LiveBlocks().size();  // the process's own, as above
    {
        SoundSystem sound;
        ASSERT_EQ(sound.Init(), 1);
        EXPECT_EQ(sound.m_nMode, SOUND_DIRECT);
        // Each load takes the next free slot and returns it, from 0 up to SOUND_EFFECT_SLOTS - 1,
        // which the count check below expects to be 8.
        for (int i = 0; i < SOUND_EFFECT_SLOTS; ++i) EXPECT_EQ(sound.LoadEffect("a.wav", 4, 100 + i), i);
        EXPECT_EQ(sound.LoadEffect("a.wav", 4, 200), -1);
        EXPECT_EQ(sound.m_nCount, 8);
        // Releasing twice is harmless, and the slots take effects again.
        EXPECT_EQ(sound.ReleaseAll(), 1);
        EXPECT_EQ(sound.ReleaseAll(), 1);
        EXPECT_EQ(sound.m_nCount, 0);
        // With all slots released, the next load lands in slot 0 again.
        EXPECT_EQ(sound.LoadEffect("a.wav", 4, 300), 0);
    }
    // Every format block is freed once, each buffer its own.
    EXPECT_EQ(Headless::LiveBlocks().size(), blocks);
}

TEST_F(Sound, AMissingFileOrABufferThatCannotBeMadeLeavesTheSlotFree)
{
    WriteFile("a.wav", Wave(16, WAVE_FORMAT_PCM, 4410, 4410));
    SoundSystem sound;
    ASSERT_EQ(sound.Init(), 1);
    EXPECT_EQ(sound.LoadEffect("missing.wav", 4, 1), -1);
    EXPECT_EQ(sound.m_pEffects[0], nullptr);
    EXPECT_EQ(sound.m_nKeys[0], -1);

    // The mixer holds eight buffers at once: another system's take them all.
    SoundSystem other;
    ASSERT_EQ(other.Init(), 1);
    // This system takes all eight of the mixer's buffers, so the load below fails at making its
    // buffer even though the file exists.
    for (int i = 0; i < SOUND_EFFECT_SLOTS; ++i) ASSERT_EQ(other.LoadEffect("a.wav", 4, i), i);
    EXPECT_EQ(sound.LoadEffect("a.wav", 4, 1), -1);
    EXPECT_EQ(sound.m_pEffects[0], nullptr);
    EXPECT_EQ(sound.m_nCount, 0);
    EXPECT_EQ(sound.PlayEffect(1), 0);
}

TEST_F(Sound, APlayingEffectIsNotRestartedAndUnknownKeysPlayNothing)
{
    WriteFile("a.wav", Wave(16, WAVE_FORMAT_PCM, 22050, 22050));  // half a second
    SoundSystem sound;
    ASSERT_EQ(sound.Init(), 1);
    ASSERT_EQ(sound.LoadEffect("a.wav", 4, 16), 0);
    EXPECT_EQ(sound.PlayEffect(16), 1);
    Headless::Advance(100);
    EXPECT_EQ(sound.PlayEffect(16), 1);
    EXPECT_EQ(sound.PlayEffect(17), 0);
    EXPECT_EQ(sound.StopEffect(17), 0);
    // Only one 22050 Hz mono buffer was made, so the second play reused it rather than making
    // another.
    int buffers = 0;
    for (const Headless::SoundRecord& r : Headless::Sounds())
        if (r.voice == "buffer" && r.rate == 22050 && r.channels == 1) ++buffers;
    EXPECT_EQ(buffers, 1);
}

TEST_F(Sound, BySlotCallsRefuseAnEmptySlotWhateverTheCount)
{
    WriteFile("a.wav", Wave(16, WAVE_FORMAT_PCM, 4410, 4410));
    SoundSystem sound;
    ASSERT_EQ(sound.Init(), 1);
    ASSERT_EQ(sound.LoadEffect("a.wav", 4, 1), 0);
    ASSERT_EQ(sound.LoadEffect("a.wav", 4, 2), 1);
    ASSERT_EQ(sound.ReleaseEffect(0), 1);
    // One effect is loaded, in slot 1; slot 0 is empty.
    EXPECT_EQ(sound.PlaySlot(0), 0);
    EXPECT_EQ(sound.StopSlot(0), 0);
    EXPECT_EQ(sound.SetSlot(0, 1, 50, 64, 0), 0);
    EXPECT_EQ(sound.PlaySlot(1), 1);
    // Slots below 0 or from 8 upward return 0.
    for (int bad : {-1, 8, 100}) {
        EXPECT_EQ(sound.PlaySlot(bad), 0);
        EXPECT_EQ(sound.ReleaseEffect(bad), 0);
    }
}

TEST_F(Sound, WithoutDirectSoundEffectsAreSilentlyAbsent)
{
    Headless::FailDirectSound();
    SoundSystem sound;
    EXPECT_EQ(sound.Init(), 0);
    EXPECT_EQ(sound.m_nMode, SOUND_WAVEAUDIO);
    EXPECT_EQ(sound.LoadEffect("grunt01.wav", 4, 1), 0);
    EXPECT_EQ(sound.PlayEffect(1), 0);
    auto boxes = Headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not create DirectSound\nUsing WaveAudio");
    Headless::FailDirectSound(false);
}

TEST_F(Sound, ThePrimaryBufferTakesTheOutputFormatInABlockOfAtLeastAWholeRecord)
{
    SoundSystem sound;
    ASSERT_EQ(sound.Init(), 1);
    ASSERT_NE(sound.m_pFormat, nullptr);
    EXPECT_GE(GlobalSize(reinterpret_cast<HGLOBAL>(sound.m_pFormat)), sizeof(WAVEFORMATEX));
    EXPECT_EQ(sound.m_pFormat->nChannels, 2);
    EXPECT_EQ(sound.m_pFormat->nSamplesPerSec, 22050u);
    // 22050 samples × 2 channels × 2 bytes gives 88200 a second, and 2 channels × 2 bytes gives a
    // block align of 4.
    EXPECT_EQ(sound.m_pFormat->nAvgBytesPerSec, 88200u);
    EXPECT_EQ(sound.m_pFormat->nBlockAlign, 4);
    EXPECT_EQ(sound.m_pFormat->wBitsPerSample, 16);
    ASSERT_NE(sound.m_pPrimary, nullptr);
    EXPECT_TRUE(sound.m_pPrimary->HasDeviceBuffer());
}

}  // namespace
