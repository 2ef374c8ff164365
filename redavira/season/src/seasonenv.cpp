#include "seasonenv.h"

#include <cstdarg>
#include <string>

#include "plat/windows.h"

namespace {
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

SeasonMessageSink sink = DebugSink;
HANDLE heldDataDir = INVALID_HANDLE_VALUE;
HWND noticeOwner = nullptr;
}  // namespace

const char* SeasonDataDir()
{
    return DataDir().c_str();
}

void SetSeasonDataDir(const char* dir, HANDLE held)
{
    DataDir() = dir && *dir ? dir : ".";
    heldDataDir = held;
}

HANDLE SeasonDataDirHandle()
{
    return heldDataDir;
}

bool IsRelativePath(const char* path)
{
    if (!path || !*path || path[0] == '\\' || path[0] == '/') return false;
    return path[1] != ':';
}

namespace {
char SeparatorOf(const std::string& dir)
{
    return dir.find('/') != std::string::npos ? '/' : '\\';
}
}  // namespace

std::string JoinDataPath(const char* dir, const char* name)
{
    std::string path = dir ? dir : "";
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += SeparatorOf(path);
    return path + (name ? name : "");
}

std::string ShownPath(const char* path)
{
    std::string shown = path ? path : "";
    std::string here(GetCurrentDirectory(0, nullptr), '\0');
    here.resize(GetCurrentDirectory(DWORD(here.size()), here.data()));
    if (IsRelativePath(shown.c_str())) {
        if (shown.compare(0, 2, ".\\") == 0 || shown.compare(0, 2, "./") == 0) shown.erase(0, 2);
        shown = JoinDataPath(here.c_str(), shown.c_str());
    }
    const std::string dir = SeasonDataDir();
    const char separator = SeparatorOf(dir.find_first_of("/\\") != std::string::npos ? dir : here);
    for (char& c : shown)
        if (c == '/' || c == '\\') c = separator;
    return shown;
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
    if (noticeOwner && IsWindow(noticeOwner))
        MessageBox(noticeOwner, text, caption, MB_OK | MB_ICONINFORMATION);
    else
        sink(caption, text);
}
