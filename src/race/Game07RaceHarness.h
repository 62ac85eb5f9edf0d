#pragma once
// Stands in for the title screen until it exists: the game scene's controller. It brings the
// common scene in and waits for it, then plays races one after another on the chosen tower, as a
// player pressing Play on the title would: the screen is uncovered, the connection is checked
// (offline, the connection-error layer shows and no race starts; its OK reloads the scene) and
// the race manager is started; when the manager is idle again (it covered the screen on its way
// out), the next race goes the same way. Keys 0-4 switch towers at once.
//
// _move: 0 uncover the screen and check the connection, 1 racing, 2 offline (waits for the
// connection-error layer's OK).
#include "platform/core/Core.h"
#include "shell/BaseScene.h"

namespace Game07SceneGroup {

class Game07Manager;

class Game07RaceHarness : public CommonSceneGroup::BaseScene {
 public:
  explicit Game07RaceHarness(Game07Manager* manager) : _manager(manager) {}

  int racesStarted() const { return _racesStarted; }
  // Puts the race camera where the title would leave it: well out from the tower, looking at it.
  void PlaceTitleCamera();

 protected:
  void OnTick() override;
  void OnDestroyed() override;

 private:
  platform::Ref<Game07Manager> _manager;
  int _move = 0;
  int _racesStarted = 0;
};

}  // namespace Game07SceneGroup
