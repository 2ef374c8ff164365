// The team editor as a person uses it: a player's rating and a uniform colour
// changed and saved, the team exported, deleted and imported again into the
// team lists, and a damaged export and a second import of a listed team
// refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session.h"

namespace {

namespace fs = std::filesystem;
using session::Session;

constexpr const char* kTeamFile = "Korvenda.TDF";
constexpr size_t kFtdHeader = 2132, kFtdTeamFile = 66, kFtdTeamSize = 580;
// The helmet colour the colour box answers.
constexpr uint32_t kRed = 0xC81E28;

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

uint32_t UnsignedWord(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The lines of a profile file that hold a key, without their line ends.
std::vector<std::string> Entries(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('=') != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// The team editor and the customisation are screens of the program's own
// dialog class, without captions; the player editor and the export dialog
// have theirs.
TEST(Sessions, TeamEditedSavedExportedDeletedAndImportedAgain)
{
    Session s("teams");
    const std::string scratch = s.Data().parent_path().string();
    const session::Files start = session::ReadFiles(s.Data());
    const std::string& original = start.at(kTeamFile);
    // Where the edits must land: the first player's speed, and the helmet's
    // three shades (entries 67-69 of the uniform picture's colour table, the
    // away entries 195-197 alike), stored blue, green, red.
    const size_t speed = original.find("L. Strand") + 46;
    const size_t colours = original.find("UNIF") + 8 + 40;
    ASSERT_LT(colours, original.size());
    ASSERT_EQ(uint8_t(original[speed]), 54);

    session::Result r = s.Run(Replaced(R"(
at 2000 click 539 318
after 300 screenshot "{shots}/editor"
click 100 160 double
when "Edit Player" click control 1069 in "Edit Player"
after 100 key BACK
after 100 key BACK
after 100 type "91"
after 100 click control 1 in "Edit Player"
after 300 click control 1413 in "CW20DialogClass"
after 300 screenshot "{shots}/customise"
answer color 200 30 40
click control 1124 in "CW20DialogClass"
after 300 screenshot "{shots}/recoloured"
click control 1 in "CW20DialogClass"
after 300 answer box "Save changes to Korvenda University?" IDYES
click control 1047 in "CW20DialogClass"
after 300 answer file "{scratch}/korvenda.FTD"
click control 1417 in "CW20DialogClass"
when "Export Team" click control 1 in "Export Team"
after 300 answer box "Remove Korvenda University from the Vosklund team lists?" IDYES
click control 1192 in "CW20DialogClass"
after 300 screenshot "{shots}/deleted"
click control 10100 in "CW20DialogClass"
after 500 click 539 401
)",
                                       "{scratch}", scratch));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.boxes, (std::vector<std::string>{"Vosklund! | Save changes to Korvenda University?",
                                                 "Vosklund! | Remove Korvenda University from the Vosklund "
                                                 "team lists?"}));

    // The preview took the chosen red; it was not there before.
    session::Picture before = s.Shot("customise"), after = s.Shot("recoloured");
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    EXPECT_EQ(session::PixelsOf(before, {10, 330, 190, 460}, kRed), 0);
    EXPECT_GT(session::PixelsOf(after, {10, 330, 190, 460}, kRed), 20);

    // The team file holds the two edits and nothing else changed in it.
    const session::Files saved = session::ReadFiles(s.Data());
    const std::string& team = saved.at(kTeamFile);
    ASSERT_EQ(team.size(), original.size());
    EXPECT_EQ(uint8_t(team[speed]), 91);
    EXPECT_EQ(UnsignedWord(team, colours + 4 * 67) & 0xFFFFFF, kRed);
    EXPECT_EQ(UnsignedWord(team, colours + 4 * 195) & 0xFFFFFF, kRed);
    auto edited = [&](size_t at) {
        auto within = [at](size_t first, size_t n) { return at >= first && at < first + n; };
        return within(speed, 2) || within(colours + 4 * 67, 12) || within(colours + 4 * 195, 12);
    };
    std::vector<size_t> strays;
    for (size_t at = 0; at < team.size(); ++at)
        if (team[at] != original[at] && !edited(at)) strays.push_back(at);
    EXPECT_EQ(strays, std::vector<size_t>{});

    // Delete took the team off both lists; its file stays.
    EXPECT_EQ(session::Changes(start, saved),
              (std::vector<std::string>{"~Korvenda.TDF", "~teamdata.inf", "~teams.inf"}));
    std::vector<std::string> teams = Entries(start.at("teams.inf"));
    ASSERT_FALSE(teams.empty());
    EXPECT_EQ(teams.front().rfind("0=Korvenda,Korvenda University,Korvenda.TDF,", 0), 0u);
    teams.erase(teams.begin());
    for (size_t k = 0; k < teams.size(); ++k)
        teams[k] = std::to_string(k) + teams[k].substr(teams[k].find('='));
    EXPECT_EQ(Entries(saved.at("teams.inf")), teams);
    EXPECT_EQ(saved.at("teamdata.inf").find("Korvenda University"), std::string::npos);
    // and the editor shows the team that took its place: another logo.
    EXPECT_GT(s.Shot("deleted").Differences(s.Shot("editor"), 454, 35, 498, 71), 100);

    // The export: a header naming the team file, then its saved bytes.
    std::ifstream in(scratch + "/korvenda.FTD", std::ios::binary);
    const std::string ftd{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(ftd.size(), kFtdHeader + team.size());
    EXPECT_EQ(UnsignedWord(ftd, 0) & 0xFFFF, kFtdHeader);
    EXPECT_STREQ(ftd.c_str() + kFtdTeamFile, kTeamFile);
    EXPECT_EQ(UnsignedWord(ftd, kFtdTeamSize), team.size());
    EXPECT_EQ(ftd.substr(kFtdHeader), team);

    // The team's file goes too (as on another machine), and a damaged copy of
    // the export lies beside it: cut short, naming another file.
    fs::remove(s.Data() / kTeamFile);
    std::string damaged = ftd.substr(0, ftd.size() - 100);
    std::memcpy(damaged.data() + kFtdTeamFile, "BROKEN.TDF", 11);
    std::ofstream(scratch + "/broken.FTD", std::ios::binary) << damaged;
    const session::Files deleted = session::ReadFiles(s.Data());

    r = s.Run(Replaced(R"(
at 2000 click 539 318
after 300 answer file "{scratch}/broken.FTD"
answer box "Invalid File" IDOK
click control 1416 in "CW20DialogClass"
after 300 answer file "{scratch}/korvenda.FTD"
click control 1416 in "CW20DialogClass"
after 300 screenshot "{shots}/imported"
answer file "{scratch}/korvenda.FTD"
answer box "The Korvenda University name*" IDOK
click control 1416 in "CW20DialogClass"
after 300 click control 10100 in "CW20DialogClass"
after 500 click 539 401
)",
                       "{scratch}", scratch));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.boxes, (std::vector<std::string>{
                           "Invalid File | This file is not a valid Vosklund Team Data File",
                           "Vosklund! | The Korvenda University name for this team already exists. You must "
                           "rename it for it to be imported into Vosklund."}));
    // The damaged file wrote nothing; the good one gave the team file back,
    // byte for byte as it was saved, and the team is in the lists again,
    // after the others; imported a second time it is refused.
    const session::Files imported = session::ReadFiles(s.Data());
    EXPECT_EQ(session::Changes(deleted, imported),
              (std::vector<std::string>{"+Korvenda.TDF", "~teamdata.inf", "~teams.inf"}));
    ASSERT_TRUE(imported.count(kTeamFile));
    EXPECT_TRUE(imported.at(kTeamFile) == team);
    std::vector<std::string> listed = Entries(imported.at("teams.inf"));
    ASSERT_EQ(listed.size(), teams.size() + 1);
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.end() - 1), teams);
    EXPECT_EQ(
        listed.back().rfind(std::to_string(teams.size()) + "=Korvenda,Korvenda University,Korvenda.TDF,", 0),
        0u)
        << listed.back();
    EXPECT_NE(imported.at("teamdata.inf").find("Korvenda.TDF,Korvenda University"), std::string::npos);
    // The editor filled its lists again and kept its choices: the same team,
    // playbook and coach, and logo, as when the first run left it.
    const session::Picture shown = s.Shot("imported"), left = s.Shot("deleted");
    ASSERT_TRUE(shown.Loaded() && left.Loaded());
    EXPECT_EQ(shown.Differences(left, 115, 35, 500, 115), 0);
}

}  // namespace
