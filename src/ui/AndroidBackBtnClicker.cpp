#include "ui/AndroidBackBtnClicker.h"

#include "platform/core/Core.h"

namespace AndroidBackBtnClickerGroup {

using namespace platform;

void AndroidBackBtnClicker::OnCreate() {
  _button = gameObject().GetComponent<Button>();
  if (!_button)
    Log::Warning("AndroidBackBtnClicker on \"" + gameObject().name() + "\" has no button; the back key does nothing");
}

void AndroidBackBtnClicker::OnTick() {
  if (!Input::GetBackKeyUp()) return;
  Button* b = _button.get();
  if (b && b->interactable() && b->isActiveAndEnabled()) b->onClick.Invoke();
}

}  // namespace AndroidBackBtnClickerGroup
