/*
 * Computes sine from a 4097-entry table that is filled once by power series and read with linear
 * interpolation on a 32-bit phase. Exp uses range reduction, and Crc32 is the byte hash. Sin and
 * Cos first turn radians into a phase and then read the same table, so all of them use one set of
 * values.
 */
#include "detmath.h"

#include <array>

namespace genlib {

namespace {

// sin(x) for |x| <= pi/4 and cos(x) likewise, by their series; enough terms
// that the table is exact to the last few bits of a double.
double SeriesSin(double x)
{
    double term = x, sum = x, x2 = x * x;
    for (int n = 1; n < 12; ++n) {
        // Each term is the previous one times -x²/((2n)(2n+1)), giving x - x³/3! + x⁵/5! and so
        // on, with 11 terms after x.
        term = -term * x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double SeriesCos(double x)
{
    double term = 1.0, sum = 1.0, x2 = x * x;
    for (int n = 1; n < 12; ++n) {
        term = -term * x2 / double((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

constexpr int kTableSize = 4096;

const std::array<double, kTableSize + 1>& Table()
{
    static const std::array<double, kTableSize + 1> table = [] {
        std::array<double, kTableSize + 1> t{};
        // Each quarter is computed from the series nearest to it, then the
        // rest of the turn by symmetry, so the table is exactly odd and
        // periodic.
        constexpr int q = kTableSize / 4;
        for (int i = 0; i <= q; ++i) {
            double a = 2.0 * kPi * double(i) / kTableSize;
            // With q = 1024, sine is used directly up to i = 512 (an eighth of a turn). Beyond
            // that, cos of the complement is used, so each series argument stays within pi/4.
            t[size_t(i)] = i <= q / 2 ? SeriesSin(a) : SeriesCos(kPi / 2 - a);
        }
        // The second quarter mirrors the first (t[1024+j] = t[1024-j]), and the second half is the
        // first negated. Entry 4096 exists so that interpolation from i = 4095 has a right
        // neighbour.
        for (int i = q + 1; i <= 2 * q; ++i) t[size_t(i)] = t[size_t(2 * q - i)];
        for (int i = 2 * q + 1; i <= kTableSize; ++i) t[size_t(i)] = -t[size_t(i - 2 * q)];
        return t;
    }();
    return table;
}

}  // namespace

double SinTurn(uint32_t phase)
{
    const auto& t = Table();
    // The top 12 bits pick the entry and the low 20 bits give the fraction. For example, phase
    // 0x40000000 gives i = 1024 and frac = 0, which reads t[1024] = sin(pi/2).
    uint32_t i = phase >> 20;
    double frac = double(phase & 0xFFFFF) / double(1u << 20);
    return t[i] + (t[i + 1] - t[i]) * frac;
}

static uint32_t TurnOf(double radians)
{
    double turns = radians / (2.0 * kPi);
    // Truncation and then a step down for negative values gives the floor. For example, -0.25
    // turns gives whole = -1 and fraction 0.75, which is phase 0xC0000000.
    double whole = double(long(turns));
    if (turns < whole) whole -= 1.0;
    return uint32_t(uint64_t((turns - whole) * 4294967296.0));
}

double Sin(double radians)
{
    return SinTurn(TurnOf(radians));
}

double Cos(double radians)
{
    return CosTurn(TurnOf(radians));
}

uint32_t PhaseStep(double hz, int rate)
{
    // The step is hz/rate turns per sample, scaled to 2^32. For example, 1000 Hz at 8000 gives
    // 0x20000000, an eighth of a turn per sample.
    return uint32_t(uint64_t(hz / double(rate) * 4294967296.0));
}

double Exp(double x)
{
    constexpr double kLn2 = 0.69314718055994530942;
    // Inputs below -700 give 0, and inputs above 700 are clamped to 700.
    if (x < -700) return 0.0;
    if (x > 700) x = 700;
    // x is written as k·ln2 + r with |r| <= ln2/2. The series of e^r is summed, then scaled by 2^k
    // one doubling or halving at a time.
    long k = RoundHalfAway(x / kLn2);
    double r = x - double(k) * kLn2;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n < 20; ++n) {
        term = term * r / double(n);
        sum += term;
    }
    for (; k > 0; --k) sum *= 2.0;
    for (; k < 0; ++k) sum *= 0.5;
    return sum;
}

double DbToGain(double db)
{
    constexpr double kLn10 = 2.30258509299404568402;
    return Exp(db / 20.0 * kLn10);
}

uint32_t Crc32(const void* data, size_t size)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Each of the 256 byte values is run through 8 reflected shift steps.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // The register starts at all ones and is inverted at the end, as CRC-32 is defined.
    uint32_t crc = 0xFFFFFFFFu;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace genlib
