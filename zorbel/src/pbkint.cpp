// The playbook interface: opening, reading, saving, renaming and removing
// plays and formations in a playbook file.
//
// No file stays open between calls: every operation opens the playbook by
// its stored path and closes it before returning. Operations that only read
// open the file read-only, so playbooks on a read-only data directory still
// serve a game.
//
// Saves and removes work on a copy of the header and directory and commit it
// to the handle only once every write has succeeded, so a failed write never
// leaves the handle describing a file that does not exist.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "pbkint.h"

namespace {

using namespace zorbel;

// Files shorter than this are refused. Every run must start at or after this offset, and a new
// playbook's empty directory starts exactly here.
constexpr uint32_t kHeaderSize = sizeof(PBK_HEADER);
// A formation always takes a single block. SaveFormation asks SaveItem for one block, and
// RenameFormation pads each rewrite out to this length.
constexpr uint32_t kFormationRun = PBK_BLOCK_SIZE;

// The current playbook: the control record of the handle passed to the most
// recent operation.
PBK_CONTROL* pbkCon = nullptr;
// GetPlaybookName's buffer; one byte more than the name field, so that a name
// that fills all 64 bytes still comes back terminated.
char szPlaybookName[65];
// Trace formats into this buffer, so longer messages are cut to its size less the terminator. Each
// call overwrites it.
char szDebugText[512];
// Set through Fail and read back by PbkLastError. Only the exports that clear it on entry reset
// it, so after the others it can still hold an earlier call's code.
int nLastError = PBK_OK;

// Formats like printf and sends the text to the debugger output.
void Trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(szDebugText, sizeof szDebugText, format, args);
    va_end(args);
    OutputDebugString(szDebugText);
}

// Sends the system's message text for a Win32 error code to the debugger output. When
// FormatMessage yields nothing, it sends "Error <code>" instead.
void TraceSystemError(DWORD code)
{
    char text[256] = {};
    if (FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 1033, text,
                      sizeof text, nullptr) == 0)
        std::snprintf(text, sizeof text, "Error %lu\r\n", static_cast<unsigned long>(code));
    OutputDebugString(text);
}

// ---- Global memory ------------------------------------------------------------

void* NewBlock(size_t bytes)
{
    // GHND blocks are moveable and zero-filled. CreateRef relies on that: a fresh PBK_CONTROL
    // starts with a zero header, a null directory and empty lists.
    HGLOBAL h = GlobalAlloc(GHND, bytes);
    if (!h)
        return nullptr;
    void* p = GlobalLock(h);
    // A failed lock frees the handle at once, so a null result leaks nothing.
    if (!p)
        GlobalFree(h);
    return p;
}

// Undoes NewBlock: the handle is recovered from the locked pointer, unlocked and freed. A null
// pointer is ignored.
void FreeBlock(void* p)
{
    if (!p)
        return;
    if (HGLOBAL h = GlobalHandle(p)) {
        GlobalUnlock(h);
        GlobalFree(h);
    }
}

void CopyName(char* to, size_t size, const char* from)
{
    // Copies at most size - 1 bytes and always terminates, so size must be at least 1. For a
    // 64-byte field and an 80-character name, 63 bytes are copied and to[63] becomes 0. Bytes
    // after the terminator are left as they were.
    const size_t n = strnlen(from, size - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

// ---- The file of one operation ------------------------------------------------

class PbkFile {
public:
    // Owns one file handle for the length of a single operation. While it is open, the handle is
    // mirrored into con->hFile, so hFile is -1 whenever no operation runs. A null path skips
    // _lopen and yields a failed file.
    PbkFile(const char* path, int mode, PBK_CONTROL* con = nullptr) : con_(con)
    {
        file_ = path ? _lopen(path, mode) : HFILE_ERROR;
        if (con_)
            con_->hFile = file_;
    }
    // Wraps a handle opened elsewhere, such as the one _lcreat returns in NewPlaybook.
    explicit PbkFile(HFILE file, PBK_CONTROL* con) : file_(file), con_(con)
    {
        if (con_)
            con_->hFile = file_;
    }
    // Closes the file and marks the attached control record as having no file open.
    ~PbkFile()
    {
        if (file_ != HFILE_ERROR)
            _lclose(file_);
        if (con_)
            con_->hFile = -1;
    }
    PbkFile(const PbkFile&) = delete;
    PbkFile& operator=(const PbkFile&) = delete;

    bool Ok() const { return file_ != HFILE_ERROR; }
    // Used when the control record is made after the file was opened. con must not be null.
    void Attach(PBK_CONTROL* con)
    {
        con_ = con;
        con_->hFile = file_;
    }
    // Before the control record it was attached to is freed.
    void Detach()
    {
        if (con_)
            con_->hFile = -1;
        con_ = nullptr;
    }

    // Leaves the file pointer at the end of the file. This does no harm because Read and WriteAt
    // always seek first. Gives -1 when the seek fails.
    int64_t Size()
    {
        const LONG end = _llseek(file_, 0, FILE_END);
        return end < 0 ? -1 : end;
    }

    bool Seek(uint32_t offset)
    {
        // _llseek takes a signed LONG, so a larger offset would turn negative. Such offsets are
        // refused rather than wrapped.
        if (offset > 0x7FFFFFFFu)
            return false;
        // The seek counts as done only if the new position is exactly the one asked for.
        return _llseek(file_, static_cast<LONG>(offset), FILE_BEGIN) == static_cast<LONG>(offset);
    }

    bool Read(uint32_t offset, void* buffer, uint32_t bytes)
    {
        if (!Seek(offset))
            return false;
        // A zero-byte read succeeds without touching the file. Any short read counts as a failure.
        return bytes == 0 || _lread(file_, buffer, bytes) == bytes;
    }

    // Bytes written, 0 when the seek fails.
    uint32_t WriteAt(uint32_t offset, const void* buffer, uint32_t bytes)
    {
        if (!Seek(offset))
            return 0;
        // Callers compare the count returned with the count they asked for. A short write or a
        // failed seek therefore shows up as a mismatch.
        return Append(buffer, bytes);
    }

    uint32_t Append(const void* buffer, uint32_t bytes)
    {
        if (bytes == 0)
            return 0;
        const UINT n = _lwrite(file_, static_cast<LPCSTR>(buffer), bytes);
        // _lwrite reports failure as HFILE_ERROR cast to UINT. That value is mapped to 0 so it can
        // never pass for a byte count.
        return n == static_cast<UINT>(HFILE_ERROR) ? 0 : n;
    }

    // Writes zeros at the current position, in chunks of at most one block, and stops at the first
    // short write. Asked for 1.5 blocks, it writes one full chunk and then a half chunk, returning
    // the total written.
    uint32_t AppendZeros(uint32_t bytes)
    {
        static const char zeros[PBK_BLOCK_SIZE] = {};
        uint32_t done = 0;
        while (done < bytes) {
            const uint32_t chunk = std::min<uint32_t>(bytes - done, sizeof zeros);
            const uint32_t n = Append(zeros, chunk);
            done += n;
            if (n != chunk)
                break;
        }
        return done;
    }

private:
    HFILE file_;
    PBK_CONTROL* con_;
};

// ---- Handles ----------------------------------------------------------------------

bool IsPlayType(uint16_t type) { return type == OPLAY || type == DPLAY; }
bool IsFormType(uint16_t type) { return type == OFORM || type == DFORM; }
// CheckLayout skips entries that fail this test: they are neither checked nor treated as runs.
bool IsKnownType(uint16_t type) { return type <= DFORM || type == EMPTY; }
// Sides index the two-element per-side arrays in the handle and header.
bool SideValid(int side) { return side == 0 || side == 1; }

// Besides rejecting a missing handle, this makes the handle current. list_directory prints the
// playbook of the handle that passed through here most recently.
PBK_CONTROL* Control(PBK_REF* ref)
{
    if (!ref || !ref->pControl)
        return nullptr;
    pbkCon = ref->pControl;
    return pbkCon;
}

// Records the code for PbkLastError and hands it back, so callers can write return Fail(code).
int Fail(int code)
{
    nLastError = code;
    return code;
}

// Counts are zeroed along with the lists, so the handle never reports entries it no longer holds.
void FreeLists(PBK_REF* ref)
{
    for (int side = 0; side < 2; ++side) {
        FreeBlock(ref->plList[side]);
        FreeBlock(ref->flList[side]);
        ref->plList[side] = nullptr;
        ref->flList[side] = nullptr;
        ref->nPlays[side] = 0;
        ref->nForms[side] = 0;
    }
}

// Clears pbkCon when it points here, so list_directory cannot read a freed record. The file is not
// closed here. Callers holding a PbkFile must Detach it first, or its destructor would write into
// the freed control record.
void DestroyRef(PBK_REF* ref)
{
    if (PBK_CONTROL* con = ref->pControl) {
        if (pbkCon == con)
            pbkCon = nullptr;
        FreeBlock(con->szFileName);
        FreeBlock(con->pbkDir);
        FreeBlock(con);
    }
    FreeLists(ref);
    FreeBlock(ref);
}

// Makes the handle, its control record and a copy of the path. If any of the three allocations
// fails, whatever was obtained is freed. path must not be null. The zero-filled blocks leave an
// empty header, directory and lists, and hFile -1 means no file is open.
PBK_REF* CreateRef(const char* path)
{
    auto* ref = static_cast<PBK_REF*>(NewBlock(sizeof(PBK_REF)));
    if (!ref)
        return nullptr;
    auto* con = static_cast<PBK_CONTROL*>(NewBlock(sizeof(PBK_CONTROL)));
    char* name = static_cast<char*>(NewBlock(std::strlen(path) + 1));
    if (!con || !name) {
        FreeBlock(name);
        FreeBlock(con);
        FreeBlock(ref);
        return nullptr;
    }
    std::strcpy(name, path);
    con->szFileName = name;
    con->pRef = ref;
    con->hFile = -1;
    ref->pControl = con;
    return ref;
}

// Replaces a side's list with the entries of the wanted type, read from the
// file in directory order. The old list stays when anything fails.
template <typename Entry>
bool ScanSide(PBK_REF* ref, PbkFile& file, int side, bool formations)
{
    PBK_CONTROL* con = ref->pControl;
    // A play's directory type is its side number. A formation's is the side with bit 2 set, and
    // the side is later recovered as type & 1.
    const uint16_t type = static_cast<uint16_t>(formations ? (side | 2) : side);
    // Entries collect here first, so the side's current list is replaced only after every entry
    // has been read and checked.
    std::vector<Entry> found;
    for (int i = 0; i < con->pbkHdr.nDirectories; ++i) {
        const PBK_DIR& dir = con->pbkDir[i];
        if (dir.wType != type)
            continue;
        Entry entry{};
        // The directory index lets Retrieve and Rename find the entry's run again later.
        entry.nDirIndex = i;
        if constexpr (std::is_same_v<Entry, PLAYLIST>) {
            t_playdef& head = entry.playDef;
            if (!file.Read(dir.uOffset, &head, sizeof head))
                return Fail(PBK_ERR_READ), false;
            // The play's header plus body, rounded up to whole blocks, must fit the run. A head
            // needing 3 blocks in a 2-block run is refused.
            if (!HeadValid(head) || BlocksForPlay(head.nPlaySize) > dir.nSize) {
                Trace("\r\nBad play at directory entry %d", i);
                return Fail(PBK_ERR_PLAY), false;
            }
        } else {
            _FORMATION& form = entry.formation;
            if (!file.Read(dir.uOffset, &form, sizeof form))
                return Fail(PBK_ERR_READ), false;
            // GetFormationId compares names with strcmp, so each name must be terminated inside
            // its field.
            if (!NameTerminated(form.szName, sizeof form.szName)) {
                Trace("\r\nBad formation at directory entry %d", i);
                return Fail(PBK_ERR_PLAY), false;
            }
        }
        found.push_back(entry);
    }
    Entry* list = nullptr;
    if (!found.empty()) {
        // The list lives in a global block released by FreeBlock. A side with no entries gets a
        // null list and a count of 0.
        list = static_cast<Entry*>(NewBlock(found.size() * sizeof(Entry)));
        if (!list)
            return Fail(PBK_ERR_MEMORY), false;
        std::memcpy(static_cast<void*>(list), found.data(), found.size() * sizeof(Entry));
    }
    const int32_t count = static_cast<int32_t>(found.size());
    if constexpr (std::is_same_v<Entry, PLAYLIST>) {
        // The old list is freed only once its replacement exists.
        FreeBlock(ref->plList[side]);
        ref->plList[side] = list;
        ref->nPlays[side] = count;
    } else {
        FreeBlock(ref->flList[side]);
        ref->flList[side] = list;
        ref->nForms[side] = count;
    }
    return true;
}

bool ScanPlays(PBK_REF* ref, PbkFile& file)
{
    // Side 0 is scanned before side 1, and the && stops at the first failure. A failure on side 1
    // can therefore leave side 0 freshly scanned while side 1 keeps its old list.
    return ScanSide<PLAYLIST>(ref, file, 0, false) && ScanSide<PLAYLIST>(ref, file, 1, false);
}

bool ScanFormations(PBK_REF* ref, PbkFile& file)
{
    return ScanSide<FORMLIST>(ref, file, 0, true) && ScanSide<FORMLIST>(ref, file, 1, true);
}

// The header and directory must describe runs that lie inside the file,
// before the directory, without overlapping one another.
int CheckLayout(const PBK_HEADER& hdr, const PBK_DIR* dir)
{
    struct Run {
        int64_t start, end;
    };
    std::vector<Run> runs;
    for (int i = 0; i < hdr.nDirectories; ++i) {
        const PBK_DIR& e = dir[i];
        if (!IsKnownType(e.wType))
            continue;
        const int64_t start = e.uOffset;
        // The end is computed in 64 bits, so a large block count cannot wrap.
        const int64_t end = start + static_cast<int64_t>(e.nSize) * PBK_BLOCK_SIZE;
        // Only EMPTY entries may hold zero blocks. A negative size is refused for every type.
        const int minBlocks = e.wType == EMPTY ? 0 : 1;
        // Each run must lie between the header and the directory. The directory itself is checked
        // against the file size, so every run also lies inside the file.
        if (e.nSize < minBlocks || start < kHeaderSize || end > hdr.uDirOffset)
            return PBK_ERR_DIRECTORY;
        // Zero-length runs cannot overlap anything, so they are left out of the check.
        if (end > start)
            runs.push_back({start, end});
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
    // Once runs are sorted by start, any overlap shows as a run starting before its predecessor
    // ends. Touching runs pass: one ending at 1024 and the next starting at 1024 is accepted,
    // while a next start of 1000 is refused.
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].start < runs[i - 1].end)
            return PBK_ERR_DIRECTORY;
    return PBK_OK;
}

// The order matters: file size, then header, then the directory's place in the file, then its
// entries, then the run layout. Only after all of these are any play or formation heads read. When
// it fails, the caller frees whatever was allocated.
int LoadPlaybook(PBK_REF* ref, PbkFile& file)
{
    PBK_CONTROL* con = ref->pControl;
    const int64_t size = file.Size();
    PBK_HEADER& hdr = con->pbkHdr;
    if (size < kHeaderSize || !file.Read(0, &hdr, sizeof hdr))
        return PBK_ERR_HEADER;
    if (!NameTerminated(hdr.szName, sizeof hdr.szName) || hdr.nDirectories < 0 || hdr.uDirOffset < kHeaderSize)
        return PBK_ERR_HEADER;
    // Computed in 64 bits so a huge directory count cannot wrap below the file size.
    const int64_t dirBytes = static_cast<int64_t>(hdr.nDirectories) * sizeof(PBK_DIR);
    if (hdr.uDirOffset + dirBytes > size)
        return PBK_ERR_DIRECTORY;
    // With no entries, pbkDir stays null and both scans find nothing.
    if (hdr.nDirectories > 0) {
        con->pbkDir = static_cast<PBK_DIR*>(NewBlock(static_cast<size_t>(dirBytes)));
        if (!con->pbkDir)
            return PBK_ERR_MEMORY;
        if (!file.Read(hdr.uDirOffset, con->pbkDir, static_cast<uint32_t>(dirBytes)))
            return PBK_ERR_READ;
    }
    if (int rc = CheckLayout(hdr, con->pbkDir); rc != PBK_OK)
        return rc;
    // The scanners store their own error in nLastError before failing, which is why it is returned
    // here.
    if (!ScanFormations(ref, file) || !ScanPlays(ref, file))
        return nLastError;
    return PBK_OK;
}

// ---- Directory changes ----------------------------------------------------------

// A working copy of the header and directory: changed freely, written to the
// file, and only then made the handle's own.
struct DirState {
    PBK_HEADER hdr;
    std::vector<PBK_DIR> dir;

    // Copies the handle's header and directory. A null directory gives an empty vector.
    explicit DirState(const PBK_CONTROL* con) : hdr(con->pbkHdr)
    {
        if (con->pbkDir)
            dir.assign(con->pbkDir, con->pbkDir + con->pbkHdr.nDirectories);
    }

    bool Write(PbkFile& file) const
    {
        // The header goes first, then the directory at its offset. An empty directory writes only
        // the header.
        if (file.WriteAt(0, &hdr, sizeof hdr) != sizeof hdr)
            return false;
        const uint32_t bytes = static_cast<uint32_t>(dir.size() * sizeof(PBK_DIR));
        return bytes == 0 || file.WriteAt(hdr.uDirOffset, dir.data(), bytes) == bytes;
    }
};

// Makes room for the working copy's directory before anything is written, so
// that committing it cannot fail afterwards.
PBK_DIR* ReserveDirectory(const PBK_CONTROL* con, const DirState& st)
{
    // If the directory keeps its size, the handle's own block is reused, and Commit copies into
    // it. Otherwise a block sized for the grown directory is made.
    if (st.dir.size() == static_cast<size_t>(con->pbkHdr.nDirectories))
        return con->pbkDir;
    auto* dir = static_cast<PBK_DIR*>(NewBlock(st.dir.size() * sizeof(PBK_DIR)));
    if (!dir)
        TraceSystemError(GetLastError() ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY);
    return dir;
}

void Commit(PBK_CONTROL* con, const DirState& st, PBK_DIR* dir)
{
    // The reserved block replaces the old one, which is freed. The header is copied last.
    if (dir != con->pbkDir) {
        FreeBlock(con->pbkDir);
        con->pbkDir = dir;
    }
    if (dir)
        std::memcpy(dir, st.dir.data(), st.dir.size() * sizeof(PBK_DIR));
    con->pbkHdr = st.hdr;
}

// Returns a reference, so callers can change the per-side count in place.
int32_t& CountFor(PBK_HEADER& hdr, bool formation, int side)
{
    return formation ? hdr.nFormations[side] : hdr.nPlays[side];
}

void DropCount(int32_t& count)
{
    // A count already at zero stays at zero.
    if (count > 0)
        --count;
}

// Places one item (a play or a formation) of `bytes` bytes taking `blocks`
// blocks, writes it and updates the header and directory. Gives PBK_OK.
int SaveItem(PBK_REF* ref, const int32_t* ownIndex, int side, bool formation, const void* item, uint32_t bytes,
             int blocks, const char* writeError)
{
    PBK_CONTROL* con = ref->pControl;
    const uint16_t type = static_cast<uint16_t>(formation ? (side | 2) : side);
    DirState st(con);

    int own = -1;
    if (ownIndex) {
        own = *ownIndex;
        // An index given by the caller must name an existing entry of the same kind: a play for a
        // play, a formation for a formation. Either side is accepted.
        if (own < 0 || own >= static_cast<int>(st.dir.size()))
            return Fail(PBK_ERR_ARGUMENT);
        const uint16_t ownType = st.dir[own].wType;
        if (formation ? !IsFormType(ownType) : !IsPlayType(ownType))
            return Fail(PBK_ERR_ARGUMENT);
    }

    int chosen = -1;
    // The item goes back into its own run if the run is big enough. Otherwise it goes into the
    // first EMPTY run that is big enough. Needing 2 blocks with a 1-block own run and EMPTY runs
    // of 1 and 3 blocks, the 3-block run is chosen.
    if (own >= 0 && st.dir[own].nSize >= blocks) {
        chosen = own;
    } else {
        for (size_t i = 0; i < st.dir.size(); ++i) {
            if (st.dir[i].wType == EMPTY && st.dir[i].nSize >= blocks) {
                chosen = static_cast<int>(i);
                break;
            }
        }
    }
    // When nothing fits, a new run starts where the directory was, and the directory moves past
    // it. For 2 blocks with the directory at 4096, the run starts at 4096 and the directory moves
    // to 4096 plus 2 blocks. The entry stays EMPTY until the write succeeds.
    if (chosen < 0) {
        PBK_DIR entry{};
        entry.wType = EMPTY;
        entry.nSize = blocks;
        entry.uOffset = st.hdr.uDirOffset;
        const uint64_t newDirOffset = uint64_t{entry.uOffset} + uint64_t(blocks) * PBK_BLOCK_SIZE;
        // Seek cannot reach offsets past this limit, so the save is refused before anything is
        // written.
        if (newDirOffset > 0x7FFFFFFFu)
            return Fail(PBK_ERR_WRITE);
        st.dir.push_back(entry);
        st.hdr.nDirectories += 1;
        st.hdr.uDirOffset = static_cast<uint32_t>(newDirOffset);
        chosen = static_cast<int>(st.dir.size()) - 1;
    }

    PBK_DIR* newDir = ReserveDirectory(con, st);
    // Memory is reserved before any write, so running out of it changes nothing on disk.
    if (!newDir && !st.dir.empty())
        return Fail(PBK_ERR_MEMORY);
    // Frees a freshly reserved block on each failure path. It never frees the handle's own block.
    auto dropReserve = [&] {
        if (newDir != con->pbkDir)
            FreeBlock(newDir);
    };

    PbkFile file(con->szFileName, OF_READWRITE, con);
    if (!file.Ok()) {
        dropReserve();
        return Fail(PBK_ERR_OPEN);
    }

    PBK_DIR& target = st.dir[chosen];
    uint32_t written = file.WriteAt(target.uOffset, item, bytes);
    if (written == bytes) {
        const uint32_t runBytes = static_cast<uint32_t>(target.nSize) * PBK_BLOCK_SIZE;
        // The pad runs only to the end of the item's last block, not to the end of the run. A
        // 1.25-block item in a 3-block run gets 0.75 block of zeros. That makes written exactly 2
        // blocks, and any later blocks of the run are left untouched.
        written += file.AppendZeros((runBytes - bytes) % PBK_BLOCK_SIZE);
    }
    // On any short write, the handle and the on-disk directory stay as they were.
    if (written != static_cast<uint32_t>(blocks) * PBK_BLOCK_SIZE) {
        Trace("%s", writeError);
        dropReserve();
        return Fail(PBK_ERR_WRITE);
    }

    const uint16_t oldType = target.wType;
    target.wType = type;
    bool rewrite = true;
    if (chosen == own) {
        // Back into its own run. Only a change of side touches the header and
        // directory, which must then say so on disk as well.
        rewrite = oldType != type;
        if (rewrite) {
            DropCount(CountFor(st.hdr, formation, oldType & 1));
            CountFor(st.hdr, formation, side) += 1;
        }
    } else if (own >= 0) {
        // The item has moved to another run, so its old run becomes EMPTY and can be reused. The
        // count moves only when the side changes.
        const int oldSide = st.dir[own].wType & 1;
        st.dir[own].wType = EMPTY;
        if (oldSide != side) {
            DropCount(CountFor(st.hdr, formation, oldSide));
            CountFor(st.hdr, formation, side) += 1;
        }
    } else {
        // A brand-new item adds one to its side's count.
        CountFor(st.hdr, formation, side) += 1;
    }

    if (rewrite && !st.Write(file)) {
        Trace("\r\nDirectory Write Error");
        dropReserve();
        return Fail(PBK_ERR_WRITE);
    }
    // The handle takes the new header and directory only after every write has succeeded.
    Commit(con, st, newDir);

    // Both sides of the saved kind are rescanned, so the lists show the new head.
    const bool scanned = formation ? ScanFormations(ref, file) : ScanPlays(ref, file);
    return scanned ? PBK_OK : nLastError;
}

int RemoveItem(PBK_REF* ref, const int32_t* index, int side, bool formation)
{
    PBK_CONTROL* con = ref->pControl;
    if (!index || !SideValid(side))
        return Fail(PBK_ERR_ARGUMENT);
    const int i = *index;
    const uint16_t type = static_cast<uint16_t>(formation ? (side | 2) : side);
    // The index must name an entry of exactly this kind and side.
    if (i < 0 || i >= con->pbkHdr.nDirectories || con->pbkDir[i].wType != type)
        return Fail(PBK_ERR_ARGUMENT);

    PbkFile file(con->szFileName, OF_READWRITE, con);
    if (!file.Ok())
        return Fail(PBK_ERR_OPEN);
    DirState st(con);
    // The run stays in the file as EMPTY space for SaveItem to reuse. The file never shrinks.
    st.dir[i].wType = EMPTY;
    DropCount(CountFor(st.hdr, formation, side));
    if (!st.Write(file)) {
        Trace("\r\nDirectory Write Error");
        return Fail(PBK_ERR_WRITE);
    }
    Commit(con, st, con->pbkDir);
    // Only the side that lost an entry is rescanned.
    const bool scanned = formation ? ScanSide<FORMLIST>(ref, file, side, true) : ScanSide<PLAYLIST>(ref, file, side, false);
    if (!scanned)
        return nLastError;
    // Gives the side's remaining count. RemovePlay and RemoveFormation map any negative result to
    // -1.
    return CountFor(con->pbkHdr, formation, side);
}

}  // namespace

// ---- Exports -----------------------------------------------------------------------

extern "C" {

// Gives the code from the most recent Fail.
int PbkLastError(void)
{
    return nLastError;
}

// The second argument is ignored. The file is opened before any allocation, so a missing file
// costs nothing.
PBK_REF* OpenPlaybook(LPCSTR lpszFileName, LPVOID)
{
    nLastError = PBK_OK;
    if (!lpszFileName)
        return Fail(PBK_ERR_ARGUMENT), nullptr;
    PbkFile file(lpszFileName, OF_READ);
    if (!file.Ok())
        return Fail(PBK_ERR_OPEN), nullptr;
    PBK_REF* ref = CreateRef(lpszFileName);
    if (!ref)
        return Fail(PBK_ERR_MEMORY), nullptr;
    // Attached only once the control record exists, so hFile reflects the open file while it
    // loads.
    file.Attach(ref->pControl);
    if (int rc = LoadPlaybook(ref, file); rc != PBK_OK) {
        Trace("\r\nPlaybook refused: %s (%d)", lpszFileName, rc);
        // Detached first, so the PbkFile destructor does not write into the control record
        // DestroyRef frees.
        file.Detach();
        DestroyRef(ref);
        return Fail(rc), nullptr;
    }
    pbkCon = ref->pControl;
    return ref;
}

PBK_REF* NewPlaybook(LPCSTR lpszFileName, LPCSTR lpszName)
{
    nLastError = PBK_OK;
    if (!lpszFileName)
        return Fail(PBK_ERR_ARGUMENT), nullptr;
    // _lcreat creates the file, or empties one that already exists.
    HFILE f = _lcreat(lpszFileName, 0);
    if (f == HFILE_ERROR)
        return Fail(PBK_ERR_OPEN), nullptr;
    PbkFile file(f, nullptr);
    PBK_REF* ref = CreateRef(lpszFileName);
    if (!ref)
        return Fail(PBK_ERR_MEMORY), nullptr;
    PBK_CONTROL* con = ref->pControl;
    file.Attach(con);

    const char* name = lpszName;
    if (!name) {
        // The file's own name, with the separator before it.
        const char* cut = std::strrchr(lpszFileName, '\\');
        const char* slash = std::strrchr(lpszFileName, '/');
        // Whichever separator comes later wins. In "a\\b/c.pbk" the slash does, giving "/c.pbk".
        if (!cut || (slash && slash > cut))
            cut = slash;
        name = cut ? cut : lpszFileName;
    }
    CopyName(con->pbkHdr.szName, sizeof con->pbkHdr.szName, name);
    // The directory count stays zero from the zero-filled block, so the directory is empty and
    // begins right after the header.
    con->pbkHdr.uDirOffset = kHeaderSize;

    // Only the header is written. A file of exactly header size passes LoadPlaybook, since its
    // directory takes no bytes.
    if (file.WriteAt(0, &con->pbkHdr, sizeof con->pbkHdr) != sizeof con->pbkHdr) {
        Trace("\r\nPlaybook Write Error");
        file.Detach();
        DestroyRef(ref);
        return Fail(PBK_ERR_WRITE), nullptr;
    }
    pbkCon = con;
    return ref;
}

// Gives 0 for a null handle, 1 once everything is freed. No file is open between calls, so none
// needs closing.
int ClosePlaybook(PBK_REF* pRef)
{
    if (!pRef)
        return 0;
    DestroyRef(pRef);
    return 1;
}

LPSTR GetPlaybookName(LPCSTR lpszFileName)
{
    // The name is read straight from the file, with no header checks.
    PbkFile file(lpszFileName, OF_READ);
    if (!file.Ok())
        return nullptr;
    // The buffer's extra byte stays zero, so the result is terminated even when every byte of the
    // field is non-zero.
    std::memset(szPlaybookName, 0, sizeof szPlaybookName);
    if (!file.Read(0, szPlaybookName, sizeof(PBK_HEADER::szName))) {
        // Cleared on failure so that no partly read name is left behind.
        std::memset(szPlaybookName, 0, sizeof szPlaybookName);
        return nullptr;
    }
    // The static buffer is shared, and the next call overwrites it.
    return szPlaybookName;
}

LPSTR PlaybookNameFromRef(PBK_REF* pRef)
{
    PBK_CONTROL* con = Control(pRef);
    // Points into the handle's header. RenamePlaybook changes the text in place.
    return con ? con->pbkHdr.szName : nullptr;
}

int IsSamePlaybook(PBK_REF* pRef1, PBK_REF* pRef2)
{
    if (!pRef1 || !pRef2) {
        Trace("\r\nNULL ref pointer!");
        return 0;
    }
    PBK_CONTROL* a = Control(pRef1);
    // Only the first handle becomes current. The second is read directly.
    PBK_CONTROL* b = pRef2->pControl;
    if (!a || !b)
        return 0;
    // Both the path and the stored name must match, ignoring case.
    return lstrcmpi(a->szFileName, b->szFileName) == 0 && lstrcmpi(a->pbkHdr.szName, b->pbkHdr.szName) == 0;
}

int RenamePlaybook(PBK_REF* pRef, LPCSTR lpszName)
{
    PBK_CONTROL* con = Control(pRef);
    if (!con || !lpszName)
        return 0;
    PbkFile file(con->szFileName, OF_READWRITE, con);
    if (!file.Ok())
        return 0;
    PBK_HEADER hdr = con->pbkHdr;
    // Cleared first so that no bytes of the old name survive after the terminator in the file.
    std::memset(hdr.szName, 0, sizeof hdr.szName);
    CopyName(hdr.szName, sizeof hdr.szName, lpszName);
    if (file.WriteAt(0, &hdr, sizeof hdr) != sizeof hdr) {
        Trace("\r\nPlaybook Write Error");
        return 0;
    }
    con->pbkHdr = hdr;
    return 1;
}

// Returns a position in the side's list, not a directory index. The match is exact and
// case-sensitive, and the first of any duplicates wins.
int GetPlayId(PBK_REF* pRef, int nSide, LPCSTR lpszName)
{
    if (!Control(pRef) || !SideValid(nSide) || !lpszName)
        return -1;
    for (int i = 0; i < pRef->nPlays[nSide]; ++i)
        if (std::strcmp(pRef->plList[nSide][i].playDef.szPlayName, lpszName) == 0)
            return i;
    return -1;
}

t_playdef* RetrievePlay(PBK_REF* pRef, PLAYLIST* pEntry)
{
    nLastError = PBK_OK;
    PBK_CONTROL* con = Control(pRef);
    if (!con || !pEntry)
        return Fail(PBK_ERR_ARGUMENT), nullptr;
    const int i = pEntry->nDirIndex;
    // Either side's play is accepted, provided the entry is a play.
    if (i < 0 || i >= con->pbkHdr.nDirectories || !IsPlayType(con->pbkDir[i].wType))
        return Fail(PBK_ERR_ARGUMENT), nullptr;
    const PBK_DIR& dir = con->pbkDir[i];

    PbkFile file(con->szFileName, OF_READ, con);
    if (!file.Ok())
        return Fail(PBK_ERR_OPEN), nullptr;
    // The block is sized from the head as the file holds it now, never from
    // the copy taken at open, so a play changed since cannot be read short
    // or past its run.
    t_playdef head;
    if (!file.Read(dir.uOffset, &head, sizeof head))
        return Fail(PBK_ERR_READ), nullptr;
    if (!HeadValid(head) || BlocksForPlay(head.nPlaySize) > dir.nSize)
        return Fail(PBK_ERR_PLAY), nullptr;
    // HeadValid has already refused a negative body size, so the sum cannot go below the header
    // size.
    const uint32_t bytes = sizeof head + static_cast<uint32_t>(head.nPlaySize);
    auto* play = static_cast<t_playdef*>(NewBlock(bytes));
    if (!play)
        return Fail(PBK_ERR_MEMORY), nullptr;
    *play = head;
    if (!file.Read(dir.uOffset + sizeof head, reinterpret_cast<BYTE*>(play) + sizeof head, bytes - sizeof head)) {
        FreeBlock(play);
        return Fail(PBK_ERR_READ), nullptr;
    }
    // The whole body is checked player by player before the block is handed out.
    if (ValidatePlay(play, bytes) != PBK_OK) {
        FreeBlock(play);
        return Fail(PBK_ERR_PLAY), nullptr;
    }
    return play;
}

int SavePlay(PBK_REF* pRef, int32_t* pnDirIndex, int nSide, t_playdef* pPlay)
{
    nLastError = PBK_OK;
    if (!pPlay || !Control(pRef) || !SideValid(nSide))
        return Fail(PBK_ERR_ARGUMENT), -1;
    // A head the readers would refuse would make the whole playbook unreadable.
    // The body is the editor's business until a game retrieves it.
    if (!HeadValid(*pPlay))
        return Fail(PBK_ERR_PLAY), -1;
    // HeadValid refused a negative size just above, so the cast keeps the value.
    const uint32_t bytes = sizeof(t_playdef) + static_cast<uint32_t>(pPlay->nPlaySize);
    if (SaveItem(pRef, pnDirIndex, nSide, false, pPlay, bytes, BlocksForPlay(pPlay->nPlaySize),
                 "\r\nPlay Write Error") != PBK_OK)
        return -1;
    // The result is found by name. With duplicate names it can be the position of another play.
    return GetPlayId(pRef, nSide, pPlay->szPlayName);
}

// The side argument is ignored. Only the header is rewritten, built from the entry's cached head
// with the new name, so the body on disk is untouched.
int RenamePlay(PBK_REF* pRef, PLAYLIST* pEntry, int, LPCSTR lpszName)
{
    PBK_CONTROL* con = Control(pRef);
    if (!con || !pEntry || !lpszName)
        return -1;
    const int i = pEntry->nDirIndex;
    if (i < 0 || i >= con->pbkHdr.nDirectories || !IsPlayType(con->pbkDir[i].wType))
        return -1;
    PbkFile file(con->szFileName, OF_READWRITE, con);
    if (!file.Ok())
        return -1;
    t_playdef head = pEntry->playDef;
    CopyName(head.szPlayName, sizeof head.szPlayName, lpszName);
    if (file.WriteAt(con->pbkDir[i].uOffset, &head, sizeof head) != sizeof head) {
        Trace("\r\nPlay Write Error");
        return -1;
    }
    pEntry->playDef = head;
    // Gives the directory index. Failures give -1 and leave nLastError alone.
    return i;
}

int RemovePlay(PBK_REF* pRef, int32_t* pnDirIndex, int nSide)
{
    nLastError = PBK_OK;
    if (!Control(pRef))
        return -1;
    const int rc = RemoveItem(pRef, pnDirIndex, nSide, false);
    return rc < 0 ? -1 : rc;
}

// Same rules as GetPlayId, over the side's formation list.
int GetFormationId(PBK_REF* pRef, int nSide, LPCSTR lpszName)
{
    if (!Control(pRef) || !SideValid(nSide) || !lpszName)
        return -1;
    for (int i = 0; i < pRef->nForms[nSide]; ++i)
        if (std::strcmp(pRef->flList[nSide][i].formation.szName, lpszName) == 0)
            return i;
    return -1;
}

// Copies the cached formation from the entry without reading the file. The block is made the same
// way as in NewBlock, so FreeBlock can release it.
_FORMATION* RetrieveFormation(PBK_REF* pRef, FORMLIST* pEntry)
{
    if (!Control(pRef) || !pEntry)
        return nullptr;
    HGLOBAL h = GlobalAlloc(GHND, sizeof(_FORMATION));
    if (!h) {
        Trace("\r\nAlloc Error");
        return nullptr;
    }
    auto* form = static_cast<_FORMATION*>(GlobalLock(h));
    if (!form) {
        Trace("\r\nMemory Lock Fail!");
        GlobalFree(h);
        return nullptr;
    }
    *form = pEntry->formation;
    return form;
}

int SaveFormation(PBK_REF* pRef, int32_t* pnDirIndex, int nSide, _FORMATION* pForm)
{
    nLastError = PBK_OK;
    if (!pForm)
        return Fail(PBK_ERR_ARGUMENT), -1;
    // A handle without a control record gives 0. Every other failure gives -1.
    if (!Control(pRef))
        return Fail(PBK_ERR_ARGUMENT), 0;
    // An unterminated name would make the scanners refuse the whole playbook.
    if (!SideValid(nSide) || !NameTerminated(pForm->szName, sizeof pForm->szName))
        return Fail(PBK_ERR_ARGUMENT), -1;
    // A formation always takes one block.
    if (SaveItem(pRef, pnDirIndex, nSide, true, pForm, sizeof(_FORMATION), 1, "\r\nFormation Write Error") !=
        PBK_OK)
        return -1;
    return GetFormationId(pRef, nSide, pForm->szName);
}

// A missing handle gives 0. Other failures give -1, and a success gives the directory index.
int RenameFormation(PBK_REF* pRef, FORMLIST* pEntry, int, LPCSTR lpszName)
{
    PBK_CONTROL* con = Control(pRef);
    if (!con)
        return 0;
    if (!pEntry || !lpszName)
        return -1;
    const int i = pEntry->nDirIndex;
    if (i < 0 || i >= con->pbkHdr.nDirectories || !IsFormType(con->pbkDir[i].wType))
        return -1;
    PbkFile file(con->szFileName, OF_READWRITE, con);
    if (!file.Ok())
        return -1;
    _FORMATION form = pEntry->formation;
    CopyName(form.szName, sizeof form.szName, lpszName);
    uint32_t written = file.WriteAt(con->pbkDir[i].uOffset, &form, sizeof form);
    if (written == sizeof form)
        written += file.AppendZeros(kFormationRun - sizeof form);
    if (written != kFormationRun) {
        Trace("\r\nFormation Rename Error");
        return -1;
    }
    pEntry->formation = form;
    return i;
}

int RemoveFormation(PBK_REF* pRef, int32_t* pnDirIndex, int nSide)
{
    nLastError = PBK_OK;
    // A null handle gives -1. A handle without a control record gives 0.
    if (!pRef)
        return -1;
    if (!Control(pRef))
        return 0;
    const int rc = RemoveItem(pRef, pnDirIndex, nSide, true);
    return rc < 0 ? -1 : rc;
}

// The four arguments are ignored. Prints the directory of the current playbook, which is the
// handle most recently passed to an operation.
void list_directory(LONG_PTR, LONG_PTR, LONG_PTR, LONG_PTR)
{
    Trace("\r\n\n Directories: -----------------------------");
    if (!pbkCon)
        return;
    for (int i = 0; i < pbkCon->pbkHdr.nDirectories; ++i) {
        const PBK_DIR& e = pbkCon->pbkDir[i];
        const char* kind = nullptr;
        switch (e.wType) {
        case OPLAY: kind = "OPLAY"; break;
        case DPLAY: kind = "DPLAY"; break;
        case OFORM: kind = "OFORM"; break;
        case DFORM: kind = "DFORM"; break;
        case EMPTY:
            Trace("\r\n\tEMPTY:\t\t%d block(s)\t@%u\t", e.nSize, e.uOffset);
            continue;
        // Entries of unknown type are not printed.
        default: continue;
        }
        // EMPTY entries print their offset unsigned. The others cast it to int.
        Trace("\r\n\t%s:\t\t%d block(s)\t@%d\t", kind, e.nSize, static_cast<int>(e.uOffset));
    }
}

}  // extern "C"
