#pragma once
// The window's size in pixels as its display server has it, where SDL lets us ask the server (on
// X11). SDL answers from its own idea of the window, which a fullscreen switch sets to the
// screen's size at once, whether or not a window manager then carries the switch out: with none,
// the window keeps its size, and SDL's idea stays wrong after switching back too.
//
// Its own file: X11's headers define names (None, Status, Bool) that the engine's headers use.
struct SDL_Window;

namespace platform {

// False where the server cannot be asked (another video driver, no window).
bool ServerWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace platform
