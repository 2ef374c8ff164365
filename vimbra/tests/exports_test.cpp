// The export table: every export answers by its name and by its fixed ordinal.
#include <gtest/gtest.h>

#include <cstdio>

#include "vimbra/vimbra32.h"

namespace {

TEST(Exports, EveryDefEntryResolvesByNameAndOrdinal)
{
    HMODULE module = LoadLibrary("VIMBRA32.DLL");
    ASSERT_NE(module, nullptr);
    FILE* def = plat_fopen(VIMBRA_DEF_PATH, "r");
    ASSERT_NE(def, nullptr);
    char line[256];
    int count = 0;
    while (std::fgets(line, sizeof line, def)) {
        char name[64];
        int ordinal;
        if (std::sscanf(line, " %63[A-Za-z0-9_] @%d", name, &ordinal) != 2) continue;
        FARPROC byName = GetProcAddress(module, name);
        EXPECT_NE(byName, nullptr) << name;
        EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(ordinal)), byName) << name;
        ++count;
    }
    std::fclose(def);
    EXPECT_GE(count, 117);  // the animation exports add to these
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
