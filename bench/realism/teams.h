// The catalogue of the season's data directory as both ways of playing read it,
// and one team of it as a game uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brennic/brennic.h"
#include "plat/windows.h"
#include "zorbel.h"

namespace realism {

// The entries of teams.inf, up to the first missing one.
int CountTeams();
// The team's season name, empty when teams.inf has no such entry.
std::string TeamName(int index);

// One team of the catalogue as a game uses it: its playbook, roster, depth
// chart and coach file.
class Team {
   public:
    Team() = default;
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;
    ~Team();

    // False with the reason in error when an entry or a file cannot be had.
    bool Load(const std::string& dir, int index, std::string& error);
    // The play's lineup from the depth chart and roster.
    Lineup LineupOf(const std::vector<uint8_t>& body) const;
    // The body of play `index` of list 0 (offence) or 1 (defence); empty when
    // it cannot be retrieved.
    std::vector<uint8_t> PlayBody(int list, int index) const;

    std::string name, coachFile;
    PBK_REF* pbk = nullptr;
    HGLOBAL roster = nullptr, dpth = nullptr;
    int count = 0;
};

}  // namespace realism
