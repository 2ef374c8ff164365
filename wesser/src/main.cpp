// The field demo program: brings the platform up and runs the demo.
#include <string>

#include "plat/platform.h"
#include "wesser.h"

int main(int argc, char** argv)
{
    PlatEndSessionOnSignals();
    if (!PlatInit() || !PlatHasDisplayFor("The field demo")) return 1;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
