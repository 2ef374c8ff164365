// The game program. Its one application object runs the shell's start-up,
// makes the hidden control-room frame and runs the shell's message loop.
#include "afxwin.h"
#include "frame.h"
#include "plat/platform.h"

ControlRoomApp theApp;

int main(int argc, char** argv)
{
    // Before anything else, so that no signal of the start-up ends the game
    // without its settings.
    PlatEndSessionOnSignals();
    if (!PlatInit() || !PlatHasDisplayFor("Vosklund!")) return 1;
    int code = AfxWinMain(argc, argv);
    // A start-up that failed has said why; the program ends with 1.
    return theApp.m_bStarted ? code : 1;
}
