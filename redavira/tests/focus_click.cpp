// A click-to-focus window manager's part, for the sessions in the real
// window: another window takes the focus, so the program's window is
// inactive, and the next press on the program's window first gives it the
// focus and then goes on to it, as such a window manager does it (a passive
// grab of the button, the focus set, the press replayed).
//   focus_click WINDOW READY [SECONDS]  (60 by default)
// WINDOW is the program's top-level window (an X window id, as xdotool
// gives it); READY is a file made once the focus is elsewhere and the grab
// is in place. Exit 0 when a press was passed on.
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// The next event, or false when none came before the end.
bool NextEvent(Display* display, XEvent& event, std::chrono::steady_clock::time_point end)
{
    while (!XPending(display)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, int(left.count()));
    }
    XNextEvent(display, &event);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    const Window program = Window(std::strtoul(argv[1], nullptr, 0));
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::seconds(argc > 3 ? std::atoi(argv[3]) : 60);
    Display* display = XOpenDisplay(nullptr);
    if (!display || !program) return 4;

    // Another client's window, shown in a corner, takes the focus.
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XSelectInput(display, other, StructureNotifyMask);
    XMapWindow(display, other);
    XEvent event{};
    do {
        if (!NextEvent(display, event, end)) return 5;
    } while (event.type != MapNotify);
    XSetInputFocus(display, other, RevertToPointerRoot, CurrentTime);
    XGrabButton(display, AnyButton, AnyModifier, program, False, ButtonPressMask, GrabModeSync, GrabModeAsync,
                None, None);
    XSync(display, False);
    if (FILE* ready = std::fopen(argv[2], "w")) std::fclose(ready);

    do {
        if (!NextEvent(display, event, end)) return 6;
    } while (event.type != ButtonPress);
    XSetInputFocus(display, program, RevertToPointerRoot, CurrentTime);
    XUngrabButton(display, AnyButton, AnyModifier, program);
    XAllowEvents(display, ReplayPointer, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("focus_click: the press activated the window and went on to it\n");
    return 0;
}
