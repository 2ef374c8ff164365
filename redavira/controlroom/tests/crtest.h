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
        ShellDirTest::SetUp();
        SetCurrentDirectory(Dir().c_str());
        UseSettings("");
    }
};
