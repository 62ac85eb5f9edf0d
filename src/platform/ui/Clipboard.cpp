/*
 * Forwards clipboard reads and writes to two installed functions held in one process-wide object;
 * each SetHooks call replaces both, so passing an empty function switches that direction off.
 */
#include "platform/ui/Clipboard.h"

namespace platform {
namespace {
struct Hooks {
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};
Hooks& H() {
  static auto* h = new Hooks();
  return *h;
}
}  // namespace

void Clipboard::SetHooks(std::function<std::string()> get, std::function<void(const std::string&)> set) {
  H().get = std::move(get);
  H().set = std::move(set);
}

std::string Clipboard::GetText() { return H().get ? H().get() : std::string(); }

void Clipboard::SetText(const std::string& utf8) {
  if (H().set) H().set(utf8);
}

}  // namespace platform
