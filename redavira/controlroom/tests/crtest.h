// A folder of its own for each control-room test, made the current
// directory, with the settings file in it; and a frame like start-up's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "crgame.h"
#include "shelltest.h"

class ControlRoomDirTest : public ShellDirTest {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShellDirTest::SetUp());
        SetCurrentDirectory(Dir().c_str());
        UseSettings("");
    }
};

// A frame like start-up's over the test's folder.
class FrameTest : public ControlRoomDirTest {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ControlRoomDirTest::SetUp());
        frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        DeleteFrame();
        ControlRoomDirTest::TearDown();
    }
    ControlRoomFrame* frame = nullptr;
};
