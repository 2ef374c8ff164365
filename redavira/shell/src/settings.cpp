// redavira.ini: read once at start-up into the shell's three settings
// records, written back by the preferences dialog.
#include <cstdio>
#include <string>

#include "seasonenv.h"
#include "shell.h"
#include "shellstate.h"

namespace {

struct Rect4 {
    int x, y, w, h;
};

// A window rectangle a screen can show: at least the smallest size, not
// absurdly large, and a corner on the screen, so a damaged value never puts
// the game where clicks cannot reach it.
bool Placeable(const Rect4& r, SIZE smallest)
{
    constexpr int kLargest = 4096;
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    return r.w >= smallest.cx && r.w <= kLargest && r.h >= smallest.cy && r.h <= kLargest && r.x > -r.w &&
           r.x < screenW && r.y >= 0 && r.y < screenH;
}

// "%d %d %d %d"; an empty, malformed or unplaceable value keeps the default
// whole, so a half-read value never places a window at a mixed position.
Rect4 ReadRect(LPCSTR section, LPCSTR key, Rect4 fallback, SIZE smallest)
{
    char text[128] = {};
    GetPrivateProfileString(section, key, "", text, sizeof text, GetIniPath());
    Rect4 r{};
    if (std::sscanf(text, "%d %d %d %d", &r.x, &r.y, &r.w, &r.h) == 4 && Placeable(r, smallest)) return r;
    return fallback;
}

int ReadIntId(UINT section, UINT key, int fallback, int low, int high)
{
    char s[64], k[64];
    LoadString(GetShellInstance(), section, s, sizeof s);
    LoadString(GetShellInstance(), key, k, sizeof k);
    return ReadIniInt(s, k, fallback, low, high);
}

bool WriteIntId(UINT section, UINT key, int value, LPCSTR file)
{
    char s[64], k[64], v[16];
    LoadString(GetShellInstance(), section, s, sizeof s);
    LoadString(GetShellInstance(), key, k, sizeof k);
    wsprintf(v, "%d", value);
    return WritePrivateProfileString(s, k, v, file) != FALSE;
}

// Every key the preferences save writes, into `file`; false at the first
// write that fails.
bool WriteSettingsTo(LPCSTR file)
{
    const ProgramSettings& p = ShellState().program;
    HINSTANCE inst = GetShellInstance();
    char section[64], key[64], value[64];

    // Written as x, y, width and height, the form start-up reads back, so a
    // moved window comes back where it was.
    int x = p.nMainX, y = p.nMainY, w = p.nMainWidth, h = p.nMainHeight;
    RECT r{};
    if (GetMainWindow() && GetWindowRect(GetMainWindow(), &r)) {
        x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    }
    LoadString(inst, IDS_SEC_WINDOWS, section, sizeof section);
    LoadString(inst, IDS_KEY_MAIN, key, sizeof key);
    wsprintf(value, "%d %d %d %d", x, y, w, h);
    if (!WritePrivateProfileString(section, key, value, file)) return false;

    const ProfileSettings& f = ShellState().profile;
    // The rest of what the preferences dialog edits, so that a saved choice
    // is the one the next start reads.
    const struct {
        UINT section, key;
        int value;
    } ints[] = {{IDS_SEC_OPTIONS, IDS_KEY_MUSIC, p.music},
                {IDS_SEC_OPTIONS, IDS_KEY_WAVES, p.waves},
                {IDS_SEC_OPTIONS, IDS_KEY_INTRO, p.intro},
                {IDS_SEC_OPTIONS, IDS_KEY_THEME, p.theme},
                {IDS_SEC_OPTIONS, IDS_KEY_TRANS_EFFECTS, p.trans_effects},
                {IDS_SEC_OPTIONS, IDS_KEY_TRANS_SOUNDS, p.trans_sounds}};
    for (const auto& i : ints)
        if (!WriteIntId(i.section, i.key, i.value, file)) return false;
    LoadString(inst, IDS_SEC_PATHS, section, sizeof section);
    LoadString(inst, IDS_KEY_CD, key, sizeof key);
    value[0] = p.nCDDrive >= 0 && p.nCDDrive < 26 ? static_cast<char>('A' + p.nCDDrive) : '\0';
    value[1] = '\0';
    if (!WritePrivateProfileString(section, key, value, file)) return false;

    return WriteIntId(IDS_SEC_PROFILE, IDS_KEY_FRAMES, f.frames, file) &&
           WriteIntId(IDS_SEC_PROFILE, IDS_KEY_DISPLAY, f.display, file) &&
           WriteIntId(IDS_SEC_PROFILE, IDS_KEY_DETAIL, f.detail, file) &&
           WritePrivateProfileString("DEBUG", "output", "0", file);
}

}  // namespace

int ReadIniInt(LPCSTR section, LPCSTR key, int fallback, int low, int high)
{
    const int value = static_cast<int>(GetPrivateProfileInt(section, key, fallback, GetIniPath()));
    return value >= low && value <= high ? value : fallback;
}

int DriveLetterIndex(LPCSTR text)
{
    char c = text ? text[0] : 0;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') ? c - 'A' : -1;
}

// Each value is bounded to what its reader can use: a flag 0 or 1, the
// volumes 0-10, "frames" 10-100 (what the frame pump keeps), "display" 1-120
// and the trace target 0-2.
int ReadIniSettings()
{
    ProgramSettings& p = ShellState().program;
    char section[64], key[64];
    HINSTANCE inst = GetShellInstance();

    LoadString(inst, IDS_SEC_WINDOWS, section, sizeof section);
    LoadString(inst, IDS_KEY_MAIN, key, sizeof key);
    Rect4 main = ReadRect(section, key, {0, 0, 800, 600}, {160, 120});
    p.nMainX = main.x, p.nMainY = main.y, p.nMainWidth = main.w, p.nMainHeight = main.h;
    LoadString(inst, IDS_KEY_SCORE, key, sizeof key);
    Rect4 score = ReadRect(section, key, {12, 8, 96, 80}, {1, 1});
    p.nScoreX = score.x, p.nScoreY = score.y, p.nScoreWidth = score.w, p.nScoreHeight = score.h;

    p.music = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_MUSIC, 10, 0, 10);
    p.waves = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_WAVES, 10, 0, 10);
    p.intro = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_INTRO, 1, 0, 1);
    p.theme = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_THEME, 1, 0, 1);
    p.trans_effects = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_TRANS_EFFECTS, 1, 0, 1);
    p.trans_sounds = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_TRANS_SOUNDS, 1, 0, 1);

    LoadString(inst, IDS_SEC_PATHS, section, sizeof section);
    LoadString(inst, IDS_KEY_CD, key, sizeof key);
    char drive[16] = {};
    GetPrivateProfileString(section, key, "", drive, sizeof drive, GetIniPath());
    p.nCDDrive = DriveLetterIndex(drive);
    p.install = ReadIntId(IDS_SEC_PATHS, IDS_KEY_INSTALL, 1, 0, 1);

    p.DemoMode = ReadIntId(IDS_SEC_DEMO, IDS_KEY_DEMOMODE, 0, 0, 1);

    ProfileSettings& f = ShellState().profile;
    f.frames = ReadIntId(IDS_SEC_PROFILE, IDS_KEY_FRAMES, 30, SHELL_FRAMES_LOW, SHELL_FRAMES_HIGH);
    f.display = ReadIntId(IDS_SEC_PROFILE, IDS_KEY_DISPLAY, 30, 1, 120);
    f.detail = ReadIntId(IDS_SEC_PROFILE, IDS_KEY_DETAIL, 3, 0, 10);

    DebugSettings& d = ShellState().debug;
    d.output = ReadIniInt("DEBUG", "output", 0, 0, 2);
    d.force = ReadIniInt("DEBUG", "force", 0, 0, 1);
    d.manual = ReadIniInt("DEBUG", "manual", 0, 0, 1);
    return 1;
}

// The keys are written into a copy of the file (line ends and every other
// line kept), and the copy replaces the file in one rename: a save that
// fails or is cut short at any point leaves the earlier file whole, and the
// file never holds keys of two saves. A settings file its owner keeps
// read-only is not replaced, and no copy of it is made (the copy would be
// read-only too). A failed save is told.
int WriteIniSettings()
{
    const std::string ini = GetIniPath();
    const std::string copy = ini + SETTINGS_SAVE_SUFFIX;
    DeleteFile(copy.c_str());  // a copy an interrupted save left
    const DWORD attributes = GetFileAttributes(ini.c_str());
    bool ok = attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY);
    if (!ok) SetLastError(ERROR_ACCESS_DENIED);
    ok = ok && (CopyFile(ini.c_str(), copy.c_str(), FALSE) || GetLastError() == ERROR_FILE_NOT_FOUND);
    ok = ok && WriteSettingsTo(copy.c_str()) &&
         MoveFileEx(copy.c_str(), ini.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (ok) return 1;
    const DWORD error = GetLastError();
    DeleteFile(copy.c_str());
    char text[SHELL_TEXT_SIZE];
    wsprintf(text, "The preferences could not be saved in %.300s: %s.\nThe settings saved before are kept.",
             ini.c_str(), WriteErrorReason(ini.c_str(), error).c_str());
    MessageBox(nullptr, text, LoadShellCaption(IDS_ERROR), MB_OK | MB_ICONWARNING);
    return 0;
}
