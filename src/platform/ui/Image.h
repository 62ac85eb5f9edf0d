#pragma once
// A picture on a canvas: a sprite (or plain colour without one) tinted by the colour, drawn
// stretched over the rectangle (Simple), 9-sliced (Sliced: the borders keep their size, the
// middle stretches) or cut to a fraction (Filled: horizontal or vertical).
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };

  const SpritePtr& sprite() const { return _sprite; }
  void SetSprite(SpritePtr s) { _sprite = std::move(s); }
  Type type() const { return _type; }
  void SetType(Type t) { _type = t; }
  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  // 0 = from the left (horizontal) or bottom (vertical), 1 = from the right or top.
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int o) { _fillOrigin = o; }
  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float f) { _fillAmount = math::Clamp01(f); }
  // Keeps the sprite's aspect ratio inside the rectangle (Simple and Filled).
  bool preserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool b) { _preserveAspect = b; }

  // Resizes the rectangle to the sprite's size in canvas units.
  void SetNativeSize();

  void Populate(UiPainter& painter) override;

  // A rounded rectangle panel in one call: sliced white sprite with this corner radius.
  void SetRoundedRect(float radius, Color color);

 private:
  SpritePtr _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  int _fillOrigin = 0;
  float _fillAmount = 1.0f;
  bool _preserveAspect = false;
};

// Any texture (a render target, a picture) drawn over the rectangle with a uv rectangle.
class RawImage : public Graphic {
 public:
  const TexturePtr& texture() const { return _texture; }
  void SetTexture(TexturePtr t) { _texture = std::move(t); }
  // Texture coordinates shown: x, y of the bottom-left and the size (default the whole texture).
  UiRect uvRect() const { return _uvRect; }
  void SetUvRect(UiRect r) { _uvRect = r; }
  void SetNativeSize();
  void Populate(UiPainter& painter) override;

 private:
  TexturePtr _texture;
  UiRect _uvRect{0, 0, 1, 1};
};

}  // namespace platform
