// The teams' small logos, fetched from their data files and checked, and
// what the season's views share.
#include "views.h"

#include "mainwnd.h"
#include "seasonviews.h"
#include "shell.h"
#include "skin.h"
#include "teamdata.h"
#include "teamexport.h"
#include "utils.h"

HGLOBAL LoadTeamLogo(LPCSTR teamFile, bool ownColours)
{
    HGLOBAL logo = teamFile ? TeamFetchChunk(nullptr, teamFile, "SMLG") : nullptr;
    if (!logo) return nullptr;
    auto* header = static_cast<LPBITMAPINFOHEADER>(GlobalLock(logo));
    constexpr size_t kWhole = PACKED_DIB_HEADER + size_t(SMLG_WIDTH) * SMLG_HEIGHT;
    bool whole = header && GlobalSize(logo) >= kWhole && header->biSize == sizeof(BITMAPINFOHEADER) &&
                 header->biBitCount == 8 && header->biWidth == SMLG_WIDTH && header->biHeight == SMLG_HEIGHT;
    if (whole && !ownColours) NormalizeColorTableRes(header);
    if (header) GlobalUnlock(logo);
    if (!whole) {
        GlobalFree(logo);
        return nullptr;
    }
    return logo;
}

HGLOBAL TeamLogoCache::Get(const SeasonTeam* team)
{
    if (!team) return nullptr;
    auto found = logos_.find(team->key);
    if (found != logos_.end()) return found->second;
    char path[MAX_PATH];
    char file[SEASON_FILE_CHARS + 1] = {};
    lstrcpyn(file, team->teamDataFile, sizeof file);
    BuildMemberPath(file, path, sizeof path);
    // A team without a usable logo is remembered too, so its file is not
    // opened again on every paint.
    // The season's screens show many teams at once under one palette: each
    // logo is drawn through its own colour table, so an imported logo, whose
    // indices name its own colours, shows them.
    HGLOBAL logo = LoadTeamLogo(path, true);
    logos_[team->key] = logo;
    return logo;
}

void TeamLogoCache::Free()
{
    for (auto& entry : logos_)
        if (entry.second) GlobalFree(entry.second);
    logos_.clear();
}

HWND OpenView(HWND owner, int templateId, DLGPROC proc, int caption, HWND* opener)
{
    if (owner && IsWindow(owner)) ShowWindow(owner, SW_HIDE);
    *opener = owner;
    HWND parent = GetMainWindow();
    if (!parent && owner) parent = GetParent(owner);
    HWND dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(templateId), parent, proc, 0);
    if (!dialog) {
        ShowViewOpener(*opener);
        *opener = nullptr;
        return nullptr;
    }
    // Close, a view's only button, is what Return presses.
    SendMessage(dialog, DM_SETDEFID, IDC_VIEW_CLOSE, 0);
    SetScreenCaption(caption);
    return dialog;
}

void ShowViewOpener(HWND opener)
{
    if (!opener || !IsWindow(opener)) return;
    ShowWindow(opener, SW_SHOW);
    SetScreenCaption(SEASON_CAPTION_BITMAP);
}

bool ViewPaletteMessage(HWND dialog, UINT message, WPARAM wParam)
{
    if (IsColourMessage(message)) {
        SelectMasterPalette(reinterpret_cast<HDC>(wParam));
        return true;
    }
    if (message != WM_QUERYNEWPALETTE && message != WM_PALETTECHANGED) return false;
    HDC dc = GetDC(dialog);
    SelectMasterPalette(dc);
    ReleaseDC(dialog, dc);
    return true;
}

const SeasonTeam* ViewTeamByKey(const SeasonTeam* teams, int key)
{
    const int index = FindSeasonTeam(key);
    return teams && index >= 0 ? &teams[index] : nullptr;
}
