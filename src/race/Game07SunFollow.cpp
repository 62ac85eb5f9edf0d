/*
 * Turns the light with the camera's heading on each late tick, ignoring the camera's pitch.
 */
#include "race/Game07SunFollow.h"

#include <cmath>

#include "platform/render/Camera.h"

namespace Game07SceneGroup {

Game07SunFollow::Game07SunFollow(platform::Camera* camera) : _camera(camera) {}

void Game07SunFollow::OnLateTick() {
  if (platform::Camera* c = _camera.get()) {
    const platform::Vec3 f = c->transform().forward();
    // Facing +x gives yaw 90, so the light's yaw becomes 118.
    const float yaw = std::atan2(f.x, f.z) * platform::RAD2DEG;
    transform().SetRotation(platform::math::Euler(SUN_PITCH, yaw + SUN_YAW_OFS, 0.0f));
  }
}

}  // namespace Game07SceneGroup
