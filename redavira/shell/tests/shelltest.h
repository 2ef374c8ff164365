// A data directory of its own for each test, with the settings file the test
// writes, and the shell's settings read from it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "mainwnd.h"
#include "plat/crt.h"
#include "plat/headless.h"
#include "shell.h"

// The title's demo as the screen shown while it lives (what the demo does
// holds only then), in a test with no main window: the screen stack holds
// the demo alone, and is emptied again at the end. The screen messages the
// stack posts to the missing main window are dropped.
class DemoOnScreen {
   public:
    DemoOnScreen()
    {
        ShowScreen(SCREEN_DEMO, SCREEN_PUSH);
        DropScreenMessages();
    }
    ~DemoOnScreen()
    {
        if (DemoPlays()) ShowScreen(-1, SCREEN_POP);
        DropScreenMessages();
    }
    DemoOnScreen(const DemoOnScreen&) = delete;
    DemoOnScreen& operator=(const DemoOnScreen&) = delete;

   private:
    static void DropScreenMessages()
    {
        MSG m;
        while (PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) {
        }
    }
};

class ShellDirTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        char cwd[1024] = {};
        GetCurrentDirectory(sizeof cwd, cwd);
        cwd_ = cwd;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("shell_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        SetCurrentDirectory(cwd_.c_str());
        std::filesystem::remove_all(dir_);
    }
    std::string Dir() const { return dir_.string(); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        FILE* f = plat_fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string ReadFile(const std::string& name) const
    {
        std::string out;
        FILE* f = plat_fopen(Path(name).c_str(), "rb");
        if (!f) return out;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
        return out;
    }
    // The command line names this directory and the settings are read from it.
    void UseSettings(const std::string& ini)
    {
        if (!ini.empty()) WriteFile("redavira.ini", ini);
        ASSERT_EQ(ParseCommandLine(("-D" + Dir()).c_str()), 1);
        ReadIniSettings();
    }

    std::string cwd_;
    std::filesystem::path dir_;
};
