// Share modes of the files and folders opened by handle, kept as Win32
// keeps them: an open is refused when what it asks to do is not allowed by
// an earlier open's share mode, or what an earlier open does is not allowed
// by its own. Kept on the host file itself, so opens in other processes
// count too.
#pragma once

#include "plat/wintypes.h"

namespace plat {

// Marks the open file description of fd (opened just now) with what its
// open may do (access: GENERIC_READ, GENERIC_WRITE, DELETE) and what it
// lets others do (share: FILE_SHARE_READ, _WRITE, _DELETE), and checks it
// against every other open of the same file or folder. False, with
// ERROR_SHARING_VIOLATION and the marks taken off, when the two clash. The
// marks last as long as the description and go with it, however the
// process ends. An open without data access (attributes only) takes no part
// and is always let through.
bool ClaimShare(int fd, DWORD access, DWORD share);

// The share mode an OpenFile or _lopen style asks for with its OF_SHARE_*
// bits; the compatibility mode shares reads and writes.
DWORD ShareOfStyle(unsigned style);

}  // namespace plat
