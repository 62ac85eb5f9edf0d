#pragma once
// The scratch item on the tower; it differs from the other kinds only by its object template.
#include "race/Game07StageItem.h"

namespace Game07SceneGroup {

class Game07StageItemScratch : public Game07StageItem {
 public:
  void EffectGetItem() override {}
};

}  // namespace Game07SceneGroup
