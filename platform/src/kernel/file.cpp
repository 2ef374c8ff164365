// Files by handle: the OpenFile and _l* family and the CreateFile family
// share one table, so a handle from either may be closed by either, as the
// system's code mixes them. Binary only: bytes are never translated.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "kernel/path.h"
#include "kernel/share.h"
#include "plat/kernel.h"

namespace {

// An open file and what its open holds against the others of the file.
struct HeldFile {
    int fd;
    plat::ShareClaim claim;
};

struct FileTable {
    std::mutex lock;
    std::map<int, HeldFile> fds;  // handle value -> descriptor
    int next = 0x100;             // never reused, so a stale handle cannot reach a newer file
};

FileTable& Files()
{
    static FileTable* table = new FileTable;
    return *table;
}

void FailErrno()
{
    SetLastError(plat::ErrorFromErrno(errno));
}

int Register(int fd, plat::ShareClaim claim)
{
    FileTable& t = Files();
    std::lock_guard guard(t.lock);
    int h = t.next++;
    t.fds.emplace(h, HeldFile{fd, std::move(claim)});
    return h;
}

int Descriptor(int h)
{
    FileTable& t = Files();
    std::lock_guard guard(t.lock);
    auto it = t.fds.find(h);
    if (it == t.fds.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return it->second.fd;
}

bool Close(int h)
{
    HeldFile held{-1, {}};
    {
        FileTable& t = Files();
        std::lock_guard guard(t.lock);
        auto it = t.fds.find(h);
        if (it == t.fds.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        held = std::move(it->second);
        t.fds.erase(it);
    }
    if (::close(held.fd) != 0) {
        FailErrno();
        return false;
    }
    return true;
}

int HandleValue(HANDLE h)
{
    auto v = reinterpret_cast<intptr_t>(h);
    return (v > 0 && v <= 0x7FFFFFFF) ? int(v) : -1;
}

// Opens a host file; directories are refused, as they are not files, and so
// are FIFOs and sockets. The open does not wait: a FIFO
// opened for reading would wait for a writer that may never come.
int OpenHost(const std::string& path, int flags, struct stat* got = nullptr)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        FailErrno();
        return -1;
    }
    struct stat own;
    struct stat& st = got ? *got : own;
    if (fstat(fd, &st) != 0) {
        FailErrno();
        ::close(fd);
        return -1;
    }
    if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// OpenHost for an open that keeps a share mode, held by claim: the file is
// cut (O_TRUNC) only once the open is let through, so a refused open
// changes nothing. A read-only file is not opened for writing.
int OpenShared(const std::string& path, int flags, DWORD access, DWORD share, plat::ShareClaim& claim)
{
    if ((access & GENERIC_WRITE) && plat::RefuseReadOnly(path)) return -1;
    struct stat st;
    int fd = OpenHost(path, flags & ~O_TRUNC, &st);
    if (fd < 0) return -1;
    bool ok = plat::ClaimShare(fd, access, share, claim, &st);
    if (ok && (flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
        FailErrno();
        ok = false;
    }
    if (!ok) {
        ::close(fd);
        claim.Release();
    }
    return ok ? fd : -1;
}

// The access an OpenFile or _lopen style asks for.
DWORD AccessOfStyle(int mode)
{
    switch (mode & 3) {
        case OF_WRITE:
            return GENERIC_WRITE;
        case OF_READWRITE:
            return GENERIC_READ | GENERIC_WRITE;
        default:
            return GENERIC_READ;
    }
}

int AccessFlags(int mode)
{
    switch (mode & 3) {
        case OF_WRITE:
            return O_WRONLY;
        case OF_READWRITE:
            return O_RDWR;
        default:
            return O_RDONLY;
    }
}

size_t ReadAll(int fd, void* buffer, size_t bytes, bool& failed)
{
    size_t done = 0;
    failed = false;
    while (done < bytes) {
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            FailErrno();
            failed = true;
            break;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    return done;
}

size_t WriteAll(int fd, const void* buffer, size_t bytes, bool& failed)
{
    size_t done = 0;
    failed = false;
    while (done < bytes) {
        ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            FailErrno();
            failed = true;
            break;
        }
        done += size_t(n);
    }
    return done;
}

// ReadFile and WriteFile alike: the count is cleared before anything can
// fail, then tells what moved, even when the transfer stopped part way.
template <class Buffer>
BOOL Transfer(HANDLE f, Buffer buffer, DWORD bytes, LPDWORD moved, size_t (*move)(int, Buffer, size_t, bool&))
{
    if (moved) *moved = 0;
    int fd = Descriptor(HandleValue(f));
    if (fd < 0) return FALSE;
    if (!buffer && bytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool failed;
    size_t n = move(fd, buffer, bytes, failed);
    if (moved) *moved = DWORD(n);
    return !failed;
}

void FillOfStruct(LPOFSTRUCT of, const std::string& path, WORD error)
{
    if (!of) return;
    of->cBytes = BYTE(sizeof(OFSTRUCT));
    of->fFixedDisk = 1;
    of->nErrCode = error;
    of->Reserved1 = of->Reserved2 = 0;
    size_t n = std::min(path.size(), size_t(OFS_MAXPATHNAME - 1));
    std::memcpy(of->szPathName, path.data(), n);
    of->szPathName[n] = 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DirectoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LastComponent(const char* name)
{
    std::string s = name;
    auto slash = s.find_last_of("\\/");
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

// Forces a host file's (or a directory's) contents to the disk; errno says
// why not.
bool SyncHost(const std::string& path)
{
    const std::string host = path.empty() ? "." : path;
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
        errno = EACCES;
        ok = false;
    }
    ok = ok && ::fsync(fd) == 0;
    const int failure = errno;
    ::close(fd);
    errno = failure;
    if (ok) plat::TraceFileCall("flush", host);
    return ok;
}

std::atomic<unsigned> gKillAt{0};

struct FileCallTrace {
    std::mutex lock;
    bool on = false;
    std::vector<std::string> calls;
};

FileCallTrace& Trace()
{
    static FileCallTrace* trace = new FileCallTrace;
    return *trace;
}

// A directory's handle, which Win32 gives only with backup semantics, for
// reading. Its share mode holds against other opens of the directory as a
// file's does (the files in it are not affected).
HANDLE OpenDirectory(const std::string& path, DWORD access, DWORD share, DWORD disposition)
{
    if ((access & GENERIC_WRITE) || disposition != OPEN_EXISTING) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        FailErrno();
        return INVALID_HANDLE_VALUE;
    }
    plat::ShareClaim claim;
    if (!plat::ClaimShare(fd, access, share, claim)) {
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    // Share modes are kept among one user's processes, in the user's own
    // share folder; an open that shares nothing is also held against every
    // other account's opens, and whatever stands in the share folder's
    // place, by a lock on the folder's own description (an exclusive
    // flock; any other open takes a shared one), which leaves no file and
    // goes with the handle or the process.
    if ((access & (GENERIC_READ | DELETE)) && ::flock(fd, (share ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0 &&
        errno == EWOULDBLOCK) {
        ::close(fd);
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(NO_ERROR);
    return reinterpret_cast<HANDLE>(intptr_t(Register(fd, std::move(claim))));
}

}  // namespace

namespace plat {

void TraceFileCall(const char* call, const std::string& path, const std::string& to)
{
    FileCallTrace& t = Trace();
    std::lock_guard guard(t.lock);
    if (t.on) t.calls.push_back(std::string(call) + " " + path + (to.empty() ? "" : " -> " + to));
}

void TraceFileCalls(bool on)
{
    FileCallTrace& t = Trace();
    std::lock_guard guard(t.lock);
    t.on = on;
    if (on) t.calls.clear();
}

std::vector<std::string> TracedFileCalls()
{
    FileCallTrace& t = Trace();
    std::lock_guard guard(t.lock);
    return t.calls;
}

void FileCallPoint(const char* call, const std::string& path, const std::string& to)
{
    TraceFileCall(call, path, to);
    unsigned left = gKillAt.load();
    while (left > 0 && !gKillAt.compare_exchange_weak(left, left - 1)) {
    }
    // Nothing after this point runs: the process ends as on a kill.
    if (left == 1) ::kill(::getpid(), SIGKILL);
}

void KillAtFileCall(unsigned n)
{
    gKillAt = n;
}

}  // namespace plat

extern "C" {

HFILE OpenFile(LPCSTR name, LPOFSTRUCT of, UINT style)
{
    bool create = style & OF_CREATE;
    std::string path = plat::ResolvePath(name, create);
    if (style & OF_PARSE) {
        FillOfStruct(of, path.empty() && name ? std::string(name) : path, 0);
        return 0;
    }
    auto fail = [&] {
        FillOfStruct(of, path.empty() && name ? std::string(name) : path, WORD(GetLastError()));
        return HFILE_ERROR;
    };
    if (path.empty()) return fail();
    if (style & OF_DELETE) {
        if (IsDirectory(path) || plat::RefuseReadOnly(path)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return fail();
        }
        if (::unlink(path.c_str()) != 0) {
            FailErrno();
            return fail();
        }
        FillOfStruct(of, path, 0);
        return 1;
    }
    int flags = create ? (O_RDWR | O_CREAT | O_TRUNC) : AccessFlags(int(style));
    DWORD access = create ? GENERIC_READ | GENERIC_WRITE : AccessOfStyle(int(style));
    plat::ShareClaim claim;
    int fd = OpenShared(path, flags, access, plat::ShareOfStyle(style), claim);
    if (fd < 0) return fail();
    FillOfStruct(of, path, 0);
    int h = Register(fd, std::move(claim));
    if (style & OF_EXIST) Close(h);  // only asked whether it opens
    SetLastError(NO_ERROR);
    return h;
}

HFILE _lopen(LPCSTR name, int mode)
{
    std::string path = plat::ResolvePath(name, false);
    if (path.empty()) return HFILE_ERROR;
    plat::ShareClaim claim;
    int fd =
        OpenShared(path, AccessFlags(mode), AccessOfStyle(mode), plat::ShareOfStyle(unsigned(mode)), claim);
    return fd < 0 ? HFILE_ERROR : Register(fd, std::move(claim));
}

HFILE _lcreat(LPCSTR name, int attributes)
{
    std::string path = plat::ResolvePath(name, true);
    if (path.empty()) return HFILE_ERROR;
    plat::ShareClaim claim;
    int fd = OpenShared(path, O_RDWR | O_CREAT | O_TRUNC, GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, claim);
    return fd < 0 ? HFILE_ERROR : Register(fd, std::move(claim));
}

UINT _lread(HFILE f, LPVOID buffer, UINT bytes)
{
    int fd = Descriptor(f);
    if (fd < 0) return UINT(HFILE_ERROR);
    if (!buffer && bytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return UINT(HFILE_ERROR);
    }
    bool failed;
    size_t n = ReadAll(fd, buffer, bytes, failed);
    return (failed && n == 0) ? UINT(HFILE_ERROR) : UINT(n);
}

UINT _lwrite(HFILE f, LPCSTR buffer, UINT bytes)
{
    int fd = Descriptor(f);
    if (fd < 0) return UINT(HFILE_ERROR);
    if (bytes == 0) {
        // A write of nothing cuts the file at the current position.
        off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at < 0 || ::ftruncate(fd, at) != 0) {
            FailErrno();
            return UINT(HFILE_ERROR);
        }
        return 0;
    }
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return UINT(HFILE_ERROR);
    }
    bool failed;
    size_t n = WriteAll(fd, buffer, bytes, failed);
    return (failed && n == 0) ? UINT(HFILE_ERROR) : UINT(n);
}

LONG _llseek(HFILE f, LONG offset, int origin)
{
    int fd = Descriptor(f);
    if (fd < 0) return HFILE_ERROR;
    int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
    if (origin < FILE_BEGIN || origin > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    off_t at = ::lseek(fd, offset, whence);
    if (at < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : plat::ErrorFromErrno(errno));
        return HFILE_ERROR;
    }
    if (at > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    return LONG(at);
}

HFILE _lclose(HFILE f)
{
    return Close(f) ? 0 : HFILE_ERROR;
}

HANDLE CreateFile(LPCSTR name, DWORD access, DWORD share, LPVOID security, DWORD disposition, DWORD flags,
                  HANDLE templ)
{
    if (flags & FILE_FLAG_BACKUP_SEMANTICS) {
        std::string path = plat::ResolvePath(name, false);
        struct stat st;
        if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return OpenDirectory(path, access, share, disposition);
    }
    int oflags;
    switch (access & (GENERIC_READ | GENERIC_WRITE)) {
        case GENERIC_WRITE:
            oflags = O_WRONLY;
            break;
        case GENERIC_READ | GENERIC_WRITE:
            oflags = O_RDWR;
            break;
        default:
            oflags = O_RDONLY;
            break;
    }
    bool mayCreate;
    bool truncate = false;
    switch (disposition) {
        case CREATE_NEW:
            mayCreate = true;
            oflags |= O_CREAT | O_EXCL;
            break;
        case CREATE_ALWAYS:
            mayCreate = true;
            oflags |= O_CREAT;
            truncate = true;
            break;
        case OPEN_EXISTING:
            mayCreate = false;
            break;
        case OPEN_ALWAYS:
            mayCreate = true;
            oflags |= O_CREAT;
            break;
        case TRUNCATE_EXISTING:
            if (!(access & GENERIC_WRITE)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return INVALID_HANDLE_VALUE;
            }
            mayCreate = false;
            truncate = true;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
    }
    std::string path = plat::ResolvePath(name, mayCreate);
    if (path.empty()) return INVALID_HANDLE_VALUE;
    struct stat st;
    bool existed = ::stat(path.c_str(), &st) == 0;
    if (truncate && (oflags & O_ACCMODE) == O_RDONLY) oflags = (oflags & ~O_ACCMODE) | O_RDWR;
    if (truncate) oflags |= O_TRUNC;
    plat::ShareClaim claim;
    int fd = OpenShared(path, oflags, access, share, claim);
    if (fd < 0) {
        if (GetLastError() == ERROR_FILE_EXISTS && disposition == CREATE_NEW) SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    if ((oflags & O_ACCMODE) != O_RDONLY) plat::FileCallPoint("open", path);
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                     ? ERROR_ALREADY_EXISTS
                     : NO_ERROR);
    return reinterpret_cast<HANDLE>(intptr_t(Register(fd, std::move(claim))));
}

BOOL ReadFile(HANDLE f, LPVOID buffer, DWORD bytes, LPDWORD read, LPVOID overlapped)
{
    return Transfer(f, buffer, bytes, read, ReadAll);
}

BOOL WriteFile(HANDLE f, LPCVOID buffer, DWORD bytes, LPDWORD written, LPVOID overlapped)
{
    return Transfer(f, buffer, bytes, written, WriteAll);
}

DWORD SetFilePointer(HANDLE f, LONG distance, LONG* distanceHigh, DWORD method)
{
    int fd = Descriptor(HandleValue(f));
    if (fd < 0) return INVALID_SET_FILE_POINTER;
    int64_t move = distanceHigh ? int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                                : int64_t(distance);
    int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    off_t at = ::lseek(fd, off_t(move), whence);
    if (at < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : plat::ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = LONG(uint64_t(at) >> 32);
    SetLastError(NO_ERROR);
    return DWORD(uint64_t(at) & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE f, LPDWORD high)
{
    int fd = Descriptor(HandleValue(f));
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) FailErrno();
        return INVALID_FILE_SIZE;
    }
    if (high) *high = DWORD(uint64_t(st.st_size) >> 32);
    SetLastError(NO_ERROR);
    return DWORD(uint64_t(st.st_size) & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE f)
{
    int h = HandleValue(f);
    int fd = Descriptor(h);
    if (fd < 0) return FALSE;
    if (::fsync(fd) != 0) {
        FailErrno();
        return FALSE;
    }
    char link[64], host[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, host, sizeof host - 1);
    plat::TraceFileCall("flush", n > 0 ? std::string(host, size_t(n)) : std::string(link));
    return TRUE;
}

BOOL CloseHandle(HANDLE h)
{
    int v = HandleValue(h);
    if (v < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return Close(v);
}

namespace {

// The host paths of a copy's or a replacing move's two files; false (with
// the error set) when either does not resolve or names a directory.
bool ResolveFilePair(LPCSTR from, LPCSTR to, std::string& src, std::string& dst)
{
    src = plat::ResolvePath(from, false);
    if (src.empty()) return false;
    dst = plat::ResolvePath(to, true);
    if (dst.empty()) return false;
    if (IsDirectory(src) || IsDirectory(dst)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

}  // namespace

BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists)
{
    std::string src, dst;
    if (!ResolveFilePair(from, to, src, dst)) return FALSE;
    struct stat st;
    if (::stat(dst.c_str(), &st) == 0) {
        if (failIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        // Copying a file onto itself would truncate the only copy.
        if (SameFile(src, dst)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
        if (plat::RefuseReadOnly(dst)) return FALSE;
    }
    // Read as an open that lets others only read.
    plat::ShareClaim claim;
    int in = OpenShared(src, O_RDONLY, GENERIC_READ, FILE_SHARE_READ, claim);
    if (in < 0) return FALSE;
    // Written beside the target and renamed over it, so a failed copy never
    // leaves a damaged target behind.
    std::string temp = DirectoryOf(dst) + ".copy.XXXXXX";
    int out = ::mkstemp(temp.data());
    if (out < 0) {
        FailErrno();
        ::close(in);
        return FALSE;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        bool failed;
        size_t n = ReadAll(in, buffer, sizeof buffer, failed);
        if (failed) {
            ok = false;
            break;
        }
        if (n == 0) break;
        WriteAll(out, buffer, n, failed);
        if (failed) {
            ok = false;
            break;
        }
    }
    struct stat srcStat;
    if (ok && ::fstat(in, &srcStat) == 0) ::fchmod(out, srcStat.st_mode & 07777);
    ::close(in);
    if (::close(out) != 0 && ok) {
        FailErrno();
        ok = false;
    }
    if (ok) plat::FileCallPoint("move", temp, dst);
    if (ok && ::rename(temp.c_str(), dst.c_str()) != 0) {
        FailErrno();
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return FALSE;
    }
    SetLastError(NO_ERROR);
    return TRUE;
}

BOOL MoveFile(LPCSTR from, LPCSTR to)
{
    std::string src = plat::ResolvePath(from, false);
    if (src.empty()) return FALSE;
    std::string dst = plat::ResolvePath(to, true);
    if (dst.empty()) return FALSE;
    struct stat st;
    if (::lstat(dst.c_str(), &st) == 0) {
        if (!SameFile(src, dst)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // The same file under another spelling: only its case changes.
        dst = DirectoryOf(dst) + LastComponent(to);
    }
    plat::FileCallPoint("move", src, dst);
    if (::rename(src.c_str(), dst.c_str()) != 0) {
        FailErrno();
        return FALSE;
    }
    return TRUE;
}

// With MOVEFILE_REPLACE_EXISTING an existing target is replaced in one
// rename, so a reader sees the old file or the new one, never neither.
// MOVEFILE_WRITE_THROUGH returns only when the move is on the disk: the
// file's contents are forced out before the rename (else a crash could
// leave the new name on an empty file) and its directory after it.
BOOL MoveFileEx(LPCSTR from, LPCSTR to, DWORD flags)
{
    if (flags & MOVEFILE_WRITE_THROUGH) {
        std::string src = plat::ResolvePath(from, false);
        if (src.empty()) return FALSE;
        if (!SyncHost(src)) {
            FailErrno();
            return FALSE;
        }
    }
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
        if (!MoveFile(from, to)) return FALSE;
    } else {
        std::string src, dst;
        if (!ResolveFilePair(from, to, src, dst) || plat::RefuseReadOnly(dst)) return FALSE;
        plat::FileCallPoint("move", src, dst);
        if (::rename(src.c_str(), dst.c_str()) != 0) {
            FailErrno();
            return FALSE;
        }
    }
    if (flags & MOVEFILE_WRITE_THROUGH) SyncHost(DirectoryOf(plat::ResolvePath(to, false)));
    SetLastError(NO_ERROR);
    return TRUE;
}

BOOL DeleteFile(LPCSTR name)
{
    std::string path = plat::ResolvePath(name, false);
    if (path.empty()) return FALSE;
    if (IsDirectory(path) || plat::IsReadOnlyFile(path)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    plat::FileCallPoint("delete", path);
    if (::unlink(path.c_str()) != 0) {
        FailErrno();
        return FALSE;
    }
    return TRUE;
}

UINT GetTempFileName(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR out)
{
    if (!path || !prefix || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    char stem[4] = {};
    std::strncpy(stem, prefix, 3);
    auto nameFor = [&](UINT n) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%04X.tmp", stem, n & 0xFFFF);
        std::string full = path;
        if (!full.empty() && full.back() != '\\' && full.back() != '/') full += '\\';
        return full + name;
    };
    auto give = [&](const std::string& full, UINT n) -> UINT {
        if (full.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::memcpy(out, full.c_str(), full.size() + 1);
        return n;
    };
    // A number given is only formatted: the file is not created.
    if (unique) return give(nameFor(unique), unique & 0xFFFF);
    // Tried from a point that differs between processes, so two runs do not
    // walk the same numbers.
    const UINT start = UINT(::getpid()) * 7919u + UINT(GetTickCount());
    for (UINT i = 0; i < 0x10000; ++i) {
        const UINT n = ((start + i) & 0xFFFF) ? (start + i) & 0xFFFF : 1;
        const std::string full = nameFor(n);
        std::string host = plat::ResolvePath(full.c_str(), true);
        if (host.empty()) return 0;
        int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            FailErrno();
            return 0;
        }
        ::close(fd);
        plat::FileCallPoint("create", host);
        return give(full, n);
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

HANDLE CreateUnnamedFile(LPCSTR folder)
{
    std::string dir = plat::ResolvePath(folder && *folder ? folder : ".", false);
    if (dir.empty()) return INVALID_HANDLE_VALUE;
    plat::FileCallPoint("create", dir);
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A kernel or file system without unnamed files.
        if (errno == EOPNOTSUPP || errno == EISDIR) {
            SetLastError(ERROR_NOT_SUPPORTED);
        } else {
            FailErrno();
        }
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(NO_ERROR);
    return reinterpret_cast<HANDLE>(intptr_t(Register(fd, plat::ShareClaim{})));
}

BOOL LinkUnnamedFile(HANDLE file, LPCSTR name, LPCSTR stagedPrefix)
{
    const int fd = Descriptor(HandleValue(file));
    if (fd < 0 || !stagedPrefix) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const std::string target = plat::ResolvePath(name, true);
    if (target.empty() || plat::RefuseReadOnly(target)) return FALSE;
    if (::fsync(fd) != 0) {
        FailErrno();
        return FALSE;
    }
    // The descriptor's file takes a name: through the descriptor itself
    // where the process may, else through its entry in /proc.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    auto link = [&](const std::string& to) {
        plat::FileCallPoint("link", to);
        if (::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno == EEXIST) return false;
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    struct stat st;
    bool ok = false;
    if (::lstat(target.c_str(), &st) != 0 && errno == ENOENT) {
        ok = link(target);
        if (!ok && errno != EEXIST) {
            FailErrno();
            return FALSE;
        }
    }
    if (!ok) {
        char stem[4] = {};
        std::strncpy(stem, stagedPrefix, 3);
        const UINT start = UINT(::getpid()) * 7919u + UINT(GetTickCount());
        std::string staged;
        for (UINT i = 0; i < 0x10000 && !ok; ++i) {
            char base[16];
            std::snprintf(base, sizeof base, "%s%04X.tmp", stem,
                          ((start + i) & 0xFFFF) ? (start + i) & 0xFFFF : 1);
            staged = DirectoryOf(target) + base;
            ok = link(staged);
            if (!ok && errno != EEXIST) break;
        }
        if (!ok) {
            FailErrno();
            return FALSE;
        }
        plat::FileCallPoint("move", staged, target);
        if (::rename(staged.c_str(), target.c_str()) != 0) {
            FailErrno();
            ::unlink(staged.c_str());
            return FALSE;
        }
    }
    SyncHost(DirectoryOf(target));
    SetLastError(NO_ERROR);
    return TRUE;
}

DWORD GetFileAttributes(LPCSTR name)
{
    std::string path = plat::ResolvePath(name, false);
    struct stat st;
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    if (::stat(path.c_str(), &st) != 0) {
        FailErrno();
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    if (!S_ISREG(st.st_mode)) return FILE_ATTRIBUTE_DEVICE;
    return plat::IsReadOnlyFile(path) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectory(LPCSTR name, LPVOID security)
{
    std::string path = plat::ResolvePath(name, true);
    if (path.empty()) return FALSE;
    if (::mkdir(path.c_str(), 0777) != 0) {
        SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : plat::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

}  // extern "C"
