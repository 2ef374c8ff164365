// The modal loop shared by message boxes, menus, the move and size loops
// and the dialogs.
#include "user/modal.h"

#include "user/user_internal.h"

namespace plat::user {

namespace {
int depth = 0;

void Disable(HWND hwnd, ModalLoop& loop)
{
    if (hwnd && hwnd != loop.self && IsWindowEnabled(hwnd)) {
        EnableWindow(hwnd, FALSE);
        loop.disabled.push_back(hwnd);
    }
}
}  // namespace

int ModalDepth()
{
    return depth;
}

bool RunModalLoop(ModalLoop& loop)
{
    HWND capture = GetCapture();
    if (capture && capture != loop.self) SendMessage(capture, WM_CANCELMODE, 0, 0);
    if (loop.disableOwner) {
        if (loop.taskModal || !loop.owner) {
            for (HWND top : TopLevelWindows())
                if (Window* w = Find(top); w && !IsDescendant(top, loop.self) && w->owner != loop.self)
                    Disable(top, loop);
        } else if (Window* o = Find(loop.owner)) {
            if (Window* top = TopLevelOf(o)) Disable(top->handle, loop);
        }
    }
    ++depth;
    int quitCode = 0;
    while (!loop.ended) {
        if (loop.self && !IsWindow(loop.self)) break;
        MSG m;
        if (Retrieve(&m, nullptr, 0, 0, PM_REMOVE, false, false)) {
            if (m.message == WM_QUIT) {
                loop.quit = true;
                quitCode = int(m.wParam);
                break;
            }
            if (loop.filter && loop.filter(m)) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        if (loop.idle) {
            loop.idle();
            if (loop.ended) break;
            // An answer that did not end the loop (a refused name, a box
            // shown and closed) may have left work behind: take it first.
            if (Retrieve(&m, nullptr, 0, 0, PM_NOREMOVE, false, false)) continue;
        }
        WaitForWork(nullptr);
    }
    --depth;
    for (auto it = loop.disabled.rbegin(); it != loop.disabled.rend(); ++it)
        if (IsWindow(*it)) EnableWindow(*it, TRUE);
    loop.disabled.clear();
    if (loop.quit) {
        // The loop outside must still see it.
        PostQuitMessage(quitCode);
        return false;
    }
    return true;
}

}  // namespace plat::user
