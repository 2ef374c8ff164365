// A folder of its own for each control-room test, made the current
// directory, with the settings file in it; and a frame like start-up's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frame.h"
#include "shelltest.h"

class ControlRoomDirTest : public ShellDirTest {
   protected:
    void SetUp() override
    {
        ShellDirTest::SetUp();
        SetCurrentDirectory(Dir().c_str());
        UseSettings("");
    }
};

// The window classes the frame's children are made on, registered once.
inline void RegisterProgramClasses()
{
    static bool done = false;
    if (!done) done = RegisterShellClasses(GetModuleHandle(nullptr)) != 0;
}

// A frame like the one start-up makes, hidden, as gControlRoomFrame.
inline ControlRoomFrame* MakeFrame()
{
    RegisterProgramClasses();
    auto* frame = new ControlRoomFrame;
    if (!frame->Create(nullptr, "Control Room", WS_POPUP, CRect(0, 0, 640, 480), nullptr, nullptr)) {
        delete frame;
        return nullptr;
    }
    frame->ShowWindow(SW_HIDE);
    gControlRoomFrame = frame;
    return frame;
}

inline void DeleteFrame()
{
    delete gControlRoomFrame;
    gControlRoomFrame = nullptr;
}
