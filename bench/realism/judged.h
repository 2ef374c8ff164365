// The rules' view of a play the benchmark ran straight through the engine.
#pragma once

#include <vector>

#include "brennic/testkit.h"
#include "rulescore.h"

namespace realism {

// The play's collected events, copied into `events` (which the input points
// into), both lineups' jerseys, and its set-up's context, down, distance and
// spot; `possession` is the team of slot 0, `yardsToGo` the distance in yards.
RulesInput RulesInputOf(const brennic::testkit::PlaySetup& p, const brennic::testkit::PlayResult& r,
                        int possession, int yardsToGo, std::vector<RulesEvent>& events);

}  // namespace realism
