#include "platform/backend/sdl/GlDriverWarmUp.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#define BALLSPIRE_X11_WARM_UP 1
#endif

namespace platform {
namespace {

#ifdef BALLSPIRE_X11_WARM_UP
// Whether SDL will open the window through X11: as SdlWindow::Open chooses the video driver
// (Wayland first where the session has it), or as SDL_VIDEODRIVER asks.
bool WindowOnX11() {
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted && *wanted) return std::strcmp(wanted, "x11") == 0;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  return (!wayland || !*wayland) && x11 && *x11;
}

// The first questions about a screen's EGL make the library load and start the screen's driver.
bool WarmUpEgl(void* library, Display* display, void*& eglDisplay) {
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(dlsym(library, "eglGetPlatformDisplay"));
  const auto initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(dlsym(library, "eglInitialize"));
  if (!getPlatformDisplay || !initialize) return false;
  EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_X11_KHR, display, nullptr);  // as SDL asks for it
  EGLint major = 0, minor = 0;
  if (d == EGL_NO_DISPLAY || !initialize(d, &major, &minor)) return false;
  eglDisplay = d;
  return true;
}
#endif

}  // namespace

bool GlDriverWarmUp::X11ThroughEgl() {
  // As SDL reads its switch: anything but nothing, "0" or "false" turns it on.
  const char* forced = std::getenv("SDL_VIDEO_X11_FORCE_EGL");
  return forced && *forced && std::strcmp(forced, "0") != 0 && strcasecmp(forced, "false") != 0;
}

void GlDriverWarmUp::Start() {
#ifdef BALLSPIRE_X11_WARM_UP
  if (started() || !WindowOnX11()) return;
  // SDL makes Xlib thread-safe too when its video starts; here that has to happen first.
  if (!XInitThreads()) return;
  _egl = X11ThroughEgl();
  _thread = std::thread([this] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    _display = display;
    // The libraries SDL loads by default, so that both find the same driver.
    _library = dlopen(_egl ? "libEGL.so.1" : "libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!_library) return;
    if (_egl) {
      if (!WarmUpEgl(_library, display, _eglDisplay)) return;
    } else {
      using QueryExtensions = const char* (*)(Display*, int);
      // The first question about a screen's GLX makes the library load and start the screen's driver.
      if (auto query = reinterpret_cast<QueryExtensions>(dlsym(_library, "glXQueryExtensionsString")))
        query(display, DefaultScreen(display));
    }
    _loaded = std::chrono::steady_clock::now();
  });
#endif
}

void GlDriverWarmUp::Finish() {
  if (_thread.joinable()) _thread.join();
#ifdef BALLSPIRE_X11_WARM_UP
  if (_eglDisplay) {
    // The window's own EGL display keeps the driver loaded.
    if (auto terminate = reinterpret_cast<PFNEGLTERMINATEPROC>(dlsym(_library, "eglTerminate"))) terminate(_eglDisplay);
  }
  if (_display) XCloseDisplay(static_cast<Display*>(_display));
  if (_library) dlclose(_library);
#endif
  _display = _library = _eglDisplay = nullptr;
}

}  // namespace platform
