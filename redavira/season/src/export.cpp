#include <cstdio>
#include <cstring>
#include <string>

#include "catalog.h"
#include "holmtar.h"
#include "season.h"
#include "seasonenv.h"
#include "shell.h"
#include "teamexport.h"

namespace {

HWND owner = nullptr;

constexpr const char* kAppCaption = "Vosklund!";
// Added to the target's name for the file an export is written to.
constexpr const char* kExportSuffix = ".tmp";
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

    // Written beside the target under a name of its own and renamed over it
    // only when whole: a full disk or a kill at any point keeps an earlier
    // export at the path as it was.
    const std::string temp = std::string(ftdPath) + kExportSuffix;
    HANDLE out = CreateFile(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        SeasonMessage("Export Team", "Could not create the file %s.\nThe team was not exported.", ftdPath);
        return 0;
    }
    bool ok = WriteAll(out, &header, sizeof header);
    const char* unread = nullptr;
    for (int k = 0; ok && k < FTD_ENTRIES; ++k) {
        ExportedTeamEntry e = GetExportedTeamEntry(&header, k);
        if (!e.name[0]) continue;
        char path[MAX_PATH];
        BuildMemberPath(e.name, path, sizeof path);
        long n = AppendFileTo(path, out);
        if (n == APPEND_READ_FAILED || (n >= 0 && uint64_t(n) > UINT32_MAX)) unread = e.name;
        ok = n >= 0 && !unread;
        if (ok) *e.size = uint32_t(n);
    }
    if (ok) ok = SetFilePointer(out, 0, nullptr, FILE_BEGIN) == 0 && WriteAll(out, &header, sizeof header);
    ok = CloseHandle(out) && ok;
    ok = ok && MoveFileEx(temp.c_str(), ftdPath, MOVEFILE_REPLACE_EXISTING);
    if (!ok) {
        DeleteFile(temp.c_str());
        if (unread)
            SeasonMessage("Export Team", "Could not read the file %s.\nThe team was not exported.", unread);
        else
            SeasonMessage("Export Team",
                          "Could not write the file %s: the disk may be full.\nThe team was not exported.",
                          ftdPath);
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
    bool replaces = false;       // the answer was Overwrite
    bool landed = false;
};

// A name a catalogue line can hold: commas part its fields, and a line ends
// at a control character.
bool Listable(const char* name)
{
    for (const char* p = name; *p; ++p)
        if (*p == ',' || static_cast<unsigned char>(*p) < 32) return false;
    return *name != 0;
}

bool Exists(const char* name)
{
    char path[MAX_PATH];
    BuildDataPath(name, path, sizeof path);
    return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// The base name with the lowest number 1-99 before its extension that no
// file has, kept short enough for a season's file fields; false when none.
bool FreeName(const char* base, char* out, int size)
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
        if (!Exists(name) && lstrlen(name) < size) {
            lstrcpy(out, name);
            return true;
        }
    }
    return false;
}

// The name a member lands under: its own, or when a file of that name
// exists, the player's answer: Overwrite (Yes) replaces that file, Rename
// (No) takes a free name. False when no free name is left.
bool ChooseMemberName(ImportedMember& m)
{
    lstrcpyn(m.name, m.base, sizeof m.name);
    if (!Exists(m.base)) return true;
    char text[WSPRINTF_LIMIT + 1];
    wsprintf(text, "The %s file for this team already exists. Overwrite or Rename?", m.base);
    m.replaces = MessageBox(TeamScreensOwner(), text, kAppCaption, MB_YESNO) == IDYES;
    return m.replaces || FreeName(m.base, m.name, sizeof m.name);
}

// Gives the staged member its name; the temporary file goes either way.
bool LandMember(ImportedMember& m)
{
    char target[MAX_PATH];
    BuildDataPath(m.name, target, sizeof target);
    m.landed = m.replaces ? MoveFileEx(m.temp, target, MOVEFILE_REPLACE_EXISTING) : MoveFile(m.temp, target);
    if (!m.landed) DeleteFile(m.temp);
    return m.landed;
}

// Copies the next size bytes of the ".FTD" into a temporary file of our own
// (created exclusively), so nothing half-written ever has a real name.
bool StageMember(HANDLE ftd, uint32_t size, ImportedMember& m)
{
    HANDLE out = INVALID_HANDLE_VALUE;
    for (int n = 0; n < 1000 && out == INVALID_HANDLE_VALUE; ++n) {
        char name[32];
        wsprintf(name, "~ftd%03d.tmp", n);
        BuildDataPath(name, m.temp, sizeof m.temp);
        out = CreateFile(m.temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    }
    if (out == INVALID_HANDLE_VALUE) {
        m.temp[0] = 0;
        return false;
    }
    static char buffer[65536];
    bool ok = true;
    for (uint32_t left = size; ok && left > 0;) {
        DWORD n = left < sizeof buffer ? DWORD(left) : DWORD(sizeof buffer);
        ok = ReadAll(ftd, buffer, n) && WriteAll(out, buffer, n);
        left -= n;
    }
    return CloseHandle(out) && ok;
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
        Listable(text->shortSchoolName))
        lstrcpyn(out, text->shortSchoolName, size);
    if (text) GlobalUnlock(chunk);
    GlobalFree(chunk);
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

}  // namespace

int ExtractEmbeddedFile(HANDLE ftd, const char* baseName, uint32_t size)
{
    ImportedMember m;
    m.base = baseName;
    if (!ChooseMemberName(m)) {
        SetFilePointer(ftd, LONG(size), nullptr, FILE_CURRENT);
        return 0;
    }
    if (!StageMember(ftd, size, m)) {
        if (m.temp[0]) DeleteFile(m.temp);
        return -1;
    }
    return LandMember(m) ? 1 : -1;
}

int ImportTeamFile(const char* ftdPath, ExportedTeamHeader* header)
{
    HANDLE in = CreateFile(ftdPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        SeasonMessage("Import Team", "Could not open the file %s.", ftdPath);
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
        valid = members[k].base && Listable(members[k].base) && *e.size <= left;
        if (valid) left -= *e.size;
    }
    // A team is listed under its name; one exported without a name under its
    // file's name.
    const bool team = valid && header->teamSize != 0;
    if (team && !header->teamName[0]) {
        lstrcpyn(header->teamName, members[0].base, sizeof header->teamName);
        if (char* dot = std::strrchr(header->teamName, '.')) *dot = 0;
    }
    if (team && !Listable(header->teamName)) valid = false;
    if (!valid) {
        CloseHandle(in);
        Warn("Invalid File", "This file is not a valid Vosklund Team Data File");
        return -1;
    }
    // A listed name is not listed twice: nothing is unpacked.
    if (team && (FindTeamInfoKey(header->teamName) >= 0 ||
                 (Exists(TEAMDATA_INFO_FILE) &&
                  GetCatalogueFileName(TEAMDATA_INFO_FILE, nullptr, 0, header->teamName) == 0))) {
        CloseHandle(in);
        SayNameExists(header->teamName);
        return -1;
    }

    // Each member is written aside first; only when all are whole do they
    // take their names.
    bool failed = false;
    for (int k = 0; k < FTD_ENTRIES && !failed; ++k) {
        ImportedMember& m = members[k];
        if (!m.base) continue;
        failed = !ChooseMemberName(m) || !StageMember(in, *GetExportedTeamEntry(header, k).size, m);
    }
    CloseHandle(in);

    char seasonName[TEAM_INFO_ENTRY] = "";
    if (!failed && team) {
        SeasonNameOf(members[0].temp, header->teamName, seasonName, sizeof seasonName);
        char listed[TEAM_INFO_ENTRY];
        if (LookupTeamInfoField(TEAM_FIELD_SEASON_NAME, seasonName, TEAM_FIELD_SEASON_NAME, listed,
                                sizeof listed) == 0) {
            for (ImportedMember& m : members)
                if (m.temp[0]) DeleteFile(m.temp);
            SayNameExists(seasonName);
            return -1;
        }
    }
    int written = 0;
    for (ImportedMember& m : members) {
        if (!m.temp[0]) continue;
        if (failed)
            DeleteFile(m.temp);
        else
            failed = !LandMember(m);
        written += m.landed;
    }
    if (failed) {
        // Only files this import created are removed again.
        for (ImportedMember& m : members) {
            if (!m.landed || m.replaces) continue;
            char path[MAX_PATH];
            BuildDataPath(m.name, path, sizeof path);
            DeleteFile(path);
        }
        SeasonMessage("Import Team", "Could not unpack the team from %s.\nNothing was imported.", ftdPath);
        return -1;
    }

    // The unpacked playbook and coach join their catalogues under their file
    // names; the team joins the team lists.
    const struct {
        int k;
        const char* catalogue;
    } kListed[] = {{1, PLAYBOOK_INFO_FILE}, {2, COACH_INFO_FILE}};
    char files[2][MAX_PATH];
    for (int i = 0; i < 2; ++i) {
        const ImportedMember& m = members[kListed[i].k];
        files[i][0] = 0;
        if (!Exists(kListed[i].catalogue)) {
            if (m.landed) lstrcpy(files[i], m.name);
        } else if (m.landed) {
            lstrcpy(files[i], m.name);
            if (GetCatalogueDisplayName(kListed[i].catalogue, m.name, nullptr, 0) == -2)
                AppendCatalogueLine(kListed[i].catalogue, m.name, m.name);
        } else if (team) {
            FirstCatalogueFile(kListed[i].catalogue, files[i], sizeof files[i]);
        }
    }
    if (team) {
        const std::string entry = std::string(seasonName) + ',' + header->teamName + ',' + members[0].name + ',' +
                                  files[1] + ',' + files[0];
        if (Exists(TEAMDATA_INFO_FILE))
            AppendCatalogueLine(TEAMDATA_INFO_FILE, members[0].name, header->teamName);
        const int listed = AppendTeamInfoEntry(entry.c_str());
        if (listed == -2)
            SeasonMessage("Import Team", "%s was unpacked, but %s has no room for another team.",
                          header->teamName, TEAM_INFO_FILE);
        else if (listed != 0)
            SeasonMessage("Import Team", "%s was unpacked, but could not be added to %s.", header->teamName,
                          TEAM_INFO_FILE);
    }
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
