// The entry point every benchmark program shares: the platform comes up
// headless first, so the measures never open a window or touch a device.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "plat/platform.h"

int main(int argc, char** argv)
{
    setenv("PLATFORM_BACKEND", "headless", 1);
    PlatInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
