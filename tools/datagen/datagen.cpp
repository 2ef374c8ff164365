// The registered steps of the data generator and what they share.
#include "datagen.h"

#include <cstdio>
#include <map>

#include "plat/kernel.h"

namespace datagen {

namespace {
// A function-local static is built on first use, so registrations made by other files' static
// initialisers find the map ready whatever order those files initialise in. std::map keeps the
// steps sorted by name, which gives RunSteps its name order.
std::map<std::string, StepFn>& Steps()
{
    static std::map<std::string, StepFn> steps;
    return steps;
}
}  // namespace

bool WriteDataFile(const std::string& name, const void* data, size_t size)
{
    HANDLE f = CreateFile(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "datagen: cannot create %s\n", name.c_str());
        return false;
    }
    DWORD put = 0;
    // A size of 0 skips WriteFile. Otherwise success needs the whole buffer written by the one
    // call.
    bool ok = size == 0 || (WriteFile(f, data, DWORD(size), &put, nullptr) && put == size);
    // The handle is closed even after a failed write, and the result is true only if both the
    // close and the write succeeded.
    return CloseHandle(f) && ok;
}

StepRegistration::StepRegistration(const char* name, StepFn fn)
{
    // Registering a second step under a name already used replaces the first.
    Steps()[name] = fn;
}

bool RunSteps(const std::string& dir)
{
    // Stops at the first step that returns false, so later steps in name order do not run.
    for (auto& [name, fn] : Steps()) {
        if (!fn(dir)) {
            std::fprintf(stderr, "datagen: step %s failed\n", name.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace datagen

