// Debug output: one sink, kept for tests headless and written to standard
// error in a real window when PLATFORM_DEBUG=1. Headless keeps only the last
// lines, so a long run does not grow with what it writes.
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

// Where the kept text starts: the first whole line of the last
// kDebugTextKept bytes.
size_t KeptFrom(const std::string& text)
{
    if (text.size() <= Headless::kDebugTextKept) return 0;
    const size_t line = text.find('\n', text.size() - Headless::kDebugTextKept - 1);
    return line == std::string::npos ? text.size() : line + 1;
}

const bool debugRegistered = (plat::RegisterResetHook([] { Sink().clear(); }), true);

}  // namespace

extern "C" void OutputDebugString(LPCSTR text)
{
    if (!text) return;
    if (plat::CurrentBackend().IsHeadless()) {
        std::string& sink = Sink();
        sink += text;
        // Cut only at twice the limit, so each byte is moved about once.
        if (sink.size() > 2 * Headless::kDebugTextKept) sink.erase(0, KeptFrom(sink));
    } else if (EchoToStderr()) {
        std::fputs(text, stderr);
    }
}

namespace Headless {

std::string DebugText()
{
    const std::string& sink = Sink();
    return sink.substr(KeptFrom(sink));
}

void ClearDebugText()
{
    Sink().clear();
}

}  // namespace Headless
