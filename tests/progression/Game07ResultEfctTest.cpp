// The reward count-ups: how an amount is split into flying icons, and the icons' flight to their
// counter, where each share arrives with its sound.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "progression/Game07ResultEfct.h"
#include "progression/Game07ResultEfctMng.h"
#include "scenes/Game07MenuLayers.h"
#include "sound_vibration/SoundManager.h"

using namespace platform;
using Game07SceneGroup::Game07ResultEfct;
using Game07SceneGroup::Game07ResultEfctMng;
using ItemType = Game07ResultEfct::ItemType;

namespace {

constexpr int COIN_MAX = 999999;
// More experience than any race gives: the tallest tower climbed in half-turn jumps with its
// clear bonus is under 10,000, and a scratch card's best experience prize is 1,000.
constexpr int RACE_EXP_BOUND = 100000;

// Every amount up to the bound, split as the spawner splits it: the shares add up to it exactly,
// none is negative, and they differ by at most one point (an even spread).
void ExpectExactSplits(ItemType type, int maxAmount) {
  int bad = 0;
  for (int amount = 0; amount <= maxAmount && bad < 5; ++amount) {
    const int n = Game07ResultEfctMng::CalcCratMax(type, amount);
    long long sum = 0;
    int lo = amount, hi = 0;
    for (int i = 0; i < n; ++i) {
      const int share = Game07ResultEfctMng::CalcShare(amount, n, i);
      sum += share;
      lo = std::min(lo, share);
      hi = std::max(hi, share);
    }
    if (sum != amount || lo < 0 || hi - lo > 1) {
      ADD_FAILURE() << "amount " << amount << ": " << n << " icons carry " << sum << " (" << lo << ".." << hi << ")";
      ++bad;
    }
  }
}

TEST(ResultEfctSplit, TheSharesOfEveryCoinAmountUpToTheMaximumAddUpToIt) {
  ExpectExactSplits(ItemType::Coin, COIN_MAX);
}

TEST(ResultEfctSplit, TheSharesOfEveryExperienceAmountARaceCanGiveAddUpToIt) {
  ExpectExactSplits(ItemType::Exp, RACE_EXP_BOUND);
}

TEST(ResultEfctSplit, IconsAndTimesPerAmount) {
  struct Case {
    const char* what;
    ItemType type;
    int amount;
    int icons;
    float seconds;
    std::vector<int> firstShares;
  };
  const Case cases[] = {
      {"1,000 experience: 100 icons of 10 over 1.05 s", ItemType::Exp, 1000, 100, 1.05f, {10, 10, 10, 10}},
      {"3,000 coins: 256 icons of 11 or 12 over 2 s", ItemType::Coin, 3000, 256, 2.0f, {11, 12, 12, 11, 12, 12}},
      {"5 coins: 10 icons following 0.5, 1.0, 1.5, ...",
       ItemType::Coin,
       5,
       10,
       1.0025f,
       {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
      {"0 coins: 10 icons of nothing", ItemType::Coin, 0, 10, 1.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"95 experience: still 10 icons", ItemType::Exp, 95, 10, 1.00475f, {9, 10, 9, 10}},
      {"the most coins: 256 icons over 2 s", ItemType::Coin, COIN_MAX, 256, 2.0f, {3906, 3906, 3906, 3906}},
      {"2,000 coins: 2 s exactly", ItemType::Coin, 2000, 256, 2.0f, {7, 8, 8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Game07ResultEfctMng::CalcCratMax(c.type, c.amount), c.icons);
    EXPECT_NEAR(Game07ResultEfctMng::CalcCratTime(c.type, c.amount), c.seconds, 1e-4f);
    for (size_t i = 0; i < c.firstShares.size(); ++i)
      EXPECT_EQ(Game07ResultEfctMng::CalcShare(c.amount, c.icons, static_cast<int>(i)), c.firstShares[i]) << i;
  }
}

// A spawner on a canvas, on the recording sound backend, counting what arrives.
class ResultEfctTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Log::ResetErrorCount();
    Input::SetScreenSize(1080, 1920);
    auto backend = std::make_unique<RecordingAudioBackend>();
    rec = backend.get();
    Audio::Start(std::move(backend));
    GameObject::Create("SoundManager")->AddComponent<SoundManagerGroup::SoundManager>();
    Canvas* canvas = CreateCanvas("Canvas");
    mng = scenes::BuildGame07ResultEfct(&canvas->transform(), "Efct", false);
    mng->_onAddPoint = [this](ItemType t, int p) {
      added[t] += p;
      ++arrivals;
    };
  }
  void TearDown() override {
    Time::SetMaximumDeltaTime(1.0f / 3.0f);
    Engine::Reset();
    Audio::Shutdown();
    EXPECT_EQ(Log::ErrorCount(), 0);
  }
  std::vector<Game07ResultEfct*> Icons() const {
    std::vector<Game07ResultEfct*> icons;
    mng->gameObject().GetComponentsInChildren(icons);
    return icons;
  }
  // Frames of dt until the last icon has arrived; -1 if that takes more than maxFrames.
  int RunToEnd(float dt, int maxFrames) {
    for (int f = 0; f < maxFrames; ++f) {
      if (mng->IsEnd()) return f;
      Engine::Get().Frame(dt);
    }
    return mng->IsEnd() ? maxFrames : -1;
  }
  int RewardSounds() const { return rec->StartCount("Sound/SE/Game07/s_14"); }

  Game07ResultEfctMng* mng = nullptr;
  RecordingAudioBackend* rec = nullptr;
  std::map<ItemType, long long> added;
  int arrivals = 0;
};

// The whole run, spawner and icons, for a spread of amounts: each arrives whole, at the counter
// of its kind, from as many icons as the split says, and the spawner hides itself after the last.
TEST_F(ResultEfctTest, EveryAmountArrivesWholeAtItsCounter) {
  Time::SetMaximumDeltaTime(0.25f);  // big frames: the flights take a few each
  std::vector<std::pair<ItemType, int>> amounts;
  for (int a = 0; a <= 300; ++a) amounts.push_back({ItemType::Coin, a});
  for (int a = 0; a <= 12000; a += 37) amounts.push_back({ItemType::Exp, a});
  for (int a : {999, 1000, 2559, 2560, 2561, 3000, 123457, COIN_MAX}) amounts.push_back({ItemType::Coin, a});
  for (auto [type, amount] : amounts) {
    added.clear();
    mng->Init(type, amount);
    EXPECT_FALSE(mng->IsEnd());
    const int frames = RunToEnd(0.25f, 40);
    ASSERT_GE(frames, 0) << amount << ": never ended";
    EXPECT_EQ(added[type], amount) << amount;
    EXPECT_EQ(added[type == ItemType::Coin ? ItemType::Exp : ItemType::Coin], 0) << amount;
    EXPECT_EQ(mng->cratNow(), Game07ResultEfctMng::CalcCratMax(type, amount)) << amount;
    EXPECT_EQ(mng->pointCount(), amount);
    Engine::Get().Frame(0.25f);  // the last icons' destruction
    EXPECT_TRUE(Icons().empty());
  }
}

TEST_F(ResultEfctTest, AnIconPopsUpFliesToItsCounterAndArrivesWithTheSound) {
  // The coins fly to the coin counter's rectangle, wherever the screen has put it.
  RectTransform* counter = CreateUiObject("Counter", &mng->transform().parent()->gameObject().transform());
  counter->Place({1, 1}, {100, 100}, {-100, -100});
  mng->_rtResultEfctTgts[static_cast<size_t>(ItemType::Coin)] = counter;
  mng->Init(ItemType::Coin, 0);
  Engine::Get().Frame(0.1f);  // a tenth of the spawn time: the first icon
  std::vector<Game07ResultEfct*> icons = Icons();
  ASSERT_EQ(icons.size(), 1u);
  Game07ResultEfct* icon = icons[0];
  const Vec2 corner(540.0f - 100.0f, 960.0f - 100.0f);  // the counter's middle, from the screen's
  EXPECT_NEAR(icon->tgtPos().x, corner.x, 0.01f);
  EXPECT_NEAR(icon->tgtPos().y, corner.y, 0.01f);
  const Vec2 start = icon->_rt->anchoredPosition();
  EXPECT_GE(start.x, -486.0f);
  EXPECT_LE(start.x, 486.0f);
  EXPECT_GE(start.y, -864.0f);
  EXPECT_LE(start.y, 714.0f);

  // It grows past full size and settles at half, in place; then it flies at 2203 units a second.
  const float dt = 0.05f;
  float biggest = 0.0f;
  for (int f = 0; f < 10 && !icon->IsFlying(); ++f) {
    Engine::Get().Frame(dt);
    biggest = std::max(biggest, icon->transform().localScale().x);
    EXPECT_EQ(icon->_rt->anchoredPosition(), start);
  }
  ASSERT_TRUE(icon->IsFlying());
  EXPECT_GT(biggest, 1.2f);
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 0.5f);
  Engine::Get().Frame(dt);
  const float moved = glm::length(icon->_rt->anchoredPosition() - start);
  const float left = glm::length(icon->tgtPos() - start);
  EXPECT_NEAR(moved, std::min(left, Game07ResultEfct::MOVE_VLC * dt), 0.05f);

  // All ten, each with nothing to add, still sound on arrival; the spawner then hides itself.
  ASSERT_GE(RunToEnd(dt, 400), 0);
  EXPECT_EQ(added[ItemType::Coin], 0);
  EXPECT_EQ(arrivals, 0) << "a share of 0 adds nothing";
  EXPECT_GT(RewardSounds(), 0) << "but is heard";
}

TEST_F(ResultEfctTest, IsEndBeforeAnyAmountAndInitRestartsARun) {
  EXPECT_TRUE(mng->IsEnd()) << "hidden from its creation";
  EXPECT_FALSE(mng->gameObject().activeSelf());
  mng->Init(ItemType::Coin, 100);
  Engine::Get().Frame(0.2f);
  const int first = mng->cratNow();
  EXPECT_GT(first, 0);
  mng->Init(ItemType::Exp, 1000);  // a new amount from its start
  EXPECT_EQ(mng->cratNow(), 0);
  EXPECT_EQ(mng->cratMax(), 100);
  Time::SetMaximumDeltaTime(0.25f);
  ASSERT_GE(RunToEnd(0.25f, 60), 0);
  EXPECT_EQ(added[ItemType::Exp], 1000);
  EXPECT_LE(added[ItemType::Coin], 100) << "what had flown of the first amount arrives too";
  // A negative amount counts as nothing (with a warning), and still ends.
  mng->Init(ItemType::Coin, -5);
  ASSERT_GE(RunToEnd(0.25f, 60), 0);
}

}  // namespace
