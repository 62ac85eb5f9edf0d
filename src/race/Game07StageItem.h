#pragma once
// A pick-up on the tower (scratch item, coin or jump item). It spins in place and removes itself
// one frame after a ball has taken it out of the terrain grid.
#include "platform/core/Core.h"

namespace Game07SceneGroup {

class Game07Manager;

class Game07StageItem : public platform::Component {
 public:
  // Places the item on cell (gx, gy) of the tower.
  virtual void Init(int gx, int gy);
  // Called once the item has been taken.
  virtual void EffectGetItem() {}

  int gx() const { return _gx; }
  int gy() const { return _gy; }
  float angY() const { return _angY; }
  // 0 active, 1 taken, -1 stopped.
  int move() const { return _move; }
  // Whether the item's renderer was seen last frame; nothing draws it yet, so it stays false and
  // the item keeps its initial tilt.
  bool rdrVisible() const { return _rdrVisible; }

 protected:
  void OnTick() override;

 private:
  Game07Manager* _manager = nullptr;
  bool _rdrVisible = false;
  int _gx = 0, _gy = 0;
  float _angY = 0.0f;  // degrees
  int _move = 0;
};

}  // namespace Game07SceneGroup
