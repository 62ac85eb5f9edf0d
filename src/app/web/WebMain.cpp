// The browser build's entry: the same start as `ballspire play`, with the frame loop handed to
// the browser's animation frame instead of a loop of our own (a page must return to the browser
// between frames). The save folder is the browser's IndexedDB (WebStorage).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "balls/Game07StageBall.h"
#include "platform/assets/AssetPaths.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/web/WebStorage.h"
#include "platform/backend/web/WebVibrator.h"
#include "platform/core/Core.h"
#include "platform/core/Input.h"
#include "platform/device/Vibrator.h"
#include "platform/render/Camera.h"
#include "platform/render/GlDevice.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Ui.h"
#include "race/Game07Manager.h"
#include "scenes/Scenes.h"
#include "shell/BaseScene.h"
#include "shell/SplashScene.h"
#include "shell/Transition.h"

// In ballspire-library.js: keeps what SDL's audio needs of emscripten's runtime in the build.
extern "C" void ballspire_keep_runtime();

namespace {

const char* FIRST_SCENE = "Splash";

platform::SdlWindow* g_window = nullptr;
std::chrono::steady_clock::time_point g_last;
long long g_frame = 0;
bool g_hold = false;  // ballspire_hold: the picture and the game stand still

// JavaScript below, kept as written.
// clang-format off
// What the page learns of each frame: when the first one was shown, and how long frames take
// (the page keeps them for its own measurements; see shell.html).
EM_JS(void, ballspire_frame_shown, (double ms, int drawn), {
  if (Module.onFrameShown) Module.onFrameShown(ms, drawn);
});

EM_JS(int, ballspire_page_width, (), { return Math.max(1, Math.round(Module.canvas.clientWidth || innerWidth)); });
EM_JS(int, ballspire_page_height, (), { return Math.max(1, Math.round(Module.canvas.clientHeight || innerHeight)); });
// clang-format on

void Frame() {
  if (g_hold) {
    g_last = std::chrono::steady_clock::now();  // no time passes while held
    return;
  }
  platform::Engine& engine = platform::Engine::Get();
  if (engine.quitRequested() || !g_window->PumpEvents()) {
    // The quit dialog's "QUIT": a page cannot close its tab, so the game stops and says so.
    emscripten_cancel_main_loop();
    engine.SetAppPaused(true);
    platform::Prefs::Save();
    EM_ASM({
      if (Module.onQuit) Module.onQuit();
    });
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  const float dt = g_frame == 0 ? 1.0f / 60.0f : std::chrono::duration<float>(now - g_last).count();
  g_last = now;
  // A tab in the background gets no frames: the first one back must not move the race a minute.
  engine.Frame(std::min(dt, 0.25f));
  const bool drawn = platform::gl::FrameDrawn();
  g_window->Present();
  ballspire_frame_shown(dt * 1000.0, drawn ? 1 : 0);
  ++g_frame;
}

void Start() {
  platform::WindowOptions o;
  o.width = ballspire_page_width();
  o.height = ballspire_page_height();
  static platform::SdlWindow window;
  if (!window.Open(o)) {
    emscripten_log(EM_LOG_ERROR, "ballspire: cannot open the game's canvas: %s", window.error().c_str());
    return;
  }
  g_window = &window;
  if (!platform::Prefs::Open(platform::web::SAVE_DIR))
    emscripten_log(EM_LOG_WARN, "ballspire: %s", platform::Prefs::WhyNotSaving().c_str());
  platform::Prefs::SetSavedHook(platform::web::SyncSaveStorage);
  platform::Renderer::Install();
  platform::Engine& engine = platform::Engine::Get();
  engine.RequestLoad(FIRST_SCENE, platform::LoadSceneMode::Single);
  engine.ProcessSceneLoads();
  g_last = std::chrono::steady_clock::now();
  emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

// The browser's back gesture (the page catches it where it can): the back key, as a phone's.
extern "C" EMSCRIPTEN_KEEPALIVE void ballspire_back() {
  platform::Input::QueueKey(platform::KeyCode::Escape, true);
  platform::Input::QueueKey(platform::KeyCode::Escape, false);
}

// What the page's tests and tools may ask of the running game, as JSON: the scene controller and
// its state, where each of the named objects (comma-separated) can be tapped now (drawable
// pixels, origin bottom left; absent when it cannot), and in a race the player's ball on screen
// with two points beside it (a ball and a half to its left and right, as the camera sees it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ballspire_probe(const char* names) {
  using namespace platform;
  static std::string out;
  char buf[160];
  out = "{";
  auto* scene = FindFirstObjectOfType<CommonSceneGroup::BaseScene>();
  std::snprintf(buf, sizeof buf, "\"scene\":\"%s\",\"baseMove\":%d,\"screen\":[%d,%d]",
                scene ? scene->gameObject().name().c_str() : "", scene ? scene->baseMove() : -1, Input::screenWidth(),
                Input::screenHeight());
  out += buf;
  auto* splash = FindFirstObjectOfType<SplashSceneGroup::SplashScene>();
  const bool splashWaiting = splash && splash->move() == 2 && CommonSceneGroup::Transition::IsEndClose();
  out += std::string(",\"splashWaiting\":") + (splashWaiting ? "true" : "false");
  out += ",\"tappable\":{";
  std::string list = names ? names : "";
  bool first = true;
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    for (RectTransform* rt : Engine::Get().FindAllOfType<RectTransform>()) {
      GameObject* obj = &rt->gameObject();
      if (obj->name() != name || !obj->activeInHierarchy()) continue;
      if (Button* b = obj->GetComponent<Button>(); b && !b->interactable()) continue;
      const Vec2 at = rt->screenRect().center();
      if (EventSystem::RaycastTopmost(at) != obj) continue;
      std::snprintf(buf, sizeof buf, "%s\"%s\":[%.1f,%.1f]", first ? "" : ",", name.c_str(), at.x, at.y);
      out += buf;
      first = false;
      break;
    }
  }
  out += "}";
  using Game07SceneGroup::Game07Manager;
  if (auto* m = FindFirstObjectOfType<Game07Manager>(); m && m->IsRaceStarted() && Camera::main()) {
    const auto* ball = m->ball(m->playerBallIdx());
    if (ball) {
      const Camera& camera = *Camera::main();
      // The ball stands on its transform's origin; its model's origin is its middle.
      const MeshRenderer* model = ball->gameObject().GetComponentInChildren<MeshRenderer>();
      const Vec3 centre = model ? model->transform().position() : ball->transform().position();
      const Vec3 side = camera.transform().right() * 1.5f;
      const Vec3 at = camera.WorldToScreenPoint(centre);
      const Vec3 left = camera.WorldToScreenPoint(centre - side), right = camera.WorldToScreenPoint(centre + side);
      std::snprintf(buf, sizeof buf,
                    ",\"race\":{\"move\":%d,\"racing\":%s,\"ball\":[%.1f,%.1f],\"beside\":[[%.1f,%.1f],[%.1f,%.1f]]}",
                    m->move(), m->IsRacing() ? "true" : "false", at.x, at.y, left.x, left.y, right.x, right.y);
      out += buf;
    }
  }
  out += "}";
  return out.c_str();
}

// Holds the game still (no frames run, the canvas keeps its picture) or lets it go on: tests and
// tools compare what the page shows with the state the probe reports for that same picture.
extern "C" EMSCRIPTEN_KEEPALIVE void ballspire_hold(int hold) { g_hold = hold != 0; }

// The page is going away or out of sight: what the game holds is flushed now.
extern "C" EMSCRIPTEN_KEEPALIVE void ballspire_flush() { platform::Prefs::Save(); }

int main() {
  ballspire_keep_runtime();
  platform::SetAssetRoot("/assets");
  scenes::RegisterScenes();
  platform::HostActivity::currentActivity()->SetVibrator(platform::web::CreateWebVibrator());
  platform::web::MountSaveStorage(Start);
  return 0;
}
