#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle in canvas units.
//
// The anchors (fractions of the parent's rectangle) give a reference area; the element's size is
// that area's size plus sizeDelta, and its pivot sits at anchoredPosition from the point between
// the anchors that the pivot selects. With both anchors at one point, sizeDelta is just the size.
// The element's Transform keeps scale, rotation and z; RectTransform writes the transform's local
// x and y, and reads back moves made through the Transform (SetLocalPosition, SetPosition).
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class Canvas;

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return _anchorMin; }
  Vec2 anchorMax() const { return _anchorMax; }
  Vec2 pivot() const { return _pivot; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Fills the parent (anchors 0..1, no offsets).
  void Stretch();
  // Anchors and pivot at one point of the parent (0..1 each), with this size and position.
  void Place(Vec2 anchor, Vec2 size, Vec2 position = {0, 0}, Vec2 pivot = {0.5f, 0.5f});

  // The rectangle in this element's own space (origin at the pivot), canvas units.
  UiRect rect() const;
  Vec2 size() const { return rect().size(); }
  // Sets the size on one axis (0 x, 1 y) whatever the anchors are.
  void SetSizeWithCurrentAnchors(int axis, float size);

  RectTransform* parentRect() const;
  // The canvas this element belongs to (the nearest one up the hierarchy), or nullptr.
  Canvas* canvas() const;

  // Corners bottom-left, top-left, top-right, bottom-right: in world space, in screen pixels
  // (bottom-left origin) through the canvas's fit.
  void GetWorldCorners(Vec3 out[4]) const;
  void GetScreenCorners(Vec2 out[4]) const;
  // The axis-aligned box around the screen corners.
  UiRect screenRect() const;
  // Screen pixel -> this element's local space (z = 0 plane). False if the element is on no
  // canvas or its transform is degenerate.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // Writes the transform's local x, y from the layout, for this element and its children.
  void UpdateLayout();

 private:
  void SyncFromTransform() const;
  void SyncWithParent() const;  // SyncFromTransform for an element known to have a parent element
  // The layout of this element under a parent whose rectangle is `parent` (nullptr: no parent
  // element), passing its own rectangle down to its children.
  void LayoutUnder(const UiRect* parent);
  UiRect RectUnder(const UiRect* parent) const;
  void Changed();

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  mutable Vec2 _anchoredPosition{0, 0};
  Vec2 _sizeDelta{100, 100};
  mutable Vec2 _written{0, 0};               // the local x, y last written to the transform
  mutable Transform* _parentSeen = nullptr;  // the parent the cached answer of parentRect() is for
  mutable Ref<RectTransform> _parentRect;
};

}  // namespace platform
