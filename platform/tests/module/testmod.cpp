#include "testmod.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/module_table.h"

namespace {
int counter = 0;
}

extern "C" {

int TestModAdd(int a, int b)
{
    return a + b;
}

int TestModCount(void)
{
    return ++counter;
}

int TestModHidden(void)
{
    return 7;
}

void TestModEvent(const char* line)
{
    std::string text = std::string(line) + (plat::LayerUp() ? "" : " before PlatInit") + "\n";
    OutputDebugString(text.c_str());
    if (std::getenv("TESTMOD_ECHO")) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
}

LRESULT CALLBACK TestModWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_DESTROY) TestModEvent("destroy");
    if (msg == WM_NCDESTROY) TestModEvent("ncdestroy");
    return DefWindowProc(hwnd, msg, w, l);
}

// Registers its window class on attach and unregisters it on detach, as a
// control library does; the unregistering fails while windows of it live.
BOOL TestModEntry(HINSTANCE inst, DWORD reason, LPVOID)
{
    TestModEvent(reason == DLL_PROCESS_ATTACH ? "attach TESTMOD" : "detach TESTMOD");
    if (reason == DLL_PROCESS_DETACH) {
        UnregisterClass(TESTMOD_CLASS, inst);
        return TRUE;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = TestModWindowProc;
    wc.hInstance = inst;
    wc.lpszClassName = TESTMOD_CLASS;
    return RegisterClass(&wc) ? TRUE : FALSE;
}

}  // extern "C"
