// Fight songs: twelve bars of 2/4 at 132 beats a minute over
// I I IV IV V V I I IV V I I, a brass melody walking over chord and passing
// tones in eighth notes, tuba on the beats, snare on the off-beats and a
// bass drum on each downbeat.
#include <algorithm>
#include <string>

#include "detmath.h"
#include "synth.h"

namespace synthgen {

namespace {

using genlib::Exp;

constexpr int kSongRate = 11025;
constexpr int kBars = 12, kEighthsPerBar = 4;
constexpr double kBeat = 60.0 / 132.0, kEighth = kBeat / 2.0;
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kChordRoot[kBars] = {0, 0, 3, 3, 4, 4, 0, 0, 3, 4, 0, 0};  // scale degrees
// Tonic of song k (C, D, E flat, F, G, A, B flat, C), as a note number.
constexpr int kTonic[8] = {60, 62, 63, 65, 67, 57, 58, 60};

double NoteHz(int note)
{
    constexpr double kLn2 = 0.69314718055994530942;
    return 440.0 * Exp(double(note - 69) / 12.0 * kLn2);
}

// Degree d of the scale (any integer; 7 is the octave) as a note number.
int DegreeNote(int tonic, int d)
{
    int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
    return tonic + 12 * octave + kMajor[d - 7 * octave];
}

bool InChord(int degree, int root)
{
    int rel = ((degree - root) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
}

struct Note {
    double start, length;
    int note;
};

// Eighth notes walking by steps over the changes: chord tones on the
// beats, any scale tone between them, within an octave and a third above
// the tonic, the last bar holding the tonic.
std::vector<Note> Melody(int tonic, genlib::Seeded& rng)
{
    std::vector<Note> notes;
    int degree = 4;  // start on the fifth
    for (int bar = 0; bar < kBars - 1; ++bar) {
        for (int e = 0; e < kEighthsPerBar; ++e) {
            int step = rng.Between(-2, 2);
            int next = std::clamp(degree + step, 0, 9);
            if (e % 2 == 0) {
                // Settle on the nearest chord tone, searching outward.
                for (int d = 0; d < 4; ++d) {
                    if (next + d <= 9 && InChord(next + d, kChordRoot[bar])) {
                        next += d;
                        break;
                    }
                    if (next - d >= 0 && InChord(next - d, kChordRoot[bar])) {
                        next -= d;
                        break;
                    }
                }
            }
            degree = next;
            notes.push_back({(bar * kEighthsPerBar + e) * kEighth, kEighth, DegreeNote(tonic, degree)});
        }
    }
    int home = degree >= 4 ? 7 : 0;
    notes.push_back({(kBars - 1) * kEighthsPerBar * kEighth, 2 * kBeat, DegreeNote(tonic, home)});
    return notes;
}

// Brass: harmonics 1-8 at 1/n, the upper ones opening up over the attack.
void AddBrass(std::vector<double>& s, const Note& n, double level)
{
    double hz = NoteHz(n.note);
    size_t from = size_t(n.start * kSongRate), count = size_t(n.length * kSongRate);
    uint32_t step = genlib::PhaseStep(hz, kSongRate), phase = 0;
    for (size_t i = 0; i < count && from + i < s.size(); ++i) {
        double t = double(i) / kSongRate;
        double env =
            std::min(1.0, t / 0.02) * (0.75 + 0.25 * Exp(-t / 0.08)) * std::min(1.0, (n.length - t) / 0.03);
        phase += step;
        double v = 0;
        for (int h = 1; h <= 8; ++h) {
            if (hz * h > 0.45 * kSongRate) break;
            double bright = std::min(1.0, t / (0.01 * (h + 1)));
            v += genlib::SinTurn(phase * uint32_t(h)) / h * bright;
        }
        s[from + i] += level * env * v;
    }
}

void AddTuba(std::vector<double>& s, double start, int note, double level)
{
    double hz = NoteHz(note);
    size_t from = size_t(start * kSongRate), count = size_t(0.8 * kBeat * kSongRate);
    uint32_t step = genlib::PhaseStep(hz, kSongRate), phase = 0;
    for (size_t i = 0; i < count && from + i < s.size(); ++i) {
        double t = double(i) / kSongRate;
        double env = std::min(1.0, t / 0.015) * Exp(-t / 0.25) * std::min(1.0, (0.8 * kBeat - t) / 0.03);
        phase += step;
        double v = 0;
        for (int h = 1; h <= 4; ++h) v += genlib::SinTurn(phase * uint32_t(h)) / (h * h);
        s[from + i] += level * env * v;
    }
}

void AddSnare(std::vector<double>& s, double start, double level, genlib::Seeded& rng)
{
    size_t from = size_t(start * kSongRate), count = size_t(0.12 * kSongRate);
    double low = 0;
    for (size_t i = 0; i < count && from + i < s.size(); ++i) {
        double t = double(i) / kSongRate;
        double x = rng.Signed();
        low += 0.3 * (x - low);
        s[from + i] += level * (x - low) * Exp(-t / 0.04);
    }
}

void AddBassDrum(std::vector<double>& s, double start, double level)
{
    size_t from = size_t(start * kSongRate), count = size_t(0.2 * kSongRate);
    uint32_t phase = 0;
    for (size_t i = 0; i < count && from + i < s.size(); ++i) {
        double t = double(i) / kSongRate;
        phase += genlib::PhaseStep(50.0 + 60.0 * Exp(-t / 0.03), kSongRate);
        s[from + i] += level * genlib::SinTurn(phase) * Exp(-t / 0.07) * std::min(1.0, t / 0.002) *
                       std::min(1.0, (0.2 - t) / 0.02);
    }
}

}  // namespace

Sound MakeFightSong(int k)
{
    Sound out{"FIGHT" + std::to_string(k) + ".WAV", kSongRate, {}};
    genlib::Seeded rng = genlib::Seeded::FromName(out.file);
    const int tonic = kTonic[k - 1];
    // Twelve bars exactly: 24 beats.
    size_t n = size_t(genlib::RoundHalfAway(kBars * 2 * kBeat * kSongRate));
    Signal s(n, 0.0);
    for (const Note& note : Melody(tonic, rng)) AddBrass(s, note, 1.0);
    for (int bar = 0; bar < kBars; ++bar) {
        double t = bar * 2 * kBeat;
        int root = DegreeNote(tonic - 24, kChordRoot[bar]);
        AddTuba(s, t, root, 0.9);
        AddTuba(s, t + kBeat, root + 7, 0.9);
        AddBassDrum(s, t, 0.8);
        AddSnare(s, t + kEighth, 0.3, rng);
        AddSnare(s, t + kBeat + kEighth, 0.3, rng);
    }
    out.samples = ToPcm(s, -1.0);
    return out;
}

}  // namespace synthgen
