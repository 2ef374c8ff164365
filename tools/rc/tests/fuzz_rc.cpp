// The resource compiler: any script is compiled or refused with a message,
// never a crash, and what compiles can be written out.
#include <exception>

#include "emit.h"
#include "fuzzing.h"
#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    const std::string path = fuzzing::WriteFile("fuzz.rc", data, size);
    try {
        rc::Compiled c = rc::CompileScript(path, rc::Options{});
        rc::WriteSource(fuzzing::Dir() + "/fuzz_res.cpp", path, "fuzz_res", c.resources);
    } catch (const std::exception&) {
        // A refusal: the compiler reports it and writes nothing.
    }
    fuzzing::Finish();
    return 0;
}
