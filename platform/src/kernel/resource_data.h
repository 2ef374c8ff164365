// What the memory calls need to know of resources: a resource's handle is
// the address of its bytes, which GlobalLock returns and GlobalSize measures.
#pragma once

#include "plat/wintypes.h"

namespace plat {

// True when p is the start of a loaded resource; its size goes to *size.
bool ResourceBlockSize(const void* p, DWORD* size);

}  // namespace plat
