// The last error, per thread as callers expect of it.
#include "backend/backend.h"
#include "plat/kernel.h"

namespace {

thread_local DWORD lastError = 0;

const bool errorRegistered = (plat::RegisterResetHook([] { lastError = 0; }), true);

}  // namespace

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
