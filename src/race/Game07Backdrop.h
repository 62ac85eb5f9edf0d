#pragma once
// The race's surroundings: the tower's solid core, the ground and the sky behind the camera,
// made from templates the scene wires in. The renderer draws opaque things in the order their
// renderers were made, and these cover most of the screen: made again as each race's countdown
// starts (after its blocks and balls exist), they come last and the depth test spares most of
// their pixels. Between races (the title) only the ground stays: the title's own towers and its
// sky colour show. The templates make each tower's own sky, ground and core (Game07TowerLook);
// the backdrop sets the race's fog to match while it is up.
#include <vector>

#include "platform/core/Core.h"

namespace platform {
class Camera;
}

namespace Game07SceneGroup {

class Game07Manager;

class Game07Backdrop : public platform::Component {
 public:
  // The core is made under the manager's object (the tower's frame) and gets a Game07TowerCore;
  // the ground at the world's root; the sky under the camera.
  Game07Backdrop(Game07Manager* manager, platform::Camera* camera, platform::Prefab prfbCore,
                 platform::Prefab prfbGround, platform::Prefab prfbSky);

 protected:
  void OnCreate() override { Rebuild(false); }
  void OnTick() override;
  void OnDestroyed() override;

 private:
  // The ground, and with `race` the core and the sky.
  void Rebuild(bool race);

  platform::Ref<Game07Manager> _manager;
  platform::Ref<platform::Camera> _camera;
  platform::Prefab _prfbCore;
  platform::Prefab _prfbGround;
  platform::Prefab _prfbSky;
  bool _wasCountdown = false;
  bool _race = false;  // the core and the sky are up
  std::vector<platform::Ref<platform::GameObject>> _objects;
};

}  // namespace Game07SceneGroup
