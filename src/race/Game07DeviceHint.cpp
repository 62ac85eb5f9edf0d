/*
 * Remembers which kind of device gave the latest input and shows a key cap to suit it and the
 * tutorial line on display. OnTick only records the device; OnLateTick works out the hint afresh
 * from it and the line's text.
 */
#include "race/Game07DeviceHint.h"

#include <cmath>

#include "balls/Game07KeyFinger.h"
#include "platform/ui/Ui.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

using platform::Input;
using platform::InputEvent;
using platform::KeyCode;

Game07DeviceHint::Game07DeviceHint(platform::Text* tuto, platform::RectTransform* cap, platform::Text* capLabel)
    : _tuto(tuto), _cap(cap), _capLabel(capLabel) {}

std::string Game07DeviceHint::HintFor(const std::string& tutoText, Device device) {
  if (device == Device::Pointer) return "";
  if (tutoText == Game07Manager::TUTO_TEXT0) return device == Device::Keys ? "Space" : "A";
  if (tutoText == Game07Manager::TUTO_TEXT1) return device == Device::Keys ? "\u2190 \u2192" : "Stick";
  return "";
}

void Game07DeviceHint::OnTick() {
  // Events are taken in order, so the last one in the frame decides.
  for (const InputEvent& e : Input::events()) {
    if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::Scroll) {
      _device = Device::Pointer;
    } else if (e.type == InputEvent::Type::KeyDown) {
      const bool pad = e.key >= KeyCode::GamepadSouth && e.key <= KeyCode::GamepadDpadDown;
      _device = pad ? Device::Pad : Device::Keys;
    }
  }
  // Checked after the events, so a stick held past the dead zone beats a key or pointer press of
  // the same frame.
  if (std::fabs(Input::gamepadLeftStick().x) > Game07KeyFinger::STICK_DEAD_ZONE) _device = Device::Pad;
}

void Game07DeviceHint::OnLateTick() {
  platform::RectTransform* cap = _cap.get();
  if (!cap) return;
  const platform::Text* tuto = _tuto.get();
  const std::string hint = tuto && tuto->gameObject().activeInHierarchy() ? HintFor(tuto->text(), _device) : "";
  const bool shown = !hint.empty();
  if (cap->gameObject().activeSelf() != shown) cap->gameObject().SetActive(shown);
  platform::Text* label = _capLabel.get();
  if (!shown || !label || label->text() == hint) return;
  label->SetText(hint);
  // Measured after SetText, because the preferred width depends on the new text.
  cap->SetSizeDelta(platform::Vec2(label->preferredWidth() + CAP_PADDING, cap->sizeDelta().y));
}

}  // namespace Game07SceneGroup
