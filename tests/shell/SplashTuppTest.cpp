#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "ShellFixture.h"
#include "platform/web/WebViewWidget.h"
#include "shell/ShellAutoplay.h"
#include "shell/SplashScene.h"
#include "shell/TuppScene.h"

using namespace platform;
using namespace shelltest;
using CommonSceneGroup::Transition;
using LocalUserDataGroup::LocalUserData;
using SplashSceneGroup::SplashScene;

namespace {

// What a second process would read from the save file right now.
int StoredFlagSeenFromOutside(const std::string& path) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'tuppAgreeFlag'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

class SplashTuppTest : public ShellTest {
 protected:
  SplashScene* Splash() { return FindFirstObjectOfType<SplashScene>(); }
};

TEST_F(SplashTuppTest, FirstRunGoesThroughTheTermsAndTheAgreementIsOnDiskBeforeTheFade) {
  Load("Splash");
  ASSERT_GE(FramesUntil([this] { return Splash()->move() == 2; }), 0);
  Canvas* canvas = Engine::Get().FindObject("SplashCanvas")->GetComponent<Canvas>();
  EXPECT_EQ(canvas->worldCamera(), CommonSceneGroup::CommonScene::Instance()->uiCamera());
  EXPECT_TRUE(canvas->gameObject().activeSelf()) << "shown when the logic starts";
  // Three seconds of game time (180 frames of 1/60 s add up to a hair under 3), then one frame
  // for the change: to the terms, not the game.
  int waited = FramesUntil([] { return Controller()->baseMove() == 2; });
  EXPECT_EQ(waited, 182);
  ASSERT_GE(FramesUntil([] { return ControllerName() == "TuppScene"; }), 0);
  ASSERT_GE(FramesUntil([] { return Transition::IsEndClose(); }), 0);

  ASSERT_EQ(StoredFlagSeenFromOutside(Prefs::path()), -1);
  Tap("ButtonAgree");
  EXPECT_TRUE(LocalUserData::_tuppAgreeFlag);
  EXPECT_EQ(Transition::Instance()->move(), 1) << "the fade has only just started";
  EXPECT_EQ(StoredFlagSeenFromOutside(Prefs::path()), 1) << "flushed before the fade";
  ASSERT_GE(FramesUntil([] { return ControllerName() == "Game07Scene"; }), 0);
  EXPECT_EQ(scenesSeen, (std::vector<std::string>{"Splash", "Tupp", "Game07"}));
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(SplashTuppTest, SavedAgreementGoesStraightToTheGame) {
  LocalUserData::_tuppAgreeFlag = true;
  LocalUserData::SaveTuppAgreeFlag();
  LocalUserData::ExecSave();
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir));  // the next start of the game
  Load("Splash");
  ASSERT_GE(FramesUntil([] { return ControllerName() == "Game07Scene"; }), 0);
  EXPECT_EQ(scenesSeen, (std::vector<std::string>{"Splash", "Game07"}));
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(SplashTuppTest, ATapEndsTheWaitOnlyWhileWaiting) {
  Load("Splash");
  Frame(2);
  Tap("Background");                // during the gate (the mask covers it): changes nothing
  Splash()->OnClickSplashScreen();  // a click before the wait step: ignored
  ASSERT_GE(FramesUntil([this] { return Splash()->move() == 2; }), 0);
  EXPECT_EQ(Splash()->timer(), 0.0f);
  ASSERT_GE(FramesUntil([] { return Transition::IsEndClose(); }), 0);
  Frame(30);
  Tap("Background");
  EXPECT_EQ(Splash()->move(), 3) << "the wait ends in the frame of the click";
  Frame();
  EXPECT_EQ(Controller()->baseMove(), 2) << "the change starts the frame after it";
  EXPECT_EQ(CommonSceneGroup::BaseScene::changeSceneName(), "Tupp");
}

TEST_F(SplashTuppTest, LogoKeepsItsSizeOnTheCanvasAspectAndShrinksOnNarrowerScreens) {
  struct Case {
    int w, h;
    float k;
  };
  // Wider screens grow it with their width until its height is 0.36 of the screen's (1920 units).
  const float tallest = SplashScene::LOGO_MAX_HEIGHT_SHARE * 1920 / 461;
  for (Case c : {Case{1080, 1920, 1.0f},
                 {540, 960, 1.0f},
                 {1080, 2340, (1080.0f / 2340) / (1080.0f / 1920)},
                 {1200, 1920, (1200.0f / 1920) / (1080.0f / 1920)},
                 {1920, 1080, tallest},
                 {200, 200, tallest}}) {
    Engine::Reset();
    Input::SetScreenSize(c.w, c.h);
    Load("Splash");
    ASSERT_GE(FramesUntil([this] { return Splash() && Splash()->move() >= 1; }), 0);
    Vec2 size = Engine::Get().FindObject("SplashLogo")->GetComponent<RectTransform>()->size();
    EXPECT_NEAR(size.x, 540 * c.k, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(size.y, 461 * c.k, 0.01) << c.w << "x" << c.h;
  }
  // A window resized while the logo shows (F11, a drag of the frame) fits it again.
  Input::SetScreenSize(1080, 1920);
  Frame();
  EXPECT_NEAR(Engine::Get().FindObject("SplashLogo")->GetComponent<RectTransform>()->size().x, 540, 0.01);
}

TEST_F(SplashTuppTest, WholeFlowThroughTheButtonsNeverReachesTheErrorLayer) {
  ShellAutoplayGroup::ShellAutoplay play;
  std::vector<std::string> said;
  ASSERT_TRUE(play.RunToGame([&](const std::string& s) { said.push_back(s); })) << play.error();
  // Splash, terms, both packaged pages read and closed, agreed, game.
  ASSERT_EQ(said.size(), 6u);
  EXPECT_EQ(said[2].rfind("page of ButtonTerms read", 0), 0u) << said[2];
  EXPECT_EQ(said[3].rfind("page of ButtonPrivacy read", 0), 0u) << said[3];
  EXPECT_EQ(FindFirstObjectOfType<platform::WebViewWidget>(), nullptr) << "OK destroyed both views";
  EXPECT_EQ(ControllerName(), "Game07Scene");
  EXPECT_TRUE(LocalUserData::_tuppAgreeFlag);
  EXPECT_FALSE(ShellAutoplayGroup::ShellAutoplay::ErrorLayerShowing());
  EXPECT_EQ(Log::ErrorCount(), 0);
}

}  // namespace
