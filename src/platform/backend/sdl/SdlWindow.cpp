#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/backend/sdl/GlDriverWarmUp.h"
#include "platform/backend/sdl/SdlServerSize.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/GlDevice.h"
#include "platform/render/RenderInternal.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/TextInput.h"

namespace platform {
namespace {

constexpr float STICK_DEAD_ZONE = 0.15f;

KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyCode::Control;
    default: return KeyCode::None;
  }
}

KeyCode MapButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadSouth;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::GamepadEast;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::GamepadWest;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::GamepadNorth;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::GamepadBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::GamepadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::GamepadDpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::GamepadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::GamepadDpadDown;
    default: return KeyCode::None;
  }
}

// Keys whose auto-repeat is wanted (editing, and scrolling a page while the key is held); every
// other key reports one press.
bool Repeats(KeyCode k) {
  return k == KeyCode::Backspace || k == KeyCode::Delete || k == KeyCode::Left || k == KeyCode::Right ||
         k == KeyCode::Up || k == KeyCode::Down || k == KeyCode::PageUp || k == KeyCode::PageDown;
}

float StickAxis(Sint16 v) {
  float f = std::max(-1.0f, static_cast<float>(v) / 32767.0f);
  if (std::fabs(f) < STICK_DEAD_ZONE) return 0.0f;
  return (f - std::copysign(STICK_DEAD_ZONE, f)) / (1.0f - STICK_DEAD_ZONE);
}

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

}  // namespace

namespace {

// Where SDL can show nothing: it falls back to an invisible "offscreen" or "dummy" video driver
// when no display answers, and the game would then run unseen until killed. Asking for such a
// driver through SDL_VIDEODRIVER (tests do) is fine.
bool DisplayMissing(std::string* why) {
#ifdef __EMSCRIPTEN__
  (void)why;
  return false;  // the page's canvas is always there
#endif
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted && *wanted) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    *why = "DISPLAY and WAYLAND_DISPLAY are not set";
    return true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    *why = std::string("the display in DISPLAY or WAYLAND_DISPLAY does not answer");
    return true;
  }
  return false;
}

}  // namespace

void SdlWindow::Step(const char* name) { _openSteps.push_back({name, std::chrono::steady_clock::now()}); }

SdlWindow::SdlWindow() : _warmUp(std::make_unique<GlDriverWarmUp>()) {}

SdlWindow::~SdlWindow() {
  Close();
  _warmUp->Finish();  // one that was started for a window that did not open
}

void SdlWindow::WarmUpDriver(const std::string& appId) {
  // The desktop finds the window's desktop entry (name, icon) by its class: X11's WM_CLASS and
  // Wayland's app id, which SDL takes from these when its video starts. A class the player set
  // stays. Set before the warm-up's thread starts: Xlib reads the environment there, and a write
  // to the environment while another thread reads it can crash the reader.
  if (!appId.empty()) {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  }
  if (!_context) _warmUp->Start();
}

bool SdlWindow::Open(const WindowOptions& o) {
  Close();
  _openSteps.clear();
  _noDisplay = false;
  // Checked before SDL starts too, so that the desktop libraries print nothing of their own.
  std::string why;
  if (DisplayMissing(&why)) {
    _noDisplay = true;
    _error = "no display found (" + why + ")";
    return false;
  }
  // The GL driver loads on a thread while SDL starts (the window waits for it only once it needs GL).
  WarmUpDriver(o.appId);
  // Touch drives the pointer through finger events only; no synthetic mouse, no double clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // An input method's long compositions arrive whole rather than cut at 32 bytes.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // The name the desktop shows for the game's sound stream and its screensaver inhibition.
  SDL_SetHint(SDL_HINT_APP_NAME, o.title.c_str());
  // Only the desktop the session names is tried, so a display that does not answer is reported
  // as such (SDL would fall back to showing nothing, and another desktop's library would print
  // its own complaint).
#ifdef __EMSCRIPTEN__
  const bool chosen = true;
#else
  const bool chosen = std::getenv("SDL_VIDEODRIVER") && *std::getenv("SDL_VIDEODRIVER");
#endif
  if (!chosen) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, (wayland && *wayland) ? ((x11 && *x11) ? "wayland,x11" : "wayland") : "x11");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    _noDisplay = !chosen;
    _error = _noDisplay ? std::string("no display found (") + SDL_GetError() + ")"
                        : std::string("SDL video: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  _sdlStarted = true;
  Step("display");
  if (DisplayMissing(&why)) {
    _noDisplay = true;
    _error = "no display found (" + why + ")";
    Close();
    return false;
  }
  // The game's own start-up (opening the save, say) needs no GL: it runs on a thread of its own
  // while this one makes the window and its context, which is mostly waiting for the driver.
  // Gamepads start once the first picture is up (see PumpEvents).
  std::thread ownStartUp;
  std::chrono::steady_clock::time_point ownStartUpDone{};
  struct Join {
    std::thread& thread;
    ~Join() {
      if (thread.joinable()) thread.join();
    }
  } joinOwnStartUp{ownStartUp};  // on every way out of Open
  if (o.whileDriverLoads) {
#ifdef __EMSCRIPTEN__
    o.whileDriverLoads();
    Step("own start-up");
#else
    ownStartUp = std::thread([&o, &ownStartUpDone] {
      o.whileDriverLoads();
      ownStartUpDone = std::chrono::steady_clock::now();
    });
#endif
  }
#ifdef __EMSCRIPTEN__
  // WebGL2. A canvas cannot be blitted into from a multisampled framebuffer of ours at no cost,
  // so its edges are smoothed by the context's own antialiasing.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, o.samples == 0 ? 0 : 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, o.samples == 0 ? 0 : 4);
  const bool fallBack = false;
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  // On X11 the context is made through GLX, and through EGL where GLX cannot make one, unless
  // the player chose with SDL_VIDEO_X11_FORCE_EGL. EGL alone would have the first frame up about
  // 10 ms sooner, but a software rasteriser then presents each frame by sending the picture to
  // the X server (GLX shares memory with it): about 2 ms of the server's time a frame at
  // 540 x 960, 7 ms at 1080 x 1920.
  const char* video = SDL_GetCurrentVideoDriver();
  const char* forced = std::getenv("SDL_VIDEO_X11_FORCE_EGL");
  const bool fallBack = video && std::strcmp(video, "x11") == 0 && (!forced || !*forced);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  if (!MakeGlWindow(o) && fallBack) {
    Log::Info(std::string("window: no OpenGL window through GLX (") + SDL_GetError() + "); trying EGL");
    // SDL picks GLX or EGL as its video starts.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) MakeGlWindow(o);
  }
  if (!_window || !_context) {
    _error = std::string("no OpenGL 3.3 core window: ") + SDL_GetError();
    Close();
    return false;
  }
  if (o.icon && !o.icon->empty() && o.icon->rgba.size() >= size_t(o.icon->width) * o.icon->height * 4) {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(o.icon->rgba.data()), o.icon->width, o.icon->height, 32,
                                           o.icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) SDL_SetWindowIcon(Win(_window), icon);
    SDL_FreeSurface(icon);
  }
#ifdef __EMSCRIPTEN__
  _vsync = true;  // frames come from the browser's animation frame
  _fullscreen = o.fullscreen;
  gl::ContextCreated();
  _samples = 0;
#else
  _vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  _fullscreen = o.fullscreen;
  gl::ContextCreated();
  _samples = gl::ChooseSamples(o.samples);
#endif
  Step("GL context");
  _warmUp->Finish();
  if (_warmUp->loaded() != std::chrono::steady_clock::time_point{})
    _openSteps.push_back({"driver warm-up", _warmUp->loaded()});
  if (ownStartUp.joinable()) {
    ownStartUp.join();
    _openSteps.push_back({"own start-up", ownStartUpDone});
  }
  std::sort(_openSteps.begin(), _openSteps.end(), [](const OpenStep& a, const OpenStep& b) { return a.end < b.end; });
  UpdateDrawableSize();
  // Text entry is on only while a field is edited: otherwise an input method would take the
  // game's keys (Space, the letters) for a composition.
  SDL_StopTextInput();
  TextInput::SetHooks(
      [this](const UiRect& r) {
        // The field in window coordinates (top-left origin), for the input method's candidates.
        const float sx = static_cast<float>(_winW) / static_cast<float>(_drawW > 0 ? _drawW : 1);
        const float sy = static_cast<float>(_winH) / static_cast<float>(_drawH > 0 ? _drawH : 1);
        SDL_Rect rect{static_cast<int>(r.x * sx), static_cast<int>((static_cast<float>(_drawH) - r.max().y) * sy),
                      static_cast<int>(r.width * sx), static_cast<int>(r.height * sy)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
      },
      [] { SDL_StopTextInput(); });
  Clipboard::SetHooks(
      [] {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
      },
      [](const std::string& s) { SDL_SetClipboardText(s.c_str()); });
  _quit = false;
  return true;
}

bool SdlWindow::MakeGlWindow(const WindowOptions& o) {
  // One extra reference on the GL library keeps the driver loaded until the process ends: SDL
  // would otherwise unload it on Close, and the driver's exit-time allocations would then show
  // up in the leak checker without a name to tell them from ours.
#ifndef __EMSCRIPTEN__
  const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
  const std::string loadError = loaded ? "" : SDL_GetError();
#endif
  Step("GL driver");
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The window's own framebuffer is single-sampled: the frame is drawn into a multisampled one
  // of ours and resolved on Present, so the sample count can follow the driver (see Open).
  _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                             std::max(1, o.height), flags);
  Step("window");
  if (_window) _context = SDL_GL_CreateContext(Win(_window));
#ifndef __EMSCRIPTEN__
  // Told only when the window came up anyway (else the window's own error says it all).
  if (!loaded && _context) Log::Warning("GL library: " + loadError);
#endif
  if (_window && _context) return true;
  // Nothing of this attempt is kept, its library included, so that another can load its own.
  const std::string why = SDL_GetError();
  if (_window) SDL_DestroyWindow(Win(_window));
  _window = nullptr;
#ifndef __EMSCRIPTEN__
  if (loaded) SDL_GL_UnloadLibrary();
#endif
  SDL_SetError("%s", why.c_str());
  return false;
}

void SdlWindow::MakeFramebuffer() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  const GLuint old[] = {_colorRb, _depthRb};
  if (_colorRb) glDeleteRenderbuffers(2, old);
  _fbo = _colorRb = _depthRb = 0;
  if (_samples <= 1) return;
  glGenFramebuffers(1, &_fbo);
  glGenRenderbuffers(1, &_colorRb);
  glGenRenderbuffers(1, &_depthRb);
  glBindRenderbuffer(GL_RENDERBUFFER, _colorRb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _drawW, _drawH);
  glBindRenderbuffer(GL_RENDERBUFFER, _depthRb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _drawW, _drawH);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorRb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRb);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("no multisampled framebuffer: edges will not be smoothed");
    _samples = 0;
    MakeFramebuffer();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SdlWindow::Close() {
  if (_context) {
    _samples = 0;
    MakeFramebuffer();
    detail::RendererReleaseGl();
    gl::ContextLost();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    Clipboard::SetHooks(nullptr, nullptr);
    TextInput::SetHooks(nullptr, nullptr);
  }
  if (_window) SDL_DestroyWindow(Win(_window));
  _window = _context = nullptr;
  _presented = false;
  _gamepadsStarted = false;
  _pacer.Reset();
  _toldPacing = false;
  _shownContent = false;
  _startFrames = 0;
  if (_sdlStarted) SDL_Quit();
  _sdlStarted = false;
}

void SdlWindow::UpdateDrawableSize() {
  SDL_GL_GetDrawableSize(Win(_window), &_drawW, &_drawH);
  SDL_GetWindowSize(Win(_window), &_winW, &_winH);
  if (int w = 0, h = 0; ServerWindowSize(Win(_window), w, h)) _drawW = _winW = w, _drawH = _winH = h;
  _drawW = std::max(1, _drawW);
  _drawH = std::max(1, _drawH);
  _winW = std::max(1, _winW);
  _winH = std::max(1, _winH);
  MakeFramebuffer();
  gl::SetScreenTarget(_fbo, _drawW, _drawH, _samples);
  _pacer.Reset();  // a new size or mode may be presented another way
  Input::SetScreenSize(_drawW, _drawH);
}

void SdlWindow::ToPixels(float x, float y, float& px, float& py) const {
  px = x * static_cast<float>(_drawW) / static_cast<float>(_winW);
  py = static_cast<float>(_drawH) - y * static_cast<float>(_drawH) / static_cast<float>(_winH);
}

void SdlWindow::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  Engine::Get().SetAppPaused(paused);
}

void SdlWindow::SetFullscreen(bool fullscreen) {
  if (!_window) return;
  if (SDL_SetWindowFullscreen(Win(_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("cannot change fullscreen: ") + SDL_GetError());
    return;
  }
  _fullscreen = fullscreen;
  UpdateDrawableSize();
  // A window manager carries the switch out a little later, and SDL, already expecting the new
  // size, may send no resize event then: the server's size is read again for a while.
  _modeChangeFrames = MODE_CHANGE_WATCH_FRAMES;
}

bool SdlWindow::PumpEvents() {
  if (!_window) return false;
  if (!_gamepadsStarted && !startingUp()) {
    // Started here rather than in Open: finding the pads takes a few milliseconds that the first
    // picture need not wait for. Pads already plugged in arrive as added, as new ones do.
    _gamepadsStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
  }
  if (_modeChangeFrames > 0) {
    --_modeChangeFrames;
    if (int w = 0, h = 0; ServerWindowSize(Win(_window), w, h) && (w != _drawW || h != _drawH)) UpdateDrawableSize();
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: _quit = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: _quit = true; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateDrawableSize(); break;
          case SDL_WINDOWEVENT_EXPOSED: gl::InvalidateScreen(); break;  // shown again: draw it in full
          case SDL_WINDOWEVENT_MINIMIZED: _minimized = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            _minimized = false;
            gl::InvalidateScreen();
            _pacer.Reset();
            break;
          case SDL_WINDOWEVENT_HIDDEN: _hidden = true; break;
          case SDL_WINDOWEVENT_SHOWN:
            _hidden = false;
            gl::InvalidateScreen();
            _pacer.Reset();
            break;
          default: break;
        }
        // The game is away when nobody can see it; a window that only lost the focus still shows
        // the race going on.
        SetPaused(_minimized || _hidden);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        {
          float x, y;
          ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
          Input::QueuePointer(
              e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, {x, y});
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        {
          float x, y;
          ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
          Input::QueuePointer(InputEvent::Type::PointerMove, {x, y});
        }
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // As the system reports it: a player who chose "natural" scrolling keeps that sense.
        float x, y;
        ToPixels(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY), x, y);
        Input::QueueScroll({x, y}, {e.wheel.preciseX, e.wheel.preciseY});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Finger coordinates are 0..1 of the window.
        float x, y;
        ToPixels(e.tfinger.x * _winW, e.tfinger.y * _winH, x, y);
        const long long id = static_cast<long long>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN && _fingerId < 0) _fingerId = id;
        const int pointerId = id == _fingerId ? 0 : 1 + static_cast<int>(id & 0x3fff);
        InputEvent::Type t = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                             : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                      : InputEvent::Type::PointerMove;
        Input::QueuePointer(t, {x, y}, pointerId);
        if (e.type == SDL_FINGERUP && id == _fingerId) _fingerId = -1;
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::None) break;
        const bool down = e.type == SDL_KEYDOWN;
        if (down && e.key.repeat && !Repeats(k)) break;
        if (down && k == KeyCode::F11 && !e.key.repeat) SetFullscreen(!_fullscreen);
        Input::QueueKey(k, down);
        break;
      }
      case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
      case SDL_TEXTEDITING: Input::QueueTextEditing(e.edit.text, e.edit.start); break;
      case SDL_TEXTEDITING_EXT:
        Input::QueueTextEditing(e.editExt.text ? e.editExt.text : "", e.editExt.start);
        SDL_free(e.editExt.text);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameControllerOpen(e.cdevice.which)) Input::SetGamepadConnected(true);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
        Input::SetGamepadConnected(SDL_NumJoysticks() > 0);
        Input::SetGamepadLeftStick({0, 0});
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (KeyCode k = MapButton(e.cbutton.button); k != KeyCode::None)
          Input::QueueKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.caxis.which)) {
            // SDL's y grows downward; ours grows up.
            Input::SetGamepadLeftStick({StickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
                                        -StickAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY))});
          }
        }
        break;
      default: break;
    }
  }
  return !_quit;
}

void SdlWindow::Resolve() {
  if (!_fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, _drawW, _drawH, 0, 0, _drawW, _drawH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

void SdlWindow::Present() {
  if (!_window) return;
  const auto now = std::chrono::steady_clock::now();
  const bool starting = startingUp();
  if (!_shownContent) ++_startFrames;
  if (!gl::FrameDrawn() && _presented) {
    _contentChecked = false;
#ifdef __EMSCRIPTEN__
    return;  // the canvas keeps its picture, and the browser paces the frames
#endif
    // Nothing new was drawn: the window keeps showing the last frame. Wait as long as a swap
    // would have waited for the display, so a still screen costs a frame's time, not a core.
    const auto next = _lastPresent + RefreshPeriod();
    if (now < next && !starting) std::this_thread::sleep_until(next);
    _lastPresent = starting ? now : std::max(next, now);
    return;
  }
  if (!_shownContent) _shownContent = FrameShowsContent();
  _contentChecked = false;  // the next look is at the next frame
  Resolve();
  // Swaps that do not wait for the display are paced here (see SwapPacer); a minimised window's
  // swaps return at once whatever the driver does, and the loop paces those.
  const bool watch = _vsync && !starting && !_minimized && !_hidden;
  if (const auto next = _pacer.NextSwap(); watch && next) std::this_thread::sleep_until(*next);
  const auto start = std::chrono::steady_clock::now();
  SDL_GL_SwapWindow(Win(_window));
  _lastPresent = std::chrono::steady_clock::now();
  _presented = true;
  if (!watch) return;
  _pacer.Swapped(start, _lastPresent, RefreshPeriod());
  if (_pacer.pacing() && !_toldPacing) {
    _toldPacing = true;
    Log::Info("window: the driver's swaps do not wait for the display; the game paces its frames");
  }
}

std::chrono::nanoseconds SdlWindow::RefreshPeriod() const {
  SDL_DisplayMode mode;
  int hz = 60;
  const int display = SDL_GetWindowDisplayIndex(Win(_window));
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  return std::chrono::nanoseconds(1'000'000'000LL / hz);
}

bool SdlWindow::FrameShowsContent() {
  if (!_window) return false;
  if (_contentChecked) return _frameShowsContent;  // this frame was looked at already
  Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> row(static_cast<size_t>(_drawW) * 4), column(static_cast<size_t>(_drawH) * 4);
  glReadPixels(0, _drawH / 2, _drawW, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
  glReadPixels(_drawW / 2, 0, 1, _drawH, GL_RGBA, GL_UNSIGNED_BYTE, column.data());
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  constexpr uint8_t VISIBLE = 8;  // of 255: darker than this still reads as black
  auto lit = [](const std::vector<uint8_t>& px) {
    for (size_t i = 0; i < px.size(); i += 4)
      if (px[i] > VISIBLE || px[i + 1] > VISIBLE || px[i + 2] > VISIBLE) return true;
    return false;
  };
  _contentChecked = true;
  _frameShowsContent = lit(row) || lit(column);
  return _frameShowsContent;
}

ImageData SdlWindow::ReadPixels() {
  ImageData img;
  if (!_window) return img;
  Resolve();
  std::vector<uint8_t> raw(static_cast<size_t>(_drawW) * _drawH * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _drawW, _drawH, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  img.width = _drawW;
  img.height = _drawH;
  img.rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(_drawW) * 4;
  for (int y = 0; y < _drawH; ++y) std::memcpy(img.rgba.data() + y * row, raw.data() + (_drawH - 1 - y) * row, row);
  return img;
}

}  // namespace platform
