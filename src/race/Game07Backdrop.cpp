#include "race/Game07Backdrop.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"
#include "race/Game07SkyGradient.h"
#include "race/Game07TowerCore.h"
#include "race/Game07TowerLook.h"

namespace Game07SceneGroup {

Game07Backdrop::Game07Backdrop(Game07Manager* manager, platform::Camera* camera, platform::Prefab prfbCore,
                               platform::Prefab prfbGround, platform::Prefab prfbSky)
    : _manager(manager),
      _camera(camera),
      _prfbCore(std::move(prfbCore)),
      _prfbGround(std::move(prfbGround)),
      _prfbSky(std::move(prfbSky)) {}

void Game07Backdrop::OnTick() {
  Game07Manager* m = _manager.get();
  const bool countdown = m && m->IsCountdown();
  if (countdown && !_wasCountdown)
    Rebuild(true);
  else if (_race && m && m->IsPlayEnd())
    Rebuild(false);  // the race's objects went behind the covered screen
  _wasCountdown = countdown;
}

void Game07Backdrop::OnDestroyed() { platform::RenderSettings::ClearFog(); }

void Game07Backdrop::Rebuild(bool race) {
  for (platform::Ref<platform::GameObject>& o : _objects)
    if (platform::GameObject* g = o.get()) platform::Destroy(g);
  _objects.clear();
  platform::RenderSettings::ClearFog();  // the title keeps its own clear air
  Game07Manager* m = _manager.get();
  platform::Camera* cam = _camera.get();
  _race = race;
  if (!m || !cam || !race) return;
  const Game07TowerLook& look = Game07TowerLook::Of(Game07Scene::stageIdx());
  platform::GameObject* ground = _prfbGround.Instantiate();
  if (ground) _objects.emplace_back(ground);
  platform::GameObject* core = _prfbCore.Instantiate(&m->transform());
  if (core) {
    core->AddComponent<Game07TowerCore>(m, cam);
    _objects.emplace_back(core);
  }
  // Made after the core, so it finds the core placed for the frame; it leaves out what the core
  // and the ground certainly cover.
  if (platform::GameObject* sky = _prfbSky.Instantiate(&cam->transform())) {
    sky->AddComponent<Game07SkyGradient>(cam, core, ground, look.skyTop, look.skyBottom);
    _objects.emplace_back(sky);
  }
  // Far and low things melt into the foot of this tower's sky.
  platform::RenderSettings::SetFog(look.skyBottom, Game07TowerLook::FOG_AMOUNT, Game07TowerLook::FOG_START,
                                   Game07TowerLook::FOG_END, Game07TowerLook::FOG_BELOW_START,
                                   Game07TowerLook::FOG_BELOW_END);
}

}  // namespace Game07SceneGroup
