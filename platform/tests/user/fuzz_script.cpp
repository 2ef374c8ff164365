// Headless scripts: any script text is parsed or refused with its line, and
// a parsed script's boxes and input are carried out against a message box
// and a window in bounded time.
#include <string>

#include "fuzzing.h"
#include "plat/headless.h"
#include "plat/user.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (Headless::Script(text, &error)) {
        HWND w = CreateWindow("STATIC", "fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
        MessageBox(w, "Save the game in progress? aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "Save ?",
                   MB_YESNOCANCEL);
        MSG m;
        for (int i = 0; i < 200 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessage(&m);
        DestroyWindow(w);
    }
    fuzzing::Finish();
    return 0;
}
