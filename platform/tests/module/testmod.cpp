#include "testmod.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/module_table.h"

namespace {
int counter = 0;
}

extern "C" {

int TestModAdd(int a, int b)
{
    return a + b;
}

int TestModCount(void)
{
    return ++counter;
}

int TestModHidden(void)
{
    return 7;
}

void TestModEvent(const char* line)
{
    std::string text = std::string(line) + (plat::LayerUp() ? "" : " before PlatInit") + "\n";
    OutputDebugString(text.c_str());
    if (std::getenv("TESTMOD_ECHO")) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
}

BOOL TestModEntry(HINSTANCE, DWORD reason, LPVOID)
{
    TestModEvent(reason == DLL_PROCESS_ATTACH ? "attach TESTMOD" : "detach TESTMOD");
    return TRUE;
}

}  // extern "C"
