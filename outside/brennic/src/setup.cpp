// The snap: what each side's play means against the other's, who snaps,
// who kicks, whom each selector names, and the first tick of the play.
#include <algorithm>

#include "game.h"

namespace brennic {
namespace {

// A small stable sort for lists of at most eleven players.
template <typename Less>
void SortBy(int* v, int n, Less less)
{
    // Insertion sort: an element moves left only while it is strictly less than its neighbour, so
    // equal elements keep their order.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

// Returns the gid of the first player, in index order, whose list holds code, or kNone; later
// owners are ignored.
int OwnerOf(const Game& g, int slot, int code)
{
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& a = g.actors[Gid(slot, i)];
        for (int k = 0; k < a.ncmd; ++k)
            if (a.cmd[k].code == code) return a.gid;
    }
    return kNone;
}

// Points into the actor's own array at the first match, or returns nullptr.
const PlayCmd* FindCmd(const Actor& a, int code)
{
    for (int k = 0; k < a.ncmd; ++k)
        if (a.cmd[k].code == code) return &a.cmd[k];
    return nullptr;
}

// Only a strictly smaller distance replaces the best, so ties go to the lower index.
int NearestTo(const Game& g, int slot, double x, double y, int exclude = kNone)
{
    int best = kNone;
    double bd = 1e18;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& a = g.actors[Gid(slot, i)];
        if (a.gid == exclude) continue;
        double d = Dist(a.x, a.y, x, y);
        if (d < bd) {
            bd = d;
            best = a.gid;
        }
    }
    return best;
}

// Keeps at most kMaxCmds of the new commands and rewinds ip to the first one.
void ReplaceCommands(Actor& a, std::initializer_list<PlayCmd> cmds)
{
    a.ncmd = 0;
    for (const PlayCmd& c : cmds)
        if (a.ncmd < kMaxCmds) a.cmd[a.ncmd++] = c;
    a.ip = 0;
}

// Slot 1's special-teams assignments met a run or pass.
void AdaptSpecialTeamsDefence(Game& g)
{
    // Each slot 1 command is rewritten in place: returners take a deep-middle zone, kick blockers
    // become speed rushers and walls become pursuit. Other commands are kept.
    for (int i = 0; i < kPlayers; ++i) {
        Actor& a = g.actors[Gid(1, i)];
        for (int k = 0; k < a.ncmd; ++k) {
            PlayCmd& c = a.cmd[k];
            if (c.code == BRENNIC_CMD_RETURN) {
                // Deep middle.
                c = PlayCmd{BRENNIC_CMD_ZONE, 0, -120, 240, 120, 720};
            } else if (c.code == BRENNIC_CMD_BLOCK_KICK) {
                c.code = BRENNIC_CMD_RUSH;
                c.sub = BRENNIC_RUSH_SPEED;
            } else if (c.code == BRENNIC_CMD_WALL) {
                c = PlayCmd{BRENNIC_CMD_PURSUE, 0, 0, 0, 0, 0};
            }
        }
    }
}

void SetUpPuntReturner(Game& g)
{
    // Without a named returner, the slot 1 player with the largest startY (the first one on ties)
    // gets a lone RETURN command.
    int ret = OwnerOf(g, 1, BRENNIC_CMD_RETURN);
    if (ret == kNone) {
        double deepest = -1e18;
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& a = g.actors[Gid(1, i)];
            if (a.startY > deepest) {
                deepest = a.startY;
                ret = a.gid;
            }
        }
        Actor& r = g.actors[ret];
        ReplaceCommands(r, {PlayCmd{BRENNIC_CMD_RETURN, 0, 0, 0, 0, 0}});
    }
    g.ps.returner[0] = ret;
    g.ps.returner[1] = kNone;
    // The returner drops to 40 yards beyond the line, or stays when deeper.
    Actor& r = g.actors[ret];
    // Target depth is the line plus 1440, capped at 2100, and it never moves him shallower. With
    // spotY 500, a returner at 1700 goes to 1940; with spotY 800, the cap gives 2100.
    r.startY = std::max(r.startY, std::min(g.ps.spotY + 1440.0, 2100.0));
}

void SetUpKickReturners(Game& g)
{
    // Names up to two returners in index order; entries not filled here keep their previous value.
    int n = 0;
    for (int i = 0; i < kPlayers && n < 2; ++i) {
        const Actor& a = g.actors[Gid(1, i)];
        if (FindCmd(a, BRENNIC_CMD_RETURN)) g.ps.returner[n++] = a.gid;
    }
}

// Which record snaps, who receives, and how.
void SetUpSnap(Game& g)
{
    PlayState& ps = g.ps;
    // A written snap names its receiver by index in d1 and its style in sub.
    int snapper = OwnerOf(g, 0, BRENNIC_CMD_SNAP);
    int receiver = kNone;
    int style = BRENNIC_SNAP_HAND;
    if (snapper != kNone) {
        const PlayCmd* c = FindCmd(g.actors[snapper], BRENNIC_CMD_SNAP);
        receiver = Gid(0, c->d1);
        style = ClampInt(c->sub, 0, 2);
    } else {
        // No snap written: the line player nearest the ball.
        double bd = 1e18;
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& a = g.actors[Gid(0, i)];
            // Taking 1000 off the centre's distance makes him the snapper unless another player is
            // more than 1000 units nearer.
            double d = Dist(a.x, a.y, ps.spotX, ps.spotY) - (a.position == BRENNIC_POS_C ? 1000 : 0);
            if (d < bd) {
                bd = d;
                snapper = a.gid;
            }
        }
    }
    if (ps.playClass == BRENNIC_PLAYCLASS_KICK) {
        // A punter takes the snap himself. For a place kick the holder is the HOLD owner, else the
        // snap's named receiver unless he is the kicker, else the non-kicker nearest a point 252
        // behind the spot. The snap then goes to the holder.
        if (ps.kickCode == BRENNIC_CMD_PUNT) {
            receiver = ps.kicker;
        } else {
            int holder = OwnerOf(g, 0, BRENNIC_CMD_HOLD);
            if (holder == kNone && receiver != kNone && receiver != ps.kicker) holder = receiver;
            if (holder == kNone || holder == ps.kicker)
                holder = NearestTo(g, 0, ps.spotX, ps.spotY - 252.0, ps.kicker);
            ps.holder = holder;
            receiver = holder;
        }
    }
    // With no receiver, or with the snapper as receiver, fall back to the engine's ball handler,
    // else to the player nearest a point 48 behind the spot other than the snapper.
    if (receiver == kNone || receiver == snapper) {
        const EnginePlayer* h = g.st().pBallHandler;
        receiver = h ? Gid(0, h->nIndex) : kNone;
        if (receiver == kNone || receiver == snapper) receiver = NearestTo(g, 0, ps.spotX, ps.spotY - 48.0, snapper);
    }
    const Actor& s = g.actors[snapper];
    const Actor& r = g.actors[receiver];
    // Field units are twice play units, so this is depth in play units, positive when the receiver
    // is behind the snapper: a snapper at y 600 and a receiver at 500 give 50.
    double depthUnits = (s.y - r.y) / 2.0;
    // A hand snap stands only within kSnapHandMaxDepth behind and 24 field units sideways;
    // otherwise it becomes long beyond kLongSnapMinDepth, else shotgun.
    if (style == BRENNIC_SNAP_HAND && !(depthUnits >= 0 && depthUnits <= kSnapHandMaxDepth &&
                                        std::abs(s.x - r.x) <= 24.0))
        style = depthUnits > kLongSnapMinDepth ? BRENNIC_SNAP_LONG : BRENNIC_SNAP_SHOTGUN;
    // On kicks, a hand snap deeper than 40 is still made long.
    if (ps.playClass == BRENNIC_PLAYCLASS_KICK && style == BRENNIC_SNAP_HAND && depthUnits > 40)
        style = BRENNIC_SNAP_LONG;
    ps.snapper = snapper;
    ps.snapReceiver = receiver;
    ps.snapStyle = style;
    g.st().pBallHandler = g.actors[receiver].pub;
}

void AddCmd(Actor& a, int code, int sub, int d1, int d2, int d3, int d4)
{
    if (a.ncmd < kMaxCmds) a.cmd[a.ncmd++] = PlayCmd{code, sub, d1, d2, d3, d4};
}

// The record a run hands to when the play names nobody: the first HB, else FB.
int DefaultRunner(const Game& g)
{
    // Every HB is tried before any FB, and the snap receiver is skipped.
    for (int grp : {BRENNIC_POS_HB, BRENNIC_POS_FB})
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& a = g.actors[Gid(0, i)];
            if (a.position == grp && a.gid != g.ps.snapReceiver) return a.gid;
        }
    return kNone;
}

// Empty lists get the assignments of their position group.
void FillDefaults(Game& g)
{
    PlayState& ps = g.ps;
    const bool run = ps.playClass == BRENNIC_PLAYCLASS_RUN, pass = ps.playClass == BRENNIC_PLAYCLASS_PASS;
    const int runner = run ? DefaultRunner(g) : kNone;
    const Actor* q = ps.snapReceiver == kNone ? nullptr : &g.actors[ps.snapReceiver];
    const bool qbHasActions = q && std::any_of(q->cmd, q->cmd + q->ncmd, [](const PlayCmd& c) {
        return c.code == BRENNIC_CMD_HANDOFF || c.code == BRENNIC_CMD_PITCH || c.code == BRENNIC_CMD_KEEP ||
               c.code == BRENNIC_CMD_OPTION || c.code == BRENNIC_CMD_KNEEL || c.code == BRENNIC_CMD_PASS;
    });
    for (int i = 0; i < kPlayers; ++i) {
        Actor& a = g.actors[Gid(0, i)];
        const PlayRecord& r = g.slot[0].play.rec[i];
        // Only empty lists are filled; the snap receiver and every slot 0 player at a free kick
        // get nothing.
        if (a.ncmd > 0 || a.gid == ps.snapReceiver || ps.context == BRENNIC_CONTEXT_FREE_KICK) continue;
        // Default spots stay at least 6 units behind the line, so an initY of 10 becomes -6.
        const int x = r.initX, y = std::min(r.initY, -6);
        switch (a.position) {
        case BRENNIC_POS_QB:
        case BRENNIC_POS_K:
        case BRENNIC_POS_P:
            break;
        case BRENNIC_POS_HB:
        case BRENNIC_POS_FB:
            // When the quarterback has no ball action, the runner gets two carry points: 40 behind
            // the line at his x, then 300 beyond it.
            if (run && a.gid == runner && !qbHasActions) {
                AddCmd(a, BRENNIC_CMD_CARRY_PATH, 0, x, -40, 0, 0);
                AddCmd(a, BRENNIC_CMD_CARRY_PATH, 0, x, 300, 0, 0);
            } else if (run && runner != kNone) {
                AddCmd(a, BRENNIC_CMD_LEAD, 0, g.actors[runner].index, BRENNIC_DEFAULT_LEAD_DISTANCE, 0, 0);
            } else if (pass) {
                // On passes a back pass-sets, then runs a flat of 150 toward positive x when x is
                // 0 or more; its d3 of 5 becomes his read order.
                AddCmd(a, BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_PASS_SET, x, y, 0, BRENNIC_DEFAULT_BACK_PASS_SET_TICKS);
                AddCmd(a, BRENNIC_CMD_ROUTE, 0, x >= 0 ? 150 : -150, BRENNIC_DEFAULT_FLAT_DEPTH, 5, BRENNIC_ROUTE_SIT);
            } else {
                AddCmd(a, BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_PASS_SET, x, y, 0, 45);
            }
            break;
        case BRENNIC_POS_WR:
            // Receivers run a 600-deep go on passes, block by area at a point 150 beyond their
            // spot on runs, and get nothing on kicks.
            if (pass) AddCmd(a, BRENNIC_CMD_ROUTE, 0, x, 600, BRENNIC_DEFAULT_GO_READ, BRENNIC_ROUTE_KEEP_RUNNING);
            else if (run) AddCmd(a, BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, x, y + 150, -1, 0);
            break;
        case BRENNIC_POS_TE:
            if (pass) {
                AddCmd(a, BRENNIC_CMD_ROUTE, 0, x, BRENNIC_DEFAULT_HOOK_DEPTH, BRENNIC_DEFAULT_HOOK_READ, BRENNIC_ROUTE_SIT);
                break;
            }
            [[fallthrough]];
        default:
            // Line defaults: on runs, block by area at 30 ahead; on passes, pass-set at the
            // default depth; on kicks, pass-set, and on punts hold 45 and then cover a lane.
            if (run) AddCmd(a, BRENNIC_CMD_BLOCK_MAN, BRENNIC_SEL_AREA, x, 30, -1, 0);
            else if (pass) AddCmd(a, BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_PASS_SET, x, y + BRENNIC_DEFAULT_PASS_SET_DEPTH, 0, 0);
            else {
                AddCmd(a, BRENNIC_CMD_BLOCK_AREA, BRENNIC_BLOCK_PASS_SET, x, y, 0, ps.kickCode == BRENNIC_CMD_PUNT ? 45 : 0);
                if (ps.kickCode == BRENNIC_CMD_PUNT) AddCmd(a, BRENNIC_CMD_COVER_LANE, 0, x, 0, 0, 0);
            }
            break;
        }
    }
    if (ps.context == BRENNIC_CONTEXT_FREE_KICK) return;
    for (int i = 0; i < kPlayers; ++i) {
        Actor& a = g.actors[Gid(1, i)];
        const PlayRecord& r = g.slot[1].play.rec[i];
        if (a.ncmd > 0) continue;
        const int x = r.initX, y = std::max(r.initY, 6);
        int grp = a.position;
        // A position code below DT is classed by depth: up to 30 is a tackle, up to 120 a
        // linebacker, and deeper a safety.
        if (grp < BRENNIC_POS_DT) grp = y <= 30 ? BRENNIC_POS_DT : (y <= 120 ? BRENNIC_POS_LB : BRENNIC_POS_S);
        switch (grp) {
        case BRENNIC_POS_DT:
        case BRENNIC_POS_DE:
            AddCmd(a, BRENNIC_CMD_RUSH, 0, x, -20, 0, 0);
            break;
        case BRENNIC_POS_LB:
            // Linebackers read run first, then take a zone 240 wide around x.
            AddCmd(a, BRENNIC_CMD_READ, BRENNIC_READ_RUN_FIRST, x, y, 0, 0);
            AddCmd(a, BRENNIC_CMD_ZONE, 0, x - 120, y, x + 120, y + BRENNIC_DEFAULT_LB_ZONE_DEPTH);
            break;
        case BRENNIC_POS_CB:
            // Corners take the first receiver of the alignment list on their side, which is the
            // widest one.
            AddCmd(a, BRENNIC_CMD_MAN, BRENNIC_SEL_ALIGNMENT, x < 0 ? -1 : 1, 1, BRENNIC_DEFAULT_MAN_CUSHION, 0);
            break;
        default: {
            // Safeties and other groups take a zone on their own side; an x of 0 counts with
            // positive x.
            int side = x < 0 ? -1 : 1;
            AddCmd(a, BRENNIC_CMD_ZONE, 0, 0, BRENNIC_DEFAULT_SAFETY_ZONE_Y1, side * BRENNIC_DEFAULT_SAFETY_ZONE_X,
                   BRENNIC_DEFAULT_SAFETY_ZONE_Y2);
            break;
        }
        }
    }
}

// Every ROUTE command counts, with its offsets doubled onto the field; the snap receiver is
// skipped, and if nobody has a route the result is kNone.
int NearestRouteTo(const Game& g, double x, double y)
{
    int best = kNone;
    double bd = 1e18;
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& a = g.actors[Gid(0, i)];
        if (a.gid == g.ps.snapReceiver) continue;
        for (int k = 0; k < a.ncmd; ++k) {
            if (a.cmd[k].code != BRENNIC_CMD_ROUTE) continue;
            double d = Dist(g.ps.spotX + 2.0 * a.cmd[k].d1, g.ps.spotY + 2.0 * a.cmd[k].d2, x, y);
            if (d < bd) {
                bd = d;
                best = a.gid;
            }
        }
    }
    return best;
}

void AddStep(PlayState& ps, int gid, int earliest, int latest)
{
    // kNone, a seventeenth step and a repeated player are ignored, so a player's first step keeps
    // its window. An earliest of 0 or less becomes -1, and a latest of 0 or less becomes the
    // default.
    if (gid == kNone || ps.nprog >= 16) return;
    for (int i = 0; i < ps.nprog; ++i)
        if (ps.progression[i] == gid) return;
    ps.progression[ps.nprog] = gid;
    ps.progWindowStart[ps.nprog] = earliest > 0 ? earliest : -1;
    ps.progWindowEnd[ps.nprog] = latest > 0 ? latest : BRENNIC_DEFAULT_PASS_LATEST;
    ++ps.nprog;
}

void BuildProgression(Game& g)
{
    PlayState& ps = g.ps;
    const Actor& q = g.actors[ps.snapReceiver];
    // Steps come from explicit PASS targets in list order, then read orders 1 to 5, then the
    // remaining eligible players by index. A PASS sub of 0 or more names an index; otherwise the
    // target is the route nearest the aim point.
    for (int k = 0; k < q.ncmd; ++k) {
        const PlayCmd& c = q.cmd[k];
        if (c.code != BRENNIC_CMD_PASS) continue;
        int t = c.sub >= 0 ? Gid(0, c.sub) : NearestRouteTo(g, ps.spotX + 2.0 * c.d1, ps.spotY + 2.0 * c.d2);
        if (t == ps.snapReceiver) continue;
        AddStep(ps, t, c.d3, c.d4);
    }
    for (int order = 1; order <= 5; ++order)
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& a = g.actors[Gid(0, i)];
            if (a.gid != ps.snapReceiver && a.readOrder == order) AddStep(ps, a.gid, 0, 0);
        }
    for (int i = 0; i < kPlayers; ++i) {
        const Actor& a = g.actors[Gid(0, i)];
        if (a.gid != ps.snapReceiver && IsEligible(g, a)) AddStep(ps, a.gid, 0, 0);
    }
}

// The quarterback's ball actions in list order.
void CollectBallActions(Game& g)
{
    PlayState& ps = g.ps;
    ps.nactions = 0;
    ps.nprog = 0;
    if (ps.snapReceiver == kNone) return;
    Actor& q = g.actors[ps.snapReceiver];
    // Read order is the first positive route d3; the loop condition stops at once for slot 1, so
    // only slot 0 is scanned.
    for (Actor& a : g.actors)
        for (int k = 0; k < a.ncmd && a.team == 0; ++k)
            if (a.cmd[k].code == BRENNIC_CMD_ROUTE && a.cmd[k].d3 > 0) {
                a.readOrder = a.cmd[k].d3;
                break;
            }
    bool passAdded = false;
    // Every hand-off, pitch, option, keep and kneel is kept in order, but only one PASS.
    for (int k = 0; k < q.ncmd; ++k) {
        const PlayCmd& c = q.cmd[k];
        switch (c.code) {
        case BRENNIC_CMD_HANDOFF:
        case BRENNIC_CMD_PITCH:
        case BRENNIC_CMD_OPTION:
        case BRENNIC_CMD_KEEP:
        case BRENNIC_CMD_KNEEL:
            ps.actions[ps.nactions++] = BallAction{c.code, c};
            break;
        case BRENNIC_CMD_PASS:
            if (!passAdded) {
                ps.actions[ps.nactions++] = BallAction{c.code, c};
                passAdded = true;
            }
            break;
        default:
            break;
        }
    }
    // A run with nothing written hands off to the default runner, or becomes a keep when there is
    // none.
    if (ps.nactions == 0 && ps.playClass == BRENNIC_PLAYCLASS_RUN) {
        int r = DefaultRunner(g);
        PlayCmd c{BRENNIC_CMD_HANDOFF, 0, r == kNone ? 0 : g.actors[r].index, 0, 0, 0};
        ps.actions[ps.nactions++] = BallAction{r == kNone ? BRENNIC_CMD_KEEP : BRENNIC_CMD_HANDOFF, c};
    } else if (ps.nactions == 0 && ps.playClass == BRENNIC_PLAYCLASS_PASS) {
        const PlayRecord& r = g.slot[0].play.rec[q.index];
        AddCmd(q, BRENNIC_CMD_DROP, 0, r.initX, std::min(r.initY, -6) + BRENNIC_DEFAULT_QB_DROP, 0, 0);
        ps.actions[ps.nactions++] = BallAction{BRENNIC_CMD_PASS, PlayCmd{BRENNIC_CMD_PASS, -1, 0, 0, 0, 0}};
    }
    // The second test covers that synthetic pass, which never sets passAdded.
    if (passAdded || (ps.nactions > 0 && ps.actions[ps.nactions - 1].code == BRENNIC_CMD_PASS)) {
        ps.passer = ps.snapReceiver;
        BuildProgression(g);
    }
}

}  // namespace

int ResolveSelector(Game& g, const Actor& a, int kind, int s1, int s2, bool forBlock)
{
    constexpr double kHeadUp = 12.0;
    const int opp = 1 - a.team;
    switch (kind) {
    case BRENNIC_SEL_POSITION: {
        // POSITION takes the opponent of group s1 whose ordinal is nearest s2 (read as at least
        // 1), with ties going to the lower index. If there is none, it falls back to the first
        // alignment target on the actor's side.
        int best = kNone, bestDiff = 1 << 30;
        for (int i = 0; i < kPlayers; ++i) {
            const Actor& o = g.actors[Gid(opp, i)];
            if (o.position != s1) continue;
            int diff = std::abs(o.ordinal - std::max(1, s2));
            if (diff < bestDiff) {
                bestDiff = diff;
                best = o.gid;
            }
        }
        if (best != kNone) return best;
        return ResolveSelector(g, a, BRENNIC_SEL_ALIGNMENT, a.startX < g.ps.spotX ? -1 : 1, 1, forBlock);
    }
    case BRENNIC_SEL_ALIGNMENT: {
        int side = s1 < 0 ? -1 : 1;
        int n = std::max(1, s2);
        int list[kPlayers];
        int cnt = 0;
        // For coverage: slot 0's eligible players strictly on that side, excluding the snap
        // receiver, widest first, ties by gid. A player exactly over the ball is on neither side.
        if (!forBlock) {
            // Eligible receivers of slot 0 on that side, from the sideline inward.
            for (int i = 0; i < kPlayers; ++i) {
                const Actor& o = g.actors[Gid(0, i)];
                if (!IsEligible(g, o) || o.gid == g.ps.snapReceiver) continue;
                double rel = o.startX - g.ps.spotX;
                if ((side < 0 && rel < 0) || (side > 0 && rel > 0)) list[cnt++] = o.gid;
            }
            SortBy(list, cnt, [&](int p, int q) {
                double xp = std::abs(g.actors[p].startX - g.ps.spotX), xq = std::abs(g.actors[q].startX - g.ps.spotX);
                return xp != xq ? xp > xq : p < q;
            });
        } else {
            // Slot 1 players on that side near the line, from the centre out;
            // then the linebackers.
            int deep[kPlayers];
            int nd = 0;
            // Players over the ball count on both sides. The front list holds depths up to 108,
            // and the second list holds those from 108 to 288, appended after sorting.
            for (int i = 0; i < kPlayers; ++i) {
                const Actor& o = g.actors[Gid(1, i)];
                double rel = o.startX - g.ps.spotX;
                if (!((side < 0 && rel <= 0) || (side > 0 && rel >= 0))) continue;
                double depth = o.startY - g.ps.spotY;
                // A lineman head-up on the ball is the centre's man: counted on
                // both sides he drew both guards and freed an end.
                if (depth <= 108 && std::abs(rel) > kHeadUp) list[cnt++] = o.gid;
                else if (depth > 108 && depth <= 288) deep[nd++] = o.gid;
            }
            auto byCentre = [&](int p, int q) {
                double xp = std::abs(g.actors[p].startX - g.ps.spotX), xq = std::abs(g.actors[q].startX - g.ps.spotX);
                return xp != xq ? xp < xq : p < q;
            };
            SortBy(list, cnt, byCentre);
            SortBy(deep, nd, byCentre);
            for (int k = 0; k < nd && cnt < kPlayers; ++k) list[cnt++] = deep[k];
        }
        if (cnt == 0) return kNone;
        // An n past the end gives the last entry: n 5 with three players returns list[2].
        return list[std::min(n, cnt) - 1];
    }
    case BRENNIC_SEL_AREA: {
        // Area offsets are doubled onto the field.
        double x = g.ps.spotX + 2.0 * s1, y = g.ps.spotY + 2.0 * s2;
        return NearestTo(g, opp, x, y);
    }
    case BRENNIC_SEL_BALL:
        return g.ps.snapReceiver;
    default:
        return kNone;
    }
}

bool IsEligible(const Game& g, const Actor& a)
{
    if (a.team != 0) return false;
    switch (a.position) {
    case BRENNIC_POS_TE:
    case BRENNIC_POS_HB:
    case BRENNIC_POS_FB:
    case BRENNIC_POS_WR:
    case BRENNIC_POS_QB:
        return a.gid != g.ps.passer;
    case BRENNIC_POS_GENERIC:
        // A generic player is ineligible only when within 24 units behind the line and 100
        // sideways of the ball: 10 behind and 50 wide fails, while 30 behind passes.
        return !(a.startY >= g.ps.spotY - 24 && std::abs(a.startX - g.ps.spotX) < 100);
    default:
        return false;
    }
}

void StartLive(Game& g)
{
    GameEngineState& s = g.st();
    PlayState& ps = g.ps;
    s.nEnginePhase = ENGINE_PHASE_LIVE;
    s.bSnap = 1;
    g.ball.bInPlay = 1;
    ps.live = true;
    ps.tick = 0;
    g.liveTicks = 0;

    int kickOwner = kNone;
    ps.kickCode = KickCode(g.slot[0].play, &kickOwner);
    ps.kicker = kickOwner == kNone ? kNone : Gid(0, kickOwner);
    // A kick outranks a pass, and a pass outranks a run.
    if (ps.kickCode >= 0) ps.playClass = BRENNIC_PLAYCLASS_KICK;
    else if (PlayHolds(g.slot[0].play, BRENNIC_CMD_PASS)) ps.playClass = BRENNIC_PLAYCLASS_PASS;
    else ps.playClass = BRENNIC_PLAYCLASS_RUN;

    // A kick in slot 0's play means what the context makes of it.
    if (ps.playClass == BRENNIC_PLAYCLASS_KICK) {
        // A free kick is a kickoff unless it is onside, a try is always a try kick, and a kickoff
        // or onside kick at scrimmage becomes a punt.
        if (ps.context == BRENNIC_CONTEXT_FREE_KICK) {
            if (ps.kickCode != BRENNIC_CMD_ONSIDE) ps.kickCode = BRENNIC_CMD_KICKOFF;
        } else if (ps.context == BRENNIC_CONTEXT_TRY) {
            ps.kickCode = BRENNIC_CMD_TRY_KICK;
        } else if (ps.kickCode == BRENNIC_CMD_KICKOFF || ps.kickCode == BRENNIC_CMD_ONSIDE) {
            ps.kickCode = BRENNIC_CMD_PUNT;
        }
    }
    // Neither side knows the other's call until now.
    if (ps.context != BRENNIC_CONTEXT_FREE_KICK) {
        // This needs the final class and kick code, so it runs after the mapping above.
        if (ps.playClass != BRENNIC_PLAYCLASS_KICK) AdaptSpecialTeamsDefence(g);
        else if (ps.kickCode == BRENNIC_CMD_PUNT) SetUpPuntReturner(g);
    } else {
        SetUpKickReturners(g);
    }

    for (Actor& a : g.actors) {
        a.ip = 0;
        a.cmdTicks = 0;
        a.legIp = 0;
        a.state = ST_COMMAND;
        a.reactTimer = -1;
        a.role = ROLE_NONE;
        // Carry paths are kept apart: a runner follows them once he has the ball.
        a.npath = 0;
        for (int k = 0; k < a.ncmd; ++k)
            if (a.cmd[k].code == BRENNIC_CMD_CARRY_PATH && a.npath < kMaxCmds) {
                // Carry points are doubled onto the field and clamped to x within 950 and y within
                // 2150.
                a.pathX[a.npath] = Clamp(ps.spotX + 2.0 * a.cmd[k].d1, -950, 950);
                a.pathY[a.npath] = Clamp(ps.spotY + 2.0 * a.cmd[k].d2, -2150, 2150);
                ++a.npath;
            }
        a.pathIp = 0;
    }

    if (ps.context == BRENNIC_CONTEXT_FREE_KICK) {
        if (ps.kicker == kNone) ps.kicker = s.pBallHandler ? Gid(0, s.pBallHandler->nIndex) : Gid(0, 0);
        const Actor& k = g.actors[ps.kicker];
        const PlayCmd* c = nullptr;
        for (int i = 0; i < k.ncmd && !c; ++i)
            if (k.cmd[i].code >= BRENNIC_CMD_KICKOFF && k.cmd[i].code <= BRENNIC_CMD_TRY_KICK) c = &k.cmd[i];
        ps.onside = ps.kickCode == BRENNIC_CMD_ONSIDE;
        // Kickoff kind comes from d3, clamped to 0..2, only for a KICKOFF command; otherwise it is
        // deep.
        ps.kickoffKind = (c && c->code == BRENNIC_CMD_KICKOFF) ? ClampInt(c->d3, 0, 2) : BRENNIC_KICKOFF_DEEP;
        ps.aimX = ps.spotX + 2.0 * (c ? c->d1 : 0);
        // Without a kick command, the aim is 2340 field units past the spot in y.
        ps.aimY = ps.spotY + 2.0 * (c ? c->d2 : 1170);
        // The approach: 30 to 45 ticks from where he stands.
        ps.approach = ClampInt(static_cast<int>(Dist(k.x, k.y, ps.spotX, ps.spotY) / 8.0), 30, 45);
        ps.kickAt = ps.approach;
        s.pBallHandler = g.actors[ps.kicker].pub;
        g.actors[ps.kicker].role = ROLE_KICKER;
    } else {
        // This must come first, because FillDefaults and CollectBallActions read snapper and
        // snapReceiver.
        SetUpSnap(g);
        if (ps.playClass == BRENNIC_PLAYCLASS_KICK && ps.kicker != kNone) {
            const Actor& k = g.actors[ps.kicker];
            for (int i = 0; i < k.ncmd; ++i)
                if (k.cmd[i].code >= BRENNIC_CMD_KICKOFF && k.cmd[i].code <= BRENNIC_CMD_TRY_KICK) {
                    ps.aimX = ps.spotX + 2.0 * k.cmd[i].d1;
                    ps.aimY = ps.spotY + 2.0 * k.cmd[i].d2;
                    break;
                }
            // Int is inclusive, so a punt goes at tick 55 to 65. This draw happens only on punts
            // and shifts every later draw.
            if (ps.kickCode == BRENNIC_CMD_PUNT) ps.kickAt = 55 + g.rng.Int(0, 10);
            else ps.kickAt = 39;
            g.actors[ps.kicker].role = ps.kickCode == BRENNIC_CMD_PUNT ? ROLE_PUNTER : ROLE_KICKER;
            if (ps.holder != kNone) g.actors[ps.holder].role = ROLE_HOLDER;
        }
        // Set before FillDefaults and CollectBallActions, since IsEligible never counts the
        // passer.
        ps.passer = ps.playClass == BRENNIC_PLAYCLASS_PASS ? ps.snapReceiver : kNone;
        FillDefaults(g);
        CollectBallActions(g);
        // A pass written anywhere in slot 0's play keeps the passer, whatever the class.
        if (ps.playClass != BRENNIC_PLAYCLASS_PASS && !PlayHolds(g.slot[0].play, BRENNIC_CMD_PASS)) ps.passer = kNone;
        g.actors[ps.snapper].role = ROLE_SNAPPER;
    }

    // Targets named by selectors are fixed at the snap.
    for (Actor& a : g.actors) {
        for (int k = 0; k < a.ncmd; ++k) {
            const PlayCmd& c = a.cmd[k];
            // Man targets resolve once, through the coverage list, and a target already set is
            // kept.
            if (a.team == 1 && c.code == BRENNIC_CMD_MAN && a.manTarget == kNone)
                a.manTarget = ResolveSelector(g, a, c.sub, c.d1, c.d2, false);
        }
        a.pub->nRole = a.role;
    }

    // Slot 0's line is on its line: nobody is offside at a free kick.
    Emit(g, EV_PLAY_START, ps.context, kNone);
    // At free kicks the ball stays placed; at scrimmage it leaves as a snap.
    g.b.state = BALL_PLACED;
    g.b.lastSlot = 0;
    if (ps.context != BRENNIC_CONTEXT_FREE_KICK) {
        // The ball leaves the snapper now.
        g.b.flight = FLIGHT_SNAP;
        g.b.thrower = ps.snapper;
        g.b.target = ps.snapReceiver;
        g.b.sx = g.b.x;
        g.b.sy = g.b.y;
        g.b.sz = 8;
        g.b.t = 0;
        const Actor& r = g.actors[ps.snapReceiver];
        double d = Dist(g.b.x, g.b.y, r.x, r.y);
        // Hand snaps take a fixed 2/30; others take distance over speed, 700 for long and 500 for
        // shotgun, so a 250-unit shotgun snap takes 0.5. The ball rises from 8 to 40.
        if (ps.snapStyle == BRENNIC_SNAP_HAND) g.b.T = 2.0 / 30.0;
        else g.b.T = d / (ps.snapStyle == BRENNIC_SNAP_LONG ? 700.0 : 500.0);
        g.b.ex = r.x;
        g.b.ey = r.y;
        g.b.ez = 40;
        g.b.state = BALL_PASS_FLIGHT;
        SetAnim(g.actors[ps.snapper], ps.snapStyle == BRENNIC_SNAP_LONG ? ANIM_LONG_SNAP : ANIM_SNAP);
    }
    SyncPublic(g);
}

}  // namespace brennic
