// The result and the scratch card on the game scene as a player meets it (headless, no pictures):
// places and suffixes, what every race pays, the reward video, the review prompt's once-only
// rule, the scratch offer, the card's buttons and prizes, the tower popup from a prize and the
// skin saved before its notice. Each race is ended by hand with the places asked for.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "balls/Game07StageBall.h"
#include "balls/TouchSensor.h"
#include "platform/ads/HouseAdFill.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Vibrator.h"
#include "progression/Game07SceneFixture.h"
#include "race/Game07Manager.h"
#include "race/Game07ResultPlayerFrame.h"
#include "race/Game07ScratchSelBtn.h"
#include "race/ResultProbe.h"
#include "scenes/Game07ResultLayout.h"
#include "scenes/Game07TitleLayout.h"

using namespace Game07SceneGroup;
using platform::Prefs;
using platform::ads::HouseAdNetwork;

namespace {

class RecordingAnalytics : public platform::AnalyticsService {
 public:
  explicit RecordingAnalytics(std::vector<std::string>* out) : _out(out) {}
  void TrackEvent(const std::string& token) override { _out->push_back(token); }

 private:
  std::vector<std::string>* _out;
};

// Raw experience collected since rank 1.
int64_t TotalExp(const Game07RankExp& r) {
  int64_t total = r.exp();
  for (int k = 1; k < r.rank(); ++k) total += Game07RankExp::GetExpMax(k);
  return total;
}

class ResultTest : public Game07SceneTest {
 protected:
  void SetUp() override {
    Game07SceneTest::SetUp();
    auto opener = std::make_unique<platform::RecordingUrlOpener>();
    urls = &opener->urls;
    platform::HostActivity::currentActivity()->SetUrlOpener(std::move(opener));
    platform::Analytics::Install(std::make_unique<RecordingAnalytics>(&events));
    platform::Random::InitState(7);
  }
  void TearDown() override {
    platform::HostActivity::currentActivity()->SetUrlOpener(nullptr);
    platform::Analytics::Install(nullptr);
    if (HouseAdNetwork* ads = HouseAdNetwork::Current()) ads->SetFill(platform::ads::HouseAdFill{});
    Game07SceneTest::TearDown();
  }
  static Game07Manager* M() { return Game07Manager::Get(); }
  // Play on the title, then the race ended by hand as asked.
  void Race(const std::array<int, 5>& places, bool clear, int exp = 600, int coin = 10) {
    using CommonSceneGroup::Transition;
    ASSERT_TRUE(RunUntil(
        [] { return Scene()->IsTitleIdle() && Transition::IsEndClose() && Scene()->_btnPlay->interactable(); }));
    Tap(scenes::GAME07_BUTTON_PLAY);
    ASSERT_TRUE(RunUntil([] { return M()->IsRacing(); }));
    Game07ResultProbe::Finish(*M(), places, clear, exp, coin);
  }
  // Back to the title, closing the interstitial of every second play as a player would.
  static bool ToTitle() {
    return RunUntil(
        [] {
          HouseAdNetwork* ads = HouseAdNetwork::Current();
          if (ads && ads->showing() == HouseAdNetwork::Showing::Interstitial && ads->closeButton()) ads->Close();
          return Scene()->IsTitleIdle();
        },
        60 * 30);
  }
  // Until the card takes a tap again, closing the notice of a skin won on the way.
  static bool UntilCardWait(int maxFrames = 60 * 10) {
    return RunUntil(
        [] {
          if (M()->IsSkinNoticeWait()) Scene()->OnClickButtonNewGetSkinClose();
          return M()->IsScratchCardWait();
        },
        maxFrames);
  }
  static void Press(int idx) {
    Game07Scene::OnClickButtonIdx(idx);
    Frame();
  }
  static bool ShownNamed(const char* name) { return Shown(platform::Engine::Get().FindObject(name)); }
  static std::string TextOf(platform::Text* t) { return t ? t->text() : "(none)"; }
  // Through the result with the video declined, up to the scratch offer or the end of the result.
  static void DeclineVideo() {
    ASSERT_TRUE(RunUntil([] { return M()->IsRewardOfferWait(); }, 60 * 20));
    Press(Game07Manager::BTN_IDX_NO_THANKS);
  }
  // To a card waiting for a tap.
  void ToCard(int items) {
    LocalUserData::_g07ScratchItem = items;
    Race({1, 2, 3, 4, 5}, false);
    DeclineVideo();
    ASSERT_TRUE(RunUntil([] { return M()->IsScratchOfferWait(); }, 60 * 10));
    Press(Game07Manager::BTN_IDX_SCRATCH);
    ASSERT_TRUE(RunUntil([] { return M()->IsScratchCardWait(); }, 120));
  }
  // Opens seal i and waits for its prize to be paid and the card to take taps again.
  static void OpenSeal(int i) {
    Press(i);
    ASSERT_TRUE(UntilCardWait()) << "seal " << i;
  }

  std::vector<std::string>* urls = nullptr;
  std::vector<std::string> events;
};

// The place panel, the suffix and the five rows, balls sharing a place listed with one number.
TEST_F(ResultTest, PlacesSuffixesAndRows) {
  struct Case {
    const char* what;
    std::array<int, 5> places;
    const char* rank;  // "" for the first-place panel
    const char* ordinal;
    std::array<const char*, 5> rows;
  };
  const Case cases[] = {
      {"first", {1, 2, 3, 4, 5}, "", "", {"1", "2", "3", "4", "5"}},
      {"second", {2, 1, 3, 4, 5}, "2", "nd", {"1", "2", "3", "4", "5"}},
      {"third", {3, 1, 2, 4, 5}, "3", "rd", {"1", "2", "3", "4", "5"}},
      {"fourth", {4, 1, 2, 3, 5}, "4", "th", {"1", "2", "3", "4", "5"}},
      {"fifth", {5, 1, 2, 3, 4}, "5", "th", {"1", "2", "3", "4", "5"}},
      {"second shared", {2, 1, 2, 4, 5}, "2", "nd", {"1", "2", "2", "4", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Race(c.places, false);
    ASSERT_TRUE(RunUntil([] { return M()->IsCountUp(); }, 60 * 5));
    Game07Manager* m = M();
    EXPECT_TRUE(Shown(m->_gobjResultLayer));
    EXPECT_FALSE(Shown(m->_gobjGameLayer));
    const bool first = std::string(c.rank).empty();
    EXPECT_EQ(Shown(m->_gobjRsltRank1st), first);
    EXPECT_EQ(Shown(m->_gobjRsltRankWnd), !first);
    if (!first) {
      EXPECT_EQ(TextOf(m->_textRsltRank), c.rank);
      EXPECT_EQ(TextOf(m->_textRsltOrdinal), c.ordinal);
    }
    int playerRows = 0;
    for (int r = 0; r < 5; ++r) {
      Game07ResultPlayerFrame* f = m->_resultPlayerFrames[static_cast<size_t>(r)];
      EXPECT_EQ(TextOf(f->_textRank), c.rows[static_cast<size_t>(r)]) << "row " << r;
      if (f->_textName->color() == platform::Color::White()) {
        ++playerRows;
        EXPECT_EQ(f->_textName->text(), LocalUserData::_playerName);
        EXPECT_EQ(TextOf(f->_textRank), std::to_string(c.places[0]));
      } else {
        EXPECT_EQ(f->_textName->color(), Game07ResultPlayerFrame::NAME_COLOR_NON_PLAYER);
      }
    }
    EXPECT_EQ(playerRows, 1);
    DeclineVideo();
    ASSERT_TRUE(ToTitle());
  }
}

// What a race pays, and when it is saved: at least 1 coin and 10 experience; the video multiplies
// the coins by five when watched to the end, and the shown amount changes before they fly.
TEST_F(ResultTest, WhatARacePays) {
  using platform::ads::HouseAdAnswer;
  struct Case {
    const char* what;
    int exp, coin;
    int answer;  // the button pressed at the offer
    HouseAdAnswer fill;
    const char* expText;
    const char* coinText;  // once the offer is answered
    int expPaid, coinPaid;
  };
  const Case cases[] = {
      {"nothing picked up, declined", 0, 0, Game07Manager::BTN_IDX_NO_THANKS, HouseAdAnswer::Fill, "+1", "+1", 10, 1},
      {"nine points count as ten", 9, 3, Game07Manager::BTN_IDX_NO_THANKS, HouseAdAnswer::Fill, "+1", "+3", 10, 3},
      {"watched to the end", 540, 12, Game07Manager::BTN_IDX_REWARD, HouseAdAnswer::Fill, "+54", "+60", 540, 60},
      {"no video to watch", 540, 12, Game07Manager::BTN_IDX_REWARD, HouseAdAnswer::NoFill, "+54", "+12", 540, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HouseAdNetwork* ads = HouseAdNetwork::Current();
    ASSERT_NE(ads, nullptr);
    ads->SetFill(platform::ads::HouseAdFill::All(c.fill));
    const int coinBefore = LocalUserData::_g07Coin;
    const int64_t expBefore = TotalExp(Scene()->rankExp());
    Race({3, 1, 2, 4, 5}, false, c.exp, c.coin);
    ASSERT_TRUE(RunUntil([] { return M()->IsRewardOfferWait(); }, 60 * 20));
    EXPECT_EQ(TextOf(M()->_textRsltGetExp), c.expText);
    EXPECT_EQ(TotalExp(Scene()->rankExp()) - expBefore, c.expPaid);
    EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_EXP), LocalUserData::_g07Exp) << "flushed as counted";
    EXPECT_FALSE(ShownNamed(scenes::GAME07_BUTTON_RESULT_NO_THANKS)) << "no thanks comes 3 s later";
    Frame(182);
    EXPECT_TRUE(ShownNamed(scenes::GAME07_BUTTON_RESULT_NO_THANKS));
    Press(c.answer);
    if (c.answer == Game07Manager::BTN_IDX_REWARD && c.fill == HouseAdAnswer::Fill) {
      ASSERT_TRUE(RunUntil([&] { return ads->rewardEarned(); }, 60 * 20));
      ads->Close();
    }
    ASSERT_TRUE(RunUntil([] { return M()->IsCountUp(); }, 60 * 5));
    EXPECT_EQ(TextOf(M()->_textRsltGetCoin), c.coinText);
    ASSERT_TRUE(RunUntil([] { return !M()->IsCountUp(); }, 60 * 10));
    EXPECT_EQ(LocalUserData::_g07Coin - coinBefore, c.coinPaid);
    EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_COIN), LocalUserData::_g07Coin) << "saved after the count-up";
    ASSERT_TRUE(ToTitle());
    EXPECT_EQ(LocalUserData::_g07Coin - coinBefore, c.coinPaid) << "and nothing more on the way out";
  }
}

// The review prompt: after a clear at rank 3 or more, once per installation whatever the answer
// (the flag is saved before it shows); never after a miss. "Review" opens the store listing.
TEST_F(ResultTest, TheReviewPromptAsksOnce) {
  struct Case {
    const char* what;
    int rank;
    bool clear, askedBefore;
    int answer;  // -1: no prompt expected
  };
  const Case cases[] = {
      {"rank 2", 2, true, false, -1},
      {"a miss", 4, false, false, -1},
      {"review", 3, true, false, Game07Manager::BTN_IDX_REVIEW},
      {"not now", 3, true, false, Game07Manager::BTN_IDX_NOT_NOW},
      {"asked before", 5, true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWith(c.rank, 0);
    LocalUserData::_g07ReviewFlag = c.askedBefore;
    urls->clear();
    Race({1, 2, 3, 4, 5}, c.clear);
    ASSERT_TRUE(RunUntil([] { return M()->IsReviewDlgWait() || M()->IsCountUp(); }, 60 * 10));
    EXPECT_EQ(M()->IsReviewDlgWait(), c.answer >= 0);
    if (c.answer >= 0) {
      EXPECT_TRUE(Shown(M()->_gobjReviewDlgLayer));
      EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_REVIEW_FLAG), 1) << "saved before it shows";
      Press(7);  // not a button of the prompt
      EXPECT_TRUE(M()->IsReviewDlgWait());
      Press(c.answer);
      Frame(2);
      EXPECT_FALSE(Shown(M()->_gobjReviewDlgLayer));
      EXPECT_TRUE(M()->IsCountUp() || M()->IsResult());
    }
    const std::vector<std::string> expected = c.answer == Game07Manager::BTN_IDX_REVIEW
                                                  ? std::vector<std::string>{platform::AppSettings::Current().storeUrl}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(*urls, expected);
    EXPECT_EQ(LocalUserData::_g07ReviewFlag, c.answer >= 0 || c.askedBefore);
  }
}

// Two scratch items skip the card; three offer it.
TEST_F(ResultTest, TheCardNeedsThreeScratchItems) {
  for (int items : {2, 3}) {
    SCOPED_TRACE(items);
    LocalUserData::_g07ScratchItem = items;
    Race({1, 2, 3, 4, 5}, false);
    DeclineVideo();
    ASSERT_TRUE(RunUntil([] { return M()->IsScratchOfferWait() || !M()->IsResult(); }, 60 * 10));
    EXPECT_EQ(M()->IsScratchOfferWait(), items == 3);
    EXPECT_EQ(Shown(M()->_gobjRsltScratchBtn), items == 3);
    if (items == 3) Press(Game07Manager::BTN_IDX_SCRATCH);
    ASSERT_TRUE(RunUntil([] { return M()->IsScratchCardWait() || !M()->IsResult(); }, 60 * 20));
    EXPECT_EQ(Shown(M()->_gobjScratchLayer), items == 3);
    if (items == 3) Press(Game07Manager::BTN_IDX_NO_THANKS);
    ASSERT_TRUE(ToTitle());
  }
}

// The card: its nine prizes, one seal per item, each prize paid and saved; with no item left the
// item button shows at once and "No thanks" 3 s later; a seal tap without an item does nothing;
// the video brings three items; with all nine open only "Next" is left.
TEST_F(ResultTest, TheCardsSealsAndButtons) {
  ToCard(3);
  Game07Manager* m = M();
  std::vector<int> prizes;
  for (int i = 0; i < 9; ++i) prizes.push_back(m->scrtSelect(i));
  std::sort(prizes.begin(), prizes.end());
  EXPECT_EQ(prizes, (std::vector<int>{-1000, -500, 0, 10, 20, 30, 50, 60, 70})) << "a skin in place of the 100";
  const int skin = m->scrtBigWinSkinItemIdx();
  EXPECT_TRUE(std::count(Game07Manager::_scrtBigWinSkinItemIdxs.begin(), Game07Manager::_scrtBigWinSkinItemIdxs.end(),
                         skin) == 1);
  EXPECT_EQ(m->_scrtSelBtnBigWin->_textCount->gameObject().activeSelf(), false) << "the skin shows no amount";
  EXPECT_FALSE(Shown(&m->_btnScrtItem->gameObject()));
  EXPECT_FALSE(Shown(&m->_btnScrtNoThanks->gameObject()));
  EXPECT_FALSE(Shown(m->_gobjScrtNextBtn));
  EXPECT_EQ(m->_transScrtSelectWnd->localPosition().y, 122.0f) << "slid in";

  for (int i = 0; i < 3; ++i) {
    const int coinBefore = LocalUserData::_g07Coin;
    const int v = m->scrtSelect(i);
    Press(i);
    EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_SCRATCH_ITEM), 2 - i) << "the item is spent and saved at once";
    EXPECT_TRUE(m->_scrtSelBtns[static_cast<size_t>(i)]->sealOpenFlag());
    ASSERT_TRUE(UntilCardWait());
    if (v > 0) {
      EXPECT_EQ(LocalUserData::_g07Coin - coinBefore, v);
      EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_COIN), LocalUserData::_g07Coin);
    }
    if (v == 0) {
      EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(skin));
    }
  }
  EXPECT_TRUE(Shown(&m->_btnScrtItem->gameObject())) << "no items: the video button at once";
  EXPECT_FALSE(Shown(&m->_btnScrtNoThanks->gameObject()));
  Press(5);
  EXPECT_TRUE(m->IsScratchCardWait()) << "a seal without an item is ignored";
  EXPECT_FALSE(m->_scrtSelBtns[5]->sealOpenFlag());
  Frame(181);
  EXPECT_TRUE(Shown(&m->_btnScrtNoThanks->gameObject())) << "no thanks 3 s later";

  Press(Game07Manager::BTN_IDX_ITEM);
  HouseAdNetwork* ads = HouseAdNetwork::Current();
  ASSERT_TRUE(RunUntil([&] { return ads->rewardEarned(); }, 60 * 20));
  ads->Close();
  ASSERT_TRUE(RunUntil([] { return M()->IsScratchCardWait(); }, 60));
  EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_SCRATCH_ITEM), 3);
  EXPECT_FALSE(Shown(&m->_btnScrtItem->gameObject()));
  EXPECT_FALSE(Shown(&m->_btnScrtNoThanks->gameObject()));
  for (int i = 3; i < 6; ++i) OpenSeal(i);
  LocalUserData::_g07ScratchItem = 3;  // the video again, in short
  for (int i = 6; i < 9; ++i) OpenSeal(i);
  EXPECT_EQ(m->scrtSelectCount(), 9);
  EXPECT_TRUE(Shown(m->_gobjScrtNextBtn));
  EXPECT_FALSE(Shown(&m->_btnScrtItem->gameObject()));
  EXPECT_FALSE(Shown(&m->_btnScrtNoThanks->gameObject()));
  Press(Game07Manager::BTN_IDX_NEXT);
  ASSERT_TRUE(ToTitle());
  EXPECT_FALSE(Shown(m->_gobjScratchLayer));
}

// With all 18 top-prize skins owned the card's top prize is 100 coins.
TEST_F(ResultTest, EveryTopPrizeSkinOwnedLeavesTheHundredCoins) {
  for (int idx : Game07Manager::_scrtBigWinSkinItemIdxs) LocalUserData::SaveG07SkinItem(idx);
  EXPECT_TRUE(Game07Manager::ListBigWinSkinCandidates().empty());
  ToCard(3);
  std::vector<int> prizes;
  for (int i = 0; i < 9; ++i) prizes.push_back(M()->scrtSelect(i));
  EXPECT_EQ(std::count(prizes.begin(), prizes.end(), 100), 1);
  EXPECT_EQ(std::count(prizes.begin(), prizes.end(), 0), 0);
  EXPECT_EQ(TextOf(M()->_scrtSelBtnBigWin->_textCount), "100");
}

// An experience prize that opens a tower shows the new-tower popup (with its event) before the
// card takes another tap; a skin prize is owned and saved before its notice shows.
TEST_F(ResultTest, PrizesThatOpenATowerOrWinASkin) {
  // The race's 600 leave the player 100 short of rank 5, which opens tower 2.
  StartWith(4, Game07RankExp::GetExpMax(4) - 700);
  ToCard(3);
  Game07ResultProbe::SetCard(*M(), -1000);
  events.clear();
  Press(0);
  ASSERT_TRUE(RunUntil([] { return Shown(M()->_gobjOpenStageLayer); }, 60 * 10));
  EXPECT_EQ(Game07Scene::openStageIdxMax(), 2);
  EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_G07_RANK), 5) << "the rank is saved before the popup";
  EXPECT_EQ(events, (std::vector<std::string>{"w3kbfx", "qa7tzm"}));
  EXPECT_FALSE(M()->IsScratchCardWait());
  ASSERT_TRUE(RunUntil([] { return M()->IsScratchCardWait(); }, 60 * 5));
  EXPECT_FALSE(Shown(M()->_gobjOpenStageLayer)) << "the popup went first";

  Game07ResultProbe::SetCard(*M(), 0);
  const int skin = M()->scrtBigWinSkinItemIdx();
  ASSERT_FALSE(LocalUserData::IsGetG07SkinItem(skin));
  Press(1);
  ASSERT_TRUE(RunUntil([] { return M()->move() == 43; }, 120));
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(skin));
  const char* word = skin < 32 ? LocalUserData::PPK_G07_SKIN_ITEM0 : LocalUserData::PPK_G07_SKIN_ITEM1;
  EXPECT_NE(Prefs::GetInt(word) & (1 << (skin % 32)), 0) << "saved and flushed before the notice";
}

}  // namespace

// Keys and the pad play the result too: Escape is "Not now" and "No thanks", Enter presses what
// the ring is on (the scratch offer, the seal), the arrows move it from seal to seal.
TEST_F(ResultTest, TheKeysPlayTheResult) {
  using platform::KeyCode;
  StartWith(3, 0);
  LocalUserData::_g07ScratchItem = 3;
  Race({1, 2, 3, 4, 5}, true);
  ASSERT_TRUE(RunUntil([] { return M()->IsReviewDlgWait(); }, 60 * 10));
  Key(KeyCode::Escape);
  EXPECT_TRUE(urls->empty()) << "not now";
  ASSERT_TRUE(RunUntil([] { return M()->IsRewardOfferWait(); }, 60 * 10));
  Frame(182);
  const int coinBefore = LocalUserData::_g07Coin;
  Key(KeyCode::Escape);
  ASSERT_TRUE(RunUntil([] { return M()->IsScratchOfferWait(); }, 60 * 10));
  EXPECT_EQ(LocalUserData::_g07Coin - coinBefore, 10) << "no thanks: the plain coins";
  Key(KeyCode::Enter);
  ASSERT_TRUE(RunUntil([] { return M()->IsScratchCardWait(); }, 120));
  Key(KeyCode::Enter);
  EXPECT_EQ(M()->scrtSelectCount(), 1);
  EXPECT_TRUE(M()->_scrtSelBtns[0]->sealOpenFlag());
  ASSERT_TRUE(UntilCardWait());
  Key(KeyCode::Right);
  Key(KeyCode::Right);
  Key(KeyCode::Enter);
  EXPECT_TRUE(M()->_scrtSelBtns[2]->sealOpenFlag());
  EXPECT_EQ(M()->scrtSelectCount(), 2);
}
