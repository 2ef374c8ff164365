#include <cstring>
#include <string>

#include "catalog.h"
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

int ExtractEmbeddedFile(HANDLE ftd, const char* baseName, uint32_t size)
{
    char target[MAX_PATH];
    BuildDataPath(baseName, target, sizeof target);
    if (GetFileAttributes(target) != INVALID_FILE_ATTRIBUTES) {
        char text[WSPRINTF_LIMIT + 1];
        wsprintf(text, "The %s file for this team already exists. Overwrite or Rename?", baseName);
        MessageBox(TeamScreensOwner(), text, kAppCaption, MB_YESNO);
        // Both answers keep the existing file.
        SetFilePointer(ftd, LONG(size), nullptr, FILE_CURRENT);
        return 0;
    }

    // A temporary name of our own, so a failure never leaves a half file
    // under the real one.
    char temp[MAX_PATH];
    HANDLE out = INVALID_HANDLE_VALUE;
    for (int n = 0; n < 1000 && out == INVALID_HANDLE_VALUE; ++n) {
        char name[32];
        wsprintf(name, "~ftd%03d.tmp", n);
        BuildDataPath(name, temp, sizeof temp);
        out = CreateFile(temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    }
    if (out == INVALID_HANDLE_VALUE) return -1;

    static char buffer[65536];
    bool ok = true;
    for (uint32_t left = size; ok && left > 0;) {
        DWORD n = left < sizeof buffer ? DWORD(left) : DWORD(sizeof buffer);
        ok = ReadAll(ftd, buffer, n) && WriteAll(out, buffer, n);
        left -= n;
    }
    ok = CloseHandle(out) && ok;
    if (ok) ok = MoveFile(temp, target);
    if (!ok) {
        DeleteFile(temp);
        return -1;
    }
    return 1;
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
    const char* bases[FTD_ENTRIES] = {};
    uint64_t left = valid ? fileSize - sizeof *header : 0;
    header->teamName[sizeof header->teamName - 1] = 0;
    for (int k = 0; valid && k < FTD_ENTRIES; ++k) {
        ExportedTeamEntry e = GetExportedTeamEntry(header, k);
        e.name[e.nameSize - 1] = 0;
        if (*e.size == 0) continue;
        bases[k] = BaseName(e.name);
        valid = bases[k] && *e.size <= left;
        if (valid) left -= *e.size;
    }
    if (!valid) {
        CloseHandle(in);
        Warn("Invalid File", "This file is not a valid Vosklund Team Data File");
        return -1;
    }

    int written = 0;
    bool made[FTD_ENTRIES] = {};
    bool failed = false;
    for (int k = 0; k < FTD_ENTRIES && !failed; ++k) {
        ExportedTeamEntry e = GetExportedTeamEntry(header, k);
        if (*e.size == 0) continue;
        int r = ExtractEmbeddedFile(in, bases[k], *e.size);
        made[k] = r == 1;
        written += made[k];
        failed = r < 0;
    }
    CloseHandle(in);
    if (failed) {
        // Only files this import created are removed again.
        for (int k = 0; k < FTD_ENTRIES; ++k) {
            if (!made[k]) continue;
            char path[MAX_PATH];
            BuildDataPath(bases[k], path, sizeof path);
            DeleteFile(path);
        }
        SeasonMessage("Import Team", "Could not unpack the team from %s.\nNothing was imported.", ftdPath);
        return -1;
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
