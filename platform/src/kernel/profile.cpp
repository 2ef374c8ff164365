// Profile files ("redavira.ini", "teams.inf" and the other catalogues).
// Nothing is cached: every call reads the file, and every write rewrites it
// whole, keeping each line it does not change, so a write is seen by the
// next read and comments survive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/path.h"
#include "plat/kernel.h"

namespace {

using Lines = std::vector<std::string>;

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The name of a "[section]" line.
std::optional<std::string_view> SectionOf(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    auto close = line.find(']');
    if (close != std::string_view::npos) line = line.substr(0, close);
    return Trim(line);
}

struct Pair {
    std::string_view key;
    std::string_view value;
};

std::optional<Pair> PairOf(std::string_view line)
{
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    Pair p{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
    if (p.value.size() >= 2 && (p.value.front() == '"' || p.value.front() == '\'') &&
        p.value.back() == p.value.front()) {
        p.value = p.value.substr(1, p.value.size() - 2);
    }
    return p;
}

enum class Load { Ok, Missing, Failed };

// The line end a rewrite uses: the file's own (that of its first line), or
// CR LF for a new file.
struct LineEnd {
    std::string text = "\r\n";
};

Load ReadLines(const std::string& path, Lines& lines, LineEnd* end = nullptr)
{
    lines.clear();
    // Opened without waiting, and read only as a file: a FIFO of the name
    // would wait for a writer that may never come.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetLastError(plat::ErrorFromErrno(errno));
        return errno == ENOENT ? Load::Missing : Load::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return Load::Failed;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string text;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetLastError(plat::ErrorFromErrno(errno));
            ::close(fd);
            return Load::Failed;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    if (size_t first = text.find('\n'); end && first != std::string::npos)
        end->text = first > 0 && text[first - 1] == '\r' ? "\r\n" : "\n";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return Load::Ok;
}

// Written beside the file and renamed over it, so a failed write leaves the
// old file whole.
bool WriteLines(const std::string& path, const Lines& lines, const LineEnd& end)
{
    if (plat::RefuseReadOnly(path)) return false;
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += end.text;
    }
    auto slash = path.rfind('/');
    std::string temp =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".ini.XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        SetLastError(plat::ErrorFromErrno(errno));
        return false;
    }
    struct stat st;
    mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            SetLastError(n == 0 ? ERROR_DISK_FULL : plat::ErrorFromErrno(errno));
            ok = false;
            break;
        }
        done += size_t(n);
    }
    if (ok && ::fchmod(fd, mode) != 0) {
        // Keeping the old permissions is a courtesy, not a reason to fail.
    }
    if (::close(fd) != 0 && ok) {
        SetLastError(plat::ErrorFromErrno(errno));
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        SetLastError(plat::ErrorFromErrno(errno));
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

struct Span {
    size_t header;  // index of the "[section]" line
    size_t end;     // one past its last line
};

std::optional<Span> FindSection(const Lines& lines, std::string_view section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionOf(lines[i]);
        if (!name || !EqualNoCase(*name, Trim(section))) continue;
        size_t end = i + 1;
        while (end < lines.size() && !SectionOf(lines[end])) ++end;
        return Span{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> FindKey(const Lines& lines, const Span& span, std::string_view key)
{
    for (size_t i = span.header + 1; i < span.end; ++i) {
        auto p = PairOf(lines[i]);
        if (p && EqualNoCase(p->key, Trim(key))) return i;
    }
    return std::nullopt;
}

// The value of section/key, if the file has it.
std::optional<std::string> Lookup(LPCSTR section, LPCSTR key, LPCSTR file)
{
    std::string path = plat::ResolvePath(file, false);
    Lines lines;
    if (path.empty() || ReadLines(path, lines) != Load::Ok) return std::nullopt;
    auto span = FindSection(lines, section);
    if (!span) return std::nullopt;
    auto at = FindKey(lines, *span, key);
    if (!at) return std::nullopt;
    return std::string(PairOf(lines[*at])->value);
}

DWORD CopyOut(std::string_view value, LPSTR out, DWORD size)
{
    DWORD n = DWORD(value.size() < size - 1 ? value.size() : size - 1);
    std::memcpy(out, value.data(), n);
    out[n] = 0;
    return n;
}

// A list of NUL-ended names closed by one more NUL; a list that does not fit
// is cut and still closed, and the count is then size - 2.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD size)
{
    std::string joined;
    for (const auto& n : names) {
        joined += n;
        joined += '\0';
    }
    if (joined.size() + 1 <= size) {
        std::memcpy(out, joined.data(), joined.size());
        out[joined.size()] = 0;
        return DWORD(joined.size());
    }
    if (size < 2) {
        out[0] = 0;
        return 0;
    }
    std::memcpy(out, joined.data(), size - 2);
    out[size - 2] = 0;
    out[size - 1] = 0;
    return size - 2;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Names and values that would change the file's structure when written.
bool Writable(LPCSTR section, LPCSTR key, LPCSTR value)
{
    std::string_view s = section;
    if (Trim(s).empty() || HasLineBreak(s) || s.find(']') != std::string_view::npos) return false;
    if (key) {
        std::string_view k = Trim(key);
        if (k.empty() || HasLineBreak(k) || k.find('=') != std::string_view::npos || k.front() == '[' ||
            k.front() == ';')
            return false;
    }
    return !value || !HasLineBreak(value);
}

}  // namespace

extern "C" {

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size, LPCSTR file)
{
    if (!out || size == 0) return 0;
    if (!def) def = "";
    if (!file) return CopyOut(def, out, size);
    if (!section || !key) {
        std::vector<std::string> names;
        std::string path = plat::ResolvePath(file, false);
        Lines lines;
        if (!path.empty() && ReadLines(path, lines) == Load::Ok) {
            if (!section) {
                for (const auto& line : lines)
                    if (auto name = SectionOf(line)) names.emplace_back(*name);
            } else if (auto span = FindSection(lines, section)) {
                for (size_t i = span->header + 1; i < span->end; ++i)
                    if (auto p = PairOf(lines[i])) names.emplace_back(p->key);
            }
        }
        return CopyList(names, out, size);
    }
    auto value = Lookup(section, key, file);
    return CopyOut(value ? std::string_view(*value) : std::string_view(def), out, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR file)
{
    if (!section || !key || !file) return UINT(def);
    auto value = Lookup(section, key, file);
    if (!value) return UINT(def);
    const char* p = value->c_str();
    bool negative = *p == '-';
    if (negative) ++p;
    UINT n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) n = n * 10u + UINT(*p - '0');
    return negative ? 0u - n : n;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    if (!section || !file || !Writable(section, key, value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = plat::ResolvePath(file, true);
    if (path.empty()) return FALSE;
    Lines lines;
    LineEnd end;
    Load load = ReadLines(path, lines, &end);
    if (load == Load::Failed) return FALSE;  // never replace a file we could not read

    auto span = FindSection(lines, section);
    if (!key) {
        if (!span) return TRUE;
        lines.erase(lines.begin() + long(span->header), lines.begin() + long(span->end));
        return WriteLines(path, lines, end);
    }
    auto at = span ? FindKey(lines, *span, key) : std::nullopt;
    if (!value) {
        if (!at) return TRUE;
        lines.erase(lines.begin() + long(*at));
        return WriteLines(path, lines, end);
    }
    if (at) {
        // The key keeps the spelling the file gave it.
        lines[*at] = std::string(PairOf(lines[*at])->key) + "=" + value;
    } else if (span) {
        size_t insert = span->end;
        while (insert > span->header + 1 && Trim(lines[insert - 1]).empty()) --insert;
        lines.insert(lines.begin() + long(insert), std::string(Trim(key)) + "=" + value);
    } else {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(std::string(Trim(key)) + "=" + value);
    }
    return WriteLines(path, lines, end);
}

}  // extern "C"
