#pragma once
// The ring that keeps the player's ball findable: drawn over the 3D scene around the ball's
// outline (balls pass through each other, and an opponent's can hide the player's), under the
// name labels. It sits on the race's game layer, moves the ring's
// picture after the race camera has moved, and hides it while the ball is not in view.
#include "platform/core/Core.h"

namespace platform {
class Image;
}

namespace Game07SceneGroup {

class Game07Manager;

class Game07PlayerRing : public platform::Component {
 public:
  static constexpr float BALL_RADIUS = 0.25f;  // units
  static constexpr float RING_SCALE = 1.45f;   // ring diameter over the ball's, on screen

  Game07PlayerRing(Game07Manager* manager, platform::Image* image);

  // Where the ring sits on the race's canvas round the player's ball: its centre and diameter in
  // canvas units. False while the ball is not on screen.
  static bool Place(const Game07Manager& manager, platform::Vec2& centre, float& diameter);

 protected:
  void OnLateTick() override;

 private:
  platform::Ref<Game07Manager> _manager;
  platform::Ref<platform::Image> _image;
};

}  // namespace Game07SceneGroup
