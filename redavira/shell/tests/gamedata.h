// The generated data directory, copied once per test program into a folder of
// its own so the tests may change options and settings freely.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gamedriver.h"
#include "plat/headless.h"

inline const std::string& TestDataDir()
{
    static const std::string dir = [] {
        std::string path = Headless::ScratchFolder("redavira-game");
        if (!gamedriver::PrepareDataDir(GAME_DATA_DIR, path, 1)) path.clear();
        return path;
    }();
    return dir;
}

inline std::string TestDataFile(const char* name)
{
    return TestDataDir() + "/" + name;
}
