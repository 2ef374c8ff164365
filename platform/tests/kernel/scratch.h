// A fresh directory made current for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Relative file names in each test land in that test's own empty directory.
class ScratchDir : public ::testing::Test {
   protected:
    void SetUp() override
    {
        std::string templ = (std::filesystem::temp_directory_path() / "plat-kernel-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place and creates the directory; a null return fails the
        // test.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        // Leaving the scratch directory first means remove_all never deletes the current
        // directory.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }

    // Fixtures are made and inspected directly, not through the calls under test.
    static void Put(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps "\r\n" bytes exactly as given.
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string Get(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool Has(const std::string& name) { return std::filesystem::exists(name); }

    std::filesystem::path dir_, old_;
};
