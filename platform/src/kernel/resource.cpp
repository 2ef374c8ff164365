// Resources compiled into each module.
#include "kernel/resource_data.h"

namespace plat {

bool ResourceBlockSize(const void* p, DWORD* size)
{
    return false;
}

}  // namespace plat
