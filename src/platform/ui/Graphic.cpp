/*
 * Looks up the object's RectTransform on every call and tests points against it; without one,
 * nothing is hit.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

bool Graphic::HitLocal(Vec2 local) const {
  RectTransform* r = rectTransform();
  return r && r->rect().Contains(local);
}

}  // namespace platform
