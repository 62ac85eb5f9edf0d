#pragma once
// One race without a screen, on the game scene as the window plays it: build the scene first with
// scenes::BuildGame07(scenes::Game07Options::Headless()) (no controller starts races there), then
// Attach() takes its race manager and Run() steps the engine at a fixed frame time from
// StartPlay() until the manager is idle again, noting how each ball ended. Used by
// `ballspire race`, the race tests and the race benchmark.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "race/Game07Manager.h"

namespace Game07SceneGroup {

class TouchSensor;

class Game07HeadlessRace {
 public:
  static constexpr float FRAME_TIME = 1.0f / 60.0f;
  // Ten minutes of frames; a race on the highest tower lasts a few minutes at most.
  static constexpr long long DEFAULT_MAX_FRAMES = 60LL * 60 * 10;

  struct BallResult {
    std::string name;
    bool isPlayer = false;
    int place = 0;
    enum class End { Racing, Goal, Dead } end = End::Racing;
    int maxCellY = -1;
    float time = 0.0f;  // race clock (s) when it finished or fell
  };

  // Takes the race manager and its touch sensor from the built scene; false without one.
  bool Attach();
  // Lets a bot of skill 0-4 play the player's ball through the touch sensor.
  void AttachBot(int level);
  // Plays one race from StartPlay() to the manager's idle state, answering the result screens
  // (AnswerResult). `beforeFrame` runs ahead of every frame (a bot delivering pointer events,
  // say). Returns the frames run, or -1 when maxFrames passed first.
  long long Run(const std::function<void()>& beforeFrame = {}, long long maxFrames = DEFAULT_MAX_FRAMES);

  // Answers whatever the result screens wait for, as a player in a hurry would: not now to the
  // review, no thanks to the reward video, yes to the scratch card, a seal for every scratch item
  // held (the notice of a skin won closed), then no thanks. Call once before each frame (any caller that runs the
  // frames itself).
  static void AnswerResult(const Game07Manager* m);

  Game07Manager* manager() const { return _manager; }
  TouchSensor* touchSensor() const { return _touchSensor; }
  const std::array<BallResult, Game07Manager::BALL_MAX>& results() const { return _results; }

 private:
  void Observe();

  Game07Manager* _manager = nullptr;
  TouchSensor* _touchSensor = nullptr;
  std::array<BallResult, Game07Manager::BALL_MAX> _results;
};

}  // namespace Game07SceneGroup
