#pragma once
// The race's light turns with the race camera, so the side of the tower in view is always the lit
// one: it comes from 48 degrees up and 28 degrees to the right of the camera's heading.
#include "platform/core/Core.h"

namespace platform {
class Camera;
}

namespace Game07SceneGroup {

class Game07SunFollow : public platform::Component {
 public:
  static constexpr float SUN_PITCH = 48.0f;    // degrees
  static constexpr float SUN_YAW_OFS = 28.0f;  // degrees, to the right of the camera's heading

  explicit Game07SunFollow(platform::Camera* camera);

 protected:
  void OnLateTick() override;

 private:
  platform::Ref<platform::Camera> _camera;
};

}  // namespace Game07SceneGroup
