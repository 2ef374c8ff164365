// The game program: brings the platform up and hands the program's instance
// and its command line (the arguments joined by single blanks) to the shell.
#include <string>

#include "plat/platform.h"
#include "shell.h"

int main(int argc, char** argv)
{
    if (!PlatInit()) return 1;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    if (!ShellMain(GetModuleHandle(nullptr), nullptr, commandLine.c_str(), SW_SHOWNORMAL)) return 1;
    return ShellMessageLoop();
}
