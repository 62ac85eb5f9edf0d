#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (4x MSAA when offered), HiDPI
// drawable size, fullscreen toggle, and every OS event turned into the engine's input and
// life-cycle calls. The one place that knows SDL's event types.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AppIdentity.h"
#include "platform/backend/sdl/SwapPacer.h"
#include "platform/render/ImageData.h"

namespace platform {

class GlDriverWarmUp;

struct WindowOptions {
  std::string title = APP_NAME;
  std::string appId = APP_ID;             // the window class the desktop ties to the game's desktop entry
  std::shared_ptr<const ImageData> icon;  // the window's icon; none leaves the desktop's choice
  int width = 540;                        // window size in screen points (portrait by default)
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  int samples = -1;  // MSAA samples; -1 lets the driver decide (see gl::ChooseSamples)
  // Start-up work that needs no GL (opening the save, say): once the display is reached, it runs
  // on a thread of its own while the window loads the GL driver and makes its context, and it is
  // done when Open returns. It must not touch SDL or GL.
  std::function<void()> whileDriverLoads;
};

class SdlWindow {
 public:
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False, with the reason in error(), when no window or no GL 3.3 context can be made, or when
  // there is no display to show it on (noDisplay()).
  bool Open(const WindowOptions& options);
  // Starts loading the GL driver on a thread (see GlDriverWarmUp) ahead of Open, which otherwise
  // starts it itself: for a caller with other work to do first. Call before SDL starts, with the
  // window class Open will be given (it goes into the environment before the thread starts).
  void WarmUpDriver(const std::string& appId);
  bool noDisplay() const { return _noDisplay; }
  void Close();
  bool isOpen() const { return _window != nullptr; }
  const std::string& error() const { return _error; }

  // Delivers every pending OS event to Input / Engine; false once the window was closed.
  bool PumpEvents();
  // Shows the frame that was drawn. When the frame drew nothing new (gl::FrameDrawn), the window
  // keeps showing the last one and this waits out a display refresh instead of swapping, except
  // while startingUp().
  void Present();
  // True until the window has shown anything but black (for at most START_FRAMES frames): the
  // first scene is getting ready behind the start-up's opaque mask, so there is no picture to hold
  // and its first frames, ticks that only need doing, follow each other without waiting for the
  // display. The loop does not pace them either.
  bool startingUp() const { return !_shownContent && _startFrames < START_FRAMES; }
  // The frame drawn so far (call before Present), row 0 at the top; empty without a window.
  ImageData ReadPixels();
  // Whether the frame drawn so far (call before Present) shows anything but black: a cheap look
  // at its middle row and column (start-up, and its timings), taken once a frame.
  bool FrameShowsContent();
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return _fullscreen; }
  int drawableWidth() const { return _drawW; }
  int drawableHeight() const { return _drawH; }
  int samples() const { return _samples; }
  bool minimized() const { return _minimized; }
  // False when the driver would not sync to the display (the loop then paces itself).
  bool vsync() const { return _vsync; }
  // True while the driver took the swap interval but its swaps do not wait for the display, so
  // that Present waits out each refresh itself (see SwapPacer).
  bool pacingSwaps() const { return _pacer.pacing(); }
  // When each step of the last Open ended (play --timing prints them).
  struct OpenStep {
    const char* name;
    std::chrono::steady_clock::time_point end;
  };
  const std::vector<OpenStep>& openSteps() const { return _openSteps; }

 private:
  void Step(const char* name);
  // The window and its GL context, as the GL hints set so far ask; false (SDL_GetError says why)
  // with neither made when either fails.
  bool MakeGlWindow(const WindowOptions& o);
  void UpdateDrawableSize();
  void MakeFramebuffer();
  void Resolve();  // the multisampled frame (none with 0 samples) into the window's back buffer
  std::chrono::nanoseconds RefreshPeriod() const;
  void SetPaused(bool paused);
  // Window points (top-left origin) -> drawable pixels (bottom-left origin).
  void ToPixels(float x, float y, float& px, float& py) const;

  // Frames after a fullscreen switch in which the window's size is read again (about 2 s).
  static constexpr int MODE_CHANGE_WATCH_FRAMES = 120;
  // The most frames startingUp() lets by unpaced, should a game stay black (about a second's).
  static constexpr int START_FRAMES = 60;

  void* _window = nullptr;   // SDL_Window
  void* _context = nullptr;  // SDL_GLContext
  std::string _error;
  bool _noDisplay = false;
  bool _fullscreen = false;
  bool _paused = false;
  bool _minimized = false, _hidden = false;
  int _drawW = 1, _drawH = 1, _winW = 1, _winH = 1;
  int _samples = 0;
  unsigned _fbo = 0, _colorRb = 0, _depthRb = 0;
  long long _fingerId = -1;  // the finger that drives the pointer, -1 when none is down
  bool _quit = false;
  bool _sdlStarted = false;
  bool _vsync = false;
  int _modeChangeFrames = 0;
  bool _gamepadsStarted = false;    // SDL's gamepad subsystem (see PumpEvents)
  bool _presented = false;          // a frame was swapped in since the window opened
  bool _shownContent = false;       // ... that showed anything but black
  int _startFrames = 0;             // frames presented before that
  bool _contentChecked = false;     // FrameShowsContent looked at the frame being drawn ...
  bool _frameShowsContent = false;  // ... and saw this
  std::chrono::steady_clock::time_point _lastPresent;
  SwapPacer _pacer;
  bool _toldPacing = false;  // the log said the game paces the swaps (once a window)
  std::vector<OpenStep> _openSteps;
  std::unique_ptr<GlDriverWarmUp> _warmUp;
};

}  // namespace platform
