#pragma once
// The solid core inside the ring of blocks: as tall as the tower played, and as wide as the block
// base while it scales in during the countdown. Its object is a child of the race manager's.
// Its wall is fine only where the core's outline can be and wide across the middle of the view
// (Game07Layout), so it is kept turned to the camera, its pattern turned back by as much (the
// pattern stays put on the tower); the top, on a child object, is kept from turning.
// It also makes the core an occluder for its camera (CylinderOccluder): what lies wholly behind it
// (the far side's blocks, balls and items) is not drawn at all, where it used to be shaded and
// then painted over. Its radii come from the meshes: the wall's faces that can face the camera,
// the top's polygon.
#include "platform/core/Core.h"

namespace platform {
class Camera;
class CylinderOccluder;
class Mesh;
}  // namespace platform

namespace Game07SceneGroup {

class Game07Manager;

class Game07TowerCore : public platform::Component {
 public:
  Game07TowerCore(Game07Manager* manager, platform::Camera* camera);

 protected:
  void OnCreate() override;
  void OnLateTick() override;

 private:
  platform::Ref<platform::CylinderOccluder> _occluder;
  float _topRadius = 0.0f;                    // the top's, as measured
  const platform::Mesh* _wallMesh = nullptr;  // the meshes measured
  const platform::Mesh* _topMesh = nullptr;
  platform::Ref<Game07Manager> _manager;
  platform::Ref<platform::Camera> _camera;
};

}  // namespace Game07SceneGroup
