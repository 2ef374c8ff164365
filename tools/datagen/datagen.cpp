// datagen <directory>: writes the default data directory.
#include "datagen.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "plat/kernel.h"
#include "plat/platform.h"

namespace datagen {

namespace {
std::map<std::string, StepFn>& Steps()
{
    static std::map<std::string, StepFn> steps;
    return steps;
}
}  // namespace

StepRegistration::StepRegistration(const char* name, StepFn fn)
{
    Steps()[name] = fn;
}

}  // namespace datagen

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen <directory>\n");
        return 2;
    }
    setenv("PLATFORM_BACKEND", "headless", 1);
    PlatInit();
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (ec || !SetCurrentDirectory(argv[1])) {
        std::fprintf(stderr, "datagen: cannot use directory %s\n", argv[1]);
        return 1;
    }
    for (auto& [name, fn] : datagen::Steps()) {
        if (!fn(argv[1])) {
            std::fprintf(stderr, "datagen: step %s failed\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
