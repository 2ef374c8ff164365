#include "teams.h"

#include "catalog.h"

namespace realism {

int CountTeams()
{
    char entry[TEAM_INFO_ENTRY];
    int n = 0;
    while (n < TEAM_INFO_KEYS && ReadTeamInfoEntry(n, entry)) ++n;
    return n;
}

std::string TeamName(int index)
{
    char entry[TEAM_INFO_ENTRY];
    char name[TEAM_INFO_ENTRY] = {};
    if (!ReadTeamInfoEntry(index, entry) ||
        !GetCommaField(entry, TEAM_FIELD_SEASON_NAME, name, TEAM_INFO_ENTRY))
        return {};
    return name;
}

}  // namespace realism
