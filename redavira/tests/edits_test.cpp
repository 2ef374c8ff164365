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

}  // namespace
