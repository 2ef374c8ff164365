/*
 * Tests LoadWave on files written to a scratch directory: format fields, sample bytes, chunk
 * order, and how each kind of damage maps to a WaveError. Each test builds the RIFF bytes with
 * WaveFile, Chunk, PcmFormat and the little-endian helpers, writes them with ScratchDir::Put and
 * loads them by path.
 */
#include <gtest/gtest.h>

#include "mm/wave.h"
#include "scratch_dir.h"

using namespace mmtest;
using plat::mm::LoadWave;
using plat::mm::Wave;
using plat::mm::WaveError;

namespace {

TEST(Wave, LoadsFormatAndSamplesThroughMmio)
{
    ScratchDir dir("wave");
    std::string path = dir.Put("grunt.wav", WaveFile(PcmFormat(22050, 1, 16), Constant16(7718, 1000)));
    Wave w;
    ASSERT_EQ(LoadWave(path.c_str(), &w), WaveError::None);
    EXPECT_EQ(w.Format().wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(w.Format().nSamplesPerSec, 22050u);
    EXPECT_EQ(w.Format().nChannels, 1);
    EXPECT_EQ(w.Format().wBitsPerSample, 16);
    EXPECT_EQ(w.Format().cbSize, 0);
    // A PCM format chunk without a size word is still stored as a full WAVEFORMATEX, with cbSize
    // 0.
    EXPECT_EQ(w.format.size(), sizeof(WAVEFORMATEX));
    // Mono 16-bit gives 2-byte blocks, so the data bytes divided by nBlockAlign give back the 7718
    // samples written.
    EXPECT_EQ(w.data.size() / w.Format().nBlockAlign, 7718u);
}

TEST(Wave, KeepsTheExtraBytesOfAnotherFormat)
{
    ScratchDir dir("wave");
    std::string fmt = PcmFormat(11025, 1, 4);
    fmt[0] = 2;  // not PCM: a size word and its extra bytes follow
    fmt += Le16(4) + "abcd";
    std::string path = dir.Put("adpcm.wav", WaveFile(fmt, "zz"));
    Wave w;
    ASSERT_EQ(LoadWave(path.c_str(), &w), WaveError::None);
    EXPECT_EQ(w.Format().cbSize, 4);
    // The stored format is the header followed by exactly the extra bytes the size word declared.
    ASSERT_EQ(w.format.size(), sizeof(WAVEFORMATEX) + 4);
    EXPECT_EQ(std::string(w.format.end() - 4, w.format.end()), "abcd");
    // A format tag of 2 is not PCM that PlayablePcm accepts.
    EXPECT_FALSE(plat::mm::PlayablePcm(w.Format()));
}

TEST(Wave, FindsDataBeforeTheFormatAndSkipsUnknownChunks)
{
    ScratchDir dir("wave");
    // The data chunk comes first and an unknown LIST chunk sits between it and the format.
    std::string body = "WAVE" + Chunk("data", Constant16(3, 5)) + Chunk("LIST", "odd") + Chunk("fmt ", PcmFormat(8000, 1, 16));
    std::string path = dir.Put("order.wav", "RIFF" + Le32(DWORD(body.size())) + body);
    Wave w;
    ASSERT_EQ(LoadWave(path.c_str(), &w), WaveError::None);
    EXPECT_EQ(w.Format().nSamplesPerSec, 8000u);
    // Three 16-bit samples make 6 bytes.
    EXPECT_EQ(w.data.size(), 6u);
}

struct BadWave {
    const char* what;
    std::string bytes;
    WaveError error;
};

TEST(Wave, RefusesDamagedFiles)
{
    const std::string fmt = PcmFormat(22050, 1, 16);
    std::string nonPcmTooLong = PcmFormat(22050, 1, 16);
    nonPcmTooLong[0] = 2;
    nonPcmTooLong += Le16(40);  // claims 40 extra bytes in an 18-byte chunk
    // In the hand-built files, 4 + 24 counts "WAVE" plus an 8-byte header and a 16-byte format,
    // and 4 + 10 counts "WAVE" plus a data chunk holding 2 bytes. The data chunk that runs past
    // the end claims 0x7FFFFFF0 bytes but only 4 follow.
    const BadWave cases[] = {
        {"fourteen-byte format", WaveFile(PcmFormat(22050, 1, 16, 14), Constant16(4, 1)), WaveError::BadFormat},
        {"not a WAVE form", "RIFF" + Le32(4) + "AVI ", WaveError::NotWave},
        {"not RIFF at all", "hello, world", WaveError::NotWave},
        {"no format chunk", "RIFF" + Le32(4 + 10) + "WAVE" + Chunk("data", "ab"), WaveError::BadFormat},
        {"no data chunk", "RIFF" + Le32(4 + 24) + "WAVE" + Chunk("fmt ", fmt), WaveError::NoData},
        {"data past the end", "RIFF" + Le32(4 + 24 + 12) + "WAVE" + Chunk("fmt ", fmt) + "data" + Le32(0x7FFFFFF0) + "abcd",
         WaveError::ShortData},
        {"extra bytes past the chunk", WaveFile(nonPcmTooLong, "ab"), WaveError::BadFormat},
        {"empty file", "", WaveError::NotWave},
    };
    ScratchDir dir("wave");
    for (const auto& c : cases) {
        // Every case overwrites the same file name.
        std::string path = dir.Put("bad.wav", c.bytes);
        Wave w;
        EXPECT_EQ(LoadWave(path.c_str(), &w), c.error) << c.what;
    }
    Wave w;
    EXPECT_EQ(LoadWave(dir.Path("missing.wav").c_str(), &w), WaveError::CannotOpen);
    // A null path gets the same CannotOpen as a missing file.
    EXPECT_EQ(LoadWave(nullptr, &w), WaveError::CannotOpen);
}

}  // namespace
