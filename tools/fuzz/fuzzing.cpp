/*
 * Provides what every fuzz target shares: a headless platform brought up once per process, a
 * per-process scratch directory that is removed at exit, input bytes written as files into it,
 * lookup of generated data files, and release of locked global blocks. Start comes first in each
 * target, and Finish clears the platform's recordings after each input.
 */
#include "fuzzing.h"

#include <unistd.h>

#include <filesystem>

#include "plat/headless.h"
#include "plat/kernel.h"
#include "plat/platform.h"

namespace fuzzing {

void Start()
{
    static const bool started = [] {
        // The backend variable is set before PlatInit runs, so that the init sees it; the lambda
        // runs only once, however often Start is called.
        setenv("PLATFORM_BACKEND", "headless", 1);
        return PlatInit() != FALSE;
    }();
    (void)started;
}

const std::string& Dir()
{
    static const std::string dir = [] {
        // In memory where there is such a place: the writers sync their files.
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
        // The process id gives each concurrently running fuzzing process its own directory.
        auto path = base / ("vosk_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        // A static copy is needed because a lambda passed to atexit cannot capture path.
        static const std::string removeAtExit = path.string();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return path.string();
    }();
    return dir;
}

std::string WriteFile(const char* name, const uint8_t* data, size_t size)
{
    std::string path = Dir() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // A zero-size input still leaves an empty file behind, so readers always find the path.
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

std::string DataFile(const char* name)
{
    const char* dir = std::getenv("VOSK_DATA_DIR");
    return std::string(dir && *dir ? dir : "build/data") + "/" + name;
}

void ReleaseBlock(void* p)
{
    if (!p) return;
    HGLOBAL h = GlobalHandle(p);
    GlobalUnlock(h);
    GlobalFree(h);
}

void Finish()
{
    Headless::Reset();
}

}  // namespace fuzzing
