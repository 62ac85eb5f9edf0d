#pragma once
// Loading the GL driver is the slowest step of opening the window (40-70 ms on a software
// rasteriser: its compiler library alone is a 110 MB file to map and relocate), and SDL does it
// only after its video has started (another 20-30 ms). A warm-up loads the same driver on a
// thread of its own, on a display connection of its own, while SDL starts: when the window then
// asks for GL, the driver's libraries are in memory and initialised, and only the window's own
// screen remains to be made.
//
// On X11 only, through EGL or GLX as the window will make its context (X11ThroughEgl); elsewhere
// Start does nothing. Nothing depends on it: a warm-up that fails, or finds no display, leaves the
// window to load the driver itself.
#include <chrono>
#include <thread>

namespace platform {

class GlDriverWarmUp {
 public:
  GlDriverWarmUp() = default;
  ~GlDriverWarmUp() { Finish(); }
  GlDriverWarmUp(const GlDriverWarmUp&) = delete;
  GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

  // Starts loading the driver, when the window will open on X11. Call before SDL starts (it
  // makes Xlib safe for threads, which must come before any other Xlib call).
  void Start();
  // Waits for the warm-up, then lets its connection go: call once the window's GL context exists
  // (which keeps the driver loaded). Safe to call when nothing was started.
  void Finish();
  bool started() const { return _thread.joinable(); }
  // Whether a window on X11 makes its context through EGL rather than GLX: only when the player
  // asks for it with SDL_VIDEO_X11_FORCE_EGL (see SdlWindow::Open).
  static bool X11ThroughEgl();
  // When the warm-up had the driver loaded (after Finish; the epoch when it did not).
  std::chrono::steady_clock::time_point loaded() const { return _loaded; }

 private:
  std::thread _thread;
  void* _display = nullptr;     // the warm-up's own X11 connection (Display*)
  void* _library = nullptr;     // its reference on the EGL or GL library
  void* _eglDisplay = nullptr;  // its EGLDisplay on that connection
  bool _egl = false;
  std::chrono::steady_clock::time_point _loaded{};
};

}  // namespace platform
