/*
 * Checks the sounds from MakeAllSounds. It tests each listed file's rate, length, peak level and
 * quiet ends, and which frequency stands out in its spectrum. It also checks that two songs differ
 * and that MakeFightSong alone reproduces a song's samples from the full set. Files are looked up
 * by name, and an unknown name yields an empty Sound with rate 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "synth.h"

using synthgen::Sound;

namespace {

// Energy of the samples at one frequency (Goertzel).
double Energy(const std::vector<int16_t>& s, double hz, int rate)
{
    double w = 2.0 * M_PI * hz / rate, c = 2.0 * std::cos(w), s1 = 0, s2 = 0;
    for (int16_t v : s) {
        double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // s1² + s2² − c·s1·s2 is the squared magnitude at hz; it is only compared as a ratio, so it is
    // not normalised.
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

const Sound& Find(const std::vector<Sound>& all, const std::string& file)
{
    for (const Sound& s : all)
        if (s.file == file) return s;
    // An unknown name returns this shared empty Sound, so the rate and length expectations report
    // it.
    static Sound none;
    return none;
}

}  // namespace

TEST(Sounds, LengthsRatesAndLevels)
{
    std::vector<Sound> all = synthgen::MakeAllSounds();
    ASSERT_EQ(all.size(), 16u);
    const struct {
        const char* file;
        int rate;
        size_t samples;
        double peakDb;
    } cases[] = {
        {"grunt01.wav", 22050, 7718, -3},  {"grunt02.wav", 22050, 6615, -3},  {"grunt03.wav", 22050, 9923, -3},
        {"padhit01.wav", 22050, 4851, -2}, {"padhit02.wav", 22050, 3969, -2}, {"swhis.wav", 22050, 7718, -3},
        {"mwhis.wav", 22050, 15435, -3},   {"lwhis.wav", 22050, 26460, -3},   {"FIGHT1.WAV", 11025, 120273, -1},
        {"FIGHT8.WAV", 11025, 120273, -1},
    };
    for (auto c : cases) {
        const Sound& s = Find(all, c.file);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(s.rate, c.rate);
        EXPECT_EQ(s.samples.size(), c.samples);
        int peak = 0;
        for (int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
        // Peak in dB below full scale: −3 dB means a peak near 0.708 × 32767 ≈ 23197.
        EXPECT_NEAR(20 * std::log10(peak / 32767.0), c.peakDb, 0.01);
        EXPECT_LT(std::abs(s.samples.front()) + std::abs(s.samples.back()), 200);  // no click at the ends
    }
}

TEST(Sounds, EachSoundsLikeWhatItIs)
{
    std::vector<Sound> all = synthgen::MakeAllSounds();
    // The frequency that must stand out, and one that must not, by 10 dB.
    const struct {
        const char* file;
        double strong, weak;
    } cases[] = {
        {"swhis.wav", 2900, 1000},  {"lwhis.wav", 2750, 5000}, {"grunt01.wav", 600, 5000},
        {"padhit01.wav", 80, 4000}, {"FIGHT1.WAV", 261.6, 277.2},  // C major: C stands out over C sharp
        {"FIGHT3.WAV", 311.1, 329.6},                                // E flat over E
    };
    for (auto c : cases) {
        const Sound& s = Find(all, c.file);
        // A power ratio of 10 is the 10 dB margin.
        EXPECT_GT(Energy(s.samples, c.strong, s.rate), 10 * Energy(s.samples, c.weak, s.rate)) << c.file;
    }
}

TEST(Sounds, SongsDiffer)
{
    std::vector<Sound> all = synthgen::MakeAllSounds();
    EXPECT_NE(Find(all, "FIGHT1.WAV").samples, Find(all, "FIGHT8.WAV").samples);
    // The song's random source is seeded from its file name, so building song 5 on its own must
    // match its copy in the full set.
    EXPECT_EQ(synthgen::MakeFightSong(5).samples, Find(all, "FIGHT5.WAV").samples);
}
