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
HWND noticeOwner = nullptr;
}  // namespace

const char* SeasonDataDir()
{
    return DataDir().c_str();
}

void SetSeasonDataDir(const char* dir)
{
    DataDir() = dir && *dir ? dir : ".";
}

bool IsRelativePath(const char* path)
{
    if (!path || !*path || path[0] == '\\' || path[0] == '/') return false;
    return path[1] != ':';
}

std::string JoinDataPath(const char* dir, const char* name)
{
    std::string path = dir ? dir : "";
    const char separator = path.find('/') != std::string::npos ? '/' : '\\';
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += separator;
    return path + (name ? name : "");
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
