#pragma once
// The shell's tests play on a fresh engine, a fresh save folder and a 1080 x 1920 screen, with the
// game's real scenes registered and a tiny stand-in for "Game07" (the race scene lives elsewhere).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Core.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Ui.h"
#include "progression/LocalUserData.h"
#include "scenes/Scenes.h"
#include "shell/BaseScene.h"
#include "shell/CommonScene.h"
#include "shell/ErrorMessageLayer.h"
#include "shell/Transition.h"

namespace shelltest {

// The stand-in game scene: a controller that uncovers the screen when its logic starts.
class StandInGame07 : public CommonSceneGroup::BaseScene {
 public:
  int logicFrames = 0;

 protected:
  void OnTick() override {
    if (!BaseUpdate()) return;
    if (logicFrames++ == 0) CommonSceneGroup::Transition::Close(CommonSceneGroup::Transition::TRANSITION_TIME);
  }
};

inline void RegisterStandInGame07() {
  platform::SceneManager::Register("Game07", [] {
    platform::BuildScope scope;
    platform::GameObject::Create("Game07Scene")->AddComponent<StandInGame07>();
  });
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Reset();
    platform::Input::SetScreenSize(1080, 1920);
    CommonSceneGroup::CommonScene::ResetInitForNewRun();
    std::string tmpl = (std::filesystem::temp_directory_path() / "ballspire-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    ASSERT_TRUE(platform::Prefs::Open(dir));
    LocalUserDataGroup::LocalUserData::LoadAll();
    scenes::RegisterScenes();
    RegisterStandInGame07();
    platform::Log::ResetErrorCount();
  }
  void TearDown() override {
    platform::Engine::Reset();
    platform::Time::SetTimeScale(1.0f);
    platform::Prefs::Close();
    std::filesystem::remove_all(dir);
  }

  void Frame(int n = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) {
      platform::Engine::Get().Frame(dt);
      std::string now = platform::SceneManager::ActiveSceneName();
      if (scenesSeen.empty() || scenesSeen.back() != now) scenesSeen.push_back(now);
    }
  }
  void Load(const std::string& scene) {
    platform::SceneManager::LoadScene(scene, platform::LoadSceneMode::Single);
    platform::Engine::Get().ProcessSceneLoads();
  }
  // Frames until `done` (their count), or -1. Work on other threads (page fetches) gets up to
  // about five seconds of wall time however fast the frames run.
  template <class F>
  int FramesUntilWall(F done) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return i;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }
  template <class F>
  int FramesUntil(F done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Frame();
    }
    return -1;
  }
  // Pointer down and up at the centre of an object's screen rectangle, one frame each.
  void Tap(const std::string& name) { Tap(platform::Engine::Get().FindObject(name)); }
  void Tap(platform::GameObject* o) {
    ASSERT_NE(o, nullptr);
    platform::Vec2 at = o->GetComponent<platform::RectTransform>()->screenRect().center();
    platform::Input::QueuePointer(platform::InputEvent::Type::PointerDown, at);
    Frame();
    platform::Input::QueuePointer(platform::InputEvent::Type::PointerUp, at);
    Frame();
  }
  static CommonSceneGroup::BaseScene* Controller() {
    return platform::FindFirstObjectOfType<CommonSceneGroup::BaseScene>();
  }
  static std::string ControllerName() {
    auto* c = Controller();
    return c ? c->gameObject().name() : std::string();
  }
  static bool ErrorShown() {
    using CommonSceneGroup::ErrorMessageLayer;
    return ErrorMessageLayer::IsExist() && ErrorMessageLayer::Instance()->isShowing();
  }

  std::string dir;
  std::vector<std::string> scenesSeen;  // active scene after each frame, repeats folded
};

}  // namespace shelltest
