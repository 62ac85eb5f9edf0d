#pragma once
// The jump item on the tower; it differs from the other kinds only by its object template.
#include "race/Game07StageItem.h"

namespace Game07SceneGroup {

class Game07StageItemJump : public Game07StageItem {
 public:
  void EffectGetItem() override {}
};

}  // namespace Game07SceneGroup
