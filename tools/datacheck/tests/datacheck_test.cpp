/*
 * Tests the checklist on a temporary copy of the generated data directory. The fixture can patch
 * bytes in place or truncate files, then collects the numbers of the failing items. The undamaged
 * copy must fail nothing, and each damage case must fail exactly its listed items.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "checks.h"

namespace fs = std::filesystem;

namespace {

// A copy of the generated directory that each case damages in one way.
class Damaged : public ::testing::Test {
public:
    void SetUp() override
    {
        // The process id keeps separate test processes off each other's copies, and remove_all
        // clears a copy left behind by an aborted run.
        dir_ = fs::temp_directory_path() / ("datacheck_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(GENERATED_DATA_DIR, dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Opening with in|out keeps the existing contents, so patching never truncates the file.
    void Patch(const std::string& file, size_t at, std::string bytes)
    {
        std::fstream f(dir_ / file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(at));
        f.write(bytes.data(), std::streamsize(bytes.size()));
    }
    void Truncate(const std::string& file, size_t size) { fs::resize_file(dir_ / file, size); }

    // The items that fail.
    std::vector<int> Failing()
    {
        std::vector<int> failing;
        for (const auto& r : datacheck::RunChecklist(dir_.string()))
            if (r.outcome == datacheck::Outcome::kFail) failing.push_back(r.item);
        return failing;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(Damaged, TheGeneratedDirectoryPasses)
{
    EXPECT_EQ(Failing(), std::vector<int>{});
}

TEST_F(Damaged, EachFaultIsCaughtByItsItem)
{
    // The setting offset is the 25-byte length of its prefix, so '1' lands just after "48". The
    // palette byte is 54 header bytes plus 4 per entry, so 454. The centre mark is 1078 bytes plus
    // 239 rows of 1280 bytes plus 640.
    const struct {
        const char* what;
        std::function<void(Damaged&)> damage;
        std::vector<int> failing;
    } cases[] = {
        {"a stray file", [](Damaged& d) { std::ofstream(d.dir_ / "season.bin") << "x"; }, {1}},
        {"a renamed file", [](Damaged& d) { fs::rename(d.dir_ / "pal.bmp", d.dir_ / "PAL.BMP"); }, {1}},
        {"a wrong setting", [](Damaged& d) { d.Patch("redavira.ini", std::string("[Windows]\nMain=0 0 640 48").size(), "1"); }, {1, 2}},
        {"a coach byte out of range", [](Damaged& d) { d.Patch("ROOKIE.CPF", 70, std::string(1, '\x0B')); }, {1, 16}},
        {"a palette entry", [](Damaged& d) { d.Patch("field.bmp", 54 + 4 * 100, "\x01"); }, {1, 26}},
        {"the centre mark", [](Damaged& d) { d.Patch("field1.bmp", 1078 + 239 * 1280 + 640, "\x20"); }, {1, 27}},
        {"a cut wave", [](Damaged& d) { d.Truncate("swhis.wav", 1000); }, {1, 28}},
        {"a font face name", [](Damaged& d) {
             std::ifstream in(d.dir_ / "fdlg.fon", std::ios::binary);
             std::string all((std::istreambuf_iterator<char>(in)), {});
             // rfind picks the last occurrence, and both names are 13 bytes long, so no later byte
             // moves.
             d.Patch("fdlg.fon", all.rfind("LiquidCrystal"), "LiquidKrystal");
         }, {1, 29}},
        {"a lost frame", [](Damaged& d) { d.Truncate("redavira.avi", 700000); }, {1, 31}},
    };
    for (const auto& c : cases) {
        // Calling SetUp again gives each case a fresh copy. The fixture's own SetUp and TearDown
        // still wrap the whole test.
        SetUp();
        c.damage(*this);
        // Streaming c.what names the failing case in the message.
        EXPECT_EQ(Failing(), c.failing) << c.what;
        TearDown();
    }
}
