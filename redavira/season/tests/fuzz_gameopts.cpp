// Game options files: whatever the file holds, the record handed out keeps
// every value in its range and its log file name ends within its field.
#include <cstring>

#include "fuzzing.h"
#include "gameopts.h"
#include "seasonenv.h"

namespace {
void Quiet(const char*, const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    SetSeasonDataDir(fuzzing::Dir().c_str());
    SetSeasonMessageSink(Quiet);
    fuzzing::WriteFile("gameopt.bin", data, size);
    FreeGameOpts();
    if (const GameOpts* o = GetGameOpts(GAMEOPTS_GAME)) {
        FUZZ_CHECK(o->quarterLength >= 1 && o->quarterLength <= 15);
        FUZZ_CHECK(o->timeOuts >= 0 && o->timeOuts <= 5);
        FUZZ_CHECK(o->playClock >= 5 && o->playClock <= 60);
        FUZZ_CHECK(o->longGainDistance >= 5 && o->longGainDistance <= 40);
        FUZZ_CHECK(std::memchr(o->logFileName, 0, sizeof o->logFileName) != nullptr);
    }
    FreeGameOpts();
    SetSeasonMessageSink(nullptr);
    fuzzing::Finish();
    return 0;
}
