// The field demo's window: start-up, the window procedure and the palette.
#include "wesser.h"

#include "utils.h"

// Window module and sequence module share these globals. pALI is made in InitFieldDemo, while
// Scene and Camera are made in OnCreate. EndFieldDemo releases all three and sets them to null,
// and handlers check Camera or pALI before use.
ANIMLIBINST* pALI;
SCENE* Scene;
CAMERA* Camera;
int bDoinIt;
HWND hMainWnd;
HDC hWinDC;
const char szAppName[] = "Polygon Field";
char szTitle[128];

namespace {

// Kept for loading the palette bitmap and for UnregisterClass in EndFieldDemo.
HINSTANCE hInst;

// The palette is the colours of bitmap 101, the program's 10..245.
void SetFieldPalette(HDC dc)
{
    // If the bitmap fails to load, only the colour copy is skipped. The master palette for 10..245
    // is still built and selected.
    HGLOBAL picture = LoadDIBRes(hInst, MAKEINTRESOURCE(IDB_PALETTE));
    if (picture) ColorsFromBI(pALI, static_cast<PDIB>(picture), 10, 245);
    CreateMasterPalette(pALI, 10, 245);
    SetPalette(pALI, dc);
}

void OnCreate(HWND hwnd)
{
    hMainWnd = hwnd;
    // The window's device context is fetched once and kept in hWinDC. RepaintCamera and
    // WM_QUERYNEWPALETTE draw through it.
    hWinDC = GetDC(hwnd);
    SetFieldPalette(hWinDC);
    MakeOffScreenDib(pALI, CANVAS_WIDTH, CANVAS_HEIGHT);
    Scene = InitScene();
    if (!Scene) {
        MessageBox(nullptr, "Unable to prepare the scene", "No Field", MB_OK | MB_ICONWARNING);
        // A missing scene closes the window by posting WM_DESTROY. The camera is still created
        // after this.
        PostMessage(hwnd, WM_DESTROY, 0, 0);
    }
    Camera = InitCamera(CAMERA_IDLE);  // mode 0 makes a spin camera; the View posted below makes it idle
    if (!Camera) MessageBox(nullptr, "Unable to prepare the camera", "No Camera", MB_OK | MB_ICONWARNING);
    // Posted, not called, so the first view change runs from the message loop after creation. That
    // change starts the dolly demo loop.
    PostMessage(hwnd, WM_COMMAND, IDM_VIEW, 0);
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // Only the damaged area is marked invalid, so PaintScene redraws just that part.
    MakeRectInvalid(pALI, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
    PaintScene(pALI, dc);
    EndPaint(hwnd, &ps);
}

// Each command cycles idle to dolly to spin and back to idle. Leaving idle runs FieldDemo, which
// does not return until the view is idle again or a quit arrives. Later view commands are
// dispatched from inside that loop's Pump, and they are what end it.
void OnView(HWND hwnd)
{
    switch (Camera->View) {
        case CAMERA_IDLE:
            ChangeCamera(Camera, CAMERA_DOLLY);
            FieldDemo(pALI, hwnd);
            break;
        case CAMERA_DOLLY:
            ChangeCamera(Camera, CAMERA_SPIN);
            break;
        case CAMERA_SPIN:
            ChangeCamera(Camera, CAMERA_IDLE);
            break;
        default:
            break;
    }
}

void OnControl(HWND hwnd)
{
    // ChangeView and ChangeSpinDemo load the camera into the dialog rows before the matching
    // dialog opens. The dialog then shows the camera's current values.
    if (Camera->View == CAMERA_DOLLY) {
        ChangeView(Camera);
        DoCoordinateSystemDlg(hwnd);
    } else if (Camera->View == CAMERA_SPIN) {
        ChangeSpinDemo(Camera);
        DoSpinDemoFeaturesDlg(hwnd);
    }
    RepaintCamera();
}

// Scroll bars in the dialogs post their own id as a command. Ids in either row range apply the
// rows to the camera and repaint.
void OnCommand(HWND hwnd, int command)
{
    if (!Camera) return;
    if (command == IDM_VIEW) {
        OnView(hwnd);
    } else if (command == IDM_CONTROL) {
        OnControl(hwnd);
    } else if (command >= IDC_VD && command < IDC_VD + COORDS_ROWS) {
        ViewChanged(Camera);
        RepaintCamera();
    } else if (command >= IDC_VR && command < IDC_VR + SPINDEMO_ROWS) {
        SpinDemoChanged(Camera);
        RepaintCamera();
    }
}

}  // namespace

extern "C" LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        case WM_CREATE:
            OnCreate(hwnd);
            break;
        case WM_SIZE:
            FitRenderRect(hwnd);
            break;
        case WM_PAINT:
            OnPaint(hwnd);
            break;
        case WM_TIMER:
            // Only a dollying or spinning camera advances on a timer tick. An idle camera is left
            // alone.
            if (Camera && (Camera->View == CAMERA_DOLLY || Camera->View == CAMERA_SPIN)) {
                UpdateCameraTime(Camera);
                RepaintCamera();
            }
            break;
        case WM_COMMAND:
            OnCommand(hwnd, LOWORD(wParam));
            break;
        // The palette set at creation was realised before the window could
        // be active, so it reaches the screen only once the window is.
        case WM_QUERYNEWPALETTE:
            if (pALI && hWinDC) SetPalette(pALI, hWinDC);
            break;
        case WM_DESTROY:
            // Setting the camera idle ends the while condition of any running demo loop.
            ChangeCamera(Camera, CAMERA_IDLE);
            RepaintCamera();
            PostQuitMessage(0);
            break;
        default:
            break;
    }
    // Every message goes on to DefWindowProc, including the ones handled above.
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND InitFieldDemo(HINSTANCE instance, HINSTANCE previous)
{
    hInst = instance;
    ResetQuitSeen();
    // If another instance exists, its window is restored and null is returned, so WinMain exits
    // with 0.
    if (previous) {
        HWND running = FindWindow(szAppName, szAppName);
        if (running) ShowWindow(running, SW_RESTORE);
        return nullptr;
    }
    if (!GetSystemMetrics(SM_MOUSEPRESENT)) MessageBox(nullptr, "Mouse not installed", szAppName, MB_OK);
    HMENU menu = LoadMenu(instance, "FIELD");
    pALI = InitAnimate();
    if (!pALI) return nullptr;
    // Registered before the window exists, because OnCreate and every paint go through pALI.
    RegisterDrawCallback(pALI, DrawCallback, 32767, 32767, nullptr);

    WNDCLASS wc{};
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    // The class names the icon "field", which the program does not carry.
    wc.hIcon = nullptr;
    wc.hCursor = LoadCursor(instance, "XCUR");
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
    wc.lpszClassName = szAppName;
    if (!RegisterClass(&wc)) return nullptr;

    HWND hwnd = CreateWindow(szAppName, szAppName, WS_OVERLAPPEDWINDOW, 0, 0, 508, 396, nullptr, menu,
                             instance, nullptr);
    if (!hwnd) {
        if (menu) DestroyMenu(menu);
        return nullptr;
    }
    // The timer drives the WM_TIMER camera updates every DEMO_TIMER_MS.
    SetTimer(hwnd, DEMO_TIMER, DEMO_TIMER_MS, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    EnableWindow(hwnd, TRUE);
    return hwnd;
}

int RunFieldDemo(HWND window)
{
    MSG msg{};
    // GetMessage returns 0 on the quit message, whose wParam becomes the result.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    KillTimer(window, DEMO_TIMER);
    return int(msg.wParam);
}

void EndFieldDemo()
{
    // Camera and scene go before the instance that draws them. Each pointer is nulled after
    // release.
    if (Camera) DestroyCamera(Camera);
    Camera = nullptr;
    if (Scene) DestroyScene(Scene);
    Scene = nullptr;
    if (pALI) TerminateAnimate(pALI);
    pALI = nullptr;
    UnregisterClass(szAppName, hInst);
    hMainWnd = nullptr;
    hWinDC = nullptr;
    bDoinIt = 0;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int)
{
    HWND window = InitFieldDemo(instance, previous);
    if (!window) return 0;
    const int code = RunFieldDemo(window);
    EndFieldDemo();
    return code;
}
