// The headless backend's test interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plat/kernel.h"

namespace Headless {

struct Block {
    HGLOBAL handle;
    size_t size;
    std::string site;  // where it was allocated, when known
};

// Debug output written with OutputDebugString since the last Reset.
PLATAPI std::string DebugText();
PLATAPI void ClearDebugText();

// Global and local blocks still allocated.
PLATAPI std::vector<Block> LiveBlocks();

// The virtual clock, in microseconds since PlatInit.
PLATAPI uint64_t NowMicros();
PLATAPI void Advance(uint32_t ms);
PLATAPI void AdvanceMicros(uint64_t us);
PLATAPI void SetPollStep(uint32_t ms);

// Every later plat_srand uses this seed instead of its argument.
PLATAPI void SetSeed(unsigned int seed);
PLATAPI void ClearSeed();

// Command lines given to WinExec since the last Reset (never run headless).
PLATAPI std::vector<std::string> WinExecCommands();

// Restores the clock and clears recordings between tests.
PLATAPI void Reset();

}  // namespace Headless
