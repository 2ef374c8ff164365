#include <cstdio>

#include "plat/platform.h"

int main(int argc, char** argv)
{
    if (!PlatInit()) return 1;
    std::fprintf(stderr, "redavira: the game screens are not built yet\n");
    return 0;
}
