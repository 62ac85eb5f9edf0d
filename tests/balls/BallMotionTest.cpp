// Motion, landings, jump levels, walls, items and the end of a ball's race.
#include <cmath>

#include "BallFixture.h"

namespace balltest {

// Init finds the block under the start (or the ground) column-wrapped, sets the placement radius
// by ball and clamps the skill.
struct InitCase {
  int idx;
  float x, y;
  bool isPlayer;
  int aiLevel;
  int jumpCellX, jumpCellY;
  float radius;
  int aiLevelAfter;
};
class InitTest : public BallTest, public ::testing::WithParamInterface<InitCase> {};
TEST_P(InitTest, StartCellRadiusAndSkill) {
  const InitCase c = GetParam();
  Put(2, 1);
  Put(14, 3);
  Put(15, 0);
  Game07StageBall& b = *manager->ball(c.idx);
  b.Init(c.idx, c.x, c.y, model, c.isPlayer, c.aiLevel);
  EXPECT_EQ(b.jumpCellX(), c.jumpCellX);
  EXPECT_EQ(b.jumpCellY(), c.jumpCellY);
  EXPECT_EQ(b.rankCellY(), c.jumpCellY);
  EXPECT_EQ(b.maxCellY(), c.jumpCellY);
  EXPECT_FLOAT_EQ(b.vtrl2PosRds(), c.radius);
  EXPECT_EQ(b.aiLevel(), c.aiLevelAfter);
  EXPECT_EQ(b.move(), 0);
  EXPECT_EQ(b.rankNow(), 5);
  ASSERT_NE(b.gobjModel(), nullptr);
  EXPECT_EQ(b.gobjModel()->transform().localPosition(), platform::Vec3(0.0f, 0.25f, 0.0f));
}
INSTANTIATE_TEST_SUITE_P(
    Starts, InitTest,
    ::testing::Values(InitCase{0, 2.5f, 2.0f, true, 0, 2, 1, 2.556479f, 0},
                      InitCase{1, 2.5f, 9.0f, false, 3, 2, 1, 2.536479f + 0.0175f, 3},     // high above: walks down
                      InitCase{2, 6.5f, 3.0f, false, 9, 6, -1, 2.536479f + 0.035f, 4},     // nothing below: ground
                      InitCase{3, -1.5f, 4.0f, false, 2, 14, 3, 2.536479f + 0.0525f, 2},   // left of column 0
                      InitCase{4, -16.5f, 1.0f, false, 1, 15, 0, 2.536479f + 0.07f, 1}));  // a whole turn left

// Init again replaces the model: a ball never carries two.
TEST_F(BallTest, InitReplacesTheModel) {
  Game07StageBall& b = *manager->ball(0);
  auto models = [&] {
    int n = 0;
    for (platform::Transform* c : b.transform().children()) n += c->gameObject().name() == "Model";
    return n;
  };
  b.Init(0, 2.5f, 2.0f, model, true, 0);
  platform::Ref<platform::GameObject> first(b.gobjModel());
  b.Init(0, 2.5f, 2.0f, model, true, 0);
  Frame();
  EXPECT_NE(b.gobjModel(), first.get());
  EXPECT_FALSE(first) << "the old model went";
  EXPECT_EQ(models(), 1);
  b.EraseModel();
  Frame();
  EXPECT_EQ(models(), 0);
  EXPECT_EQ(b.gobjModel(), nullptr);
}

// A ball over two blocks of one height lands on the column of its own centre: the foot on that
// side is probed first.
struct FootCase {
  float x;
  bool blockInColumn3;
  int landedColumn;
};
class FootOrderTest : public BallTest, public ::testing::WithParamInterface<FootCase> {};

TEST_P(FootOrderTest, LandsOnTheExpectedColumn) {
  const FootCase c = GetParam();
  Put(2, 1);
  if (c.blockInColumn3) Put(3, 1);
  Game07StageBall& b = Start(0, c.x, 4.0f);
  ASSERT_GT(FramesToLanding(b), 0);
  EXPECT_EQ(b.jumpCellX(), c.landedColumn);
  EXPECT_EQ(b.jumpCellY(), 1);
  EXPECT_FLOAT_EQ(b.posY(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Feet, FootOrderTest,
                         ::testing::Values(FootCase{3.1f, true, 3}, FootCase{2.9f, true, 2}, FootCase{3.1f, false, 2}));

TEST(JumpTables, LaunchSpeedsLiftTheBallByEachJumpHeight) {
  EXPECT_EQ(Game07StageBall::JUMP_LEVEL_MAX, 4);
  const float expected[4] = {5.291503f, 6.928203f, 9.380832f, 12.961481f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Game07StageBall::_jumpVlcs[i], expected[i], 1e-5f) << i;
  EXPECT_NEAR(Game07StageBall::_itemJumpLenMax, 14.32f, 1e-4f);
}

// The tap windows around a landing, seen through the touch sensor: the ball stands at level 1 on
// its block and the finger goes down some frames before (negative) or after the next landing.
struct TapCase {
  int framesFromLanding;
  int levelAfter;
};
class TapWindowTest : public BallTest, public ::testing::WithParamInterface<TapCase> {
 protected:
  // Ball at level 1 on block (2, 1); returns the frame count to its next landing.
  Game07StageBall& BallAtLevel1() {
    Put(2, 1);
    Game07StageBall& b = Start(0, 2.5f, 2.0f);
    Touch();  // in time for the landing of the first frame
    Frame();
    EXPECT_TRUE(b.aiExecJump());
    EXPECT_EQ(b.jumpLevel(), 1);
    return b;
  }
};

TEST_P(TapWindowTest, RaisesTheLevelOnlyInsideTheWindows) {
  const TapCase c = GetParam();
  int toLanding = 0;
  {
    Game07StageBall& dry = BallAtLevel1();
    toLanding = FramesToLanding(dry);
    ASSERT_GT(toLanding, 60);
  }
  SetUp();
  Game07StageBall& b = BallAtLevel1();
  const int tapFrame = toLanding + c.framesFromLanding;  // frames from now
  for (int f = 1; f < tapFrame; ++f) Frame();
  Touch();
  Frame();
  if (c.framesFromLanding > 0) {
    // Late: upgraded at once; early: on the landing.
    EXPECT_EQ(b.jumpLevel(), c.levelAfter);
  } else {
    for (int f = tapFrame; f < toLanding; ++f) Frame();
    EXPECT_TRUE(b.aiExecJump());
    EXPECT_EQ(b.jumpLevel(), c.levelAfter);
    EXPECT_FLOAT_EQ(b.vlcY(), Game07StageBall::_jumpVlcs[c.levelAfter]);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, TapWindowTest,
                         ::testing::Values(TapCase{-7, 1},   // 0.117 s early: lost (the window is 0.1 s)
                                           TapCase{-5, 2},   // 0.083 s early
                                           TapCase{-3, 2},   // 0.05 s early
                                           TapCase{3, 2},    // 0.05 s late: the late timing jump
                                           TapCase{7, 1},    // 0.117 s late: lost
                                           TapCase{9, 1}));  // 0.15 s late: lost

// The late timing jump puts the ball exactly where an in-time level-2 launch would be by then.
TEST_F(BallTest, LateTapMatchesAnInTimeLaunch) {
  // A fresh world with the ball just launched at level 1 from block (2, 1).
  auto launchAtLevel1 = [this]() -> Game07StageBall& {
    SetUp();
    Put(2, 1);
    Game07StageBall& b = Start(0, 2.5f, 2.0f);
    Touch();
    Frame();
    return b;
  };
  const int toLanding = FramesToLanding(launchAtLevel1());
  ASSERT_GT(toLanding, 0);
  // Height and speed three frames after the next landing, with the tap `offset` frames from it.
  auto afterTap = [&](int offset) {
    Game07StageBall& b = launchAtLevel1();
    for (int f = 1; f < toLanding + offset; ++f) Frame();
    Touch();
    Frame();
    for (int f = toLanding + offset; f < toLanding + 3; ++f) Frame();
    EXPECT_EQ(b.jumpLevel(), 2) << offset;
    return std::pair<float, float>(b.posY(), b.vlcY());
  };
  const auto inTime = afterTap(-3);
  const auto late = afterTap(3);
  EXPECT_FLOAT_EQ(late.first, inTime.first);
  EXPECT_FLOAT_EQ(late.second, inTime.second);
}

// Tapping at every landing climbs 0 -> 3 and stays at 3; every top-level landing sparkles again.
TEST_F(BallTest, TopLevelRepeatsItsSparkle) {
  Put(2, 1);
  Game07StageBall& b = Start(0, 2.5f, 2.0f);
  int topLandings = 0;
  for (int landing = 0; landing < 6; ++landing) {
    // Tap in the frame before the bottom reaches the block's top.
    for (int f = 0; f < 600; ++f) {
      const float nextVy = b.vlcY() - 10.0f * DT;
      if (nextVy < 0 && b.posY() + nextVy * DT <= 2.0f) break;
      Frame();
    }
    Touch();
    Frame();
    ASSERT_TRUE(b.aiExecJump()) << landing;
    EXPECT_EQ(b.jumpLevel(), std::min(landing + 1, 3));
    if (b.jumpLevel() == 3) ++topLandings;
    EXPECT_EQ(b.psJump().playCount, topLandings);
  }
  EXPECT_EQ(topLandings, 4);
}

// Moving to another block resets the level: to 1 when that landing is itself a timing jump.
struct NewBlockCase {
  bool tap;
  int level;
};
class NewBlockTest : public BallTest, public ::testing::WithParamInterface<NewBlockCase> {};
TEST_P(NewBlockTest, LevelRestartsOnAnotherBlock) {
  Put(2, 1);
  Put(3, 1);
  Game07StageBall& b = Start(0, 3.5f, 2.1f);  // lands within the 0.1 s of a tap
  Game07StageBallProbe(b).jumpCell(2, 1).jumpLevel(2).vlc(0, -1.0f);
  if (GetParam().tap) Touch();
  ASSERT_GT(FramesToLanding(b), 0);
  EXPECT_EQ(b.jumpCellX(), 3);
  EXPECT_EQ(b.jumpLevel(), GetParam().level);
}
INSTANTIATE_TEST_SUITE_P(Tap, NewBlockTest, ::testing::Values(NewBlockCase{true, 1}, NewBlockCase{false, 0}));

// Falling out of the bottom lands on the ground at y = 0: the first ball to fall is placed 5th,
// the next 4th; the first on a goal block is 1st.
TEST_F(BallTest, GroundAndGoalPlaces) {
  Put(8, 10, CellType::Goal);
  Game07StageBall& first = Start(0, 2.5f, 1.0f);
  Game07StageBall& second = Start(1, 5.5f, 3.0f, false);
  Game07StageBall& winner = Start(2, 8.5f, 11.5f, false);
  for (int f = 0; f < 120 && !(first.IsDead() && second.IsDead() && winner.IsGoal()); ++f) Frame();
  ASSERT_TRUE(first.IsDead());
  ASSERT_TRUE(second.IsDead());
  ASSERT_TRUE(winner.IsGoal());
  EXPECT_EQ(first.posY(), 0.0f);
  EXPECT_EQ(first.jumpCellY(), -1);
  EXPECT_EQ(first.rankFix(), 5);
  EXPECT_EQ(second.rankFix(), 4);
  EXPECT_EQ(winner.rankFix(), 1);
  EXPECT_EQ(winner.rankNow(), 1);
  EXPECT_EQ(first.vlcY(), 0.0f);
  EXPECT_GT(first.deadScaleAdd(), 0.0f);
}

// Across the seam: x wraps into [0, 16) and the landing column is taken modulo 16; the jump
// experience from column 15 to column 1 moving right counts two columns.
TEST_F(BallTest, SeamWrapAndJumpExperience) {
  Put(15, 1);
  Put(1, 3);
  Game07StageBall& b = Start(0, 15.5f, 2.0f);
  Game07StageBallProbe(b).pos(15.95f, 4.5f).vlc(6.0f, 0.0f).wallBoundTimer(1.0f);  // no control: constant 6
  Frame();
  EXPECT_NEAR(b.posX(), 0.05f, 1e-4f);
  Game07StageBallProbe(b).pos(1.5f, 4.5f).vlc(0.0f, 0.0f).wallBoundTimer(0.0f);
  ASSERT_GT(FramesToLanding(b), 0);
  EXPECT_EQ(b.jumpCellX(), 1);
  EXPECT_EQ(b.jumpCellY(), 3);
  // a = 2 columns: factor 15, two rows higher than the record.
  EXPECT_EQ(manager->playGetExp(), 15 * 2);
}

// A head bump turns v (after this frame's gravity) into -v/4 with the box top at the block's face.
TEST_F(BallTest, HeadBumpUnderABlock) {
  Put(2, 5);
  Game07StageBall& b = Start(0, 2.5f, 4.5f);
  Game07StageBallProbe(b).vlc(0.0f, 8.0f);
  Frame();
  EXPECT_FLOAT_EQ(b.vlcY(), -0.25f * (8.0f - 10.0f * DT));
  EXPECT_FLOAT_EQ(b.posY(), 5.0f - 0.4f);
}

// A wall hit sends the ball back at 2 cells/s for 0.75 s; a second hit while rebounding flips the
// velocity but does not restart the time.
TEST_F(BallTest, WallHitsAndRebound) {
  for (int y = 0; y < 20; ++y) {
    Put(2, y);
    Put(4, y);
  }
  Game07StageBall& b = Start(0, 3.8f, 12.0f);
  Game07StageBallProbe(b).vlc(6.0f, 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(b.vlcX(), -2.0f);
  EXPECT_FLOAT_EQ(b.posX(), 4.0f - 0.15f);
  EXPECT_FLOAT_EQ(b.wallBoundTimer(), 0.75f);
  int f = 0;
  while (b.vlcX() < 0 && f++ < 60) Frame();
  EXPECT_FLOAT_EQ(b.vlcX(), 2.0f);
  EXPECT_FLOAT_EQ(b.posX(), 3.0f + 0.15f);
  EXPECT_LT(b.wallBoundTimer(), 0.75f - 0.3f);
  EXPECT_GT(b.wallBoundTimer(), 0.0f);
}

// An item jump flies 16 rows through everything; the player's ball collects what it passes, a
// computer ball only jump items.
class ItemJumpTest : public BallTest, public ::testing::WithParamInterface<bool> {};
TEST_P(ItemJumpTest, FliesThroughCeilings) {
  const bool isPlayer = GetParam();
  Put(3, 1);
  Put(3, 2, CellType::Jump);
  for (int x = 0; x < 16; ++x) Put(x, 6);  // a ceiling all round
  for (int x = 0; x < 16; ++x) Put(x, 9, CellType::Coin);
  Put(3, 12, CellType::Scratch);
  Game07StageBall& b = Start(0, 3.5f, 2.0f, isPlayer, 4);
  Game07StageBallProbe(b).vlc(0.0f, 3.0f);
  float startY = 0, topY = 0;
  for (int f = 0; f < 300; ++f) {
    Frame();
    if (b.itemJumpFlag() && startY == 0) startY = b.posY();
    topY = std::max(topY, b.posY());
    if (startY != 0 && !b.itemJumpFlag()) break;
  }
  ASSERT_GT(startY, 0.0f);
  EXPECT_EQ(Cell(3, 2), static_cast<int>(CellType::Empty));  // every ball takes jump items
  EXPECT_NEAR(topY - startY, 16.0f, 0.35f);
  int coinsLeft = 0;
  for (int x = 0; x < 16; ++x) coinsLeft += Cell(x, 9) == static_cast<int>(CellType::Coin);
  if (isPlayer) {
    EXPECT_EQ(coinsLeft, 15);
    EXPECT_EQ(manager->playGetCoin(), Game07Scene::stageIdx() + 1);
    EXPECT_EQ(Cell(3, 12), static_cast<int>(CellType::Empty));
  } else {
    EXPECT_EQ(coinsLeft, 16);
    EXPECT_EQ(manager->playGetCoin(), 0);
  }
}
INSTANTIATE_TEST_SUITE_P(Ball, ItemJumpTest, ::testing::Values(true, false));

// A pick-up is taken when the point 0.2 above the ball's bottom comes within 0.5 of the cell centre.
struct PickCase {
  float x;
  bool taken;
};
class PickUpTest : public BallTest, public ::testing::WithParamInterface<PickCase> {};
TEST_P(PickUpTest, RadiusFromTheCellCentre) {
  Put(3, 5, CellType::Coin);
  Game07StageBall& b = Start(0, GetParam().x, 7.0f);
  for (int f = 0; f < 120 && b.posY() > 4.0f; ++f) Frame();
  EXPECT_EQ(Cell(3, 5) == static_cast<int>(CellType::Empty), GetParam().taken);
  EXPECT_EQ(manager->playGetCoin(), GetParam().taken ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Offsets, PickUpTest,
                         ::testing::Values(PickCase{3.5f, true}, PickCase{3.05f, true}, PickCase{3.0f, false}));

// EndPlay freezes computer balls in any state but leaves the player's ball finished or dead.
struct EndCase {
  bool isPlayer;
  bool goal;
  int moveAfter;
};
class EndPlayTest : public BallTest, public ::testing::WithParamInterface<EndCase> {};
TEST_P(EndPlayTest, KeepsOnlyThePlayersEnd) {
  const EndCase c = GetParam();
  Put(2, 3, CellType::Goal);
  Game07StageBall& b = Start(0, c.goal ? 2.5f : 6.5f, 4.5f, c.isPlayer, 2);
  for (int f = 0; f < 120 && b.move() == 1; ++f) Frame();
  ASSERT_EQ(b.move(), c.goal ? 2 : 3);
  b.EndPlay();
  EXPECT_EQ(b.move(), c.moveAfter);
}
INSTANTIATE_TEST_SUITE_P(Ends, EndPlayTest,
                         ::testing::Values(EndCase{true, true, 2}, EndCase{true, false, 3}, EndCase{false, true, 0},
                                           EndCase{false, false, 0}));

TEST_F(BallTest, EndPlayFreezesARacingBall) {
  Put(2, 1);
  Game07StageBall& b = Start(1, 2.5f, 4.0f, false, 1);
  Frame(5);
  b.EndPlay();
  EXPECT_EQ(b.move(), 0);
  EXPECT_EQ(b.vlcY(), 0.0f);
  const float y = b.posY();
  Frame(5);
  EXPECT_EQ(b.posY(), y);
}

// The catch-up jump item: only when the ball directly ahead is 20 or more rows up, and never a
// second while the first still stands on its block.
class CatchUpTest : public BallTest, public ::testing::WithParamInterface<std::pair<int, bool>> {
 protected:
  int JumpItems() {
    int n = 0;
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < FLOORS; ++y) n += Cell(x, y) == static_cast<int>(CellType::Jump);
    return n;
  }
};
TEST_P(CatchUpTest, PlacedOnlyFarEnoughBehind) {
  const int gap = GetParam().first;
  for (int y = 0; y < 40; y += 2) Put(8, y);  // a ladder of stands in column 8
  Put(2, 1);
  Game07StageBall& leader = Start(0, 8.5f, 30.0f, false, 0);
  leader.EndPlay();  // hovers where the test puts it
  Game07StageBallProbe(leader).rankCellY(1 + gap);
  Game07StageBall& b = Start(1, 2.5f, 2.0f, false, 0);
  ASSERT_GT(FramesToLanding(b), 0);
  EXPECT_EQ(JumpItems(), GetParam().second ? 1 : 0);
  if (!GetParam().second) return;
  ASSERT_GT(FramesToLanding(b), 0);
  EXPECT_EQ(JumpItems(), 1);  // not a second one
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < FLOORS; ++y)
      if (Cell(x, y) == static_cast<int>(CellType::Jump)) Put(x, y, CellType::Empty);  // taken
  ASSERT_GT(FramesToLanding(b), 0);                                                    // re-armed by this landing
  ASSERT_GT(FramesToLanding(b), 0);
  EXPECT_EQ(JumpItems(), 1);
}
INSTANTIATE_TEST_SUITE_P(Gap, CatchUpTest,
                         ::testing::Values(std::pair<int, bool>{19, false}, std::pair<int, bool>{20, true}));

}  // namespace balltest
