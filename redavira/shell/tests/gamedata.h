// The generated data directory, copied once per test program into a folder of
// its own so the tests may change options and settings freely.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gamedriver.h"
#include "plat/headless.h"

// The settings file as the copy was prepared; the program keeps choices
// such as the control room's panels in it, so every test starts from this.
inline std::string& PreparedSettings()
{
    static std::string text;
    return text;
}

inline const std::string& TestDataDir()
{
    static const std::string dir = [] {
        std::string path = Headless::ScratchFolder("redavira-game");
        if (!gamedriver::PrepareDataDir(GAME_DATA_DIR, path, 1)) return std::string();
        std::ifstream in(path + "/redavira.ini", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        PreparedSettings() = text.str();
        return path;
    }();
    return dir;
}

// Puts back the settings an earlier test in this program stored.
inline bool RestoreTestSettings()
{
    if (TestDataDir().empty()) return false;
    std::ofstream out(TestDataDir() + "/redavira.ini", std::ios::binary | std::ios::trunc);
    out << PreparedSettings();
    return bool(out);
}

inline std::string TestDataFile(const char* name)
{
    return TestDataDir() + "/" + name;
}
