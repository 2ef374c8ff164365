// datagen <directory>: writes the default data directory.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "datagen.h"
#include "plat/kernel.h"
#include "plat/platform.h"

int main(int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 when the directory cannot be used or a step fails, 0 when
    // every step succeeds.
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen <directory>\n");
        return 2;
    }
    // Set before PlatInit so the platform layer starts with it already in the environment.
    setenv("PLATFORM_BACKEND", "headless", 1);
    PlatInit();
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    // The steps write by relative name, so the directory must be current before RunSteps.
    if (ec || !SetCurrentDirectory(argv[1])) {
        std::fprintf(stderr, "datagen: cannot use directory %s\n", argv[1]);
        return 1;
    }
    return datagen::RunSteps(argv[1]) ? 0 : 1;
}
