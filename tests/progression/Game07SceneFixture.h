#pragma once
// The game scene as a player meets it, headless: the scene with its title (no pictures or
// models), the common scene under it, a save folder of its own, and the sounds on the recording
// backend (what was played can be counted).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/settings/AppSettings.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/Game07SkinSelBtn.h"
#include "progression/LocalUserData.h"
#include "scenes/Game07Layout.h"
#include "scenes/Game07TitleLayout.h"
#include "scenes/Scenes.h"
#include "shell/CommonScene.h"
#include "shell/Transition.h"
#include "ui/SnapScrollRect.h"

class Game07SceneTest : public ::testing::Test {
 protected:
  using Game07Scene = Game07SceneGroup::Game07Scene;
  using LocalUserData = LocalUserDataGroup::LocalUserData;

  void SetUp() override {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "ballspire-title-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    settings = platform::AppSettings::Current();
    Game07Scene::_launchRequest = {};
    Start();
  }
  void TearDown() override {
    platform::Engine::Reset();
    platform::Audio::Shutdown();
    platform::AppSettings::SetCurrent(settings);
    platform::Prefs::Close();
    std::filesystem::remove_all(dir);
  }
  // A start of the game on the save as it is (straight into the game scene): the title is up.
  void Start(const std::function<void()>& beforeLoad = {}) {
    using namespace platform;
    Engine::Reset();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    Input::SetScreenSize(1080, 1920);
    auto backend = std::make_unique<RecordingAudioBackend>();
    rec = backend.get();
    Audio::Start(std::move(backend));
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
    for (int i = 0; i < n; ++i) platform::Engine::Get().Frame(1.0f / 60.0f);
  }
  static bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // A key pressed in one frame and let go in the next.
  static void Key(platform::KeyCode k) {
    platform::Input::QueueKey(k, true);
    Frame();
    platform::Input::QueueKey(k, false);
    Frame();
  }
  // Down in one frame, up in the next, at the middle of the named object.
  static void Tap(const char* name) {
    platform::GameObject* o = platform::Engine::Get().FindObject(name);
    ASSERT_NE(o, nullptr) << name;
    const platform::Vec2 at = o->GetComponent<platform::RectTransform>()->screenRect().center();
    platform::Input::QueuePointer(platform::InputEvent::Type::PointerDown, at);
    Frame();
    platform::Input::QueuePointer(platform::InputEvent::Type::PointerUp, at);
    Frame();
  }
  static Game07Scene* Scene() { return platform::FindFirstObjectOfType<Game07Scene>(); }
  static SnapScrollRectGroup::SnapScrollRect* List() { return Scene()->_srStageSel; }
  static bool AtRestOn(int page) {
    return Scene()->IsTitleIdle() && List()->isSnapFit() && List()->GetScrollPrm() == static_cast<float>(page);
  }
  static bool Shown(platform::GameObject* o) { return o && o->activeInHierarchy(); }
  static bool LockShown(int k) { return Shown(&Scene()->_textUnlockTowers[k]->transform().parent()->gameObject()); }
  static platform::Button* ButtonNamed(const char* name) {
    return platform::Engine::Get().FindObject(name)->GetComponent<platform::Button>();
  }
  // Skins on the title, and the collection up and at rest.
  static void OpenSkins() {
    Tap(scenes::GAME07_BUTTON_SKIN);
    ASSERT_TRUE(RunUntil([] { return Scene()->IsSkinLayerIdle() && Scene()->IsSkinPageSelAtRest(); }));
  }
  // The points label under skin idx ("2/5").
  static std::string PointsText(int idx) { return Scene()->skinSelBtn(idx)->_textUsePoint->text(); }
  // Plays of a packaged sound effect ("s_01" is the tap) since the last start.
  int Plays(const char* file) const { return rec->StartCount(std::string("Sound/SE/Game07/") + file); }

  std::string dir;
  platform::AppSettings settings;
  platform::RecordingAudioBackend* rec = nullptr;
};
