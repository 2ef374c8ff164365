// The real window's display going away (see display.cpp).
#pragma once

struct SDL_Window;

namespace plat::sdl2 {

// From now on a lost connection to the window's display ends the process
// at once.
void WatchDisplay(SDL_Window* window);

}  // namespace plat::sdl2
