// The current directory: set once at start from -D, read by everything that
// resolves a name.
#include <unistd.h>

#include <cstring>

#include "plat/kernel.h"

extern "C" {

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer)
{
    char path[4096];
    if (!getcwd(path, sizeof path)) return 0;
    DWORD n = DWORD(std::strlen(path));
    if (!buffer || size <= n) return n + 1;
    std::memcpy(buffer, path, n + 1);
    return n;
}

BOOL SetCurrentDirectory(LPCSTR name)
{
    if (!name || chdir(name) != 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

}  // extern "C"
