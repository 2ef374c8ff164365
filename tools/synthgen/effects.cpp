// The game's effects: grunts (a glottal source through three formant
// resonators), pad hits (filtered noise on a falling thump) and referee
// whistles (a pea whistle's rattling carrier with breath).
#include <algorithm>
#include <cstdlib>

#include "detmath.h"
#include "synth.h"

namespace synthgen {

namespace {

using genlib::Exp;
using genlib::kPi;

// Every effect is made at this rate, and MakeEffect stores the rate in the Sound.
constexpr int kEffectRate = 22050;

// Two-pole resonator with unity gain at zero frequency.
class Resonator {
   public:
    // r = exp(-pi·bandwidth/rate) sets the decay, b and c place the resonance at hz, and a = 1-b-c
    // makes a constant input settle at its own value. For an 80 Hz bandwidth, r is about 0.989.
    Resonator(double hz, double bandwidth, int rate)
    {
        double r = Exp(-kPi * bandwidth / rate);
        b_ = 2.0 * r * genlib::CosTurn(genlib::PhaseStep(hz, rate));
        c_ = -r * r;
        a_ = 1.0 - b_ - c_;
    }
    double operator()(double x)
    {
        double y = a_ * x + b_ * y1_ + c_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

   private:
    // y1_ and y2_ hold the last two outputs and start at zero.
    double a_, b_, c_, y1_ = 0, y2_ = 0;
};

class LowPass {
   public:
    // A one-pole low-pass: each call moves y_ toward x by the fraction a_.
    LowPass(double hz, int rate) : a_(1.0 - Exp(-2.0 * kPi * hz / rate)) {}
    double operator()(double x) { return y_ += a_ * (x - y_); }

   private:
    double a_, y_ = 0;
};

// Linear attack, hold, linear release ending `tail` seconds before the end.
double Envelope(double t, double attack, double releaseFrom, double release)
{
    // Example for a 350 ms grunt: full gain from 15 ms, then a release from 220 ms that reaches
    // zero at 340 ms. The max holds the gain at zero after that.
    double g = attack > 0 && t < attack ? t / attack : 1.0;
    if (t > releaseFrom) g *= std::max(0.0, 1.0 - (t - releaseFrom) / release);
    return g;
}

// One period of the glottal flow: a raised-cosine opening, a quicker
// closing, then the closed phase.
double GlottalFlow(double p)
{
    // p is the phase within one period, from 0 to 1. The flow rises from 0 to 1 over the first 40
    // percent, falls back to 0 by 56 percent, then stays at 0.
    constexpr double open = 0.40, close = 0.16;
    if (p < open) return 0.5 * (1.0 - genlib::Cos(kPi * p / open));
    if (p < open + close) return genlib::Cos(kPi * (p - open) / (2.0 * close));
    return 0.0;
}

struct Grunt {
    int ms;
    double f0From, f0To, jitter;
    double formants[3], bandwidths[3];
};

Signal MakeGrunt(const Grunt& g, genlib::Seeded& rng)
{
    size_t n = SamplesIn(g.ms, kEffectRate);
    double length = double(g.ms) / 1000.0;
    Resonator r1(g.formants[0], g.bandwidths[0], kEffectRate),
        r2(g.formants[1], g.bandwidths[1], kEffectRate), r3(g.formants[2], g.bandwidths[2], kEffectRate);
    const double breath = genlib::DbToGain(-24.0);
    Signal s(n);
    double phase = 0, flowBefore = 0, jitter = 1.0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kEffectRate;
        // The pitch glides linearly from f0From to f0To over the sound's length. When jitter is
        // set, it is scaled by a factor redrawn at the start of each period.
        double f0 = (g.f0From + (g.f0To - g.f0From) * t / length) * jitter;
        phase += f0 / kEffectRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            if (g.jitter > 0) jitter = 1.0 + g.jitter * rng.Signed();
        }
        double flow = GlottalFlow(phase);
        // The lips radiate the flow's change; breath rides on it.
        double source = (flow - flowBefore) * 8.0 + breath * rng.Signed();
        flowBefore = flow;
        // The three resonators in series shape the source by the formants and bandwidths.
        double voiced = r3(r2(r1(source)));
        s[i] = voiced * Envelope(t, 0.015, length - 0.13, 0.12);
    }
    return s;
}

struct PadHit {
    int ms;
    double cutoff, thumpFrom, thumpTo;
    bool crack;
};

Signal MakePadHit(const PadHit& h, genlib::Seeded& rng)
{
    size_t n = SamplesIn(h.ms, kEffectRate);
    double length = double(h.ms) / 1000.0;
    // The thump's pitch glides while the noise and thump decay with 25 ms and 60 ms time
    // constants. A 1 ms ramp softens the start.
    LowPass body(h.cutoff, kEffectRate), crackLow(2000.0, kEffectRate);
    Signal s(n);
    uint32_t phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kEffectRate;
        double onset = std::min(1.0, t / 0.001);
        double noise = body(rng.Signed()) * 2.5 * Exp(-t / 0.025);
        double hz = h.thumpFrom + (h.thumpTo - h.thumpFrom) * t / length;
        phase += genlib::PhaseStep(hz, kEffectRate);
        double thump = genlib::SinTurn(phase) * Exp(-t / 0.060);
        double v = noise + thump;
        if (h.crack) {
            // A 6 ms burst with its lows taken out: the plastic's snap.
            double x = rng.Signed();
            // Subtracting a 2 kHz low-pass leaves only the highs. This noise is drawn every
            // sample, even after the 6 ms burst.
            double high = x - crackLow(x);
            if (t < 0.006) v += 1.2 * high * (1.0 - t / 0.006);
        }
        // Ends at silence so the mixer's cut is clean.
        s[i] = v * onset * std::min(1.0, (length - t) / 0.010);
    }
    return s;
}

struct Whistle {
    int ms;
    double carrier, fallHz;
};

Signal MakeWhistle(const Whistle& w, genlib::Seeded& rng)
{
    size_t n = SamplesIn(w.ms, kEffectRate);
    double length = double(w.ms) / 1000.0;
    Resonator band(3000.0, 1000.0, kEffectRate);
    const double breath = genlib::DbToGain(-20.0);
    Signal s(n);
    uint32_t phase = 0, rattle = 0;
    // A 38 Hz wobble moves the pitch by up to 180 Hz and the level by up to 30 percent.
    const uint32_t rattleStep = genlib::PhaseStep(38.0, kEffectRate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kEffectRate;
        rattle += rattleStep;
        double lfo = genlib::SinTurn(rattle);
        // In the last 200 ms the pitch falls linearly by up to fallHz. Only the long whistle has a
        // nonzero fall.
        double fall = t > length - 0.2 ? w.fallHz * (t - (length - 0.2)) / 0.2 : 0.0;
        double hz = w.carrier - fall + 180.0 * lfo;
        phase += genlib::PhaseStep(hz, kEffectRate);
        // 2*phase wraps in 32 bits, which adds the second harmonic at a tenth of the level.
        double tone = genlib::SinTurn(phase) + 0.1 * genlib::SinTurn(2 * phase);
        double amp = 1.0 + 0.3 * lfo;
        // The band-passed noise is scaled to sit 20 dB under the tone.
        double air = band(rng.Signed()) * 6.0 * breath;
        s[i] = (tone * amp + air) * Envelope(t, 0.010, length - 0.040, 0.040);
    }
    return s;
}

}  // namespace

Sound MakeEffect(const std::string& file)
{
    // The generator is seeded from the file name, so each sound comes out identical on every run.
    genlib::Seeded rng = genlib::Seeded::FromName(file);
    Sound out{file, kEffectRate, {}};
    static const Grunt grunts[] = {
        {350, 118, 92, 0.0, {600, 1000, 2500}, {80, 100, 150}},
        {300, 140, 105, 0.0, {750, 1200, 2600}, {80, 100, 150}},
        {450, 100, 80, 0.03, {550, 900, 2400}, {80, 100, 150}},
    };
    if (file.rfind("grunt0", 0) == 0) {
        // The digit after "grunt0" picks the preset: "grunt02.wav" gives k = 1.
        int k = file[6] - '1';
        out.samples = ToPcm(MakeGrunt(grunts[k], rng), -3.0);
    } else if (file == "padhit01.wav") {
        out.samples = ToPcm(MakePadHit({220, 1800, 85, 60, false}, rng), -2.0);
    } else if (file == "padhit02.wav") {
        out.samples = ToPcm(MakePadHit({180, 2600, 110, 110, true}, rng), -2.0);
    } else if (file == "swhis.wav") {
        out.samples = ToPcm(MakeWhistle({350, 2900, 0}, rng), -3.0);
    } else if (file == "mwhis.wav") {
        out.samples = ToPcm(MakeWhistle({700, 2800, 0}, rng), -3.0);
    } else if (file == "lwhis.wav") {
        out.samples = ToPcm(MakeWhistle({1200, 2750, 60}, rng), -3.0);
    } else {
        std::abort();  // only the names above are ever asked for
    }
    return out;
}

size_t SamplesIn(int milliseconds, int rate)
{
    // Rounds to the nearest sample: 350 ms at 22050 Hz is 7717.5 samples, which gives 7718.
    return (size_t(milliseconds) * size_t(rate) + 500) / 1000;
}

std::vector<int16_t> ToPcm(const Signal& s, double peakDb)
{
    double peak = 0;
    for (double v : s) peak = std::max(peak, v < 0 ? -v : v);
    // A single gain places the signal's largest magnitude at peakDb relative to full scale. A
    // silent signal gets gain 0 and stays all zeros.
    double gain = peak > 0 ? 32767.0 * genlib::DbToGain(peakDb) / peak : 0.0;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Rounding and then clamping keeps every sample within the 16-bit range.
        long v = genlib::RoundHalfAway(s[i] * gain);
        out[i] = int16_t(std::clamp(v, -32768L, 32767L));
    }
    return out;
}

std::vector<Sound> MakeAllSounds()
{
    std::vector<Sound> all;
    // The eight fight songs come first, then the effects in the listed order.
    for (int k = 1; k <= 8; ++k) all.push_back(MakeFightSong(k));
    for (const char* f : {"grunt01.wav", "grunt02.wav", "grunt03.wav", "lwhis.wav", "mwhis.wav",
                          "padhit01.wav", "padhit02.wav", "swhis.wav"})
        all.push_back(MakeEffect(f));
    return all;
}

}  // namespace synthgen
