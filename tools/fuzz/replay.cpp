// Replays files through a fuzz target without libFuzzer: each argument is a
// file, a directory (all its files) or a directory with a name pattern
// ("dir/*.TDF", case ignored). A missing file or an empty pattern fails, so
// a seed set that went away does not pass unnoticed.
#include <fnmatch.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

bool Collect(const std::string& arg, std::vector<fs::path>& files)
{
    fs::path path(arg);
    std::error_code ec;
    if (arg.find('*') != std::string::npos) {
        const std::string pattern = path.filename().string();
        size_t before = files.size();
        for (const auto& e : fs::directory_iterator(path.parent_path(), ec))
            if (e.is_regular_file() &&
                fnmatch(pattern.c_str(), e.path().filename().c_str(), FNM_CASEFOLD) == 0)
                files.push_back(e.path());
        return files.size() > before;
    }
    if (fs::is_directory(path, ec)) {
        for (const auto& e : fs::directory_iterator(path, ec))
            if (e.is_regular_file()) files.push_back(e.path());
        return true;
    }
    if (!fs::is_regular_file(path, ec)) return false;
    files.push_back(path);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!Collect(argv[i], files)) {
            std::fprintf(stderr, "replay: nothing found for %s\n", argv[i]);
            return 1;
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu files\n", files.size());
    return 0;
}
