// The skin draws and the hourly advert rewards as a player meets them, headless, on a clock the
// tests set: the prices, what can be pressed, the page-0 coin draw, the point draws, the hopping
// highlight, the adverts (watched, closed early, not available) and their cool times across a
// restart, a change of time zone and a clock set back; the title's pulsing skin button.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/HouseAdNetwork.h"
#include "progression/Game07SceneFixture.h"
#include "progression/Game07SkinSelBtn.h"
#include "scenes/Game07MenuLayers.h"
#include "scenes/Game07TitleLayout.h"
#include "support/ScopedTz.h"
#include "ui/ScaleRepeater.h"
#include "ui/SnapScrollRect.h"

namespace {

using namespace platform;
using ads::HouseAdAnswer;
using ads::HouseAdFill;
using ads::HouseAdNetwork;
using Game07SceneGroup::Game07Scene;
using LocalUserDataGroup::LocalUserData;
using Points = std::array<int, LocalUserData::G07_SKIN_USE_POINT_MAX>;

constexpr const char* DRAW0 = scenes::GAME07_BUTTON_SKIN_PAGE0_RANDOM_GET;
constexpr const char* AD0 = scenes::GAME07_BUTTON_SKIN_PAGE0_GET_COIN;
constexpr const char* DRAW2 = scenes::GAME07_BUTTON_SKIN_PAGE2_COIN;
constexpr const char* AD2 = scenes::GAME07_BUTTON_SKIN_PAGE2_FREE;
constexpr const char* DRAW4 = scenes::GAME07_BUTTON_SKIN_PAGE4_COIN;
constexpr const char* AD4 = scenes::GAME07_BUTTON_SKIN_PAGE4_FREE;

class Game07SkinDrawTest : public Game07SceneTest {
 protected:
  static inline DateTime clock;
  static DateTime Clock() { return clock; }

  void SetUp() override {
    clock = DateTime(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    Game07Scene::_utcNow = &Clock;
    house()->Reset();
    house()->SetFill(HouseAdFill::All(HouseAdAnswer::Fill));
    Game07SceneTest::SetUp();
  }
  void TearDown() override {
    Game07SceneTest::TearDown();
    Game07Scene::_utcNow = &DateTime::UtcNow;
    house()->Reset();
  }
  static HouseAdNetwork* house() { return HouseAdNetwork::Current(); }

  // A save from an earlier session: coins, skins owned besides the first two, points collected.
  void StartSave(int coins, const std::vector<int>& owned = {}, const Points& points = {}) {
    Start([&] {
      LocalUserData::_g07Coin = coins;
      LocalUserData::SaveG07Coin();
      for (int skin : owned) LocalUserData::SaveG07SkinItem(skin);
      LocalUserData::_g07SkinUsePoints = points;
      LocalUserData::SaveG07SkinUsePoint();
      LocalUserData::ExecSave();
    });
  }
  void OpenOn(int page) {
    OpenSkins();
    Scene()->_srSkinPageSel->SetScrollPrm(static_cast<float>(page));
    Frame(2);
  }
  static bool Live(const char* name) {
    Button* b = ButtonNamed(name);
    return b->gameObject().activeInHierarchy() && b->interactable();
  }
  static bool NoticeShown() { return Shown(Scene()->gobjNewGetSkinLayer()); }
  static std::set<int> Owned() {
    std::set<int> owned;
    for (int i = 0; i < Game07Scene::SKIN_MAX; ++i)
      if (LocalUserData::IsGetG07SkinItem(i)) owned.insert(i);
    return owned;
  }
  // The saved value of a key, as a restart would read it.
  static int SavedInt(const char* key) { return Prefs::GetInt(key, -1); }

  // Presses `button` and runs the draw (or the advert and what it gives) to its end, closing the
  // notice of a skin won. Returns the skin won, or -1.
  int Run(const char* button) {
    const std::set<int> before = Owned();
    Tap(button);
    int won = -1;
    for (int frame = 0; frame < 60 * 40 && (Scene()->IsSkinDrawRunning() || NoticeShown()); ++frame) {
      if (house()->rewardEarned()) Tap(HouseAdNetwork::CLOSE_BUTTON_NAME);  // watched to its end
      if (NoticeShown()) {
        for (int skin : Owned())
          if (!before.count(skin)) won = skin;
        // Saved before its notice closes.
        const int word = SavedInt(won < 32 ? LocalUserData::PPK_G07_SKIN_ITEM0 : LocalUserData::PPK_G07_SKIN_ITEM1);
        EXPECT_TRUE(won >= 0 && ((static_cast<unsigned>(word) >> (won % 32)) & 1u)) << won;
        Tap(scenes::GAME07_BUTTON_NEW_GET_SKIN_OK);
      }
      Frame();
    }
    EXPECT_TRUE(Scene()->IsSkinLayerIdle());
    return won;
  }
};

// The prices at the edges of their tables (first, middle, last) as the buttons show them.
TEST_F(Game07SkinDrawTest, PricesRiseWithTheSkinsOwnedAndThePointsCollected) {
  struct Case {
    const char* what;
    std::vector<int> owned;
    Points points;
    int page0, page2, page4;
  };
  // 12 points on page 2, no skin complete; then 25 on page 2 and 25 on page 4.
  const Points mid = {0, 2, 4, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Points late = {1, 3, 5, 4, 5, 2, 2, 0, 3, 4, 2, 3, 2, 5, 1, 6, 2, 0};
  const std::vector<int> most = {1, 2, 3, 4, 5, 6, 7, 18, 19, 20, 21, 23, 24, 36};
  const Case cases[] = {
      {"a new player", {}, {}, 100, 100, 100},
      {"four of page 0", {1, 2, 3}, mid, 500, 700, 100},
      {"eight of page 0, the 26th point of pages 2 and 4", most, late, 5000, 5000, 5000},
  };
  for (const Case& c : cases) {  // on one save: each case owns what the ones before it did
    SCOPED_TRACE(c.what);
    StartSave(0, c.owned, c.points);
    OpenOn(0);
    EXPECT_EQ(Scene()->page0UseCoin(), c.page0);
    EXPECT_EQ(Scene()->page2UseCoin(), c.page2);
    EXPECT_EQ(Scene()->page4UseCoin(), c.page4);
    EXPECT_EQ(Scene()->_textSkinPage0RandomGet->text(), std::to_string(c.page0));
    EXPECT_EQ(Scene()->_textSkinPage4Coin->text(), std::to_string(c.page4));
  }
  // The point skins' needs: 27 points a page, the slots in index order.
  int page2 = 0, page4 = 0;
  for (int i = 0; i < 9; ++i) {
    page2 += Game07Scene::_skinSelPointMaxs[18 + i];
    page4 += Game07Scene::_skinSelPointMaxs[36 + i];
    EXPECT_EQ(Game07Scene::_skinSelPointSaveIdx[18 + i], i);
    EXPECT_EQ(Game07Scene::_skinSelPointSaveIdx[36 + i], 9 + i);
  }
  EXPECT_EQ(page2, 27);
  EXPECT_EQ(page4, 27);
  EXPECT_EQ(Game07Scene::_skinSelPointMaxs[22], 6);
}

// A new player cannot buy anything, but each page's advert is there once its page has settled.
TEST_F(Game07SkinDrawTest, ANewPlayerCanWatchTheAdvertsButBuysNothing) {
  OpenOn(0);
  EXPECT_FALSE(Live(DRAW0));
  EXPECT_TRUE(Live(AD0));
  EXPECT_EQ(Scene()->_textSkinPage0GetCoin->text(), "250");
  EXPECT_FALSE(Shown(&Scene()->_textSkinPage0CoolTime->gameObject()));
  // A press that slips past the button's state (a direct call) takes nothing and starts nothing.
  Scene()->OnClickButtonSkinPage0RandomGet();
  EXPECT_TRUE(Scene()->IsSkinLayerIdle());
  EXPECT_EQ(LocalUserData::_g07Coin, 0);
  struct PointPage {
    int page;
    const char* draw;
    const char* ad;
  };
  for (const auto& [page, draw, ad] : {PointPage{2, DRAW2, AD2}, PointPage{4, DRAW4, AD4}}) {
    SCOPED_TRACE(page);
    Scene()->_srSkinPageSel->SetScrollPrm(static_cast<float>(page));
    Frame(2);
    EXPECT_FALSE(Live(draw));
    EXPECT_TRUE(Live(ad));
    EXPECT_TRUE(Shown(page == 2 ? Scene()->_gobjSkinPage2WatchAd : Scene()->_gobjSkinPage4WatchAd));
    // Half-way to the next page nothing is live.
    Scene()->_srSkinPageSel->SetScrollPrm(static_cast<float>(page) - 0.5f);
    Frame();
    EXPECT_FALSE(ButtonNamed(ad)->interactable());
  }
}

// 250 coins: the first draw costs 100 and always wins a skin of page 0, saved with the coins
// before its notice closes; the second costs 150; then nothing is affordable.
TEST_F(Game07SkinDrawTest, ThePage0DrawWinsASkinItDoesNotOwnAndThePriceRises) {
  StartSave(250);
  OpenOn(0);
  ASSERT_TRUE(Live(DRAW0));
  const int first = Run(DRAW0);
  ASSERT_GE(first, 1);
  EXPECT_LE(first, 8);
  EXPECT_EQ(LocalUserData::_g07Coin, 150);
  EXPECT_EQ(SavedInt(LocalUserData::PPK_G07_COIN), 150);
  EXPECT_TRUE(Scene()->skinSelBtn(first)->isGetItem());
  EXPECT_EQ(Scene()->_textSkinPage0RandomGet->text(), "150");
  const int second = Run(DRAW0);
  EXPECT_NE(second, first);
  EXPECT_GE(second, 1);
  EXPECT_EQ(LocalUserData::_g07Coin, 0);
  EXPECT_FALSE(Live(DRAW0));
  EXPECT_EQ(Scene()->page0UseCoin(), 250);
  // Both kept across a restart.
  StartSave(0);
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(first));
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(second));
}

// The highlight hops 16 times over the skins not owned, never twice on one, slowing down, about
// 4.5 s in all; the last one it lands on is won. With one skin left, it goes there at once, and
// the page's controls go once it is complete.
TEST_F(Game07SkinDrawTest, TheHighlightHopsOverTheCandidatesAndLandsOnTheSkinWon) {
  StartSave(20000, {2, 4, 5, 7});
  OpenOn(0);
  Tap(DRAW0);
  ASSERT_TRUE(Scene()->IsSkinDrawRunning());
  const std::vector<int> candidates = {1, 3, 6, 8};
  EXPECT_EQ(Scene()->listRandomSkinIdxs(), candidates);
  std::vector<int> hops;
  std::vector<int> hopFrames;
  int frame = 0;
  for (; frame < 60 * 10 && !NoticeShown(); ++frame) {
    const int hit = Scene()->skinSelRandomSkinIdxHit();
    const bool lit = hit >= 0 && Scene()->skinSelBtn(hit)->_imageChoiceOrRoulette->gameObject().activeSelf();
    if (lit && (hops.empty() || hops.back() != hit)) {
      hops.push_back(hit);
      hopFrames.push_back(frame);
    }
    Frame();
  }
  ASSERT_TRUE(NoticeShown());
  ASSERT_EQ(hops.size(), 16u);
  for (size_t k = 0; k < hops.size(); ++k)
    EXPECT_TRUE(std::count(candidates.begin(), candidates.end(), hops[k])) << hops[k];
  EXPECT_LT(hopFrames[1] - hopFrames[0], hopFrames[15] - hopFrames[14]) << "slower at the end";
  // 4.54 s of pauses after the first hop, then 1 s on the result.
  // (Each pause ends on a whole frame: up to a frame longer.)
  EXPECT_NEAR((hopFrames[15] - hopFrames[0]) / 60.0, 3.85 + 0.12, 0.15);
  EXPECT_NEAR(frame / 60.0, 4.54 + 1.0 + 0.14, 0.2);
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(hops.back()));
  EXPECT_EQ(Owned().size(), 2u + 4u + 1u);
  Tap(scenes::GAME07_BUTTON_NEW_GET_SKIN_OK);
  ASSERT_TRUE(RunUntil([] { return Scene()->IsSkinLayerIdle(); }));

  // Down to the last skin: no hops, straight to it.
  Run(DRAW0);
  Run(DRAW0);
  const std::set<int> owned = Owned();
  const int last = *std::find_if(candidates.begin(), candidates.end(), [&](int s) { return !owned.count(s); });
  Tap(DRAW0);
  EXPECT_EQ(Scene()->skinSelRandomSkinIdxHit(), last);
  Frame(2);
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(last));
  ASSERT_TRUE(RunUntil(NoticeShown, 120)) << "after the second's hold, not after the hops";
  Tap(scenes::GAME07_BUTTON_NEW_GET_SKIN_OK);
  ASSERT_TRUE(RunUntil([] { return Scene()->IsSkinLayerIdle(); }));
  EXPECT_FALSE(Shown(&ButtonNamed(DRAW0)->gameObject()));
  EXPECT_FALSE(Shown(&ButtonNamed(AD0)->gameObject()));
  const int coins = LocalUserData::_g07Coin;
  Scene()->OnClickButtonSkinPage0RandomGet();
  Scene()->OnClickButtonSkinGetCoin_Free(0);
  EXPECT_TRUE(Scene()->IsSkinLayerIdle()) << "a complete page offers nothing";
  EXPECT_EQ(LocalUserData::_g07Coin, coins);
}

// Skin 22 needs 6 points: with 4 collected and every other skin of page 2 owned, the next draw
// makes it 5/6 without a notice, the one after wins it.
TEST_F(Game07SkinDrawTest, APointSkinIsWonOnTheDrawThatCompletesItsPoints) {
  Points points{};
  for (int k = 0; k < 9; ++k) points[k] = Game07Scene::_skinSelPointMaxs[18 + k];
  points[4] = 4;  // skin 22
  StartSave(10000, {18, 19, 20, 21, 23, 24, 25, 26}, points);
  OpenOn(2);
  EXPECT_EQ(PointsText(22), "4/6");
  EXPECT_EQ(Scene()->page2UseCoin(), 5000);  // 25 points collected: the last price
  EXPECT_EQ(Run(DRAW2), -1);
  EXPECT_EQ(PointsText(22), "5/6");
  EXPECT_EQ(LocalUserData::_g07SkinUsePoints[4], 5);
  EXPECT_EQ(LocalUserData::_g07Coin, 5000);
  EXPECT_FALSE(LocalUserData::IsGetG07SkinItem(22));
  EXPECT_EQ(Run(DRAW2), 22);
  EXPECT_EQ(LocalUserData::_g07Coin, 0);
  EXPECT_FALSE(Scene()->skinSelBtn(22)->trPointBase()->gameObject().activeSelf());
  EXPECT_FALSE(Shown(&ButtonNamed(DRAW2)->gameObject())) << "page 2 is complete";
}

// Watched to the end, the page-0 advert flies 250 coins to the counter and starts its hour; the
// button counts down and comes back after the hour, across a restart and a change of time zone.
TEST_F(Game07SkinDrawTest, ThePage0AdvertGives250CoinsOnceAnHour) {
  ScopedTz tz("Europe/Berlin");
  StartSave(0);
  OpenOn(0);
  ASSERT_TRUE(RunUntil([] { return house()->IsRewardedVideoAvailable(""); }, 120));
  Tap(AD0);
  ASSERT_TRUE(RunUntil([] { return house()->showing() == HouseAdNetwork::Showing::Rewarded; }, 10));
  ASSERT_TRUE(RunUntil([] { return house()->rewardEarned(); }, 60 * 16));
  EXPECT_EQ(LocalUserData::_g07Coin, 0) << "paid once the video is closed";
  Tap(HouseAdNetwork::CLOSE_BUTTON_NAME);
  int coinsSeen = 0;  // the counter grows while the coins fly in
  ASSERT_TRUE(RunUntil(
      [&] {
        if (LocalUserData::_g07Coin > 0 && LocalUserData::_g07Coin < 250) ++coinsSeen;
        return Scene()->IsSkinLayerIdle();
      },
      60 * 5));
  EXPECT_GT(coinsSeen, 10);
  EXPECT_EQ(LocalUserData::_g07Coin, 250);
  EXPECT_EQ(SavedInt(LocalUserData::PPK_G07_COIN), 250);
  clock = clock.AddSeconds(1);
  Frame();
  EXPECT_EQ(Scene()->_textSkinPage0CoolTime->text(), "59:59");
  EXPECT_TRUE(Shown(&Scene()->_textSkinPage0CoolTime->gameObject()));
  EXPECT_FALSE(Shown(&Scene()->_textSkinPage0GetCoin->gameObject()));
  EXPECT_FALSE(Live(AD0));
  EXPECT_TRUE(Live(DRAW0)) << "250 coins buy the first draw";

  // Twenty minutes later, in another time zone, after a restart: 40 minutes to go.
  clock = clock.AddMinutes(20);
  {
    ScopedTz tokyo("Asia/Tokyo");
    StartSave(250);
    OpenOn(0);
    EXPECT_EQ(Scene()->_textSkinPage0CoolTime->text(), "39:59");
    EXPECT_FALSE(Live(AD0));
  }
  clock = clock.AddMinutes(40);
  Frame();
  EXPECT_TRUE(Live(AD0));
  EXPECT_EQ(Scene()->_textSkinPage0GetCoin->text(), "250");
}

// An advert closed before its end, or none to show, gives nothing and starts no hour.
TEST_F(Game07SkinDrawTest, AnAdvertNotWatchedToTheEndGivesNothing) {
  StartSave(0);
  OpenOn(2);
  ASSERT_TRUE(RunUntil([] { return house()->IsRewardedVideoAvailable(""); }, 120));
  Tap(AD2);
  ASSERT_TRUE(RunUntil([] { return house()->closeButton() != nullptr; }, 60));
  Frame(60 * 5);
  Tap(HouseAdNetwork::CLOSE_BUTTON_NAME);
  ASSERT_TRUE(RunUntil([] { return Scene()->IsSkinLayerIdle(); }, 60));
  Frame();
  EXPECT_EQ(LocalUserData::_g07SkinUsePoints, Points{});
  EXPECT_TRUE(Live(AD2));
  EXPECT_FALSE(Prefs::HasKey(std::string(LocalUserData::PPK_G07_COOL_TIME) + "1"));

  house()->SetFill(HouseAdFill::All(HouseAdAnswer::NoFill));
  Frame();
  Tap(AD2);
  Frame(2);
  EXPECT_TRUE(Scene()->IsSkinLayerIdle()) << "no video: over at once";
  EXPECT_EQ(LocalUserData::_g07SkinUsePoints, Points{});
  EXPECT_TRUE(Live(AD2));
}

// The page-4 advert pays for one point draw: a point on page 4, no coins taken, its own hour
// started (the other two advert buttons stay ready).
TEST_F(Game07SkinDrawTest, ThePage4AdvertGivesAFreePointDraw) {
  StartSave(0);
  OpenOn(4);
  ASSERT_TRUE(RunUntil([] { return house()->IsRewardedVideoAvailable(""); }, 120));
  const int won = Run(AD4);
  int page4 = 0;
  for (int k = 9; k < 18; ++k) page4 += LocalUserData::_g07SkinUsePoints[k];
  EXPECT_EQ(page4, 1);
  EXPECT_TRUE(won == -1 || won == 41 || won == 44) << "only the one-point skins are won by one point";
  EXPECT_EQ(LocalUserData::_g07Coin, 0);
  EXPECT_EQ(Scene()->page4UseCoin(), 125);
  EXPECT_FALSE(Live(AD4));
  EXPECT_GT(Scene()->SkinSelAdCoolTimeRemaining(2), TimeSpan::FromSeconds(3599));
  EXPECT_LE(Scene()->SkinSelAdCoolTimeRemaining(0), TimeSpan());
  EXPECT_LE(Scene()->SkinSelAdCoolTimeRemaining(1), TimeSpan());
}

// A clock set back after an advert would hold the button for more than the hour: it waits the
// hour from now, and the countdown says so.
TEST_F(Game07SkinDrawTest, AClockSetBackNeverHoldsAnAdvertMoreThanTheHour) {
  StartSave(0);
  LocalUserData::SaveG07CoolTime(0, clock.AddMinutes(65));  // 1 h 5 min ahead of the clock
  LocalUserData::ExecSave();
  OpenOn(0);
  EXPECT_EQ(Scene()->_textSkinPage0CoolTime->text(), "60:00");
  clock = clock.AddMinutes(59);
  Frame();
  EXPECT_EQ(Scene()->_textSkinPage0CoolTime->text(), "01:00");
  clock = clock.AddMinutes(1);
  Frame();
  EXPECT_TRUE(Live(AD0));
  // Remaining times at the edge of the hour read as minutes and seconds.
  EXPECT_EQ(Game07Scene::CoolTimeText(TimeSpan::FromSeconds(3599.5)), "59:59");
  EXPECT_EQ(Game07Scene::CoolTimeText(TimeSpan::FromSeconds(425)), "07:05");
  EXPECT_EQ(Game07Scene::CoolTimeText(TimeSpan::FromSeconds(0.5)), "00:00");
}

// Coins taken at the press are written only with the result: a game that ends mid-draw has lost
// nothing after a restart.
TEST_F(Game07SkinDrawTest, ADrawCutShortByTheEndOfTheGameCostsNothing) {
  StartSave(100);
  OpenOn(0);
  Tap(DRAW0);
  Frame(30);
  ASSERT_TRUE(Scene()->IsSkinDrawRunning());
  EXPECT_EQ(LocalUserData::_g07Coin, 0);
  LocalUserData::ExecSave();  // whatever else flushes meanwhile
  Start();
  EXPECT_EQ(LocalUserData::_g07Coin, 100);
  EXPECT_EQ(Owned(), (std::set<int>{0, 27}));
}

// The title's skin button pulses while a skin is affordable, and rests at its size otherwise.
TEST_F(Game07SkinDrawTest, TheTitleSkinButtonPulsesWhileASkinIsAffordable) {
  std::vector<int> all;  // every skin of pages 0, 2 and 4
  for (int page : {0, 2, 4})
    for (int k = 0; k < 9; ++k) all.push_back(page * 9 + k);
  std::vector<int> pagesTwoAndFourAndSkin1 = {1};
  for (int page : {2, 4})
    for (int k = 0; k < 9; ++k) pagesTwoAndFourAndSkin1.push_back(page * 9 + k);
  struct Case {
    const char* what;
    int coins;
    std::vector<int> owned;
    bool pulses;
  };
  const Case cases[] = {
      {"a new player", 0, {}, false},
      {"99 coins", 99, {}, false},
      {"100 coins", 100, {}, true},
      // Pages 2 and 4 owned without their points (a save from elsewhere): their first prices must
      // not count, only page 0's next draw at 150.
      {"only page 0 open, 149 coins", 149, pagesTwoAndFourAndSkin1, false},
      {"only page 0 open, 150 coins", 150, pagesTwoAndFourAndSkin1, true},
      {"every skin that can be bought", 999999, all, false},
  };
  for (const Case& c : cases) {  // on one save: each case owns what the ones before it did
    SCOPED_TRACE(c.what);
    StartSave(c.coins, c.owned);
    RepeaterGroup::ScaleRepeater* pulse = Scene()->_srptSkinSelBtn;
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(Scene()->IsSkinSelBtnPulsing(), c.pulses);
    EXPECT_EQ(pulse->enabled(), c.pulses);
    if (!c.pulses) {
      EXPECT_EQ(pulse->transform().localScale().x, 1.0f);
    }
  }
}

}  // namespace
