// The race manager on real balls and a real tower: set-up, opponents, ranking, rewards, the
// tutorial, the crumbling blocks and items, the end-of-race flow, and whole races played by the bot.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "balls/Game07StageBall.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/core/Core.h"
#include "platform/settings/AppSettings.h"
#include "platform/storage/Prefs.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07HeadlessRace.h"
#include "race/Game07Manager.h"
#include "race/Game07StageBlock.h"
#include "race/Game07StageItem.h"
#include "race/Game07StageItemJump.h"
#include "scenes/Game07Layout.h"
#include "shell/ConnectionErrorLayer.h"
#include "shell/Transition.h"

using namespace Game07SceneGroup;
using LocalUserDataGroup::LocalUserData;

namespace {

constexpr int EMPTY = 0, ITEM = 1, COIN = 2, JUMP = 3, BLOCK = 4, GOAL = 6;

class RaceTest : public ::testing::Test {
 protected:
  void SetUp() override { NewRace(0, 1); }
  void TearDown() override {
    platform::Engine::Reset();
    if (auto* ads = platform::ads::HouseAdNetwork::Current()) ads->Reset();
    Game07Manager::_useFixedSeed = false;
  }

  // A fresh world with the race's objects on a fresh save; the manager is idle and started.
  void NewRace(int stage, uint32_t seed, int streak = 0) {
    platform::Engine::Reset();
    platform::Input::SetScreenSize(1080, 1920);
    platform::Prefs::DeleteAll();
    LocalUserData::LoadAll();
    LocalUserData::_g07ConVic = streak;
    platform::Log::ResetErrorCount();
    Game07Scene::_stageIdx = stage;
    Game07Manager::_useFixedSeed = true;
    Game07Manager::_fixedSeed = seed;
    platform::Random::InitState(static_cast<int>(seed));
    race = Game07HeadlessRace();
    scenes::BuildGame07(scenes::Game07Options::Headless());
    ASSERT_TRUE(race.Attach());
    Frame();
  }
  // Frames of the race, its result screens answered as Game07HeadlessRace::Run answers them.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Game07HeadlessRace::AnswerResult(race.manager());
      platform::Engine::Get().Frame(Game07HeadlessRace::FRAME_TIME);
    }
  }
  // Steps until `done` holds; false when it never did within the frames.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool RunToState(int move) {
    return RunUntil([&] { return m().move() == move; });
  }
  Game07Manager& m() { return *race.manager(); }
  Game07StageBall& ball(int i) { return *m().ball(i); }

  // Every cell of the manager's terrain empty (a 16 x h grid), for hand-made shapes.
  void BlankTerrain(int h = 50) {
    m().terrain().Init(16, h);
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < h; ++y) m().terrain().SetCell(x, y, EMPTY);
  }
  // Puts ball i on top of a block at (col, row) of a blank terrain, so its _rankCellY is row.
  void PlaceBall(int i, int col, int row, int topType = BLOCK) {
    m().terrain().SetCell(col, row, topType);
    ball(i).Init(i, col + 0.5f, row + 1.0f, m().scene()->GetPrfbSkinModel(0), false, 0);
  }
  // Ball i over open air down to the ground: it falls and dies when started.
  void PlaceBallOverGround(int i, int col) {
    ball(i).Init(i, col + 0.5f, 0.0f, m().scene()->GetPrfbSkinModel(0), false, 0);
  }
  template <class T>
  std::vector<T*> RaceObjects() {
    std::vector<T*> out;
    m().trBlockBase()->gameObject().GetComponentsInChildren<T>(out, true);
    return out;
  }

  Game07HeadlessRace race;
};

}  // namespace

TEST_F(RaceTest, TowerAngleConversions) {
  struct Case {
    float x, ang;
  };
  for (Case c : {Case{0, -90}, Case{4, 0}, Case{8, 90}, Case{16, 270}, Case{0.5f, -78.75f}})
    EXPECT_FLOAT_EQ(Game07Manager::CalcVrtlPosX2TowerAng(c.x), c.ang) << c.x;
  struct Inv {
    float ang, x;
  };
  for (Inv c : {Inv{-90, 0}, Inv{270, 0}, Inv{0, 4}, Inv{-112.5f, 15}, Inv{630, 0}})
    EXPECT_NEAR(Game07Manager::CalcVrtlTowerAng2PosX(c.ang), c.x, 1e-5f) << c.ang;
}

TEST_F(RaceTest, ClockSeedAndWinStreak) {
  EXPECT_EQ(Game07Manager::CalcClockSeed(platform::DateTime(2026, 12, 23, 13, 45, 30)),
            (2026u + 13) * 10000 + (12 + 45) * 100 + 23 + 30);
  // Two moments with the same sums give the same tower.
  EXPECT_EQ(Game07Manager::CalcClockSeed(platform::DateTime(2026, 12, 23, 13, 45, 30)),
            Game07Manager::CalcClockSeed(platform::DateTime(2026, 11, 23, 13, 46, 30)));
  struct Case {
    int lastRank, rankNow, conVic, expect;
  };
  const Case cases[] = {
      {1, 1, 0, 1},                  // two wins in a row
      {1, 1, 5, 6}, {1, 1, 11, 11},  // capped
      {1, 2, 7, 0},                  // a loss after any streak
      {3, 1, 0, 0},                  // a win after a loss
      {0, 1, 0, 0},                  // the first race ever
  };
  for (Case c : cases) EXPECT_EQ(Game07Manager::CalcConVic(c.lastRank, c.rankNow, c.conVic), c.expect);
}

TEST_F(RaceTest, OpponentsByStreakAndStartCells) {
  struct Case {
    int streak;
    std::vector<std::string> names;
    std::vector<int> skills;
  };
  // Every row of the table, and a streak beyond it.
  const Case cases[] = {
      {0, {"Blue ink", "Angry man", "J.B.", "Ronald"}, {0, 0, 1, 1}},
      {1, {"Blue ink", "J.B.", "Ronald", "Sky wings"}, {0, 1, 1, 2}},
      {2, {"Blue ink", "J.B.", "Sky wings", "Lui's 8"}, {0, 1, 2, 2}},
      {3, {"J.B.", "Ronald", "Sky wings", "Lui's 8"}, {1, 1, 2, 2}},
      {4, {"J.B.", "Sky wings", "Lui's 8", "Aesop"}, {1, 2, 2, 3}},
      {5, {"J.B.", "Sky wings", "Aesop", "Mr. Dunk"}, {1, 2, 3, 3}},
      {6, {"Sky wings", "Lui's 8", "Aesop", "Mr. Dunk"}, {2, 2, 3, 3}},
      {7, {"Sky wings", "Aesop", "Mr. Dunk", "Royal star"}, {2, 3, 3, 4}},
      {8, {"Sky wings", "Aesop", "Royal star", "Trick Dice"}, {2, 3, 4, 4}},
      {9, {"Aesop", "Mr. Dunk", "Royal star", "Trick Dice"}, {3, 3, 4, 4}},
      {10, {"Aesop", "Royal star", "Trick Dice", "Eternal shine"}, {3, 4, 4, 4}},
      {11, {"Royal star", "Trick Dice", "Eternal shine", "Spiky head"}, {4, 4, 4, 4}},
      {40, {"Royal star", "Trick Dice", "Eternal shine", "Spiky head"}, {4, 4, 4, 4}},
  };
  for (const Case& c : cases) {
    NewRace(2, 99, c.streak);
    m().StartPlay();
    ASSERT_TRUE(RunToState(11));
    int px, py, cx, cy;
    Game07Manager::SearchBallStartCells(m().terrain(), 100, px, py, cx, cy);
    std::vector<std::string> names;
    std::vector<int> skills;
    for (int i = 0, nextSlot = 0; i < 5; ++i) {
      // Label slots: the player's ball uses 4, the others 0-3 in ball order.
      const int slot = m().nameMarkerPri(i);
      EXPECT_EQ(slot, i == m().playerBallIdx() ? 4 : nextSlot++);
      EXPECT_EQ(m().nameLabelText(slot), m().ballName(i));
      EXPECT_FLOAT_EQ(m().nameLabelColor(slot).r, i == m().playerBallIdx() ? 0.6431f : 0.3f);
      if (i == m().playerBallIdx()) {
        EXPECT_EQ(m().ballName(i), LocalUserData::_playerName);
        EXPECT_TRUE(ball(i).isPlayer());
        EXPECT_FLOAT_EQ(ball(i).posX(), px + 0.5f);
        EXPECT_FLOAT_EQ(ball(i).posY(), static_cast<float>(py));
        continue;
      }
      names.push_back(m().ballName(i));
      skills.push_back(ball(i).aiLevel());
      EXPECT_FALSE(ball(i).isPlayer());
      EXPECT_FLOAT_EQ(ball(i).posY(), static_cast<float>(cy));  // all four on one cell
    }
    EXPECT_EQ(names, c.names) << "streak " << c.streak;
    EXPECT_EQ(skills, c.skills) << "streak " << c.streak;
  }
}

TEST_F(RaceTest, LevelBallsSharePlaces) {
  BlankTerrain();
  const int rows[5] = {7, 10, 1, 7, 3};
  for (int i = 0; i < 5; ++i) PlaceBall(i, i * 3, rows[i]);
  m().UpdateAllBallRank();
  const int expect[5] = {2, 1, 5, 2, 4};  // 1, 2, 2, 4, 5 by height; the pair shares 2nd
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ball(i).rankNow(), expect[i]) << i;
  EXPECT_EQ(m().GetHigherRankCellY(1), -1);  // the leader
  EXPECT_EQ(m().GetHigherRankCellY(0), 10);
  EXPECT_EQ(m().GetHigherRankCellY(2), 3);
  EXPECT_EQ(m().GetHigherRankCellY(4), -1);  // nobody holds 3rd
}

TEST_F(RaceTest, FinishersAndFallenKeepTheirPlaces) {
  BlankTerrain();
  PlaceBall(0, 0, 5, GOAL);  // lands on a goal block at once, below two others
  PlaceBall(1, 3, 12);
  PlaceBall(2, 6, 9);
  PlaceBallOverGround(3, 9);
  PlaceBallOverGround(4, 12);
  ball(0).StartPlay();
  ball(3).StartPlay();
  Frame();
  ASSERT_TRUE(ball(0).IsGoal());
  ASSERT_TRUE(ball(3).IsDead());
  ball(4).StartPlay();
  Frame();
  ASSERT_TRUE(ball(4).IsDead());
  const int expect[5] = {1, 2, 3, 5, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ball(i).rankNow(), expect[i]) << i;
  EXPECT_EQ(m().GetHigherRankCellY(1), -1);  // the one ahead has finished
  EXPECT_EQ(m().GetHigherRankCellY(2), 12);
  EXPECT_EQ(m().GetHigherRankCellY(0), -1);
  EXPECT_EQ(m().GetHigherRankCellY(3), -1);
}

TEST_F(RaceTest, JumpExperiencePopupBands) {
  struct Case {
    int exp, popup;
  };
  for (Case c : {Case{49, -1}, Case{50, 0}, Case{99, 0}, Case{100, 1}, Case{299, 2}, Case{300, 3}, Case{500, 4},
                 Case{2000, 4}}) {
    NewRace(0, 1);
    m().AddPlayGetExp(c.exp);
    EXPECT_EQ(m().jumpExpPopupIdx(), c.popup) << c.exp;
    EXPECT_EQ(m().playGetExp(), c.exp);
  }
  Frame(100);  // 1.75 s of display, whatever the state
  EXPECT_EQ(m().jumpExpPopupIdx(), 4);
  Frame(10);
  EXPECT_EQ(m().jumpExpPopupIdx(), -1);
}

TEST_F(RaceTest, TutorialRunsOnceAndIsSaved) {
  m().StartPlay();
  ASSERT_TRUE(RunToState(21));
  EXPECT_EQ(m().tutoStep(), 0);
  EXPECT_EQ(m().tutoText(), Game07Manager::TUTO_TEXT0);
  EXPECT_TRUE(m().isTutoTextShown());
  m().AddPlayGetExp(10);  // nothing happens before a timing jump
  EXPECT_EQ(m().tutoStep(), 0);
  m().OnSuccessTimingJump();
  EXPECT_EQ(m().tutoText(), Game07Manager::TUTO_TEXT1);
  m().AddPlayGetExp(10);
  EXPECT_EQ(m().tutoText(), Game07Manager::TUTO_TEXT2);
  EXPECT_EQ(m().tutoStep(), -1);
  EXPECT_TRUE(LocalUserData::_g07LookTutoFlag);
  EXPECT_EQ(platform::Prefs::GetInt("g07LookTutoFlag", 0), 1);
  Frame(115);  // the last line stays 2 s
  EXPECT_TRUE(m().isTutoTextShown());
  Frame(10);
  EXPECT_FALSE(m().isTutoTextShown());
  // The next race skips it.
  ASSERT_TRUE(RunToState(0));
  m().StartPlay();
  ASSERT_TRUE(RunToState(21));
  EXPECT_EQ(m().tutoStep(), -1);
  EXPECT_FALSE(m().isTutoTextShown());
}

TEST_F(RaceTest, CountdownGrowsTheTowerBase) {
  m().StartPlay();
  Frame();  // 1 -> 10 in one tick: the set-up ran
  EXPECT_EQ(m().move(), 11);
  EXPECT_EQ(m().trBlockBase()->localScale(), platform::Vec3(0.5f, 1.0f, 0.5f));
  Frame(2);
  EXPECT_NEAR(m().trBlockBase()->localScale().x, 0.675f, 1e-6f);  // the first countdown tick
  ASSERT_TRUE(RunToState(20));
  EXPECT_EQ(m().trBlockBase()->localScale(), platform::Vec3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(Game07Manager::blockDownTimer(), 0.0f);  // the crumbling clock waits for the race
}

TEST_F(RaceTest, GoalPlacesFollowTheTowerFrame) {
  m().transform().SetPosition(platform::Vec3(10, 0, -4));
  m().transform().SetRotation(platform::math::Euler(0, 30, 0));
  m().StartPlay();
  ASSERT_TRUE(RunToState(11));
  const float h = 50.0f;
  const float goalAng = Game07Manager::CalcVrtlPosX2TowerAng(m().terrain().GetGoalVtrlX() + 0.5f);
  for (int i = 0, k = 0; i < 5; ++i) {
    platform::Vec3 local = m().transform().InverseTransformPoint(m().GetGoalTgtPos(i));
    EXPECT_NEAR(local.y, h, 1e-3f);
    if (i == m().playerBallIdx()) {
      EXPECT_NEAR(std::hypot(local.x, local.z), 0.0f, 1e-3f);
      continue;
    }
    EXPECT_NEAR(std::hypot(local.x, local.z), 4.0f / platform::PI, 1e-3f);
    const float ang = std::atan2(local.z, local.x) * platform::RAD2DEG;
    EXPECT_NEAR(platform::math::DeltaAngle(goalAng + 60.0f * ++k, ang), 0.0f, 1e-2f) << i;
  }
}

TEST_F(RaceTest, BlocksCrumbleRowByRowOnTheRaceClock) {
  m().StartPlay();
  ASSERT_TRUE(RunToState(11));
  auto blocks = RaceObjects<Game07StageBlock>();
  int solid = 0;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 50; ++y) solid += m().terrain().GetCell(x, y) >= BLOCK;
  ASSERT_EQ(static_cast<int>(blocks.size()), solid);  // one object per solid cell
  Game07StageBlock* first = nullptr;
  for (Game07StageBlock* b : blocks) {
    EXPECT_FLOAT_EQ(b->endTime(), 5.0f + 3.0f * (b->gy() + b->gx() / 16.0f));
    if (b->gx() == 0 && b->gy() == 0) first = b;
    // On the tower's surface, at the centre of its cell.
    const platform::Vec3 p = b->baseLocalPos();
    EXPECT_NEAR(std::hypot(p.x, p.z), Game07Manager::TOWER_RADIUS, 1e-4f);
    EXPECT_FLOAT_EQ(p.y, b->gy() + 0.5f);
  }
  ASSERT_NE(first, nullptr);  // the staircase always starts at (0, 0)
  platform::Ref<Game07StageBlock> block(first);
  ASSERT_TRUE(RunUntil([&] { return Game07Manager::blockDownTimer() >= 4.95f; }));
  EXPECT_EQ(block->move(), 0);
  ASSERT_TRUE(RunUntil([&] { return Game07Manager::blockDownTimer() >= 5.05f; }));
  EXPECT_EQ(block->move(), 1);  // wobbling, still solid
  EXPECT_EQ(m().terrain().GetCell(0, 0), BLOCK);
  ASSERT_TRUE(RunUntil([&] { return Game07Manager::blockDownTimer() >= 6.95f; }));
  EXPECT_EQ(m().terrain().GetCell(0, 0), BLOCK);
  ASSERT_TRUE(RunUntil([&] { return Game07Manager::blockDownTimer() >= 7.05f; }));
  EXPECT_EQ(m().terrain().GetCell(0, 0), EMPTY);
  EXPECT_EQ(block->move(), 2);
  ASSERT_TRUE(RunUntil([&] { return !block; }, 120));  // out of sight below the base: gone
}

TEST_F(RaceTest, TakenItemIsRemovedOneFrameLater) {
  m().StartPlay();
  ASSERT_TRUE(RunToState(12));
  auto items = RaceObjects<Game07StageItem>();
  ASSERT_FALSE(items.empty());
  Game07StageItem* item = items.front();
  platform::Ref<platform::GameObject> obj(&item->gameObject());
  EXPECT_GE(m().terrain().GetCell(item->gx(), item->gy()), ITEM);
  m().terrain().SetCell(item->gx(), item->gy(), EMPTY);
  Frame();
  ASSERT_TRUE(obj);
  EXPECT_EQ(item->move(), 1);
  Frame();
  EXPECT_FALSE(obj);
}

TEST_F(RaceTest, CatchUpJumpItemKeepsItsDistance) {
  struct Case {
    const char* what;
    int jumpX, jumpY;  // an existing jump item
    int otherX, otherY, otherType;
    int x, y;
    bool accepted;
  };
  const Case cases[] = {
      {"two columns and two rows away", 5, 10, -1, 0, 0, 7, 12, false},
      {"three columns away", 5, 10, -1, 0, 0, 8, 10, true},
      {"three rows away", 5, 10, -1, 0, 0, 5, 13, true},
      {"two columns away across the seam", 15, 10, -1, 0, 0, 1, 10, false},
      {"three columns away across the seam", 15, 10, -1, 0, 0, 2, 10, true},
      {"on a coin", -1, 0, 4, 20, COIN, 4, 20, false},
      {"on the scratch item", -1, 0, 4, 20, ITEM, 4, 20, false},
      {"on a block", -1, 0, 4, 20, BLOCK, 4, 20, false},
      {"on another jump item", 4, 20, -1, 0, 0, 4, 20, false},
  };
  for (const Case& c : cases) {
    NewRace(0, 1);
    BlankTerrain();
    if (c.jumpX >= 0) m().terrain().SetCell(c.jumpX, c.jumpY, JUMP);
    if (c.otherX >= 0) m().terrain().SetCell(c.otherX, c.otherY, c.otherType);
    const int before = m().terrain().GetCell(c.x, c.y);
    EXPECT_EQ(m().AddCratJumpItem(c.x, c.y), c.accepted) << c.what;
    auto items = RaceObjects<Game07StageItemJump>();
    if (c.accepted) {
      EXPECT_EQ(m().terrain().GetCell(c.x, c.y), JUMP) << c.what;
      ASSERT_EQ(items.size(), 1u) << c.what;
      EXPECT_EQ(items[0]->gx(), c.x);
      EXPECT_EQ(items[0]->gy(), c.y);
    } else {
      EXPECT_EQ(m().terrain().GetCell(c.x, c.y), before) << c.what;
      EXPECT_TRUE(items.empty()) << c.what;
    }
  }
}

// The end of a race fades through the screen transition: the race's objects stay until the
// screen is covered. (A headless race's bare transition is covered from the start, so its fade
// ends at once; uncovered first, as the window's is during a race, it takes its 0.25 s.)
TEST_F(RaceTest, TheRaceIsClearedAwayOnlyOnceTheTransitionHasCoveredTheScreen) {
  using CommonSceneGroup::Transition;
  ASSERT_TRUE(Transition::IsExist());
  Transition::Close(Transition::TRANSITION_TIME);
  ASSERT_TRUE(RunUntil([] { return Transition::IsEndClose(); }, 60));
  m().StartPlay();
  ASSERT_TRUE(RunToState(52));
  int covering = 0;
  while (!m().IsPlayEnd() && covering < 60) {
    EXPECT_FALSE(RaceObjects<Game07StageBlock>().empty()) << "cleared away while the screen still shows";
    Frame();
    ++covering;
  }
  EXPECT_TRUE(m().IsPlayEnd());
  EXPECT_TRUE(Transition::IsEndOpen());
  EXPECT_NEAR(covering, 16, 1) << "a 0.25 s fade, then the clean-up";
  EXPECT_TRUE(RaceObjects<Game07StageBlock>().empty());
}

// Before an interstitial the connection is checked with the probe of the settings (what
// --probe-url sets): offline, the connection-error layer shows and the race waits in its last
// states for the layer's OK, which reloads the scene; no advert is asked for.
TEST_F(RaceTest, OfflineBeforeAnInterstitialShowsTheConnectionErrorAndWaits) {
  using CommonSceneGroup::ConnectionErrorLayer;
  const platform::AppSettings saved = platform::AppSettings::Current();
  platform::AppSettings offline = saved;
  offline.probeUrl = "file:///nonexistent/ballspire-probe.html";
  platform::AppSettings::SetCurrent(offline);
  auto* ads = platform::ads::HouseAdNetwork::Current();
  ASSERT_NE(ads, nullptr);
  const int shownBefore = ads->interstitialsShown();
  m().StartPlay();
  ASSERT_TRUE(RunToState(0)) << "the first play shows no advert and checks nothing";
  m().StartPlay();
  ASSERT_TRUE(RunToState(51));
  Frame(120);
  EXPECT_EQ(m().move(), 51) << "waits for the layer's OK";
  EXPECT_FALSE(m().IsPlayEnd());
  ASSERT_TRUE(ConnectionErrorLayer::IsExist());
  EXPECT_TRUE(ConnectionErrorLayer::Instance()->gameObject().activeSelf());
  EXPECT_EQ(ads->interstitialsShown(), shownBefore);
  EXPECT_EQ(ads->showing(), platform::ads::HouseAdNetwork::Showing::None);
  platform::AppSettings::SetCurrent(saved);
  EXPECT_EQ(platform::Log::ErrorCount(), 0);
}

// The race waits behind the interstitial until the player closes it (its close button shows
// after 3 s); every second play shows one.
TEST_F(RaceTest, EveryOtherPlayShowsAnInterstitial) {
  using platform::ads::HouseAdNetwork;
  HouseAdNetwork* ads = HouseAdNetwork::Current();
  ASSERT_NE(ads, nullptr);
  const int shownBefore = ads->interstitialsShown();
  for (int play = 1; play <= 4; ++play) {
    m().StartPlay();
    // The result's last state goes through 50 to 51 or 52 in one tick.
    ASSERT_TRUE(RunUntil([&] { return m().move() == 51 || m().move() == 52; }));
    EXPECT_EQ(LocalUserData::_g07PlayCount, play);
    EXPECT_EQ(platform::Prefs::GetInt("g07PlayCount", 0), play);
    if (play % 2 == 0) {
      ASSERT_TRUE(RunUntil([&] { return ads->closeButton() != nullptr; }, 60 * 10)) << "play " << play;
      EXPECT_EQ(ads->showing(), HouseAdNetwork::Showing::Interstitial);
      EXPECT_GE(ads->showSeconds(), HouseAdNetwork::INTERSTITIAL_CLOSE_DELAY);
      Frame(30);
      EXPECT_EQ(m().move(), 51) << "the race waits for the advert to close";
      ads->Close();
    }
    ASSERT_TRUE(RunToState(0));
    EXPECT_EQ(ads->interstitialsShown() - shownBefore, play / 2) << "play " << play;
    EXPECT_TRUE(RaceObjects<Game07StageBlock>().empty());  // the race's objects went
    Frame();
    EXPECT_EQ(m().trBlockBase()->childCount(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ball(i).gobjModel(), nullptr);
  }
  EXPECT_EQ(platform::Log::ErrorCount(), 0);
}

// A save that has counted every race there can be stays at the count instead of wrapping.
TEST_F(RaceTest, PlayCountStopsAtTheLargestInt) {
  LocalUserData::_g07PlayCount = INT32_MAX - 1;
  for (int play = 0; play < 2; ++play) {
    m().StartPlay();
    ASSERT_TRUE(RunToState(0));
  }
  EXPECT_EQ(LocalUserData::_g07PlayCount, INT32_MAX);
  EXPECT_EQ(platform::Prefs::GetInt("g07PlayCount", 0), INT32_MAX);
}

TEST_F(RaceTest, GoalOnTowerFourAddsTheClearBonus) {
  NewRace(4, 1);
  race.AttachBot(4);
  int expBefore = 0, coinBefore = 0;
  const long long frames = race.Run([&] {
    if (m().move() == 21) {
      expBefore = m().playGetExp();
      coinBefore = m().playGetCoin();
    }
  });
  ASSERT_GT(frames, 0);
  ASSERT_TRUE(ball(m().playerBallIdx()).IsGoal());
  EXPECT_EQ(m().playGetExp() - expBefore, 1500);
  EXPECT_EQ(m().playGetCoin() - coinBefore, 50);
  EXPECT_EQ(LocalUserData::_g07LastRank, ball(m().playerBallIdx()).rankNow());
}

// The bonus of a goal, tower by tower: the player's ball is put on a goal block mid-race.
TEST_F(RaceTest, EveryTowerPaysItsClearBonus) {
  struct Case {
    int stage, exp, coins;
  };
  for (Case c : {Case{0, 500, 10}, Case{1, 750, 20}, Case{2, 1000, 30}, Case{3, 1250, 40}, Case{4, 1500, 50}}) {
    NewRace(c.stage, 7);
    m().StartPlay();
    ASSERT_TRUE(RunToState(21));
    const int exp = m().playGetExp(), coins = m().playGetCoin();
    BlankTerrain(Game07Manager::GetFloorMax(c.stage));
    const int p = m().playerBallIdx();
    PlaceBall(p, 0, 5, GOAL);
    ball(p).StartPlay();
    ASSERT_TRUE(RunUntil([&] { return m().move() == 22; }, 60)) << "tower " << c.stage;
    EXPECT_EQ(m().playGetExp() - exp, c.exp) << "tower " << c.stage;
    EXPECT_EQ(m().playGetCoin() - coins, c.coins) << "tower " << c.stage;
  }
}

TEST_F(RaceTest, WobblingBlocksStopInPlaceWhenTheRaceEnds) {
  race.AttachBot(4);
  m().StartPlay();
  std::vector<platform::Ref<Game07StageBlock>> wobbling;
  ASSERT_TRUE(RunUntil([&] {
    if (m().move() == 21) {
      wobbling.clear();
      for (Game07StageBlock* b : RaceObjects<Game07StageBlock>())
        if (b->move() == 1) wobbling.emplace_back(b);
    }
    return m().move() == 22 || m().move() == 23;
  }));
  ASSERT_FALSE(wobbling.empty());
  Frame();
  for (auto& b : wobbling) {
    ASSERT_TRUE(b);
    EXPECT_EQ(b->move(), -1);
    EXPECT_GE(m().terrain().GetCell(b->gx(), b->gy()), BLOCK);  // the cell keeps its block
  }
}

// A whole race on every tower, the bot playing: it ends, the player's ball finished or fell,
// places are a permutation fitting the finishers, and nothing was logged as an error.
TEST_F(RaceTest, BotRaceOnEveryTowerEndsCleanly) {
  for (int stage = 0; stage < 5; ++stage) {
    for (int level : {0, 4}) {
      SCOPED_TRACE("stage " + std::to_string(stage) + " bot " + std::to_string(level));
      NewRace(stage, 1000 + stage);
      race.AttachBot(level);
      ASSERT_GT(race.Run(), 0);
      EXPECT_EQ(platform::Log::ErrorCount(), 0);
      const auto& results = race.results();
      int players = 0, goals = 0;
      for (const auto& r : results) {
        players += r.isPlayer;
        goals += r.end == Game07HeadlessRace::BallResult::End::Goal;
        EXPECT_GE(r.place, 1);
        EXPECT_LE(r.place, 5);
        if (r.end == Game07HeadlessRace::BallResult::End::Goal) {
          EXPECT_LE(r.place, m().goalRank() - 1);
          EXPECT_EQ(r.maxCellY, Game07Manager::GetFloorMax(stage) - 1);
        }
        if (r.isPlayer) {
          EXPECT_NE(r.end, Game07HeadlessRace::BallResult::End::Racing);
        }
      }
      EXPECT_EQ(players, 1);
      EXPECT_EQ(goals, m().goalRank() - 1);
      EXPECT_EQ(LocalUserData::_g07PlayCount, 1);
    }
  }
}
