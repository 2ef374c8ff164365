// "season.bin" names its teams and the sides of its games by their place in
// "teams.inf". Removing a team from the catalogue moves every later team up
// one place, so the saved season's places move with them in the same step
// (one change of the data directory, datachange.h).
#include <cstring>
#include <vector>

#include "catalog.h"
#include "datachange.h"
#include "plat/crt.h"
#include "season.h"
#include "seasonenv.h"

namespace {

int32_t Word(const std::vector<char>& bytes, size_t at)
{
    int32_t w;
    std::memcpy(&w, bytes.data() + at, sizeof w);
    return w;
}

void PutWord(std::vector<char>& bytes, size_t at, int32_t w)
{
    std::memcpy(bytes.data() + at, &w, sizeof w);
}

}  // namespace

int RenumberSeasonBytes(std::vector<char>& bytes, int removedKey)
{
    constexpr size_t kHead = 3 * sizeof(int32_t);
    if (removedKey < 0 || bytes.size() < kHead) return SEASON_KEYS_UNREADABLE;
    const int32_t weeks = Word(bytes, 4), n = Word(bytes, 8);
    if (n <= 0 || n > TEAM_INFO_KEYS || weeks < 1 || weeks > SEASON_WEEKS) return SEASON_KEYS_UNREADABLE;
    const size_t infoAt = kHead + sizeof(SeasonTeam) * size_t(n);
    if (bytes.size() < infoAt + SEASON_INFO_FILE_SIZE) return SEASON_KEYS_UNREADABLE;
    const int32_t scheduled = Word(bytes, infoAt + offsetof(SeasonInfo, teams));
    if (scheduled != 0 && scheduled != n) return SEASON_KEYS_UNREADABLE;
    const size_t gamesAt = infoAt + SEASON_INFO_FILE_SIZE;
    const size_t games = size_t(weeks) * size_t(scheduled / 2);
    if (bytes.size() < gamesAt + games * sizeof(SeasonGame)) return SEASON_KEYS_UNREADABLE;

    // Every word that holds a key: the teams' own, each game's sides, and a
    // played game's winner and loser (-1 for a tie names no team and stays).
    // An unplayed game holds 0 there, which is no team's key.
    std::vector<size_t> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(kHead + sizeof(SeasonTeam) * size_t(i) + offsetof(SeasonTeam, key));
    for (size_t g = 0; g < games; ++g) {
        const size_t at = gamesAt + g * sizeof(SeasonGame);
        for (size_t field : {offsetof(SeasonGame, visitor), offsetof(SeasonGame, home)})
            keys.push_back(at + field);
        if (Word(bytes, at + offsetof(SeasonGame, state)) != SEASON_GAME_PLAYED) continue;
        for (size_t field : {offsetof(SeasonGame, winner), offsetof(SeasonGame, loser)})
            keys.push_back(at + field);
    }
    for (size_t at : keys)
        if (Word(bytes, at) == removedKey) return SEASON_KEYS_USED;
    bool moved = false;
    for (size_t at : keys) {
        const int32_t key = Word(bytes, at);
        if (key > removedKey) {
            PutWord(bytes, at, key - 1);
            moved = true;
        }
    }
    return moved ? SEASON_KEYS_MOVED : SEASON_KEYS_UNCHANGED;
}

namespace {

// The saved season as it must be without the team of that key (the bytes
// renumbered when keys move); no saved season is unchanged.
int SavedSeasonWithout(int removedKey, std::vector<char>& bytes)
{
    if (!DataFileExists(SEASON_FILE)) return SEASON_KEYS_UNCHANGED;
    std::string read;
    if (!ReadDataFile(SEASON_FILE, read)) return SEASON_KEYS_UNREADABLE;
    bytes.assign(read.begin(), read.end());
    return RenumberSeasonBytes(bytes, removedKey);
}

}  // namespace

int TeamPlaysInSavedSeason(const char* setupName)
{
    const int key = setupName ? FindTeamInfoKey(setupName) : -1;
    std::vector<char> season;
    return key >= 0 && SavedSeasonWithout(key, season) == SEASON_KEYS_USED ? 1 : 0;
}

int RemoveTeamFromLists(const char* setupName)
{
    std::string teams;
    const int key = setupName ? TeamInfoTextWithout(setupName, teams) : -1;
    if (key < 0) return TEAM_NOT_LISTED;
    std::vector<char> season;
    const int keys = SavedSeasonWithout(key, season);
    if (keys == SEASON_KEYS_USED) return TEAM_IN_SEASON;
    // "teams.inf", "teamdata.inf" and the saved season change together, or
    // none is staged.
    DataChange change;
    bool ok = change.Allows(TEAM_INFO_FILE) &&
              (!DataFileExists(TEAMDATA_INFO_FILE) || change.Allows(TEAMDATA_INFO_FILE)) &&
              (keys != SEASON_KEYS_MOVED || change.Allows(SEASON_FILE)) &&
              change.Stage(TEAM_INFO_FILE, teams);
    std::string teamdata;
    if (ok && DataFileExists(TEAMDATA_INFO_FILE) &&
        CatalogueTextWithout(TEAMDATA_INFO_FILE, setupName, teamdata) == 1)
        ok = change.Stage(TEAMDATA_INFO_FILE, teamdata);
    if (ok && keys == SEASON_KEYS_MOVED)
        ok = change.Stage(SEASON_FILE, std::string(season.begin(), season.end()));
    if (ok && change.Commit()) return TEAM_REMOVED;
    SeasonMessage("File Write Error",
                  "The team lists could not be rewritten in the folder %s: %s.\n%s stays in them.",
                  SeasonDataDir(), change.FailureReason(GetLastError()).c_str(), setupName);
    return TEAM_NOT_REMOVED;
}
