// What the memory calls need to know of resources: a resource's handle is
// the address of its bytes, which GlobalLock returns and GlobalSize measures.
#pragma once

#include "plat/wintypes.h"

namespace plat {

// True when p is the start of a resource of a loaded module; its exact size
// goes to *size (when size is not NULL). Any other address, including one
// inside a resource, gives false.
bool ResourceBlockSize(const void* p, DWORD* size);

}  // namespace plat
