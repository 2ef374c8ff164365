// Debug output: one sink, kept for tests headless and written to standard
// error in a real window when PLATFORM_DEBUG=1.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/backend.h"
#include "plat/headless.h"
#include "plat/kernel.h"

namespace {

std::string& Sink()
{
    // Never freed: detach entries write here from the exit handlers, after
    // static destructors may have run.
    static std::string* text = new std::string;
    return *text;
}

bool EchoToStderr()
{
    static const bool echo = [] {
        const char* v = std::getenv("PLATFORM_DEBUG");
        return v && *v == '1';
    }();
    return echo;
}

const bool registered = (plat::RegisterResetHook([] { Sink().clear(); }), true);

}  // namespace

extern "C" void OutputDebugString(LPCSTR text)
{
    if (!text) return;
    if (plat::CurrentBackend().IsHeadless())
        Sink() += text;
    else if (EchoToStderr())
        std::fputs(text, stderr);
}

namespace Headless {

std::string DebugText()
{
    return Sink();
}

void ClearDebugText()
{
    Sink().clear();
}

}  // namespace Headless
