// redavira.ini: read once at start-up into the shell's three settings
// records, written back by the preferences dialog.
#include <cstdio>

#include "shell.h"
#include "shellstate.h"

namespace {

struct Rect4 {
    int x, y, w, h;
};

// "%d %d %d %d"; an empty or malformed value keeps the default whole, so a
// half-read value never places a window at a mixed position.
Rect4 ReadRect(LPCSTR section, LPCSTR key, Rect4 fallback)
{
    char text[128] = {};
    GetPrivateProfileString(section, key, "", text, sizeof text, GetIniPath());
    Rect4 r{};
    if (std::sscanf(text, "%d %d %d %d", &r.x, &r.y, &r.w, &r.h) == 4) return r;
    return fallback;
}

int ReadInt(LPCSTR section, LPCSTR key, int fallback)
{
    return static_cast<int>(GetPrivateProfileInt(section, key, fallback, GetIniPath()));
}

int ReadIntId(UINT section, UINT key, int fallback)
{
    char s[64], k[64];
    LoadString(GetShellInstance(), section, s, sizeof s);
    LoadString(GetShellInstance(), key, k, sizeof k);
    return ReadInt(s, k, fallback);
}

void WriteIntId(UINT section, UINT key, int value)
{
    char s[64], k[64], v[16];
    LoadString(GetShellInstance(), section, s, sizeof s);
    LoadString(GetShellInstance(), key, k, sizeof k);
    wsprintf(v, "%d", value);
    WritePrivateProfileString(s, k, v, GetIniPath());
}

}  // namespace

int DriveLetterIndex(LPCSTR text)
{
    char c = text ? text[0] : 0;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') ? c - 'A' : -1;
}

int ReadIniSettings()
{
    ProgramSettings& p = ShellState().program;
    char section[64], key[64];
    HINSTANCE inst = GetShellInstance();

    LoadString(inst, IDS_SEC_WINDOWS, section, sizeof section);
    LoadString(inst, IDS_KEY_MAIN, key, sizeof key);
    Rect4 main = ReadRect(section, key, {0, 0, 800, 600});
    p.nMainX = main.x, p.nMainY = main.y, p.nMainWidth = main.w, p.nMainHeight = main.h;
    LoadString(inst, IDS_KEY_SCORE, key, sizeof key);
    Rect4 score = ReadRect(section, key, {12, 8, 96, 80});
    p.nScoreX = score.x, p.nScoreY = score.y, p.nScoreWidth = score.w, p.nScoreHeight = score.h;

    p.music = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_MUSIC, 10);
    p.waves = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_WAVES, 10);
    p.intro = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_INTRO, 1);
    p.theme = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_THEME, 1);
    p.trans_effects = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_TRANS_EFFECTS, 1);
    p.trans_sounds = ReadIntId(IDS_SEC_OPTIONS, IDS_KEY_TRANS_SOUNDS, 1);

    LoadString(inst, IDS_SEC_PATHS, section, sizeof section);
    LoadString(inst, IDS_KEY_CD, key, sizeof key);
    char drive[16] = {};
    GetPrivateProfileString(section, key, "", drive, sizeof drive, GetIniPath());
    p.nCDDrive = DriveLetterIndex(drive);
    p.install = ReadIntId(IDS_SEC_PATHS, IDS_KEY_INSTALL, 1);

    p.DemoMode = ReadIntId(IDS_SEC_DEMO, IDS_KEY_DEMOMODE, 0);

    ProfileSettings& f = ShellState().profile;
    f.frames = ReadIntId(IDS_SEC_PROFILE, IDS_KEY_FRAMES, 30);
    f.display = ReadIntId(IDS_SEC_PROFILE, IDS_KEY_DISPLAY, 30);
    f.detail = ReadIntId(IDS_SEC_PROFILE, IDS_KEY_DETAIL, 3);

    DebugSettings& d = ShellState().debug;
    d.output = ReadInt("DEBUG", "output", 0);
    d.force = ReadInt("DEBUG", "force", 0);
    d.manual = ReadInt("DEBUG", "manual", 0);
    return 1;
}

int WriteIniSettings()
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
    WritePrivateProfileString(section, key, value, GetIniPath());

    WriteIntId(IDS_SEC_OPTIONS, IDS_KEY_MUSIC, p.music);
    WriteIntId(IDS_SEC_OPTIONS, IDS_KEY_WAVES, p.waves);
    WriteIntId(IDS_SEC_OPTIONS, IDS_KEY_INTRO, p.intro);
    // The rest of what the preferences dialog edits, so that a saved choice
    // is the one the next start reads.
    WriteIntId(IDS_SEC_OPTIONS, IDS_KEY_THEME, p.theme);
    WriteIntId(IDS_SEC_OPTIONS, IDS_KEY_TRANS_EFFECTS, p.trans_effects);
    WriteIntId(IDS_SEC_OPTIONS, IDS_KEY_TRANS_SOUNDS, p.trans_sounds);
    LoadString(inst, IDS_SEC_PATHS, section, sizeof section);
    LoadString(inst, IDS_KEY_CD, key, sizeof key);
    value[0] = p.nCDDrive >= 0 && p.nCDDrive < 26 ? static_cast<char>('A' + p.nCDDrive) : '\0';
    value[1] = '\0';
    WritePrivateProfileString(section, key, value, GetIniPath());

    const ProfileSettings& f = ShellState().profile;
    WriteIntId(IDS_SEC_PROFILE, IDS_KEY_FRAMES, f.frames);
    WriteIntId(IDS_SEC_PROFILE, IDS_KEY_DISPLAY, f.display);
    WriteIntId(IDS_SEC_PROFILE, IDS_KEY_DETAIL, f.detail);

    WritePrivateProfileString("DEBUG", "output", "0", GetIniPath());
    return 1;
}
