#include "platform/core/GameObject.h"

#include <algorithm>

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
  // A copy of the list, as a child's components may reparent things; on the stack for the usual
  // few children, so showing and hiding HUD pieces every frame allocates nothing.
  if (!changed) return;
  const std::vector<Transform*>& children = _transform.children();
  constexpr size_t FEW = 16;
  if (children.size() <= FEW) {
    Transform* few[FEW];
    const size_t n = children.size();
    std::copy(children.begin(), children.end(), few);
    for (size_t i = 0; i < n; ++i) few[i]->gameObject().RefreshActive(now);
  } else {
    for (Transform* child : std::vector<Transform*>(children)) child->gameObject().RefreshActive(now);
  }
}

}  // namespace platform
