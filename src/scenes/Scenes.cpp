#include "scenes/Scenes.h"

#include "platform/core/Engine.h"
#include "scenes/Gallery.h"
#include "scenes/Game07Layout.h"

namespace scenes {

void RegisterScenes() {
  using platform::SceneManager;
  SceneManager::Register("Empty", [] {});
  SceneManager::Register("Gallery", BuildGallery);
  SceneManager::Register("Game07", BuildGame07);
}

}  // namespace scenes
