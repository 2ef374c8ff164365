/*
 * Loads a DLL and reads its module-definition file, checking that each exported name resolves and
 * that its ordinal gives the same address, then that the number of such entries matches the count
 * given for that module.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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
    size_t count = 0;
    for (std::string line; std::getline(def, line);) {
        char name[128];
        int ordinal = 0;
        // Lines not shaped as name @ ordinal are skipped; the width of 127 leaves room for the
        // terminator in the 128-byte name buffer.
        if (std::sscanf(line.c_str(), " %127[A-Za-z0-9_] @ %d", name, &ordinal) != 2) continue;
        FARPROC byName = GetProcAddress(lib, name);
        FARPROC byOrdinal = GetProcAddress(lib, MAKEINTRESOURCE(ordinal));
        EXPECT_NE(byName, nullptr) << name;
        EXPECT_EQ(byName, byOrdinal) << name;
        ++count;
    }
    EXPECT_EQ(count, expected);
    FreeLibrary(lib);
}

TEST(Exports, FieldByNameAndOrdinal) { CheckExports("FIELD.DLL", "../field.def", 64); }

TEST(Exports, Dravo32ByNameAndOrdinal) { CheckExports("DRAVO32.DLL", "../../polygon/dravo32.def", 5); }

}  // namespace
