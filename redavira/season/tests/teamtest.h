// What the team management tests share: the season's messages recorded, and
// what the team dialogs need around them (the custom controls with their
// default pictures, and a dialog class for the skinned templates).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/headless.h"
#include "plat/windows.h"
#include "quorvex32.h"

namespace teamtest {

// "caption|text" of every season message since the last Clear.
inline std::vector<std::string>& Messages()
{
    static std::vector<std::string> messages;
    return messages;
}
inline void Record(const char* caption, const char* text)
{
    Messages().push_back(std::string(caption) + "|" + text);
}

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

// Runs the posted messages (scroll notices come through the queue).
inline void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace teamtest
