#pragma once
// Base of everything a canvas draws (images, raw images, text labels). A graphic draws inside its
// object's RectTransform and, when it is a raycast target, catches the pointer there.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  // A multiplier kept apart from the colour, so that a button's tint and the game's own colour
  // changes don't overwrite each other.
  Color tint() const { return _tint; }
  void SetTint(Color c) { _tint = c; }
  Color drawColor() const { return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a}; }
  // Whether the event system's raycast sees this graphic (even when fully transparent).
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool b) { _raycastTarget = b; }

  RectTransform* rectTransform() const;

  // Adds this graphic's quads; the painter is set to this element's placement.
  virtual void Populate(UiPainter& painter) = 0;
  // Whether a local point (this rectangle's units) hits the graphic.
  virtual bool HitLocal(Vec2 local) const;

 private:
  Color _color = Color::White();
  Color _tint = Color::White();
  bool _raycastTarget = true;
};

// A rectangle that clips the graphics below it (drawing and pointer hits), e.g. a scroll
// list's viewport. Rotated masks clip to their screen bounding box.
class RectMask : public Component {};

}  // namespace platform
