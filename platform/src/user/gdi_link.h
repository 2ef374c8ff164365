// What the window manager asks of the drawing side beyond DCs: painting the
// standard frame and the bare desktop. Unset, those are skipped.
#pragma once

#include <string>
#include <vector>

#include "plat/user.h"
#include "user/region.h"

namespace plat::user {

struct GdiLink {
    // The standard frame for WM_NCPAINT and WM_NCACTIVATE (caption in the
    // active or inactive colour, borders, menu bar), through GetWindowDC.
    void (*paintFrame)(HWND hwnd, bool active) = nullptr;
    // Screen area no window covers any more (the desktop has no messages).
    void (*exposeDesktop)(const Region& screenArea) = nullptr;
    // From the dialog side: a press on a window's own scroll bar (HTHSCROLL,
    // HTVSCROLL), tracked until the release.
    void (*trackScrollBar)(HWND hwnd, int hit, POINT screen) = nullptr;
    // From the dialog side: a key taken from the queue that a modeless
    // dialog uses itself (Tab, Return, Escape, a letter); true when it did.
    bool (*takeKey)(const MSG& msg) = nullptr;
    // From the dialog side: the focus has moved to `focus`, however it got
    // there (a key, a click, the program), so its dialog's default button
    // can follow it.
    void (*focusMoved)(HWND focus) = nullptr;
};

GdiLink& Gdi();

// Geometry the drawing side needs, all in screen coordinates.
bool WindowScreenRect(HWND hwnd, RECT* out);
bool ClientScreenRect(HWND hwnd, RECT* out);
Region WindowVisibleRegion(HWND hwnd, bool clientOnly);
bool FrameIsActive(HWND hwnd);
// The menu bar's items, for the frame painter: rectangles in window
// coordinates (origin at the window's top-left), texts and MF_ states.
struct MenuBarItem {
    RECT rect;
    std::string text;
    UINT state;
};
std::vector<MenuBarItem> MenuBarItems(HWND hwnd);

}  // namespace plat::user
