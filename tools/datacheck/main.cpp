// datacheck <directory>: runs the checklist on a generated data directory;
// exit status 1 when any item fails.
#include <cstdio>
#include <cstdlib>

#include "checks.h"
#include "plat/platform.h"

// Requires exactly one directory argument and exits 2 otherwise. It selects the headless platform
// backend through the environment before PlatInit, because the checklist needs an initialised
// platform. It then prints one line per item, with that item's faults indented beneath it, and
// exits 1 if any item failed.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: datacheck <directory>\n");
        return 2;
    }
    setenv("PLATFORM_BACKEND", "headless", 1);
    PlatInit();
    int failed = 0;
    for (const datacheck::ItemResult& r : datacheck::RunChecklist(argv[1])) {
        const char* word = r.outcome == datacheck::Outcome::kPass   ? "pass"
                           : r.outcome == datacheck::Outcome::kFail ? "FAIL"
                                                                    : "skip";
        std::printf("%-4s %2d %s\n", word, r.item, r.title);
        for (const std::string& fault : r.faults) std::printf("        %s\n", fault.c_str());
        failed += r.outcome == datacheck::Outcome::kFail;
    }
    return failed ? 1 : 0;
}
