// A window manager's close from outside, for the sessions in the real window:
// waits until a file appears (a screenshot the script takes where the close
// is wanted), then asks every mapped top-level window of the display that
// takes WM_DELETE_WINDOW to close, as a window manager's close box does.
//   wm_close FILE [SECONDS]  (60 by default); exit 0 when a window was asked
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

bool WaitForFile(const char* path, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool TakesDelete(Display* display, Window window, Atom deleteWindow)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count)) return false;
    bool takes = false;
    for (int i = 0; i < count; ++i) takes |= protocols[i] == deleteWindow;
    XFree(protocols);
    return takes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    if (!WaitForFile(argv[1], argc > 2 ? std::atoi(argv[2]) : 60)) return 3;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the picture shown as it was taken
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 4;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    int asked = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            if (!TakesDelete(display, children[i], deleteWindow)) continue;
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, children[i], False, NoEventMask, &event);
            ++asked;
        }
        XFree(children);
    }
    XCloseDisplay(display);
    std::printf("wm_close: %d window(s) asked to close\n", asked);
    return asked ? 0 : 1;
}
