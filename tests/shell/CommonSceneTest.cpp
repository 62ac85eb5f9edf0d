#include <gtest/gtest.h>

#include <cmath>

#include "ShellFixture.h"

using namespace platform;
using namespace shelltest;
using CommonSceneGroup::BaseScene;
using CommonSceneGroup::CommonScene;
using LocalUserDataGroup::LocalUserData;

namespace {

// A scene controller that notes, per frame, what its gate said and what the save data held.
class GateProbe : public BaseScene {
 public:
  std::vector<bool> gate;
  std::vector<std::string> nameSeenByLogic;

 protected:
  void OnTick() override {
    bool open = BaseUpdate();
    gate.push_back(open);
    if (open) nameSeenByLogic.push_back(LocalUserData::_playerName);
  }
};

class CommonSceneTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SceneManager::Register("Probe", [] {
      BuildScope scope;
      GameObject::Create("ProbeScene")->AddComponent<GateProbe>();
    });
  }
};

TEST_F(CommonSceneTest, LogicWaitsForTheSaveDataAndStartsTheFrameAfterItIsNoticed) {
  Prefs::SetString(LocalUserData::PPK_PLAYER_NAME, "Zed");
  LocalUserData::_playerName = "not loaded";
  Load("Probe");
  ASSERT_TRUE(SceneManager::IsLoaded("Common")) << "the controller loads the common scene additively";
  auto* probe = FindFirstObjectOfType<GateProbe>();
  ASSERT_NE(probe, nullptr);
  Frame(6);
  // Frames 1-3: the common scene loads the data, idles, then marks itself initialised (after
  // the controller's tick in frame 3). Frame 4 notices (still false); frame 5 runs the logic.
  EXPECT_EQ(probe->gate, (std::vector<bool>{false, false, false, false, true, true}));
  ASSERT_FALSE(probe->nameSeenByLogic.empty());
  EXPECT_EQ(probe->nameSeenByLogic.front(), "Zed") << "logic ran before the save data was loaded";
  EXPECT_TRUE(CommonScene::IsInit());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Probe") << "a full scene was there: no splash";
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(CommonSceneTest, CommonSceneAloneGoesToTheSplashAndSetsTheFrameLimit) {
  Load("Common");
  Frame(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.05f);
  Frame(30);
  EXPECT_EQ(ControllerName(), "SplashScene");
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(CommonSceneTest, SecondCommonSceneRemovesOnlyItsOwnComponent) {
  Load("Probe");
  CommonScene* first = CommonScene::Instance();
  GameObject* firstEs = &first->eventSys()->gameObject();
  SceneManager::LoadScene("Common", LoadSceneMode::Additive);
  Frame(2);
  EXPECT_EQ(CommonScene::Instance(), first);
  EXPECT_EQ(Engine::Get().FindAllOfType<CommonScene>().size(), 1u);
  EXPECT_EQ(Engine::Get().FindAllOfType<EventSystem>().size(), 2u)
      << "the copy's objects stay, only its controller goes";
  EXPECT_TRUE(firstEs->IsAlive());
  // Every unique layer of the copy removed itself the same way: one live instance each.
  EXPECT_EQ(Engine::Get().FindAllOfType<CommonSceneGroup::Transition>().size(), 1u);
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(CommonSceneTest, DragThresholdScalesWithTheScreenDiagonal) {
  struct Case {
    int w, h, px;
  };
  for (Case c : {Case{1080, 1920, 50},
                 {720, 1280, 34},
                 {1440, 2560, 67},
                 {480, 800, 22},
                 {240, 320, 10},
                 {300, 300, 10},
                 {1, 1, 10}}) {
    EXPECT_EQ(CommonScene::DragThresholdFor(c.w, c.h), c.px) << c.w << "x" << c.h;
  }
  // Just below 440 px of diagonal the floor of 10 holds; just above it the scaled value wins.
  EXPECT_EQ(CommonScene::DragThresholdFor(264, 352), 10);  // diagonal 440
  EXPECT_EQ(CommonScene::DragThresholdFor(270, 360), 11);  // diagonal 450
  // The common scene applies it to its event system, with single touch.
  Input::SetScreenSize(720, 1280);
  Load("Common");
  EventSystem* es = CommonScene::Instance()->eventSys();
  EXPECT_EQ(es->pixelDragThreshold(), 34);
  EXPECT_FALSE(es->multiTouchEnabled());
}

TEST_F(CommonSceneTest, IsExistNamesTheLiveController) {
  Load("Splash");
  Frame(5);
  EXPECT_TRUE(BaseScene::IsExist("Splash"));
  EXPECT_FALSE(BaseScene::IsExist("Game07"));
  BaseScene::RequestChangeScene("Game07", 0.25f);
  EXPECT_GT(FramesUntil([] { return BaseScene::IsExist("Game07"); }), 0);
  EXPECT_FALSE(BaseScene::IsExist("Splash"));
  EXPECT_FALSE(BaseScene::IsExist("Game07Scene")) << "the name is the scene's, not the object's";
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(CommonSceneTest, DebugPauseKeyRestoresTheTimeScaleOfTheFirstPress) {
  Load("Common");
  Frame(4);
  Time::SetTimeScale(0.5f);
  Input::QueueKey(KeyCode::Pause, true);
  Frame();
  Input::QueueKey(KeyCode::Pause, false);
  Frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), IsDebugBuild() ? 0.0f : 0.5f);
  Input::QueueKey(KeyCode::Pause, true);
  Frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

}  // namespace
