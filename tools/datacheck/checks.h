// The checklist for a generated data directory: each item verified with
// the system's own readers where they exist, else by reading the bytes.
#pragma once

#include <string>
#include <vector>

namespace datacheck {

enum class Outcome { kPass, kFail, kSkip };

struct ItemResult {
    int item = 0;
    const char* title = "";
    Outcome outcome = Outcome::kPass;
    std::vector<std::string> faults;  // or, when skipped, why
};

// Runs every item on dir. The platform must be initialised.
std::vector<ItemResult> RunChecklist(const std::string& dir);

}  // namespace datacheck
