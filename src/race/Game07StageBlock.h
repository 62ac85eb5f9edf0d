#pragma once
// One block of the tower. It waits for its moment on the race clock, wobbles for two seconds,
// then empties its terrain cell (balls fall through) and tumbles outward and down until it is
// below the tower's base. Added at run time to each block model of a race.
#include "platform/core/Core.h"

namespace Game07SceneGroup {

class Game07Manager;

class Game07StageBlock : public platform::Component {
 public:
  static constexpr float VIB_TIME = 2.0f;  // s of wobbling
  static constexpr float VIB_LEN = 0.05f;  // largest wobble offset per axis

  // Places the block on cell (gx, gy) of the tower and prepares its fall; endTime is the race
  // clock (s) at which it starts to wobble.
  void Init(int gx, int gy, float endTime);
  // The race clock has reached endTime: wobbling starts with the next tick (the block is switched
  // on if it was waiting switched off). What a waiting block's own tick does when its moment comes.
  void Wake();

  int gx() const { return _gx; }
  int gy() const { return _gy; }
  float endTime() const { return _endTime; }
  // 0 waiting, 1 wobbling, 2 falling, -1 stopped.
  int move() const { return _move; }
  platform::Vec3 baseLocalPos() const { return _baseLocalPos; }
  platform::Vec3 downRotAxis() const { return _downRotAxis; }

 protected:
  void OnTick() override;

 private:
  Game07Manager* _manager = nullptr;
  int _gx = 0, _gy = 0;
  float _endTime = 1000.0f;
  platform::Vec3 _baseLocalPos{0, 0, 0};
  platform::Vec3 _downVlc{0, 0, 0};      // tower-frame units per second
  platform::Vec3 _downRotAxis{1, 0, 0};  // unit length
  int _move = 0;
  float _timer = 0.0f;
};

}  // namespace Game07SceneGroup
