// What the compiler writes: a C++ source holding the module's resource
// table, and a make-style depfile naming every file the script read.
#pragma once

#include <string>
#include <vector>

#include "templates.h"

namespace rc {

// Defines `PLAT_RESOURCE <symbol>[]` and `const size_t <symbol>_count`.
void WriteSource(const std::string& path, const std::string& script, const std::string& symbol,
                 const std::vector<Resource>& resources);

void WriteDepfile(const std::string& path, const std::string& target, const std::vector<std::string>& files);

}  // namespace rc
