/*
 * Keeps one shared record of whether text entry is on and where the field is, calling the
 * installed hooks as it changes.
 */
#include "platform/ui/TextInput.h"

namespace platform {
namespace {
struct State {
  std::function<void(const UiRect&)> start;
  std::function<void()> stop;
  bool active = false;
  UiRect rect;
};
State& S() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static auto* s = new State();
  return *s;
}
}  // namespace

void TextInput::SetHooks(std::function<void(const UiRect&)> start, std::function<void()> stop) {
  S().start = std::move(start);
  S().stop = std::move(stop);
}

void TextInput::Start(const UiRect& fieldRect) {
  S().active = true;
  S().rect = fieldRect;
  if (S().start) S().start(fieldRect);
}

void TextInput::Stop() {
  // A repeated Stop, or one before any Start, doesn't reach the hook.
  if (!S().active) return;
  S().active = false;
  if (S().stop) S().stop();
}

bool TextInput::active() { return S().active; }
UiRect TextInput::fieldRect() { return S().rect; }

}  // namespace platform
