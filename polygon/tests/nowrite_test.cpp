/*
 * Runs 200000 random 128-byte inputs through the shared fuzz case; the fixed seed makes a failing
 * case number repeat.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fuzzcase.h"

namespace {

TEST(FillConvexPoly, NeverWritesOutsideThePicture)
{
    std::mt19937 gen(20240601);
    std::vector<uint8_t> bytes(128);
    for (int iter = 0; iter < 200000; ++iter) {
        for (auto& b : bytes) b = uint8_t(gen());
        ASSERT_TRUE(RunFuzzCase(bytes.data(), bytes.size())) << "case " << iter;
    }
}

}  // namespace
