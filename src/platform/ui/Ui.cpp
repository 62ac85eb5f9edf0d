/*
 * Builds game objects with their UI components attached and returns the component, not the object.
 */
#include "platform/ui/Ui.h"

#include "platform/core/GameObject.h"

namespace platform {

RectTransform* CreateUiObject(std::string name, Transform* parent) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  return o->AddComponent<RectTransform>();
}

Canvas* CreateCanvas(std::string name, int sortingOrder) {
  GameObject* o = GameObject::Create(std::move(name));
  // Added first, so the rectangle already exists when the Canvas is attached.
  o->AddComponent<RectTransform>();
  Canvas* c = o->AddComponent<Canvas>();
  c->SetSortingOrder(sortingOrder);
  return c;
}

}  // namespace platform
