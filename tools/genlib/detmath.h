// Arithmetic that gives the same bits on every machine: the generators use
// these in place of the maths library, whose last bits may differ between
// library versions. Only IEEE +, -, *, / and sqrt are used underneath.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace genlib {

inline constexpr double kPi = 3.14159265358979323846;

// Sine of a phase given as a fraction of a full turn in 32 bits
// (0x40000000 = a quarter turn), from a 4096-entry table with linear
// interpolation.
double SinTurn(uint32_t phase);
inline double CosTurn(uint32_t phase)
{
    return SinTurn(phase + 0x40000000u);
}
// Sine and cosine of an angle in radians, through the same table.
double Sin(double radians);
double Cos(double radians);
// Phase step for a frequency at a sample rate.
uint32_t PhaseStep(double hz, int rate);

double Exp(double x);
// Amplitude of a level in decibels (0 dB = 1).
double DbToGain(double db);

// Round half away from zero.
inline long RoundHalfAway(double v)
{
    return v < 0 ? -long(-v + 0.5) : long(v + 0.5);
}

// CRC-32 (the zip polynomial) of bytes.
uint32_t Crc32(const void* data, size_t size);
inline uint32_t Crc32(std::string_view s)
{
    return Crc32(s.data(), s.size());
}

// Seeded xorshift32; seeds come from names, never from the clock.
class Seeded {
public:
    explicit Seeded(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    static Seeded FromName(std::string_view name) { return Seeded(Crc32(name)); }
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in lo..hi inclusive.
    int Between(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }
    // Uniform in [0, 1).
    double Unit() { return double(Next() >> 8) / double(1u << 24); }
    // Uniform in [-1, 1).
    double Signed() { return 2.0 * Unit() - 1.0; }

private:
    uint32_t state_;
};

}  // namespace genlib
