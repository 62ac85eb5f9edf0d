#pragma once
// Lets the back key press its object's button, exactly as a tap would: when the back key
// (Escape, or a gamepad's B or Back button, on the desktop) is let go in a frame, the button's
// click handlers run, if the button is interactable, its object shown and nothing drawn over it (a
// page or a message over a dialog takes the key), and the key did not end a text field's edit. A
// dialog's close button carries it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace AndroidBackBtnClickerGroup {

class AndroidBackBtnClicker : public platform::Component {
 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  platform::Ref<platform::Button> _button;
};

}  // namespace AndroidBackBtnClickerGroup
