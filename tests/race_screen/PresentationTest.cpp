// The presentation formulas on a real headless race: where a ball stands on the cylinder, how it
// squashes, where a height marker goes, and how the follow camera's dead band moves.
#include <gtest/gtest.h>

#include "BallProbe.h"
#include "balls/Game07StageBall.h"
#include "platform/core/Core.h"
#include "platform/storage/Prefs.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07HeadlessRace.h"
#include "race/Game07Manager.h"
#include "scenes/Game07Layout.h"

namespace Game07SceneGroup {

class Game07ManagerProbe {
 public:
  static void Follow(Game07Manager& m, float delayY, float ballY, int rankCellY) {
    m._cameraDelayPosY = delayY;
    Game07StageBallProbe::SetHeight(*m.ball(m.playerBallIdx()), ballY, rankCellY);
    m.CtrlCameraFollow();
  }
};

}  // namespace Game07SceneGroup

using namespace Game07SceneGroup;
using platform::Vec3;

namespace {

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Reset();
    platform::Input::SetScreenSize(540, 960);
    platform::Prefs::DeleteAll();
    LocalUserDataGroup::LocalUserData::LoadAll();
    Game07Scene::_stageIdx = 0;
    Game07Manager::_useFixedSeed = true;
    Game07Manager::_fixedSeed = 4;
    scenes::BuildGame07(scenes::Game07Options::Headless());
    ASSERT_TRUE(race.Attach());
    platform::Engine::Get().Frame(Game07HeadlessRace::FRAME_TIME);
    race.manager()->StartPlay();
    for (int i = 0; i < 200 && !race.manager()->IsRacing(); ++i)
      platform::Engine::Get().Frame(Game07HeadlessRace::FRAME_TIME);
    ASSERT_TRUE(race.manager()->IsRacing());
  }
  void TearDown() override {
    platform::Engine::Reset();
    Game07Manager::_useFixedSeed = false;
  }
  Game07HeadlessRace race;
};

TEST_F(PresentationTest, BallsStandOnTheCylinderAtTheirOwnRadius) {
  Game07Manager& m = *race.manager();
  for (int i = 0; i < Game07Manager::BALL_MAX; ++i) {
    Game07StageBall& b = *m.ball(i);
    const float r = b.isPlayer() ? 2.556479f : 2.536479f + 0.0175f * i;
    Game07StageBallProbe::Place(b, 4.0f, 10.0f);  // theta 0: the frame's +x axis
    const Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, r, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    Game07StageBallProbe::Place(b, 0.0f, 3.0f);  // theta -90: the frame's -z side, facing out
    EXPECT_NEAR(b.transform().position().z, -r, 1e-4f);
    EXPECT_NEAR(b.transform().position().x, 0.0f, 1e-4f);
    const Vec3 out = b.transform().right();  // the ball's +x points away from the axis, as a block's
    EXPECT_NEAR(out.z, -1.0f, 1e-4f);
  }
}

TEST_F(PresentationTest, SquashAndStretchFollowTheParameter) {
  struct Case {
    float p;
    Vec3 scale;
  };
  Game07StageBall& b = *race.manager()->ball(0);
  for (Case c : {Case{0.3333f, {1.25f, 0.7f, 1.25f}}, Case{-0.2f, {0.85f, 1.18f, 0.85f}},
                 Case{1.0f, {1.75f, 0.1f, 1.75f}}, Case{0.0f, {1, 1, 1}}}) {
    Game07StageBallProbe::Squash(b, c.p);
    const Vec3 s = b.transform().localScale();
    EXPECT_NEAR(s.x, c.scale.x, 1e-3f) << c.p;
    EXPECT_NEAR(s.y, c.scale.y, 1e-3f) << c.p;
    EXPECT_NEAR(s.z, c.scale.z, 1e-3f) << c.p;
  }
}

TEST(PresentationFormulaTest, MarkersRunFromTheFootToTheTopOfTheTrack) {
  EXPECT_FLOAT_EQ(Game07Manager::CalcMarkerPosY(0.0f, 50), 22.0f);
  EXPECT_FLOAT_EQ(Game07Manager::CalcMarkerPosY(-2.0f, 50), 22.0f);
  EXPECT_FLOAT_EQ(Game07Manager::CalcMarkerPosY(25.0f, 50), 22.0f + 503.0f);
  EXPECT_FLOAT_EQ(Game07Manager::CalcMarkerPosY(50.0f, 50), 1028.0f);
  EXPECT_FLOAT_EQ(Game07Manager::CalcMarkerPosY(80.0f, 150), 22.0f + 80.0f / 150.0f * 1006.0f);
  EXPECT_FLOAT_EQ(Game07Manager::CalcMarkerPosY(200.0f, 150), 1028.0f);
}

TEST_F(PresentationTest, FollowCameraHasADeadBandAndDriftsToTheLastBlock) {
  Game07Manager& m = *race.manager();
  struct Case {
    float delay, ball;
    int rankCellY;
    float expect;
  };
  for (Case c : {Case{10.0f, 13.0f, 11, 10.75f},    // 3 rows up: half the excess over 1.5
                 Case{10.0f, 9.0f, 8, 9.625f},      // 1 below: half the excess below -0.25
                 Case{10.0f, 10.5f, 10, 10.01f},    // in the band: 1 % toward the block's top
                 Case{10.0f, 11.0f, 12, 10.0f}}) {  // block top 3 above: out of reach, no drift
    Game07ManagerProbe::Follow(m, c.delay, c.ball, c.rankCellY);
    EXPECT_NEAR(m.cameraDelayPosY(), c.expect, 1e-4f) << c.ball;
    EXPECT_NEAR(m.lastCameraPos().y, c.expect + Game07Manager::CAMERA_OFS_Y0, 1e-4f);
    EXPECT_NEAR(m.lastLookAt().y, c.expect + Game07Manager::CAMERA_OFS_Y1, 1e-4f);
  }
}

}  // namespace
