// What the team dialogs need around them outside the program: the custom
// controls with their default pictures, the grid library, and a dialog
// class for the skinned templates. Shared by the tests and the fuzz target.
#pragma once

#include "plat/windows.h"
#include "quorvex32.h"

namespace teamtest {

inline void PrepareDialogs()
{
    static bool done = [] {
        CCLoadResource(nullptr);
        LoadLibrary("JURVEL.DLL");
        WNDCLASS wc{};
        if (!GetClassInfo(nullptr, "CW20DialogClass", &wc)) {
            wc.lpfnWndProc = DefDlgProc;
            wc.cbWndExtra = DLGWINDOWEXTRA + 16;
            wc.hInstance = GetModuleHandle(nullptr);
            wc.lpszClassName = "CW20DialogClass";
            RegisterClass(&wc);
        }
        return true;
    }();
    (void)done;
}

}  // namespace teamtest
