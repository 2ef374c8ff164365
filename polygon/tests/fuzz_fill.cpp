/*
 * Fuzz entry that aborts when a case writes outside either picture.
 */
#include <cstdlib>

#include "fuzzcase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!RunFuzzCase(data, size)) abort();
    return 0;
}
