// Team data files: every read, and every change that reports success must
// leave a file that reads back with the change in it.
#include <cstring>

#include "fuzzing.h"
#include "holmtar.h"
#include "plat/kernel.h"

namespace {

// The types are fetched on every run: once from the raw input, and again after a reported change.
const char* const kTypes[] = {"TEXT", "STAD", "DPTH", "SMLG", "UNIF", "STRT", "IMAG"};

// The fetch calls give null when they have nothing to hand out, so null is skipped.
void FreeBlock(HGLOBAL h)
{
    if (h) GlobalFree(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    const std::string path = fuzzing::WriteFile("TEAM.TDF", data, size);
    int count = 0;
    // Every read runs on the raw input. Its results are freed unread, so only crashes and leaked
    // blocks count here.
    FreeBlock(TeamGetRoster(nullptr, path.c_str(), &count));
    for (const char* type : kTypes) FreeBlock(TeamFetchChunk(nullptr, path.c_str(), type));

    // The rest of the record after the name is zero, and number 77 is written at the number
    // offset.
    char record[TEAM_PLAYER_SIZE] = "Fuzz Player";
    record[TEAM_PLAYER_NUMBER_OFFSET] = 77;
    // The check runs only when the change reports success: the roster must then hold a record
    // equal to `record` in all TEAM_PLAYER_SIZE bytes.
    if (TeamModifyPlayer(nullptr, path.c_str(), reinterpret_cast<const RosterPlayer*>(record))) {
        HGLOBAL roster = TeamGetRoster(nullptr, path.c_str(), &count);
        FUZZ_CHECK(roster && count > 0);
        const char* p = static_cast<const char*>(GlobalLock(roster));
        bool found = false;
        for (int i = 0; i < count && !found; ++i)
            found = std::memcmp(p + i * TEAM_PLAYER_SIZE, record, TEAM_PLAYER_SIZE) == 0;
        GlobalUnlock(roster);
        GlobalFree(roster);
        FUZZ_CHECK(found);
        // The chunks are read again so that a write that damaged the rest of the file is exercised
        // too.
        for (const char* type : kTypes) FreeBlock(TeamFetchChunk(nullptr, path.c_str(), type));
    }
    fuzzing::Finish();
    return 0;
}
