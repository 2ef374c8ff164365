// The three default playbooks, written through zorbel's own calls so that
// their bytes are exactly what the library writes and reads.
//
// Each play copies its formation's eleven start records unchanged and in
// order: the coach tells formations apart by those records. A Left variant
// turns the play's direction, never the start points. Every point is in play
// units from the ball spot, +y toward the defence, in offensive and
// defensive plays alike.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "brennic/playcodes.h"
#include "datagen.h"
#include "zorbel.h"

namespace datagen {

// Writes "Korvenda.PBK", "OPTION.PBK" and "SPREAD.PBK" into dir.
bool WritePlaybooks(const std::string& dir);

namespace {

// Short aliases for the library's position codes, used in the slot tables and the recipes below.
constexpr int C = BRENNIC_POS_C, G = BRENNIC_POS_G, OT = BRENNIC_POS_OT, TE = BRENNIC_POS_TE,
              QB = BRENNIC_POS_QB, HB = BRENNIC_POS_HB, FB = BRENNIC_POS_FB, WR = BRENNIC_POS_WR,
              K = BRENNIC_POS_K, P = BRENNIC_POS_P, DT = BRENNIC_POS_DT, DE = BRENNIC_POS_DE,
              LB = BRENNIC_POS_LB, CB = BRENNIC_POS_CB, S = BRENNIC_POS_S;

using Cmd = PLAYER_COMMAND_TAG;

// Fills one command record. Every argument is narrowed to int16_t, so each value must fit in
// -32768..32767, and data fields left out stay 0.
Cmd Command(int code, int sub = 0, int d1 = 0, int d2 = 0, int d3 = 0, int d4 = 0)
{
    return Cmd{int16_t(code), int16_t(sub), int16_t(d1), int16_t(d2), int16_t(d3), int16_t(d4)};
}

// ---- Formations -------------------------------------------------------------------

struct Slot {
    // pos and ord pick the player, where ord tells two players of one position apart (G 1 is the
    // left guard at x -27, G 2 the right at 27). x and y are the start point.
    int pos, ord, x, y;
};

// id is what plays name as their formation and what Form() indexes by. side is 0 for offence and 1
// for defence, and WriteBook saves under that side. Slot order is the player index that every
// command, Index() and bPrimaryCarrier use.
struct FormDef {
    uint8_t id;
    const char* name;
    uint8_t side;
    std::array<Slot, 11> slots;
};

// The interior line shared by the offensive formations.
#define LINE5 Slot{C, 1, 0, -6}, Slot{G, 1, -27, -9}, Slot{G, 2, 27, -9}, Slot{OT, 1, -54, -9}, Slot{OT, 2, 54, -9}
// The four-man front shared by 4-3, Nickel, Dime and Punt Return.
#define FRONT4 Slot{DT, 1, -15, 9}, Slot{DT, 2, 15, 9}, Slot{DE, 1, -60, 9}, Slot{DE, 2, 60, 9}

// Ids run 1..17 in array order with no gaps, which Form() relies on. Offensive start points have y
// at or below 0 and defensive ones above it. Punt and Field Goal have C 2 and no C 1, so Snap
// falls back to it there.
const FormDef kForms[] = {
    {1, "I-Form", 0, {LINE5, Slot{TE, 1, 81, -9}, Slot{WR, 1, -300, -9}, Slot{WR, 2, 300, -27}, Slot{QB, 1, 0, -24},
                      Slot{FB, 1, 0, -81}, Slot{HB, 1, 0, -135}}},
    {2, "Pro Set", 0, {LINE5, Slot{TE, 1, 81, -9}, Slot{WR, 1, -300, -9}, Slot{WR, 2, 300, -27}, Slot{QB, 1, 0, -24},
                       Slot{HB, 1, -48, -96}, Slot{FB, 1, 48, -96}}},
    {3, "Wishbone", 0, {LINE5, Slot{TE, 1, 81, -9}, Slot{WR, 1, -300, -9}, Slot{QB, 1, 0, -24}, Slot{FB, 1, 0, -72},
                        Slot{HB, 1, -66, -120}, Slot{HB, 2, 66, -120}}},
    {4, "Shotgun", 0, {LINE5, Slot{TE, 1, 81, -9}, Slot{WR, 1, -300, -9}, Slot{WR, 2, 300, -27}, Slot{WR, 3, -180, -27},
                       Slot{QB, 1, 0, -90}, Slot{HB, 1, 48, -90}}},
    {5, "Goal Line", 0, {LINE5, Slot{TE, 1, 81, -9}, Slot{TE, 2, -81, -9}, Slot{QB, 1, 0, -24}, Slot{FB, 1, 0, -72},
                         Slot{HB, 1, 0, -120}, Slot{HB, 2, 105, -27}}},
    {6, "Punt", 0, {Slot{C, 2, 0, -6}, Slot{G, 1, -27, -9}, Slot{G, 2, 27, -9}, Slot{OT, 1, -54, -9}, Slot{OT, 2, 54, -9},
                    Slot{TE, 1, 81, -9}, Slot{TE, 2, -81, -9}, Slot{WR, 3, -300, -9}, Slot{WR, 4, 300, -9},
                    Slot{FB, 1, -15, -108}, Slot{P, 1, 0, -270}}},
    {7, "Field Goal", 0, {Slot{C, 2, 0, -6}, Slot{G, 1, -27, -9}, Slot{G, 2, 27, -9}, Slot{OT, 1, -54, -9},
                          Slot{OT, 2, 54, -9}, Slot{TE, 1, 81, -9}, Slot{TE, 2, -81, -9}, Slot{TE, 3, 105, -27},
                          Slot{FB, 1, -105, -27}, Slot{P, 1, 0, -126}, Slot{K, 1, -27, -165}}},
    {8, "Kickoff", 0, {Slot{K, 1, -15, -120}, Slot{LB, 2, -60, -12}, Slot{LB, 3, 60, -12}, Slot{S, 2, -150, -12},
                       Slot{S, 3, 150, -12}, Slot{CB, 3, -240, -12}, Slot{CB, 4, 240, -12}, Slot{DE, 3, -330, -12},
                       Slot{WR, 4, 330, -12}, Slot{WR, 5, -420, -12}, Slot{TE, 3, 420, -12}}},
    {9, "Onside", 0, {Slot{K, 1, -6, -60}, Slot{DE, 3, -60, -12}, Slot{WR, 4, -120, -12}, Slot{LB, 2, 30, -12},
                      Slot{LB, 3, 60, -12}, Slot{S, 2, 90, -12}, Slot{S, 3, 120, -12}, Slot{CB, 3, 150, -12},
                      Slot{CB, 4, 180, -12}, Slot{WR, 5, 210, -12}, Slot{TE, 3, 240, -12}}},
    {10, "4-3", 1, {FRONT4, Slot{LB, 1, 0, 72}, Slot{LB, 2, -66, 66}, Slot{LB, 3, 66, 66}, Slot{CB, 1, -300, 36},
                    Slot{CB, 2, 300, 36}, Slot{S, 1, -120, 216}, Slot{S, 2, 120, 216}}},
    {11, "5-2", 1, {Slot{DT, 1, 0, 9}, Slot{DT, 2, -42, 9}, Slot{DT, 3, 42, 9}, Slot{DE, 1, -75, 9}, Slot{DE, 2, 75, 9},
                    Slot{LB, 1, -36, 72}, Slot{LB, 2, 36, 72}, Slot{CB, 1, -300, 36}, Slot{CB, 2, 300, 36},
                    Slot{S, 1, -120, 216}, Slot{S, 2, 120, 216}}},
    {12, "Nickel", 1, {FRONT4, Slot{LB, 1, -30, 72}, Slot{LB, 2, 30, 72}, Slot{CB, 1, -300, 36}, Slot{CB, 2, 300, 36},
                       Slot{CB, 3, -180, 45}, Slot{S, 1, -120, 216}, Slot{S, 2, 120, 216}}},
    {13, "Dime", 1, {FRONT4, Slot{LB, 1, 0, 84}, Slot{CB, 1, -300, 36}, Slot{CB, 2, 300, 36}, Slot{CB, 3, -180, 45},
                     Slot{CB, 4, 180, 45}, Slot{S, 1, -120, 216}, Slot{S, 2, 120, 216}}},
    {14, "Goal Line D", 1, {Slot{DT, 1, -15, 9}, Slot{DT, 2, 15, 9}, Slot{DT, 3, -45, 9}, Slot{DE, 3, 45, 9},
                            Slot{DE, 1, -75, 9}, Slot{DE, 2, 75, 9}, Slot{LB, 1, -30, 54}, Slot{LB, 2, 30, 54},
                            Slot{CB, 1, -160, 30}, Slot{CB, 2, 160, 30}, Slot{S, 1, 0, 120}}},
    {15, "Punt Return", 1, {FRONT4, Slot{LB, 1, -36, 54}, Slot{LB, 2, 36, 54}, Slot{LB, 3, 0, 120},
                            Slot{CB, 1, -300, 18}, Slot{CB, 2, 300, 18}, Slot{S, 1, 0, 300}, Slot{HB, 2, 0, 780}}},
    {16, "Kick Return", 1, {Slot{TE, 3, -320, 200}, Slot{LB, 2, -160, 200}, Slot{LB, 3, 0, 200}, Slot{DE, 3, 160, 200},
                            Slot{FB, 2, 320, 200}, Slot{S, 3, -200, 450}, Slot{LB, 4, -70, 450}, Slot{WR, 4, 70, 450},
                            Slot{CB, 4, 200, 450}, Slot{HB, 2, -60, 960}, Slot{WR, 3, 60, 990}}},
    {17, "Hands", 1, {Slot{WR, 3, -180, 190}, Slot{WR, 4, -120, 190}, Slot{TE, 2, -60, 190}, Slot{HB, 2, 0, 190},
                      Slot{TE, 3, 60, 190}, Slot{WR, 5, 120, 190}, Slot{CB, 3, 180, 190}, Slot{LB, 3, -90, 300},
                      Slot{LB, 4, 90, 300}, Slot{CB, 4, -240, 420}, Slot{S, 3, 0, 600}}},
};

#undef LINE5
#undef FRONT4

// Maps an id straight to kForms[id - 1], so only ids 1..17 are in range.
const FormDef& Form(int id)
{
    return kForms[id - 1];
}

// ---- Head fields: the families of plays ------------------------------------------

// Zone bit 19 - position / 5 (position 0 is the own goal line). The punt is
// doubled up to the other 31: from the 31-40 a fourth-and-long was otherwise a
// coin toss between a kick of 48-57 yards and going for it, so teams kept the
// ball on downs there more often than they punted.
constexpr uint32_t ALL = 0xFFFFCFFF, PUNTZ = 0xFFFC0, FGZ = 0x1F, TRYZ = 0x1, KICKZ = 0x3000;
// Hash-mark masks stored in bHashMarks: both kickoff families use MID, every other family SIDES.
constexpr uint8_t SIDES = 0x5, MID = 0x2;

// type, aim, zones and hash go unchanged into bPlayType, dwGoalYardage, dwFieldPosition and
// bHashMarks, and Weight() packs the four weights. By the bit rule above, FGZ (bits 0-4) covers
// positions 75 and up, TRYZ (bit 0) 95-99, and PUNTZ (bits 6-19) 0-69. ALL sets every bit except
// the two in KICKZ.
struct Family {
    uint8_t type;
    uint8_t aim;
    uint8_t weight[4];  // first down to fourth
    uint32_t zones;
    uint8_t hash;
};

// The offensive scrimmage families all give fourth down a weight of 0, leaving that down to the
// kicking families.
constexpr Family kInsideRun{1, 4, {40, 40, 25, 0}, ALL, SIDES};
constexpr Family kOutsideRun{1, 5, {40, 35, 10, 0}, ALL, SIDES};
constexpr Family kShortYardage{1, 3, {10, 20, 55, 0}, ALL, SIDES};
constexpr Family kOption{4, 4, {45, 40, 15, 0}, ALL, SIDES};
constexpr Family kDraw{1, 6, {15, 25, 25, 0}, ALL, SIDES};
constexpr Family kScreen{2, 5, {15, 25, 20, 0}, ALL, SIDES};
constexpr Family kShortPass{2, 7, {35, 40, 45, 0}, ALL, SIDES};
constexpr Family kMediumPass{2, 12, {30, 35, 50, 0}, ALL, SIDES};
// A third down calls a route at the sticks more than a shot downfield: at 35 on
// third down the deep calls were a third of all third-and-long plays and
// converted one time in ten.
constexpr Family kLongPass{2, 22, {20, 20, 20, 0}, ALL, SIDES};
constexpr Family kPlayAction{2, 15, {30, 20, 10, 0}, ALL, SIDES};
// With every weight and every zone bit 0, this family adds weight for no down and no field
// position.
constexpr Family kKneel{1, 1, {0, 0, 0, 0}, 0, SIDES};
// Only fourth down carries weight, and only across the PUNTZ positions.
constexpr Family kPunt{8, 8, {0, 0, 0, 12}, PUNTZ, SIDES};
// Shares the punt's fourth-down weight but only across FGZ, the positions from 75 on.
constexpr Family kFieldGoal{8, 131, {0, 0, 0, 12}, FGZ, SIDES};
constexpr Family kTryKick{8, 8, {0, 0, 0, 10}, TRYZ, SIDES};
// Kickoff families weigh nothing on any down; the deep kick is the only offensive family with
// KICKZ and MID.
constexpr Family kKickoffDeep{8, 8, {0, 0, 0, 0}, KICKZ, MID};
constexpr Family kShortKick{8, 8, {0, 0, 0, 0}, 0, SIDES};
// The defensive scrimmage families, unlike the offensive ones, keep a small fourth-down weight.
constexpr Family kBaseRunD{1, 3, {45, 35, 15, 5}, ALL, SIDES};
constexpr Family kRunBlitz{1, 2, {25, 30, 15, 10}, ALL, SIDES};
constexpr Family kGoalLineD{1, 1, {10, 10, 30, 20}, ALL, SIDES};
constexpr Family kZoneD{2, 8, {35, 40, 40, 5}, ALL, SIDES};
constexpr Family kManBlitz{2, 7, {25, 30, 40, 5}, ALL, SIDES};
constexpr Family kNickel{2, 10, {15, 25, 50, 5}, ALL, SIDES};
constexpr Family kDime{2, 12, {5, 15, 45, 5}, ALL, SIDES};
constexpr Family kPrevent{2, 20, {0, 5, 20, 0}, ALL, SIDES};
// The return and block units answer the punt and field goal families with the same zones and a
// fourth-down weight of 40.
constexpr Family kPuntReturn{8, 8, {0, 0, 0, 40}, PUNTZ, SIDES};
constexpr Family kFgBlock{8, 8, {0, 0, 0, 40}, FGZ, SIDES};
constexpr Family kKickReturn{8, 8, {0, 0, 0, 0}, KICKZ, MID};
constexpr Family kHands{8, 8, {0, 0, 0, 0}, 0, SIDES};

// ---- Building a play ----------------------------------------------------------------

class Play {
public:
    // Keeps a reference, so the FormDef must outlive the Play. The kForms entries are static and
    // do.
    explicit Play(const FormDef& form) : form_(form) {}

    const FormDef& form() const { return form_; }
    const Slot& slot(int i) const { return form_.slots[size_t(i)]; }

    // A linear search of the eleven slots. A missing player prints a message, marks the play
    // failed and returns 0, so the stray command lands on slot 0 and Build reports the play as not
    // built.
    int Index(int pos, int ord) const
    {
        for (int i = 0; i < PBK_PLAYERS; ++i)
            if (form_.slots[size_t(i)].pos == pos && form_.slots[size_t(i)].ord == ord)
                return i;
        std::fprintf(stderr, "datagen: %s has no player %d/%d\n", form_.name, pos, ord);
        failed_ = true;
        return 0;
    }
    // The same search without the failure side effect, used before adding parts for players that
    // only some formations have.
    bool Has(int pos, int ord) const
    {
        return std::any_of(form_.slots.begin(), form_.slots.end(),
                           [&](const Slot& s) { return s.pos == pos && s.ord == ord; });
    }

    // Commands are appended in call order, and that order is the order the player's commands take
    // in the file.
    void Add(int index, const Cmd& cmd) { cmds_[size_t(index)].push_back(cmd); }
    void Add(int pos, int ord, const Cmd& cmd) { Add(Index(pos, ord), cmd); }
    // True once a player has any command. RushFront and ProtectPasser rely on it to leave alone
    // players a recipe has already given a part.
    bool Assigned(int index) const { return !cmds_[size_t(index)].empty(); }
    bool Failed() const { return failed_; }

    // Becomes bPrimaryCarrier. A recipe that never calls this leaves slot 0.
    void SetCarrier(int index) { carrier_ = index; }
    int Carrier() const { return carrier_; }

    // Lays out the eleven slots in formation order. Each slot gets a start record with its point
    // and command count, followed by exactly that many command records, so a player with two
    // commands takes sizeof(PLAYER_CONTROL_TAG) + 2 * sizeof(Cmd) bytes.
    std::vector<BYTE> Body() const
    {
        std::vector<BYTE> body;
        for (int i = 0; i < PBK_PLAYERS; ++i) {
            const Slot& s = form_.slots[size_t(i)];
            const auto& list = cmds_[size_t(i)];
            // The count is narrowed to int16_t like every other field.
            const PLAYER_CONTROL_TAG pc{int16_t(s.pos), int16_t(s.ord), int16_t(s.x), int16_t(s.y),
                                        int16_t(list.size())};
            Append(body, &pc, sizeof pc);
            for (const Cmd& c : list)
                Append(body, &c, sizeof c);
        }
        return body;
    }

private:
    // Copies the raw bytes of a packed record onto the end of the buffer.
    static void Append(std::vector<BYTE>& to, const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        to.insert(to.end(), b, b + n);
    }

    const FormDef& form_;
    std::array<std::vector<Cmd>, PBK_PLAYERS> cmds_;
    int carrier_ = 0;
    // mutable so that the const Index() can record a failed lookup.
    mutable bool failed_ = false;
};

// Only the interior line counts; tight ends are tested separately wherever they share the line's
// job.
bool IsLine(int pos)
{
    return pos == C || pos == G || pos == OT;
}

// Zero counts as +1, so a player on the ball is treated as being on the right.
int Sign(int x)
{
    return x < 0 ? -1 : 1;
}

// Place on the line counted from the centre outward: guards 1, tackles 2,
// ends 3, a wing beyond them 4.
int LineRank(const Slot& s)
{
    // Measured from the distance off the ball, so -54 gives 2, 81 gives 3, and a split end at 300
    // gives 4.
    const int ax = std::abs(s.x);
    return ax <= 27 ? 1 : ax <= 54 ? 2 : ax <= 81 ? 3 : 4;
}

// The snap goes to whichever centre the formation has, and the receiver's slot index goes in d1.
void Snap(Play& p, int style, int receiverPos, int receiverOrd = 1)
{
    const int centre = p.Has(C, 1) ? p.Index(C, 1) : p.Index(C, 2);
    p.Add(centre, Command(BRENNIC_CMD_SNAP, style, p.Index(receiverPos, receiverOrd)));
}

// Sets 12 units behind the start point (more negative y is away from the defence). duration goes
// in d4, with 0 when none is given.
void PassSet(Play& p, int i, int duration = 0)
{
    const Slot& s = p.slot(i);
    p.Add(i, Command(BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_PASS_SET, s.x, s.y - 12, 0, duration));
}

// The centre (x 0) blocks whoever is in the area 30 ahead. Anyone else blocks by alignment on his
// side and line rank, so the left guard at x -27 gets side -1 and rank 1.
void RunBlock(Play& p, int i)
{
    const Slot& s = p.slot(i);
    if (s.x == 0)
        p.Add(i, Command(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, 0, 30, -1, 0));
    else
        p.Add(i, Command(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_ALIGNMENT, Sign(s.x), LineRank(s), -1, 0));
}

// The line, the ends and the wide receivers block for a run; `skip` keeps
// players whose part the play gives them itself.
void BlockForRun(Play& p, const std::vector<int>& skip = {})
{
    // skip holds slot indices, not positions.
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        if (std::find(skip.begin(), skip.end(), i) != skip.end())
            continue;
        const Slot& s = p.slot(i);
        // Line and tight ends take run blocks; wide receivers block downfield in the area 150
        // ahead at their own x. Backs get nothing here.
        if (IsLine(s.pos) || s.pos == TE)
            RunBlock(p, i);
        else if (s.pos == WR)
            p.Add(i, Command(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, s.x, 150, -1, 0));
    }
}

// Every lineman not yet given a part sets to protect the passer.
void ProtectPasser(Play& p)
{
    // Also takes in tight ends and backs with no part yet. The centre is always included even
    // though his snap command makes him Assigned.
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = p.slot(i);
        if (IsLine(s.pos) || s.pos == TE || s.pos == HB || s.pos == FB)
            if (!p.Assigned(i) || s.pos == C)
                PassSet(p, i);
    }
}

// The points go in exactly as given, so callers mirror x by dir themselves. The cutback flag goes
// in d3.
void CarryPath(Play& p, int i, std::initializer_list<std::array<int, 2>> points, int cutback = 0)
{
    for (const auto& pt : points)
        p.Add(i, Command(BRENNIC_CMD_CARRY_PATH, 0, pt[0], pt[1], cutback));
}

// Every leg carries the same read number, and only the last leg gets the sit flag, and then only
// when sit is true.
void Route(Play& p, int pos, int ord, std::initializer_list<std::array<int, 2>> legs, int read, bool sit = false)
{
    const int i = p.Index(pos, ord);
    size_t n = 0;
    for (const auto& leg : legs) {
        const bool last = ++n == legs.size();
        p.Add(i, Command(BRENNIC_CMD_ROUTE, 0, leg[0], leg[1], read, last && sit ? BRENNIC_ROUTE_SIT : 0));
    }
}

// The throw always goes on QB 1. The target's slot index is in sub, the catch point in d1/d2, and
// the time window earliest..latest in d3/d4.
void Throw(Play& p, int pos, int ord, int x, int y, int earliest, int latest)
{
    p.Add(QB, 1, Command(BRENNIC_CMD_PASS, p.Index(pos, ord), x, y, earliest, latest));
}

// ---- Offensive recipes (dir +1 right, -1 left) -----------------------------------------

using Recipe = std::function<void(Play&, int dir)>;

// Only x of each path point is multiplied by dir, so a Left play reuses the Right path mirrored. A
// nonzero pullingGuard is the x of the pulling guard's drive block, which is mirrored too.
Recipe HandoffRun(int pos, int ord, std::vector<std::array<int, 2>> path, int cutback = 0, int pullingGuard = 0)
{
    return [=](Play& p, int dir) {
        Snap(p, BRENNIC_SNAP_HAND, QB);
        const int runner = p.Index(pos, ord);
        p.SetCarrier(runner);
        p.Add(QB, 1, Command(BRENNIC_CMD_HANDOFF, BRENNIC_HANDOFF_GIVE, runner, 30));
        for (const auto& pt : path)
            p.Add(runner, Command(BRENNIC_CMD_CARRY_PATH, 0, dir * pt[0], pt[1], cutback));
        std::vector<int> skip;
        if (pullingGuard) {
            const int g = p.Index(G, dir > 0 ? 1 : 2);  // the backside guard pulls
            // The guard first steps 40 toward the play side and 30 back to clear the line, then
            // drives at the point of attack.
            p.Add(g, Command(BRENNIC_CMD_MOVE, 0, dir * 40, -30));
            p.Add(g, Command(BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_DRIVE, dir * pullingGuard, 20));
            // Keeps BlockForRun from adding a second block after his pull.
            skip.push_back(g);
        }
        BlockForRun(p, skip);
        // Every other back leads for the runner. Wishbone, for example, has three backs, so two
        // leaders there.
        for (int i = 0; i < PBK_PLAYERS; ++i) {
            const Slot& s = p.slot(i);
            if ((s.pos == HB || s.pos == FB) && i != runner)
                p.Add(i, Command(BRENNIC_CMD_LEAD, 0, runner, 36));
        }
    };
}

// The runner takes the pitch and bends wide; for dir +1 his path is (210, -90), (330, 0), (330,
// 360).
Recipe Toss(int pos, int ord)
{
    return [=](Play& p, int dir) {
        Snap(p, BRENNIC_SNAP_HAND, QB);
        const int runner = p.Index(pos, ord);
        p.SetCarrier(runner);
        p.Add(QB, 1, Command(BRENNIC_CMD_PITCH, 0, runner, 6));
        CarryPath(p, runner, {{dir * 210, -90}, {dir * 330, 0}, {dir * 330, 360}});
        // Pulls the same guard as HandoffRun does, but wider: 60 out, then a drive at 240 toward
        // the sideline.
        const int g = p.Index(G, dir > 0 ? 1 : 2);
        p.Add(g, Command(BRENNIC_CMD_MOVE, 0, dir * 60, -30));
        p.Add(g, Command(BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_DRIVE, dir * 240, 30));
        BlockForRun(p, {g});
        for (int i = 0; i < PBK_PLAYERS; ++i)
            if ((p.slot(i).pos == HB || p.slot(i).pos == FB) && i != runner)
                p.Add(i, Command(BRENNIC_CMD_LEAD, 0, runner, 36));
    };
}

// dir is ignored, so the Draw plays run straight up the middle. The shotgun drop of -100 goes
// deeper than the -60 from under centre.
void Draw(Play& p, int, bool shotgun, bool quarterback)
{
    Snap(p, shotgun ? BRENNIC_SNAP_SHOTGUN : BRENNIC_SNAP_HAND, QB);
    const int qb = p.Index(QB, 1), hb = p.Index(HB, 1);
    p.Add(qb, Command(BRENNIC_CMD_DROP, BRENNIC_DROP_STRAIGHT, 0, shotgun ? -100 : -60));
    // A quarterback draw: the passer waits 20, keeps the ball and runs, while the halfback sets as
    // if protecting.
    if (quarterback) {
        p.SetCarrier(qb);
        p.Add(qb, Command(BRENNIC_CMD_WAIT, 0, 20));
        p.Add(qb, Command(BRENNIC_CMD_KEEP));
        CarryPath(p, qb, {{0, -60}, {0, 360}});
        PassSet(p, hb);
    } else {
        p.SetCarrier(hb);
        p.Add(qb, Command(BRENNIC_CMD_HANDOFF, BRENNIC_HANDOFF_GIVE, hb, 20));
        p.Add(hb, Command(BRENNIC_CMD_WAIT, 0, 20));
        CarryPath(p, hb, {{shotgun ? 20 : 0, -80}, {0, 360}});
    }
    // Linemen and tight ends show pass set for 30 before run blocking. The centre, whose first
    // command is the snap, goes straight to his block. Wide receivers run a go route to clear the
    // secondary, and a fullback sets and then leads the halfback.
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = p.slot(i);
        if (IsLine(s.pos) || s.pos == TE) {
            if (s.pos != C)
                PassSet(p, i, 30);
            RunBlock(p, i);
        } else if (s.pos == WR) {
            p.Add(i, Command(BRENNIC_CMD_ROUTE, 0, s.x, 400, BRENNIC_DEFAULT_GO_READ));
        } else if (s.pos == FB) {
            PassSet(p, i, 30);
            p.Add(i, Command(BRENNIC_CMD_LEAD, 0, hb, 36));
        }
    }
}

// The throw point (dir * 120, -60) matches the end of the halfback's one-leg route, which sits
// there, and he is also the carrier.
Recipe Screen(bool shotgun)
{
    return [=](Play& p, int dir) {
        Snap(p, shotgun ? BRENNIC_SNAP_SHOTGUN : BRENNIC_SNAP_HAND, QB);
        const int hb = p.Index(HB, 1);
        p.SetCarrier(hb);
        p.Add(QB, 1, Command(BRENNIC_CMD_DROP, BRENNIC_DROP_STRAIGHT, 0, -90));
        Throw(p, HB, 1, dir * 120, -60, 30, 60);
        Route(p, HB, 1, {{dir * 120, -60}}, 1, true);
        for (int i = 0; i < PBK_PLAYERS; ++i) {
            const Slot& s = p.slot(i);
            if (IsLine(s.pos)) {
                PassSet(p, i, 30);
                if (s.x * dir >= 0) {  // the play side releases to lead the screen
                    // Drive point dir * (90 + 30 * rank): a guard or the centre (rank 1) goes to
                    // 120, a tackle (rank 2) to 150. The centre passes the play-side test because
                    // his x is 0.
                    p.Add(i, Command(BRENNIC_CMD_MOVE, 0, dir * (90 + 30 * LineRank(s)), 60));
                    p.Add(i, Command(BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_DRIVE, dir * (90 + 30 * LineRank(s)), 90));
                }
            } else if (s.pos == WR) {
                // Read 2 after the screen back's read 1.
                p.Add(i, Command(BRENNIC_CMD_ROUTE, 0, s.x, 400, 2));
            } else if (s.pos == TE || s.pos == FB) {
                PassSet(p, i);
            }
        }
    };
}

// Route and throw points are absolute and never mirrored, since Pass and PlayAction ignore dir;
// Left and Right plays spell out their own coordinates.
struct RouteDef {
    int pos, ord;
    std::vector<std::array<int, 2>> legs;
    bool sit;
};
struct ThrowDef {
    int pos, ord, x, y, earliest, latest;
};

// A drop-back pass: routes in read order (the first is read first), the throws
// in the passer's progression, everyone else protecting.
Recipe Pass(int drop, std::vector<RouteDef> routes, std::vector<ThrowDef> throws, bool shotgun = false)
{
    // The dir argument is unused.
    return [=](Play& p, int) {
        Snap(p, shotgun ? BRENNIC_SNAP_SHOTGUN : BRENNIC_SNAP_HAND, QB);
        p.Add(QB, 1, Command(BRENNIC_CMD_DROP, BRENNIC_DROP_STRAIGHT, 0, drop));
        for (const ThrowDef& t : throws)
            Throw(p, t.pos, t.ord, t.x, t.y, t.earliest, t.latest);
        // The first throw's target is the carrier, so throws must not be empty.
        p.SetCarrier(p.Index(throws.front().pos, throws.front().ord));
        // Read numbers follow the routes list from 1, so the first route is read first.
        int read = 1;
        for (const RouteDef& r : routes) {
            const int i = p.Index(r.pos, r.ord);
            // A back with a route first chips: a 30-long pass set 12 toward the defence from his
            // start, before his legs.
            if (r.pos == HB || r.pos == FB)
                p.Add(i, Command(BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_PASS_SET, p.slot(i).x, p.slot(i).y + 12, 0, 30));
            size_t n = 0;
            for (const auto& leg : r.legs) {
                const bool last = ++n == r.legs.size();
                p.Add(i, Command(BRENNIC_CMD_ROUTE, 0, leg[0], leg[1], read, last && r.sit ? BRENNIC_ROUTE_SIT : 0));
            }
            ++read;
        }
        // Called after the routes so that route runners are already Assigned and stay out of
        // protection.
        ProtectPasser(p);
    };
}

// Play-action: a faked hand-off down the run's path, then a deep drop.
Recipe PlayAction(int fakePos, int fakeOrd, std::vector<std::array<int, 2>> fakePath, int dropX, int dropY,
                  std::vector<RouteDef> routes, std::vector<ThrowDef> throws)
{
    // Order on the passer: fake hand-off, drop, then the throws. A nonzero dropX makes the drop a
    // rollout to (dropX, dropY).
    return [=](Play& p, int) {
        Snap(p, BRENNIC_SNAP_HAND, QB);
        const int faker = p.Index(fakePos, fakeOrd);
        p.Add(QB, 1, Command(BRENNIC_CMD_HANDOFF, BRENNIC_HANDOFF_FAKE, faker, 20));
        p.Add(QB, 1,
              Command(BRENNIC_CMD_DROP, dropX ? BRENNIC_DROP_ROLLOUT : BRENNIC_DROP_STRAIGHT, dropX, dropY));
        for (const ThrowDef& t : throws)
            Throw(p, t.pos, t.ord, t.x, t.y, t.earliest, t.latest);
        // As in Pass, the first throw's target is the carrier, so throws must not be empty.
        p.SetCarrier(p.Index(throws.front().pos, throws.front().ord));
        // The fake path is not mirrored, and it makes the faker Assigned so that ProtectPasser
        // leaves him out.
        for (const auto& pt : fakePath)
            p.Add(faker, Command(BRENNIC_CMD_CARRY_PATH, 0, pt[0], pt[1]));
        int read = 1;
        for (const RouteDef& r : routes) {
            size_t n = 0;
            const int i = p.Index(r.pos, r.ord);
            for (const auto& leg : r.legs) {
                const bool last = ++n == r.legs.size();
                p.Add(i, Command(BRENNIC_CMD_ROUTE, 0, leg[0], leg[1], read, last && r.sit ? BRENNIC_ROUTE_SIT : 0));
            }
            ++read;
        }
        ProtectPasser(p);
    };
}

// Wishbone options. The play-side end is left unblocked: he is the read.
Recipe Option(bool counter)
{
    // Needs two halfbacks. The pitch man is the play-side one (HB 2 at x 66 when dir is +1), and
    // the other back is `away`.
    return [=](Play& p, int dir) {
        Snap(p, BRENNIC_SNAP_HAND, QB);
        const int qb = p.Index(QB, 1), fb = p.Index(FB, 1);
        // For dir -1 the roles swap: HB 1 at -66 is the pitch man.
        const int pitch = p.Index(HB, dir > 0 ? 2 : 1), away = p.Index(HB, dir > 0 ? 1 : 2);
        p.SetCarrier(qb);
        // Counter: a fake to the away back going the other way, then an option with no dive man
        // (d2 of -1), and the fullback leads the passer. Otherwise a triple option with the
        // fullback as dive man and the away back leading.
        if (counter) {
            p.Add(qb, Command(BRENNIC_CMD_HANDOFF, BRENNIC_HANDOFF_FAKE, away, 10));
            p.Add(qb, Command(BRENNIC_CMD_OPTION, 0, pitch, -1, 45));
            CarryPath(p, away, {{-dir * 40, -60}, {-dir * 40, 100}});
            p.Add(fb, Command(BRENNIC_CMD_LEAD, 0, qb, 36));
        } else {
            p.Add(qb, Command(BRENNIC_CMD_OPTION, 0, pitch, fb, 45));
            CarryPath(p, fb, {{dir * 27, -30}, {dir * 27, 300}});
            p.Add(away, Command(BRENNIC_CMD_LEAD, 0, qb, 36));
        }
        CarryPath(p, qb, {{dir * 90, -10}, {dir * 180, 60}, {dir * 240, 300}});
        CarryPath(p, pitch, {{dir * 150, -110}, {dir * 300, -40}, {dir * 330, 300}});
        const int key = p.Index(OT, dir > 0 ? 2 : 1);  // releases to the linebacker
        p.Add(key, Command(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, dir * 60, 90, -1, 0));
        std::vector<int> skip{key};
        // The tight end gets a release block only when he lines up on the play side; in Wishbone
        // he is at x 81, so only for dir +1.
        if (p.Has(TE, 1) && Sign(p.slot(p.Index(TE, 1)).x) == dir) {
            const int te = p.Index(TE, 1);
            p.Add(te, Command(BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, dir * 180, 150, -1, 0));
            skip.push_back(te);
        }
        // Everyone not given a part above run blocks.
        BlockForRun(p, skip);
    };
}

// The fullback fakes a dive away from the play while the passer keeps toward dir. Uses both
// halfbacks, so only Wishbone has them.
void QbKeep(Play& p, int dir)
{
    Snap(p, BRENNIC_SNAP_HAND, QB);
    const int qb = p.Index(QB, 1), fb = p.Index(FB, 1);
    p.SetCarrier(qb);
    p.Add(qb, Command(BRENNIC_CMD_HANDOFF, BRENNIC_HANDOFF_FAKE, fb, 10));
    p.Add(qb, Command(BRENNIC_CMD_KEEP));
    CarryPath(p, qb, {{dir * 60, -20}, {dir * 150, 40}, {dir * 200, 300}});
    CarryPath(p, fb, {{-dir * 27, -30}, {-dir * 27, 120}});
    // The play-side halfback leads close at 36 and the other trails at 60; for dir -1 HB 1, at x
    // -66, is the play-side one.
    p.Add(HB, dir > 0 ? 2 : 1, Command(BRENNIC_CMD_LEAD, 0, qb, 36));
    p.Add(HB, dir > 0 ? 1 : 2, Command(BRENNIC_CMD_LEAD, 0, qb, 60));
    BlockForRun(p);
}

// The passer keeps and goes straight ahead, and every back leads him at 24.
void Sneak(Play& p, int)
{
    Snap(p, BRENNIC_SNAP_HAND, QB);
    const int qb = p.Index(QB, 1);
    p.SetCarrier(qb);
    p.Add(qb, Command(BRENNIC_CMD_KEEP));
    CarryPath(p, qb, {{0, 30}, {0, 120}});
    BlockForRun(p);
    for (int i = 0; i < PBK_PLAYERS; ++i)
        if (p.slot(i).pos == HB || p.slot(i).pos == FB)
            p.Add(i, Command(BRENNIC_CMD_LEAD, 0, qb, 24));
}

// Every player but the passer waits 30. The centre's wait follows his snap.
void Kneel(Play& p, int)
{
    Snap(p, BRENNIC_SNAP_HAND, QB);
    p.SetCarrier(p.Index(QB, 1));
    for (int i = 0; i < PBK_PLAYERS; ++i)
        p.Add(i, p.slot(i).pos == QB ? Command(BRENNIC_CMD_KNEEL) : Command(BRENNIC_CMD_WAIT, 0, 30));
}

// ---- Kicks ------------------------------------------------------------------------------

void Punt(Play& p, int)
{
    // A long snap goes to the punter, who has only his kick command, added after the loop.
    Snap(p, BRENNIC_SNAP_LONG, P);
    const int punter = p.Index(P, 1);
    p.SetCarrier(punter);
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = p.slot(i);
        if (IsLine(s.pos) || s.pos == TE) {
            PassSet(p, i, 45);
            // In the Punt formation both tight ends (x 81 and -81) are the outermost men on the
            // line and get contain; the rest cover lanes.
            const bool outermost = std::abs(s.x) == 81;
            p.Add(i, Command(BRENNIC_CMD_COVER_LANE, outermost ? BRENNIC_COVER_CONTAIN : BRENNIC_COVER_LANE, s.x));
        } else if (s.pos == WR) {
            // The gunners release 600 downfield before taking their lanes.
            p.Add(i, Command(BRENNIC_CMD_MOVE, 0, s.x, 600));
            p.Add(i, Command(BRENNIC_CMD_COVER_LANE, BRENNIC_COVER_LANE, s.x));
        } else if (s.pos == FB) {
            // The personal protector sets at (0, -100) in front of the punter, then plays safety
            // in coverage.
            p.Add(i, Command(BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_PASS_SET, 0, -100, 48, 45));
            p.Add(i, Command(BRENNIC_CMD_COVER_LANE, BRENNIC_COVER_SAFETY, 0));
        }
    }
    // Punt distance 900 in d2.
    p.Add(punter, Command(BRENNIC_CMD_PUNT, BRENNIC_PUNT_NORMAL, 0, 900));
}

// The long snap goes to P, who holds for the kicker. code is the kick command, either the field
// goal or the try kick.
void PlaceKick(Play& p, int code)
{
    Snap(p, BRENNIC_SNAP_LONG, P);
    const int kicker = p.Index(K, 1);
    p.SetCarrier(kicker);
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = p.slot(i);
        if (IsLine(s.pos) || s.pos == TE || s.pos == FB)
            PassSet(p, i);
    }
    // The hold is added by position, so the formation must have P 1.
    p.Add(P, 1, Command(BRENNIC_CMD_HOLD, 0, kicker));
    p.Add(kicker, Command(code, 0, 0, 1000));
}

// No snap: the kicker's command starts the play. kind goes into d3 and sets the distance: 1170
// deep, 700 otherwise.
void Kickoff(Play& p, int kind)
{
    const int kicker = p.Index(K, 1);
    p.SetCarrier(kicker);
    p.Add(kicker, Command(BRENNIC_CMD_KICKOFF, 0, 0, kind == BRENNIC_KICKOFF_DEEP ? 1170 : 700, kind));
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = p.slot(i);
        if (i == kicker)
            continue;
        // Each cover man runs to 600 upfield in his own lane; the 100 in sub and the 25 in d3 are
        // passed as they are.
        p.Add(i, Command(BRENNIC_CMD_MOVE, 100, s.x, 600, 25));
        // The two outside men at |x| 420 contain, the safeties play safety, and everyone else
        // covers a lane.
        const int cover = std::abs(s.x) == 420 ? BRENNIC_COVER_CONTAIN
                          : s.pos == S         ? BRENNIC_COVER_SAFETY
                                               : BRENNIC_COVER_LANE;
        p.Add(i, Command(BRENNIC_CMD_COVER_LANE, cover, s.x));
    }
}

void Onside(Play& p, int)
{
    const int kicker = p.Index(K, 1);
    p.SetCarrier(kicker);
    // Aims the kick at (60, 200).
    p.Add(kicker, Command(BRENNIC_CMD_ONSIDE, 0, 60, 200));
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        if (i == kicker)
            continue;
        // Everyone but the kicker drifts 30 right to 200 upfield and pursues the ball.
        p.Add(i, Command(BRENNIC_CMD_MOVE, 0, p.slot(i).x + 30, 200));
        p.Add(i, Command(BRENNIC_CMD_PURSUE));
    }
}

// ---- Defensive recipes --------------------------------------------------------------------

Cmd Zone(int x1, int y1, int x2, int y2)
{
    // The corners go in as given; callers do not sort them, so x1 can be larger than x2.
    return Command(BRENNIC_CMD_ZONE, 0, x1, y1, x2, y2);
}

// Covers by alignment: the side comes from Sign(x) and the number is 1, so ManOutside(-1) takes
// the left side and any x of 0 or more takes the right.
Cmd ManOutside(int x)
{
    return Command(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, Sign(x), 1);
}

// Covers a set offensive player by position and ord.
Cmd ManOn(int pos, int ord = 1)
{
    return Command(BRENNIC_CMD_MAN, BRENNIC_SEL_POSITION, pos, ord);
}

// Tackles and ends; linebackers are handled by each recipe.
bool IsFront(int pos)
{
    return pos == DT || pos == DE;
}

// Gives a rush only to front men with no part yet, so recipes that set a front man first (Stunt,
// Prevent) keep that part.
void RushFront(Play& p, int kind = BRENNIC_RUSH_SPEED)
{
    for (int i = 0; i < PBK_PLAYERS; ++i)
        if (IsFront(p.slot(i).pos) && !p.Assigned(i))
            p.Add(i, Command(BRENNIC_CMD_RUSH, kind, p.slot(i).x, -30));
}

// Linebackers read run toward their own side then drop to a hook zone, corners play man outside,
// and safeties read run then take their deep half.
void BaseRun(Play& p, int)
{
    RushFront(p);
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = p.slot(i);
        // A man on the ball gets side 0, which gives the middle linebacker a centred zone from -30
        // to 30.
        const int side = s.x == 0 ? 0 : Sign(s.x);
        if (s.pos == LB) {
            // The read point is 30 toward the player's side, or straight ahead at side 0.
            p.Add(i, Command(BRENNIC_CMD_READ, BRENNIC_READ_RUN_FIRST, side * 30, 20));
            p.Add(i, side == 0 ? Zone(-30, 60, 30, 240) : Zone(side * 150, 60, side * 30, 240));
        } else if (s.pos == CB) {
            p.Add(i, ManOutside(s.x));
        } else if (s.pos == S) {
            p.Add(i, Command(BRENNIC_CMD_READ, BRENNIC_READ_RUN_FIRST, side * 60, 120));
            p.Add(i, Zone(0, 240, side * 480, 720));
        }
    }
}

// Meant for 4-3: the outside linebackers (LB 2 at -66 and LB 3 at 66) blitz the gaps at -40 and
// 40, while the middle one reads run.
void RunBlitz(Play& p, int)
{
    RushFront(p, BRENNIC_RUSH_POWER);
    p.Add(LB, 2, Command(BRENNIC_CMD_BLITZ, 0, -40, -10, 6));
    p.Add(LB, 3, Command(BRENNIC_CMD_BLITZ, 0, 40, -10, 6));
    p.Add(LB, 1, Command(BRENNIC_CMD_READ, BRENNIC_READ_RUN_FIRST, 0, 20));
    p.Add(LB, 1, Zone(-60, 60, 60, 240));
    p.Add(CB, 1, ManOutside(-1));
    p.Add(CB, 2, ManOutside(1));
    p.Add(S, 1, Command(BRENNIC_CMD_READ, BRENNIC_READ_RUN_FIRST, -60, 120));
    p.Add(S, 1, Zone(-240, 240, 240, 720));
    // The second safety takes the tight end in man.
    p.Add(S, 2, ManOn(TE));
}

// Short zones under two or three deep ones.
void Cover(Play& p, int deep)
{
    // Runs first so that the zones below go only to non-front players.
    RushFront(p);
    std::vector<int> lbs;
    for (int i = 0; i < PBK_PLAYERS; ++i)
        if (p.slot(i).pos == LB)
            lbs.push_back(i);
    std::sort(lbs.begin(), lbs.end(), [&](int a, int b) { return p.slot(a).x < p.slot(b).x; });
    // Underneath: the hooks and curls split between the linebackers from left to right.
    const int under = deep == 2 ? 240 : 480;
    // The underneath width is split evenly left to right. With three linebackers and under 240 the
    // edges fall at -240, -80, 80, 240; with two they fall at -240, 0, 240. Integer division
    // truncates.
    const int n = int(lbs.size());
    for (int k = 0; k < n; ++k) {
        const int x1 = -under + 2 * under * k / n, x2 = -under + 2 * under * (k + 1) / n;
        p.Add(lbs[size_t(k)], Zone(x1, 60, x2, 220));
    }
    // Two deep: the corners take the short outside and the safeties split the deep field at 0.
    if (deep == 2) {
        p.Add(CB, 1, Zone(-480, 0, -240, 240));
        p.Add(CB, 2, Zone(480, 0, 240, 240));
        p.Add(S, 1, Zone(0, 240, -480, 720));
        p.Add(S, 2, Zone(0, 240, 480, 720));
    } else {
        p.Add(CB, 1, Zone(-480, 200, -160, 720));
        p.Add(CB, 2, Zone(160, 200, 480, 720));
        p.Add(S, 1, Zone(-160, 240, 160, 720));
        // Three deep: the corners and the first safety split the deep field in thirds, and the
        // second safety drops to the right flat.
        p.Add(S, 2, Zone(480, 0, 240, 200));
    }
    // Only Nickel and Dime have a third corner, and he takes the left slot zone.
    if (p.Has(CB, 3))
        p.Add(CB, 3, Zone(-300, 60, -120, 220));
}

// Corners play man on their own side, a third corner takes alignment number 2 on the left, the
// second safety takes the tight end, and the first safety plays deep middle.
void ManFree(Play& p, bool blitz)
{
    RushFront(p);
    for (int ord : {1, 2})
        p.Add(CB, ord, ManOutside(ord == 1 ? -1 : 1));
    if (p.Has(CB, 3))
        p.Add(CB, 3, Command(BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, -1, 2));
    p.Add(S, 2, ManOn(TE));
    p.Add(S, 1, Zone(-240, 240, 240, 720));
    // Linebackers: from left to right, A and B gaps when blitzing, else the backs.
    std::vector<int> lbs;
    for (int i = 0; i < PBK_PLAYERS; ++i)
        if (p.slot(i).pos == LB)
            lbs.push_back(i);
    std::sort(lbs.begin(), lbs.end(), [&](int a, int b) { return p.slot(a).x < p.slot(b).x; });
    const int gaps[] = {-40, -8, 40};
    const int backs[][2] = {{HB, 1}, {FB, 1}};
    // Linebackers are taken in x order. Three blitzers get gaps -40, -8 and 40; with any other
    // count, a man left of centre gets -8 and anyone else 40, so Nickel's pair at -30 and 30 gets
    // -8 and 40.
    for (size_t k = 0; k < lbs.size(); ++k) {
        const int i = lbs[k];
        if (blitz) {
            const int gap = lbs.size() == 3 ? gaps[k] : (p.slot(i).x < 0 ? -8 : 40);
            p.Add(i, Command(BRENNIC_CMD_BLITZ, 0, gap, -10, 6));
        } else if (k < 2) {
            // Without a blitz the first two take HB 1 and FB 1 in man, and a third plays a middle
            // hook zone.
            p.Add(i, ManOn(backs[k][0], backs[k][1]));
        } else {
            p.Add(i, Zone(-90, 60, 90, 220));
        }
    }
}

// Written for the 5-2 front with three tackles. DT 1 on the ball power-rushes, the other tackles
// stunt, and the ends spin.
void Stunt(Play& p, int)
{
    p.Add(DT, 1, Command(BRENNIC_CMD_RUSH, BRENNIC_RUSH_POWER, 0, -30));
    p.Add(DT, 2, Command(BRENNIC_CMD_STUNT, 0, -80, -10, 8));
    p.Add(DT, 3, Command(BRENNIC_CMD_STUNT, 0, 80, -10, 8));
    p.Add(DE, 1, Command(BRENNIC_CMD_RUSH, BRENNIC_RUSH_SPIN, -45, -20));
    p.Add(DE, 2, Command(BRENNIC_CMD_RUSH, BRENNIC_RUSH_SPIN, 45, -20));
    // The front is assigned first, so BaseRun's RushFront skips them and only sets the back seven.
    BaseRun(p, 0);
}

// For Dime: one linebacker underneath in the middle, the third and fourth corners in the flats,
// and four deep quarters with edges at -480, -240, 0, 240, 480.
void Quarters(Play& p, int)
{
    RushFront(p);
    p.Add(LB, 1, Zone(-150, 60, 150, 220));
    p.Add(CB, 3, Zone(-480, 0, -150, 200));
    p.Add(CB, 4, Zone(150, 0, 480, 200));
    p.Add(CB, 1, Zone(-480, 200, -240, 720));
    p.Add(S, 1, Zone(-240, 200, 0, 720));
    p.Add(S, 2, Zone(0, 200, 240, 720));
    p.Add(CB, 2, Zone(240, 200, 480, 720));
}

// DE 2 is given containment before RushFront, so only the other three rush.
void Prevent(Play& p, int)
{
    p.Add(DE, 2, Command(BRENNIC_CMD_CONTAIN, 0, 120, -40));
    // The zones shift deeper than Quarters: underneath from 100 to 300 or 400, deep from 400 to
    // 900.
    RushFront(p);
    p.Add(LB, 1, Zone(-150, 100, 150, 300));
    p.Add(CB, 3, Zone(-480, 150, -150, 400));
    p.Add(CB, 4, Zone(150, 150, 480, 400));
    p.Add(CB, 1, Zone(-480, 400, -240, 900));
    p.Add(S, 1, Zone(-240, 400, 0, 900));
    p.Add(S, 2, Zone(0, 400, 240, 900));
    p.Add(CB, 2, Zone(240, 400, 480, 900));
}

// Linebackers and corners pair by ord: LB 1 and CB 1 on the left (x -20), LB 2 and CB 2 on the
// right. The lone safety reads run, then covers the short middle.
void GoalLineDefence(Play& p, bool blitz)
{
    RushFront(p, BRENNIC_RUSH_POWER);
    for (int ord : {1, 2}) {
        const int x = ord == 1 ? -20 : 20;
        if (blitz)
            p.Add(LB, ord, Command(BRENNIC_CMD_BLITZ, 0, x, -10, 4));
        else
            p.Add(LB, ord, Command(BRENNIC_CMD_READ, BRENNIC_READ_RUN_FIRST, x, 20));
        // ManOutside only uses the sign, so -20 and 20 give left and right.
        p.Add(CB, ord, ManOutside(x));
    }
    p.Add(S, 1, Command(BRENNIC_CMD_READ, BRENNIC_READ_RUN_FIRST, 0, 40));
    p.Add(S, 1, Zone(-240, 0, 240, 120));
}

// Front men and the two outside linebackers (ord 1 and 2) rush, then peel back to 300 upfield and
// form the return wall.
void PuntReturn(Play& p, int)
{
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = p.slot(i);
        if (IsFront(s.pos) || (s.pos == LB && s.ord <= 2)) {
            p.Add(i, Command(BRENNIC_CMD_RUSH, BRENNIC_RUSH_SPEED, s.x, -30));
            p.Add(i, Command(BRENNIC_CMD_MOVE, 0, s.x, 300, 15));
            p.Add(i, Command(BRENNIC_CMD_WALL));
        }
    }
    p.Add(CB, 1, ManOutside(-1));
    p.Add(CB, 2, ManOutside(1));
    p.Add(LB, 3, Zone(-150, 60, 150, 240));
    p.Add(S, 1, Zone(-240, 200, 240, 500));
    // HB 2, the deep man at 780, returns up the middle.
    p.Add(HB, 2, Command(BRENNIC_CMD_RETURN, 0, 0, 0, BRENNIC_LANE_MIDDLE));
}

// Uses the Punt Return formation: every tackle, end and linebacker, LB 3 included, goes for the
// kick, the corners contain, and HB 2 stays back to return a miss.
void FieldGoalBlock(Play& p, int)
{
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = p.slot(i);
        // The block point is straight ahead of each rusher's start, 30 into the offensive side.
        if (IsFront(s.pos) || s.pos == LB)
            p.Add(i, Command(BRENNIC_CMD_BLOCK_KICK, 0, s.x, -30));
    }
    p.Add(CB, 1, Command(BRENNIC_CMD_CONTAIN, 0, -150, -20));
    p.Add(CB, 2, Command(BRENNIC_CMD_CONTAIN, 0, 150, -20));
    p.Add(S, 1, Zone(-240, 0, 240, 300));
    p.Add(HB, 2, Command(BRENNIC_CMD_RETURN, 0, 0, 0, BRENNIC_LANE_MIDDLE));
}

// Rows are told apart by exact start y, so moving a Kick Return slot off 200 or 450 drops that
// player out of the wall.
void KickReturn(Play& p, int)
{
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = p.slot(i);
        // The front row at 200 drops to 500 in its lane. The second row at 450 closes to half its
        // x at 700 (LB 4 at -70 goes to -35). Anyone else, such as the returners at 960 and 990,
        // is skipped.
        if (s.y == 200)
            p.Add(i, Command(BRENNIC_CMD_MOVE, 0, s.x, 500));
        else if (s.y == 450)
            p.Add(i, Command(BRENNIC_CMD_MOVE, 0, s.x / 2, 700));
        else
            continue;
        p.Add(i, Command(BRENNIC_CMD_WALL));
    }
    // Two returners: HB 2 through the middle lane, WR 3 to the right.
    p.Add(HB, 2, Command(BRENNIC_CMD_RETURN, 0, 0, 0, BRENNIC_LANE_MIDDLE));
    p.Add(WR, 3, Command(BRENNIC_CMD_RETURN, 0, 0, 0, BRENNIC_LANE_RIGHT));
}

// Every player holds his start point to field an onside kick.
void HandsTeam(Play& p, int)
{
    for (int i = 0; i < PBK_PLAYERS; ++i)
        p.Add(i, Command(BRENNIC_CMD_HANDS, 0, p.slot(i).x, p.slot(i).y));
}

// ---- The play lists -----------------------------------------------------------------------

struct PlayDef {
    // Formation id, so 1..17 and within Form()'s range.
    int form;
    const char* name;  // the play; the formation's name goes before it unless `alone`
    // The family supplies every head field except the name, carrier, formation and point of
    // attack.
    const Family* family;
    int dir;           // +1 right (or no direction), -1 left
    // Left and Right pairs mirror about 5: Dive Right is 6 and Dive Left 4, Toss 9 and 1.
    int attack;        // point of attack 1-9 (left to right), 0 none
    // Called once per build with dir, on a fresh Play.
    Recipe recipe;
    // true for kicks and returns, whose names stand without the formation in front.
    bool alone = false;
};

// Wraps a plain function as a Recipe and passes dir through.
Recipe Plain(void (*fn)(Play&, int))
{
    return [fn](Play& p, int dir) { fn(p, dir); };
}

// Plays are grouped by formation, and list order is the order they are saved in the book.
std::vector<PlayDef> OffencePlays()
{
    // Each run recipe is shared by its Right and Left plays, which differ only in dir and point of
    // attack.
    const auto dive = HandoffRun(HB, 1, {{27, -60}, {27, 60}, {27, 360}});
    const auto offTackle = HandoffRun(HB, 1, {{40, -60}, {70, 60}, {70, 360}});
    // The counter also cuts back (flag 1) and pulls the backside guard to a drive at 60.
    const auto counter = HandoffRun(HB, 1, {{-30, -110}, {30, -40}, {45, 60}, {45, 360}}, 1, 60);
    const auto trap = HandoffRun(HB, 1, {{-10, -50}, {20, 30}, {20, 360}}, 0, 45);
    const auto fbDive = HandoffRun(FB, 1, {{27, -30}, {27, 60}, {27, 300}});
    const auto power = HandoffRun(HB, 1, {{54, -50}, {60, 40}, {60, 300}}, 0, 70);

    // For each pass, the first throw names the carrier, and the route order sets the read order.
    std::vector<PlayDef> plays = {
        {1, "Dive Right", &kInsideRun, 1, 6, dive},
        {1, "Dive Left", &kInsideRun, -1, 4, dive},
        {1, "Off Tackle Right", &kInsideRun, 1, 7, offTackle},
        {1, "Off Tackle Left", &kInsideRun, -1, 3, offTackle},
        {1, "Toss Right", &kOutsideRun, 1, 9, Toss(HB, 1)},
        {1, "Toss Left", &kOutsideRun, -1, 1, Toss(HB, 1)},
        {1, "Counter Right", &kInsideRun, 1, 6, counter},
        {1, "Draw", &kDraw, 1, 5, [](Play& p, int d) { Draw(p, d, false, false); }},
        {1, "PA Post Right", &kPlayAction, 1, 0,
         PlayAction(HB, 1, {{27, -60}, {27, 60}, {27, 360}}, 0, -126,
                    {{WR, 2, {{300, 250}, {200, 560}}, false},
                     {TE, 1, {{81, 150}, {120, 240}}, false},
                     {WR, 1, {{-300, 350}, {-200, 500}}, false}},
                    {{WR, 2, 200, 560, 40, 90}, {TE, 1, 120, 240, 40, 90}})},
        {1, "Slant Left", &kShortPass, -1, 0,
         Pass(-54,
              {{WR, 1, {{-300, 27}, {-210, 90}}, false},
               {WR, 2, {{300, 150}, {300, 400}}, false},
               {TE, 1, {{81, 60}, {60, 120}}, false},
               {HB, 1, {{150, 0}, {200, 30}}, false}},
              {{WR, 1, -210, 60, 15, 45}, {TE, 1, 60, 120, 20, 60}, {HB, 1, 150, 30, 30, 80}})},
        {1, "Curl Right", &kMediumPass, 1, 0,
         Pass(-90,
              {{WR, 2, {{300, 216}, {280, 190}}, true},
               {TE, 1, {{81, 120}, {140, 180}}, false},
               {WR, 1, {{-300, 300}, {-150, 400}}, false},
               {HB, 1, {{150, 0}, {220, 30}}, false}},
              {{WR, 2, 280, 190, 25, 60}, {TE, 1, 140, 180, 30, 70}, {HB, 1, 220, 30, 35, 90}})},
        {1, "Kneel", &kKneel, 1, 0, Plain(Kneel)},

        {2, "Trap Right", &kInsideRun, 1, 6, trap},
        {2, "Trap Left", &kInsideRun, -1, 4, trap},
        {2, "Sweep Right", &kOutsideRun, 1, 9, Toss(HB, 1)},
        {2, "Sweep Left", &kOutsideRun, -1, 1, Toss(HB, 1)},
        {2, "Screen Right", &kScreen, 1, 0, Screen(false)},
        {2, "Hitch Left", &kShortPass, -1, 0,
         Pass(-54,
              {{WR, 1, {{-300, 100}, {-290, 90}}, true},
               {WR, 2, {{300, 100}, {290, 90}}, true},
               {TE, 1, {{81, 90}, {60, 110}}, false},
               {HB, 1, {{-150, 0}, {-220, 20}}, false}},
              {{WR, 1, -290, 90, 15, 45}, {WR, 2, 290, 90, 20, 55}, {HB, 1, -220, 20, 30, 80}})},
        {2, "Out Right", &kShortPass, 1, 0,
         Pass(-54,
              {{WR, 2, {{300, 120}, {400, 120}}, false},
               {TE, 1, {{81, 150}, {81, 250}}, false},
               {WR, 1, {{-300, 120}, {-200, 200}}, false},
               {FB, 1, {{150, 0}, {220, 30}}, false}},
              {{WR, 2, 400, 120, 18, 50}, {TE, 1, 81, 250, 25, 65}, {FB, 1, 220, 30, 30, 80}})},
        {2, "Post Right", &kLongPass, 1, 0,
         Pass(-126,
              {{WR, 2, {{300, 250}, {180, 540}}, false},
               {WR, 1, {{-300, 200}, {-300, 450}}, false},
               {TE, 1, {{81, 120}, {40, 220}}, false}},
              {{WR, 2, 180, 540, 40, 90}, {WR, 1, -300, 450, 40, 90}, {TE, 1, 40, 220, 45, 90}})},
        {2, "Go Left", &kLongPass, -1, 0,
         Pass(-126,
              {{WR, 1, {{-300, 200}, {-300, 700}}, false},
               {WR, 2, {{300, 200}, {250, 360}}, false},
               {TE, 1, {{81, 140}, {120, 200}}, false}},
              {{WR, 1, -300, 700, 45, 90}, {WR, 2, 250, 360, 40, 90}, {TE, 1, 120, 200, 40, 90}})},
        {2, "Corner Right", &kLongPass, 1, 0,
         Pass(-126,
              {{WR, 2, {{300, 240}, {430, 500}}, false},
               {TE, 1, {{81, 200}, {40, 380}}, false},
               {WR, 1, {{-300, 150}, {-150, 300}}, false}},
              {{WR, 2, 430, 500, 40, 90}, {TE, 1, 40, 380, 40, 90}, {WR, 1, -150, 300, 45, 90}})},
        {2, "PA Boot Left", &kPlayAction, -1, 0,
         PlayAction(HB, 1, {{40, -60}, {60, 360}}, -150, -80,
                    {{TE, 1, {{40, 40}, {-200, 120}}, false},
                     {WR, 1, {{-300, 250}, {-250, 400}}, false},
                     {FB, 1, {{-100, -20}, {-260, 30}}, false},
                     {WR, 2, {{300, 300}, {100, 500}}, false}},
                    {{TE, 1, -200, 120, 40, 90}, {WR, 1, -250, 400, 40, 90}, {FB, 1, -260, 30, 45, 90}})},

        {3, "Triple Option Right", &kOption, 1, 8, Option(false)},
        {3, "Triple Option Left", &kOption, -1, 2, Option(false)},
        {3, "FB Dive Right", &kShortYardage, 1, 6, fbDive},
        {3, "QB Keep Left", &kOption, -1, 3, Plain(QbKeep)},
        {3, "Counter Option Right", &kOption, 1, 8, Option(true)},
        {3, "PA Deep Right", &kPlayAction, 1, 0,
         PlayAction(FB, 1, {{27, -30}, {27, 300}}, 0, -126,
                    {{TE, 1, {{81, 200}, {120, 560}}, false},
                     {WR, 1, {{-300, 250}, {-160, 520}}, false},
                     {HB, 2, {{200, -40}, {300, 300}}, false}},
                    {{TE, 1, 120, 560, 40, 90}, {WR, 1, -160, 520, 40, 90}, {HB, 2, 300, 300, 45, 90}})},

        {4, "Slant Right", &kShortPass, 1, 0,
         Pass(-100,
              {{WR, 2, {{300, 27}, {210, 90}}, false},
               {TE, 1, {{81, 60}, {60, 120}}, false},
               {WR, 3, {{-180, 120}, {-180, 300}}, false},
               {WR, 1, {{-300, 27}, {-210, 90}}, false}},
              {{WR, 2, 210, 60, 12, 40}, {TE, 1, 60, 120, 15, 60}, {WR, 3, -180, 300, 25, 80}}, true)},
        {4, "Hitch Left", &kShortPass, -1, 0,
         Pass(-100,
              {{WR, 1, {{-300, 100}, {-290, 90}}, true},
               {WR, 3, {{-180, 100}, {-170, 90}}, true},
               {WR, 2, {{300, 100}, {290, 90}}, true},
               {TE, 1, {{81, 80}, {100, 90}}, true}},
              {{WR, 1, -290, 90, 12, 45}, {WR, 3, -170, 90, 15, 55}, {WR, 2, 290, 90, 20, 70}}, true)},
        {4, "Curl Flat Right", &kMediumPass, 1, 0,
         Pass(-100,
              {{WR, 2, {{300, 216}, {280, 190}}, true},
               {TE, 1, {{81, 20}, {200, 40}}, false},
               {WR, 3, {{-180, 200}, {-100, 260}}, false},
               {WR, 1, {{-300, 300}, {-300, 500}}, false}},
              {{WR, 2, 280, 190, 25, 60}, {TE, 1, 200, 40, 20, 70}, {WR, 3, -100, 260, 30, 80}}, true)},
        {4, "Verticals", &kLongPass, 1, 0,
         Pass(-100,
              {{WR, 1, {{-300, 150}, {-300, 700}}, false},
               {WR, 2, {{300, 150}, {300, 700}}, false},
               {WR, 3, {{-180, 150}, {-180, 700}}, false},
               {TE, 1, {{81, 150}, {81, 700}}, false}},
              {{WR, 3, -180, 650, 40, 90}, {WR, 1, -300, 700, 40, 90}, {WR, 2, 300, 700, 45, 90}}, true)},
        {4, "Post Dig Left", &kMediumPass, -1, 0,
         Pass(-100,
              {{WR, 3, {{-180, 216}, {60, 216}}, false},
               {WR, 1, {{-300, 240}, {-150, 480}}, false},
               {WR, 2, {{300, 150}, {300, 400}}, false},
               {TE, 1, {{81, 120}, {20, 150}}, false}},
              {{WR, 3, 0, 216, 30, 70}, {WR, 1, -150, 480, 35, 90}, {TE, 1, 20, 150, 30, 90}}, true)},
        {4, "Draw", &kDraw, 1, 5, [](Play& p, int d) { Draw(p, d, true, false); }},
        {4, "Screen Left", &kScreen, -1, 0, Screen(true)},
        {4, "QB Draw", &kDraw, 1, 5, [](Play& p, int d) { Draw(p, d, true, true); }},

        {5, "QB Sneak", &kShortYardage, 1, 5, Plain(Sneak)},
        {5, "FB Dive Right", &kShortYardage, 1, 6, fbDive},
        {5, "Power Right", &kShortYardage, 1, 7, power},
        {5, "Power Left", &kShortYardage, -1, 3, power},
        {5, "PA TE Flat Right", &kPlayAction, 1, 0,
         PlayAction(HB, 1, {{27, -60}, {27, 120}}, 60, -60,
                    {{TE, 1, {{100, 20}, {150, 20}}, false}, {HB, 2, {{120, 60}, {120, 120}}, false}},
                    {{TE, 1, 150, 20, 30, 70}, {HB, 2, 120, 120, 30, 80}})},

        {6, "Punt", &kPunt, 1, 0, Plain(Punt), true},
        {7, "Field Goal", &kFieldGoal, 1, 0, [](Play& p, int) { PlaceKick(p, BRENNIC_CMD_FIELD_GOAL); }, true},
        {7, "PAT", &kTryKick, 1, 0, [](Play& p, int) { PlaceKick(p, BRENNIC_CMD_TRY_KICK); }, true},
        {8, "Kickoff Deep", &kKickoffDeep, 1, 0, [](Play& p, int) { Kickoff(p, BRENNIC_KICKOFF_DEEP); }, true},
        {8, "Squib Kick", &kShortKick, 1, 0, [](Play& p, int) { Kickoff(p, BRENNIC_KICKOFF_SQUIB); }, true},
        {9, "Onside Kick", &kShortKick, 1, 0, Plain(Onside), true},
    };
    return plays;
}

// All defensive plays use dir 1 and attack 0; the defensive recipes ignore dir.
std::vector<PlayDef> DefencePlays()
{
    // Cover, Man Free and Blitz are reused across formations, with linebacker count and the
    // presence of a third corner decided inside the recipe.
    return {
        {10, "Base", &kBaseRunD, 1, 0, Plain(BaseRun)},
        {10, "Run Blitz", &kRunBlitz, 1, 0, Plain(RunBlitz)},
        {10, "Cover 2", &kZoneD, 1, 0, [](Play& p, int) { Cover(p, 2); }},
        {10, "Cover 3", &kZoneD, 1, 0, [](Play& p, int) { Cover(p, 3); }},
        {10, "Man Free", &kManBlitz, 1, 0, [](Play& p, int) { ManFree(p, false); }},
        {10, "LB Blitz", &kManBlitz, 1, 0, [](Play& p, int) { ManFree(p, true); }},
        {11, "Base", &kBaseRunD, 1, 0, Plain(BaseRun)},
        {11, "Stunt", &kRunBlitz, 1, 0, Plain(Stunt)},
        {11, "Cover 3", &kZoneD, 1, 0, [](Play& p, int) { Cover(p, 3); }},
        {12, "Cover 2", &kNickel, 1, 0, [](Play& p, int) { Cover(p, 2); }},
        {12, "Man", &kNickel, 1, 0, [](Play& p, int) { ManFree(p, false); }},
        {12, "Blitz", &kNickel, 1, 0, [](Play& p, int) { ManFree(p, true); }},
        {13, "Quarters", &kDime, 1, 0, Plain(Quarters)},
        {13, "Prevent", &kPrevent, 1, 0, Plain(Prevent)},
        {14, "Goal Line Man", &kGoalLineD, 1, 0, [](Play& p, int) { GoalLineDefence(p, false); }},
        {14, "Goal Line Blitz", &kGoalLineD, 1, 0, [](Play& p, int) { GoalLineDefence(p, true); }},
        {15, "Punt Return", &kPuntReturn, 1, 0, Plain(PuntReturn), true},
        {15, "FG Block", &kFgBlock, 1, 0, Plain(FieldGoalBlock), true},
        {16, "Kick Return", &kKickReturn, 1, 0, Plain(KickReturn), true},
        {17, "Hands Team", &kHands, 1, 0, Plain(HandsTeam), true},
    };
}

// ---- The books ----------------------------------------------------------------------------

struct BookDef {
    // Joined onto the directory to give the path passed to NewPlaybook.
    const char* file;
    const char* name;    // the display name of the catalogue
    int favoured;        // formation whose plays weigh half again as much, 0 none
    int leftOut;         // formation whose plays the book leaves out, 0 none
};

// Triple Option favours Wishbone (3) and leaves out Shotgun (4); Spread Air does the reverse. The
// first book keeps everything at plain weight.
const BookDef kBooks[] = {
    {"Korvenda.PBK", "Korvenda Pro Set", 0, 0},
    {"OPTION.PBK", "Triple Option", 3, 4},
    {"SPREAD.PBK", "Spread Air", 4, 3},
};

// Packs the first-down weight into the top byte down to the fourth-down weight in the lowest. A
// favoured play is scaled by 3/2, truncated and capped at 255, so kInsideRun favoured gives 60,
// 60, 37, 0, or 0x3C3C2500.
uint32_t Weight(const Family& f, bool favoured)
{
    uint32_t w = 0;
    for (int down = 0; down < 4; ++down) {
        uint32_t v = f.weight[down];
        if (favoured)
            v = std::min<uint32_t>(255, v * 3 / 2);
        // Shift 24 for first down, 16, 8, then 0 for fourth.
        w |= v << (24 - 8 * down);
    }
    return w;
}

// Runs the recipe on a fresh Play and returns the header followed by the body in one buffer. ok is
// false if any player lookup failed, in which case the bytes still come back but must not be
// saved.
std::vector<BYTE> Build(const PlayDef& def, bool favoured, bool& ok)
{
    Play play(Form(def.form));
    def.recipe(play, def.dir);
    // Read before Body(), since Body() never touches failed_.
    ok = !play.Failed();
    const std::vector<BYTE> body = play.Body();

    t_playdef head{};
    head.nStructSize = sizeof(t_playdef);
    // nPlaySize counts only the body after the header, narrowed to int16_t.
    head.nPlaySize = int16_t(body.size());
    // For example "I-Form Dive Right", while an alone play such as "Punt" keeps its name.
    const std::string name = def.alone ? def.name : std::string(Form(def.form).name) + " " + def.name;
    // snprintf truncates the name to the field and always terminates it.
    std::snprintf(head.szPlayName, sizeof head.szPlayName, "%s", name.c_str());
    head.dwGoalYardage = def.family->aim;
    head.dwWeight = Weight(*def.family, favoured);
    head.dwFieldPosition = def.family->zones;
    head.bPlayType = def.family->type;
    head.bPrimaryCarrier = uint8_t(play.Carrier());
    head.bHashMarks = def.family->hash;
    head.bFormation = uint8_t(def.form);
    head.bPointOfAttack = uint8_t(def.attack);

    // The header is copied first and the body straight after it, with no padding between.
    std::vector<BYTE> block(sizeof head + body.size());
    std::memcpy(block.data(), &head, sizeof head);
    std::memcpy(block.data() + sizeof head, body.data(), body.size());
    return block;
}

// The start records carry the same pos, ord, x and y that each play copies, with a command count
// of 0.
_FORMATION FormationRecord(const FormDef& f)
{
    _FORMATION form{};
    form.bId = f.id;
    form.bSide = f.side;
    std::snprintf(form.szName, sizeof form.szName, "%s", f.name);
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        const Slot& s = f.slots[size_t(i)];
        // The 0 in the last field is the command count, since a formation carries no commands.
        form.pc[i] = PLAYER_CONTROL_TAG{int16_t(s.pos), int16_t(s.ord), int16_t(s.x), int16_t(s.y), 0};
    }
    return form;
}

// Saves every formation, then every play, each side in turn. A failure stops further work but
// still closes the book and returns false.
bool WriteBook(const std::string& dir, const BookDef& book)
{
    // dir is "." from PlaybookStep, so the path is relative to the current directory.
    const std::string path = dir + "/" + book.file;
    PBK_REF* ref = NewPlaybook(path.c_str(), book.name);
    if (!ref) {
        std::fprintf(stderr, "datagen: cannot create %s\n", path.c_str());
        return false;
    }
    // The loops below check ok. A failed formation does not stop the rest of its side, but it
    // stops the next side and every play.
    bool ok = true;
    // Formations first (offence, then defence), then the offensive and the
    // defensive plays.
    for (int side = 0; side < 2 && ok; ++side) {
        for (const FormDef& f : kForms) {
            // A book's left-out formation is dropped from the formations and from the play lists
            // alike.
            if (f.side != side || f.id == book.leftOut)
                continue;
            _FORMATION form = FormationRecord(f);
            // The side index is passed to the library as offence 0 or defence 1.
            if (SaveFormation(ref, nullptr, side, &form) < 0) {
                std::fprintf(stderr, "datagen: %s: formation %s not saved\n", book.file, f.name);
                ok = false;
            }
        }
    }
    // Both lists are rebuilt for each book; the only difference between books is in which
    // formation is skipped and which is favoured.
    const std::vector<PlayDef> lists[2] = {OffencePlays(), DefencePlays()};
    for (int side = 0; side < 2 && ok; ++side) {
        for (const PlayDef& def : lists[side]) {
            if (def.form == book.leftOut)
                continue;
            bool built = true;
            // The play's bytes are rebuilt per book, since weight depends on whether the formation
            // is favoured.
            std::vector<BYTE> block = Build(def, def.form == book.favoured, built);
            auto* play = reinterpret_cast<t_playdef*>(block.data());
            // Each play must pass the library's own ValidatePlay before SavePlay. The first play
            // that fails to build, validate or save ends this book's play loop.
            if (!built || ValidatePlay(play, uint32_t(block.size())) != PBK_OK ||
                SavePlay(ref, nullptr, side, play) < 0) {
                std::fprintf(stderr, "datagen: %s: play %s not saved\n", book.file, play->szPlayName);
                ok = false;
                break;
            }
        }
    }
    // Reached on every path after a successful NewPlaybook.
    ClosePlaybook(ref);
    return ok;
}

// The step's directory argument is ignored in favour of ".".
bool PlaybookStep(const std::string&)
{
    // The steps run inside the data directory.
    return WritePlaybooks(".");
}

}  // namespace

// Books are written in kBooks order; a failure leaves the books written before it in place and
// skips the rest.
bool WritePlaybooks(const std::string& dir)
{
    for (const BookDef& book : kBooks)
        if (!WriteBook(dir, book))
            return false;
    return true;
}

}  // namespace datagen

// Registers this file's work as the step named "playbooks".
DATAGEN_STEP(playbooks, datagen::PlaybookStep);
