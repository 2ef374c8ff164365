#include <cstdlib>

#include "testmod.h"

extern "C" {

int TestMod2Twice(int a)
{
    return TestModAdd(a, a);
}

// Refuses to attach while TESTMOD2_REFUSE is set.
BOOL TestMod2Entry(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH && std::getenv("TESTMOD2_REFUSE")) {
        TestModEvent("attach TESTMOD2 refused");
        return FALSE;
    }
    TestModEvent(reason == DLL_PROCESS_ATTACH ? "attach TESTMOD2" : "detach TESTMOD2");
    return TRUE;
}

}  // extern "C"
