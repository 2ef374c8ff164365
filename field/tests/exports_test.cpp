#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "plat/kernel.h"

namespace {

// Every entry of the export list is found by name and by its ordinal.
void CheckExports(const char* module, const char* defFile, size_t expected)
{
    HMODULE lib = LoadLibrary(module);
    ASSERT_NE(lib, nullptr) << module;
    std::ifstream def(defFile);
    ASSERT_TRUE(def) << defFile;
    const std::regex entry(R"(^\s*([A-Za-z_]\w*)\s*@\s*(\d+))");
    size_t count = 0;
    for (std::string line; std::getline(def, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, entry)) continue;
        FARPROC byName = GetProcAddress(lib, m[1].str().c_str());
        FARPROC byOrdinal = GetProcAddress(lib, MAKEINTRESOURCE(std::stoi(m[2].str())));
        EXPECT_NE(byName, nullptr) << m[1];
        EXPECT_EQ(byName, byOrdinal) << m[1];
        ++count;
    }
    EXPECT_EQ(count, expected);
    FreeLibrary(lib);
}

TEST(Exports, FieldByNameAndOrdinal) { CheckExports("FIELD.DLL", "../field.def", 56); }

TEST(Exports, Dravo32ByNameAndOrdinal) { CheckExports("DRAVO32.DLL", "../../polygon/dravo32.def", 5); }

}  // namespace
