#pragma once
// The system clipboard as the UI sees it. The window backend installs the hooks (e.g. over the
// desktop clipboard); without them the clipboard is empty and copying goes nowhere.
#include <functional>
#include <string>

namespace platform {

class Clipboard {
 public:
  static void SetHooks(std::function<std::string()> get, std::function<void(const std::string&)> set);
  // UTF-8 text (whatever the hook returns; callers sanitise it), empty without a hook.
  static std::string GetText();
  static void SetText(const std::string& utf8);
};

}  // namespace platform
