/*
 * Defines the Component members that need the full GameObject and Engine types.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  // Set before the refresh, so the engine sees the new state.
  _enabled = enabled;
  Engine::Get().RefreshComponent(this);
}

}  // namespace platform
