// The field demo: one window showing the stadium in 3D from a camera that
// stands still, dollies or spins round the field, with field's two
// tuning dialogs applied to it while they are open.
#pragma once

#include "field/camdialogs.h"
#include "field/field.h"
#include "plat/windows.h"
#include "resource.h"
#include "vimbra/vimbra32.h"

// The canvas is made once, whatever the window's size.
#define CANVAS_WIDTH 1025
#define CANVAS_HEIGHT 801
#define DEMO_TIMER 1
#define DEMO_TIMER_MS 125
// Milliseconds a frame may take before the scene loses detail.
#define FRAME_BUDGET_MS 38

extern ANIMLIBINST* pALI;
extern SCENE* Scene;
extern CAMERA* Camera;
extern int bDoinIt;  // demo loops running, nested or not
extern HWND hMainWnd;
extern HDC hWinDC;  // the window's own device context
extern const char szAppName[];
extern char szTitle[128];

// ---- window module -----------------------------------------------------------
extern "C" LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
// Start-up up to the shown window; NULL when the program is to end at once.
HWND InitFieldDemo(HINSTANCE instance, HINSTANCE previous);
// The message loop; the quit message's code.
int RunFieldDemo(HWND window);
// Lets go of what start-up made, so a later start-up in the same process
// begins afresh.
void EndFieldDemo();

// ---- sequence module ---------------------------------------------------------
int DrawCallback(HDC dc, LPBITMAPINFOHEADER header, LPBYTE bits, int zBack, int zFore, int left, int top,
                 int right, int bottom, LPVOID user);
// Dispatches what waits in the queue; false when the quit message came, which
// is posted again for the main loop and ends every demo loop.
bool Pump();
void FieldDemo(ANIMLIBINST* inst, HWND window);
// The camera's render rectangle made from the window's client area, kept
// inside the canvas.
void FitRenderRect(HWND window);
void RepaintCamera();
// True once the quit message has been seen inside a demo loop.
bool QuitSeen();
void ResetQuitSeen();
