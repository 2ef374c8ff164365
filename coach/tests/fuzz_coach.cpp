// Coach personality files: whatever a file holds, a coach that took it calls
// plays and audibles from its playbooks without fault.
#include "fuzzing.h"
#include "ombrek.h"
#include "referee.h"
#include "zorbel.h"

namespace {

HGLOBAL Coach()
{
    // The coach is built once per process from two playbooks and then reused by every input; if
    // either playbook fails to open it stays null, which the check below turns into a failure.
    static HGLOBAL coach = [] {
        PBK_REF* home = OpenPlaybook(fuzzing::DataFile("SPREAD.PBK").c_str(), nullptr);
        PBK_REF* visitor = OpenPlaybook(fuzzing::DataFile("OPTION.PBK").c_str(), nullptr);
        return home && visitor ? InitGameCoach(home, visitor) : nullptr;
    }();
    return coach;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    HGLOBAL coach = Coach();
    FUZZ_CHECK(coach != nullptr);
    const std::string path = fuzzing::WriteFile("COACH.CPF", data, size);
    // Both sides load the same file, and the second load is tried only when the first succeeds; an
    // input either load rejects makes no calls at all.
    if (SetPersonality(coach, 0, path.c_str()) && SetPersonality(coach, 1, path.c_str())) {
        _REFEREE r{};
        r.nQuarter = 4;
        r.nMinutes = 1;
        r.nHashPosition = 2;
        r.nPlayContext = PLAYCONTEXT_SCRIMMAGE;
        // Late in the fourth quarter, downs 1 to 4 get 3, 6, 9 and 12 yards to go with the ball at
        // 20, 40, 60 and 80.
        for (int down = 1; down <= 4; ++down) {
            r.nDown = down;
            r.nYardsToGo = 3 * down;
            r.nBallPosition = 20 * down;
            for (int side = 0; side < 2; ++side) {
                // Each side calls an offence, and the other side defends against the play it
                // returned.
                int offence = CallOffensivePlay(coach, side, &r);
                CallDefensivePlay(coach, 1 - side, &r, offence);
            }
        }
    }
    fuzzing::Finish();
    return 0;
}
