// The engine's lineups and play bodies: whatever the shell hands over, a play
// runs to its end within the frame limit without fault. The input is laid
// over ready-made plays and lineups (byte by byte, exclusive or), so that an
// empty input is a sound play and every change of it a damaged one; its first
// bytes pick the plays and cut or lengthen the bodies.
#include <algorithm>
#include <vector>

#include "brennic/testkit.h"
#include "fuzzing.h"

namespace tk = brennic::testkit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    fuzzing::Steer in{data, size};
    const uint8_t pick = in.Next();
    const int cut0 = int(int8_t(in.Next())), cut1 = int(int8_t(in.Next()));
    const std::vector<uint8_t> offence[] = {tk::plays::IFormDive(), tk::plays::ShotgunVerticals(),
                                            tk::plays::Punt(),      tk::plays::FieldGoal(),
                                            tk::plays::Kickoff(),   tk::plays::Option()};
    const std::vector<uint8_t> defence[] = {tk::plays::Base43(), tk::plays::Cover2(), tk::plays::ManBlitz(),
                                            tk::plays::KickReturn()};
    tk::PlaySetup setup;
    setup.play[0] = offence[pick % std::size(offence)];
    setup.play[1] = defence[(pick / 8) % std::size(defence)];
    setup.lineup[0] = tk::LineupFor(setup.play[0], 1);
    setup.lineup[1] = tk::LineupFor(setup.play[1], 50);
    setup.play[0].resize(size_t(std::max(0, int(setup.play[0].size()) + cut0)));
    setup.play[1].resize(size_t(std::max(0, int(setup.play[1].size()) + cut1)));
    setup.down = 1 + (pick >> 6);
    auto overlay = [&in](uint8_t* p, size_t n) {
        for (size_t i = 0; i < n && in.size; ++i) p[i] ^= in.Next();
    };
    overlay(setup.play[0].data(), setup.play[0].size());
    overlay(reinterpret_cast<uint8_t*>(&setup.lineup[0]), sizeof setup.lineup[0]);
    overlay(setup.play[1].data(), setup.play[1].size());
    overlay(reinterpret_cast<uint8_t*>(&setup.lineup[1]), sizeof setup.lineup[1]);

    tk::FakeShell shell(1234);
    shell.SetMaxFrames(350);
    shell.RunPlay(setup);
    fuzzing::Finish();
    return 0;
}
