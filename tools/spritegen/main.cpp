// spritegen <directory>: writes CHUNK1.MEN and STARS.MEN there.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plat/platform.h"
#include "spritegen.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: spritegen <directory>\n");
        return 2;
    }
    // The headless backend is chosen before PlatInit, so the tool runs without a display.
    setenv("PLATFORM_BACKEND", "headless", 1);
    PlatInit();
    const std::string dir = argv[1];
    std::string error;
    std::vector<spritegen::Coded> chunk, stars;
    // Both sets are built before anything is written. The first failure stops the run with its
    // message in error.
    if (!spritegen::MakeChunk(chunk, error) || !spritegen::MakeStars(stars, error)) {
        std::fprintf(stderr, "spritegen: %s\n", error.c_str());
        return 1;
    }
    // Each file goes into the given directory. Usage errors exit with 2 and other failures with 1.
    for (auto& [name, seqs] : {std::pair{"/CHUNK1.MEN", &chunk}, std::pair{"/STARS.MEN", &stars}})
        if (!spritegen::WriteMultiAnim(dir + name, *seqs)) {
            std::fprintf(stderr, "spritegen: cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
    return 0;
}
