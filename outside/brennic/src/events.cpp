// The frame's event list. The snap frame carries the play start alone;
// events of later ticks of that frame wait for the next frame. A full list
// gives up tackles and block reports before anything the rules need.
#include "game.h"

namespace brennic {
namespace {

bool Droppable(int type) { return type == EV_TACKLE || type == EV_KICK_BLOCKED; }

void Append(EngineEvent* list, int& n, const EngineEvent& e)
{
    if (n < ENGINE_MAX_EVENTS) {
        list[n++] = e;
        return;
    }
    if (Droppable(e.nType)) return;
    // Make room by dropping the latest droppable event.
    for (int i = n - 1; i >= 0; --i)
        if (Droppable(list[i].nType)) {
            for (int k = i; k < n - 1; ++k) list[k] = list[k + 1];
            list[n - 1] = e;
            return;
        }
    // Nothing droppable: the list is full of events the rules need, which a
    // play never produces; keep the terminal in the last place.
    if (e.nType == EV_DEAD || e.nType == EV_OUT_OF_BOUNDS) list[n - 1] = e;
}

}  // namespace

void BeginFrameEvents(Game& g, bool keepPrevious)
{
    GameEngineState& s = g.st();
    if (!keepPrevious) s.nEvents = 0;
    for (int i = 0; i < g.npending; ++i) Append(s.Events, s.nEvents, g.pending[i]);
    g.npending = 0;
}

void Emit(Game& g, int type, int value, int gid)
{
    if (g.terminalEmitted) return;
    GameEngineState& s = g.st();
    EngineEvent e{type, value, gid == kNone ? nullptr : g.actors[gid].pub};
    if (type == EV_PLAY_START) {
        Append(s.Events, s.nEvents, e);
        g.snapThisFrame = true;
        return;
    }
    if (g.snapThisFrame) Append(g.pending, g.npending, e);
    else Append(s.Events, s.nEvents, e);
}

void EmitTerminal(Game& g, int type, int value, int gid)
{
    if (g.terminalEmitted) return;
    Emit(g, type, value, gid);
    g.terminalEmitted = true;
    g.st().nPlayResult = value;
}

}  // namespace brennic
