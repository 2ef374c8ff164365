// The game's edit fields as a person types in them: after every change a
// field shows exactly the text it holds, the same picture as when it is
// opened holding that text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "session.h"

namespace {

using session::Area;
using session::Session;

// The options' Log File Name field and the customisation's Team Name field.
constexpr Area kLogName{48, 328, 288, 352};
constexpr Area kTeamName{180, 122, 412, 146};
// Their right ends within their frames, past any text the session leaves in
// them and the caret after it.
constexpr Area kLogNameEnd{119, 329, 287, 351};
constexpr Area kTeamNameEnd{233, 123, 411, 145};

// The pixels of the area where two pictures of a field differ, beyond one
// column: the caret that a field with the focus shows and one without it
// does not.
int BeyondTheCaret(const session::Picture& a, const session::Picture& b, Area r)
{
    std::map<int, int> columns;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) columns[x] += a.At(x, y) != b.At(x, y);
    int all = 0, most = 0;
    for (const auto& [x, n] : columns) {
        all += n;
        most = std::max(most, n);
    }
    return all - most;
}

TEST(Sessions, EditFieldsShowTheTextTheyHoldAfterEveryChange)
{
    Session s("edits");
    // Options: "Game.LOG" grows by three letters that BackSpace takes again,
    // then "Q" typed over "LOG"; APPLY, and the field opened again holds
    // "Game.Q". Customise: "Xy" after "Vosks", one BackSpace; OK, and the
    // field opened again holds "VosksX".
    const session::Result options = s.Run(R"(
at 2000 click 539 192
after 1500 click 243 444
after 1000 screenshot "{shots}/log_opened"
click 72 340
after 100 key END
after 100 type "XYZ"
after 100 screenshot "{shots}/log_longer"
after 100 key BACK
after 100 key BACK
after 100 key BACK
after 100 screenshot "{shots}/log_deleted"
after 100 key LEFT shift
after 100 key LEFT shift
after 100 key LEFT shift
after 100 type "Q"
after 100 screenshot "{shots}/log_replaced"
after 100 click control 10109 in "CW20DialogClass"
after 1000 click 243 444
after 1000 screenshot "{shots}/log_reopened"
after 500 quit
)");
    const session::Result customise = s.Run(R"(
at 2000 click 539 318
after 500 click control 1413 in "CW20DialogClass"
after 500 click control 1100 in "CW20DialogClass"
after 100 key END
after 100 type "Xy"
after 100 screenshot "{shots}/team_longer"
after 100 key BACK
after 100 screenshot "{shots}/team_deleted"
after 100 click control 1 in "CW20DialogClass"
after 500 click control 1413 in "CW20DialogClass"
after 500 screenshot "{shots}/team_reopened"
after 500 quit
)");
    for (const session::Result& r : {options, customise}) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    }

    const struct {
        const char *edited, *fresh, *longer;
        Area field, end;
    } cases[] = {
        {"log_deleted", "log_opened", "log_longer", kLogName, kLogNameEnd},
        {"log_replaced", "log_reopened", "log_longer", kLogName, kLogNameEnd},
        {"team_deleted", "team_reopened", "team_longer", kTeamName, kTeamNameEnd},
    };
    for (const auto& c : cases) {
        const session::Picture edited = s.Shot(c.edited), fresh = s.Shot(c.fresh), longer = s.Shot(c.longer);
        ASSERT_TRUE(edited.Loaded() && fresh.Loaded() && longer.Loaded()) << c.edited;
        // The longer text was shown, and nothing of it is left.
        EXPECT_GT(session::Differences(longer, edited, c.field), 0) << c.edited;
        EXPECT_EQ(BeyondTheCaret(edited, fresh, c.field), 0) << c.edited;
        EXPECT_EQ(session::Colours(edited, c.end), 1) << c.edited;
    }
}

// The player editor's Name field, within its frame.
constexpr Area kPlayerName{286, 230, 451, 248};

// The player editor's Name as a person edits it: a double click (pressed
// down, up, down, up) on "Strand" of "L. Strand" takes that word, which
// "Berg" replaces; typed on past the field's right edge, the line scrolls
// to keep the caret in sight, and Home brings its start back; OK and SAVE
// write the whole name to the team file.
TEST(Sessions, ANameTypedPastTheFieldsEdgeScrollsAndADoubleClickTakesAWord)
{
    Session s("edits");
    const session::Result r = s.Run(R"(
at 2000 click 539 318
after 500 down 100 160
after 100 up 100 160
after 100 down 100 160
after 100 up 100 160
when "Edit Player" screenshot "{shots}/name_opened"
after 300 down 332 239
after 100 up 332 239
after 100 down 332 239
after 100 up 332 239
after 100 screenshot "{shots}/name_word"
after 100 type "Berg"
after 100 key END
after 100 type " Junior the Third of Korvenda"
after 100 screenshot "{shots}/name_end"
after 100 key HOME
after 100 screenshot "{shots}/name_home"
after 100 click control 1 in "Edit Player"
after 300 answer box "Save changes to Korvenda University?" IDYES
click control 1047 in "CW20DialogClass"
after 500 quit
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.unexpected, std::vector<std::string>{});
    const session::Picture opened = s.Shot("name_opened"), word = s.Shot("name_word"), end = s.Shot("name_end"),
                           home = s.Shot("name_home");
    ASSERT_TRUE(opened.Loaded() && word.Loaded() && end.Loaded() && home.Loaded());
    // The word shown selected: more than a caret's column changed.
    EXPECT_GT(BeyondTheCaret(word, opened, kPlayerName), 20);
    // The end of the line in sight, then its start: two different views of
    // one text, not one view with the caret moved.
    EXPECT_GT(BeyondTheCaret(end, home, kPlayerName), 50);

    const std::string team = session::ReadFiles(s.Data()).at("Korvenda.TDF");
    const std::string name = "L. Berg Junior the Third of Kor";  // the field holds 31 characters
    EXPECT_NE(team.find(name + '\0'), std::string::npos);
    EXPECT_EQ(team.find("L. Strand"), std::string::npos);
}

}  // namespace
