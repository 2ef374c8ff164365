// Share modes kept as locks of open file descriptions (OFD locks) in a
// share file of the platform's own for each file, named after the file's
// device and inode in a folder of the user's in /dev/shm. Each open takes a
// description of the share file of its own and read-locks one byte for each
// thing it does (read, write, delete) and each thing it refuses to others;
// then it looks for another description's lock on the bytes that clash with
// them. The system drops the locks when the description is closed or its
// process ends, however it ends. As the look follows the marking, two
// clashing opens made at the same moment may both be refused, never both
// let through.
//
// The marks are not kept on the file itself: another program's lock there
// (a record lock, another description's lock, over the whole file or a
// range) would stand in the marks' way or be taken for one. A share file is
// locked by the platform alone.
#include "kernel/share.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/path.h"
#include "plat/kernel.h"

namespace plat {

namespace {

enum ShareMark { kReads, kWrites, kDeletes, kRefusesReads, kRefusesWrites, kRefusesDeletes, kShareMarks };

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

bool SameInode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the share file open as fd is still the one its name gives: a
// share file nobody claims is taken away, and a claim made on one taken
// away would be seen by no later open.
bool StillNamed(int fd, const std::string& path)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && SameInode(open, named);
}

// Takes the share file away when no open claims anything in it, so the
// folder does not keep a file for every file ever opened. Only a
// description that can lock all of it may: none then holds a mark, and a
// claim made meanwhile finds its file gone and starts again.
void TakeAwayIfUnclaimed(const std::string& path)
{
    const int probe = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (probe < 0) return;
    if (LockCall(probe, F_OFD_SETLK, F_WRLCK, 0, kShareMarks) == 0 && StillNamed(probe, path))
        ::unlink(path.c_str());
    ::close(probe);
}

void SayNotKept(const char* why, int error)
{
    static std::atomic<bool> said{false};
    if (said.exchange(true)) return;
    char line[256];
    std::snprintf(line, sizeof line, "Share modes are not kept: %s (%s); every open is let through\r\n", why,
                  std::strerror(error));
    OutputDebugString(line);
}

// The user's folder of share files, made when missing; empty when it cannot
// be had as a folder of the user's own that no one else may change. The
// first look in a process takes away the share files that a process ended
// by a kill left behind.
std::string ShareFolder()
{
    struct stat st;
    const char* base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    const std::string folder = std::string(base) + "/plat-shares-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SayNotKept("no folder for the share files", errno);
        return {};
    }
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077)) {
        SayNotKept("the share files' folder is not the user's own", EACCES);
        return {};
    }
    static std::once_flag swept;
    std::call_once(swept, [&folder] {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.') names.emplace_back(e->d_name);
            ::closedir(d);
        }
        for (const auto& name : names) TakeAwayIfUnclaimed(folder + "/" + name);
    });
    return folder;
}

// The lock calls' answers of a file system that keeps no locks.
bool KeepsNoLocks(int error)
{
    return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP;
}

}  // namespace

ShareClaim::ShareClaim(ShareClaim&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_))
{
    other.fd_ = -1;
}

ShareClaim& ShareClaim::operator=(ShareClaim&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

void ShareClaim::Release()
{
    if (fd_ < 0) return;
    // The marks go with the description: at once, unless a child process
    // made by fork still shares it.
    ::close(fd_);
    fd_ = -1;
    TakeAwayIfUnclaimed(path_);
    path_.clear();
}

bool ClaimShare(int fd, DWORD access, DWORD share, ShareClaim& claim)
{
    claim.Release();
    if (!(access & (GENERIC_READ | GENERIC_WRITE | DELETE))) return true;
    const bool marks[kShareMarks] = {
        (access & GENERIC_READ) != 0, (access & GENERIC_WRITE) != 0, (access & DELETE) != 0,
        !(share & FILE_SHARE_READ),   !(share & FILE_SHARE_WRITE),   !(share & FILE_SHARE_DELETE),
    };
    struct stat file;
    if (::fstat(fd, &file) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    // A share file taken away between its open and the marks (the last
    // claim of another open going) is met again only as often as such a
    // moment comes; past a bound the open is refused, never let through
    // unchecked.
    constexpr int kTries = 64;
    int held = -1;
    std::string path;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (attempt) ::sched_yield();
        const std::string folder = ShareFolder();
        if (folder.empty()) return true;
        char name[64];
        std::snprintf(name, sizeof name, "/%llx-%llx", (unsigned long long)file.st_dev,
                      (unsigned long long)file.st_ino);
        path = folder + name;
        const int s = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (s < 0) {
            if (errno == ENOENT) continue;  // the folder itself was taken away
            if (errno == EMFILE || errno == ENFILE || errno == ENOMEM) {
                SetLastError(ErrorFromErrno(errno));
                return false;
            }
            SayNotKept("a share file cannot be opened", errno);
            return true;
        }
        int failure = 0;
        for (int m = 0; m < kShareMarks && !failure; ++m)
            if (marks[m] && LockCall(s, F_OFD_SETLK, F_RDLCK, m, 1) != 0) failure = errno;
        if (!failure && StillNamed(s, path)) {
            held = s;
            break;
        }
        ::close(s);
        if (failure == EAGAIN || failure == EACCES || !failure) continue;
        if (KeepsNoLocks(failure)) {
            SayNotKept("the share files' folder keeps no locks", failure);
            return true;
        }
        SetLastError(ErrorFromErrno(failure));
        return false;
    }
    if (held < 0) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    ShareClaim taken;
    taken.fd_ = held;
    taken.path_ = path;
    for (int m = 0; m < kShareMarks; ++m) {
        if (!marks[m]) continue;
        short found = F_UNLCK;
        if (LockCall(held, F_OFD_GETLK, F_WRLCK, Clashing(m), 1, &found) != 0) {
            SetLastError(ErrorFromErrno(errno));
            return false;
        }
        if (found != F_UNLCK) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
    }
    claim = std::move(taken);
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
