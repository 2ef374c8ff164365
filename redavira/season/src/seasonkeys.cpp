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

constexpr size_t kHead = 3 * sizeof(int32_t);

// Where a whole season file holds its teams and games.
struct SeasonLayout {
    int n = 0;           // its teams, from kHead on
    size_t gamesAt = 0;  // its games
    size_t games = 0;
};

// False for bytes that are not a whole season.
bool LayoutOf(const std::vector<char>& bytes, SeasonLayout& layout)
{
    if (bytes.size() < kHead) return false;
    const int32_t weeks = Word(bytes, 4), n = Word(bytes, 8);
    if (n <= 0 || n > TEAM_INFO_KEYS || weeks < 1 || weeks > SEASON_WEEKS) return false;
    const size_t infoAt = kHead + sizeof(SeasonTeam) * size_t(n);
    if (bytes.size() < infoAt + SEASON_INFO_FILE_SIZE) return false;
    const int32_t scheduled = Word(bytes, infoAt + offsetof(SeasonInfo, teams));
    if (scheduled != 0 && scheduled != n) return false;
    layout = {n, infoAt + SEASON_INFO_FILE_SIZE, size_t(weeks) * size_t(scheduled / 2)};
    return bytes.size() >= layout.gamesAt + layout.games * sizeof(SeasonGame);
}

}  // namespace

int RenumberSeasonBytes(std::vector<char>& bytes, int removedKey)
{
    SeasonLayout layout;
    if (removedKey < 0 || !LayoutOf(bytes, layout)) return SEASON_KEYS_UNREADABLE;
    const int n = layout.n;
    const size_t gamesAt = layout.gamesAt, games = layout.games;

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

int RenameSeasonBytes(std::vector<char>& bytes, int key, const char* name)
{
    SeasonLayout layout;
    if (key < 0 || !name || !LayoutOf(bytes, layout)) return SEASON_KEYS_UNREADABLE;
    bool renamed = false;
    for (int i = 0; i < layout.n; ++i) {
        const size_t at = kHead + sizeof(SeasonTeam) * size_t(i);
        if (Word(bytes, at + offsetof(SeasonTeam, key)) != key) continue;
        char field[sizeof SeasonTeam::name] = {};
        lstrcpyn(field, name, sizeof field);
        char* stored = bytes.data() + at + offsetof(SeasonTeam, name);
        renamed = renamed || std::memcmp(stored, field, sizeof field) != 0;
        std::memcpy(stored, field, sizeof field);
    }
    return renamed ? SEASON_KEYS_MOVED : SEASON_KEYS_UNCHANGED;
}

int TeamRenameRefusal(const char* setupName, const TeamListNames& names)
{
    const int key = FindTeamInfoKey(setupName);
    if (key < 0) return TEAM_NOT_LISTED;
    // A name not given is kept as it is listed.
    for (const char* name : {names.seasonName, names.setupName})
        if (name && !IsListableName(name)) return TEAM_NAME_UNLISTABLE;
    // Another team of the name would be found in its place by every look-up.
    const int setupKey = FindTeamInfoKeyBy(TEAM_FIELD_SETUP_NAME, names.setupName);
    const int seasonKey = FindTeamInfoKeyBy(TEAM_FIELD_SEASON_NAME, names.seasonName);
    if ((setupKey >= 0 && setupKey != key) || (seasonKey >= 0 && seasonKey != key)) return TEAM_NAME_TAKEN;
    char file[MAX_PATH];
    if (names.setupName && lstrcmp(names.setupName, setupName) != 0 && DataFileExists(TEAMDATA_INFO_FILE) &&
        GetCatalogueFileName(TEAMDATA_INFO_FILE, file, sizeof file, names.setupName) == 0)
        return TEAM_NAME_TAKEN;
    return TEAM_LISTED;
}

int SetTeamInLists(const char* setupName, const TeamListNames& names)
{
    const int refusal = TeamRenameRefusal(setupName, names);
    if (refusal != TEAM_LISTED) return refusal;
    const int key = FindTeamInfoKey(setupName);
    const char* const values[TEAM_INFO_FIELDS] = {names.seasonName, names.setupName, nullptr, names.coachFile,
                                                  names.playbookFile};
    std::string teams, teamdata;
    if (TeamInfoTextSetting(key, values, teams) != 0) return TEAM_NOT_LISTED;
    // The saved season shows its teams under the season names it was saved
    // with: a renamed team's record takes the new one.
    std::vector<char> season;
    std::string read;
    bool seasonRenamed = false;
    if (names.seasonName && DataFileExists(SEASON_FILE) && ReadDataFile(SEASON_FILE, read)) {
        season.assign(read.begin(), read.end());
        seasonRenamed = RenameSeasonBytes(season, key, names.seasonName) == SEASON_KEYS_MOVED;
    }
    const bool teamdataRenamed =
        names.setupName && lstrcmp(names.setupName, setupName) != 0 && DataFileExists(TEAMDATA_INFO_FILE) &&
        CatalogueTextRenaming(TEAMDATA_INFO_FILE, setupName, names.setupName, teamdata) == 1;
    // "teams.inf", "teamdata.inf" and the saved season change together, or
    // none is staged.
    DataChange change;
    bool ok = change.Allows(TEAM_INFO_FILE) && (!teamdataRenamed || change.Allows(TEAMDATA_INFO_FILE)) &&
              (!seasonRenamed || change.Allows(SEASON_FILE)) && change.Stage(TEAM_INFO_FILE, teams) &&
              (!teamdataRenamed || change.Stage(TEAMDATA_INFO_FILE, teamdata)) &&
              (!seasonRenamed || change.Stage(SEASON_FILE, std::string(season.begin(), season.end())));
    ResetTeamInfoLookup();
    if (ok && change.Commit()) return TEAM_LISTED;
    SeasonMessage("File Write Error", "The team lists could not be rewritten in the folder %s: %s.",
                  SeasonDataDir(), change.FailureReason(GetLastError()).c_str());
    return TEAM_NOT_RELISTED;
}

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
