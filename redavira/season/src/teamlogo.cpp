// The season screens' team logos, kept per team while the season screen is
// open: the grids ask for a logo on every paint of every cell.
#include "seasondlg.h"
#include "views.h"

namespace {
TeamLogoCache& Logos()
{
    static TeamLogoCache logos;
    return logos;
}
}  // namespace

HGLOBAL GetSeasonTeamLogo(const SeasonTeam* team)
{
    return Logos().Get(team);
}

void FreeSeasonLogos()
{
    Logos().Free();
}
