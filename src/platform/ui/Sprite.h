#pragma once
// A picture for UI images: a rectangle of a texture (a sprite sheet) with its 9-slice borders.
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/ImageData.h"
#include "platform/render/Texture.h"

namespace platform {

struct Sprite {
  TexturePtr texture;
  SpriteRect rect;  // pixels of the texture from its top-left; the borders in pixels too
  // Sprite pixels per canvas unit: sizes and slice borders on a canvas are pixels / pixelsPerUnit.
  float pixelsPerUnit = 1.0f;

  Vec2 size() const { return Vec2(rect.width, rect.height) / pixelsPerUnit; }
  // Border widths in canvas units: left, bottom, right, top.
  Vec4 border() const;
  bool hasBorder() const { return rect.borderLeft || rect.borderBottom || rect.borderRight || rect.borderTop; }
  // Texture coordinates of a point of the rectangle given as fractions (0, 0 = bottom-left of
  // the sprite, 1, 1 = top-right).
  Vec2 Uv(Vec2 fraction) const;
  // The one colour of every texel a sliced image's stretched middle shows (its own texels and the
  // neighbours filtering blends in), when they are all alike and the texture still shows what it
  // did when they were looked at: such a middle is drawn as plain colour, without a texture read
  // (and without blending where that colour and the tint are opaque). Empty otherwise.
  std::optional<Color> solidMiddle() const;
  // With a solid middle: how much of each border (left, bottom, right, top, as a share of its width
  // from the middle outward) shows that colour too, filtering included, so the plain colour reaches
  // that far along the middle's row and column.
  Vec4 solidBorderShare() const { return _middleReach; }
  // Looks at the middle's texels while the texture still holds them on the CPU (see Create).
  void FindSolidMiddle();

  // A sprite for each rectangle of a sheet (a rectangle of zero size means the whole texture).
  static std::shared_ptr<Sprite> Create(TexturePtr texture, SpriteRect rect = {}, float pixelsPerUnit = 1.0f);
  static std::vector<std::shared_ptr<Sprite>> FromSheet(TexturePtr sheet, const std::vector<SpriteRect>& rects);
  // A white rounded rectangle, 9-sliced so any size keeps `radius` canvas units of corner
  // (anti-aliased). Tint it with the image colour. One texture per radius, shared.
  static std::shared_ptr<Sprite> RoundedRect(float radius);
  // The pixels of the rounded-rectangle texture (corner radius in pixels, antialiased edge).
  static ImageData RoundedRectImage(int radiusPx);

 private:
  std::optional<Color> _middle;
  Vec4 _middleReach{0, 0, 0, 0};
  uint64_t _middleVersion = 0;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
