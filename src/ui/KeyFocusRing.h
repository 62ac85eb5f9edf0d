#pragma once
// Keyboard and gamepad play of a screen's few buttons, as desktop players expect: Tab (or the
// arrow keys and the pad's d-pad along the ring's axis) moves the focus from button to button,
// Enter, Space or the pad's A (south) button presses the focused one, exactly as a tap would (only
// while it is interactable and shown). A ring (a UI element drawn around the button) marks the
// focus; it appears with the first key or pad press and goes when the pointer is pressed, so
// mouse and touch players never see it.
//
// Put it on the layer that holds the buttons: it acts only while that layer is shown, not while
// something covers its focused button (a dialog over the layer has its own), and not while a text
// field has the keyboard focus (Space and the arrows belong to the field then).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace KeyFocusRingGroup {

class KeyFocusRing : public platform::Component {
 public:
  // Which arrows move the focus besides Tab: Up/Down (the title's, whose Left/Right page the
  // towers) or Left/Right (a dialog's row of buttons).
  enum class Axis { Vertical, Horizontal };
  static constexpr float RING_MARGIN = 22.0f;  // canvas units around the button

  // The buttons in focus order and the one focused first (again each time the layer is shown).
  void SetButtons(const std::vector<platform::Button*>& buttons, int firstFocusIdx = 0);
  // The ring; it should sit on the same canvas as the buttons, drawn above them.
  void SetRing(platform::RectTransform* ring) { _ring = ring; }
  void SetAxis(Axis axis) { _axis = axis; }

  int focusIdx() const { return _focusIdx; }
  platform::Button* focused() const;
  bool ringShown() const;

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnTick() override;
  void OnLateTick() override;

 private:
  // The next shown button from the focused one in direction dir (+1 / -1), wrapping round.
  void MoveFocus(int dir);
  void ShowRing(bool show);
  // Something else is drawn over the focused button's middle and would take its tap.
  bool Covered() const;

  std::vector<platform::Ref<platform::Button>> _buttons;
  platform::Ref<platform::RectTransform> _ring;
  Axis _axis = Axis::Vertical;
  int _firstFocusIdx = 0;
  int _focusIdx = 0;
};

}  // namespace KeyFocusRingGroup
