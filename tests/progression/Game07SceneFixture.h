#pragma once
// The game scene with its title as a player meets it, headless: no pictures or models, the
// common scene under it, a save folder of its own. Start() is a start of the game on the save
// as it is; the helpers press keys and buttons as a player would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Core.h"
#include "platform/settings/AppSettings.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "scenes/Game07Layout.h"
#include "scenes/Scenes.h"
#include "shell/CommonScene.h"
#include "shell/Transition.h"
#include "ui/SnapScrollRect.h"

namespace game07_scene_test {

using namespace platform;
using Game07SceneGroup::Game07Scene;
using LocalUserDataGroup::LocalUserData;
namespace fs = std::filesystem;

class Game07SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ballspire-title-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    settings = AppSettings::Current();
    Game07Scene::_launchRequest = {};
    Start();
  }
  void TearDown() override {
    Engine::Reset();
    AppSettings::SetCurrent(settings);
    Prefs::Close();
    fs::remove_all(dir);
  }
  // A start of the game on the save as it is (straight into the game scene): the title is up.
  void Start(const std::function<void()>& beforeLoad = {}) {
    Engine::Reset();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    Input::SetScreenSize(1080, 1920);
    CommonSceneGroup::CommonScene::ResetInitForNewRun();
    LocalUserData::LoadAll();
    if (beforeLoad) beforeLoad();
    scenes::RegisterScenes();
    SceneManager::Register("Game07", [] { scenes::BuildGame07({false, true, true}); });
    Log::ResetErrorCount();
    SceneManager::LoadScene("Game07", LoadSceneMode::Single);
    Engine::Get().ProcessSceneLoads();
    using CommonSceneGroup::Transition;
    ASSERT_TRUE(RunUntil([] { return Scene() && Scene()->IsTitleIdle() && Transition::IsEndClose(); }, 60));
  }
  // A save from an earlier session: rank, experience and the selected tower.
  void StartWith(int rank, int exp, int stage = 0) {
    Start([&] {
      LocalUserData::_g07Rank = rank;
      LocalUserData::_g07Exp = exp;
      LocalUserData::_g07SelStgIdx = stage;
      LocalUserData::SaveG07Rank();
      LocalUserData::SaveG07Exp();
      LocalUserData::SaveG07SelStgIdx();
    });
  }

  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60.0f);
  }
  static bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  static void Key(KeyCode k) {
    Input::QueueKey(k, true);
    Frame();
    Input::QueueKey(k, false);
    Frame();
  }
  static void Tap(const char* name) {
    GameObject* o = Engine::Get().FindObject(name);
    ASSERT_NE(o, nullptr) << name;
    const Vec2 at = o->GetComponent<RectTransform>()->screenRect().center();
    Input::QueuePointer(InputEvent::Type::PointerDown, at);
    Frame();
    Input::QueuePointer(InputEvent::Type::PointerUp, at);
    Frame();
  }
  static Game07Scene* Scene() { return FindFirstObjectOfType<Game07Scene>(); }
  static SnapScrollRectGroup::SnapScrollRect* List() { return Scene()->_srStageSel; }
  static bool AtRestOn(int page) {
    return Scene()->IsTitleIdle() && List()->isSnapFit() && List()->GetScrollPrm() == static_cast<float>(page);
  }
  static bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }
  static bool LockShown(int k) { return Shown(&Scene()->_textUnlockTowers[k]->transform().parent()->gameObject()); }
  static Button* ButtonNamed(const char* name) { return Engine::Get().FindObject(name)->GetComponent<Button>(); }

  std::string dir;
  AppSettings settings;
};

}  // namespace game07_scene_test

using game07_scene_test::Game07SceneTest;
