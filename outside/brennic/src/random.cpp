/*
 * Pcg32 and ScriptedRandom produce raw 32-bit values, and Rng turns them into uniform, integer and
 * normal numbers and pass/fail tests, using queued forced outcomes first.
 */
#include "random.h"

#include <cmath>

namespace brennic {

void Pcg32::Seed(uint64_t seed, uint64_t stream)
{
    state_ = 0;
    // The increment is forced odd, and the state is stepped, seeded, then stepped again.
    inc_ = stream | 1u;
    Next();
    state_ += seed;
    Next();
}

uint32_t Pcg32::Next()
{
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    // Output comes from the old state: an xorshift of its high bits, rotated by its top five bits.
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Rng::Int(int lo, int hi)
{
    // An empty or reversed range returns lo.
    if (hi <= lo) return lo;
    int n = hi - lo + 1;
    int k = static_cast<int>(Uniform() * n);
    return lo + (k >= n ? n - 1 : k);
}

double Rng::Normal(double sigma)
{
    // Box-Muller; u1 is kept away from 0 so the log stays finite.
    double u1 = Uniform();
    double u2 = Uniform();
    if (u1 < 1e-12) u1 = 1e-12;
    return sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

bool Rng::Test(Chance kind, double p)
{
    auto& q = forced_[static_cast<int>(kind)];
    if (!q.empty()) {
        bool v = q.front();
        q.pop_front();
        return v;
    }
    return Uniform() < p;
}

uint32_t ScriptedRandom::Next()
{
    // Pushed values come out in push order, and a pushed 0 makes Uniform return 0.
    if (queue_.empty()) return fallback_.Next();
    uint32_t v = queue_.front();
    queue_.pop_front();
    return v;
}

}  // namespace brennic
