/*
 * Checks the platform C runtime layer: plat_rand sequences and how a test override or the
 * PLATFORM_SEED environment variable replaces the seed given to plat_srand, plat_time and
 * plat_localtime on the virtual clock, and the plat_find directory search. Search tests run in a
 * ScratchDir fixture and collect every match through List, which calls findfirst, findnext and
 * findclose in the order they require.
 */
#include "plat/crt.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "plat/headless.h"
#include "plat/mmsystem.h"
#include "scratch.h"

namespace {

std::vector<int> Draw(int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(plat_rand());
    return out;
}

// Clears the seed override on leaving scope, even when an ASSERT returns early, so the override
// does not leak into later tests.
struct SeedGuard {
    ~SeedGuard() { Headless::ClearSeed(); }
};

TEST(PlatRand, SequencesAfterSrand)
{
    struct Case {
        unsigned seed;
        std::vector<int> values;
    } cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {42, {175, 400, 17869, 30056, 16083}},
    };
    for (const auto& c : cases) {
        plat_srand(c.seed);
        EXPECT_EQ(Draw(5), c.values) << c.seed;
    }
}

TEST(PlatRand, StartsAsIfSeededWithOne)
{
    EXPECT_EQ(Draw(2), (std::vector<int>{41, 18467}));
    for (int v : Draw(1000)) ASSERT_TRUE(v >= 0 && v <= PLAT_RAND_MAX);
}

TEST(PlatRand, SeedOverrideAppliesToLaterSrandAndSurvivesReset)
{
    SeedGuard guard;
    Headless::SetSeed(42);
    // The seed passed here is ignored in favour of the override, so the draws match the seed-42
    // row of the first test.
    plat_srand(unsigned(plat_time(nullptr)));
    EXPECT_EQ(Draw(3), (std::vector<int>{175, 400, 17869}));
    // Reset restarts the clock but keeps the override; only ClearSeed drops it.
    Headless::Reset();
    plat_srand(7);
    EXPECT_EQ(Draw(1), std::vector<int>{175});
    Headless::ClearSeed();
    plat_srand(1);
    EXPECT_EQ(Draw(1), std::vector<int>{41});
}

TEST(PlatRand, EnvironmentSeedStandsForEverySrandUnlessMalformed)
{
    // Only a plain decimal that fits is taken; a trailing letter, a sign, an empty value or an
    // over-long number is ignored, and the seed passed to plat_srand stands.
    struct Case {
        const char* value;
        std::vector<int> values;  // after plat_srand(1)
    } cases[] = {
        {"42", {175, 400, 17869}}, {"4x2", {41, 18467, 6334}},         {"-42", {41, 18467, 6334}},
        {"", {41, 18467, 6334}},   {"99999999999", {41, 18467, 6334}},
    };
    for (const auto& c : cases) {
        setenv("PLATFORM_SEED", c.value, 1);
        plat_srand(1);
        EXPECT_EQ(Draw(3), c.values) << '"' << c.value << '"';
    }
    // A test's own seed still comes first.
    SeedGuard guard;
    setenv("PLATFORM_SEED", "42", 1);
    Headless::SetSeed(1);
    plat_srand(7);
    EXPECT_EQ(Draw(1), std::vector<int>{41});
    unsetenv("PLATFORM_SEED");
}

TEST(PlatTime, HeadlessStartsAtItsFixedMomentAndFollowsTheVirtualClock)
{
    time_t t = 0;
    EXPECT_EQ(plat_time(&t), time_t(842101200));
    EXPECT_EQ(t, time_t(842101200));
    // 61999 milliseconds add 61 whole seconds; the fraction is dropped.
    Headless::Advance(61999);
    t = plat_time(nullptr);
    EXPECT_EQ(t, time_t(842101200 + 61));
    const struct tm* tm = plat_localtime(&t);
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->tm_year, 96);
    EXPECT_EQ(tm->tm_mon, 8);
    EXPECT_EQ(tm->tm_mday, 7);
    EXPECT_EQ(tm->tm_hour, 13);
    EXPECT_EQ(tm->tm_min, 1);
    EXPECT_EQ(tm->tm_sec, 1);
    EXPECT_EQ(tm->tm_wday, 6);
    EXPECT_EQ(plat_localtime(nullptr), nullptr);
}

using Find = ScratchDir;

std::vector<std::string> List(const char* pattern)
{
    std::vector<std::string> names;
    plat_finddata_t data;
    intptr_t h = plat_findfirst(pattern, &data);
    // -1 means no match at all; otherwise data already holds the first entry, which is why the
    // loop below is a do-while.
    if (h == -1) return names;
    do names.push_back(data.name);
    while (plat_findnext(h, &data) == 0);
    EXPECT_EQ(plat_findclose(h), 0);
    return names;
}

// Matching ignores case, but results are sorted by bytes, so upper-case names come first; *.* also
// matches names without a dot, and a directory part may use either separator in any case.
TEST_F(Find, PatternsMatchWithoutCaseInByteOrder)
{
    for (const char* name : {"b.TDF", "c.tdf", "A.tdf", "Z.tdf", "a.cpf", "ab.cpf", "notes", "x.tdf.bak"})
        Put(name, "");
    std::filesystem::create_directories("Teams");
    Put("Teams/west.TDF", "12345");
    using V = std::vector<std::string>;
    struct Case {
        const char* pattern;
        V names;
    } cases[] = {
        {"*.tdf", {"A.tdf", "Z.tdf", "b.TDF", "c.tdf"}},
        {"*.TDF", {"A.tdf", "Z.tdf", "b.TDF", "c.tdf"}},
        {"?.cpf", {"a.cpf"}},
        {"a*", {"A.tdf", "a.cpf", "ab.cpf"}},
        {"*.*", {"A.tdf", "Teams", "Z.tdf", "a.cpf", "ab.cpf", "b.TDF", "c.tdf", "notes", "x.tdf.bak"}},
        {"teams\\*.tdf", {"west.TDF"}},
        {"TEAMS/W*", {"west.TDF"}},
        {"*.pbk", {}},
        {"nodir\\*.tdf", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(List(c.pattern), c.names) << c.pattern;
}

TEST_F(Find, EntriesCarrySizeAndKind)
{
    std::filesystem::create_directories("Sub");
    Put("Sub/f.bin", "12345");
    plat_finddata_t data;
    intptr_t h = plat_findfirst("sub\\F.BIN", &data);
    ASSERT_NE(h, -1);
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(data.attrib & PLAT_A_SUBDIR, 0u);
    // Once exhausted, findnext keeps returning -1; after close, both close and next reject the
    // handle.
    EXPECT_EQ(plat_findnext(h, &data), -1);
    EXPECT_EQ(plat_findnext(h, &data), -1);
    EXPECT_EQ(plat_findclose(h), 0);
    EXPECT_EQ(plat_findclose(h), -1);
    EXPECT_EQ(plat_findnext(h, &data), -1);

    h = plat_findfirst("s*", &data);
    ASSERT_NE(h, -1);
    EXPECT_STREQ(data.name, "Sub");
    EXPECT_NE(data.attrib & PLAT_A_SUBDIR, 0u);
    plat_findclose(h);

    errno = 0;
    EXPECT_EQ(plat_findfirst("*.none", &data), -1);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
