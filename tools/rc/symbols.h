#pragma once

#include <cstdint>
#include <string>

namespace rc {

// The value of a built-in constant (WS_, DS_, BS_, SS_, ES_, LBS_, CBS_,
// SBS_, WS_EX_, VK_, IDOK...); false for any other name.
bool LookupBuiltin(const std::string& name, int64_t* value);

}  // namespace rc
