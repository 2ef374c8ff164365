// The one modal loop behind MessageBox, TrackPopupMenu, the move and size
// loops and the dialogs. It disables the owner (or, task-modal or without
// an owner, every top-level window but its own), releases the capture,
// dispatches posted messages, paints and timers itself (the mouse hook
// runs, accelerators do not) and calls nothing else, so the caller's own
// loop and its per-frame work pause until it ends. WM_QUIT ends it and is
// posted again for the loop outside.
#pragma once

#include <functional>
#include <vector>

#include "plat/user.h"

namespace plat::user {

struct ModalLoop {
    HWND owner = nullptr;
    bool taskModal = false;
    bool disableOwner = true;
    HWND self = nullptr;  // the loop's own window; the loop also ends when it dies
    // Sees each message taken from the queue first; true when it consumed it.
    std::function<bool(MSG&)> filter;
    // Called when there is nothing to do, before the clock moves on; a
    // headless answer (a scripted or default button) ends the loop here.
    std::function<void()> idle;

    bool ended = false;  // set by whoever ends the loop
    bool quit = false;   // WM_QUIT ended it
    std::vector<HWND> disabled;
};

// Runs until `ended`, WM_QUIT or the death of `self`. Re-enables what it
// disabled before returning. False when WM_QUIT ended it.
bool RunModalLoop(ModalLoop& loop);

// True while any modal loop runs (the script's answers look at it).
int ModalDepth();

// Mouse messages queued before a loop took the capture still name the
// frame; the loops that hold the mouse read them all as client messages.
inline UINT AsClientMouse(UINT m)
{
    return m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK ? m + (WM_MOUSEMOVE - WM_NCMOUSEMOVE) : m;
}

}  // namespace plat::user
