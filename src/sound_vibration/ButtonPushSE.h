#pragma once
// Gives a button its press sound: the common effect _seCode plays when the pointer goes down on
// the button, while it is interactable.
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"

namespace SoundManagerGroup {

class ButtonPushSE : public platform::Component, public platform::PointerDownHandler {
 public:
  const std::string& seCode() const { return _seCode; }
  void SetSECode(std::string code) { _seCode = std::move(code); }  // scene data; "TAP" by default

  // From the UI event system, like the button's own pointer-down on the same object.
  void OnPointerDown(platform::PointerEvent& e) override;

 protected:
  void OnCreate() override;

 private:
  std::string _seCode = "TAP";
  platform::Ref<platform::Button> _button;
};

}  // namespace SoundManagerGroup
