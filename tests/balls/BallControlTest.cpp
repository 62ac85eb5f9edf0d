// The touch sensor, manual steering, the computer opponent and the bot that plays through touches.
#include <cmath>

#include "BallFixture.h"
#include "balls/Game07PlayerBallBot.h"

namespace balltest {

// Release classification, in reference pixels whatever the screen.
struct ReleaseCase {
  int screenW, screenH;
  float dx, dy;  // screen pixels from the pointer-down
  TouchSensor::Type type;
};
class ReleaseTest : public BallTest, public ::testing::WithParamInterface<ReleaseCase> {};
TEST_P(ReleaseTest, ClassifiesTheRelease) {
  const ReleaseCase c = GetParam();
  platform::Input::SetScreenSize(c.screenW, c.screenH);
  TouchSensor* s = platform::GameObject::Create("Sensor")->AddComponent<TouchSensor>();
  Frame();
  s->OnPointerDown({platform::Vec2(500, 500)});
  s->OnPointerUp({platform::Vec2(500 + c.dx, 500 + c.dy)});
  for (int t = 0; t <= 5; ++t)
    EXPECT_EQ(s->IsInput(static_cast<TouchSensor::Type>(t)),
              t == static_cast<int>(c.type) || t == static_cast<int>(TouchSensor::Type::Touch))
        << t;
  Frame();  // every flag lasts one frame
  for (int t = 0; t <= 5; ++t) EXPECT_FALSE(s->IsInput(static_cast<TouchSensor::Type>(t)));
}
INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseTest,
    ::testing::Values(ReleaseCase{1080, 1920, 20, 0, TouchSensor::Type::Tap},
                      ReleaseCase{1080, 1920, -30, 0, TouchSensor::Type::FlickLeft},
                      ReleaseCase{1080, 1920, 30, 0, TouchSensor::Type::FlickRight},
                      ReleaseCase{1080, 1920, 30, 30, TouchSensor::Type::FlickUp},  // a tie is vertical
                      ReleaseCase{1080, 1920, 0, -40, TouchSensor::Type::FlickDown},
                      ReleaseCase{2160, 3840, -60, 0, TouchSensor::Type::FlickLeft},  // 30 reference px
                      ReleaseCase{2160, 3840, 50, 0, TouchSensor::Type::Tap}));

TEST_F(BallTest, DragSpeedLastsOneFrameAndNeedsAPointerDown) {
  sensor->OnDrag({platform::Vec2(500, 500)});
  sensor->OnDrag({platform::Vec2(490, 500)});
  EXPECT_EQ(sensor->dragVlcX(), 0.0f);  // no finger went down yet
  sensor->OnPointerDown({platform::Vec2(500, 500)});
  sensor->OnDrag({platform::Vec2(490, 505)});
  EXPECT_NEAR(sensor->dragVlcX(), 10.0f * sensor->flickLenScale() / DT, 1e-2f);  // moving left: positive
  EXPECT_NEAR(sensor->dragVlcY(), -5.0f * sensor->flickLenScale() / DT, 1e-2f);
  Frame();
  EXPECT_EQ(sensor->dragVlcX(), 0.0f);  // a finger held still gives 0
  platform::Time::SetTimeScale(0.0f);
  Frame();
  sensor->OnDrag({platform::Vec2(400, 505)});
  EXPECT_EQ(sensor->dragVlcX(), 0.0f);  // no frame time, no speed
  platform::Time::SetTimeScale(1.0f);
  sensor->MoveEnd();
  sensor->OnPointerDown({platform::Vec2(500, 500)});
  EXPECT_FALSE(sensor->IsInput(TouchSensor::Type::Touch));  // switched off: nothing arrives
}

// Steering: the ball closes 7.5 x frame time of the gap to the drag target each frame; with no drag
// it slows down the same way. A finger moving left sends the ball toward +x (mirrored by the factor).
class SteerTest : public BallTest, public ::testing::WithParamInterface<float> {};
TEST_P(SteerTest, InertiaTowardTheDragTarget) {
  Game07Scene::_debugMoveScaleX = GetParam();
  Game07StageBall& b = Start(0, 8.5f, 30.0f);
  sensor->OnPointerDown({platform::Vec2(800, 500)});
  Frame();
  sensor->OnDrag({platform::Vec2(800 - 1000.0f * DT / sensor->flickLenScale(), 500)});  // 1000 ref px/s
  Frame();
  const float target = 1000.0f * 0.006f * GetParam();
  EXPECT_NEAR(b.vlcX(), target * 7.5f * DT, 1e-3f);
  const float v = b.vlcX();
  Frame();  // no drag this frame
  EXPECT_NEAR(b.vlcX(), v * (1.0f - 7.5f * DT), 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(Factor, SteerTest, ::testing::Values(1.0f, -1.0f));

// Planning rate by skill: level 4 plans after every bounce, level 0 after about half.
TEST_F(BallTest, PlanningRateFollowsTheSkill) {
  Put(2, 1);
  Put(4, 3);
  for (int level : {0, 4}) {
    int plans = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
      Game07StageBall::AIState s{level, 0, 0, 0};
      Game07StageBall::AIView v;
      v.posX = 2.5f;
      v.posY = 2.0f;
      v.vlcY = Game07StageBall::_jumpVlcs[0];
      v.jumpCellX = 2;
      v.jumpCellY = 1;
      v.aiExecJump = true;
      Game07StageBall::ThinkAI(s, v, terrain(), DT);
      plans += s.aiMove != 0;
    }
    if (level == 4)
      EXPECT_EQ(plans, n);
    else
      EXPECT_NEAR(plans, n / 2, n / 20);
  }
}

// A target three rows up from level 0: the ball climbs to level 2 (reach 4) on its block, then steers.
TEST_F(BallTest, BuildsTheLevelBeforeSteering) {
  Put(2, 1);
  Put(3, 4);
  Game07StageBall& b = Start(1, 2.5f, 2.0f, false, 4);
  int maxLevelOnStart = 0;
  for (int f = 0; f < 60 * 20 && b.jumpCellX() == 2; ++f) {
    Frame();
    if (b.jumpCellX() == 2) maxLevelOnStart = std::max(maxLevelOnStart, b.jumpLevel());
  }
  EXPECT_EQ(b.jumpCellX(), 3);
  EXPECT_EQ(b.jumpCellY(), 4);
  EXPECT_EQ(maxLevelOnStart, 2);
}

// Phase 2 steers to the nearest image of the target around the seam.
struct SeamCase {
  float posX;
  int tgtX;
  float vlcX;
};
class SeamSteerTest : public BallTest, public ::testing::WithParamInterface<SeamCase> {};
TEST_P(SeamSteerTest, SteersTheShortWay) {
  const SeamCase c = GetParam();
  Game07StageBall::AIState s{4, 2, c.tgtX, 10};
  Game07StageBall::AIView v;
  v.posX = c.posX;
  v.posY = 12.0f;
  v.jumpCellX = 0;
  v.jumpCellY = 5;
  Game07StageBall::ThinkAI(s, v, terrain(), DT);
  EXPECT_FLOAT_EQ(v.vlcX, c.vlcX);
  EXPECT_EQ(s.aiMove, 2);
}
INSTANTIATE_TEST_SUITE_P(Seam, SeamSteerTest,
                         ::testing::Values(SeamCase{15.5f, 1, 7.0f},   // through the seam, +2
                                           SeamCase{1.5f, 15, -7.0f},  // back through it, -2
                                           SeamCase{2.5f, 5, 10.0f}));

// Pass 1 skips stands on shortcut blocks; pass 2 takes them when nothing else is in range.
struct ShortCutCase {
  bool normalBlockToo;
  int tx, ty;
};
class ShortCutTargetTest : public BallTest, public ::testing::WithParamInterface<ShortCutCase> {};
TEST_P(ShortCutTargetTest, AvoidsShortCutsFirst) {
  Put(2, 1);
  Put(4, 3, CellType::ShortCut);
  if (GetParam().normalBlockToo) Put(5, 3);
  for (int i = 0; i < 50; ++i) {
    int tx = -1, ty = -1;
    Game07StageBall::SearchAITarget(4, 2, 1, terrain(), tx, ty);
    EXPECT_EQ(tx, GetParam().tx);
    EXPECT_EQ(ty, GetParam().ty);
  }
}
INSTANTIATE_TEST_SUITE_P(Pass, ShortCutTargetTest,
                         ::testing::Values(ShortCutCase{false, 4, 4}, ShortCutCase{true, 5, 4}));

TEST_F(BallTest, NoCandidateFallsBackToANearbyGuess) {
  Put(2, 1);
  for (int i = 0; i < 50; ++i) {
    int tx = -1, ty = -1;
    Game07StageBall::SearchAITarget(2, 2, 1, terrain(), tx, ty);
    EXPECT_GE(tx, 3);
    EXPECT_LE(tx, 5);
    EXPECT_GE(ty, 2);
    EXPECT_LE(ty, 4);
  }
}

// The bot climbs a hand-made staircase to the goal with nothing but touches on the sensor.
class BotTest : public BallTest, public ::testing::WithParamInterface<int> {};
TEST_P(BotTest, ClimbsToTheGoalThroughTheSensor) {
  // A spiral staircase: one step up every column, the goal row on top.
  const int top = 24;
  for (int y = 0; y < top; ++y) Put((y + 2) % 16, y);
  Put((top + 2) % 16, top, CellType::Goal);
  Game07StageBall& b = Start(manager->playerBallIdx(), 2.5f, 1.0f);
  Game07PlayerBallBot* bot = platform::GameObject::Create("Bot")->AddComponent<Game07PlayerBallBot>(GetParam());
  int f = 0;
  for (; f < 60 * 240 && b.move() == 1; ++f) Frame();
  EXPECT_TRUE(b.IsGoal()) << "row " << b.maxCellY() << " after " << f << " frames";
  EXPECT_GT(bot->pressCount(), 0);
  EXPECT_EQ(platform::Log::ErrorCount(), 0);
}
INSTANTIATE_TEST_SUITE_P(Skill, BotTest, ::testing::Values(0, 2, 4));

// With the sensor switched off the bot lifts its finger and touches nothing.
TEST_F(BallTest, BotStopsWithTheSensor) {
  Put(2, 1);
  Put(4, 3);
  Start(manager->playerBallIdx(), 2.5f, 2.0f);
  Game07PlayerBallBot* bot = platform::GameObject::Create("Bot")->AddComponent<Game07PlayerBallBot>(4);
  Frame(240);
  ASSERT_GT(bot->pressCount(), 0);
  sensor->MoveEnd();
  Frame();
  const int presses = bot->pressCount();
  Frame(240);
  EXPECT_EQ(bot->pressCount(), presses);
  EXPECT_FALSE(bot->isFingerDown());
}

}  // namespace balltest
