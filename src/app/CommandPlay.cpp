#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/Commands.h"
#include "content/AssetCatalogue.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/core/Core.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"

namespace app {
namespace {
// Taken during static initialisation, as close to the process start as the program can see.
const auto PROCESS_START = std::chrono::steady_clock::now();

// The scene `play` opens; --scene picks another (the widget "Gallery").
const char* DEFAULT_SCENE = "Splash";

// The frame time of a start-up frame, at the least (a display frame at 60 Hz).
constexpr float START_FRAME_TIME = 1.0f / 60.0f;

double MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}
double MsSince(std::chrono::steady_clock::time_point t) { return MsBetween(t, std::chrono::steady_clock::now()); }

// --timing: when the first frame was presented, when the first one showed anything but black, and
// (at the end) the time frames took from one to the next.
struct Timing {
  bool on = false;
  bool content = false;
  std::vector<double> frameMs;
  void Report() const {
    if (frameMs.empty()) return;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : frameMs) sum += v;
    std::printf("%zu frames: mean %.2f ms, p95 %.2f ms, max %.2f ms\n", frameMs.size(), sum / frameMs.size(),
                sorted[static_cast<size_t>(0.95 * static_cast<double>(sorted.size() - 1))], sorted.back());
  }
};
}  // namespace

bool SelectStage(Args& args) {
  using Game07SceneGroup::Game07Scene;
  Game07Scene::_launchRequest = {};
  if (args.Get("stage")) {
    auto stage = args.GetInt("stage", 0, Game07SceneGroup::Game07Manager::STAGE_MAX - 1, 0);
    if (!stage) return false;
    Game07Scene::_launchRequest.stageIdx = static_cast<int>(*stage);
  }
  if (!args.Get("seed")) return true;
  if (auto seed = args.GetInt("seed", 0, UINT32_MAX, std::nullopt)) {
    Game07SceneGroup::Game07Manager::_useFixedSeed = true;
    Game07SceneGroup::Game07Manager::_fixedSeed = static_cast<uint32_t>(*seed);
  }
  return args.ok();
}

int RunPlay(Args& args) {
  platform::WindowOptions o;
  o.fullscreen = args.Has("fullscreen") && !args.Has("windowed");
  auto frames = args.GetInt("frames", 1, INT64_MAX, INT64_MAX);  // quit after N frames (tests, timing)
  if (!frames) return 2;
  if (auto size = args.Get("size"); size && !ParseSize(*size, o.width, o.height)) {
    std::fprintf(stderr, "ballspire play: --size must be WIDTHxHEIGHT, each 1..4096 (got '%s')\n", size->c_str());
    return 2;
  }
  Timing timing;
  timing.on = args.Has("timing");
  // For measuring: no vsync and no pacing, every frame drawn as fast as it can be.
  const bool uncapped = args.Has("no-vsync");
  if (uncapped) o.vsync = false;
  std::string scene = args.Get("scene", DEFAULT_SCENE);
  platform::Engine& engine = platform::Engine::Get();
  if (!engine.IsSceneRegistered(scene)) {
    std::fprintf(stderr, "ballspire play: unknown scene '%s'\n", scene.c_str());
    return 2;
  }
  if (!SelectStage(args)) return 2;
  // A race at once (for measuring one in a window): the title presses Play as soon as it is up.
  Game07SceneGroup::Game07Scene::_launchRequest.race = args.Has("race");
  platform::SdlWindow window;
  window.WarmUpDriver(o.appId);  // first of all: it is the longest step to the first frame
  o.icon = platform::Assets::ReadImage(catalogue::APP_ICON);
  // The save opens while the GL driver loads.
  o.whileDriverLoads = [&args] { OpenSaveStore(args); };
  if (!window.Open(o)) {
    if (window.noDisplay()) {
      std::fprintf(stderr,
                   "ballspire play: %s; without a display use `ballspire shot`, `ballspire run` or "
                   "`ballspire autoplay` (see --help)\n",
                   window.error().c_str());
    } else {
      std::fprintf(stderr, "ballspire: cannot open the game window: %s\n", window.error().c_str());
    }
    return 1;
  }
  o.icon.reset();  // the desktop has its own copy now
  platform::Renderer::Install();
  const auto installed = std::chrono::steady_clock::now();
  engine.RequestLoad(scene, platform::LoadSceneMode::Single);
  engine.ProcessSceneLoads();
  if (timing.on) {
    // Where the time to the first frame went: the window's steps, then the game's own.
    std::printf("start-up, ms after start:");
    for (const auto& step : window.openSteps()) std::printf(" %s %.1f,", step.name, MsBetween(PROCESS_START, step.end));
    std::printf(" renderer %.1f, first scene %.1f\n", MsBetween(PROCESS_START, installed), MsSince(PROCESS_START));
  }
  auto last = std::chrono::steady_clock::now();
  // Closing the window ends the loop as the quit dialog's "QUIT" does (no dialog on the desktop's
  // own close); either way the save is flushed as the store closes.
  bool closed = false;  // by the player, not by --frames running out
  for (int64_t f = 0; f < *frames && !(closed = engine.quitRequested() || !window.PumpEvents()); ++f) {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // Frames behind the start-up's black mask follow each other without waiting for the display,
    // but each stands for one of its frames: the first step of the fade that uncovers the first
    // scene then already lets it through (a few microseconds of fade would still show black).
    engine.Frame(f == 0 || window.startingUp() ? std::max(dt, START_FRAME_TIME) : dt);
    if (timing.on && !timing.content && platform::gl::FrameDrawn() && window.FrameShowsContent()) {
      timing.content = true;
      std::printf("first frame with content drawn %.1f ms after start (frame %lld)\n", MsSince(PROCESS_START),
                  static_cast<long long>(f));
    }
    window.Present();
    if (timing.on && f > 0) timing.frameMs.push_back(dt * 1000.0f);
    // Without vsync, or minimised (where swaps return at once), pace to about 60 frames a second
    // rather than spin a core; not while the window starts up (it shows nothing yet).
    if (!uncapped && !window.startingUp() && (!window.vsync() || window.minimized())) {
      auto spent = std::chrono::steady_clock::now() - now;
      auto frame = std::chrono::microseconds(window.minimized() ? 50'000 : 16'667);
      if (spent < frame && f + 1 < *frames) std::this_thread::sleep_for(frame - spent);
    }
    if (f == 0 && timing.on) {
      std::printf("first frame presented %.1f ms after start (%dx%d drawable, %dx MSAA)\n", MsSince(PROCESS_START),
                  window.drawableWidth(), window.drawableHeight(), window.samples());
      std::fflush(stdout);
    }
  }
  if (timing.on) timing.Report();
  // Quitting sends the game away for good: the come-back reminder is scheduled now, and given a
  // moment to reach the desktop before the process ends.
  if (closed) engine.SetAppPaused(true);
  platform::Engine::Reset();
  platform::LocalNotifications::Shutdown();
  platform::Audio::Shutdown();  // the sound device closes before SDL does
  window.Close();
  platform::Prefs::Close();  // flushes what the last frames wrote
  return 0;
}

}  // namespace app
