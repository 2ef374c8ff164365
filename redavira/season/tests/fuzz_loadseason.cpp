// Saved seasons: a file that is refused leaves the season as it was, and one
// that is taken gives a season whose keys and counts the screens may trust.
#include <string>

#include "fuzzing.h"
#include "loadseasoncase.h"
#include "seasonenv.h"

namespace {

void Quiet(const char*, const char*) {}

// A catalogue of 12 teams and its season, built once.
void BuildSeasonOnce()
{
    static bool built = false;
    if (built) return;
    std::string inf = "[Teams]\n";
    for (int k = 0; k < 12; ++k)
        inf += std::to_string(k) + "=Team " + std::to_string(k) + ",Setup,T" + std::to_string(k) +
               ".TDF,C.CPF,B.PBK\n";
    fuzzing::WriteFile("teams.inf", reinterpret_cast<const uint8_t*>(inf.data()), inf.size());
    built = BuildSeasonTeams() == 1;
    FUZZ_CHECK(built);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    SetSeasonDataDir(fuzzing::Dir().c_str());
    SetSeasonMessageSink(Quiet);
    BuildSeasonOnce();
    auto write = [](const uint8_t* bytes, size_t n) { fuzzing::WriteFile(SEASON_FILE, bytes, n); };
    FUZZ_CHECK(seasontest::RunLoadSeasonCase(data, size, write));
    SetSeasonMessageSink(nullptr);
    fuzzing::Finish();
    return 0;
}
