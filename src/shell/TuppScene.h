#pragma once
// The terms scene: buttons that open the terms of use and the privacy policy in the web-view
// layer, and the agree button, which saves the agreement for good and goes on to the game.
//
// _move: 0 one frame, 1 uncover the screen and show the canvases, 2 wait for the buttons.
#include "shell/BaseScene.h"

namespace TuppSceneGroup {

class TuppScene : public CommonSceneGroup::BaseScene {
 public:
  void OnClickButtonTerms();
  void OnClickButtonPrivacy();
  // Saves and flushes the agreement before the fade starts, so a kill during the fade keeps it.
  void OnClickButtonAgree();

  int move() const { return _move; }

 protected:
  void OnTick() override;

 private:
  int _move = 0;
};

}  // namespace TuppSceneGroup
