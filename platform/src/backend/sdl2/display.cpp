// The X display going away. Xlib's own answer to a broken connection is
// exit(), run from deep inside whatever loop was reading events: the
// program's static objects are then destroyed under its running screens
// (destroying windows through a backend already gone crashed), and SDL's
// window, torn down on the dead connection, waited for ever for an event
// that cannot come, at full speed and deaf to SIGTERM. Nothing can be shown
// or read any more, so the process ends at once, as Xlib would, with stdio
// flushed.
#include "backend/sdl2/display.h"

#ifdef PLAT_SDL2_X11
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace plat::sdl2 {

#ifdef PLAT_SDL2_X11
namespace {

int OnConnectionLost(Display* display)
{
    std::fprintf(stderr, "The connection to the display %s was lost: the program ends.\n",
                 DisplayString(display));
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace
#endif

void WatchDisplay(SDL_Window* window)
{
#ifdef PLAT_SDL2_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XSetIOErrorHandler(OnConnectionLost);
#else
    (void)window;
#endif
}

}  // namespace plat::sdl2
