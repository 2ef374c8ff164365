// Buffered RIFF file I/O. Every open file is held whole in memory: reads and
// chunk walks work on that image, and a file opened for writing goes back to
// disk only as a whole, written beside the old one and then moved over it.
// An open keeps a share mode as the kernel's opens do, from mmioOpen to
// mmioClose; the file that replaces the old one takes it over.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/path.h"
#include "kernel/share.h"
#include "plat/mmsystem.h"

namespace {

struct MmioFile {
    std::string name;
    bool writable = false;
    DWORD access = GENERIC_READ;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    plat::ShareClaim claim;
    bool dirty = false;
    std::vector<char> image;
    size_t pos = 0;
    std::vector<char> buffer;  // handed out by mmioGetInfo
};

// Handles are tagged slot numbers, so a stale or foreign value is refused.
constexpr uintptr_t kHandleTag = 0x4D490000;
std::vector<std::unique_ptr<MmioFile>>& Slots()
{
    static std::vector<std::unique_ptr<MmioFile>> slots;
    return slots;
}

MmioFile* Lookup(HMMIO h)
{
    uintptr_t v = uintptr_t(h);
    if ((v & 0xFFFF0000) != kHandleTag) return nullptr;
    size_t slot = v & 0xFFFF;
    auto& slots = Slots();
    return slot < slots.size() ? slots[slot].get() : nullptr;
}

HMMIO Store(std::unique_ptr<MmioFile> f)
{
    auto& slots = Slots();
    size_t slot = 0;
    while (slot < slots.size() && slots[slot]) ++slot;
    if (slot > 0xFFFF) return nullptr;
    if (slot == slots.size()) slots.emplace_back();
    slots[slot] = std::move(f);
    return HMMIO(kHandleTag | slot);
}

// Opens the file of the name and claims its share; false, with the last
// error, when it is missing, no file, or held against this open. With
// `load`, the file's bytes are read into the image.
bool OpenNamed(MmioFile& f, bool load)
{
    // The name as it is spelled first (what the name rules answer for a
    // name that exists as spelled), then as they find it.
    std::string path = f.name;
    for (char& c : path)
        if (c == '\\') c = '/';
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        path = plat::ResolvePath(f.name.c_str(), false);
        if (path.empty()) return false;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0) {
        SetLastError(plat::ErrorFromErrno(errno));
        return false;
    }
    std::vector<char>& out = f.image;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 0x7FFFFFFF;
    if (!ok) {
        // A folder, a FIFO or a device of the name is no file to open.
        SetLastError(S_ISREG(st.st_mode) ? ERROR_NOT_ENOUGH_MEMORY : ERROR_ACCESS_DENIED);
    } else if (!plat::ClaimShare(fd, f.access, f.share, f.claim, &st)) {
        ok = false;
    } else if (load) {
        out.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        ok = done == out.size();
        if (!ok) SetLastError(ERROR_READ_FAULT);
    }
    ::close(fd);
    return ok;
}

// Writes every byte and forces it to disk, so the rename below never
// exposes a file whose data is still in flight. The new file takes the
// permissions of the one it replaces, as a file rewritten in place keeps
// them, and is claimed for the open before it takes the old one's place.
bool WriteWhole(const std::string& hostPath, const MmioFile& f, const std::string& replaced,
                plat::ShareClaim& claim)
{
    const std::vector<char>& data = f.image;
    int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st;
    if (::stat(replaced.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == data.size() && ::fsync(fd) == 0 && plat::ClaimShare(fd, f.access, f.share, claim);
    return ::close(fd) == 0 && ok;
}

// The new contents go to a sibling file first; only a complete copy replaces
// the old file, in one rename.
bool Commit(MmioFile& f)
{
    if (!f.dirty) return true;
    std::string target = plat::ResolvePath(f.name.c_str(), true);
    if (target.empty() || plat::RefuseReadOnly(target)) return false;
    std::string temp = target + ".~mm";
    plat::ShareClaim claim;
    if (!WriteWhole(temp, f, target, claim) || ::rename(temp.c_str(), target.c_str()) != 0) {
        SetLastError(plat::ErrorFromErrno(errno));
        ::unlink(temp.c_str());
        return false;
    }
    f.claim = std::move(claim);
    f.dirty = false;
    return true;
}

bool Put(MmioFile& f, const void* data, size_t n)
{
    if (!f.writable) return false;
    if (f.pos + n > f.image.size()) f.image.resize(f.pos + n);
    if (n) std::memcpy(f.image.data() + f.pos, data, n);
    f.pos += n;
    f.dirty = true;
    return true;
}

bool PutDword(MmioFile& f, DWORD v)
{
    unsigned char b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    return Put(f, b, 4);
}

bool GetDword(const MmioFile& f, size_t at, DWORD& v)
{
    if (at + 4 > f.image.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(f.image.data() + at);
    v = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
    return true;
}

// Fills the handed-out buffer from the image at the current position.
void FillBuffer(MmioFile& f, MMIOINFO& info)
{
    size_t avail = f.pos < f.image.size() ? f.image.size() - f.pos : 0;
    size_t n = std::min(avail, f.buffer.size());
    if (n) std::memcpy(f.buffer.data(), f.image.data() + f.pos, n);
    info.pchBuffer = f.buffer.data();
    info.pchNext = info.pchBuffer;
    info.pchEndRead = info.pchBuffer + n;
    info.pchEndWrite = info.pchBuffer + f.buffer.size();
    info.lBufOffset = LONG(f.pos);
    info.lDiskOffset = LONG(f.pos + n);
    info.dwFlags &= ~DWORD(MMIO_DIRTY);
}

// Takes back a handed-out buffer: written bytes go into the image and the
// position follows pchNext.
bool TakeBuffer(MmioFile& f, const MMIOINFO& info)
{
    if (!info.pchBuffer || info.pchBuffer != f.buffer.data()) return true;
    if (info.pchNext < info.pchBuffer || info.pchNext > info.pchBuffer + f.buffer.size()) return false;
    size_t used = size_t(info.pchNext - info.pchBuffer);
    if (info.dwFlags & MMIO_DIRTY) {
        f.pos = size_t(info.lBufOffset);
        return Put(f, info.pchBuffer, used);
    }
    f.pos = size_t(info.lBufOffset) + used;
    return true;
}

}  // namespace

extern "C" {

HMMIO mmioOpen(LPSTR name, LPMMIOINFO info, DWORD flags)
{
    auto fail = [info](UINT err) -> HMMIO {
        if (info) info->wErrorRet = err;
        return nullptr;
    };
    if (!name || !*name) return fail(MMIOERR_FILENOTFOUND);
    auto f = std::make_unique<MmioFile>();
    f->name = name;
    f->writable = (flags & (MMIO_WRITE | MMIO_READWRITE | MMIO_CREATE)) != 0;
    // A read-only file is not opened to be written, nor made anew.
    if (f->writable && plat::RefuseReadOnly(plat::ResolvePath(name, false))) return fail(MMIOERR_ACCESSDENIED);
    f->access = (flags & MMIO_READWRITE) ? GENERIC_READ | GENERIC_WRITE
                : f->writable            ? GENERIC_WRITE
                                         : GENERIC_READ;
    f->share = plat::ShareOfStyle(unsigned(flags));
    auto failOpen = [&fail] {
        const DWORD error = GetLastError();
        return fail(error == ERROR_FILE_NOT_FOUND      ? MMIOERR_FILENOTFOUND
                    : error == ERROR_SHARING_VIOLATION ? MMIOERR_SHARINGVIOLATION
                                                       : MMIOERR_CANNOTOPEN);
    };
    if (flags & MMIO_CREATE) {
        // The file is made at the first flush, but a name that can never be
        // created is refused now, and so is a file held against this open.
        if (plat::ResolvePath(name, true).empty()) return fail(MMIOERR_CANNOTOPEN);
        if (!OpenNamed(*f, false) && GetLastError() == ERROR_SHARING_VIOLATION) return failOpen();
        f->dirty = true;  // even an empty new file is written at close
    } else if (!OpenNamed(*f, true)) {
        return failOpen();
    }
    LONG cch = info && info->cchBuffer > 0 ? info->cchBuffer : MMIO_DEFAULTBUFFER;
    f->buffer.assign(size_t(cch), 0);
    HMMIO h = Store(std::move(f));
    if (!h) return fail(MMIOERR_OUTOFMEMORY);
    if (info) {
        info->wErrorRet = 0;
        info->hmmio = h;
    }
    return h;
}

MMRESULT mmioClose(HMMIO h, UINT)
{
    MmioFile* f = Lookup(h);
    if (!f) return MMIOERR_CANNOTCLOSE;
    bool ok = Commit(*f);
    Slots()[uintptr_t(h) & 0xFFFF].reset();
    return ok ? 0 : MMIOERR_CANNOTWRITE;
}

MMRESULT mmioFlush(HMMIO h, UINT)
{
    MmioFile* f = Lookup(h);
    if (!f) return MMIOERR_CANNOTWRITE;
    return Commit(*f) ? 0 : MMIOERR_CANNOTWRITE;
}

LONG mmioRead(HMMIO h, HPSTR buffer, LONG bytes)
{
    MmioFile* f = Lookup(h);
    if (!f || bytes < 0 || (!buffer && bytes)) return -1;
    size_t avail = f->pos < f->image.size() ? f->image.size() - f->pos : 0;
    size_t n = std::min(avail, size_t(bytes));
    if (n) std::memcpy(buffer, f->image.data() + f->pos, n);
    f->pos += n;
    return LONG(n);
}

LONG mmioWrite(HMMIO h, const char* buffer, LONG bytes)
{
    MmioFile* f = Lookup(h);
    if (!f || bytes < 0 || (!buffer && bytes)) return -1;
    if (!Put(*f, buffer, size_t(bytes))) return -1;
    return bytes;
}

LONG mmioSeek(HMMIO h, LONG offset, int origin)
{
    MmioFile* f = Lookup(h);
    if (!f) return -1;
    long long base = origin == SEEK_SET   ? 0
                     : origin == SEEK_CUR ? (long long)f->pos
                     : origin == SEEK_END ? (long long)f->image.size()
                                          : -1;
    if (base < 0) return -1;
    long long to = base + offset;
    if (to < 0 || to > 0x7FFFFFFF) return -1;
    f->pos = size_t(to);
    return LONG(to);
}

MMRESULT mmioDescend(HMMIO h, LPMMCKINFO ck, LPCMMCKINFO parent, UINT flags)
{
    MmioFile* f = Lookup(h);
    if (!f || !ck) return MMIOERR_CANNOTREAD;
    size_t end = f->image.size();
    if (parent) end = std::min(end, size_t(parent->dwDataOffset) + parent->cksize);

    FOURCC want = 0;
    FOURCC wantType = 0;
    if (flags & MMIO_FINDRIFF) {
        want = FOURCC_RIFF;
        wantType = ck->fccType;
    } else if (flags & MMIO_FINDLIST) {
        want = FOURCC_LIST;
        wantType = ck->fccType;
    } else if (flags & MMIO_FINDCHUNK) {
        want = ck->ckid;
    }

    size_t at = f->pos;
    for (;;) {
        DWORD id = 0, size = 0, type = 0;
        if (at + 8 > end || !GetDword(*f, at, id) || !GetDword(*f, at + 4, size))
            return MMIOERR_CHUNKNOTFOUND;
        bool isForm = id == FOURCC_RIFF || id == FOURCC_LIST;
        if (isForm && !GetDword(*f, at + 8, type)) return MMIOERR_CHUNKNOTFOUND;
        bool match = !flags || (id == want && (!wantType || type == wantType));
        if (match) {
            ck->ckid = id;
            ck->cksize = size;
            ck->fccType = isForm ? type : 0;
            ck->dwDataOffset = DWORD(at + 8);
            ck->dwFlags = 0;
            f->pos = at + 8 + (isForm ? 4 : 0);
            return 0;
        }
        size_t next = at + 8 + size_t(size) + (size & 1);
        if (next <= at) return MMIOERR_CHUNKNOTFOUND;
        at = next;
    }
}

MMRESULT mmioAscend(HMMIO h, LPMMCKINFO ck, UINT)
{
    MmioFile* f = Lookup(h);
    if (!f || !ck) return MMIOERR_CANNOTSEEK;
    if (ck->dwFlags & MMIO_DIRTY) {
        if (f->pos < ck->dwDataOffset) return MMIOERR_CANNOTSEEK;
        DWORD size = DWORD(f->pos - ck->dwDataOffset);
        if (size & 1) {
            char pad = 0;
            if (!Put(*f, &pad, 1)) return MMIOERR_CANNOTWRITE;
        }
        size_t here = f->pos;
        f->pos = ck->dwDataOffset - 4;
        if (!PutDword(*f, size)) return MMIOERR_CANNOTWRITE;
        f->pos = here;
        ck->cksize = size;
        ck->dwFlags &= ~DWORD(MMIO_DIRTY);
        return 0;
    }
    f->pos = size_t(ck->dwDataOffset) + ck->cksize + (ck->cksize & 1);
    return 0;
}

MMRESULT mmioCreateChunk(HMMIO h, LPMMCKINFO ck, UINT flags)
{
    MmioFile* f = Lookup(h);
    if (!f || !ck) return MMIOERR_CANNOTWRITE;
    if (flags & MMIO_CREATERIFF) ck->ckid = FOURCC_RIFF;
    if (flags & MMIO_CREATELIST) ck->ckid = FOURCC_LIST;
    bool isForm = flags & (MMIO_CREATERIFF | MMIO_CREATELIST);
    if (!PutDword(*f, ck->ckid) || !PutDword(*f, ck->cksize)) return MMIOERR_CANNOTWRITE;
    ck->dwDataOffset = DWORD(f->pos);
    if (isForm && !PutDword(*f, ck->fccType)) return MMIOERR_CANNOTWRITE;
    ck->dwFlags = MMIO_DIRTY;
    return 0;
}

MMRESULT mmioGetInfo(HMMIO h, LPMMIOINFO info, UINT)
{
    MmioFile* f = Lookup(h);
    if (!f || !info) return MMIOERR_CANNOTREAD;
    *info = MMIOINFO{};
    info->cchBuffer = LONG(f->buffer.size());
    info->hmmio = h;
    FillBuffer(*f, *info);
    return 0;
}

MMRESULT mmioSetInfo(HMMIO h, LPCMMIOINFO info, UINT)
{
    MmioFile* f = Lookup(h);
    if (!f || !info) return MMIOERR_CANNOTWRITE;
    return TakeBuffer(*f, *info) ? 0 : MMIOERR_CANNOTWRITE;
}

MMRESULT mmioAdvance(HMMIO h, LPMMIOINFO info, UINT flags)
{
    MmioFile* f = Lookup(h);
    if (!f || !info) return MMIOERR_CANNOTREAD;
    if (flags & MMIO_WRITE) {
        if (!f->writable) return MMIOERR_CANNOTWRITE;
        info->dwFlags |= MMIO_DIRTY;
    }
    if (!TakeBuffer(*f, *info)) return MMIOERR_CANNOTWRITE;
    FillBuffer(*f, *info);
    return 0;
}

FOURCC mmioStringToFOURCC(LPCSTR text, UINT)
{
    char c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; text && i < 4 && text[i]; ++i) c[i] = text[i];
    return mmioFOURCC(c[0], c[1], c[2], c[3]);
}

}  // extern "C"
