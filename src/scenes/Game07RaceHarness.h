#pragma once
// Stands in for the title screen until it exists: starts a race on the chosen tower as soon as
// the scene runs and the next one when a race has ended; keys 0-4 switch towers at once. It also
// lets a keyboard and a gamepad play, as a finger on the touch sensor would: Space or a face
// button puts the finger down (a tap), Left/Right or the left stick drag it sideways.
// It is the scene's controller for the shell: it brings the common scene in, waits for it, and
// uncovers the screen before the first race.
#include "platform/core/Core.h"
#include "shell/BaseScene.h"

namespace Game07SceneGroup {
class Game07Manager;
class TouchSensor;
}  // namespace Game07SceneGroup

namespace scenes {

class Game07RaceHarness : public CommonSceneGroup::BaseScene {
 public:
  // Finger speed of a held arrow key or a full stick, reference px/s: about 5 cells/s of steering.
  static constexpr float KEY_FINGER_SPEED = 850.0f;
  static constexpr float STICK_DEAD_ZONE = 0.2f;

  Game07RaceHarness(Game07SceneGroup::Game07Manager* manager, Game07SceneGroup::TouchSensor* sensor)
      : _manager(manager), _sensor(sensor) {}

  int racesStarted() const { return _racesStarted; }
  bool isFingerDown() const { return _down; }
  // Puts the race camera where the title would leave it: well out from the tower, looking at it.
  void PlaceTitleCamera();

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  void FeedSensor();

  platform::Ref<Game07SceneGroup::Game07Manager> _manager;
  platform::Ref<Game07SceneGroup::TouchSensor> _sensor;
  int _hookId = 0;
  int _move = 0;  // 0 uncover the screen, 1 racing
  int _racesStarted = 0;
  bool _down = false;
  bool _tapHeld = false;
  platform::Vec2 _fingerPos{0, 0};
};

}  // namespace scenes
