// The exports, one GameFrame and the commands.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "game.h"
#include "plat/crt.h"

namespace brennic {
namespace {

// A pending seed from BrennicSetNextSeed, used once by the next GameInit.
bool g_haveNextSeed = false;
uint64_t g_nextSeed = 0;

// Uses the pending seed first. Next it tries BRENNIC_SEED, parsed with base 0 (decimal, 0x hex, or
// leading-0 octal) and used only if the whole string parses. Otherwise it uses the clock times a
// constant.
uint64_t ChooseSeed()
{
    if (g_haveNextSeed) {
        g_haveNextSeed = false;
        return g_nextSeed;
    }
    if (const char* env = std::getenv("BRENNIC_SEED"); env && *env) {
        char* end = nullptr;
        unsigned long long v = std::strtoull(env, &end, 0);
        if (end && *end == '\0') return v;
    }
    return static_cast<uint64_t>(plat_time(nullptr)) * 2654435761u;
}

// A refused command is only reported on stderr; the shell gets nothing back.
void Trace(const char* what, int code)
{
    std::fprintf(stderr, "brennic: %s (command %d)\n", what, code);
}

void ExecuteNextSnap(Game& g)
{
    StartNextSnap(g);
}

void ExecuteLineup(Game& g, int slot)
{
    GameEngineState& s = g.st();
    // A lineup is refused from the snap on, including while the ball is dead.
    if (s.nEnginePhase >= ENGINE_PHASE_LIVE) {
        Trace("lineup ignored during a play", slot + 2);
        return;
    }
    if (!ReadLineup(g, slot, s.pCommandData, s.nCommandSize)) Trace("lineup refused", slot + 2);
}

void ExecutePlay(Game& g, int slot)
{
    GameEngineState& s = g.st();
    if (s.nEnginePhase >= ENGINE_PHASE_LIVE) {
        Trace("play ignored during a play", slot + 4);
        return;
    }
    ReadPlay(g, slot, s.pCommandData, s.nCommandSize);
}

// A live play is forced to its end first. A dead ball just finishes. Any other phase is left as it
// is.
void ExecuteEndPlay(Game& g)
{
    GameEngineState& s = g.st();
    if (s.nEnginePhase == ENGINE_PHASE_LIVE) {
        ForceEnd(g);
        s.nEnginePhase = ENGINE_PHASE_OVER;
        s.bPlayOver = 1;
    } else if (s.nEnginePhase == ENGINE_PHASE_DEAD) {
        s.nEnginePhase = ENGINE_PHASE_OVER;
        s.bPlayOver = 1;
    }
}

// Ticks for one regular frame: the shell's rate reports the real rate + 5.
int TicksForFrame(Game& g)
{
    // There are 30 ticks per second, kept in thousandths. A reported 35 gives fps 30, which adds
    // 1000 per frame, giving one tick. A reported 25 gives 20, which adds 1500, so frames
    // alternate between 1 and 2 ticks. The fps floor of 10 bounds one frame's share at 3000.
    int fps = g.st().nFramesPerSecond - 5;
    if (fps < 10) fps = 10;
    g.tickAccum += 30000 / fps;
    int n = g.tickAccum / 1000;
    // Once more than 3 ticks are due, it runs 3 and drops the rest, so a slow shell never builds a
    // backlog.
    if (n > 3) {
        n = 3;
        g.tickAccum = 0;
    } else {
        g.tickAccum -= 1000 * n;
    }
    return n;
}

void Tick(Game& g)
{
    GameEngineState& s = g.st();
    switch (s.nEnginePhase) {
    case ENGINE_PHASE_HUDDLE:
    case ENGINE_PHASE_LINEUP:
    case ENGINE_PHASE_SET:
        PresnapTick(g);
        break;
    case ENGINE_PHASE_LIVE:
        LiveTick(g);
        break;
    case ENGINE_PHASE_DEAD:
        DeadTick(g);
        break;
    default:
        break;
    }
}

void RegularFrame(Game& g)
{
    GameEngineState& s = g.st();
    BeginFrameEvents(g, false);
    g.snapThisFrame = false;
    for (Actor& a : g.actors) {
        a.pub->nContact = 0;
        a.contactTick = false;
    }
    ReadSteering(g);
    // Taken before the ticks, so the frame in which the ball goes dead is not counted.
    const int phaseAtStart = s.nEnginePhase;
    int n = TicksForFrame(g);
    s.nTicksThisFrame = n;
    for (int i = 0; i < n; ++i) Tick(g);
    ++g.frameCount;
    if (s.nEnginePhase == ENGINE_PHASE_DEAD && phaseAtStart == ENGINE_PHASE_DEAD) {
        // Counted from the frame after the dead ball; the frame that ends the
        // play carries no events.
        if (++g.deadFrames >= sim::kDeadFrames) {
            s.nEnginePhase = ENGINE_PHASE_OVER;
            s.bPlayOver = 1;
        }
    }
    WriteDisplay(g);
}

}  // namespace
}  // namespace brennic

using namespace brennic;

// Links each actor to its public player and starts stamina at 1.0. The frame rate is set to 35,
// which TicksForFrame turns into one tick per frame. It then places the pregame and writes one
// display before returning the state that the shell passes back.
extern "C" GameEngineState* GameInit(void)
{
    Game* g = new (std::nothrow) Game();
    if (!g) {
        std::fprintf(stderr, "brennic: out of memory in GameInit\n");
        std::abort();
    }
    g->head.game = g;
    GameEngineState& s = g->st();
    s.qwSeed = ChooseSeed();
    g->pcg.Seed(s.qwSeed);
    s.pBall = &g->ball;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kPlayers; ++i) {
            EnginePlayer& p = g->players[t][i];
            s.pTeam[t][i] = &p;
            Actor& a = g->actors[Gid(t, i)];
            a.pub = &p;
            a.team = t;
            a.index = i;
            a.gid = Gid(t, i);
            p.nIndex = i;
            p.nTeam = t;
            p.nPosition = -1;
            p.nSteerDirection = -1;
            DeriveAttributes(a);
        }
    for (auto& row : g->stamina)
        for (double& v : row) v = 1.0;
    s.nFramesPerSecond = 35;
    s.nNextPlayContext = -1;
    s.nViewFacing = -1;
    s.nPlayResult = -1;
    s.nPlayContext = 1;
    s.nEnginePhase = ENGINE_PHASE_PREGAME;
    PlacePregame(*g);
    WriteDisplay(*g);
    return &s;
}

extern "C" void GameFrame(GameEngineState* state)
{
    if (!state) return;
    Game& g = *FromState(state);
    // A side swap is applied before any command or tick.
    if (state->nSwapSides) {
        SwapSides(g);
        state->nSwapSides = 0;
    }
    const int cmd = state->nCommand;
    // The command is cleared before it runs. A frame that carries a known command runs no ticks.
    if (cmd != ENGINE_CMD_NONE) {
        state->nCommand = ENGINE_CMD_NONE;
        switch (cmd) {
        case ENGINE_CMD_NEXT_SNAP:
            BeginFrameEvents(g, false);
            ExecuteNextSnap(g);
            break;
        case ENGINE_CMD_LINEUP0:
        case ENGINE_CMD_LINEUP1:
            BeginFrameEvents(g, false);
            ExecuteLineup(g, cmd - ENGINE_CMD_LINEUP0);
            break;
        case ENGINE_CMD_PLAY0:
        case ENGINE_CMD_PLAY1:
            BeginFrameEvents(g, false);
            ExecutePlay(g, cmd - ENGINE_CMD_PLAY0);
            break;
        case ENGINE_CMD_END_PLAY:
            // The events of the frame before stay: the shell collects them
            // together with the forced terminal.
            BeginFrameEvents(g, true);
            ExecuteEndPlay(g);
            break;
        default:
            return; // unknown: cleared, nothing else
        }
        state->nTicksThisFrame = 0;
        return;
    }
    RegularFrame(g);
}

// Frees the whole Game; the state pointer is invalid afterward.
extern "C" void GameDestroy(GameEngineState* state)
{
    if (!state) return;
    delete FromState(state);
}

// Applies only to the next GameInit; after that, seeds again come from the environment or the
// clock.
extern "C" void BrennicSetNextSeed(uint64_t seed)
{
    g_nextSeed = seed;
    g_haveNextSeed = true;
}
