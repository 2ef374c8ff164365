/*
 * Turns system file names into host paths: backslashes become slashes, and a name that exists as
 * given is returned at once. Otherwise each component is tried exactly, then without regard to
 * ASCII case against its directory's entries. The same file maps errno values to Win32 errors,
 * tests the host's form of the read-only attribute and matches wildcard names without regard to
 * case.
 */
#include "kernel/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "plat/kernel.h"

namespace plat {

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    // Equal only when both strings end together; "ab" against "abc" stops with b[2] still set and
    // fails.
    return i == a.size() && !b[i];
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat, so a symbolic link counts by itself even when its target is gone.
    return lstat(path.c_str(), &st) == 0;
}

// The entry of dir equal to name without regard to case; the first in byte
// order when there are several, so the choice never depends on the disk.
bool FindNoCase(const std::string& dir, const std::string& name, std::string& found)
{
    // An empty directory stands for the current one, where relative names start.
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = readdir(d)) {
        if (!EqualNoCase(name, e->d_name)) continue;
        // The !any test keeps found, which still holds no match, from taking part in the first
        // comparison.
        if (!any || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
        any = true;
    }
    closedir(d);
    return any;
}

std::string Join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    // Avoids doubling the slash after the root "/".
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace

std::string ResolvePath(const char* name, bool forCreate)
{
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return {};
    }
    std::string path = name;
    for (auto& c : path)
        if (c == '\\') c = '/';
    if (Exists(path)) return path;

    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        // Empty components from "//" or a trailing slash are dropped; "a//b/" gives the parts a
        // and b.
        if (next > pos) parts.push_back(path.substr(pos, next - pos));
        pos = next + 1;
    }
    if (parts.empty()) {
        // "/" itself exists; anything else made only of separators does not.
        SetLastError(ERROR_PATH_NOT_FOUND);
        return {};
    }
    // A leading slash keeps the result absolute; otherwise components resolve from the current
    // directory.
    std::string resolved = path[0] == '/' ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string exact = Join(resolved, parts[i]);
        if (Exists(exact)) {
            resolved = exact;
            continue;
        }
        std::string match;
        if (FindNoCase(resolved, parts[i], match)) {
            resolved = Join(resolved, match);
        } else if (last && forCreate) {
            resolved = exact;
        } else {
            // "dir/missing/x" fails at "missing" with ERROR_PATH_NOT_FOUND, while a missing x in
            // "dir/x" gives ERROR_FILE_NOT_FOUND.
            SetLastError(last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
            return {};
        }
    }
    return resolved;
}

bool IsReadOnlyMode(unsigned mode)
{
    // Only regular files; a directory the owner may not write is never read-only here.
    return S_ISREG(mode) && !(mode & S_IWUSR);
}

bool IsReadOnlyFile(const std::string& hostPath)
{
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && IsReadOnlyMode(st.st_mode);
}

bool RefuseReadOnly(const std::string& hostPath)
{
    if (!IsReadOnlyFile(hostPath)) return false;
    SetLastError(ERROR_ACCESS_DENIED);
    return true;
}

DWORD ErrorFromErrno(int err)
{
    switch (err) {
        case 0:
            return NO_ERROR;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EMFILE:
        case ENFILE:
            return 4;  // ERROR_TOO_MANY_OPEN_FILES
        default:
            // Every errno not listed above is reported as access denied.
            return ERROR_ACCESS_DENIED;
    }
}

bool MatchPattern(const char* pattern, const char* name)
{
    // "*.*" then matches names with no dot too, which the wildcard match alone would refuse.
    return std::strcmp(pattern, "*.*") == 0 || MatchWildcards(pattern, name);
}

bool MatchWildcards(const char* pattern, const char* name)
{
    // Iterative match with one backtrack point for the last star: a star
    // that matched never needs to be tried again, so the time stays bounded
    // by the product of the two lengths.
    const char* p = pattern;
    const char* n = name;
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p && (*p == '?' || Lower(*p) == Lower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            // The last star takes one more character of name and the rest of the pattern is
            // retried; "*b" on "ab" fails at 'a', resumes at 'b' and matches.
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return !*p;
}

}  // namespace plat
