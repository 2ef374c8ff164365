/*
 * Turns a play run straight through the engine into the rules' input: the collected events copied
 * into the caller's vector, the set-up's context, down, distance and spot, and both lineups'
 * jerseys.
 */
#include "judged.h"

namespace realism {

RulesInput RulesInputOf(const brennic::testkit::PlaySetup& p, const brennic::testkit::PlayResult& r,
                        int possession, int yardsToGo, std::vector<RulesEvent>& events)
{
    // Cleared first, so a reused vector holds only this play's events.
    events.clear();
    for (const brennic::testkit::Collected& e : r.events)
        events.push_back(RulesEvent{e.type, e.value, e.team, e.index, e.jersey, e.px, e.py, e.bx, e.by});
    RulesInput in{};
    in.context = p.context;
    in.down = p.down;
    in.yardsToGo = yardsToGo;
    in.toGo = p.toGo;
    in.losX = p.spotX;
    in.losY = p.spotY;
    in.possession = possession;
    for (int i = 0; i < 11; ++i) {
        in.jerseys[0][i] = p.lineup[0].Entry[i].nJersey;
        in.jerseys[1][i] = p.lineup[1].Entry[i].nJersey;
    }
    // The input points into `events`: the vector must outlive it and not change while the rules
    // read it.
    in.events = events.data();
    in.count = static_cast<int32_t>(events.size());
    return in;
}

}  // namespace realism
