// The export table: every export answers by its name and by its fixed ordinal.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "vimbra/vimbra32.h"

namespace {

TEST(Exports, EveryDefEntryResolvesByNameAndOrdinal)
{
    HMODULE module = LoadLibrary("VIMBRA32.DLL");
    ASSERT_NE(module, nullptr);
    std::ifstream def(VIMBRA_DEF_PATH);
    ASSERT_TRUE(def.good());
    std::string line;
    int count = 0;
    while (std::getline(def, line)) {
        char name[64];
        int ordinal;
        if (std::sscanf(line.c_str(), " %63[A-Za-z0-9_] @%d", name, &ordinal) != 2) continue;
        FARPROC byName = GetProcAddress(module, name);
        EXPECT_NE(byName, nullptr) << name;
        EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(ordinal)), byName) << name;
        ++count;
    }
    EXPECT_EQ(count, 117);
    // A few bound by ordinal, checked against the functions themselves.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCE(31))),
              reinterpret_cast<void*>(&ChecksumDIB));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCE(155))),
              reinterpret_cast<void*>(&PaintSceneStretchPlus));
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(3)), nullptr);
    FreeLibrary(module);
}

TEST(Exports, VersionIsFourPointZeroZeroPointZeroOne)
{
    char text[32];
    EXPECT_EQ(AnimVersionString(text), 7);
    EXPECT_STREQ(text, "4.00.01");
    EXPECT_EQ(AnimVersion(), 400);
    EXPECT_EQ(AnimRevision(), 1);
}

}  // namespace
