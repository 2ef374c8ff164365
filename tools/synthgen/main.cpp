// synthgen <directory>: writes the sixteen wave files.
#include <cstdio>
#include <string>

#include "bytes.h"
#include "synth.h"
#include "writers.h"

int main(int argc, char** argv)
{
    // Only the output directory is accepted; any other argument count exits with code 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: synthgen <directory>\n");
        return 2;
    }
    bool ok = true;
    // The write comes before `&& ok`, so one failure doesn't skip later files, and any failure
    // exits 1.
    for (const synthgen::Sound& s : synthgen::MakeAllSounds())
        ok = genlib::WriteWholeFile(std::string(argv[1]) + "/" + s.file, genlib::WaveFile(s.rate, s.samples)) && ok;
    return ok ? 0 : 1;
}
