// The title's coins and scratch items: the counters saturate, their displays follow, and the
// race's coins and the debug buttons reach them.
#include <climits>
#include <memory>
#include <string>

#include "platform/storage/Prefs.h"
#include "progression/Game07ResultEfctMng.h"
#include "progression/Game07SceneFixture.h"
#include "race/Game07HeadlessRace.h"
#include "race/Game07Manager.h"
#include "scenes/Game07MenuLayers.h"
#include "scenes/Game07TitleLayout.h"
#include "shell/BaseScene.h"

using namespace platform;
using Game07SceneGroup::Game07HeadlessRace;
using Game07SceneGroup::Game07Manager;
using Game07SceneGroup::Game07ResultEfctMng;
using Game07SceneGroup::Game07Scene;
using LocalUserDataGroup::LocalUserData;

namespace {

TEST_F(Game07SceneTest, CoinsSaturateAndTheFrameWidensWithTheDigits) {
  Game07Scene* s = Scene();
  struct Case {
    const char* what;
    int held;
    bool add;  // AddCoin, else ConsumeCoin
    int amount;
    int after;
  };
  const Case cases[] = {
      {"999,990 plus 250 stops at 999,999", 999990, true, 250, 999999},
      {"50 minus 100 leaves 0", 50, false, 100, 0},
      {"a purchase of all the coins leaves 0", 500, false, 500, 0},
      {"an amount that would wrap an int saturates", 10, true, INT_MAX, 999999},
      {"spending INT_MIN saturates too", 10, false, INT_MIN, 999999},
      {"a negative addition stops at 0", 10, true, -20, 0},
      {"an ordinary race", 120, true, 35, 155},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalUserData::_g07Coin = c.held;
    LocalUserData::SaveG07Coin();
    if (c.add)
      s->AddCoin(c.amount);
    else
      s->ConsumeCoin(c.amount);
    EXPECT_EQ(LocalUserData::_g07Coin, c.after);
    EXPECT_EQ(s->_textCoin->text(), std::to_string(c.after));
    EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_COIN), c.held) << "nothing saved until SaveCoin";
    EXPECT_TRUE(s->IsConsumeCoin(c.after));
    EXPECT_FALSE(s->IsConsumeCoin(c.after + 1));
  }
  s->SaveCoin();
  EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_COIN), 155);

  // The frame behind the number is the text's width plus 24, its height kept: wider with each digit.
  const float height = s->_rtCoinFrame->sizeDelta().y;
  float last = 0.0f;
  for (int coins : {7, 42, 1234, 999999}) {
    LocalUserData::_g07Coin = 0;
    s->AddCoin(coins);
    const float width = s->_rtCoinFrame->sizeDelta().x;
    EXPECT_FLOAT_EQ(width, s->_textCoin->preferredWidth() + 24.0f) << coins;
    EXPECT_GT(width, last) << coins;
    EXPECT_EQ(s->_rtCoinFrame->sizeDelta().y, height);
    last = width;
  }
}

TEST_F(Game07SceneTest, ScratchItemsStayWithinThreeAndTheIconsShowHowManyAreHeld) {
  Game07Scene* s = Scene();
  s->_sprScratchItemOn = std::make_shared<Sprite>();
  s->_sprScratchItemOff = std::make_shared<Sprite>();
  struct Case {
    const char* what;
    int held, add, after;
  };
  const Case cases[] = {
      {"2 plus 3: three, the rest lost", 2, 3, 3}, {"one of 3 scratched", 3, -1, 2}, {"none left to scratch", 0, -1, 0},
      {"one picked up in a race", 1, 1, 2},        {"the card's advert", 0, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalUserData::_g07ScratchItem = c.held;
    s->AddScratchItem(c.add);
    EXPECT_EQ(s->GetScratchItemCount(), c.after);
    EXPECT_EQ(s->IsScratchItemFull(), c.after == 3);
    for (int i = 0; i < Game07Scene::SCRATCH_ITEM_MAX; ++i)
      EXPECT_EQ(s->_imageScratchItems[i]->sprite(), i < c.after ? s->_sprScratchItemOn : s->_sprScratchItemOff) << i;
  }
  // AddScratchItem saves nothing; AddSaveExecScratchItem saves and flushes: the next start has it.
  LocalUserData::_g07ScratchItem = 0;
  s->AddScratchItem(2);
  EXPECT_FALSE(Prefs::HasKey(LocalUserData::PPK_G07_SCRATCH_ITEM));
  s->AddSaveExecScratchItem(-1);
  Start();
  EXPECT_EQ(LocalUserData::_g07ScratchItem, 1);
  EXPECT_EQ(Scene()->gobjScratchItemLayer(), Scene()->_gobjScratchItemLayer);
}

TEST_F(Game07SceneTest, TheCountersShowOnTheTitleAndHideInTheOptionsAndTheRace) {
  Start([] {
    LocalUserData::_g07Coin = 4321;
    LocalUserData::_g07ScratchItem = 2;
    LocalUserData::SaveG07Coin();
    LocalUserData::SaveG07ScratchItem();
  });
  Game07Scene* s = Scene();
  EXPECT_TRUE(Shown(s->_gobjCoinLayer));
  EXPECT_TRUE(Shown(s->_gobjScratchItemLayer));
  EXPECT_EQ(s->_textCoin->text(), "4321");
  Tap(scenes::GAME07_BUTTON_OPTION);
  ASSERT_TRUE(s->IsOptionOpen());
  EXPECT_FALSE(Shown(s->_gobjCoinLayer));
  EXPECT_FALSE(Shown(s->_gobjScratchItemLayer));
  EXPECT_FALSE(Shown(s->_gobjExpLayer));
  Tap(scenes::GAME07_BUTTON_OPTION_BACK);
  ASSERT_TRUE(RunUntil([&] { return s->IsTitleIdle(); }));
  EXPECT_TRUE(Shown(s->_gobjCoinLayer));
  // In the race the place medal has the corner; the rank stays for the rewards.
  Tap(scenes::GAME07_BUTTON_PLAY);
  ASSERT_TRUE(s->IsPlaying());
  EXPECT_FALSE(Shown(s->_gobjCoinLayer));
  EXPECT_FALSE(Shown(s->_gobjScratchItemLayer));
  EXPECT_TRUE(Shown(s->_gobjExpLayer));
}

// Until the result screens are in, a race's coins go straight to the counter when it ends, saved
// and flushed with its experience.
TEST_F(Game07SceneTest, TheRacesCoinsReachTheCounterAndTheSave) {
  LocalUserData::_g07Coin = 999990;
  LocalUserData::SaveG07Coin();
  Game07Scene* s = Scene();
  Tap(scenes::GAME07_BUTTON_PLAY);
  Game07Manager* m = Game07Manager::Get();
  ASSERT_TRUE(RunUntil([&] { return m->IsRaceStarted(); }));
  m->AddPlayGetCoin(25);
  ASSERT_TRUE(RunUntil(
      [&] {
        Game07HeadlessRace::AnswerResult(m);  // the result screens, declined
        return s->IsTitleIdle();
      },
      60 * 120));
  EXPECT_EQ(LocalUserData::_g07Coin, 999999);
  EXPECT_EQ(s->_textCoin->text(), "999999");
  Start();
  EXPECT_EQ(LocalUserData::_g07Coin, 999999);
}

// The debug buttons: only a debug build has them; their handlers do what they say in any build.
TEST_F(Game07SceneTest, TheDebugButtonsAreThereOnlyInADebugBuild) {
  GameObject* column = Engine::Get().FindObject(scenes::GAME07_DEBUG_BUTTONS);
  EXPECT_EQ(column != nullptr, IsDebugBuild());
  EXPECT_EQ(static_cast<bool>(Scene()->_textDebugInfo), IsDebugBuild());
  if (!IsDebugBuild()) return;
  Tap("ButtonDebugScratchAdd");
  EXPECT_EQ(LocalUserData::_g07ScratchItem, 3);
  Tap("ButtonDebugOutputDebugInfo");
  EXPECT_NE(Scene()->_textDebugInfo->text().find("listener volume: 1.00"), std::string::npos);
}

TEST_F(Game07SceneTest, TheDebugHandlers) {
  Game07Scene* s = Scene();
  // Mirrored steering, and back.
  const float scale = Game07Scene::_debugMoveScaleX;
  s->OnClickButtonDebugReverseMoveX();
  EXPECT_EQ(Game07Scene::_debugMoveScaleX, -scale);
  s->OnClickButtonDebugReverseMoveX();
  EXPECT_EQ(Game07Scene::_debugMoveScaleX, scale);

  // Three scratch items unless full, saved and flushed.
  LocalUserData::_g07ScratchItem = 1;
  s->OnClickButtonDebugScratchAdd();
  EXPECT_EQ(LocalUserData::_g07ScratchItem, 3);
  EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_SCRATCH_ITEM), 3);

  // The listener's volume, reported and set back to 1.
  AudioListener::SetVolume(0.25f);
  s->OnClickButtonDebugSoundBugTest();
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  s->OnClickButtonDebugOutputDebugInfo();  // a release build has no label: nothing to show it on
  if (s->_textDebugInfo) {
    EXPECT_NE(s->_textDebugInfo->text().find("vibration:"), std::string::npos);
    EXPECT_NE(s->_textDebugInfo->text().find("\nlistener volume: 1.00"), std::string::npos);
  }

  // 10,000 experience and 1,000 coins fly in: the experience first, then the coins; the save
  // once both have landed.
  LocalUserData::_g07Coin = 5;
  s->OnClickButtonDebugAddExpAndCoin();
  Game07ResultEfctMng* efct = Game07Manager::Get()->_resultEfctMng;
  ASSERT_NE(efct, nullptr);
  EXPECT_FALSE(efct->IsEnd());
  EXPECT_EQ(efct->cratMax(), 256) << "10,000 experience: 1,000 icons' worth, 256 at most";
  ASSERT_TRUE(RunUntil([&] { return !s->IsDebugRewardRunning(); }, 60 * 10));
  EXPECT_EQ(s->GetRankExp_rank(), 4) << "1 -> 4 takes 8,000; 2,000 over";
  EXPECT_EQ(s->GetRankExp_exp(), 2000);
  EXPECT_EQ(LocalUserData::_g07Coin, 1005);
  EXPECT_EQ(s->_textCoin->text(), "1005");
  EXPECT_GT(Plays("s_14"), 0) << "the count-up is heard";
  Start();
  EXPECT_EQ(LocalUserData::_g07Coin, 1005);
  EXPECT_EQ(Scene()->GetRankExp_rank(), 4);
  EXPECT_EQ(Scene()->GetRankExp_exp(), 2000);

  // The save cleared: every key gone, the defaults loaded, and the terms scene next.
  s = Scene();
  s->OnClickButtonDebugClearSaveData();
  EXPECT_FALSE(Prefs::HasKey(LocalUserData::PPK_G07_COIN));
  EXPECT_FALSE(Prefs::HasKey(LocalUserData::PPK_TUPP_AGREE_FLAG));
  EXPECT_EQ(LocalUserData::_g07Coin, 0);
  ASSERT_TRUE(RunUntil([] { return CommonSceneGroup::BaseScene::IsExist("Tupp"); }, 120));
}

}  // namespace
