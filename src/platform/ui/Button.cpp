/*
 * Tints a target graphic to show a button's state and passes clicks on to onClick. Pointer events
 * and setters update flags or colours, then call ApplyState, which derives the wanted colour from
 * them and either sets it at once or starts a fade. OnTick carries that fade forward on unscaled
 * time.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

void Button::OnCreate() {
  if (!_target) _target = gameObject().GetComponent<Graphic>();
  ApplyState(true);
}

void Button::OnEnabled() { ApplyState(true); }

void Button::OnDisabled() {
  _pressed = false;
  _hovered = false;
  ApplyState(true);
}

void Button::SetInteractable(bool b) {
  if (_interactable == b) return;
  _interactable = b;
  // _hovered is kept, so a button enabled again under the pointer goes to Highlighted, not Normal.
  if (!b) _pressed = false;
  ApplyState(false);
}

void Button::SetTargetGraphic(Graphic* g) {
  if (Graphic* old = _target.get()) old->SetTint(Color::White());
  _target = g;
  ApplyState(true);
}

void Button::SetColors(const ColorBlock& c) {
  _colors = c;
  ApplyState(true);
}

Button::State Button::state() const {
  if (!_interactable) return State::Disabled;
  if (_pressed) return State::Pressed;
  if (_hovered) return State::Highlighted;
  return State::Normal;
}

Color Button::StateColor() const {
  switch (state()) {
    case State::Disabled: return _colors.disabled;
    case State::Pressed: return _colors.pressed;
    case State::Highlighted: return _colors.highlighted;
    default: return _colors.normal;
  }
}

void Button::ApplyState(bool instant) {
  Color want = StateColor();
  Graphic* g = _target.get();
  Color now = g ? g->tint() : want;
  if (instant || _colors.fadeDuration <= 0 || !isActiveAndEnabled()) {
    _from = _to = want;
    _fade = 1.0f;
    if (g) g->SetTint(want);
    return;
  }
  // A fade already heading for this colour carries on instead of starting over.
  if (want == _to) return;
  // Starting from the tint on show avoids a jump when the state changes mid-fade.
  _from = now;
  _to = want;
  _fade = 0.0f;
}

void Button::OnTick() {
  if (_fade >= 1.0f) return;
  // With a fadeDuration of 0.1, a 0.02 s frame adds 0.2, so about five such frames finish the
  // fade.
  _fade = math::Clamp01(_fade + Time::unscaledDeltaTime() / _colors.fadeDuration);
  Color c = Color::Lerp(_from, _to, _fade);
  if (Graphic* g = _target.get()) g->SetTint(c);
}

void Button::OnPointerDown(PointerEvent&) {
  if (!_interactable) return;
  _pressed = true;
  ApplyState(false);
}

void Button::OnPointerUp(PointerEvent&) {
  _pressed = false;
  ApplyState(false);
}

void Button::OnPointerClick(PointerEvent&) {
  if (!_interactable || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

void Button::OnPointerEnter(PointerEvent&) {
  _hovered = true;
  ApplyState(false);
}

void Button::OnPointerExit(PointerEvent&) {
  _hovered = false;
  ApplyState(false);
}

}  // namespace platform
