/*
 * Holds the source through a reference to its game object, and moves nothing on ticks where that
 * reference is empty.
 */
#include "ui/TransPosCopy.h"

#include "platform/core/GameObject.h"

namespace TransPosCopyGroup {

using namespace platform;

void TransPosCopy::SetCopySrc(Transform* trCopySrc) { _trCopySrc = trCopySrc ? &trCopySrc->gameObject() : nullptr; }

void TransPosCopy::OnLateTick() {
  if (GameObject* src = _trCopySrc.get()) transform().SetPosition(src->transform().position());
}

}  // namespace TransPosCopyGroup
