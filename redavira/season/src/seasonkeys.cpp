// "season.bin" names its teams and the sides of its games by their place in
// "teams.inf". Removing a team from the catalogue moves every later team up
// one place, so the saved season's places move with them in the same step.
#include <cstring>
#include <vector>

#include "catalog.h"
#include "plat/crt.h"
#include "season.h"
#include "seasonenv.h"

namespace {

constexpr char kStagedFile[] = "season.new";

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

void StagedPath(char* out, int size)
{
    BuildDataPath(kStagedFile, out, size);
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

    // Every word that holds a key: the teams' own, and each game's sides,
    // winner and loser (-1 names no team and stays).
    std::vector<size_t> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(kHead + sizeof(SeasonTeam) * size_t(i) + offsetof(SeasonTeam, key));
    for (size_t g = 0; g < games; ++g) {
        const size_t at = gamesAt + g * sizeof(SeasonGame);
        for (size_t field : {offsetof(SeasonGame, visitor), offsetof(SeasonGame, home),
                             offsetof(SeasonGame, winner), offsetof(SeasonGame, loser)})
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

int StageSavedSeasonWithout(int removedKey)
{
    char path[MAX_PATH], staged[MAX_PATH];
    BuildDataPath(SEASON_FILE, path, sizeof path);
    StagedPath(staged, sizeof staged);
    FILE* in = plat_fopen(path, "rb");
    if (!in) return SEASON_KEYS_UNCHANGED;  // no saved season
    std::vector<char> bytes;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool read = !std::ferror(in);
    std::fclose(in);
    if (!read) return SEASON_KEYS_UNREADABLE;
    const int result = RenumberSeasonBytes(bytes, removedKey);
    if (result != SEASON_KEYS_MOVED) return result;
    FILE* out = plat_fopen(staged, "wb");
    bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out) ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        DeleteFile(staged);
        SeasonMessage("YO! -- File Problem!", "Could not write file named %s", staged);
        return SEASON_KEYS_FAILED;
    }
    return SEASON_KEYS_MOVED;
}

int CommitStagedSeason()
{
    char path[MAX_PATH], staged[MAX_PATH];
    BuildDataPath(SEASON_FILE, path, sizeof path);
    StagedPath(staged, sizeof staged);
    if (MoveFileEx(staged, path, MOVEFILE_REPLACE_EXISTING)) return 1;
    DeleteFile(staged);
    return 0;
}

void DropStagedSeason()
{
    char staged[MAX_PATH];
    StagedPath(staged, sizeof staged);
    DeleteFile(staged);
}
