#pragma once
// The solid core inside the ring of blocks: as tall as the tower played, and as wide as the block
// base while it scales in during the countdown. Its object is a child of the race manager's.
#include "platform/core/Core.h"

namespace Game07SceneGroup {

class Game07Manager;

class Game07TowerCore : public platform::Component {
 public:
  explicit Game07TowerCore(Game07Manager* manager);

 protected:
  void OnLateTick() override;

 private:
  platform::Ref<Game07Manager> _manager;
};

}  // namespace Game07SceneGroup
