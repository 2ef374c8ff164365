// A small seeded generator for the team data: the same name gives the same
// numbers on every machine.
#pragma once

#include <cstdint>

namespace datagen {

inline uint64_t SeedOf(const char* name)
{
    uint64_t h = 1469598103934665603ull;
    for (; *name; ++name) h = (h ^ uint8_t(*name)) * 1099511628211ull;
    return h;
}

class Seeded {
public:
    explicit Seeded(uint64_t seed) : state_(seed) {}
    uint32_t Next()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
    // Uniform in lo..hi inclusive.
    int Between(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }

private:
    uint64_t state_;
};

}  // namespace datagen
