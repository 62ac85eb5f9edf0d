// What the race's result asks of the skin collection: the skins' icons and the notice of a newly
// won skin. Until the collection's own notice is in, a won skin is announced by nothing more
// than its event: the scratch card saves it at once and goes on.
#include "platform/analytics/Analytics.h"
#include "progression/Game07Scene.h"

namespace Game07SceneGroup {

std::shared_ptr<platform::Sprite> Game07Scene::GetSprSkinItemIcon(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(_sprSkinItemIcons.size())) return nullptr;
  return _sprSkinItemIcons[static_cast<size_t>(idx)];
}

void Game07Scene::OpenNewGetSkinLayer(int idx) {
  (void)idx;
  platform::Analytics::TrackEvent("h5rduy");
}

}  // namespace Game07SceneGroup
