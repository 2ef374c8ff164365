/*
 * Reads the season catalogue, teams.inf, through ReadTeamInfoEntry and turns one of its entries
 * into a loaded Team. The entry's comma fields name the team's data, coach and playbook files,
 * which Load resolves against the data directory and opens. The Team owns the open playbook and
 * the roster and depth-chart handles, and its destructor releases them. LineupOf needs a
 * successful Load first, while PlayBody returns an empty body without one.
 */
#include "teams.h"

#include <algorithm>

#include "catalog.h"
#include "holmtar.h"
#include "rulescore.h"
#include "teamdata.h"

namespace realism {

// Counts entries from 0 until one cannot be read or TEAM_INFO_KEYS is reached, so a gap in the
// entries hides every entry after it.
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

namespace {

// Stores the message and returns false, so each failure in Load is a single return statement.
bool Fail(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

}  // namespace

Team::~Team()
{
    // Any of the three may still be null when Load stopped early, hence a separate check for each.
    if (pbk) ClosePlaybook(pbk);
    if (roster) GlobalFree(roster);
    if (dpth) GlobalFree(dpth);
}

bool Team::Load(const std::string& dir, int index, std::string& error)
{
    char entry[TEAM_INFO_ENTRY];
    if (!ReadTeamInfoEntry(index, entry))
        return Fail(error, "teams.inf has no team " + std::to_string(index));
    char fields[5][TEAM_INFO_ENTRY] = {};
    // Taking a field cuts the text after it: read from the back.
    for (int k = 4; k >= 0; --k)
        if (!GetCommaField(entry, k, fields[k], TEAM_INFO_ENTRY))
            return Fail(error, "teams.inf entry " + std::to_string(index) + " is incomplete");
    name = fields[TEAM_FIELD_SEASON_NAME];
    const std::string teamFile = dir + "/" + fields[TEAM_FIELD_DATA_FILE];
    coachFile = dir + "/" + fields[TEAM_FIELD_COACH_FILE];
    const std::string book = dir + "/" + fields[TEAM_FIELD_PLAYBOOK_FILE];
    pbk = OpenPlaybook(book.c_str(), nullptr);
    if (!pbk) return Fail(error, "cannot open the playbook " + book);
    roster = TeamGetRoster(nullptr, teamFile.c_str(), &count);
    dpth = TeamFetchChunk(nullptr, teamFile.c_str(), "DPTH");
    // Both chunks are fetched before either is checked, and the Team keeps whatever it obtained,
    // so the destructor frees it even when Load reports a failure here.
    if (!roster || count <= 0) return Fail(error, "no roster in " + teamFile);
    // A depth chart shorter than 73 int16_t values, 146 bytes, is refused.
    if (!dpth || GlobalSize(dpth) < 73 * sizeof(int16_t)) return Fail(error, "no depth chart in " + teamFile);
    return true;
}

Lineup Team::LineupOf(const std::vector<uint8_t>& body) const
{
    Lineup out{};
    // The locked pointers are valid only until the unlocks below, so the lineup is built into out
    // before either handle is unlocked.
    const auto* chart = static_cast<const int16_t*>(GlobalLock(dpth));
    const auto* players = static_cast<const RosterPlayer*>(GlobalLock(roster));
    BuildLineupCore(body.data(), static_cast<int32_t>(body.size()), chart, players, count, &out);
    GlobalUnlock(roster);
    GlobalUnlock(dpth);
    return out;
}

std::vector<uint8_t> Team::PlayBody(int list, int index) const
{
    // A missing playbook, an index outside the list's play count or an absent list all give an
    // empty body before the list is touched.
    if (!pbk || index < 0 || index >= pbk->nPlays[list] || !pbk->plList[list]) return {};
    t_playdef* play = RetrievePlay(pbk, &pbk->plList[list][index]);
    if (!play) return {};
    // The body follows the t_playdef header in the same block; nPlaySize bytes are copied, and a
    // negative size gives an empty body.
    const auto* bytes = reinterpret_cast<const uint8_t*>(play) + sizeof(t_playdef);
    std::vector<uint8_t> body(bytes, bytes + std::max<int32_t>(play->nPlaySize, 0));
    // The retrieved play is freed through its handle once copied, so the returned vector is all
    // that remains of it.
    GlobalFree(GlobalHandle(play));
    return body;
}

}  // namespace realism
