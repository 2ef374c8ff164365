// The real window's conversion of the 8-bit screen to 32-bit colour, timed:
// a benchmark calls it after each frame, as the window converts the screen
// before it shows it, and reports the mean time of one conversion.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "gdi/gdi_internal.h"

class TimedConversion {
   public:
    void operator()()
    {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(argb_.Convert(plat::gdi::TheScreen()));
        converting_ += std::chrono::steady_clock::now() - start;
        ++conversions_;
    }
    // As the benchmark's "conversion_us" counter.
    void Report(benchmark::State& bench) const
    {
        bench.counters["conversion_us"] = std::chrono::duration<double, std::micro>(converting_).count() /
                                          double(std::max<int64_t>(conversions_, 1));
    }

   private:
    plat::gdi::ArgbScreen argb_;
    std::chrono::steady_clock::duration converting_{};
    int64_t conversions_ = 0;
};
