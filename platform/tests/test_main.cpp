// The main of every test program: the platform comes up headless and each
// test starts from a reset platform.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plat/headless.h"
#include "plat/platform.h"

namespace {
class ResetEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Headless::Reset(); }
};
}  // namespace

int main(int argc, char** argv)
{
    setenv("PLATFORM_BACKEND", "headless", 1);
    PlatInit();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
    return RUN_ALL_TESTS();
}
