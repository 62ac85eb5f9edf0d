#include "race/Game07TowerCore.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

Game07TowerCore::Game07TowerCore(Game07Manager* manager, platform::Camera* camera)
    : _manager(manager), _camera(camera) {}

void Game07TowerCore::OnLateTick() {
  Game07Manager* m = _manager.get();
  if (!m || !m->trBlockBase()) return;
  const float h = static_cast<float>(m->stageFloorMax());
  const platform::Vec3 s = m->trBlockBase()->localScale();
  transform().SetLocalScale(platform::Vec3(s.x, h, s.z));
  transform().SetLocalPosition(platform::Vec3(0.0f, h * 0.5f, 0.0f));
  platform::Camera* cam = _camera.get();
  if (!cam) return;
  // The camera's angle round the axis in the tower's frame, in turns from +x toward +z (as the
  // wall's corners and its u run).
  const platform::Vec3 v = m->transform().InverseTransformPoint(cam->transform().position());
  const float turns = std::atan2(v.z, v.x) / (2.0f * platform::PI);
  const platform::Vec3 up(0.0f, 1.0f, 0.0f);
  transform().SetLocalRotation(platform::math::AngleAxis(-turns * 360.0f, up));
  if (auto* r = gameObject().GetComponent<platform::MeshRenderer>())
    if (const platform::MaterialPtr& mat = r->material())
      mat->SetMainTextureOffset(platform::Vec2(turns * mat->mainTextureScale().x, 0.0f));
  for (platform::Transform* child : transform().children())
    child->SetLocalRotation(platform::math::AngleAxis(turns * 360.0f, up));
}

}  // namespace Game07SceneGroup
