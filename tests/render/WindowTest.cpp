#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/backend/sdl/GlDriverWarmUp.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "render/BareXServer.h"
#include "render/RenderFixture.h"

using namespace platform;

namespace {
// SDL's offscreen video driver: a real SDL window and GL context with no display server.
bool OpenOffscreen(SdlWindow& w, std::string& reason, int samples = -1, bool vsync = false) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.samples = samples;
  o.width = 270;
  o.height = 480;
  o.vsync = vsync;
  if (w.Open(o)) return true;
  reason = w.error();
  return false;
}

// An environment variable set for as long as the object lives, then as it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : _name(name) {
    const char* old = std::getenv(name);
    _had = old != nullptr;
    if (old) _old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (_had)
      setenv(_name, _old.c_str(), 1);
    else
      unsetenv(_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* _name;
  std::string _old;
  bool _had = false;
};

}  // namespace

TEST_F(RenderTest, WindowReportsItsDrawableSizeAndSurvivesReopening) {
  SdlWindow window;
  std::string reason;
  if (!OpenOffscreen(window, reason)) GTEST_SKIP() << "no SDL GL window can be made: " << reason;
  EXPECT_EQ(Input::screenWidth(), window.drawableWidth());
  EXPECT_EQ(Input::screenHeight(), window.drawableHeight());
  EXPECT_GE(window.drawableWidth(), 270);

  // Things made in the first context are drawn again in the second (re-uploaded, not reused).
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  cam->SetBackgroundColor(Color(0, 0, 1));
  auto mat = Material::Create(Color(1, 0, 0), false);
  int reads = 0;  // a picture the texture can read again keeps no copy once uploaded
  mat->SetMainTexture(Texture::FromSource([&reads] {
    ++reads;
    return std::make_shared<const ImageData>(ImageData{1, 1, {255, 255, 255, 255}});
  }));
  MeshRenderer* cube = MakeCube({0, 0, 0}, mat);
  Engine::Get().Frame(1.0f / 60);
  auto centreAndCorner = [&](SdlWindow& w) {
    ImageData img = w.ReadPixels();
    const uint8_t* centre = &img.rgba[(static_cast<size_t>(img.height / 2) * img.width + img.width / 2) * 4];
    const uint8_t* corner = &img.rgba[0];
    return std::pair<int, int>(centre[0], corner[2]);
  };
  EXPECT_EQ(centreAndCorner(window), std::make_pair(255, 255)) << "red cube on blue";
  window.Present();
  EXPECT_TRUE(cube->isVisible());
  EXPECT_GT(Renderer::lastFrameStats().drawCalls, 0);
  EXPECT_TRUE(window.PumpEvents());

  window.Close();
  EXPECT_FALSE(window.PumpEvents()) << "a closed window asks the loop to end";
  Engine::Get().Frame(1.0f / 60);  // no context: visibility only, nothing touches GL
  EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0);
  ASSERT_TRUE(OpenOffscreen(window, reason, 4)) << reason;  // and through the multisampled frame
  EXPECT_EQ(window.samples(), 4);
  const int readsBefore = reads;
  Engine::Get().Frame(1.0f / 60);
  EXPECT_EQ(centreAndCorner(window), std::make_pair(255, 255));
  EXPECT_EQ(reads, readsBefore + 1) << "the new context reads the picture from its source again";
  window.Present();
  EXPECT_GT(Renderer::lastFrameStats().drawCalls, 0);
  Engine::Reset();
}

// Start-up: the window runs frames unpaced only while it has shown nothing but black, and only
// for so long.
TEST_F(RenderTest, WindowStartsUpUntilItShowsSomethingButBlack) {
  SdlWindow window;
  std::string reason;
  if (!OpenOffscreen(window, reason)) GTEST_SKIP() << "no SDL GL window can be made: " << reason;
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  cam->SetBackgroundColor(Color(0, 0, 0));
  for (int f = 0; f < 5; ++f) {  // the first black frame is drawn, the rest are the same
    Engine::Get().Frame(1.0f / 60);
    window.Present();
    EXPECT_TRUE(window.startingUp()) << "frame " << f;
  }
  cam->SetBackgroundColor(Color(0.02f, 0.02f, 0.02f));  // darker than anyone can see
  Engine::Get().Frame(1.0f / 60);
  window.Present();
  EXPECT_TRUE(window.startingUp());
  cam->SetBackgroundColor(Color(0.2f, 0.3f, 0.4f));
  Engine::Get().Frame(1.0f / 60);
  window.Present();
  EXPECT_FALSE(window.startingUp()) << "the picture is up: still frames wait for the display again";
  cam->SetBackgroundColor(Color(0, 0, 0));
  Engine::Get().Frame(1.0f / 60);
  window.Present();
  EXPECT_FALSE(window.startingUp()) << "once only";

  // A window that stays black starts up for a second's frames at most.
  ASSERT_TRUE(OpenOffscreen(window, reason)) << reason;
  int frames = 0;
  for (; window.startingUp() && frames < 200; ++frames) {
    Engine::Get().Frame(1.0f / 60);
    window.Present();
  }
  EXPECT_EQ(frames, 60);
  Engine::Reset();
}

// SDL's offscreen windows take the swap interval and then swap at once, as some drivers do: the
// window finds out and paces the frames to the display's refresh itself.
TEST_F(RenderTest, WindowPacesFramesWhenItsSwapsDoNotWait) {
  SdlWindow window;
  std::string reason;
  if (!OpenOffscreen(window, reason, -1, true)) GTEST_SKIP() << "no SDL GL window can be made: " << reason;
  if (!window.vsync()) GTEST_SKIP() << "this driver refuses the swap interval (the loop paces those)";
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  int frame = 0;
  auto drawAndPresent = [&] {
    ++frame;
    cam->SetBackgroundColor(frame % 2 ? Color(0.2f, 0.3f, 0.4f) : Color(0.4f, 0.3f, 0.2f));  // a new frame each time
    Engine::Get().Frame(1.0f / 60);
    window.Present();
  };
  // A busy machine may hold a frame back now and then; the window needs a run of quick ones.
  while (!window.pacingSwaps() && frame < 300) drawAndPresent();
  ASSERT_TRUE(window.pacingSwaps()) << "after " << frame << " frames";
  const auto start = std::chrono::steady_clock::now();
  constexpr int PACED = 6;
  for (int i = 0; i < PACED; ++i) drawAndPresent();
  // At least a refresh apart (at no more than 240 Hz), however quickly they were drawn.
  EXPECT_GE(std::chrono::steady_clock::now() - start, (PACED - 1) * std::chrono::microseconds(1'000'000 / 240));
  Engine::Reset();
}

TEST(PlayCommand, RunsTheGalleryInAWindowAndQuitsCleanly) {
  // A data folder of its own: other checkouts run this test on the same machine at the same time.
  std::string dataDir = std::filesystem::temp_directory_path() / "ballspire-play-XXXXXX";
  ASSERT_NE(mkdtemp(dataDir.data()), nullptr);
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + BALLSPIRE_BINARY +
                          " play --frames 3 --size 180x320 --timing --data-dir " + dataDir + " > /dev/null 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 1) GTEST_SKIP() << "no SDL GL window can be made";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  status = std::system((std::string(BALLSPIRE_BINARY) + " play --scene NoSuchScene > /dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::filesystem::remove_all(dataDir);
}

// OS events go in through SDL's own queue, exactly as the desktop delivers them.
TEST_F(RenderTest, WindowTurnsOsEventsIntoOnePointerKeysTextAndPause) {
  SdlWindow window;
  std::string reason;
  if (!OpenOffscreen(window, reason)) GTEST_SKIP() << "no SDL GL window can be made: " << reason;
  const float sx = static_cast<float>(window.drawableWidth()) / 270,
              sy = static_cast<float>(window.drawableHeight()) / 480;
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 20;
  e.button.y = 40;
  push(e);
  e.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch: must not double the pointer
  push(e);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  push(f);
  f.tfinger.fingerId = 8;  // a second finger gets its own pointer id
  push(f);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  push(k);
  k.key.repeat = 1;  // auto-repeat of a non-editing key: ignored
  push(k);
  k.key.keysym.sym = SDLK_BACKSPACE;  // ...but editing keys repeat
  push(k);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "h\xC3\xA9");
  push(t);
  ASSERT_TRUE(window.PumpEvents());
  Engine::Get().Frame(1.0f / 60);

  std::vector<InputEvent> pointers, keys;
  std::string text;
  for (const InputEvent& ev : Input::events()) {
    if (ev.type == InputEvent::Type::PointerDown) pointers.push_back(ev);
    if (ev.type == InputEvent::Type::KeyDown) keys.push_back(ev);
    if (ev.type == InputEvent::Type::Text) text += ev.text;
  }
  ASSERT_EQ(pointers.size(), 3u);
  EXPECT_NEAR(pointers[0].position.x, 20 * sx, 1e-3f);
  EXPECT_NEAR(pointers[0].position.y, window.drawableHeight() - 40 * sy, 1e-3f) << "origin bottom-left";
  EXPECT_NEAR(pointers[1].position.x, window.drawableWidth() * 0.5f, 1e-3f);
  EXPECT_NEAR(pointers[1].position.y, window.drawableHeight() * 0.75f, 1e-3f);
  EXPECT_EQ(pointers[1].pointerId, 0) << "the first finger is the pointer";
  EXPECT_NE(pointers[2].pointerId, 0);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].key, KeyCode::Escape);
  EXPECT_EQ(keys[1].key, KeyCode::Backspace);
  EXPECT_EQ(text, "h\xC3\xA9");

  // Minimising or hiding the window sends the app to the background; both must be undone to
  // return. Losing the focus alone does not: the window still shows the game.
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(w);
  window.PumpEvents();
  EXPECT_FALSE(Engine::Get().appPaused()) << "focus loss";
  w.window.event = SDL_WINDOWEVENT_MINIMIZED;
  push(w);
  w.window.event = SDL_WINDOWEVENT_HIDDEN;
  push(w);
  window.PumpEvents();
  EXPECT_TRUE(Engine::Get().appPaused());
  w.window.event = SDL_WINDOWEVENT_RESTORED;
  push(w);
  window.PumpEvents();
  EXPECT_TRUE(Engine::Get().appPaused()) << "still hidden";
  w.window.event = SDL_WINDOWEVENT_SHOWN;
  push(w);
  window.PumpEvents();
  EXPECT_FALSE(Engine::Get().appPaused());

  SDL_Event q{};
  q.type = SDL_QUIT;
  push(q);
  EXPECT_FALSE(window.PumpEvents());
}

// The wheel, with a touchpad's fractions, at the pointer's pixel; "natural" scrolling stays natural.
TEST_F(RenderTest, WindowPassesWheelTurnsAtThePointer) {
  SdlWindow window;
  std::string reason;
  if (!OpenOffscreen(window, reason)) GTEST_SKIP() << "no SDL GL window can be made: " << reason;
  const float sx = static_cast<float>(window.drawableWidth()) / 270,
              sy = static_cast<float>(window.drawableHeight()) / 480;
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -1;
  e.wheel.preciseY = -1.0f;
  e.wheel.mouseX = 30;
  e.wheel.mouseY = 100;
  SDL_PushEvent(&e);
  e.wheel.y = 0;
  e.wheel.preciseY = 0.25f;
  e.wheel.preciseX = 0.5f;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&e);
  e.wheel.which = SDL_TOUCH_MOUSEID;  // a touch screen's own scrolling is its drag, not a wheel
  SDL_PushEvent(&e);
  ASSERT_TRUE(window.PumpEvents());
  Engine::Get().Frame(1.0f / 60);
  std::vector<InputEvent> turns;
  for (const InputEvent& ev : Input::events())
    if (ev.type == InputEvent::Type::Scroll) turns.push_back(ev);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].scroll, Vec2(0, -1));
  EXPECT_NEAR(turns[0].position.x, 30 * sx, 1e-3f);
  EXPECT_NEAR(turns[0].position.y, window.drawableHeight() - 100 * sy, 1e-3f);
  EXPECT_EQ(turns[1].scroll, Vec2(0.5f, 0.25f)) << "the system's own sense";
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0.5f, -0.75f));
}

// F11 on a bare X server: with no window manager to carry the switch out, the window keeps its
// size, and the game must keep drawing at that size (not at the screen's), and again after the
// second F11.
TEST_F(RenderTest, FullscreenSwitchWithoutAWindowManagerKeepsTheFrameAtTheWindowsRealSize) {
  BareXServer x;
  std::string why;
  if (!x.Start(1080, 1920, why)) GTEST_SKIP() << why;
  ScopedEnv display("DISPLAY", x.display());
  setenv("SDL_VIDEODRIVER", "x11", 1);
  SdlWindow window;
  WindowOptions o;
  o.width = 540;
  o.height = 960;
  o.vsync = false;
  const bool opened = window.Open(o);
  auto pump = [&window](int ms) {  // the window's events as they come in, for a while
    for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
         std::chrono::steady_clock::now() < end;) {
      window.PumpEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  if (opened) {
    Engine::Get().Frame(1.0f / 60);  // the GL driver is loaded now
    KeepLoadedGlDrivers();
    pump(200);
    EXPECT_EQ(ServerSizeOfTheGlWindow(), std::make_pair(540, 960));
    for (bool fullscreen : {true, false}) {
      SDL_Event k{};
      k.type = SDL_KEYDOWN;
      k.key.keysym.sym = SDLK_F11;
      SDL_PushEvent(&k);
      pump(300);
      EXPECT_EQ(window.fullscreen(), fullscreen);
      const auto real = ServerSizeOfTheGlWindow();
      EXPECT_EQ(std::make_pair(window.drawableWidth(), window.drawableHeight()), real) << "fullscreen " << fullscreen;
      EXPECT_EQ(std::make_pair(Input::screenWidth(), Input::screenHeight()), real);
      EXPECT_EQ(real, std::make_pair(540, 960)) << "nobody resizes a window on a bare X server";
      // What is drawn is the window's whole picture.
      Engine::Get().Frame(1.0f / 60);
      const ImageData frame = window.ReadPixels();
      EXPECT_EQ(std::make_pair(frame.width, frame.height), real);
    }
    window.Close();
  }
  if (!opened) GTEST_SKIP() << "no GL window on the bare X server: " << window.error();
}

// On X11 the game's context is made through GLX, through EGL when the player asks for it, and
// through EGL too when GLX cannot make one (here: no GLX library to load).
TEST(PlayCommand, OpensItsWindowOnX11ThroughGlxOrElseEgl) {
  BareXServer x;
  std::string why;
  if (!x.Start(320, 240, why)) GTEST_SKIP() << why;
  struct Case {
    const char* what;
    const char* env;
    bool fellBack;
  };
  const Case cases[] = {
      {"GLX", "", false},
      {"EGL asked for", "SDL_VIDEO_X11_FORCE_EGL=1", false},
      {"no GLX library", "SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1", true},
  };
  for (const Case& c : cases) {
    std::string dataDir = std::filesystem::temp_directory_path() / "ballspire-egl-XXXXXX";
    ASSERT_NE(mkdtemp(dataDir.data()), nullptr);
    // The X11 drivers are unloaded as the game's display closes, and what they kept until then
    // would show as leaks of no known module under the leak checker: not the game's to answer for.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = std::string("ASAN_OPTIONS='") + (asan ? asan : "") + ":detect_leaks=0' ";
    const std::string cmd = noLeakCheck + "DISPLAY=" + x.display() + " SDL_VIDEODRIVER=x11 " + c.env + " " +
                            BALLSPIRE_BINARY + " play --frames 3 --size 90x160 --timing --data-dir " + dataDir +
                            " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    std::filesystem::remove_all(dataDir);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ":\n" << out;
    EXPECT_NE(out.find("first frame presented"), std::string::npos) << c.what << ":\n" << out;
    EXPECT_EQ(out.find("trying EGL") != std::string::npos, c.fellBack) << c.what << ":\n" << out;
  }
}

TEST(GlDriverWarmUp, LoadsTheDriverOnlyWhereTheWindowWillOpenOnX11) {
  {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    GlDriverWarmUp warmUp;
    warmUp.Start();
    EXPECT_FALSE(warmUp.started()) << "no X server to open a window on";
  }
  BareXServer x;
  std::string why;
  if (!x.Start(320, 240, why)) GTEST_SKIP() << why;
  ScopedEnv display("DISPLAY", x.display());
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  // The window warms the driver up while SDL starts, and its own loading then finds it in place;
  // through GLX, or through EGL when that is how the window makes its context.
  for (const char* egl : {"0", "1"}) {
    ScopedEnv forceEgl("SDL_VIDEO_X11_FORCE_EGL", egl);
    SdlWindow window;
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.vsync = false;
    bool hookRan = false;
    o.whileDriverLoads = [&hookRan] { hookRan = true; };
    EXPECT_TRUE(window.Open(o)) << window.error();
    KeepLoadedGlDrivers();
    EXPECT_TRUE(hookRan);
    std::vector<std::string> steps;
    for (const auto& step : window.openSteps()) steps.push_back(step.name);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "driver warm-up"), steps.end())
        << "the driver answered there (EGL " << egl << ")";
    // The window's own steps in their order; the helper threads may end on either side of the
    // context on a loaded machine (Open joins them after it).
    auto at = [&steps](const char* name) { return std::find(steps.begin(), steps.end(), name) - steps.begin(); };
    EXPECT_LT(at("GL driver"), at("window"));
    EXPECT_LT(at("window"), at("GL context"));
    EXPECT_LT(at("GL context"), static_cast<ptrdiff_t>(steps.size())) << "the context was made";
    window.Close();
  }
}
