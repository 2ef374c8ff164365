// The generated data directory, copied once per test program into a folder of
// its own so the tests may change options and settings freely.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "gamedriver.h"

inline const std::string& TestDataDir()
{
    static const std::string dir = [] {
        std::string path = testing::TempDir() + "redavira-game-" + std::to_string(getpid());
        if (!gamedriver::PrepareDataDir(GAME_DATA_DIR, path, 1)) path.clear();
        return path;
    }();
    return dir;
}

inline std::string TestDataFile(const char* name)
{
    return TestDataDir() + "/" + name;
}
