#include "platform/backend/sdl/SdlServerSize.h"

#include <SDL.h>
#include <SDL_syswm.h>  // with X11's own headers where SDL has its X11 video

namespace platform {

bool ServerWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  XWindowAttributes a;
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) && a.width > 0 && a.height > 0) {
    width = a.width;  // X11 windows are not scaled: the drawable is the window
    height = a.height;
    return true;
  }
#else
  (void)window, (void)width, (void)height;
#endif
  return false;
}

}  // namespace platform
