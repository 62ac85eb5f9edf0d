// The race's result screens as the player sees them, rendered offscreen: the clear's cheer and
// the quiet miss, the result window of a win and of a lower place, a count-up in flight, the
// new-tower popup and the scratch card before and after a seal comes off.
#include <string>

#include "RaceScreenFixture.h"
#include "progression/Game07ResultEfctMng.h"
#include "race/Game07HeadlessRace.h"
#include "race/Game07ResultPlayerFrame.h"
#include "race/Game07ScratchSelBtn.h"
#include "race/ResultProbe.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07ResultLayout.h"

using namespace platform;
using Game07SceneGroup::Game07ResultProbe;

namespace {

class ResultScreenTest : public RaceScreenGlTest {
 protected:
  // A race on tower 0 ended by hand with these places, the player's first, holding `items`
  // scratch items.
  void Race(const std::array<int, 5>& places, bool clear, int exp = 600, int coin = 12, int items = 0) {
    Load(0, 12);
    ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }, 60 * 10));
    Frame(30);
    LocalUserDataGroup::LocalUserData::_g07ScratchItem = items;
    Game07ResultProbe::Finish(*manager, places, clear, exp, coin);
  }
  static bool Gold(Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.35f; }
  static bool Orange(Color c) { return c.r > 0.85f && c.g > 0.45f && c.g < 0.8f && c.b < 0.4f; }
  static bool Navy(Color c) { return c.r < 0.35f && c.g < 0.42f && c.b > 0.3f && c.b < 0.6f; }
  static bool Blue(Color c) { return c.b > 0.75f && c.r < 0.45f && c.g > 0.4f && c.g < 0.75f; }
  static bool White(Color c) { return c.r > 0.93f && c.g > 0.93f && c.b > 0.93f; }
};

// The clear: the orbit round the top with its warm rim and a big gold "GOAL!"; the miss shows
// neither, and no result yet.
TEST_F(ResultScreenTest, TheClearCheersAndTheMissDoesNot) {
  Load(0, 12);
  AttachBot(4);  // a clear of its own on this tower
  ASSERT_TRUE(RunUntil([] { return manager->IsClearDrct(); }));
  Frame(150);
  const ImageData clear = Grab("result_clear");
  const UiRect caption = RectOf(scenes::GAME07_CLEAR_CAPTION);
  EXPECT_GT(Count(clear, caption, Gold), 4000) << "GOAL! in gold across the top";
  EXPECT_TRUE(manager->_gobjCameraScreenEfct->activeSelf());

  Race({5, 1, 2, 3, 4}, false);
  ASSERT_TRUE(RunUntil([] { return manager->IsMissDrct(); }, 10));
  Frame(60);
  const ImageData miss = Grab("result_miss");
  // The height track's gold goal mark shares the caption's band: look right of it.
  const UiRect goal = RectOf("GoalFlag");
  UiRect band = caption;
  band.x = goal.x + goal.width;
  band.width = caption.x + caption.width - band.x;
  EXPECT_LT(Count(miss, band, Gold), 200) << "no cheer for a fall";
  EXPECT_FALSE(manager->_gobjResultLayer->activeSelf());
}

// A win: the gold medal and "YOU WIN!" over the rows, the player's row orange among navy ones,
// and the winnings; then the experience flies as stars into the rank's bar.
TEST_F(ResultScreenTest, TheResultWindowOfAWinAndItsCountUp) {
  Race({1, 2, 3, 4, 5}, false, 1500, 20);
  ASSERT_TRUE(RunUntil([] { return manager->IsCountUp(); }, 60 * 4));
  Frame(2);
  const ImageData win = Grab("result_window_win");
  EXPECT_GT(Count(win, RectOf(scenes::GAME07_RESULT_RANK_1ST), Gold), 6000) << "medal and cheer";
  int playerRows = 0, otherRows = 0;
  for (auto* f : manager->_resultPlayerFrames) {
    const UiRect r = RectOf(f);
    playerRows += Count(win, r, Orange) > static_cast<int>(r.width * r.height * 0.4f);
    otherRows += Count(win, r, Navy) > static_cast<int>(r.width * r.height * 0.4f);
  }
  EXPECT_EQ(playerRows, 1);
  EXPECT_EQ(otherRows, 4);
  EXPECT_EQ(manager->_textRsltGetExp->text(), "+150");
  EXPECT_EQ(manager->_textRsltGetCoin->text(), "+20");

  Frame(45);
  const ImageData flying = Grab("result_countup");
  EXPECT_GT(manager->_resultEfctMng->transform().childCount(), 20) << "stars in the air";
  EXPECT_FALSE(manager->_resultEfctMng->IsEnd());
  (void)flying;

  // The video offer, and "No thanks" under it 3 s later, clear of the banner at the foot.
  ASSERT_TRUE(RunUntil([] { return manager->IsRewardOfferWait(); }, 60 * 10));
  Frame(182);
  const ImageData offer = Grab("result_offer");
  const UiRect reward = RectOf(scenes::GAME07_BUTTON_RESULT_REWARD);
  const UiRect noThanks = RectOf(scenes::GAME07_BUTTON_RESULT_NO_THANKS);
  EXPECT_GT(Count(offer, reward, Orange), static_cast<int>(reward.width * reward.height * 0.5f));
  EXPECT_GT(CountNear(offer, noThanks, Color::White(), 0.2f), 150) << "its caption reads";
  EXPECT_GT(noThanks.y, 960.0f * 160.0f / 1920.0f) << "above the banner";
}

// Second place: "2nd PLACE" in blue, no medal.
TEST_F(ResultScreenTest, ALowerPlaceShowsItsNumberAndSuffix) {
  Race({2, 1, 3, 4, 5}, false);
  ASSERT_TRUE(RunUntil([] { return manager->IsCountUp(); }, 60 * 4));
  Frame(2);
  const ImageData img = Grab("result_window_second");
  EXPECT_FALSE(manager->_gobjRsltRank1st->activeInHierarchy());
  EXPECT_GT(Count(img, RectOf(manager->_textRsltRank), Blue), 1500);
  EXPECT_GT(Count(img, RectOf(manager->_textRsltOrdinal), Blue), 200);
}

// A race that lifts the rank to 3 opens tower 1: the popup shows its picture.
TEST_F(ResultScreenTest, TheNewTowerPopup) {
  LoadTitle(0, 2);
  Title()->AddExp(Game07SceneGroup::Game07RankExp::GetExpMax(2) - 700);
  Title()->OnClickButtonTitlePlay();
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }, 60 * 10));
  Game07ResultProbe::Finish(*manager, {2, 1, 3, 4, 5}, false, 1000, 5);
  ASSERT_TRUE(RunUntil([] { return manager->_gobjOpenStageLayer->activeSelf(); }, 60 * 10));
  Frame(20);
  const ImageData img = Grab("result_tower_popup");
  const UiRect tower = RectOf(manager->_imageOpenStageTower);
  int coloured = 0;
  for (int y = static_cast<int>(tower.y); y < static_cast<int>(tower.y + tower.height); ++y)
    for (int x = static_cast<int>(tower.x); x < static_cast<int>(tower.x + tower.width); ++x) {
      const Color c = Pixel(img, x + 0.5f, y + 0.5f);
      coloured += std::fabs(c.r - c.b) > 0.15f || std::fabs(c.g - c.b) > 0.15f;
    }
  EXPECT_GT(coloured, static_cast<int>(tower.width * tower.height * 0.2f)) << "the new tower's picture";
  EXPECT_GT(Count(img, RectOf("OpenStageWnd"), Gold), 1500) << "NEW TOWER! in gold";
}

// The card: nine seals, gold and blue by turns, under the pink band with the top prize; a seal
// tapped fades and shows its prize.
TEST_F(ResultScreenTest, TheScratchCard) {
  Race({3, 1, 2, 4, 5}, false, 600, 12, 3);
  ASSERT_TRUE(RunUntil(
      [] {
        if (manager->IsRewardOfferWait()) Game07SceneGroup::Game07Scene::OnClickButtonIdx(10);
        if (manager->IsScratchOfferWait()) Game07SceneGroup::Game07Scene::OnClickButtonIdx(12);
        return manager->IsScratchCardWait();
      },
      60 * 20));
  Frame();
  const ImageData card = Grab("result_scratch_card");
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const UiRect r = RectOf(manager->_scrtSelBtns[static_cast<size_t>(i)]);
    EXPECT_GT(Count(card, r, i % 2 ? Blue : Gold), static_cast<int>(r.width * r.height * 0.2f));
  }
  EXPECT_EQ(manager->_transScrtSelectWnd->localPosition().y, 122.0f);

  // A blue seal with coins behind it.
  int k = 1;
  while (k < 9 && manager->scrtSelect(k) <= 0) k += 2;
  ASSERT_LT(k, 9);
  Game07SceneGroup::Game07Scene::OnClickButtonIdx(k);
  Frame(75);
  const ImageData open = Grab("result_scratch_open");
  const UiRect r = RectOf(manager->_scrtSelBtns[static_cast<size_t>(k)]);
  EXPECT_LT(Count(open, r, Blue), static_cast<int>(r.width * r.height * 0.05f)) << "the seal is off";
  EXPECT_GT(Count(open, RectOf(manager->_scrtSelBtns[static_cast<size_t>(k)]->_imageIcon), Gold), 300)
      << "a coin behind it";
  EXPECT_EQ(manager->_scrtSelBtns[static_cast<size_t>(k)]->_textCount->text(), std::to_string(manager->scrtSelect(k)));
}

}  // namespace
