#pragma once
// Makes its object's input field count its character limit in bytes (StringExtensions): every
// change of the text is cut to the limit, so a name of kanji or emoji stays as wide as one of
// letters. It hooks itself to the field's value-changed event on creation.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"

namespace StrLenLimiterGroup {

class StrLenLimiter : public platform::Component {
 public:
  // Sets the field's text to str cut to the field's character limit in bytes.
  void ExecStrLenLimit(const std::string& str);

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  platform::Ref<platform::InputField> _inputField;
  int _listenerId = 0;
};

}  // namespace StrLenLimiterGroup
