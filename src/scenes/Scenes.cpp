#include "scenes/Scenes.h"

#include "platform/core/Engine.h"

namespace scenes {

void RegisterScenes() {
  using platform::SceneManager;
  SceneManager::Register("Empty", [] {});
}

}  // namespace scenes
