#pragma once
// A race manager with its five balls and touch sensor on a hand-made terrain: every cell starts
// Empty and each test puts the few blocks and items it needs. The manager stays idle, so the
// tests drive the balls themselves (Init, StartPlay, frames, pointer events).
#include <gtest/gtest.h>

#include <initializer_list>

#include "balls/Game07StageBall.h"
#include "balls/TouchSensor.h"
#include "platform/core/Core.h"
#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"
#include "race/Game07Terrain.h"
#include "race/LocalRandom.h"
#include "scenes/Game07Layout.h"

namespace Game07SceneGroup {

// Mid-flight states that no public operation sets up.
class Game07StageBallProbe {
 public:
  explicit Game07StageBallProbe(Game07StageBall& b) : _b(b) {}
  Game07StageBallProbe& pos(float x, float y) {
    _b._posX = x;
    _b._posY = y;
    return *this;
  }
  Game07StageBallProbe& vlc(float x, float y) {
    _b._vlcX = x;
    _b._vlcY = y;
    return *this;
  }
  Game07StageBallProbe& jumpLevel(int l) {
    _b._jumpLevel = l;
    return *this;
  }
  Game07StageBallProbe& jumpCell(int x, int y) {
    _b._jumpCellX = x;
    _b._jumpCellY = y;
    return *this;
  }
  Game07StageBallProbe& rankCellY(int y) {
    _b._rankCellY = y;
    _b._maxCellY = y;
    return *this;
  }
  Game07StageBallProbe& wallBoundTimer(float t) {
    _b._wallBoundTimer = t;
    return *this;
  }

 private:
  Game07StageBall& _b;
};

}  // namespace Game07SceneGroup

namespace balltest {

using namespace Game07SceneGroup;
constexpr float DT = 1.0f / 60.0f;
constexpr int FLOORS = 50;

class BallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Reset();
    platform::Random::InitState(7);
    LocalRandom::SetSeed(7);
    Game07Scene::_stageIdx = 0;
    Game07Scene::_debugMoveScaleX = 1.0f;
    platform::Input::SetScreenSize(1080, 1920);
    scenes::BuildGame07(scenes::Game07Options::Headless());  // the race's scene, as every run has it
    manager = Game07Manager::Get();
    sensor = manager->touchSensor();
    model = platform::Prefab("Model",
                             [](platform::Transform* parent) { return platform::GameObject::Create("Model", parent); });
    terrain().Init(16, FLOORS);
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < FLOORS; ++y) terrain().SetCell(x, y, static_cast<int>(CellType::Empty));
    Frame();  // the manager takes the scene controller
    sensor->MoveStart();
  }
  void TearDown() override {
    Game07Scene::_debugMoveScaleX = 1.0f;
    platform::Engine::Reset();
  }

  Game07Terrain& terrain() { return manager->terrain(); }
  void Put(int x, int y, CellType t = CellType::Block) { terrain().SetCell(x, y, static_cast<int>(t)); }
  void PutRow(int y, std::initializer_list<int> xs, CellType t = CellType::Block) {
    for (int x : xs) Put(x, y, t);
  }
  int Cell(int x, int y) { return terrain().GetCell(x, y); }

  // Ball i set up and racing.
  Game07StageBall& Start(int i, float x, float y, bool isPlayer = true, int aiLevel = 0) {
    Game07StageBall& b = *manager->ball(i);
    b.Init(i, x, y, model, isPlayer, aiLevel);
    b.StartPlay();
    return b;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) platform::Engine::Get().Frame(DT);
  }
  // Frames until the ball has just bounced, landed on the goal or died (inclusive); -1 if none.
  int FramesToLanding(Game07StageBall& b, int maxFrames = 600) {
    for (int f = 1; f <= maxFrames; ++f) {
      const int move = b.move();
      Frame();
      if (b.aiExecJump() || b.move() != move) return f;
    }
    return -1;
  }
  void Touch() {
    sensor->OnPointerDown({platform::Vec2(540, 600)});
    sensor->OnPointerUp({platform::Vec2(540, 600)});
  }

  TouchSensor* sensor = nullptr;
  Game07Manager* manager = nullptr;
  platform::Prefab model;
};

}  // namespace balltest
