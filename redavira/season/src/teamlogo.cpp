// Team logos: the checked "SMLG" picture of a data file, and the season
// screens' logos kept per data file while the season screen is open (the
// grids ask for a logo on every paint of every cell).
#include <cstring>
#include <map>
#include <string>

#include "seasondlg.h"
#include "teamdata.h"
#include "teamexport.h"
#include "utils.h"

HGLOBAL LoadTeamLogo(LPCSTR teamFile)
{
    HGLOBAL logo = teamFile ? TeamFetchChunk(nullptr, teamFile, "SMLG") : nullptr;
    if (!logo) return nullptr;
    auto* header = static_cast<LPBITMAPINFOHEADER>(GlobalLock(logo));
    constexpr size_t kWhole = PACKED_DIB_HEADER + size_t(SMLG_WIDTH) * SMLG_HEIGHT;
    bool whole = header && GlobalSize(logo) >= kWhole && header->biSize == sizeof(BITMAPINFOHEADER) &&
                 header->biBitCount == 8 && header->biWidth == SMLG_WIDTH && header->biHeight == SMLG_HEIGHT;
    if (whole) NormalizeColorTableRes(header);
    if (header) GlobalUnlock(logo);
    if (!whole) {
        GlobalFree(logo);
        return nullptr;
    }
    return logo;
}

namespace {
// By data file; a file without a whole logo is kept as NULL so that it is
// not read again on every paint.
std::map<std::string, HGLOBAL>& Logos()
{
    static std::map<std::string, HGLOBAL> logos;
    return logos;
}
}  // namespace

HGLOBAL GetSeasonTeamLogo(const SeasonTeam* team)
{
    if (!team || !team->teamDataFile[0]) return nullptr;
    std::string file(team->teamDataFile, strnlen(team->teamDataFile, sizeof team->teamDataFile));
    auto found = Logos().find(file);
    if (found != Logos().end()) return found->second;
    char path[MAX_PATH];
    BuildMemberPath(file.c_str(), path, sizeof path);
    HGLOBAL logo = LoadTeamLogo(path);
    Logos()[file] = logo;
    return logo;
}

void FreeSeasonLogos()
{
    for (auto& [file, logo] : Logos())
        if (logo) GlobalFree(logo);
    Logos().clear();
}
