// teams.inf, playbook.inf, coach.inf and teamdata.inf. The line lists have no
// newline after their last line, the form the game's own rewrite leaves.
#include <string>

#include "datagen.h"
#include "teamtable.h"

namespace {

using namespace datagen;

// Puts one newline between each pair of lines and none after the last, so {"a", "b"} gives "a\nb"
// and n of 0 gives an empty string.
std::string Joined(const std::string* lines, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

// The directory argument is unused: every file is written by name into the current directory. Only
// teams.inf ends each of its lines, including the last, with a newline.
bool WriteCatalogues(const std::string&)
{
    std::string teams = "[Teams]\n";
    std::string teamdata[32];
    // Reads the first 32 entries of kSchools, so that table must hold at least 32; the index i
    // becomes the key of the teams.inf line.
    for (int i = 0; i < 32; ++i) {
        const School& s = kSchools[i];
        teams += std::to_string(i) + "=" + s.shortName + "," + s.schoolName + "," + s.file + ".TDF," + s.coach +
                 ".CPF," + s.playbook + ".PBK\n";
        teamdata[i] = std::string(s.file) + ".TDF," + s.schoolName;
    }
    std::string playbooks[3];
    for (int i = 0; i < 3; ++i) playbooks[i] = std::string(kPlaybooks[i].file) + ".PBK," + kPlaybooks[i].name;
    std::string coaches[8];
    for (int i = 0; i < 8; ++i) coaches[i] = std::string(kCoaches[i].file) + ".CPF," + kCoaches[i].name;

    // The && chain short-circuits, so the first failed write leaves the later files unwritten and
    // fails the step.
    return WriteDataFile("teams.inf", teams) && WriteDataFile("teamdata.inf", Joined(teamdata, 32)) &&
           WriteDataFile("playbook.inf", Joined(playbooks, 3)) && WriteDataFile("coach.inf", Joined(coaches, 8));
}

}  // namespace

DATAGEN_STEP(catalogues, WriteCatalogues);
