// The non-client capture: one thread mouse hook that re-posts every mouse
// message to the window holding the capture as a non-client message, and
// tells a registered combo box of every mouse message.
#include "internal.h"

namespace {

HWND gCapture = nullptr;
HWND gCombo = nullptr;
HHOOK gHook = nullptr;

void RemoveHook()
{
    HHOOK hook = gHook;
    gHook = nullptr;
    if (hook) UnhookWindowsHookEx(hook);
}

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code < 0) return CallNextHookEx(gHook, code, wParam, lParam);
    const auto* mh = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    UINT m = UINT(wParam);
    HWND target = mh->hwnd;
    if (gCombo && !IsWindow(gCombo)) gCombo = nullptr;
    if (gCapture && !IsWindow(gCapture)) {
        // The window died holding the capture: the mouse goes back to
        // everyone instead of being swallowed for good.
        gCapture = nullptr;
        if (!gCombo) {
            RemoveHook();
            return 0;
        }
    }
    if (gCapture == target && gCapture && m < WM_MOUSEFIRST)
        return CallNextHookEx(gHook, code, wParam, lParam);
    WPARAM notice = MAKELONG(WORD(mh->wHitTestCode), WORD(m));
    if (!gCapture) {
        if (gCombo) PostMessage(gCombo, CWM_NCNOTIFY, notice, reinterpret_cast<LPARAM>(target));
        return CallNextHookEx(gHook, code, wParam, lParam);
    }
    UINT posted = m < WM_MOUSEFIRST ? m : m - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
    PostMessage(gCapture, posted, gCapture == target ? 1 : 0, MAKELONG(WORD(mh->pt.x), WORD(mh->pt.y)));
    if (gCombo) PostMessage(gCombo, CWM_NCNOTIFY, notice, reinterpret_cast<LPARAM>(target));
    return 1;
}

void InstallHook()
{
    if (!gHook) gHook = SetWindowsHookEx(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
}

}  // namespace

extern "C" {

BOOL CWSetNCCapture(HWND window)
{
    if (window != gCapture) {
        gCapture = window;
        RemoveHook();
    }
    InstallHook();
    return gHook != nullptr;
}

BOOL CWReleaseNCCapture(void)
{
    gCapture = nullptr;
    if (gCombo || !gHook) return 0;
    HHOOK hook = gHook;
    gHook = nullptr;
    return UnhookWindowsHookEx(hook);
}

void CCHookMouse(HWND combo)
{
    if (combo != gCombo) RemoveHook();
    gCombo = combo;
    InstallHook();
}

void CCUnhookMouse(void)
{
    gCombo = nullptr;
    if (!gCapture) RemoveHook();
}

}  // extern "C"

namespace quorvex {

void ReleaseCaptureOf(HWND window)
{
    if (window && window == gCapture) CWReleaseNCCapture();
}

HWND RegisteredCombo()
{
    return gCombo;
}

}  // namespace quorvex
