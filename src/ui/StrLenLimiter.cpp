#include "ui/StrLenLimiter.h"

#include "platform/core/Core.h"
#include "ui/StringExtensions.h"

namespace StrLenLimiterGroup {

using namespace platform;

void StrLenLimiter::OnCreate() {
  _inputField = gameObject().GetComponent<InputField>();
  InputField* f = _inputField.get();
  if (!f) {
    Log::Warning("StrLenLimiter on \"" + gameObject().name() + "\" has no input field; it limits nothing");
    return;
  }
  _listenerId = f->onValueChanged.AddListener([this](const std::string& s) { ExecStrLenLimit(s); });
  ExecStrLenLimit(f->text());
}

void StrLenLimiter::OnDestroyed() {
  if (InputField* f = _inputField.get()) f->onValueChanged.RemoveListener(_listenerId);
}

void StrLenLimiter::ExecStrLenLimit(const std::string& str) {
  InputField* f = _inputField.get();
  if (!f || f->characterLimit() <= 0) return;  // 0: the field has no limit
  // Only a text that changes is set (setting one moves the caret to the end); the cut text
  // comes back here once more, fits, and changes nothing.
  std::string cut = StringExtensions::SafeSubstringInByte(str, f->characterLimit());
  if (cut != f->text()) f->SetText(cut);
}

}  // namespace StrLenLimiterGroup
