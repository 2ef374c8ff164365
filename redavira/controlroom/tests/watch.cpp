// controlroom_watch <data directory>: an exhibition of two computer coaches
// played in the control room, headless or in a real window, until the quit
// message (a script's "quit", or closing the window). A test helper, not a
// feature of the program.
#include <cstdio>
#include <string>

#include "afxwin.h"
#include "cammgr.h"
#include "cointoss.h"
#include "crgame.h"
#include "gameflow.h"
#include "gametask.h"
#include "plat/platform.h"
#include "seasonenv.h"
#include "shell.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: controlroom_watch <data directory>\n");
        return 2;
    }
    if (!PlatInit()) return 1;
    std::string dir = argv[1];
    if (!ParseCommandLine(("-D" + dir).c_str()) || !SetCurrentDirectory(dir.c_str())) return 1;
    ReadIniSettings();
    SetSeasonDataDir(dir.c_str());
    InitGameTasks();
    ResetGameFlow();
    ResetCoinToss();
    InitCameraManager(0, 0);
    LoadControlLibraries();
    AddShellFonts();
    if (!UseMasterPalette() || !MakeFrame()) return 1;
    // The frame is the application's main window, as in the game: closing
    // it ends the loop.
    CWinApp app("controlroom_watch");
    app.m_pMainWnd = gControlRoomFrame;
    GameSetup* setup = NewComputerGame(0, 1);
    int code = 1;
    if (setup && SetControlRoom(setup, nullptr, CRMODE_EXHIBITION)) {
        // The frame pump runs after a message: one starts it.
        PostMessage(GetControlRoomWindow(CRPART_FRAME), WM_NULL, 0, 0);
        code = ShellMessageLoop();
    }
    LeaveControlRoom(1);
    DeleteFrame();
    if (setup) GlobalFree(GlobalHandle(setup));
    return code;
}
