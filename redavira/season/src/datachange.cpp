// Changes to the data directory's files made in one step (see datachange.h).
#include "datachange.h"

#include <cstdio>
#include <cstring>

#include "catalog.h"
#include "plat/crt.h"
#include "plat/windows.h"
#include "seasonenv.h"

namespace {

constexpr char kJournalHead[] = "Vosklund journal 1";
constexpr char kLegacyStagedSeason[] = "season.new";
// Names longer than this are not the program's.
constexpr size_t kNameLimit = 200;
constexpr DWORD kMoveWhole = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

std::string DataPath(const std::string& name)
{
    char path[MAX_PATH];
    BuildDataPath(name.c_str(), path, sizeof path);
    return path;
}

std::string BaseOf(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    return base;
}

// A file the journal may name as a target: a plain name of the data
// directory.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > kNameLimit || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 32 || c == '\\' || c == '/' || c == ':' || c == '\t') return false;
    return true;
}

// A new empty temporary file of the data directory: its base name, "" when
// none can be made.
std::string NewTemp()
{
    char path[MAX_PATH];
    if (!GetTempFileName(SeasonDataDir(), DATA_TEMP_PREFIX, 0, path)) return "";
    return BaseOf(path);
}

// Closes the handle keeping the last error of what failed before.
bool CloseKeepingError(HANDLE f, bool ok)
{
    const DWORD error = GetLastError();
    const bool closed = CloseHandle(f);
    if (!ok) SetLastError(error);
    return closed && ok;
}

bool WriteWhole(const std::string& name, const std::string& bytes)
{
    HANDLE f = CreateFile(DataPath(name).c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    const bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size();
    return CloseKeepingError(f, ok);
}

// Forces a file's or a folder's contents to the disk.
bool Flush(const char* path, bool folder)
{
    HANDLE f = CreateFile(path, folder ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    return CloseKeepingError(f, FlushFileBuffers(f));
}

// Each staged file's contents, and the folder's entries of them, are on the
// disk before the journal that names them: else a power cut just after the
// journal could leave it moving empty files over the lists. The folder is
// flushed through the program's own handle where it holds one: it shares
// the folder with nobody, so it could not be opened again.
bool FlushStaged(const std::vector<DataMove>& moves)
{
    for (const DataMove& m : moves)
        if (!Flush(DataPath(m.temp).c_str(), false)) return false;
    const HANDLE held = SeasonDataDirHandle();
    return held != INVALID_HANDLE_VALUE ? FlushFileBuffers(held) : Flush(SeasonDataDir(), true);
}

// A regular file of that name: what the program stages and journals is
// never anything else (a FIFO of the name is passed over, not opened).
bool IsDataFile(const std::string& name)
{
    const DWORD attributes = GetFileAttributes(DataPath(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// What keeps a move's target from being replaced: it is not a regular file
// (a folder, a FIFO, a socket or a device of the name is somebody else's,
// never what the program writes), or it is read-only (its owner keeps it
// as it is). False when nothing does, or there is no file of the name.
bool TargetInTheWay(const DataMove& m, DataChangeFault& found)
{
    const DWORD target = GetFileAttributes(DataPath(m.target).c_str());
    if (target == INVALID_FILE_ATTRIBUTES) return false;
    if (target & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        found = {DataChangeFault::Kind::TargetIsNotAFile, ERROR_ACCESS_DENIED, m,
                 (target & FILE_ATTRIBUTE_DIRECTORY) != 0};
    else if (target & FILE_ATTRIBUTE_READONLY)
        found = {DataChangeFault::Kind::TargetIsReadOnly, ERROR_ACCESS_DENIED, m, false};
    else
        return false;
    SetLastError(found.error);
    return true;
}

// What stands in the way of a move still to make (its temporary file is
// there): that file is not a regular file (the program only ever stages
// files; a FIFO, a socket, a device or a folder of the name is somebody
// else's), or the target is in the way (TargetInTheWay). False, with the
// fault, for the first such move.
bool MovesCanBeMade(const std::vector<DataMove>& moves, DataChangeFault* fault)
{
    for (const DataMove& m : moves) {
        const DWORD staged = GetFileAttributes(DataPath(m.temp).c_str());
        if (staged == INVALID_FILE_ATTRIBUTES) continue;  // made already
        DataChangeFault found;
        if (staged & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
            found = {DataChangeFault::Kind::StagedIsNotAFile, ERROR_ACCESS_DENIED, m,
                     (staged & FILE_ATTRIBUTE_DIRECTORY) != 0};
            SetLastError(found.error);
        } else if (!TargetInTheWay(m, found)) {
            continue;
        }
        if (fault) *fault = found;
        return false;
    }
    return true;
}

// Each move whose temporary file is still there; one already made is
// passed over. None is made when one of them cannot be (MovesCanBeMade).
// False when a move fails, with the last error of the first that did.
bool CarryOut(const std::vector<DataMove>& moves, DataChangeFault* fault = nullptr)
{
    if (!MovesCanBeMade(moves, fault)) return false;
    bool ok = true;
    DWORD error = NO_ERROR;
    for (const DataMove& m : moves) {
        if (!DataFileExists(m.temp.c_str())) continue;
        if (MoveFileEx(DataPath(m.temp).c_str(), DataPath(m.target).c_str(), kMoveWhole)) continue;
        if (ok) error = GetLastError();
        ok = false;
    }
    if (!ok) {
        SetLastError(error);
        if (fault) *fault = {DataChangeFault::Kind::System, error, {}, false};
    }
    return ok;
}

}  // namespace

void RemoveDataFiles(const char* pattern, bool (*also)(const std::string& name))
{
    plat_finddata_t found{};
    intptr_t search = plat_findfirst(DataPath(pattern).c_str(), &found);
    if (search == -1) return;
    // Only files: what is not one (a FIFO of such a name) is not the
    // program's to remove.
    do {
        if (!(found.attrib & PLAT_A_SUBDIR) && (!also || also(found.name)) && IsDataFile(found.name))
            DeleteFile(DataPath(found.name).c_str());
    } while (plat_findnext(search, &found) == 0);
    plat_findclose(search);
}

bool IsDataTempName(const std::string& name)
{
    const size_t prefix = std::strlen(DATA_TEMP_PREFIX);
    if (name.size() != prefix + 8 || name.compare(0, prefix, DATA_TEMP_PREFIX) != 0) return false;
    if (name.compare(prefix + 4, 4, ".tmp") != 0) return false;
    for (size_t i = prefix; i < prefix + 4; ++i)
        if (!name[i] || !std::strchr("0123456789ABCDEF", name[i])) return false;
    return true;
}

std::string WriteJournalText(const std::vector<DataMove>& moves)
{
    std::string text = std::string(kJournalHead) + "\n";
    for (const DataMove& m : moves) text += "move\t" + m.temp + "\t" + m.target + "\n";
    return text + "end\t" + std::to_string(moves.size()) + "\n";
}

bool ReadJournalText(const std::string& text, std::vector<DataMove>& moves)
{
    moves.clear();
    if (text.size() > DATA_JOURNAL_LIMIT) return false;
    size_t at = text.find('\n');
    if (at == std::string::npos || text.compare(0, at, kJournalHead) != 0) return false;
    for (++at; at < text.size() && text.compare(at, 5, "move\t") == 0;) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        const std::string line = text.substr(at + 5, end - at - 5);
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) return false;
        DataMove m{line.substr(0, tab), line.substr(tab + 1)};
        if (!IsDataTempName(m.temp) || !IsPlainName(m.target)) return false;
        moves.push_back(std::move(m));
        at = end + 1;
    }
    // The count at the end tells a whole journal from a cut one; written
    // back, the moves must give the very same text.
    if (moves.empty() || WriteJournalText(moves) != text) {
        moves.clear();
        return false;
    }
    return true;
}

DataChange::~DataChange()
{
    Abandon();
}

void DataChange::Abandon()
{
    if (handedOver_) return;
    for (const DataMove& m : moves_) DeleteFile(DataPath(m.temp).c_str());
    moves_.clear();
}

bool DataChange::StageFileFor(const char* name, char* path, int size)
{
    if (!Allows(name)) return false;
    const std::string temp = NewTemp();
    if (temp.empty()) return false;
    moves_.push_back({temp, name});
    lstrcpyn(path, DataPath(temp).c_str(), size);
    return true;
}

bool DataChange::Allows(const char* name)
{
    return name && IsPlainName(name) && !handedOver_ && !TargetInTheWay({"", name}, blocked_);
}

bool DataChange::Stage(const char* name, const std::string& bytes)
{
    char path[MAX_PATH];
    if (!StageFileFor(name, path, sizeof path)) return false;
    if (WriteWhole(moves_.back().temp, bytes)) return true;
    DeleteFile(path);
    moves_.pop_back();
    return false;
}

bool DataChange::Commit()
{
    if (handedOver_) return false;
    if (moves_.empty()) return true;
    // A journal whose moves could not be made is never written.
    if (!MovesCanBeMade(moves_, &blocked_) || !FlushStaged(moves_)) return false;
    const std::string journal = NewTemp();
    if (journal.empty()) return false;
    if (!WriteWhole(journal, WriteJournalText(moves_)) ||
        !MoveFileEx(DataPath(journal).c_str(), DataPath(DATA_JOURNAL_FILE).c_str(), kMoveWhole)) {
        const DWORD error = GetLastError();
        DeleteFile(DataPath(journal).c_str());
        SetLastError(error);
        return false;
    }
    // From here the journal owns the change.
    handedOver_ = true;
    if (!CarryOut(moves_)) return false;
    DeleteFile(DataPath(DATA_JOURNAL_FILE).c_str());
    return true;
}

std::string TargetInTheWayText(const DataChangeFault& fault)
{
    const std::string& name = fault.move.target;
    if (fault.kind == DataChangeFault::Kind::TargetIsReadOnly)
        return "the file " + name + " there is read-only";
    return name +
           (fault.folder ? " there is a folder" : " there is not a file but a FIFO, a socket or a device");
}

std::string DataChange::FailureReason(DWORD error) const
{
    const bool inTheWay = blocked_.kind == DataChangeFault::Kind::TargetIsReadOnly ||
                          blocked_.kind == DataChangeFault::Kind::TargetIsNotAFile;
    return inTheWay ? TargetInTheWayText(blocked_) : FolderErrorReason(SeasonDataDir(), error);
}

bool ReadDataFile(const char* name, std::string& bytes, size_t limit)
{
    bytes.clear();
    FILE* f = plat_fopen(DataPath(name).c_str(), "rb");
    if (!f) return false;
    char buffer[4096];
    for (size_t got; bytes.size() <= limit && (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, got);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

UnfinishedChange FinishDataChanges(DataChangeFault* fault)
{
    if (fault) *fault = {};
    if (IsDataFile(DATA_JOURNAL_FILE)) {
        std::string text;
        std::vector<DataMove> moves;
        // A journal that cannot be read, or carried out whole, is kept with
        // the files it names for the next start; one that is not whole (it
        // never is, as it arrives by a rename) is dropped. What cannot be
        // read may have been carried out part way.
        if (!ReadDataFile(DATA_JOURNAL_FILE, text, DATA_JOURNAL_LIMIT)) {
            if (fault) fault->error = GetLastError();
            return UnfinishedChange::PartMade;
        }
        if (ReadJournalText(text, moves) && !CarryOut(moves, fault)) {
            // A move is made when its temporary file is gone.
            for (const DataMove& m : moves)
                if (!DataFileExists(m.temp.c_str())) return UnfinishedChange::PartMade;
            return UnfinishedChange::NoneMade;
        }
        DeleteFile(DataPath(DATA_JOURNAL_FILE).c_str());
    }
    // The temporary files of changes that never reached their journal.
    RemoveDataFiles(DATA_TEMP_PATTERN, IsDataTempName);
    if (IsDataFile(kLegacyStagedSeason)) DeleteFile(DataPath(kLegacyStagedSeason).c_str());
    return UnfinishedChange::None;
}
