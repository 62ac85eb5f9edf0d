#include "scenes/Scenes.h"

#include "platform/core/Engine.h"
#include "scenes/Gallery.h"

namespace scenes {

void RegisterScenes() {
  using platform::SceneManager;
  SceneManager::Register("Empty", [] {});
  SceneManager::Register("Gallery", BuildGallery);
}

}  // namespace scenes
