#include "platform/backend/sdl/GlDriverWarmUp.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#include <dlfcn.h>
#define BALLSPIRE_GLX_WARM_UP 1
#endif

namespace platform {
namespace {

#ifdef BALLSPIRE_GLX_WARM_UP
// Whether SDL will open the window through X11: as SdlWindow::Open chooses the video driver
// (Wayland first where the session has it), or as SDL_VIDEODRIVER asks.
bool WindowOnX11() {
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted && *wanted) return std::strcmp(wanted, "x11") == 0;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  return (!wayland || !*wayland) && x11 && *x11;
}
#endif

}  // namespace

void GlDriverWarmUp::Start() {
#ifdef BALLSPIRE_GLX_WARM_UP
  if (started() || !WindowOnX11()) return;
  // SDL makes Xlib thread-safe too when its video starts; here that has to happen first.
  if (!XInitThreads()) return;
  _thread = std::thread([this] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    _display = display;
    // The library SDL loads by default, so that both find the same driver.
    _library = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!_library) return;
    using QueryExtensions = const char* (*)(Display*, int);
    // The first question about a screen's GLX makes the library load and start the screen's driver.
    if (auto query = reinterpret_cast<QueryExtensions>(dlsym(_library, "glXQueryExtensionsString")))
      query(display, DefaultScreen(display));
    _loaded = std::chrono::steady_clock::now();
  });
#endif
}

void GlDriverWarmUp::Finish() {
  if (_thread.joinable()) _thread.join();
#ifdef BALLSPIRE_GLX_WARM_UP
  if (_display) XCloseDisplay(static_cast<Display*>(_display));
  if (_library) dlclose(_library);
#endif
  _display = _library = nullptr;
}

}  // namespace platform
