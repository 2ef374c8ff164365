// The field demo's drawing: the draw callback and the demo loop with its
// own message pump.
#include <algorithm>
#include <cstdlib>

#include "wesser.h"

namespace {

bool gQuitSeen;

}  // namespace

bool QuitSeen()
{
    return gQuitSeen;
}
void ResetQuitSeen()
{
    gQuitSeen = false;
}

int DrawCallback(HDC, LPBITMAPINFOHEADER header, LPBYTE bits, int, int, int, int, int, int, LPVOID)
{
    if (Scene && Camera) RenderScene(reinterpret_cast<const BITMAPINFO*>(header), bits, Camera, Scene);
    return 1;
}

bool Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The main loop is the one that must end on the quit message; a
        // demo loop that swallowed it would leave a process without a window.
        if (msg.message == WM_QUIT) {
            gQuitSeen = true;
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

void FitRenderRect(HWND window)
{
    if (!Camera) return;
    RECT client{};
    GetClientRect(window, &client);
    // The client area can outgrow the canvas; the picture then fills the
    // canvas and no more.
    int width = 0, height = 0;
    if (pALI && pALI->Canvas.pBits) {
        width = pALI->Canvas.bi.biWidth;
        height = std::abs(pALI->Canvas.bi.biHeight);
    }
    Camera->RenderRect = RECT{client.left, client.top, std::min<LONG>(client.right, width) - 1,
                              std::min<LONG>(client.bottom, height) - 1};
}

void RepaintCamera()
{
    if (!Camera || !pALI) return;
    const RECT& r = Camera->RenderRect;
    MakeRectInvalid(pALI, r.left, r.top, r.right, r.bottom);
    PaintScene(pALI, hWinDC);
}

void FieldDemo(ANIMLIBINST* inst, HWND window)
{
    ++bDoinIt;
    HDC dc = GetDC(window);
    DWORD start = timeGetTime();
    int frames = 0;
    while (Camera && Camera->View != CAMERA_IDLE && !gQuitSeen) {
        RECT client{};
        GetClientRect(window, &client);
        FitRenderRect(window);
        const int width = client.right - client.left, height = client.bottom - client.top;
        UpdateCamera(Camera);
        MakeRectInvalid(inst, client.left, client.top, client.right, client.bottom);
        PaintScene(inst, dc);
        if (!Pump()) break;
        ++frames;
        const DWORD now = timeGetTime();
        if (now - start >= 1000) {
            wsprintf(szTitle, "Korvendal Vosk FB (%d-%dx%d, %ld fps, %s cam)", bDoinIt, width, height,
                     LONG(frames), CameraTerm(Camera));
            RenderRate(Scene, FRAME_BUDGET_MS * frames, int(now - start));
            start = now;
            frames = 0;
            SetWindowText(window, szTitle);
        }
    }
    if (bDoinIt > 0) --bDoinIt;
    wsprintf(szTitle, "Korvendal Vosk FB (%s camera)", CameraTerm(Camera));
    SetWindowText(window, szTitle);
    ReleaseDC(window, dc);
}
