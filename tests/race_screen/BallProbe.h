#pragma once
// Puts a ball into a mid-flight state for the presentation tests: where it is, how high, how squashed.
#include "balls/Game07StageBall.h"

namespace Game07SceneGroup {

class Game07StageBallProbe {
 public:
  static void Place(Game07StageBall& b, float x, float y) {
    b._posX = x;
    b._posY = y;
    b._vlcX = 0;
    b.UpdateVrtl2PosAndRot();
  }
  static void SetHeight(Game07StageBall& b, float y, int rankCellY) {
    b._posY = y;
    b._rankCellY = rankCellY;
  }
  static void Squash(Game07StageBall& b, float p) {
    b._boundScalePrm = p;
    b.UpdateTransScaleBound();
  }
};

}  // namespace Game07SceneGroup
