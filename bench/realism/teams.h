// The catalogue of the season's data directory as both ways of playing read it.
#pragma once

#include <string>

namespace realism {

// The entries of teams.inf, up to the first missing one.
int CountTeams();
// The team's season name, empty when teams.inf has no such entry.
std::string TeamName(int index);

}  // namespace realism
