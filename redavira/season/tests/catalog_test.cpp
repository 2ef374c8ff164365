/*
 * Tests the catalogue code: team lists and field lookups read from teams.inf, comma-field cutting,
 * the playbook and coach catalogues, fixed-size name-list blocks, and text rewrites committed
 * through DataChange. Every test runs in its own empty data folder, and program messages are
 * captured into messages rather than shown. TearDown checks that no memory blocks tracked by the
 * headless platform are still live, so every list built in a test must be released with
 * FreeNameList. The last test checks that a DataChange whose target is blocked leaves the folder
 * exactly as it was.
 */
#include "catalog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datachange.h"
#include "plat/headless.h"
#include "seasonenv.h"
#include "seasontestkit.h"

namespace fs = std::filesystem;

namespace {

using seasontest::messages;
using seasontest::Record;

std::vector<std::string> Names(const char* list)
{
    std::vector<std::string> out;
    // GetListItem returns null past the last name, which ends the loop.
    for (int i = 0; const char* n = GetListItem(list, i); ++i) out.push_back(n);
    return out;
}

// A catalogue's new text put in place as the program's changes put it.
bool Replace(const char* catalogue, const std::string& text)
{
    DataChange change;
    // Because of &&, Commit runs only when Stage accepted the text.
    return change.Stage(catalogue, text) && change.Commit();
}

class Catalog : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // The process id keeps parallel test runs apart, and remove_all clears anything left by an
        // earlier run that crashed.
        dir_ = fs::temp_directory_path() / ("catalog_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetSeasonDataDir(dir_.c_str());
        SetSeasonMessageSink(Record);
        messages.clear();
        // The lookup is reset so that state from a previous test cannot answer this test's
        // queries.
        ResetTeamInfoLookup();
    }
    void TearDown() override
    {
        SetSeasonMessageSink(nullptr);
        SetSeasonDataDir(nullptr);
        fs::remove_all(dir_);
        EXPECT_TRUE(Headless::LiveBlocks().empty());
    }
    void Write(const char* name, const std::string& text) const
    {
        // Binary mode writes "\r\n" exactly as given, which the line-ending tests depend on.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string Read(const char* name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
};

// Key 2 is missing, so Delta lies beyond the gap, and Beta's second field is empty.
const char kTeams[] =
    "[Teams]\n"
    "0=Alpha,Alpha University,ALPHA.TDF,A.CPF,A.PBK\n"
    "1=Beta,,BETA.TDF,B.CPF,B.PBK\n"
    "3=Delta,Delta College,DELTA.TDF,D.CPF,D.PBK\n";

TEST_F(Catalog, TeamListsEndAtTheFirstMissingKeyAndSkipEmptyFields)
{
    Write("teams.inf", kTeams);
    int count = -1;
    char* seasonNames = BuildTeamInfoList(TEAM_FIELD_SEASON_NAME, &count);
    // Delta at key 3 is not counted because the list stops at the missing key 2.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Names(seasonNames), (std::vector<std::string>{"Alpha", "Beta"}));
    char* setupNames = BuildTeamInfoList(TEAM_FIELD_SETUP_NAME, &count);
    // Only Alpha counts: Beta's setup name is empty and Delta is past the gap.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Names(setupNames), (std::vector<std::string>{"Alpha University"}));
    EXPECT_EQ(GlobalSize(GlobalHandle(setupNames)), size_t(TEAM_LIST_BYTES));
    FreeNameList(seasonNames);
    FreeNameList(setupNames);

    // A null count pointer produces a null list and exactly one message.
    EXPECT_EQ(BuildTeamInfoList(0, nullptr), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Yo - Null Pointer|Hey What's A Matter You?\n, &nCount is null!");
}

TEST_F(Catalog, CommaFieldsAreCutOutOfTheText)
{
    struct {
        const char* text;
        int k;
        int result;
        const char* field;
    } cases[] = {
        {"a,b,c", 0, 1, "a"}, {"a,b,c", 1, 1, "b"},       {"a,b,c", 2, 1, "c"},
        {"a,,c", 1, 1, ""},   {"a,b", 2, 0, "untouched"}, {"", 0, 1, ""},
    };
    for (auto c : cases) {
        char text[32];
        // Each case gets a fresh copy because GetCommaField writes into its input, as the final
        // check in this test shows.
        std::strcpy(text, c.text);
        // The "untouched" preset shows that asking for a field past the end leaves out alone.
        char out[16] = "untouched";
        EXPECT_EQ(GetCommaField(text, c.k, out, sizeof out), c.result) << c.text << " " << c.k;
        EXPECT_STREQ(out, c.field) << c.text << " " << c.k;
    }
    char text[] = "first,second,third";
    char small[4];
    // Four bytes hold three characters plus the terminator, so "second" comes back cut to "sec".
    ASSERT_EQ(GetCommaField(text, 1, small, sizeof small), 1);
    EXPECT_STREQ(small, "sec");
    EXPECT_STREQ(text + 6, "second");  // its comma became the end
}

TEST_F(Catalog, LookupFollowsChangesToTheCatalogue)
{
    Write("teams.inf", kTeams);
    char out[64];
    // The entry behind the gap is never found.
    EXPECT_EQ(LookupTeamInfoField(0, "Delta", 2, out, sizeof out), -1);  // behind the gap
    ASSERT_EQ(LookupTeamInfoField(1, "Alpha University", 2, out, sizeof out), 0);
    EXPECT_STREQ(out, "ALPHA.TDF");
    // Beta's field 1 is empty, and an empty field is reported as a miss.
    EXPECT_EQ(LookupTeamInfoField(0, "Beta", 1, out, sizeof out), -1);  // empty field
    ASSERT_EQ(LookupTeamInfoField(0, "Beta", 4, out, sizeof out), 0);
    EXPECT_STREQ(out, "B.PBK");

    // The same name asked for in another field is not the entry found before.
    Write("teams.inf", "[Teams]\n0=X,Beta,X.TDF,X.CPF,X.PBK\n1=Beta,Y,Y.TDF,Y.CPF,Y.PBK\n");
    // The same name found in field 0 and in field 1 leads to different entries. This shows that a
    // lookup found through one field is not reused for the other.
    ASSERT_EQ(LookupTeamInfoField(0, "Beta", 2, out, sizeof out), 0);
    EXPECT_STREQ(out, "Y.TDF");
    ASSERT_EQ(LookupTeamInfoField(1, "Beta", 2, out, sizeof out), 0);
    EXPECT_STREQ(out, "X.TDF");
    // A rewritten catalogue is searched again.
    Write("teams.inf", "[Teams]\n0=Z,Z,Z.TDF,Z.CPF,Z.PBK\n1=W,Beta,W.TDF,W.CPF,W.PBK\n");
    // Reading the file again picks up the rewritten text.
    ASSERT_EQ(LookupTeamInfoField(1, "Beta", 2, out, sizeof out), 0);
    EXPECT_STREQ(out, "W.TDF");

    // A null name and a null output buffer each return -1 and leave one message.
    EXPECT_EQ(LookupTeamInfoField(0, nullptr, 2, out, sizeof out), -1);
    EXPECT_EQ(LookupTeamInfoField(0, "Z", 2, nullptr, 0), -1);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Yo - Null Pointer|Hey What's A Matter You?\n, InString is null!",
                            "Yo - Null Pointer|Hey What's A Matter You?\n, MatchString is null!"}));
}

TEST_F(Catalog, CatalogueListsEndAtTheFirstEmptyLine)
{
    // The blank line ends the list, so THREE.PBK is not listed and later lookups of it return -2.
    Write("playbook.inf", "ONE.PBK,One\r\nTWO.PBK,Two\r\n\r\nTHREE.PBK,Three");
    char* list = nullptr;
    EXPECT_EQ(BuildCatalogueList(PLAYBOOK_INFO_FILE, &list), 2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"One", "Two"}));
    FreeNameList(list);

    char out[32];
    EXPECT_EQ(GetCatalogueDisplayName(PLAYBOOK_INFO_FILE, "TWO.PBK", out, sizeof out), 0);
    EXPECT_STREQ(out, "Two");
    EXPECT_EQ(GetCatalogueFileName(PLAYBOOK_INFO_FILE, out, sizeof out, "One"), 0);
    EXPECT_STREQ(out, "ONE.PBK");
    EXPECT_EQ(GetCatalogueFileName(PLAYBOOK_INFO_FILE, out, sizeof out, "Three"), -2);
    // A missing catalogue returns -1 and leaves a "File Read Error" message.
    EXPECT_EQ(GetCatalogueDisplayName("coach.inf", "X", out, sizeof out), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("File Read Error|Could not open INF file ", 0), 0u);
}

TEST_F(Catalog, NameListsStayWithinTheirBlock)
{
    std::string text;
    // 300 lines with 500-character names cannot fit in one block. The list is cut to what fits,
    // each name is cut to NAME_LIST_NAME_CHARS, and the count must still exceed 190.
    for (int i = 0; i < 300; ++i)
        text += "F" + std::to_string(i) + ".CPF," + std::string(500, char('a' + i % 26)) + "\n";
    Write("coach.inf", text);
    char* list = nullptr;
    int n = BuildCatalogueList(COACH_INFO_FILE, &list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GlobalSize(GlobalHandle(list)), size_t(CATALOGUE_LIST_BYTES));
    EXPECT_GT(n, 190);
    EXPECT_LE(n, NAME_LIST_NAMES);
    EXPECT_EQ(Names(list).size(), size_t(n));
    EXPECT_EQ(std::strlen(GetListItem(list, 0)), size_t(NAME_LIST_NAME_CHARS));
    EXPECT_EQ(IndexInNameList(list, GetListItem(list, 5)), 5);
    // IndexInNameList returns -2 for a name not in the list and -1 for a null list.
    EXPECT_EQ(IndexInNameList(list, "nobody"), -2);
    EXPECT_EQ(IndexInNameList(nullptr, "nobody"), -1);
    EXPECT_EQ(GetListItem(nullptr, 0), nullptr);
    FreeNameList(list);
}

TEST_F(Catalog, RemovingALineRewritesOnlyWhenOneMatches)
{
    const std::string original = "A.TDF,Alpha U\nnocomma\nB.TDF,Beta U\nC.TDF,Alpha U";
    // Both "Alpha U" lines, the first and the last, must go, while the line with no comma stays.
    Write("teamdata.inf", original);
    // A file of the name earlier builds rewrote through is nobody's business
    // of a rewrite now: it neither reaches the catalogue nor goes.
    Write("Temp.tmp", "STALE.TDF,Left Over\n");

    std::string text;
    EXPECT_EQ(CatalogueTextWithout(TEAMDATA_INFO_FILE, "Gamma U", text), 0);

    EXPECT_EQ(CatalogueTextWithout(TEAMDATA_INFO_FILE, "Alpha U", text), 1);
    ASSERT_TRUE(Replace(TEAMDATA_INFO_FILE, text));
    EXPECT_EQ(Read("teamdata.inf"), "nocomma\nB.TDF,Beta U");
    EXPECT_EQ(Read("Temp.tmp"), "STALE.TDF,Left Over\n");
    EXPECT_EQ(CatalogueTextWithout("missing.inf", "Alpha U", text), -1);
}

TEST_F(Catalog, AppendingRefusesNamesAlreadyListed)
{
    Write("coach.inf", "A.CPF,Alpha");
    std::string text;
    // A file name already listed returns -1, and a display name already listed returns -2.
    EXPECT_EQ(CatalogueTextWith(COACH_INFO_FILE, "A.CPF", "Other", text), -1);
    EXPECT_EQ(CatalogueTextWith(COACH_INFO_FILE, "B.CPF", "Alpha", text), -2);
    EXPECT_EQ(CatalogueTextWith(COACH_INFO_FILE, "B.CPF", "Beta", text), 0);
    EXPECT_EQ(text, "A.CPF,Alpha\nB.CPF,Beta");
}

TEST_F(Catalog, AnAppendedLineIsListedOrRefused)
{
    struct Case {
        const char* before;
        const char* after;  // nullptr: refused, file unchanged
    };
    // The new line goes after the last line and keeps that line's ending ("\n" when the last line
    // has none). It is refused with -3 when an empty line would leave it outside the list.
    const Case cases[] = {
        {"", "N.CPF,New"},
        {"A.CPF,Alpha\n", "A.CPF,Alpha\nN.CPF,New"},
        {"A.CPF,Alpha\r\n", "A.CPF,Alpha\r\nN.CPF,New"},
        {"A.CPF,Alpha", "A.CPF,Alpha\nN.CPF,New"},
        {"A.CPF,Alpha\n\nB.CPF,Beta", nullptr},  // would land after the end of the list
        {"A.CPF,Alpha\n\n", nullptr},
    };
    for (const Case& c : cases) {
        Write("coach.inf", c.before);
        std::string text;
        const int made = CatalogueTextWith(COACH_INFO_FILE, "N.CPF", "New", text);
        EXPECT_EQ(made, c.after ? 0 : -3) << c.before;
        if (made == 0) {
            ASSERT_TRUE(Replace(COACH_INFO_FILE, text));
        }
        EXPECT_EQ(Read("coach.inf"), c.after ? c.after : c.before);
        char* list = nullptr;
        BuildCatalogueList(COACH_INFO_FILE, &list);
        EXPECT_EQ(IndexInNameList(list, "New") >= 0, c.after != nullptr) << c.before;
        FreeNameList(list);
    }
}

TEST_F(Catalog, ARewriteKeepsTheLinesItKeepsByteForByte)
{
    Write("coach.inf", "A.CPF,Alpha\r\r\nB.CPF,Beta\r\nC.CPF,Gamma\r\n");
    char before[64] = "";
    // The display name is looked up with one carriage return still in it, before and after the
    // rewrite, which shows the kept line reads the same.
    ASSERT_EQ(GetCatalogueFileName(COACH_INFO_FILE, before, sizeof before, "Alpha\r"), 0);
    std::string text;
    ASSERT_EQ(CatalogueTextWithout(COACH_INFO_FILE, "Beta", text), 1);
    ASSERT_TRUE(Replace(COACH_INFO_FILE, text));
    EXPECT_EQ(Read("coach.inf"), "A.CPF,Alpha\r\r\nC.CPF,Gamma\r");
    char after[64] = "";
    EXPECT_EQ(GetCatalogueFileName(COACH_INFO_FILE, after, sizeof after, "Alpha\r"), 0);
    EXPECT_STREQ(after, "A.CPF");
}

// A change one of whose targets is not to be replaced is refused whole,
// with nothing changed and nothing left behind: a folder, a FIFO (no file
// of the program's) or a file its owner keeps read-only (by whoever runs
// the game: the superuser's rename over it would go through). A target
// found so as it is staged is refused before anything is staged for it;
// one that becomes so after is refused before the journal is written,
// instead of making the other moves and leaving a journal that every later
// start would find part made.
TEST_F(Catalog, AChangeWithATargetInTheWayChangesNothing)
{
    // Each entry builds one kind of obstacle at the target path and gives the reason text
    // FailureReason must produce for it.
    const struct {
        const char* what;
        void (*make)(const fs::path& at);
        const char* why;
    } inTheWay[] = {
        {"folder", [](const fs::path& at) { fs::create_directories(at / "mine"); },
         "teamdata.inf there is a folder"},
        {"FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
         "teamdata.inf there is not a file but a FIFO, a socket or a device"},
        {"read-only",
         [](const fs::path& at) {
             std::ofstream(at) << "mine";
             fs::permissions(at, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "the file teamdata.inf there is read-only"},
    };
    auto entries = [this] {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        return left;
    };
    for (const auto& t : inTheWay) {
        // If the obstacle exists before staging, Stage must refuse; if it appears after staging,
        // Commit must refuse.
        for (bool staged : {false, true}) {
            SCOPED_TRACE(std::string(t.what) + (staged ? ", after staging" : ", before staging"));
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            Write("teams.inf", kTeams);
            if (!staged) t.make(dir_ / "teamdata.inf");
            {
                DataChange change;
                ASSERT_TRUE(change.Stage("teams.inf", "[Teams]\n"));
                // The error is cleared first so the check at the end of this block sees only the
                // error from this refusal.
                SetLastError(NO_ERROR);
                if (staged) {
                    ASSERT_TRUE(change.Stage("teamdata.inf", "ALPHA.TDF,Alpha University"));
                    t.make(dir_ / "teamdata.inf");
                    EXPECT_FALSE(change.Commit());
                } else {
                    const size_t before = entries().size();
                    EXPECT_FALSE(change.Stage("teamdata.inf", "ALPHA.TDF,Alpha University"));
                    // The folder holds no new entry, so nothing was staged for the blocked target.
                    EXPECT_EQ(entries().size(), before);  // nothing staged for it
                }
                EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
                EXPECT_EQ(change.FailureReason(GetLastError()), t.why);
            }
            // teams.inf was staged successfully, and its unchanged text shows the refusal moved
            // nothing.
            EXPECT_EQ(Read("teams.inf"), kTeams);
            // "teams.inf" and what stands in the way, as it was: no journal, no staged file.
            EXPECT_EQ(entries(), (std::vector<std::string>{"teamdata.inf", "teams.inf"}));
            // Only the read-only case leaves a regular file, and its contents must survive.
            if (fs::is_regular_file(dir_ / "teamdata.inf")) {
                EXPECT_EQ(Read("teamdata.inf"), "mine");
            }
        }
    }
}

}  // namespace
