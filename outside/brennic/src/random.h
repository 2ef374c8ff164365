// The engine's random numbers: one generator per game, drawn in a fixed order,
// so the same seed and the same inputs replay a game exactly.
#pragma once

#include <cstdint>
#include <deque>

namespace brennic {

class IRandom {
public:
    virtual ~IRandom() = default;
    virtual uint32_t Next() = 0;
};

// PCG32 (XSH RR), 64-bit state, fixed odd increment.
class Pcg32 final : public IRandom {
public:
    explicit Pcg32(uint64_t seed = 0, uint64_t stream = 0x2545F4914F6CDD1DULL) { Seed(seed, stream); }
    void Seed(uint64_t seed, uint64_t stream = 0x2545F4914F6CDD1DULL);
    uint32_t Next() override;

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

// The chance tests the simulation makes. Tests can force the outcome of the
// next test of one kind without knowing how many other draws come first.
enum class Chance {
    Generic,
    Tackle,
    Fumble,
    Catch,
    Interception,
    Deflection,
    Juke,
    Shed,
    KickBlock,
    FairCatch,
    KickCatch,
    Recovery,
    CleanPickup,
    Exchange, // snaps, hand-offs and pitches going wrong
    Scramble,
    ThrowAway,
    Count
};

// Uniform and normal numbers over an IRandom, with per-kind forced outcomes.
class Rng {
public:
    explicit Rng(IRandom* source) : src_(source) {}
    void SetSource(IRandom* source) { src_ = source; }
    IRandom* Source() const { return src_; }

    // u in [0, 1): (x >> 8) * 2^-24.
    double Uniform() { return static_cast<double>(src_->Next() >> 8) * (1.0 / 16777216.0); }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi); // inclusive
    double Normal(double sigma = 1.0);
    // A success test: u < p. A forced outcome of that kind is used first
    // (and consumes no draw).
    bool Test(Chance kind, double p);

    void Force(Chance kind, bool outcome) { forced_[static_cast<int>(kind)].push_back(outcome); }
    void ClearForced()
    {
        for (auto& q : forced_) q.clear();
    }

private:
    IRandom* src_;
    std::deque<bool> forced_[static_cast<int>(Chance::Count)];
};

// A queue of raw values for tests; falls back to a PCG32 when empty.
class ScriptedRandom final : public IRandom {
public:
    explicit ScriptedRandom(uint64_t seed = 1) : fallback_(seed) {}
    void Push(uint32_t v) { queue_.push_back(v); }
    void ForceTrue() { Push(0); }
    void ForceFalse() { Push(0xFFFFFFFFu); }
    uint32_t Next() override;

private:
    std::deque<uint32_t> queue_;
    Pcg32 fallback_;
};

}  // namespace brennic
