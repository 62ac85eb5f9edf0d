#include "race/Game07TowerCore.h"

#include "race/Game07Manager.h"

namespace Game07SceneGroup {

Game07TowerCore::Game07TowerCore(Game07Manager* manager) : _manager(manager) {}

void Game07TowerCore::OnLateTick() {
  Game07Manager* m = _manager.get();
  if (!m || !m->trBlockBase()) return;
  const float h = static_cast<float>(m->stageFloorMax());
  const platform::Vec3 s = m->trBlockBase()->localScale();
  transform().SetLocalScale(platform::Vec3(s.x, h, s.z));
  transform().SetLocalPosition(platform::Vec3(0.0f, h * 0.5f, 0.0f));
}

}  // namespace Game07SceneGroup
