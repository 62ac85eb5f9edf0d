#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace platform {

GameObject::GameObject(std::string name, int sceneId, bool active)
    : _name(std::move(name)), _activeSelf(active), _activeInHierarchy(active), _sceneId(sceneId) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
  return Engine::Get().CreateObject(std::move(name), parent, active);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->_gameObject = this;
  Component* raw = c.get();
  _components.push_back(std::move(c));
  Engine::Get().RegisterComponent(raw);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  Transform* parent = _transform.parent();
  RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::OnParentChanged() {
  Transform* parent = _transform.parent();
  RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = _activeSelf && parentActive;
  bool changed = now != _activeInHierarchy;
  _activeInHierarchy = now;
  if (changed) {
    for (size_t i = 0; i < _components.size(); ++i) Engine::Get().RefreshComponent(_components[i].get());
  }
  // Children follow even when this object did not change (a child may be waiting to activate).
  if (changed)
    for (Transform* child : std::vector<Transform*>(_transform.children())) child->gameObject().RefreshActive(now);
}

}  // namespace platform
