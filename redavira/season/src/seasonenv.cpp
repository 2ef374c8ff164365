/*
 * Keeps the season's data folder and an optional open handle on it, builds the paths shown to the
 * person, turns system error codes into readable reasons, and routes messages either to a
 * replaceable sink or to a box owned by the notice window. The folder defaults to "." and the held
 * handle is reported only while its path matches that folder exactly. Write-failure reasons probe
 * a folder by making and deleting a temporary file in it.
 */
#include "seasonenv.h"

#include <cctype>
#include <cstdarg>
#include <string>

#include "plat/windows.h"

namespace {
// A function-local static, so the folder string exists from its first use, whatever the order of
// static set-up.
std::string& DataDir()
{
    static std::string dir = ".";
    return dir;
}

void DebugSink(const char* caption, const char* text)
{
    std::string line = std::string(caption) + ": " + text + "\n";
    OutputDebugString(line.c_str());
}

// Never null: SetSeasonMessageSink puts DebugSink back when given null.
SeasonMessageSink sink = DebugSink;
HWND noticeOwner = nullptr;

// A folder opened with no sharing, so while it is held other opens of it fail with a sharing
// violation.
struct HeldDir {
    std::string path;
    HANDLE handle = INVALID_HANDLE_VALUE;
};

HeldDir& Held()
{
    static HeldDir held;
    return held;
}
}  // namespace

const char* SeasonDataDir()
{
    return DataDir().c_str();
}

void SetSeasonDataDir(const char* dir)
{
    // A null or empty folder falls back to ".".
    DataDir() = dir && *dir ? dir : ".";
}

bool HoldDataDir(const char* dir)
{
    HeldDir& held = Held();
    // Holding the same path again keeps the open handle rather than reopening it; any other call
    // first lets go of the old one, and null just releases.
    if (held.handle != INVALID_HANDLE_VALUE && dir && held.path == dir) return true;
    if (held.handle != INVALID_HANDLE_VALUE) CloseHandle(held.handle);
    held = {};
    if (!dir) return true;
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFile open a folder rather than a file.
    held.handle =
        CreateFile(dir, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    held.path = held.handle != INVALID_HANDLE_VALUE ? dir : "";
    // Fails only when another process holds the folder; a missing or unreadable folder still
    // returns true, with nothing held.
    return held.handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION;
}

HANDLE SeasonDataDirHandle()
{
    const HeldDir& held = Held();
    // An exact string match: "data" held against "data\\" gives no handle.
    return held.path == DataDir() ? held.handle : INVALID_HANDLE_VALUE;
}

bool IsRelativePath(const char* path)
{
    if (!path || !*path || path[0] == '\\' || path[0] == '/') return false;
    // "C:x" counts as not relative; a one-letter name compares its terminator, so "a" is relative.
    return path[1] != ':';
}

namespace {
char SeparatorOf(const std::string& dir)
{
    return dir.find('/') != std::string::npos ? '/' : '\\';
}

std::string CurrentDir()
{
    // The first call gives the size with the terminator, the second the length without it, so the
    // resize drops the trailing zero.
    std::string here(GetCurrentDirectory(0, nullptr), '\0');
    here.resize(GetCurrentDirectory(DWORD(here.size()), here.data()));
    return here;
}
}  // namespace

std::string JoinDataPath(const char* dir, const char* name)
{
    std::string path = dir ? dir : "";
    // The separator follows the folder's own style: "a/b" and "c" make "a/b/c", and an empty
    // folder gives just "c".
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += SeparatorOf(path);
    return path + (name ? name : "");
}

std::string ShownPath(const char* path)
{
    std::string shown = path ? path : "";
    if (IsRelativePath(shown.c_str())) {
        // "./x" loses its prefix, so it becomes the current folder joined with "x" and not
        // "cwd\\./x".
        if (shown.compare(0, 2, ".\\") == 0 || shown.compare(0, 2, "./") == 0) shown.erase(0, 2);
        shown = JoinDataPath(CurrentDir().c_str(), shown.c_str());
    }
    const char separator = ShownSeparator();
    for (char& c : shown)
        if (c == '/' || c == '\\') c = separator;
    return shown;
}

char ShownSeparator()
{
    const std::string dir = SeasonDataDir();
    return SeparatorOf(dir.find_first_of("/\\") != std::string::npos ? dir : CurrentDir());
}

std::string FileErrorReason(DWORD error)
{
    switch (error) {
        case ERROR_DISK_FULL:
            return "the disk is full";
        case ERROR_WRITE_PROTECT:
            return "the folder is read-only";
        case ERROR_ACCESS_DENIED:
            return "permission is denied";
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "the file or its folder is missing";
        case ERROR_FILENAME_EXCED_RANGE:
            return "the path is too long";
        default:
            return "the system gave error " + std::to_string(error);
    }
}

namespace {
// A folder a file can be made in: one made there (under the data changes'
// own kind of name) and removed again.
bool FolderTakesNewFiles(const std::string& folder)
{
    char made[MAX_PATH];
    // With 0 as the unique number GetTempFileName really creates the file, which is why it is
    // deleted.
    if (!GetTempFileName(folder.c_str(), "~vk", 0, made)) return false;
    DeleteFile(made);
    return true;
}
}  // namespace

const char* NotAFileReason(DWORD attributes)
{
    if (attributes == INVALID_FILE_ATTRIBUTES) return nullptr;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder stands at that name";
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return "what stands at that name is not a file but a FIFO, a socket or a device";
    return nullptr;
}

std::string FolderErrorReason(const char* folder, DWORD error)
{
    const bool denied = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
    // Only a denied write probes the folder; one that still takes new files gets the plain reason.
    if (denied && folder && !FolderTakesNewFiles(folder)) return "the folder is read-only";
    return FileErrorReason(error);
}

std::string ReadErrorReason(const char* path, DWORD error)
{
    const DWORD attributes = path ? GetFileAttributes(path) : INVALID_FILE_ATTRIBUTES;
    if (path && attributes == INVALID_FILE_ATTRIBUTES) return "there is no such file";
    if (const char* notAFile = NotAFileReason(attributes)) return notAFile;
    return FileErrorReason(error);
}

std::string ReasonSentence(const std::string& reason)
{
    std::string sentence = reason + ".";
    // The "." is added first, so an empty reason still has a first character to capitalise.
    sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
    return sentence;
}

std::string WriteErrorReason(const char* path, DWORD error)
{
    if (path && (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)) {
        const DWORD attributes = GetFileAttributes(path);
        if (const char* notAFile = NotAFileReason(attributes)) return notAFile;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return "the file is read-only";
        const std::string shown = ShownPath(path);
        const size_t cut = shown.find_last_of("/\\");
        // "saves\\a.sav" gives "saves", "\\a.sav" gives the root "\\", and a bare name gives ".".
        const std::string folder = cut == std::string::npos ? "."
                                   : cut == 0               ? shown.substr(0, 1)
                                                            : shown.substr(0, cut);
        if (!FolderTakesNewFiles(folder)) return "its folder " + folder + " is read-only";
    }
    return FileErrorReason(error);
}

void SetSeasonMessageSink(SeasonMessageSink s)
{
    sink = s ? s : DebugSink;
}

void SeasonMessage(const char* caption, const char* format, ...)
{
    char text[WSPRINTF_LIMIT + 1];
    va_list args;
    va_start(args, format);
    wvsprintf(text, format, args);
    va_end(args);
    sink(caption, text);
}

void SetSeasonNoticeOwner(HWND owner)
{
    noticeOwner = owner;
}

void SeasonNotice(const char* caption, const char* text)
{
    // Once the owner window is gone, notices go to the sink instead.
    if (noticeOwner && IsWindow(noticeOwner))
        MessageBox(noticeOwner, text, caption, MB_OK | MB_ICONINFORMATION);
    else
        sink(caption, text);
}

int AskSaveChanges(HWND owner, const char* name, UINT buttons)
{
    char text[WSPRINTF_LIMIT + 1];
    wsprintf(text, "Save changes to %s?", name);
    return MessageBox(owner, text, "Vosklund!", buttons | MB_ICONQUESTION);
}
