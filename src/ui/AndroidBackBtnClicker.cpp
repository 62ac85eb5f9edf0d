#include "ui/AndroidBackBtnClicker.h"

#include "platform/core/Core.h"
#include "platform/ui/EventSystem.h"

namespace AndroidBackBtnClickerGroup {

using namespace platform;

void AndroidBackBtnClicker::OnCreate() {
  _button = gameObject().GetComponent<Button>();
  if (!_button)
    Log::Warning("AndroidBackBtnClicker on \"" + gameObject().name() + "\" has no button; the back key does nothing");
}

namespace {
// Something is drawn over the button's middle (a page, a dialog of the common layers): the back
// key is for what covers it.
bool Covered(const Button& b) {
  const RectTransform* rt = b.gameObject().GetComponent<RectTransform>();
  if (!rt) return false;
  for (GameObject* hit = EventSystem::RaycastTopmost(rt->screenRect().center()); hit;) {
    if (hit == &b.gameObject()) return false;
    Transform* up = hit->transform().parent();
    hit = up ? &up->gameObject() : nullptr;
  }
  return true;
}
}  // namespace

void AndroidBackBtnClicker::OnTick() {
  // An Escape that ended a text field's edit is the field's.
  if (!Input::GetBackKeyUp() || EventSystem::KeyboardTaken()) return;
  Button* b = _button.get();
  if (b && b->interactable() && b->isActiveAndEnabled() && !Covered(*b)) b->onClick.Invoke();
}

}  // namespace AndroidBackBtnClickerGroup
