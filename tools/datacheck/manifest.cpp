// datamanifest <directory>: writes MANIFEST.sha256, the SHA-256 of every
// other file of the directory in byte order of their names, in the form
// "sha256sum -c" reads.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bytes.h"
#include "sha256.h"

namespace fs = std::filesystem;

// Lists the regular files of the directory, leaving out MANIFEST.sha256 itself so a rerun never
// hashes its own earlier output, and sorts the names with std::sort. It hashes each file in 64 KiB
// reads; the loop condition also takes the final short read, whose length shows only in gcount.
// Each line is the hex digest, two spaces, then the name. A listing error, a read error or a
// failed write exits 1, and a wrong argument count exits 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: datamanifest <directory>\n");
        return 2;
    }
    fs::path dir = argv[1];
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().filename() != "MANIFEST.sha256") names.push_back(e.path().filename().string());
    if (ec) {
        std::fprintf(stderr, "datamanifest: cannot list %s\n", argv[1]);
        return 1;
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) {
        std::ifstream in(dir / name, std::ios::binary);
        genlib::Sha256 h;
        char buf[65536];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) h.Add(buf, size_t(in.gcount()));
        if (in.bad()) {
            std::fprintf(stderr, "datamanifest: cannot read %s\n", name.c_str());
            return 1;
        }
        text += h.FinishHex() + "  " + name + "\n";
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    return genlib::WriteWholeFile((dir / "MANIFEST.sha256").string(), bytes) ? 0 : 1;
}
