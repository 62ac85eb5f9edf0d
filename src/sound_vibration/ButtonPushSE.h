#pragma once
// Gives a button its press sound: the common effect _seCode plays when the pointer goes down on it.
#include <string>

#include "platform/core/Core.h"

namespace SoundManagerGroup {

class ButtonPushSE : public platform::Component {
 public:
  const std::string& seCode() const { return _seCode; }
  void SetSECode(std::string code) { _seCode = std::move(code); }  // scene data; "TAP" by default

  // Pointer-down on this object's button. The UI event system calls it for every component of
  // the pressed object that has it.
  void OnPointerDown();

 private:
  bool IsButtonInteractable() const;
  std::string _seCode = "TAP";
};

}  // namespace SoundManagerGroup
