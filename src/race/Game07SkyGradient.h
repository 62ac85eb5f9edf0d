#pragma once
// The race's sky: a vertical gradient on a quad far behind everything, under the camera. The
// tower's core hides the middle of the screen from it, yet on a software rasteriser every block
// of pixels a draw covers costs work even where the depth test throws it away. So each frame
// the sky leaves out a hole that the core certainly covers: the core's cross-section through its
// axis, square to the view (inside the solid, so every ray through it meets the core first),
// a little narrower and lower, projected onto the sky's quad. The gradient is linear in height
// across the quad, so the pieces round the hole show the same colours as the whole quad.
// Likewise the quad starts only where the ground may not cover the view: below the ground's far
// edge on the screen (the lowest rows whose rays all meet the ground's top nearer than the sky),
// the sky would only be shaded to be hidden.
#include "platform/core/Core.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace platform {
class Camera;
class MeshRenderer;
}  // namespace platform

namespace Game07SceneGroup {

class Game07SkyGradient : public platform::Component {
 public:
  // A hole in the quad's own units (x, y in [-0.5, 0.5], y up): a trapezoid from height y0 to y1
  // (y0 < y1), from l0 to r0 across at y0 and from l1 to r1 at y1.
  struct Hole {
    float y0, y1, l0, r0, l1, r1;
  };

  // The ground's top face: level at world height y, from x0 to x1 and z0 to z1.
  struct Floor {
    float y, x0, x1, z0, z1;
  };

  // The gradient from `bottom` to `top`; `core` is the tower core's object, whose mesh renderer's
  // wall (a prism round its local y axis from y = -0.5 to 0.5) the hole stays inside; `ground`
  // the ground's, a box (its top face the Floor) that its transform only moves and scales.
  Game07SkyGradient(platform::Camera* camera, platform::GameObject* core, platform::GameObject* ground,
                    platform::Color top, platform::Color bottom);

  // The quad with the gradient from height `from` up (in the quad's units, -0.5 for all of it),
  // less `hole` if given (front faces toward -z, like a plain quad).
  static platform::MeshData Mesh(platform::Color top, platform::Color bottom, const Hole* hole, float from = -0.5f);
  // The hole for a sky quad of `skyScale` (x, y) at `skyDist` before the camera, a core whose
  // wall's corners (local xz, in order round it) are `wall`; false where none is certain (a
  // rolled camera, the core behind the camera or off the quad).
  static bool FindHole(const platform::Transform& camera, const platform::Transform& core,
                       const std::vector<platform::Vec2>& wall, float skyDist, platform::Vec2 skyScale, Hole* out);
  // The height in the sky quad's units (over -0.5) below which `floor` certainly covers every
  // pixel of `camera`'s view of a sky quad of `skyScale` at `skyDist` before it, nearer than the
  // sky; false where it covers no row for certain (a rolled camera, the floor out of view).
  static bool FindCover(const platform::Camera& camera, const Floor& floor, float skyDist, platform::Vec2 skyScale,
                        float* out);

 protected:
  void OnStart() override;
  void OnLateTick() override;

 private:
  platform::Ref<platform::Camera> _camera;
  platform::Ref<platform::GameObject> _core;
  platform::Ref<platform::GameObject> _ground;
  platform::Color _top, _bottom;
  platform::MeshPtr _whole;  // the quad without a hole
  std::vector<platform::Vec2> _wall;
  bool _holed = false;
  Hole _hole{};         // the last one cut
  float _from = -0.5f;  // and the last quad's foot
};

}  // namespace Game07SceneGroup
