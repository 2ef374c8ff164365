// Share modes kept in a table of the process's own and, for opens in other
// processes, as locks of open file descriptions (OFD locks) in a share file
// of the platform's own for each device, in a folder of the user's. Each
// file has eight bytes there, at eight times its inode number (the inode's
// top bits name the share file, so no two files of a device meet in one
// byte): one for each thing an open does (read, write, delete) and each
// thing it refuses to others. A process keeps one description of each
// share file for its life and read-locks a byte while any of its opens
// holds that mark; its own opens it checks in its table, another process's
// by looking (F_OFD_GETLK) for another description's lock on the bytes that
// clash with its marks, after setting them. So two clashing opens made at
// the same moment in two processes may both be refused, never both let
// through. The system drops the locks when the process ends, however it
// ends.
//
// A share file is never taken away: each device has one, whatever number of
// files are opened on it, so the folder holds one file for each device the
// user's programs opened files on, and no claim can meet a share file that
// is going. Nothing is ever retried, so an open is refused only by a clash.
//
// The marks are not kept on the file itself: another program's lock there
// (a record lock, another description's lock, over the whole file or a
// range) would stand in the marks' way or be taken for one. A share file is
// locked by the platform alone.
#include "kernel/share.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "kernel/path.h"
#include "plat/kernel.h"

namespace plat {

namespace {

// The order puts the marks of the usual opens, and the marks clashing with
// them, side by side, so one lock call covers them: a read sharing reads
// and writes marks bytes 1-2 and looks at 4-5.
enum ShareMark { kWrites, kReads, kRefusesDeletes, kRefusesWrites, kRefusesReads, kDeletes, kShareMarks };
constexpr int kMarkBytes = 8;
// Inode bits kept in the byte's place; the rest name the share file.
constexpr int kPlaceBits = 59;

// The marks that clash with a set of marks: doing a thing with refusing it.
uint8_t Clashing(uint8_t marks)
{
    static const int pair[kShareMarks] = {kRefusesWrites, kRefusesReads, kDeletes,
                                          kWrites,        kReads,        kRefusesDeletes};
    uint8_t out = 0;
    for (int m = 0; m < kShareMarks; ++m)
        if (marks & (1u << m)) out |= uint8_t(1u << pair[m]);
    return out;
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

// Calls lock(start, length) for each run of set bits in marks, from byte
// base; false (errno set by the call) at the first that fails.
template <typename Lock>
bool ForEachRun(uint8_t marks, off_t base, Lock lock)
{
    for (int m = 0; m < kShareMarks;) {
        if (!(marks & (1u << m))) {
            ++m;
            continue;
        }
        int end = m;
        while (end < kShareMarks && (marks & (1u << end))) ++end;
        if (!lock(base + m, off_t(end - m))) return false;
        m = end;
    }
    return true;
}

void SayNotKept(const char* why, int error)
{
    static std::atomic<bool> said{false};
    if (said.exchange(true)) return;
    char line[256];
    std::snprintf(line, sizeof line,
                  "Share modes are not kept between processes: %s (%s); each open is checked in its own "
                  "process only\r\n",
                  why, std::strerror(error));
    OutputDebugString(line);
}

// A folder only its owner, the user, may change.
bool UsersOwn(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && !(st.st_mode & 077);
}

// The user's folder of share files: in the private runtime folder the
// system gives the user when there is one (XDG_RUNTIME_DIR, the user's own,
// mode 0700), else in /dev/shm (/tmp where there is none).
std::string ShareFolderName()
{
    struct stat st;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && ::lstat(runtime, &st) == 0 && UsersOwn(st))
        return std::string(runtime) + "/plat-shares";
    const char* base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    return std::string(base) + "/plat-shares-" + std::to_string(::geteuid());
}

// One file's marks held by the process's opens, by count.
struct HeldMarks {
    int count[kShareMarks] = {};
};

struct ShareState {
    std::mutex lock;
    unsigned generation = 1;  // a new one in each child made by fork
    std::string folder;       // worked out at the first claim
    // The share file's description for each device and inode group; -1
    // where share modes are not kept between processes.
    std::map<std::pair<dev_t, uint64_t>, int> files;
    std::map<std::pair<dev_t, ino_t>, HeldMarks> held;
};

ShareState& State();

// A child made by fork starts with no claims: its parent's opens stay the
// parent's (their locks hold for the child too, being another process's),
// and the child takes descriptions of its own.
void ForgetInChild()
{
    ShareState& s = State();
    for (const auto& [key, fd] : s.files)
        if (fd >= 0) ::close(fd);
    s.files.clear();
    s.held.clear();
    s.folder.clear();
    ++s.generation;
    s.lock.unlock();
}

ShareState& State()
{
    static ShareState* state = [] {
        auto* made = new ShareState;
        ::pthread_atfork([] { State().lock.lock(); }, [] { State().lock.unlock(); }, ForgetInChild);
        return made;
    }();
    return *state;
}

// Opens the share file of a device's inode group: made in the user's
// folder, which is made when missing and used only when no one but the user
// may change it. -1 (said once) when share modes cannot be kept there; -2
// with errno when the process has no descriptor to spare.
int OpenShareFile(ShareState& s, dev_t device, uint64_t group)
{
    if (s.folder.empty()) s.folder = ShareFolderName();
    if (::mkdir(s.folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SayNotKept("no folder for the share files", errno);
        return -1;
    }
    const int dir = ::open(s.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOMEM) return -2;
        SayNotKept("the share files' folder is not a folder of the user's own", errno);
        return -1;
    }
    struct stat st;
    if (::fstat(dir, &st) != 0 || !UsersOwn(st)) {
        ::close(dir);
        SayNotKept("the share files' folder is not a folder of the user's own", EACCES);
        return -1;
    }
    // Named with a leading dot: a platform that keeps a share file for each
    // file and sweeps the folder of the unclaimed ones (an older build of
    // this one, running beside it) leaves such names alone.
    char name[64];
    std::snprintf(name, sizeof name, ".%llx.%llx", (unsigned long long)device, (unsigned long long)group);
    const int fd = ::openat(dir, name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    const int error = errno;
    ::close(dir);
    if (fd < 0) {
        errno = error;
        if (error == EMFILE || error == ENFILE || error == ENOMEM) return -2;
        SayNotKept("a share file cannot be opened", error);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        SayNotKept("a share file is not a file of the user's own", EACCES);
        return -1;
    }
    return fd;
}

// The lock calls' answers of a file system that keeps no locks.
bool KeepsNoLocks(int error)
{
    return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP;
}

// Drops the process's locks on marks no open of the file holds any more.
void Unlock(int fd, off_t base, uint8_t marks)
{
    if (fd < 0) return;
    ForEachRun(marks, base, [fd](off_t start, off_t length) {
        LockCall(fd, F_OFD_SETLK, F_UNLCK, start, length);
        return true;
    });
}

// The marks of a file whose count went from none to some (up) or from some
// to none (down).
uint8_t Count(HeldMarks& held, uint8_t marks, int by)
{
    uint8_t changed = 0;
    for (int m = 0; m < kShareMarks; ++m) {
        if (!(marks & (1u << m))) continue;
        const bool before = held.count[m] > 0;
        held.count[m] += by;
        if (before != (held.count[m] > 0)) changed |= uint8_t(1u << m);
    }
    return changed;
}

off_t MarkBase(ino_t inode)
{
    return off_t((uint64_t(inode) & ((uint64_t(1) << kPlaceBits) - 1)) * kMarkBytes);
}

}  // namespace

ShareClaim::ShareClaim(ShareClaim&& other) noexcept
    : generation_(other.generation_), device_(other.device_), inode_(other.inode_), marks_(other.marks_)
{
    other.marks_ = 0;
}

ShareClaim& ShareClaim::operator=(ShareClaim&& other) noexcept
{
    if (this != &other) {
        Release();
        generation_ = other.generation_;
        device_ = other.device_;
        inode_ = other.inode_;
        marks_ = other.marks_;
        other.marks_ = 0;
    }
    return *this;
}

void ShareClaim::Release()
{
    if (!marks_) return;
    ShareState& s = State();
    std::lock_guard guard(s.lock);
    if (generation_ == s.generation) {
        const auto held = s.held.find({device_, inode_});
        if (held != s.held.end()) {
            const uint8_t dropped = Count(held->second, marks_, -1);
            const auto file = s.files.find({device_, uint64_t(inode_) >> kPlaceBits});
            if (file != s.files.end()) Unlock(file->second, MarkBase(inode_), dropped);
            bool any = false;
            for (int count : held->second.count) any = any || count > 0;
            if (!any) s.held.erase(held);
        }
    }
    marks_ = 0;
}

bool ClaimShare(int fd, DWORD access, DWORD share, ShareClaim& claim, const struct stat* known)
{
    claim.Release();
    if (!(access & (GENERIC_READ | GENERIC_WRITE | DELETE))) return true;
    uint8_t marks = 0;
    if (access & GENERIC_READ) marks |= 1u << kReads;
    if (access & GENERIC_WRITE) marks |= 1u << kWrites;
    if (access & DELETE) marks |= 1u << kDeletes;
    if (!(share & FILE_SHARE_READ)) marks |= 1u << kRefusesReads;
    if (!(share & FILE_SHARE_WRITE)) marks |= 1u << kRefusesWrites;
    if (!(share & FILE_SHARE_DELETE)) marks |= 1u << kRefusesDeletes;
    const uint8_t clashing = Clashing(marks);
    struct stat file;
    if (known) {
        file = *known;
    } else if (::fstat(fd, &file) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }

    ShareState& s = State();
    std::lock_guard guard(s.lock);
    HeldMarks& held = s.held[{file.st_dev, file.st_ino}];
    auto drop = [&] {
        bool any = false;
        for (int count : held.count) any = any || count > 0;
        if (!any) s.held.erase({file.st_dev, file.st_ino});
    };
    // The process's own opens.
    for (int m = 0; m < kShareMarks; ++m)
        if ((clashing & (1u << m)) && held.count[m] > 0) {
            drop();
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
    // Other processes' opens: the marks first, then the look.
    const std::pair<dev_t, uint64_t> key{file.st_dev, uint64_t(file.st_ino) >> kPlaceBits};
    auto shareFile = s.files.find(key);
    if (shareFile == s.files.end()) {
        const int opened = OpenShareFile(s, file.st_dev, key.second);
        if (opened == -2) {
            SetLastError(ErrorFromErrno(errno));
            drop();
            return false;
        }
        shareFile = s.files.emplace(key, opened).first;
    }
    int& shared = shareFile->second;
    const off_t base = MarkBase(file.st_ino);
    uint8_t added = Count(held, marks, +1);
    int failure = 0;
    auto undo = [&] {
        Unlock(shared, base, Count(held, marks, -1));
        drop();
    };
    if (shared >= 0 && !ForEachRun(added, base, [&](off_t start, off_t length) {
            return LockCall(shared, F_OFD_SETLK, F_RDLCK, start, length) == 0;
        }))
        failure = errno;
    // One look over all the file's marks finds none of another process's
    // when no other process has the file open; only when it finds one are
    // the clashing marks looked at one run at a time.
    bool clash = false;
    auto look = [&](off_t start, off_t length) {
        short found = F_UNLCK;
        if (LockCall(shared, F_OFD_GETLK, F_WRLCK, start, length, &found) != 0) return false;
        clash = found != F_UNLCK;
        return !clash;
    };
    if (shared >= 0 && !failure && !look(base, kShareMarks) && !clash) failure = errno;
    if (clash && !ForEachRun(clashing, base, look) && !clash) failure = errno;
    if (failure && KeepsNoLocks(failure)) {
        // Checked in the process alone from now on.
        SayNotKept("the share files' folder keeps no locks", failure);
        ::close(shared);
        shared = -1;
        failure = 0;
    }
    if (clash || failure) {
        undo();
        SetLastError(clash ? ERROR_SHARING_VIOLATION : ErrorFromErrno(failure));
        return false;
    }
    claim.generation_ = s.generation;
    claim.device_ = file.st_dev;
    claim.inode_ = file.st_ino;
    claim.marks_ = marks;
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
