#include "plat/kernel.h"

namespace {
DWORD lastError = 0;
}

extern "C" {

DWORD GetLastError(void)
{
    return lastError;
}

void SetLastError(DWORD code)
{
    lastError = code;
}

}  // extern "C"
