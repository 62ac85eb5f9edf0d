#pragma once
// A scroll list: the content rectangle moves inside the viewport under a drag, keeps the drag's
// velocity afterwards (inertia, slowing by decelerationRate per second) and, when elastic, springs
// back inside the viewport; when clamped it never leaves it. The wheel and, on the topmost list,
// the scroll keys move it too. Subclasses (a paged list) extend the drag handlers and call these
// first. Distances in canvas units, times in unscaled seconds.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class ScrollRect : public Component,
                   public PotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler,
                   public ScrollKeyHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content() const { return _content.get(); }
  void SetContent(RectTransform* r) { _content = r; }
  // The visible area; by default this object's own rectangle.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* r) { _viewport = r; }
  bool horizontal() const { return _horizontal; }
  void SetHorizontal(bool b) { _horizontal = b; }
  bool vertical() const { return _vertical; }
  void SetVertical(bool b) { _vertical = b; }
  MovementType movementType() const { return _movementType; }
  void SetMovementType(MovementType m) { _movementType = m; }
  // Seconds the elastic spring takes to bring the content back.
  float elasticity() const { return _elasticity; }
  void SetElasticity(float e) { _elasticity = e; }
  bool inertia() const { return _inertia; }
  void SetInertia(bool b) { _inertia = b; }
  // Fraction of the velocity left after one second of gliding (0.135: a quick stop).
  float decelerationRate() const { return _decelerationRate; }
  void SetDecelerationRate(float r) { _decelerationRate = math::Clamp01(r); }
  // Canvas units the content moves per wheel notch. A list that scrolls one way only takes the
  // wheel's other axis too: turning it down (toward the player) moves on to later items.
  float scrollSensitivity() const { return _scrollSensitivity; }
  void SetScrollSensitivity(float unitsPerNotch) { _scrollSensitivity = unitsPerNotch; }

  // Canvas units per second.
  Vec2 velocity() const { return _velocity; }
  void SetVelocity(Vec2 v) { _velocity = v; }
  // Ends the glide (the velocity becomes zero).
  void StopMovement() { _velocity = {0, 0}; }
  bool dragging() const { return _dragging; }
  // 0 at the content's left (bottom) end, 1 at its right (top) end; 0 on an axis that doesn't scroll.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);

  UiEvent<Vec2> onValueChanged;  // the normalised position, whenever the content moved

  void OnPotentialDrag(PointerEvent& e) override;
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;
  // The wheel: moves the content at once (within the edges) and ends a glide.
  void OnScroll(PointerEvent& e) override;
  // The keys, at once like the wheel: an arrow (or the d-pad) one notch along an axis that
  // scrolls; Page Up / Page Down a viewport less one notch, and Home / End to the start or the
  // end (the top or the bottom; the left or the right of a list that scrolls sideways only).
  void OnScrollKey(KeyCode key) override;

 protected:
  void OnLateTick() override;
  void OnDisabled() override;
  // Moves the content (only along the axes that scroll).
  void SetContentAnchoredPosition(Vec2 p);

 private:
  struct Bounds {
    Vec2 min, max;
  };
  Bounds ContentBounds() const;  // in the viewport's local units
  Vec2 CalculateOffset(Vec2 delta) const;
  // Moves the content by `delta` units at once, no further than its edges, and ends a glide.
  void MoveContentBy(Vec2 delta);

  Ref<RectTransform> _content, _viewport;
  bool _horizontal = true, _vertical = true;
  MovementType _movementType = MovementType::Elastic;
  float _elasticity = 0.1f;
  bool _inertia = true;
  float _decelerationRate = 0.135f;
  float _scrollSensitivity = 120.0f;
  Vec2 _velocity{0, 0};
  bool _dragging = false;
  Vec2 _pointerStart{0, 0}, _contentStart{0, 0};
  Vec2 _prevPosition{0, 0};
  bool _havePrev = false;
};

}  // namespace platform
