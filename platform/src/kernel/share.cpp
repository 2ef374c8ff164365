// Share modes kept as byte-range locks of the open file description (OFD
// locks), far past any file's end: six regions, one for each thing an open
// may do (read, write, delete) and one for each it may refuse to others.
// An open marks the regions of what it does and what it refuses, then looks
// for another description's mark in the regions that clash with them. The
// system keeps the locks per description, in this process and across
// processes alike, and drops them when the description is closed or its
// process ends, however it ends. As the look follows the marking, two
// clashing opens made at the same moment may both be refused, never both
// let through.
#include "kernel/share.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "plat/kernel.h"

namespace plat {

namespace {

enum ShareMark { kReads, kWrites, kDeletes, kRefusesReads, kRefusesWrites, kRefusesDeletes, kShareMarks };

// Each region is wide enough for a mark of its own for every open.
constexpr off_t kMarkBase = off_t(1) << 62;
constexpr off_t kMarkRegion = off_t(1) << 32;

off_t MarkAt(int mark)
{
    return kMarkBase + mark * kMarkRegion;
}

// The mark that clashes with a mark: doing a thing with refusing it.
int Clashing(int mark)
{
    return (mark + kShareMarks / 2) % kShareMarks;
}

int LockCall(int fd, int command, short type, off_t start, off_t length, short* found = nullptr)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    const int result = ::fcntl(fd, command, &lock);
    if (found) *found = lock.l_type;
    return result;
}

void DropMarks(int fd)
{
    LockCall(fd, F_OFD_SETLK, F_UNLCK, kMarkBase, kShareMarks * kMarkRegion);
}

// A read lock may be taken only through a description that reads: one
// that only writes marks with write locks, which no two descriptions may
// hold on the same byte, so each gets a place of its own in the region.
off_t NextOwnPlace()
{
    static std::atomic<uint64_t> count{0};
    uint64_t x = uint64_t(::getpid()) * 0x9E3779B97F4A7C15u + (++count) * 0xBF58476D1CE4E5B9u;
    x ^= x >> 31;
    return 1 + off_t(x % uint64_t(kMarkRegion - 1));
}

}  // namespace

bool ClaimShare(int fd, DWORD access, DWORD share)
{
    if (!(access & (GENERIC_READ | GENERIC_WRITE | DELETE))) return true;
    const bool marks[kShareMarks] = {
        (access & GENERIC_READ) != 0, (access & GENERIC_WRITE) != 0, (access & DELETE) != 0,
        !(share & FILE_SHARE_READ),   !(share & FILE_SHARE_WRITE),   !(share & FILE_SHARE_DELETE),
    };
    const bool writeOnly = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY;
    const short type = writeOnly ? F_WRLCK : F_RDLCK;
    for (int attempt = 0;; ++attempt) {
        const off_t place = writeOnly ? NextOwnPlace() : 0;
        int failure = 0;
        for (int m = 0; m < kShareMarks && !failure; ++m)
            if (marks[m] && LockCall(fd, F_OFD_SETLK, type, MarkAt(m) + place, 1) != 0) failure = errno;
        if (!failure) break;
        DropMarks(fd);
        // Another writer's place, by chance: another try. A file system
        // that keeps no locks enforces nothing.
        if ((failure == EAGAIN || failure == EACCES) && attempt < 16) continue;
        return true;
    }
    for (int m = 0; m < kShareMarks; ++m) {
        short found = F_UNLCK;
        if (!marks[m] || LockCall(fd, F_OFD_GETLK, F_WRLCK, MarkAt(Clashing(m)), kMarkRegion, &found) != 0 ||
            found == F_UNLCK)
            continue;
        DropMarks(fd);
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    return true;
}

DWORD ShareOfStyle(unsigned style)
{
    switch (style & 0x70) {
        case OF_SHARE_EXCLUSIVE:
            return 0;
        case OF_SHARE_DENY_WRITE:
            return FILE_SHARE_READ;
        case OF_SHARE_DENY_READ:
            return FILE_SHARE_WRITE;
        default:
            return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

}  // namespace plat
