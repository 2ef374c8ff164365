// Share modes of the files and folders opened by name, kept as Win32
// keeps them: an open is refused when what it asks to do is not allowed by
// an earlier open's share mode, or what an earlier open does is not allowed
// by its own. Kept outside the file, in a share file of the platform's own,
// so opens in other processes count too and no other program's locks on
// the file can take the place of the platform's marks.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

#include "plat/wintypes.h"

namespace plat {

// What one open holds against the others of its file: its marks, kept in
// the process's table and in the share file of the file's device, dropped
// when the claim goes, or when its process ends, however it ends. An empty
// claim holds nothing. A claim a child process made by fork inherited is
// its parent's: letting it go in the child drops nothing.
class ShareClaim {
   public:
    ShareClaim() = default;
    ~ShareClaim() { Release(); }
    ShareClaim(ShareClaim&& other) noexcept;
    ShareClaim& operator=(ShareClaim&& other) noexcept;
    ShareClaim(const ShareClaim&) = delete;
    ShareClaim& operator=(const ShareClaim&) = delete;

    void Release();

   private:
    friend bool ClaimShare(int fd, DWORD access, DWORD share, ShareClaim& claim, const struct stat* known);
    unsigned generation_ = 0;  // the process's share table it was made in
    dev_t device_ = 0;
    ino_t inode_ = 0;
    uint8_t marks_ = 0;  // none: an empty claim
};

// Claims for the file or folder open as fd (opened just now) what its open
// may do (access: GENERIC_READ, GENERIC_WRITE, DELETE) and what it lets
// others do (share: FILE_SHARE_READ, _WRITE, _DELETE), and checks it
// against every other open of the same file or folder, in this process or
// another. False, with ERROR_SHARING_VIOLATION and nothing claimed, when the
// two clash. An open without data access (attributes only) takes no part
// and is always let through. known: the descriptor's fstat, when the caller
// has it already.
bool ClaimShare(int fd, DWORD access, DWORD share, ShareClaim& claim, const struct stat* known = nullptr);

// The share mode an OpenFile, _lopen or mmioOpen style asks for with its
// OF_SHARE_* (MMIO_DENY*) bits; the compatibility mode shares reads and
// writes.
DWORD ShareOfStyle(unsigned style);

}  // namespace plat
