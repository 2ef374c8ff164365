#include <gtest/gtest.h>

#include <string>

#include "plat/headless.h"
#include "plat/kernel.h"

namespace {

// However much a long headless run writes, the debug text keeps its last
// whole lines within the fixed amount, the newest intact.
TEST(DebugOutput, KeepsTheLastWholeLinesWithinAFixedAmount)
{
    Headless::ClearDebugText();
    const std::string pad(50, '.');
    int n = 0;
    for (size_t written = 0; written < 5 * Headless::kDebugTextKept; ++n) {
        const std::string line = "line " + std::to_string(n) + pad + "\r\n";
        OutputDebugString(line.c_str());
        written += line.size();
        if (n % 10007 == 0) {
            const std::string text = Headless::DebugText();
            ASSERT_LE(text.size(), Headless::kDebugTextKept);
            ASSERT_EQ(text.rfind("line " + std::to_string(n) + pad + "\r\n"), text.size() - line.size());
        }
    }
    const std::string text = Headless::DebugText();
    EXPECT_LE(text.size(), Headless::kDebugTextKept);
    EXPECT_GT(text.size(), Headless::kDebugTextKept - 100);
    EXPECT_EQ(text.rfind("line ", 0), 0u) << "starts on a whole line";
    EXPECT_EQ(text.find("line 0."), std::string::npos);
    EXPECT_NE(text.find("line " + std::to_string(n - 1) + "."), std::string::npos);
    // Text without line ends is kept only as far as it fits.
    OutputDebugString(std::string(3 * Headless::kDebugTextKept, 'x').c_str());
    EXPECT_LE(Headless::DebugText().size(), Headless::kDebugTextKept);
    Headless::ClearDebugText();
    EXPECT_EQ(Headless::DebugText(), "");
}

}  // namespace
