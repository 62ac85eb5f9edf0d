#pragma once
// A button: tints its target graphic for the normal, highlighted (pointer over it), pressed and
// disabled states and calls its click handlers on a click while interactable.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace platform {

struct ColorBlock {
  Color normal = Color::White();
  Color highlighted = Color(0.96f, 0.96f, 0.96f, 1.0f);
  Color pressed = Color(0.78f, 0.78f, 0.78f, 1.0f);
  Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float fadeDuration = 0.1f;  // unscaled seconds to cross-fade between two tints
};

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable() const { return _interactable; }
  void SetInteractable(bool b);
  // The graphic the tint goes to; by default the first graphic on the button's own object.
  Graphic* targetGraphic() const { return _target.get(); }
  void SetTargetGraphic(Graphic* g);
  const ColorBlock& colors() const { return _colors; }
  void SetColors(const ColorBlock& c);
  State state() const;

  // Called on each click while interactable (and by code that clicks it, e.g. the back key).
  UiEvent<> onClick;

  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnPointerClick(PointerEvent& e) override;
  void OnPointerEnter(PointerEvent& e) override;
  void OnPointerExit(PointerEvent& e) override;

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnTick() override;

 private:
  Color StateColor() const;
  void ApplyState(bool instant);

  Ref<Graphic> _target;
  ColorBlock _colors;
  bool _interactable = true;
  bool _pressed = false;
  bool _hovered = false;
  Color _from = Color::White(), _to = Color::White();
  float _fade = 1.0f;  // 0..1 through the cross-fade
};

}  // namespace platform
