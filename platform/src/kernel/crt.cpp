// The run-time calls that must go through the platform: one process-wide
// random generator, wall time that is fixed in headless runs, and files
// opened or listed by name with the platform's name rules.
#include "plat/crt.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "kernel/path.h"
#include "kernel/share.h"
#include "plat/headless.h"

namespace {

// ---- Streams ---------------------------------------------------------------

// A stream's file and what its open holds against the others of the file,
// both let go when the stream is closed.
struct SharedStream {
    int fd;
    plat::ShareClaim claim;
};

ssize_t StreamRead(void* cookie, char* buffer, size_t size)
{
    const int fd = static_cast<SharedStream*>(cookie)->fd;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Short only on a failure, which errno tells (a full disk, say).
ssize_t StreamWrite(void* cookie, const char* buffer, size_t size)
{
    const int fd = static_cast<SharedStream*>(cookie)->fd;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            break;
        }
        done += size_t(n);
    }
    return ssize_t(done);
}

int StreamSeek(void* cookie, off64_t* at, int whence)
{
    const off_t to = ::lseek(static_cast<SharedStream*>(cookie)->fd, *at, whence);
    if (to < 0) return -1;
    *at = to;
    return 0;
}

int StreamClose(void* cookie)
{
    auto* stream = static_cast<SharedStream*>(cookie);
    const int result = ::close(stream->fd);
    const int failure = errno;
    delete stream;
    errno = failure;
    return result;
}

// ---- Random numbers ------------------------------------------------------

uint32_t randState = 1;
std::optional<unsigned int> seedOverride;

// PLATFORM_SEED=n does for a program started from outside what
// Headless::SetSeed does for a test: a run in a real window then draws what
// the same run headless draws, though the wall clock seeds it. Anything but
// a plain number is ignored.
std::optional<unsigned int> EnvironmentSeed()
{
    const char* text = std::getenv("PLATFORM_SEED");
    if (!text || *text < '0' || *text > '9') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (*end || errno || value > 0xFFFFFFFFul) return std::nullopt;
    return static_cast<unsigned int>(value);
}

// ---- Find ----------------------------------------------------------------

struct Search {
    std::vector<plat_finddata_t> entries;
    size_t next = 0;
};

struct Searches {
    std::mutex lock;
    std::map<intptr_t, Search> open;
    intptr_t nextHandle = 1;
};

Searches& TheSearches()
{
    static Searches* s = new Searches;
    return *s;
}

void Fill(plat_finddata_t& out, const std::string& dir, const char* name)
{
    std::memset(&out, 0, sizeof out);
    std::string full = dir.empty() ? name : dir + "/" + name;
    struct stat st;
    if (::stat(full.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) out.attrib |= PLAT_A_SUBDIR;
        if (::access(full.c_str(), W_OK) != 0) out.attrib |= PLAT_A_RDONLY;
        out.time_write = st.st_mtime;
        out.size = S_ISDIR(st.st_mode) ? 0 : (unsigned long)(st.st_size);
    }
    std::strncpy(out.name, name, sizeof out.name - 1);
}

const bool crtRegistered = (plat::RegisterResetHook([] { randState = 1; }), true);

}  // namespace

extern "C" {

int plat_rand(void)
{
    randState = randState * 214013u + 2531011u;
    return int((randState >> 16) & 0x7FFF);
}

void plat_srand(unsigned int seed)
{
    randState = seedOverride ? *seedOverride : EnvironmentSeed().value_or(seed);
}

time_t plat_time(time_t* out)
{
    time_t now;
    if (plat::CurrentBackend().IsHeadless()) {
        // 1996-09-07 13:00:00 UTC, moved on by the virtual clock.
        constexpr time_t kHeadlessEpoch = 842101200;
        now = kHeadlessEpoch + time_t(plat::CurrentBackend().NowMicros() / 1000000);
    } else {
        now = ::time(nullptr);
    }
    if (out) *out = now;
    return now;
}

struct tm* plat_localtime(const time_t* t)
{
    static struct tm result;
    if (!t) return nullptr;
    // Headless runs keep UTC so that a test reads the same hour on every machine.
    struct tm* ok = plat::CurrentBackend().IsHeadless() ? ::gmtime_r(t, &result) : ::localtime_r(t, &result);
    return ok ? &result : nullptr;
}

FILE* plat_fopen(const char* name, const char* mode)
{
    if (!name || !mode || !std::strchr("rwa", mode[0])) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Text and binary modes are the same here: no newline translation.
    char hostMode[4] = {mode[0], 0, 0, 0};
    if (std::strchr(mode, '+')) hostMode[1] = '+';
    std::string path = plat::ResolvePath(name, mode[0] != 'r');
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    int flags = hostMode[1] == '+' ? O_RDWR : hostMode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (hostMode[0] == 'w') flags |= O_CREAT | O_TRUNC;
    if (hostMode[0] == 'a') flags |= O_CREAT | O_APPEND;
    // Opened without waiting, and only a file: a FIFO opened for reading
    // would wait for a writer that may never come. Spawned programs get none
    // of our files.
    int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_CLOEXEC | O_NONBLOCK, 0666);
    struct stat st;
    // Nor is a read-only file opened for writing, by the superuser either.
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    const bool known = fd >= 0 && ::fstat(fd, &st) == 0;
    if (known && (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
                  (writing && plat::IsReadOnlyMode(st.st_mode)))) {
        ::close(fd);
        fd = -1;
        errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    }
    // A stream shares reads and writes with other opens, as the run-time
    // library's does; the file is cut only once the open is let through.
    const DWORD access = flags & O_RDWR     ? GENERIC_READ | GENERIC_WRITE
                         : flags & O_WRONLY ? GENERIC_WRITE
                                            : GENERIC_READ;
    plat::ShareClaim claim;
    if (fd >= 0 &&
        !plat::ClaimShare(fd, access, FILE_SHARE_READ | FILE_SHARE_WRITE, claim, known ? &st : nullptr)) {
        ::close(fd);
        errno = EACCES;  // as the run-time library says it; the last error tells more
        return nullptr;
    }
    if (fd >= 0 && (flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
        const int failure = errno;
        ::close(fd);
        fd = -1;
        errno = failure;
    }
    FILE* f = nullptr;
    if (fd >= 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        auto* stream = new SharedStream{fd, std::move(claim)};
        f = ::fopencookie(stream, hostMode, {StreamRead, StreamWrite, StreamSeek, StreamClose});
        if (!f) {
            const int failure = errno;
            StreamClose(stream);
            errno = failure;
        }
    }
    if (!f) {
        SetLastError(plat::ErrorFromErrno(errno));
        return nullptr;
    }
    if (hostMode[0] != 'r') plat::FileCallPoint("open", path);
    return f;
}

unsigned long plat_doserrno(void)
{
    return plat::ErrorFromErrno(errno);
}

intptr_t plat_findfirst(const char* pattern, struct plat_finddata_t* data)
{
    if (!pattern || !data) {
        errno = EINVAL;
        return -1;
    }
    std::string normalised = pattern;
    for (auto& c : normalised)
        if (c == '\\') c = '/';
    auto slash = normalised.rfind('/');
    std::string dirName = slash == std::string::npos ? std::string() : normalised.substr(0, slash + 1);
    std::string mask = slash == std::string::npos ? normalised : normalised.substr(slash + 1);
    std::string dir;
    if (!dirName.empty()) {
        dir = plat::ResolvePath(dirName.c_str(), false);
        if (dir.empty()) {
            errno = ENOENT;
            return -1;
        }
    }
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            if (plat::MatchPattern(mask.c_str(), e->d_name)) names.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    if (names.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Byte order, so a listing is the same on every disk.
    std::sort(names.begin(), names.end());
    Search search;
    search.entries.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) Fill(search.entries[i], dir, names[i].c_str());
    *data = search.entries[0];
    search.next = 1;
    Searches& s = TheSearches();
    std::lock_guard guard(s.lock);
    intptr_t handle = s.nextHandle++;
    s.open.emplace(handle, std::move(search));
    return handle;
}

int plat_findnext(intptr_t handle, struct plat_finddata_t* data)
{
    Searches& s = TheSearches();
    std::lock_guard guard(s.lock);
    auto it = s.open.find(handle);
    if (it == s.open.end() || !data) {
        errno = EINVAL;
        return -1;
    }
    Search& search = it->second;
    if (search.next >= search.entries.size()) {
        errno = ENOENT;
        return -1;
    }
    *data = search.entries[search.next++];
    return 0;
}

int plat_findclose(intptr_t handle)
{
    Searches& s = TheSearches();
    std::lock_guard guard(s.lock);
    if (s.open.erase(handle) == 0) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

}  // extern "C"

namespace Headless {

void SetSeed(unsigned int seed)
{
    seedOverride = seed;
}

void ClearSeed()
{
    seedOverride.reset();
}

}  // namespace Headless
