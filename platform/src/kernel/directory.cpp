// The current directory: set once at start from -D, read by everything that
// resolves a name.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "kernel/path.h"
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
    std::string path = plat::ResolvePath(name, false);
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (chdir(path.c_str()) != 0) {
        SetLastError(plat::ErrorFromErrno(errno) == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND
                                                                         : plat::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

}  // extern "C"
