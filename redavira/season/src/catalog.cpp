// The team, playbook and coach catalogues.
#include "catalog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "datachange.h"
#include "plat/crt.h"
#include "seasonenv.h"
#include "teamexport.h"

namespace {

const char kTeamsSection[] = "Teams";

// One line without its newline; false at the end of the file. Lines may be
// of any length.
bool ReadRawLine(FILE* f, std::string& line)
{
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(char(c));
    }
    return any;
}

// A line's text: without the CR of a CRLF file.
std::string LineText(const std::string& raw)
{
    return !raw.empty() && raw.back() == '\r' ? raw.substr(0, raw.size() - 1) : raw;
}

bool ReadLine(FILE* f, std::string& line)
{
    if (!ReadRawLine(f, line)) return false;
    line = LineText(line);
    return true;
}

// The catalogue's entries: up to the end or the first empty line.
bool ReadEntries(const char* catalogue, std::vector<std::string>& lines)
{
    FILE* f = nullptr;
    if (OpenInfFile(catalogue, &f, "rb") != 0) return false;
    std::string line;
    while (ReadLine(f, line) && !line.empty()) lines.push_back(line);
    std::fclose(f);
    return true;
}

std::string FilePart(const std::string& line)
{
    size_t comma = line.find(',');
    return comma == std::string::npos ? line : line.substr(0, comma);
}

bool HasDisplayPart(const std::string& line)
{
    return line.find(',') != std::string::npos;
}

std::string DisplayPart(const std::string& line)
{
    size_t comma = line.find(',');
    return comma == std::string::npos ? std::string() : line.substr(comma + 1);
}

void CopyOut(const std::string& s, char* out, int outSize)
{
    if (!out || outSize <= 0) return;
    lstrcpyn(out, s.c_str(), outSize);
}

// A list block of the given size, locked, filled from names with each cut to
// 63 characters; names that would not fit are left out.
char* MakeNameList(const std::vector<std::string>& names, size_t bytes, int* kept)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!h) return nullptr;
    char* list = static_cast<char*>(GlobalLock(h));
    if (!list) {
        GlobalFree(h);
        return nullptr;
    }
    size_t pos = 0;
    int n = 0;
    for (const std::string& name : names) {
        size_t len = std::min(name.size(), size_t(NAME_LIST_NAME_CHARS));
        // Room for this name's NUL and the empty name that ends the list.
        if (n == NAME_LIST_NAMES || pos + len + 2 > bytes) break;
        std::memcpy(list + pos, name.data(), len);
        pos += len + 1;
        ++n;
    }
    if (kept) *kept = n;
    return list;
}

// Lines joined by newlines.
std::string JoinPieces(const std::vector<std::string>& pieces)
{
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) text += (i ? "\n" : "") + pieces[i];
    return text;
}

// The catalogue's text with each line as edit() leaves it (it is handed the
// line's text and the whole line, CR and all, to change), without the lines
// for which it returns false: 1 when a line went or changed, 0 when none
// did, -1 when the file does not open (after a box). Other lines are kept as
// read, CR and all.
template <typename Edit>
int CatalogueTextEdited(const char* catalogue, Edit edit, std::string& text)
{
    FILE* in = nullptr;
    if (OpenInfFile(catalogue, &in, "rb") != 0) return -1;
    std::vector<std::string> kept;
    bool changed = false;
    std::string line;
    while (ReadRawLine(in, line)) {
        const std::string read = line;
        if (!edit(LineText(read), line)) {
            changed = true;
            continue;
        }
        changed = changed || line != read;
        kept.push_back(line);
    }
    std::fclose(in);
    text = JoinPieces(kept);
    return changed ? 1 : 0;
}

// Without the lines that drop() picks.
template <typename Drop>
int CatalogueTextDropping(const char* catalogue, Drop drop, std::string& text)
{
    return CatalogueTextEdited(
        catalogue, [&drop](const std::string& entry, std::string&) { return !drop(entry); }, text);
}

// With the lines that rename() picks (it returns true and sets the name)
// shown under a new display name, the file part and a CR LF line's CR kept.
template <typename Rename>
int CatalogueTextRenamingWhere(const char* catalogue, Rename rename, std::string& text)
{
    return CatalogueTextEdited(
        catalogue,
        [&rename](const std::string& entry, std::string& line) {
            std::string name;
            if (HasDisplayPart(entry) && rename(entry, name))
                line = FilePart(entry) + "," + name + line.substr(entry.size());
            return true;
        },
        text);
}

// "teams.inf" as it stands in pieces between its newlines ("" for a file
// that does not exist); a piece keeps the CR of a CR LF line.
std::vector<std::string> ProfilePieces(std::string& eol)
{
    std::string text;
    ReadDataFile(TEAM_INFO_FILE, text);
    std::vector<std::string> pieces;
    for (size_t at = 0;;) {
        const size_t end = text.find('\n', at);
        pieces.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // A new file takes CR LF lines, as a profile write makes them.
    eol = pieces.size() == 1 || (!pieces[0].empty() && pieces[0].back() == '\r') ? "\r" : "";
    return pieces;
}

// A file whose last line has no newline gets one, so that a line can
// follow it.
void EndLastLine(std::vector<std::string>& pieces, const std::string& eol)
{
    if (pieces.back().empty()) return;
    pieces.back() += eol;
    pieces.emplace_back();
}

std::string Trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The lines of the "Teams" section: [first, end), first one past its
// heading; first is 0 when the file has no such section.
struct Span {
    size_t first = 0, end = 0;
};
Span TeamsSection(const std::vector<std::string>& pieces)
{
    auto heading = [](const std::string& piece) {
        const std::string t = Trimmed(piece);
        return t.size() >= 2 && t[0] == '[' && t.find(']') != std::string::npos;
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string t = Trimmed(pieces[i]);
        if (!heading(pieces[i]) ||
            lstrcmpi(Trimmed(t.substr(1, t.find(']') - 1)).c_str(), kTeamsSection) != 0)
            continue;
        size_t end = i + 1;
        while (end < pieces.size() && !heading(pieces[end])) ++end;
        return {i + 1, end};
    }
    return {};
}

// The key of a "key=value" line as a profile read names it ("%d"), -1 for
// any other line.
int KeyOf(const std::string& piece)
{
    const size_t equals = piece.find('=');
    if (equals == std::string::npos) return -1;
    const std::string key = Trimmed(piece.substr(0, equals));
    if (key.empty() || key.size() > 3 || (key.size() > 1 && key[0] == '0')) return -1;
    int k = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return -1;
        k = k * 10 + (c - '0');
    }
    return k < TEAM_INFO_KEYS ? k : -1;
}

struct LookupCache {
    bool valid = false;
    int match = 0;
    std::string name;
    int key = 0;
} lookupCache;

// Field k of an entry, read again from the file; false when the key is
// missing or empty or has fewer fields.
bool EntryField(int key, int k, std::string& field)
{
    char entry[TEAM_INFO_ENTRY];
    if (!ReadTeamInfoEntry(key, entry)) return false;
    char out[TEAM_INFO_ENTRY] = "";
    if (!GetCommaField(entry, k, out, sizeof out)) return false;
    field = out;
    return true;
}

}  // namespace

void BuildDataPath(const char* name, char* out, int outSize)
{
    std::string path = JoinDataPath(SeasonDataDir(), name);
    CopyOut(path, out, outSize);
}

bool DataFileExists(const char* name)
{
    char path[MAX_PATH];
    BuildDataPath(name, path, sizeof path);
    return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

int ReadTeamInfoEntry(int key, char* buffer)
{
    if (!buffer) return 0;
    char path[MAX_PATH];
    char keyName[16];
    BuildDataPath(TEAM_INFO_FILE, path, sizeof path);
    wsprintf(keyName, "%d", key);
    GetPrivateProfileString(kTeamsSection, keyName, "", buffer, TEAM_INFO_ENTRY, path);
    return buffer[0] != '\0';
}

int GetCommaField(char* text, int k, char* out, int outSize)
{
    if (!text || k < 0) return 0;
    char* field = text;
    for (int i = 0; i < k; ++i) {
        field = std::strchr(field, ',');
        if (!field) return 0;
        ++field;
    }
    if (char* comma = std::strchr(field, ',')) *comma = '\0';
    CopyOut(field, out, outSize);
    return 1;
}

char* BuildTeamInfoList(int k, int* count)
{
    if (!count) {
        SeasonMessage("Yo - Null Pointer", "Hey What's A Matter You?\n, &nCount is null!");
        return nullptr;
    }
    *count = 0;
    std::vector<std::string> names;
    for (int key = 0; key < TEAM_INFO_KEYS; ++key) {
        char entry[TEAM_INFO_ENTRY];
        if (!ReadTeamInfoEntry(key, entry)) break;
        char field[TEAM_INFO_ENTRY] = "";
        if (GetCommaField(entry, k, field, sizeof field) && field[0]) names.push_back(field);
    }
    return MakeNameList(names, TEAM_LIST_BYTES, count);
}

int LookupTeamInfoField(int match, const char* name, int wanted, char* out, int outSize)
{
    if (!name) {
        SeasonMessage("Yo - Null Pointer", "Hey What's A Matter You?\n, InString is null!");
        return -1;
    }
    if (!out) {
        SeasonMessage("Yo - Null Pointer", "Hey What's A Matter You?\n, MatchString is null!");
        return -1;
    }
    // The entry found last time is taken again only when it still holds the
    // name in the same field; "teams.inf" may have changed since.
    int found = -1;
    std::string field;
    if (lookupCache.valid && lookupCache.match == match && lookupCache.name == name &&
        EntryField(lookupCache.key, match, field) && field == name) {
        found = lookupCache.key;
    }
    for (int key = 0; found < 0 && key < TEAM_INFO_KEYS; ++key) {
        char entry[TEAM_INFO_ENTRY];
        if (!ReadTeamInfoEntry(key, entry)) break;
        char value[TEAM_INFO_ENTRY] = "";
        if (GetCommaField(entry, match, value, sizeof value) && std::strcmp(value, name) == 0) found = key;
    }
    if (found < 0) {
        lookupCache.valid = false;
        return -1;
    }
    lookupCache = {true, match, name, found};
    if (!EntryField(found, wanted, field) || field.empty()) return -1;
    CopyOut(field, out, outSize);
    return 0;
}

void ResetTeamInfoLookup()
{
    lookupCache = {};
}

const char* GetListItem(const char* list, int k)
{
    if (!list || k < 0) return nullptr;
    for (int i = 0; i < k; ++i) {
        if (!*list) return nullptr;
        list += std::strlen(list) + 1;
    }
    return *list ? list : nullptr;
}

int IndexInNameList(const char* list, const char* name)
{
    if (!list) return -1;
    if (!name) return -2;
    for (int i = 0; i < NAME_LIST_NAMES && *list; ++i) {
        if (std::strcmp(list, name) == 0) return i;
        list += std::strlen(list) + 1;
    }
    return -2;
}

void FreeNameList(char* list)
{
    if (!list) return;
    HGLOBAL h = GlobalHandle(list);
    GlobalUnlock(h);
    GlobalFree(h);
}

namespace {
int boxOnceHeld = 0;

std::vector<std::string>& CataloguesSaid()
{
    static std::vector<std::string> said;
    return said;
}
}  // namespace

CatalogueBoxOnce::CatalogueBoxOnce()
{
    ++boxOnceHeld;
}

CatalogueBoxOnce::~CatalogueBoxOnce()
{
    if (--boxOnceHeld == 0) CataloguesSaid().clear();
}

int OpenInfFile(const char* catalogue, FILE** out, const char* mode)
{
    char path[MAX_PATH];
    BuildDataPath(catalogue, path, sizeof path);
    FILE* f = out && mode ? plat_fopen(path, mode) : nullptr;
    if (out) *out = f;
    if (f) return 0;
    const std::string why = ReasonSentence(ReadErrorReason(path, plat_doserrno()));
    std::vector<std::string>& said = CataloguesSaid();
    if (boxOnceHeld > 0 && std::find(said.begin(), said.end(), path) != said.end()) return -1;
    if (boxOnceHeld > 0) said.push_back(path);
    SeasonMessage("File Read Error", "Could not open INF file %s!\n%s", path, why.c_str());
    return -1;
}

const char* TeamListUnreadable(char* path, int size)
{
    BuildDataPath(TEAM_INFO_FILE, path, size);
    const DWORD attributes = GetFileAttributes(path);
    return attributes == INVALID_FILE_ATTRIBUTES ? "there is no such file" : NotAFileReason(attributes);
}

std::string TeamListCountText(int count)
{
    char path[MAX_PATH];
    if (const char* why = TeamListUnreadable(path, sizeof path))
        return std::string("in ") + path + "; it cannot be read: " + why;
    return std::string("in ") + TEAM_INFO_FILE + "; it lists " + std::to_string(count);
}

int BuildCatalogueList(const char* catalogue, char** list)
{
    if (list) *list = nullptr;
    std::vector<std::string> lines;
    if (!ReadEntries(catalogue, lines)) return -1;
    std::vector<std::string> names;
    for (const std::string& line : lines)
        if (HasDisplayPart(line)) names.push_back(DisplayPart(line));
    int kept = 0;
    char* made = MakeNameList(names, CATALOGUE_LIST_BYTES, &kept);
    if (!made) return -1;
    if (list)
        *list = made;
    else
        FreeNameList(made);
    return kept;
}

int GetCatalogueDisplayName(const char* catalogue, const char* fileName, char* out, int outSize)
{
    std::vector<std::string> lines;
    if (!ReadEntries(catalogue, lines)) return -1;
    for (const std::string& line : lines) {
        if (fileName && HasDisplayPart(line) && FilePart(line) == fileName) {
            CopyOut(DisplayPart(line), out, outSize);
            return 0;
        }
    }
    return -2;
}

int GetCatalogueFileName(const char* catalogue, char* out, int outSize, const char* displayName)
{
    std::vector<std::string> lines;
    if (!ReadEntries(catalogue, lines)) return -1;
    for (const std::string& line : lines) {
        if (displayName && HasDisplayPart(line) && DisplayPart(line) == displayName) {
            CopyOut(FilePart(line), out, outSize);
            return 0;
        }
    }
    return -2;
}

int TeamInfoTextWithout(const char* setupName, std::string& text)
{
    const int found = FindTeamInfoKey(setupName);
    if (found < 0) return -1;
    int last = found;
    char entry[TEAM_INFO_ENTRY];
    while (last + 1 < TEAM_INFO_KEYS && ReadTeamInfoEntry(last + 1, entry)) ++last;
    std::string eol;
    std::vector<std::string> pieces = ProfilePieces(eol);
    const Span section = TeamsSection(pieces);
    std::vector<std::string> kept(pieces.begin(), pieces.begin() + long(section.first));
    for (size_t i = section.first; i < section.end; ++i) {
        const int key = KeyOf(pieces[i]);
        if (key == found) continue;
        // The entries after it, up to the first gap, move down one key.
        if (key > found && key <= last)
            kept.push_back(std::to_string(key - 1) + pieces[i].substr(pieces[i].find('=')));
        else
            kept.push_back(pieces[i]);
    }
    kept.insert(kept.end(), pieces.begin() + long(section.end), pieces.end());
    text = JoinPieces(kept);
    return found;
}

int FindTeamInfoKey(const char* setupName)
{
    return FindTeamInfoKeyBy(TEAM_FIELD_SETUP_NAME, setupName);
}

int FindTeamInfoKeyBy(int field, const char* name)
{
    for (int key = 0; name && key < TEAM_INFO_KEYS; ++key) {
        char entry[TEAM_INFO_ENTRY];
        if (!ReadTeamInfoEntry(key, entry)) break;
        char value[TEAM_INFO_ENTRY] = "";
        if (GetCommaField(entry, field, value, sizeof value) && std::strcmp(value, name) == 0) return key;
    }
    return -1;
}

std::string NoTeamDataFileReason(const char* setupName)
{
    char path[MAX_PATH];
    BuildDataPath(TEAM_INFO_FILE, path, sizeof path);
    if (FindTeamInfoKey(setupName) < 0) return std::string("the team list ") + path + " does not list it";
    return std::string("its line in ") + path + " names no team data file";
}

int TeamInfoTextWith(const char* entry, std::string& text)
{
    char setupName[TEAM_INFO_ENTRY] = "", copy[TEAM_INFO_ENTRY];
    if (!entry || lstrlen(entry) >= TEAM_INFO_ENTRY) return -3;
    lstrcpy(copy, entry);
    if (!GetCommaField(copy, TEAM_FIELD_SETUP_NAME, setupName, sizeof setupName) || !setupName[0]) return -3;
    for (const char* p = entry; *p; ++p)
        if (static_cast<unsigned char>(*p) < 32) return -3;
    if (FindTeamInfoKey(setupName) >= 0) return -1;
    int count = 0;
    char existing[TEAM_INFO_ENTRY];
    while (count < TEAM_INFO_KEYS && ReadTeamInfoEntry(count, existing)) ++count;
    if (count >= TEAM_INFO_KEYS) return -2;
    std::string eol;
    std::vector<std::string> pieces = ProfilePieces(eol);
    const std::string line = std::to_string(count) + "=" + entry + eol;
    Span section = TeamsSection(pieces);
    if (section.first == 0) {
        // No section yet: it starts on a line of its own at the end.
        EndLastLine(pieces, eol);
        pieces.back() = "[Teams]" + eol;
        pieces.push_back(line);
        pieces.emplace_back();
        text = JoinPieces(pieces);
        return 0;
    }
    // An empty value under the key is replaced; otherwise the entry follows
    // the section's last line that is not blank.
    size_t at = section.first;
    for (size_t i = section.first; i < section.end; ++i) {
        if (KeyOf(pieces[i]) == count) {
            pieces[i] = line;
            text = JoinPieces(pieces);
            return 0;
        }
        if (!Trimmed(pieces[i]).empty()) at = i + 1;
    }
    if (at == pieces.size()) EndLastLine(pieces, eol);
    pieces.insert(pieces.begin() + long(at), line);
    text = JoinPieces(pieces);
    return 0;
}

int CatalogueTextWith(const char* catalogue, const char* fileName, const char* displayName, std::string& text)
{
    if (!fileName || !displayName) return -3;
    FILE* f = nullptr;
    if (OpenInfFile(catalogue, &f, "rb") != 0) return -3;
    std::vector<std::string> lines;
    std::string line;
    text.clear();
    bool reachable = true;
    while (ReadRawLine(f, line)) {
        // Listing stops at the first empty line, so nothing after one would
        // ever be seen.
        if (!reachable || LineText(line).empty())
            reachable = false;
        else
            lines.push_back(LineText(line));
        text += line;
        if (!std::feof(f)) text += '\n';
    }
    std::fclose(f);
    if (!reachable) return -3;
    for (const std::string& entry : lines)
        if (FilePart(entry) == fileName) return -1;
    for (const std::string& entry : lines)
        if (HasDisplayPart(entry) && DisplayPart(entry) == displayName) return -2;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += std::string(fileName) + "," + displayName;
    return 0;
}

int CatalogueTextWithout(const char* catalogue, const char* displayName, std::string& text)
{
    if (!displayName) return 0;
    return CatalogueTextDropping(
        catalogue,
        [displayName](const std::string& line) {
            return HasDisplayPart(line) && DisplayPart(line) == displayName;
        },
        text);
}

bool IsListableName(const char* name)
{
    if (!name || !*name) return false;
    for (const char* p = name; *p; ++p)
        if (*p == ',' || static_cast<unsigned char>(*p) < 32) return false;
    return true;
}

int TeamInfoTextSetting(int key, const char* const (&values)[TEAM_INFO_FIELDS], std::string& text)
{
    std::string fields[TEAM_INFO_FIELDS];
    for (int k = 0; k < TEAM_INFO_FIELDS; ++k) {
        if (!EntryField(key, k, fields[k])) return -1;
        if (values[k]) fields[k] = values[k];
    }
    std::string entry = fields[0];
    for (int k = 1; k < TEAM_INFO_FIELDS; ++k) entry += "," + fields[k];
    std::string eol;
    std::vector<std::string> pieces = ProfilePieces(eol);
    const Span section = TeamsSection(pieces);
    for (size_t i = section.first; section.first && i < section.end; ++i) {
        if (KeyOf(pieces[i]) != key) continue;
        const bool cr = !pieces[i].empty() && pieces[i].back() == '\r';
        pieces[i] = std::to_string(key) + "=" + entry + (cr ? "\r" : "");
        text = JoinPieces(pieces);
        return 0;
    }
    return -1;
}

int CatalogueTextRenaming(const char* catalogue, const char* from, const char* to, std::string& text)
{
    if (!from || !to) return 0;
    return CatalogueTextRenamingWhere(
        catalogue,
        [from, to](const std::string& entry, std::string& name) {
            name = to;
            return DisplayPart(entry) == from;
        },
        text);
}

int CatalogueTextRenamingFile(const char* catalogue, const char* path, const char* to, std::string& text)
{
    if (!path || !to) return 0;
    return CatalogueTextRenamingWhere(
        catalogue,
        [path, to](const std::string& entry, std::string& name) {
            char member[MAX_PATH];
            BuildMemberPath(FilePart(entry).c_str(), member, sizeof member);
            name = to;
            return std::strcmp(member, path) == 0;
        },
        text);
}
