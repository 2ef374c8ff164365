#include <cstdio>
#include <string>

int RunFlow(const std::string&, long, unsigned long long, std::FILE*)
{
    std::fprintf(stderr, "realism: --flow is not available in this build\n");
    return 2;
}
