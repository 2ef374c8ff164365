// The statements of a resource script, compiled into resources.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "templates.h"

namespace rc {

struct Options {
    std::vector<std::string> includeDirs;
    std::map<std::string, std::string> defines;
};

struct Compiled {
    std::vector<Resource> resources;  // in script order
    std::vector<std::string> filesRead;
};

// Throws Error for the first fault in the script or in a file it names.
Compiled CompileScript(const std::string& path, const Options& options);

}  // namespace rc
