#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "loadseasoncase.h"
#include "seasonenv.h"

namespace {

// A data directory of 12 catalogue teams with a built season, made once.
const std::filesystem::path& DataDir()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("season_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::ofstream out(d / "teams.inf");
        out << "[Teams]\n";
        for (int k = 0; k < 12; ++k) out << k << "=Team " << k << ",Setup,T" << k << ".TDF,C.CPF,B.PBK\n";
        out.close();
        SetSeasonDataDir(d.c_str());
        SetSeasonMessageSink([](const char*, const char*) {});
        BuildSeasonTeams();
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path file = DataDir() / SEASON_FILE;
    auto write = [&file](const uint8_t* bytes, size_t n) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), std::streamsize(n));
    };
    if (!seasontest::RunLoadSeasonCase(data, size, write)) abort();
    return 0;
}
