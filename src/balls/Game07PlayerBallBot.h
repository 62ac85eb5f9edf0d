#pragma once
// A bot for the player's ball: it decides like a computer opponent of skill 0-4 but acts only
// through the race's TouchSensor (a finger down for a tap, drag events for steering, at finger
// positions and speeds a person could produce), so the manual control path is what plays.
//
// Attach it once, on any object of the race scene, after the race manager exists:
//   gameObject->AddComponent<Game07SceneGroup::Game07PlayerBallBot>(level);
// It finds the manager, its touch sensor and the player's ball itself, acts in its input tick
// (before the balls' frame ticks, as the event system's pointer events do), and only while the
// sensor is switched on and the player's ball is racing. Its random draws use the engine's source, so a
// seeded run replays exactly.
#include "balls/Game07StageBall.h"
#include "balls/TouchSensor.h"
#include "platform/core/Core.h"

namespace Game07SceneGroup {

class Game07Manager;

class Game07PlayerBallBot : public platform::Component {
 public:
  static constexpr float MAX_FINGER_SPEED = 5000.0f;  // reference px/s: a brisk swipe
  static constexpr int TAP_HOLD_FRAMES = 4;           // a finger rests this long on a plain tap
  static constexpr float EDGE_MARGIN = 0.08f;         // of the screen width kept clear at each side

  // With seekScratch it also goes for the scratch items a player would: one standing within reach
  // above the block it bounces on becomes its next target (autoplay plays so; the race tests and
  // benchmarks play the opponents' way exactly).
  explicit Game07PlayerBallBot(int aiLevel = 4, bool seekScratch = false);

  int aiLevel() const { return _ai.aiLevel; }
  bool isFingerDown() const { return _down; }
  int pressCount() const { return _pressCount; }

 protected:
  void OnInputTick() override;
  void OnDisabled() override { Release(); }

 private:
  void Press(TouchSensor& sensor, float dirX);
  void Lift(TouchSensor& sensor);
  void Release();
  void AimAtScratchItem(const Game07Terrain& terrain, int jumpCellX, int jumpCellY);

  Game07StageBall::AIState _ai;
  bool _seekScratch = false;
  bool _down = false;
  bool _dragging = false;
  bool _pressPending = false;
  int _downFrames = 0;
  int _pressCount = 0;
  platform::Vec2 _fingerPos{0.0f, 0.0f};  // screen pixels
  platform::Ref<TouchSensor> _sensor;     // the sensor the finger is on
  platform::Ref<Game07Manager> _manager;
};

}  // namespace Game07SceneGroup
