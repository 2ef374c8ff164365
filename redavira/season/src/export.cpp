#include <cstdio>
#include <cstring>
#include <string>

#include "catalog.h"
#include "datachange.h"
#include "holmtar.h"
#include "plat/crt.h"
#include "season.h"
#include "seasonenv.h"
#include "shell.h"
#include "teamexport.h"

namespace {

HWND owner = nullptr;

constexpr const char* kAppCaption = "Vosklund!";
constexpr const char* kFtdFilter = "Vosklund Team Data File (*.FTD)\0*.FTD\0";

void Warn(const char* caption, const char* text)
{
    MessageBox(TeamScreensOwner(), text, caption, MB_OK | MB_ICONWARNING);
}

bool HasFtdExtension(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '\\');
    const char* unixSlash = std::strrchr(path, '/');
    if (!dot || (slash && slash > dot) || (unixSlash && unixSlash > dot)) return false;
    return lstrcmpi(dot + 1, "FTD") == 0;
}

// The open or save box for an ".FTD", again while the chosen name has
// another extension; false when the user cancels.
bool AskFtdName(bool save, char* file)
{
    for (;;) {
        lstrcpy(file, "*.FTD");
        OPENFILENAME ofn;
        InitFileDialog(&ofn, file);
        ofn.lpstrFilter = kFtdFilter;
        ofn.lpstrDefExt = "FTD";
        ofn.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
        if (!(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn))) return false;
        if (HasFtdExtension(file)) return true;
        Warn("Invalid Extension", "The file name for this exported team must have the .FTD extension.");
    }
}

// The folder a path names its file in ("." for a bare name).
std::string FolderOf(const char* path)
{
    const char* end = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') end = p;
    return end ? std::string(path, end == path ? end + 1 : end) : std::string(".");
}

// The part after the last separator (a directory, or a drive's colon); NULL
// when nothing usable is left, so that no stored name can reach outside the
// data directory.
const char* BaseName(const char* name)
{
    const char* base = name;
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    if (!*base || std::strcmp(base, ".") == 0 || std::strcmp(base, "..") == 0) return nullptr;
    return base;
}

// An export's temporary file that a kill left in the folder: the program's
// own name, a file, and empty or begun as an export begins (a header's
// size word). Only such are removed, so a person's file of that name
// stays.
bool IsLeftExport(const std::string& path)
{
    const DWORD attributes = GetFileAttributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    HANDLE f = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    uint16_t size = 0;
    DWORD got = 0;
    const bool read = ReadFile(f, &size, sizeof size, &got, nullptr);
    CloseHandle(f);
    return read && (got == 0 || (got == sizeof size && size == FTD_HEADER_SIZE));
}

// Removes what exports killed part way left in the folder.
void RemoveLeftExports(const std::string& folder)
{
    const std::string stem =
        folder == "." ? "" : folder + (folder.back() == '/' || folder.back() == '\\' ? "" : "\\");
    plat_finddata_t found{};
    intptr_t search = plat_findfirst((stem + DATA_TEMP_PATTERN).c_str(), &found);
    if (search == -1) return;
    do {
        const std::string path = stem + found.name;
        if (IsDataTempName(found.name) && IsLeftExport(path)) DeleteFile(path.c_str());
    } while (plat_findnext(search, &found) == 0);
    plat_findclose(search);
}

bool WriteAll(HANDLE f, const void* data, DWORD n)
{
    DWORD done = 0;
    return WriteFile(f, data, n, &done, nullptr) && done == n;
}

bool ReadAll(HANDLE f, void* data, DWORD n)
{
    DWORD done = 0;
    return ReadFile(f, data, n, &done, nullptr) && done == n;
}

}  // namespace

HWND TeamScreensOwner()
{
    return owner ? owner : GetMainWindow();
}

void SetTeamScreensOwner(HWND w)
{
    owner = w;
}

ExportedTeamEntry GetExportedTeamEntry(ExportedTeamHeader* h, int k)
{
    switch (k) {
        case 0:
            return {h->teamFile, int(sizeof h->teamFile), &h->teamSize};
        case 1:
            return {h->playbookFile, int(sizeof h->playbookFile), &h->playbookSize};
        case 2:
            return {h->coachFile, int(sizeof h->coachFile), &h->coachSize};
        default:
            return {h->fightSong, int(sizeof h->fightSong), &h->fightSongSize};
    }
}

void BuildMemberPath(const char* name, char* out, int outSize)
{
    bool absolute = name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':');
    if (absolute)
        lstrcpyn(out, name, outSize);
    else
        BuildDataPath(name, out, outSize);
}

void InitFileDialog(OPENFILENAME* ofn, char* file)
{
    std::memset(ofn, 0, sizeof *ofn);
    ofn->lStructSize = sizeof *ofn;
    ofn->hwndOwner = TeamScreensOwner();
    ofn->lpstrFile = file;
    ofn->nMaxFile = MAX_PATH;
}

long AppendFileTo(const char* path, HANDLE out)
{
    HANDLE in = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return APPEND_READ_FAILED;
    static char buffer[65536];
    long total = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr)) {
            total = APPEND_READ_FAILED;
            break;
        }
        if (got == 0) break;
        if (!WriteAll(out, buffer, got)) {
            total = APPEND_WRITE_FAILED;
            break;
        }
        total += long(got);
    }
    CloseHandle(in);
    return total;
}

int ExportTeamFiles(const char* ftdPath, const char* setupName, int members, const TeamTextChunk* text)
{
    ExportedTeamHeader header{};
    header.headerSize = FTD_HEADER_SIZE;
    if (text) lstrcpyn(header.teamName, text->schoolName, sizeof header.teamName);

    // The stored names: the catalogue's for the files, "TEXT"'s for the song.
    static const int kFields[FTD_ENTRIES - 1] = {TEAM_FIELD_DATA_FILE, TEAM_FIELD_PLAYBOOK_FILE,
                                                 TEAM_FIELD_COACH_FILE};
    for (int k = 0; k < FTD_ENTRIES; ++k) {
        if (!(members & (1 << k))) continue;
        ExportedTeamEntry e = GetExportedTeamEntry(&header, k);
        bool found;
        if (k < FTD_ENTRIES - 1)
            found =
                LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, setupName, kFields[k], e.name, e.nameSize) == 0;
        else
            found = text && text->fightSong[0];
        if (found && k == FTD_ENTRIES - 1) {
            size_t n = strnlen(text->fightSong, sizeof text->fightSong);
            if (n >= size_t(e.nameSize)) n = size_t(e.nameSize) - 1;
            std::memcpy(e.name, text->fightSong, n);
        }
        if (!found) {
            static const char* const kWhat[FTD_ENTRIES] = {"team data", "playbook", "coach personality",
                                                           "fight song"};
            SeasonMessage("Export Team", "%s has no %s file to export.\nThe team was not exported.",
                          setupName, kWhat[k]);
            return 0;
        }
    }

    // An earlier export its owner keeps read-only stays as it is, and
    // nothing is written beside it.
    const DWORD earlier = GetFileAttributes(ftdPath);
    if (earlier != INVALID_FILE_ATTRIBUTES && (earlier & FILE_ATTRIBUTE_READONLY)) {
        SeasonMessage("Export Team", "Could not write the file %s: %s.\nThe team was not exported.",
                      ShownPath(ftdPath).c_str(), WriteErrorReason(ftdPath, ERROR_ACCESS_DENIED).c_str());
        return 0;
    }
    // Written to a file with no name in the target's folder, which is named
    // only when whole, flushed (over an earlier export, through a name of
    // the program's own, never a file that was there, renamed over it): a
    // full disk or a kill at any point keeps an earlier export at the path
    // as it was and leaves no file behind, but for a kill between those
    // last two steps. Where the folder's file system makes no unnamed
    // files, the export is written under that name of the program's own
    // from the start. What a killed export left there goes first.
    const std::string folder = FolderOf(ftdPath);
    RemoveLeftExports(folder);
    char temp[MAX_PATH] = "";
    HANDLE out = CreateUnnamedFile(folder.c_str());
    if (out == INVALID_HANDLE_VALUE && GetLastError() == ERROR_NOT_SUPPORTED &&
        GetTempFileName(folder.c_str(), DATA_TEMP_PREFIX, 0, temp))
        out = CreateFile(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (temp[0]) DeleteFile(temp);
        SeasonMessage("Export Team", "Could not create the file %s: %s.\nThe team was not exported.",
                      ShownPath(ftdPath).c_str(), WriteErrorReason(ftdPath, error).c_str());
        return 0;
    }
    bool ok = WriteAll(out, &header, sizeof header);
    const char* unread = nullptr;
    DWORD error = ok ? NO_ERROR : GetLastError();
    for (int k = 0; ok && k < FTD_ENTRIES; ++k) {
        ExportedTeamEntry e = GetExportedTeamEntry(&header, k);
        if (!e.name[0]) continue;
        char path[MAX_PATH];
        BuildMemberPath(e.name, path, sizeof path);
        long n = AppendFileTo(path, out);
        if (n == APPEND_WRITE_FAILED) error = GetLastError();
        if (n == APPEND_READ_FAILED || (n >= 0 && uint64_t(n) > UINT32_MAX)) unread = e.name;
        ok = n >= 0 && !unread;
        if (ok) *e.size = uint32_t(n);
    }
    if (ok) ok = SetFilePointer(out, 0, nullptr, FILE_BEGIN) == 0 && WriteAll(out, &header, sizeof header);
    if (!ok && !unread && error == NO_ERROR) error = GetLastError();
    if (ok && !temp[0] && !LinkUnnamedFile(out, ftdPath, DATA_TEMP_PREFIX)) {
        error = GetLastError();
        ok = false;
    }
    if (!CloseHandle(out) && ok) {
        error = GetLastError();
        ok = false;
    }
    if (ok && temp[0] && !MoveFileEx(temp, ftdPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        ok = false;
    }
    if (!ok) {
        if (temp[0]) DeleteFile(temp);
        if (unread)
            SeasonMessage("Export Team", "Could not read the file %s.\nThe team was not exported.", unread);
        else
            SeasonMessage("Export Team", "Could not write the file %s: %s.\nThe team was not exported.",
                          ShownPath(ftdPath).c_str(), WriteErrorReason(ftdPath, error).c_str());
        return 0;
    }
    return 1;
}

int ExportTeam(HWND dialog, const char* ftdPath, const char* setupName, const TeamTextChunk* text)
{
    static const int kBoxes[FTD_ENTRIES] = {IDC_EXPORT_TEAM, IDC_EXPORT_PLAYBOOK, IDC_EXPORT_COACH,
                                            IDC_EXPORT_FIGHT_SONG};
    int members = 0;
    for (int k = 0; k < FTD_ENTRIES; ++k)
        if (IsDlgButtonChecked(dialog, kBoxes[k]) == BST_CHECKED) members |= 1 << k;
    return ExportTeamFiles(ftdPath, setupName, members, text);
}

namespace {

// Where a member of an import lands.
struct ImportedMember {
    const char* base = nullptr;  // its stored base name
    char name[MAX_PATH] = "";    // the name it lands under
    char temp[MAX_PATH] = "";    // written here first
};

// The names an import's earlier members land under are taken as a file's
// would be (file names match in any case).
struct TakenNames {
    const ImportedMember* members = nullptr;
    int count = 0;
    bool ByEarlier(const char* name) const
    {
        for (int k = 0; k < count; ++k)
            if (members[k].base && lstrcmpi(members[k].name, name) == 0) return true;
        return false;
    }
    bool operator()(const char* name) const { return ByEarlier(name) || DataFileExists(name); }
};

// The base name with the lowest number 1-99 before its extension that no
// file has, kept short enough for a season's file fields; false when none.
bool FreeName(const char* base, const TakenNames& taken, char* out, int size)
{
    const char* dot = std::strrchr(base, '.');
    const int stemLength = dot ? int(dot - base) : lstrlen(base);
    const char* extension = dot ? dot : "";
    for (int n = 1; n < 100; ++n) {
        char number[8];
        wsprintf(number, "%d", n);
        const int room = SEASON_FILE_CHARS - 1 - lstrlen(extension) - lstrlen(number);
        if (room < 1) return false;
        char name[MAX_PATH];
        const int stem = stemLength < room ? stemLength : room;
        lstrcpyn(name, base, stem + 1);
        lstrcat(name, number);
        lstrcat(name, extension);
        if (!taken(name) && lstrlen(name) < size) {
            lstrcpy(out, name);
            return true;
        }
    }
    return false;
}

enum class Named { Chosen, NoFreeName, Unanswered };

// The Overwrite or Rename box is a Yes and No box whose buttons read
// "&Overwrite" and "&Rename" (Yes still answers Overwrite, No Rename): its
// buttons take those names as the box makes them, through a hook held for
// that one box.
HHOOK gButtonNamer = nullptr;

LRESULT CALLBACK NameOverwriteButtons(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        CREATESTRUCT* cs = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
        const bool button = (cs->style & WS_CHILD) && cs->lpszClass && !IS_INTRESOURCE(cs->lpszClass) &&
                            lstrcmpi(cs->lpszClass, "Button") == 0;
        if (button && cs->hMenu == reinterpret_cast<HMENU>(IDYES)) cs->lpszName = "&Overwrite";
        if (button && cs->hMenu == reinterpret_cast<HMENU>(IDNO)) cs->lpszName = "&Rename";
    }
    return CallNextHookEx(gButtonNamer, code, wParam, lParam);
}

int AskOverwriteOrRename(const char* text)
{
    gButtonNamer = SetWindowsHookEx(WH_CBT, NameOverwriteButtons, nullptr, GetCurrentThreadId());
    const int answer = MessageBox(TeamScreensOwner(), text, kAppCaption, MB_YESNO);
    if (gButtonNamer) UnhookWindowsHookEx(gButtonNamer);
    gButtonNamer = nullptr;
    return answer;
}

// The name a member lands under: its own, or when a file of that name
// exists, the player's answer: Overwrite (Yes) replaces that file, Rename
// (No) takes a free name. A box nobody answered (the session ended at it)
// names nothing, and nothing of the import is written.
Named ChooseMemberName(ImportedMember& m, const TakenNames& taken)
{
    lstrcpyn(m.name, m.base, sizeof m.name);
    if (!taken(m.base)) return Named::Chosen;
    char text[WSPRINTF_LIMIT + 1];
    wsprintf(text, "The %s file for this team already exists. Overwrite or Rename?", m.base);
    switch (AskOverwriteOrRename(text)) {
        case IDYES:
            return Named::Chosen;
        case IDNO:
            return FreeName(m.base, taken, m.name, sizeof m.name) ? Named::Chosen : Named::NoFreeName;
        default:
            return Named::Unanswered;
    }
}

// Why an import failed: a read of the ".FTD" or a write in the data
// directory, with the system's error.
struct ImportFailure {
    bool reading = false;
    DWORD error = NO_ERROR;
    bool Note(bool ok, bool read = false)
    {
        if (!ok && error == NO_ERROR) {
            reading = read;
            error = GetLastError();
        }
        return ok;
    }
};

// Copies the next size bytes of the ".FTD" into a temporary file of the
// change that lands under the member's name, so nothing half-written ever
// has a real name.
bool StageMember(DataChange& change, HANDLE ftd, uint32_t size, ImportedMember& m, ImportFailure& why)
{
    if (!why.Note(change.StageFileFor(m.name, m.temp, sizeof m.temp))) return false;
    HANDLE out = CreateFile(m.temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    if (!why.Note(out != INVALID_HANDLE_VALUE)) return false;
    static char buffer[65536];
    bool ok = true;
    for (uint32_t left = size; ok && left > 0;) {
        DWORD n = left < sizeof buffer ? DWORD(left) : DWORD(sizeof buffer);
        ok = why.Note(ReadAll(ftd, buffer, n), true) && why.Note(WriteAll(out, buffer, n));
        left -= n;
    }
    return why.Note(CloseHandle(out)) && ok;
}

void SayNameExists(const char* name)
{
    char text[WSPRINTF_LIMIT + 1];
    wsprintf(
        text,
        "The %s name for this team already exists. You must rename it for it to be imported into Vosklund.",
        name);
    MessageBox(TeamScreensOwner(), text, kAppCaption, MB_OK | MB_ICONWARNING);
}

// The team's short (season) name from the "TEXT" of its staged data file.
void SeasonNameOf(const char* dataFile, const char* teamName, char* out, int size)
{
    lstrcpyn(out, teamName, size);
    HGLOBAL chunk = TeamFetchChunk(nullptr, dataFile, "TEXT");
    if (!chunk) return;
    const auto* text = static_cast<const TeamTextChunk*>(GlobalLock(chunk));
    if (text && GlobalSize(chunk) >= sizeof *text &&
        strnlen(text->shortSchoolName, sizeof text->shortSchoolName) < sizeof text->shortSchoolName &&
        IsListableName(text->shortSchoolName))
        lstrcpyn(out, text->shortSchoolName, size);
    if (text) GlobalUnlock(chunk);
    GlobalFree(chunk);
}

// A fight song that lands under another name is the one its team plays: the
// staged data file's "TEXT" names it. False when the file cannot be changed.
bool NameFightSong(const char* dataFile, const char* song)
{
    HGLOBAL chunk = TeamFetchChunk(nullptr, dataFile, "TEXT");
    if (!chunk) return true;  // a team without its text plays no song
    auto* text = static_cast<TeamTextChunk*>(GlobalLock(chunk));
    lstrcpyn(text->fightSong, song, sizeof text->fightSong);
    GlobalUnlock(chunk);
    const bool ok = TeamModifyResource(nullptr, dataFile, "TEXT", chunk);
    GlobalFree(chunk);
    return ok;
}

// A catalogue's file for a member the export did not carry: the first the
// catalogue lists, so the team can still be played.
void FirstCatalogueFile(const char* catalogue, char* out, int size)
{
    out[0] = 0;
    char* list = nullptr;
    if (BuildCatalogueList(catalogue, &list) > 0 && list)
        GetCatalogueFileName(catalogue, out, size, GetListItem(list, 0));
    FreeNameList(list);
}

// The name a playbook or coach file gives itself: its first 64 bytes up to
// their NUL ("" when it has none a list can show).
std::string OwnName(const char* path)
{
    char name[65] = "";
    if (FILE* f = plat_fopen(path, "rb")) {
        name[std::fread(name, 1, 64, f)] = 0;
        std::fclose(f);
    }
    return strnlen(name, 64) < 64 && IsListableName(name) ? name : "";
}

// The catalogue as it is with an unpacked member that it does not list:
// under the member's own name, or with its file's name after it when that
// name is taken, or under the file's name alone. False when nothing is to
// be added.
bool ListMember(const char* catalogue, const ImportedMember& m, std::string& text)
{
    const std::string own = OwnName(m.temp);
    const std::string names[] = {own, own.empty() ? "" : own + " (" + m.name + ")", m.name};
    for (const std::string& name : names) {
        if (name.empty()) continue;
        const int made = CatalogueTextWith(catalogue, m.name, name.c_str(), text);
        if (made != -2) return made == 0;
    }
    return false;
}

// Stages the catalogues' new texts for an import: the
// unpacked playbook and coach in their catalogues, the team in the team
// lists. Returns what the team list answered (as TeamInfoTextWith); false
// through ok when a file could not be written.
int StageImportedLists(DataChange& change, const ImportedMember (&members)[FTD_ENTRIES], bool team,
                       const char* teamName, const char* seasonName, bool& ok)
{
    const struct {
        int k;
        const char* catalogue;
    } kListed[] = {{1, PLAYBOOK_INFO_FILE}, {2, COACH_INFO_FILE}};
    char files[2][MAX_PATH];
    std::string text;
    for (int i = 0; i < 2; ++i) {
        const ImportedMember& m = members[kListed[i].k];
        lstrcpy(files[i], m.base ? m.name : "");
        if (!DataFileExists(kListed[i].catalogue)) continue;
        if (m.base && ListMember(kListed[i].catalogue, m, text))
            ok = ok && change.Stage(kListed[i].catalogue, text);
        else if (!m.base && team)
            FirstCatalogueFile(kListed[i].catalogue, files[i], sizeof files[i]);
    }
    if (!team) return 0;
    if (DataFileExists(TEAMDATA_INFO_FILE) &&
        CatalogueTextWith(TEAMDATA_INFO_FILE, members[0].name, teamName, text) == 0)
        ok = ok && change.Stage(TEAMDATA_INFO_FILE, text);
    const std::string entry =
        std::string(seasonName) + ',' + teamName + ',' + members[0].name + ',' + files[1] + ',' + files[0];
    const int listed = TeamInfoTextWith(entry.c_str(), text);
    if (listed == 0) ok = ok && change.Stage(TEAM_INFO_FILE, text);
    return listed;
}

}  // namespace

int ImportTeamFile(const char* ftdPath, ExportedTeamHeader* header)
{
    HANDLE in = CreateFile(ftdPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        SeasonMessage("Import Team", "Could not open the file %s: %s.", ShownPath(ftdPath).c_str(),
                      ReadErrorReason(ftdPath, error).c_str());
        return -1;
    }
    DWORD fileSize = GetFileSize(in, nullptr);
    std::memset(header, 0, sizeof *header);
    bool valid = fileSize != INVALID_FILE_SIZE && fileSize >= sizeof *header &&
                 ReadAll(in, header, sizeof *header) && header->headerSize == FTD_HEADER_SIZE;

    // Every name ends within its field, every included member has a usable
    // base name, and together they fit in the bytes that follow the header.
    ImportedMember members[FTD_ENTRIES];
    uint64_t left = valid ? fileSize - sizeof *header : 0;
    header->teamName[sizeof header->teamName - 1] = 0;
    for (int k = 0; valid && k < FTD_ENTRIES; ++k) {
        ExportedTeamEntry e = GetExportedTeamEntry(header, k);
        e.name[e.nameSize - 1] = 0;
        if (*e.size == 0) continue;
        members[k].base = BaseName(e.name);
        valid = members[k].base && IsListableName(members[k].base) && *e.size <= left;
        if (valid) left -= *e.size;
    }
    // A team is listed under its name; one exported without a name under its
    // file's name.
    const bool team = valid && header->teamSize != 0;
    if (team && !header->teamName[0]) {
        lstrcpyn(header->teamName, members[0].base, sizeof header->teamName);
        if (char* dot = std::strrchr(header->teamName, '.')) *dot = 0;
    }
    if (team && !IsListableName(header->teamName)) valid = false;
    if (!valid) {
        CloseHandle(in);
        Warn("Invalid File", "This file is not a valid Vosklund Team Data File");
        return -1;
    }
    // A listed name is not listed twice: nothing is unpacked.
    if (team && (FindTeamInfoKey(header->teamName) >= 0 ||
                 (DataFileExists(TEAMDATA_INFO_FILE) &&
                  GetCatalogueFileName(TEAMDATA_INFO_FILE, nullptr, 0, header->teamName) == 0))) {
        CloseHandle(in);
        SayNameExists(header->teamName);
        return -1;
    }

    // Every question is asked before anything is written; then each member
    // is written aside, and the members and the lists change in one step.
    Named named = Named::Chosen;
    for (int k = 0; k < FTD_ENTRIES && named == Named::Chosen; ++k)
        if (members[k].base) named = ChooseMemberName(members[k], {members, k});
    if (named == Named::Unanswered) {
        CloseHandle(in);
        return -1;
    }
    bool failed = named != Named::Chosen;
    DataChange change;
    ImportFailure why;
    // Nothing is staged when a file the import may replace is not to be
    // replaced (read-only, say): its members, the team lists for a team, a
    // playbook's or coach's catalogue for one.
    const struct {
        const char* name;
        bool replaced;
    } replaced[] = {{TEAM_INFO_FILE, team},
                    {TEAMDATA_INFO_FILE, team},
                    {PLAYBOOK_INFO_FILE, members[1].base != nullptr},
                    {COACH_INFO_FILE, members[2].base != nullptr}};
    for (const auto& r : replaced)
        failed = failed || (r.replaced && DataFileExists(r.name) && !why.Note(change.Allows(r.name)));
    for (int k = 0; k < FTD_ENTRIES && !failed; ++k)
        failed = members[k].base && !why.Note(change.Allows(members[k].name));
    for (int k = 0; k < FTD_ENTRIES && !failed; ++k)
        failed = members[k].base &&
                 !StageMember(change, in, *GetExportedTeamEntry(header, k).size, members[k], why);
    CloseHandle(in);

    char seasonName[TEAM_INFO_ENTRY] = "";
    if (!failed && team) {
        SeasonNameOf(members[0].temp, header->teamName, seasonName, sizeof seasonName);
        char listed[TEAM_INFO_ENTRY];
        if (LookupTeamInfoField(TEAM_FIELD_SEASON_NAME, seasonName, TEAM_FIELD_SEASON_NAME, listed,
                                sizeof listed) == 0) {
            // Nothing of the import is left while the box waits.
            change.Abandon();
            SayNameExists(seasonName);
            return -1;
        }
    }
    const ImportedMember& song = members[FTD_ENTRIES - 1];
    if (!failed && team && song.base && std::strcmp(song.name, song.base) != 0)
        failed = !why.Note(NameFightSong(members[0].temp, song.name));
    bool staged = !failed;
    const int listed =
        staged ? StageImportedLists(change, members, team, header->teamName, seasonName, staged) : 0;
    if (!why.Note(staged) || !why.Note(change.Commit())) {
        // The ".FTD" is named only when reading it failed; else the folder
        // that could not take the team's files.
        if (why.reading)
            SeasonMessage("Import Team", "Could not read the file %s: %s.\nNothing was imported.",
                          ShownPath(ftdPath).c_str(), FileErrorReason(why.error).c_str());
        else if (why.error != NO_ERROR)
            SeasonMessage("Import Team",
                          "Could not write the team's files in the folder %s: %s.\nNothing was imported.",
                          SeasonDataDir(), change.FailureReason(why.error).c_str());
        else
            SeasonMessage("Import Team", "Could not unpack the team from %s.\nNothing was imported.",
                          ShownPath(ftdPath).c_str());
        return -1;
    }
    if (listed == -2)
        SeasonMessage("Import Team", "%s was unpacked, but %s has no room for another team.",
                      header->teamName, TEAM_INFO_FILE);
    else if (listed != 0)
        SeasonMessage("Import Team", "%s was unpacked, but could not be added to %s.", header->teamName,
                      TEAM_INFO_FILE);
    // Files written: a member that took an earlier one's place counts once.
    int written = 0;
    for (int k = 0; k < FTD_ENTRIES; ++k)
        written += members[k].base && !TakenNames{members, k}.ByEarlier(members[k].name);
    return written;
}

int ImportTeam(ExportedTeamHeader* header)
{
    ExportedTeamHeader local;
    if (!header) header = &local;
    char file[MAX_PATH];
    if (AskFtdName(false, file)) ImportTeamFile(file, header);
    return 0;
}

INT_PTR CALLBACK ExportDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtr(dialog, DWLP_USER, lParam);
            CheckDlgButton(dialog, IDC_EXPORT_TEAM, BST_CHECKED);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                auto* request = reinterpret_cast<const ExportRequest*>(GetWindowLongPtr(dialog, DWLP_USER));
                char file[MAX_PATH];
                if (request && AskFtdName(true, file))
                    ExportTeam(dialog, file, request->setupName, request->text);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
    }
    return FALSE;
}
