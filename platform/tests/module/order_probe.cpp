// Links TESTMOD2 (and so TESTMOD) at build time and prints around PlatInit;
// the attach and detach lines show where the platform ran them.
#include <cstdio>
#include <cstdlib>

#include "plat/platform.h"
#include "testmod.h"

int main()
{
    setenv("PLATFORM_BACKEND", "headless", 1);
    setenv("TESTMOD_ECHO", "1", 1);
    std::puts("main");
    std::fflush(stdout);
    PlatInit();
    std::printf("running %d\n", TestMod2Twice(21));
    std::fflush(stdout);
    return 0;
}
