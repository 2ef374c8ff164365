// A rename reaches the lists: a team's School Name and Short School Name
// changed in CUSTOMIZE and saved, and its coach renamed in the coach editor,
// are the names the team lists, "teamdata.inf", the saved season and the
// coach list show, so an export of the team under its old names can be
// imported again, as the import's "You must rename it" advises. Every press
// and key is held as a person holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace renames {

using session::HoldKey;
using session::Press;
using session::Repeat;
using session::Session;

// The lines of a profile or catalogue file that hold something, without
// their line ends.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines = session::TextLines(text);
    std::erase(lines, std::string());
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

// The text of an edit field replaced: a press in it, End, the old text
// erased, the new typed.
std::string Retype(int x, int y, int erase, const std::string& text)
{
    return "after 300 " + Press(x, y) + "after 200 " + HoldKey("END") + Repeat(HoldKey("BACK"), erase) +
           "type \"" + text + "\"\n";
}

TEST(Sessions, ASavedRenameReachesTheListsAndTheOldNamesCanBeImportedAgain)
{
    Session s("renames");
    const std::string scratch = s.Data().parent_path().string();
    const session::Files start = session::ReadFiles(s.Data());
    ASSERT_TRUE(Has(Lines(start.at("teams.inf")),
                    "0=Korvenda,Korvenda University,Korvenda.TDF,Korvenda.CPF,Korvenda.PBK"));
    ASSERT_TRUE(Has(Lines(start.at("coach.inf")), "Korvenda.CPF,Korvenda Staff"));

    // TEAMS: Korvenda University exported (its team file alone, the
    // dialog's OK by Return); CUSTOMIZE: the School Name and Short School
    // Name retyped, APPLY; SAVE, Yes; COACH: the coach's name retyped, SAVE.
    std::string script = "at 2000 " + Press(539, 318) + "after 800 screenshot \"{shots}/before\"\n" +
                         "answer file \"" + scratch + "/korvenda.FTD\"\n" + "after 300 " + Press(495, 428) +
                         "when \"Export Team\" move 1 1\nafter 300 " + HoldKey("RETURN");
    script += "after 500 " + Press(247, 428) + "after 500 move 1 1\n" + Retype(295, 44, 22, "Korvenda Tech") +
              Retype(295, 74, 12, "Korvenda T") + "after 300 screenshot \"{shots}/customise\"\nafter 300 " +
              Press(487, 456);
    script += "answer box \"Save changes to Korvenda University?\" IDYES\nafter 500 " + Press(71, 460) +
              "after 500 move 1 1\nafter 300 screenshot \"{shots}/renamed\"\n";
    script += "after 300 " + Press(159, 428) + "after 500 move 1 1\n" + Retype(339, 72, 18, "Old Guard") +
              "after 300 " + Press(109, 442) + "after 500 move 1 1\nafter 300 screenshot \"{shots}/coach\"\n";
    // IMPORT the export: its team file is there, so it lands under another
    // name (Rename), and the team joins the lists under its old names.
    script += "answer file \"" + scratch + "/korvenda.FTD\"\n" +
              "answer box \"The Korvenda.TDF file for this team already exists*\" IDNO\n" + "after 300 " +
              Press(415, 428) + "after 500 screenshot \"{shots}/imported\"\n" + "after 300 " +
              Press(399, 460) + "after 800 " + Press(539, 401);
    const session::Result r = s.Run(script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    EXPECT_EQ(r.boxes,
              (std::vector<std::string>{"Vosklund! | Save changes to Korvenda University?",
                                        "Vosklund! | The Korvenda.TDF file for this team already exists. "
                                        "Overwrite or Rename?"}));

    // The renamed team keeps its key and files under its new names; the
    // import listed the old team under the old names after the others.
    const session::Files end = session::ReadFiles(s.Data());
    const std::vector<std::string> teams = Lines(end.at("teams.inf"));
    EXPECT_TRUE(Has(teams, "0=Korvenda T,Korvenda Tech,Korvenda.TDF,Korvenda.CPF,Korvenda.PBK"));
    ASSERT_FALSE(teams.empty());
    EXPECT_NE(teams.back().find("=Korvenda,Korvenda University,Korvenda1.TDF,"), std::string::npos)
        << teams.back();
    const std::vector<std::string> teamdata = Lines(end.at("teamdata.inf"));
    EXPECT_TRUE(Has(teamdata, "Korvenda.TDF,Korvenda Tech"));
    EXPECT_TRUE(Has(teamdata, "Korvenda1.TDF,Korvenda University"));
    // The coach list shows the coach under the name its file now holds.
    const std::vector<std::string> coaches = Lines(end.at("coach.inf"));
    EXPECT_TRUE(Has(coaches, "Korvenda.CPF,Old Guard"));
    EXPECT_FALSE(Has(coaches, "Korvenda.CPF,Korvenda Staff"));
    EXPECT_NE(end.at("Korvenda.CPF").find("Old Guard"), std::string::npos);

    // The editor's lists show the new names: the team and coach lines
    // changed, the playbook's and the logo did not.
    const session::Picture before = s.Shot("before"), renamed = s.Shot("renamed"), coach = s.Shot("coach");
    ASSERT_TRUE(before.Loaded() && renamed.Loaded() && coach.Loaded());
    EXPECT_GT(before.Differences(renamed, 115, 35, 360, 55), 0);
    EXPECT_EQ(before.Differences(renamed, 115, 65, 360, 115), 0);
    EXPECT_GT(renamed.Differences(coach, 115, 95, 360, 115), 0);
    EXPECT_EQ(renamed.Differences(coach, 115, 35, 360, 85), 0);
    EXPECT_EQ(before.Differences(coach, 454, 35, 498, 71), 0);
}

}  // namespace renames
