// A data directory of N catalogue teams for the season tests, with the
// messages the season code reports recorded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "season.h"
#include "seasonenv.h"
#include "weather.h"

namespace seasontest {

// Shared by every test through inline linkage; SetUp clears it and Record appends to it.
inline std::vector<std::string> messages;

inline void Record(const char* caption, const char* text)
{
    // Joins caption and text with "|", so tests can match the caption as a prefix.
    messages.push_back(std::string(caption) + "|" + text);
}

// Writes "teams.inf" with n teams "Team k"; team 2 lists no playbook.
inline void WriteTeamsInf(const std::filesystem::path& dir, int n)
{
    std::ofstream out(dir / "teams.inf");
    out << "[Teams]\n";
    for (int k = 0; k < n; ++k) {
        // For k = 3 this writes "3=Team 3,Setup 3,TEAM3.TDF,COACH3.CPF,BOOK3.PBK".
        out << k << "=Team " << k << ",Setup " << k << ",TEAM" << k << ".TDF,COACH" << k << ".CPF";
        if (k != 2) out << ",BOOK" << k << ".PBK";
        out << "\n";
    }
}

class SeasonFixture : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // The process id and test name make each test's folder its own, and remove_all drops
        // anything a failed run left behind.
        dir_ = std::filesystem::temp_directory_path() /
               ("season_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        SetSeasonDataDir(dir_.c_str());
        SetSeasonMessageSink(Record);
        messages.clear();
        // Weeks and meetings are reset to 8 and 1 so values a test set do not carry into the next.
        SetSeasonWeeks(8);
        SetMaxMeetings(1);
    }
    void TearDown() override
    {
        FreeSeasonData();
        SetSeasonMessageSink(nullptr);
        SetSeasonDataDir(nullptr);
        std::filesystem::remove_all(dir_);
        // Run after FreeSeasonData, so any block still live was not freed by the season code.
        EXPECT_TRUE(Headless::LiveBlocks().empty());
    }
    void WriteTeams(int n) const { WriteTeamsInf(dir_, n); }
    static const int16_t* Weather()
    {
        const int16_t* table = LoadWeatherTable();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(table, nullptr);
        return table;
    }
    std::vector<char> ReadFile(const char* name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        // A missing file reads as an empty vector.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const char* name, const std::vector<char>& bytes) const
    {
        // The temporary stream truncates and rewrites the whole file, then closes when the
        // statement ends.
        std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::filesystem::path dir_;
};

}  // namespace seasontest
