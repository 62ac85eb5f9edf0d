#pragma once
// The keyboard and the gamepad play the race as a finger on the touch sensor would: Space or a
// face button puts the finger down (a tap); Left/Right, the d-pad or the left stick drag it
// sideways at about a finger's speed. The finger drags the tower, as a real one does: pressing
// Right moves it left, which turns the tower left under it and brings the +x side to the ball,
// so the player sees the ball go right.
//
// It sits on the touch sensor's object and acts in its input tick, before the balls' ticks, as
// the event system's pointer events do; hidden with the sensor, it lifts its finger.
#include "platform/core/Core.h"

namespace Game07SceneGroup {

class Game07KeyFinger : public platform::Component {
 public:
  // Finger speed of a held arrow key or a full stick, reference px/s: about 5 cells/s of steering.
  static constexpr float KEY_FINGER_SPEED = 850.0f;
  static constexpr float STICK_DEAD_ZONE = 0.2f;

  bool isFingerDown() const { return _down; }

 protected:
  void OnInputTick() override;
  void OnDisabled() override { _down = _tapHeld = false; }

 private:
  // -1 (fully left) to +1 (fully right) from the keys, the d-pad and the stick this frame.
  static float ReadSteer();

  bool _down = false;
  bool _tapHeld = false;
  platform::Vec2 _fingerPos{0, 0};  // screen pixels
};

}  // namespace Game07SceneGroup
