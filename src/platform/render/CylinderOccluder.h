#pragma once
// An upright solid cylinder that certainly hides what lies behind it. The renderer leaves out of
// a camera's frame every renderer whose bounds lie wholly in its shadow from that camera's eye:
// on a software rasteriser even pixels the depth test would throw away cost work. Opaque ones
// wholly beyond its axis from the eye (partly behind it, maybe) are drawn after the occluder's
// own renderers (those of its object and the object's children), so that the depth test throws
// away the pixels it covers before they are shaded; and those wholly under its foot (a ground it
// stands on) are drawn only round the box of pixels its wall certainly covers. It changes nothing the game reads
// (MeshRenderer::isVisible() still answers whether the renderer was in a camera's view), only
// what is drawn.
//
// The shape is round the object's local y axis, in its local units, and is trusted only while
// the object's transform keeps that axis upright with the same scale across x and z. Its owner
// promises what the object's own opaque, depth-writing surfaces cover:
// - the wall: a ray from the eye that reaches the side of the cylinder of `wallRadius`, between
//   `foot` and `top`, without having come down through the top's plane inside `outerRadius`,
//   has met a drawn surface first;
// - the top: a ray from above through the plane y = `top` inside `topRadius` meets a drawn
//   surface there (0: the top hides nothing);
// - nothing of the object lies outside `outerRadius` (a ray from above may slip in between
//   `topRadius` and `outerRadius`, so the top part of the wall is trusted only as far down as
//   such a ray cannot reach).
// The underside is never trusted (the eye must be above the foot). When the drawn surfaces suit
// only one view (a wall kept turned to a camera), SetCamera limits the occluder to that camera.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

namespace platform {

class Camera;

class CylinderOccluder : public Component {
 public:
  struct Shape {
    float wallRadius = 0, topRadius = 0, outerRadius = 0;
    float foot = 0, top = 0;
  };

  CylinderOccluder();
  ~CylinderOccluder() override;
  CylinderOccluder(const CylinderOccluder&) = delete;
  CylinderOccluder& operator=(const CylinderOccluder&) = delete;

  const Shape& shape() const { return _shape; }
  void SetShape(const Shape& s) { _shape = s; }
  // Only this camera's view is tested against it (nullptr, the default: every camera's).
  Camera* camera() const { return _camera.get(); }
  void SetCamera(Camera* camera);
  bool HoldsFor(const Camera& camera) const;

  // The shape in world units round a vertical axis at `axis` (x, z); false when the transform
  // leaves it tilted, squashed or empty.
  struct World {
    Vec2 axis{0, 0};
    Shape shape;
  };
  bool WorldShape(World* out) const;

  // One occluder's shadow from one perspective camera's eye: what is certainly hidden behind it.
  class Shadow {
   public:
    // Empty (hiding nothing) unless the occluder can hide something from this eye: the eye above
    // its foot and outside it, all of it farther than `unclipped` from the eye (beyond that, the
    // near plane clips nothing on the screen: UnclippedDistance).
    Shadow(const World& world, Vec3 eye, float unclipped);
    bool empty() const { return !_wall && !_top; }
    // True when every point of the box is behind the occluder from the eye.
    bool Hides(const Bounds& box) const;

    // A box of pixels: columns x0 <= x < x1, rows y0 <= y < y1, from the target's bottom left.
    struct Pixels {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // Of the `viewport` that `viewProj` (the eye's) draws into, the pixels that certainly show the
    // wall: every ray through them meets the wall's solid between its foot and top, on its way to
    // the upright section on the chord between the eye's level tangents to the wall (as wide on
    // the screen as the wall, and inside it). Empty unless the eye is level with
    // the wall's certain part (then such rays never come down through the top).
    Pixels WallPixels(const Mat4& viewProj, const Pixels& viewport) const;
    // True when the box lies wholly under the wall's certain foot: in WallPixels it is behind the
    // wall (a ray there meets the wall before it comes down so low).
    bool Under(const Bounds& box) const { return _wall && box.max.y < _wallFoot; }

   private:
    bool WallMeets(Vec3 p) const;  // the segment from the eye to p meets the trusted wall's solid
    bool TopMeets(Vec3 p) const;   // p is below the top and the segment passes through the top
    Vec3 _eye;
    Vec2 _axis;
    float _wallRadius = 0, _wallFoot = 0, _wallTop = 0;  // the solid the wall certainly covers
    float _topRadius = 0, _topY = 0, _below = 0;         // the top's certain disc; p under _below
    bool _wall = false, _top = false;
  };

  // How far from a perspective camera's eye a point must be for the near plane to keep it
  // wherever it is on the screen: the near plane's distance along the view's widest ray.
  static float UnclippedDistance(const Camera& camera);

  // Every live occluder, in creation order.
  static const std::vector<CylinderOccluder*>& all();

 private:
  Shape _shape;
  Ref<Camera> _camera;
  bool _forOneCamera = false;
};

}  // namespace platform
