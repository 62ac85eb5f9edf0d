#pragma once
// Collects the triangles of every canvas of a frame in screen pixels (bottom-left origin), split
// into runs that share a texture and a clip rectangle. Graphics add quads in their own rectangle's
// units; the painter maps them to pixels with the element's current placement.
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/UiDraw.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// local -> pixels: origin + ax * x + ay * y.
struct UiAffine {
  Vec2 origin{0, 0}, ax{1, 0}, ay{0, 1};
  Vec2 Apply(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
};

class UiPainter {
 public:
  void Clear();
  void SetElement(const UiAffine& a) { _affine = a; }
  void SetScissor(std::optional<UiRect> s);
  const UiAffine& element() const { return _affine; }
  Vec2 ToScreen(Vec2 local) const { return _affine.Apply(local); }
  // Pixels per local unit (the larger axis) and whether the element is unrotated and unmirrored.
  float pixelsPerUnit() const;
  bool axisAligned() const;

  // Corners bl, tl, tr, br in local units, with their uvs.
  void AddQuad(const Texture* texture, const Vec2 local[4], const Vec2 uv[4], Color color);
  // An axis-aligned rectangle in local units.
  void AddRect(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
  // An axis-aligned rectangle already in pixels (for pixel-snapped glyphs).
  void AddScreenRect(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);

  // Quads as two triangles each; vertices bl, tl, tr, br per quad.
  const UiDrawList& list() const { return _list; }
  size_t quadCount() const { return _list.vertices.size() / 4; }

 private:
  void Push(const Texture* texture, const Vec2 px[4], const Vec2 uv[4], Color color);
  UiAffine _affine;
  std::optional<UiRect> _scissor;
  std::optional<PixelRect> _scissorPx;
  UiDrawList _list;
};

}  // namespace platform
