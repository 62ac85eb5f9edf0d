#pragma once
// The height track's foot fills as the tower crumbles, up to the row that has begun to fall on
// the race clock, so a player sees how far the tower has fallen away below the balls' markers.
#include "platform/core/Core.h"

namespace platform {
class RectTransform;
}

namespace Game07SceneGroup {

class Game07Manager;

class Game07CrumbleGauge : public platform::Component {
 public:
  Game07CrumbleGauge(Game07Manager* manager, platform::RectTransform* fill);

  // Rows (virtual y) that have begun to crumble at race clock `blockDownTimer` on a tower of
  // floorMax floors: the first row starts after BLOCK_ERASE_TIME_START, each next one
  // BLOCK_ERASE_Y_SCALE later.
  static float CrumbledRows(float blockDownTimer, int floorMax);

 protected:
  void OnLateTick() override;

 private:
  platform::Ref<Game07Manager> _manager;
  platform::Ref<platform::RectTransform> _fill;
};

}  // namespace Game07SceneGroup
