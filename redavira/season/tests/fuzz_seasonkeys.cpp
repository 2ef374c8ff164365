// Saved seasons renumbered for a team taken off the team list: whatever the
// bytes, for every key the answer is one of the known ones, the bytes keep
// their size and change only when keys moved, and then each changed word
// fell by exactly one.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzzing.h"
#include "season.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    const std::vector<char> original(data, data + size);
    for (int key = -1; key <= 12; ++key) {
        std::vector<char> bytes = original;
        const int result = RenumberSeasonBytes(bytes, key);
        FUZZ_CHECK(result >= SEASON_KEYS_UNREADABLE && result <= SEASON_KEYS_USED);
        FUZZ_CHECK(bytes.size() == original.size());
        if (result != SEASON_KEYS_MOVED) {
            FUZZ_CHECK(bytes == original);
            continue;
        }
        for (size_t at = 0; at + 4 <= size; at += 4) {
            int32_t before, after;
            std::memcpy(&before, original.data() + at, 4);
            std::memcpy(&after, bytes.data() + at, 4);
            FUZZ_CHECK(after == before || (before > key && after == before - 1));
        }
    }
    fuzzing::Finish();
    return 0;
}
