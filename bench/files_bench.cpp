// The cost of opening and closing a data file by name, as the game opens its
// playbooks, team files and sounds: CreateFile, plat_fopen and mmioOpen,
// each with the share mode it keeps, and a second process holding the file
// open all along (as another copy on other data would hold its own files).
// FILES_BENCH_DIR names the folder the file is made in (a scratch folder in
// /tmp by default).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "plat/crt.h"
#include "plat/kernel.h"
#include "plat/mmsystem.h"

namespace {

namespace fs = std::filesystem;

// A 16 KB file (a playbook's size) in a folder of its own.
struct DataFile {
    DataFile()
    {
        const char* given = std::getenv("FILES_BENCH_DIR");
        folder = given && *given ? fs::path(given)
                                 : fs::temp_directory_path() / ("files_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        path = (folder / "SPREAD.PBK").string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        for (int i = 0; i < 16384; ++i) std::fputc(i & 0xff, f);
        std::fclose(f);
    }
    ~DataFile()
    {
        fs::remove(path);
        if (!std::getenv("FILES_BENCH_DIR")) fs::remove(folder);
    }
    fs::path folder;
    std::string path;
};

const DataFile& File()
{
    static DataFile file;
    return file;
}

void BM_CreateFileOpenClose(benchmark::State& state)
{
    const char* path = File().path.c_str();
    for (auto _ : state) {
        HANDLE h = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) state.SkipWithError("CreateFile failed");
        CloseHandle(h);
    }
}
BENCHMARK(BM_CreateFileOpenClose);

void BM_FopenClose(benchmark::State& state)
{
    const char* path = File().path.c_str();
    for (auto _ : state) {
        std::FILE* f = plat_fopen(path, "rb");
        if (!f) {
            state.SkipWithError("plat_fopen failed");
            break;
        }
        std::fclose(f);
    }
}
BENCHMARK(BM_FopenClose);

void BM_MmioOpenClose(benchmark::State& state)
{
    std::string path = File().path;
    for (auto _ : state) {
        HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READ);
        if (!h) {
            state.SkipWithError("mmioOpen failed");
            break;
        }
        mmioClose(h, 0);
    }
}
BENCHMARK(BM_MmioOpenClose);

// The three again while another process holds the file open for reading
// (sharing reads and writes), so each open meets another's claim.
void BM_OpenCloseBesideAnotherProcess(benchmark::State& state)
{
    const char* path = File().path.c_str();
    int ready[2], stop[2];
    if (::pipe(ready) != 0 || ::pipe(stop) != 0) return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(stop[1]);
        HANDLE h = CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
        const char held = h != INVALID_HANDLE_VALUE ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) std::_Exit(1);
        char c;
        while (::read(stop[0], &c, 1) > 0) {
        }
        std::_Exit(0);
    }
    ::close(stop[0]);
    char held = 'n';
    if (::read(ready[0], &held, 1) != 1 || held != 'y') state.SkipWithError("no holder");
    for (auto _ : state) {
        HANDLE h = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) state.SkipWithError("CreateFile failed");
        CloseHandle(h);
        std::FILE* f = plat_fopen(path, "rb");
        if (f) std::fclose(f);
    }
    ::close(stop[1]);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}
BENCHMARK(BM_OpenCloseBesideAnotherProcess);

}  // namespace
