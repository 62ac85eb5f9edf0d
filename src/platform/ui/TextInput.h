#pragma once
// The system's text entry as the UI sees it: an input field switches it on while it is being
// edited and off again when the edit ends, telling it where the field is (the input method puts
// its candidate window beside it). The window backend installs the hooks; without them (headless)
// only the state is kept, which tests read.
#include <functional>

#include "platform/ui/RectTransform.h"

namespace platform {

class TextInput {
 public:
  // start(rect): text entry on, the field at `rect` (screen pixels, origin bottom-left); stop():
  // off. Either may be empty.
  static void SetHooks(std::function<void(const UiRect&)> start, std::function<void()> stop);
  static void Start(const UiRect& fieldRect);
  static void Stop();
  static bool active();
  static UiRect fieldRect();  // where the last Start put it
};

}  // namespace platform
