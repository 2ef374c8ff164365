// Two small libraries for the module tests: TESTMOD, and TESTMOD2 which
// links against it. Their attach entries report each call as a line of
// debug output ("attach TESTMOD"), and also on standard output when
// TESTMOD_ECHO is set, so the order can be seen after main has returned.
// TESTMOD also registers a window class whose procedure reports
// "destroy" and "ncdestroy" the same way.
#pragma once

#include "plat/kernel.h"
#include "plat/user.h"

#define TESTMOD_CLASS "TestModWindow"

extern "C" {
int TestModAdd(int a, int b);
int TestModCount(void);  // 1, 2, 3... from each fresh load
void TestModEvent(const char* line);
int TestModHidden(void);  // exported by the object, absent from the export table
LRESULT CALLBACK TestModWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);

int TestMod2Twice(int a);
}
