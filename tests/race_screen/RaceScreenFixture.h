#pragma once
// The "Game07" scene loaded for real (packaged models, HUD, title) on a fresh save, with a fixed
// tower seed; its title presses Play on the tower asked for as soon as it is up. GL tests render offscreen at 540 x
// 960; with BALLSPIRE_SHOT_DIR set they also write what they looked at as PNGs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "balls/Game07PlayerBallBot.h"
#include "balls/Game07StageBall.h"
#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07Manager.h"
#include "scenes/Game07Layout.h"
#include "scenes/Scenes.h"
#include "shell/Transition.h"
#include "support/SaveShot.h"

class RaceScreenTest : public ::testing::Test {
 protected:
  using Manager = Game07SceneGroup::Game07Manager;
  using Ball = Game07SceneGroup::Game07StageBall;
  static constexpr float DT = 1.0f / 60.0f;

  void TearDown() override {
    platform::Engine::Reset();
    Manager::_useFixedSeed = false;
    saveSetup = nullptr;
  }
  // Loads the scene; the race starts a few frames later, from the title.
  void Load(int stage, uint32_t seed, int width = 540, int height = 960) {
    LoadScene(stage, true, 1, seed, width, height);
  }
  // Loads the scene onto its title, opened on `stage`, for a player of `rank`, and waits until the
  // title is up and uncovered.
  void LoadTitle(int stage, int rank) {
    LoadScene(stage, false, rank, 1, 540, 960);
    using CommonSceneGroup::Transition;
    ASSERT_TRUE(RunUntil([] { return Title()->IsTitleIdle() && Transition::IsEndClose(); }, 120));
  }
  static Game07SceneGroup::Game07Scene* Title() { return Game07SceneGroup::Game07Scene::Instance(); }
  void AttachBot(int level) {
    platform::GameObject::Create("Bot")->AddComponent<Game07SceneGroup::Game07PlayerBallBot>(level);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) platform::Engine::Get().Frame(DT);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 400) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  Ball* Player() const { return manager->ball(manager->playerBallIdx()); }
  platform::Camera* Cam() const { return manager->_camera; }
  // Screen pixel (bottom-left origin) of a world point through the race camera.
  platform::Vec2 ScreenOf(platform::Vec3 world) const {
    const platform::Vec3 s = Cam()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Centre of a ball's model (its origin is the bottom of the ball).
  static platform::Vec3 BallCentre(const Ball* b) {
    return b->gobjModel() ? b->gobjModel()->transform().position() : b->transform().position();
  }

  static inline Manager* manager = nullptr;
  // Runs on the fresh save before the scene loads (skins owned and worn, say).
  std::function<void()> saveSetup;

 private:
  void LoadScene(int stage, bool race, int rank, uint32_t seed, int width, int height) {
    platform::Engine::Reset();
    platform::Input::SetScreenSize(width, height);
    platform::Prefs::DeleteAll();
    LocalUserDataGroup::LocalUserData::LoadAll();
    LocalUserDataGroup::LocalUserData::_g07Rank = rank;
    LocalUserDataGroup::LocalUserData::SaveG07Rank();  // the common scene loads the save again
    if (saveSetup) saveSetup();
    platform::Renderer::Install();
    scenes::RegisterScenes();
    Game07SceneGroup::Game07Scene::_launchRequest = {stage, race};
    Manager::_useFixedSeed = true;
    Manager::_fixedSeed = seed;
    platform::Random::InitState(static_cast<int>(seed));
    platform::Engine::Get().RequestLoad("Game07", platform::LoadSceneMode::Single);
    platform::Engine::Get().ProcessSceneLoads();
    // The common scene seeds the shared random source from the clock as it starts, which would
    // give the opponents another race every second: seed it again just after.
    platform::GameObject::Create("FixedSeed")->AddComponent<FixedSeed>(static_cast<int>(seed));
    manager = Manager::Get();
    ASSERT_NE(manager, nullptr);
  }

 private:
  class FixedSeed : public platform::Component {
   public:
    explicit FixedSeed(int seed) : _seed(seed) {}

   protected:
    void OnStart() override { platform::Random::InitState(_seed); }

   private:
    int _seed;
  };
};

class RaceScreenGlTest : public RaceScreenTest {
 protected:
  // One context for the whole program, never destroyed: destroying it unloads the GL driver,
  // whose few allocations kept until exit then show as leaks of an unknown module that no
  // suppression can name.
  static void SetUpTestSuite() {
    if (gl) return;
    gl = new platform::OffscreenGl();
    if (!gl->Create(540, 960)) reason = gl->error();
  }
  static void TearDownTestSuite() { platform::Engine::Reset(); }
  void SetUp() override {
    if (!gl || !gl->valid()) GTEST_SKIP() << "no OpenGL context can be made: " << reason;
  }
  // The last frame, row 0 at the top; also saved under BALLSPIRE_SHOT_DIR as name.png.
  static platform::ImageData Grab(const std::string& name) {
    platform::ImageData img = gl->ReadPixels();
    SaveShot(img, name);
    return img;
  }
  // RGBA at pixel (x, y), bottom-left origin; black outside the image.
  static platform::Color Pixel(const platform::ImageData& img, float x, float y) {
    const int px = static_cast<int>(x), py = img.height - 1 - static_cast<int>(y);
    if (px < 0 || py < 0 || px >= img.width || py >= img.height) return platform::Color(0, 0, 0, 0);
    const uint8_t* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
    return platform::Color::Bytes(p[0], p[1], p[2], p[3]);
  }
  static float Diff(platform::Color a, platform::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  }
  // The screen rectangle of a named object, or of a component's object.
  static platform::UiRect RectOf(const char* name) {
    return platform::Engine::Get().FindObject(name)->GetComponent<platform::RectTransform>()->screenRect();
  }
  static platform::UiRect RectOf(const platform::Component* c) {
    return c->gameObject().GetComponent<platform::RectTransform>()->screenRect();
  }
  // Pixels of a screen rectangle in a colour family.
  static int Count(const platform::ImageData& img, platform::UiRect r, bool (*family)(platform::Color)) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        n += family(Pixel(img, x + 0.5f, y + 0.5f)) ? 1 : 0;
    return n;
  }
  // Pixels of a screen rectangle that are near `ink` (sum of channel differences within tol).
  static int CountNear(const platform::ImageData& img, platform::UiRect r, platform::Color ink, float tol) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (Diff(Pixel(img, x + 0.5f, y + 0.5f), ink) <= tol) ++n;
    return n;
  }
  // Pixels of a screen rectangle that `over` shows lighter than `under` (channel sum up by more than `by`).
  static int CountLighter(const platform::ImageData& over, const platform::ImageData& under, platform::UiRect r,
                          float by) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const platform::Color a = Pixel(over, x + 0.5f, y + 0.5f), b = Pixel(under, x + 0.5f, y + 0.5f);
        if (a.r + a.g + a.b > b.r + b.g + b.b + by) ++n;
      }
    return n;
  }
  // Whether the ball's centre pixel is the ball's own: drawing the 3D view without its model
  // changes it, and a few pixels around it agree.
  static bool BallAt(Ball* b, platform::Vec2 screen) {
    platform::GameObject* model = b->gobjModel();
    if (!model) return false;
    platform::Renderer::RenderCameras();
    gl->Finish();
    const platform::ImageData with = gl->ReadPixels();
    model->SetActive(false);
    platform::Renderer::RenderCameras();
    gl->Finish();
    const platform::ImageData without = gl->ReadPixels();
    model->SetActive(true);
    int changed = 0;
    for (int dy = -2; dy <= 2; dy += 2)
      for (int dx = -2; dx <= 2; dx += 2)
        if (Diff(Pixel(with, screen.x + dx, screen.y + dy), Pixel(without, screen.x + dx, screen.y + dy)) > 0.15f)
          ++changed;
    return changed >= 8;
  }

  static inline platform::OffscreenGl* gl = nullptr;
  static inline std::string reason;
};
