#include "race/Game07TowerCore.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/CylinderOccluder.h"
#include "platform/render/MeshRenderer.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

namespace {

using platform::Vec2;
using platform::Vec3;

// The wall's faces a ray from the eye can meet first: seen from outside, the near side of a round
// wall lies within 90 degrees of the camera's side (angle 0 of the wall turned to it); the rest
// is room for rounding.
constexpr float FRONT_DEGREES = 95.0f;

// How near the line through a and b passes the axis; a negative value for a point, not an edge.
float EdgeDistance(Vec2 a, Vec2 b) {
  const Vec2 e = b - a;
  const float len = glm::length(e);
  return len < 1e-6f ? -1.0f : std::fabs(a.x * e.y - a.y * e.x) / len;
}

// The occluder's shape (in the core's units) from its wall (corners round its local y axis in
// order, at the bottom and the top of the wall) and its top (a centre and a ring at the wall's
// top, on a child in the core's units, turned only round y): the wall's radius is the nearest its
// front faces come to the axis, the top's the nearest its ring's edges come.
bool ShapeOf(const platform::MeshData& wall, const platform::MeshData* top, platform::CylinderOccluder::Shape* out) {
  platform::CylinderOccluder::Shape s;
  s.foot = 1e30f;
  s.top = -1e30f;
  std::vector<Vec2> corners;
  for (const Vec3& p : wall.positions) {
    s.foot = std::min(s.foot, p.y);
    s.top = std::max(s.top, p.y);
    if (p.y < 0.0f) corners.push_back(Vec2(p.x, p.z));
    s.outerRadius = std::max(s.outerRadius, std::hypot(p.x, p.z));
  }
  if (corners.size() < 3 || !(s.top > s.foot)) return false;
  s.wallRadius = s.outerRadius;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    const float d = EdgeDistance(a, b);
    if (d < 0.0f) continue;
    auto front = [](Vec2 p) { return std::fabs(std::atan2(p.y, p.x)) * platform::RAD2DEG < FRONT_DEGREES; };
    if (front(a) || front(b)) s.wallRadius = std::min(s.wallRadius, d);
  }
  if (top) {
    std::vector<Vec2> ring;
    bool level = true;
    for (const Vec3& p : top->positions) {
      level = level && std::fabs(p.y - s.top) < 1e-5f;
      s.outerRadius = std::max(s.outerRadius, std::hypot(p.x, p.z));
      if (std::hypot(p.x, p.z) > 1e-6f) ring.push_back(Vec2(p.x, p.z));
    }
    if (level && ring.size() >= 3) {
      s.topRadius = s.outerRadius;
      for (size_t i = 0; i < ring.size(); ++i) {
        const float d = EdgeDistance(ring[i], ring[(i + 1) % ring.size()]);
        if (d >= 0.0f) s.topRadius = std::min(s.topRadius, d);
      }
    }
  }
  *out = s;
  return true;
}

// The top's renderer: on the child the wall's turning leaves still, in the core's units.
platform::MeshRenderer* TopOf(platform::Transform& core) {
  for (platform::Transform* child : core.children())
    if (child->localPosition() == Vec3(0.0f) && child->localScale() == Vec3(1.0f))
      if (auto* r = child->gameObject().GetComponent<platform::MeshRenderer>()) return r;
  return nullptr;
}

bool Drawn(const platform::MeshRenderer* r) {
  return r && r->isActiveAndEnabled() && r->mesh() && r->material() && !r->material()->transparent();
}

}  // namespace

Game07TowerCore::Game07TowerCore(Game07Manager* manager, platform::Camera* camera)
    : _manager(manager), _camera(camera) {}

void Game07TowerCore::OnCreate() {
  auto* wall = gameObject().GetComponent<platform::MeshRenderer>();
  platform::MeshRenderer* top = TopOf(transform());
  platform::CylinderOccluder::Shape shape;
  if (!wall || !wall->mesh() ||
      !ShapeOf(wall->mesh()->data(), top && top->mesh() ? &top->mesh()->data() : nullptr, &shape))
    return;
  platform::CylinderOccluder* o = gameObject().AddComponent<platform::CylinderOccluder>();
  o->SetShape(shape);
  _topRadius = shape.topRadius;
  _wallMesh = wall->mesh().get();
  _topMesh = top ? top->mesh().get() : nullptr;
  o->SetCamera(_camera.get());  // the wall is turned to it
  o->SetEnabled(false);         // until the wall is
  _occluder = o;
}

void Game07TowerCore::OnLateTick() {
  platform::CylinderOccluder* occluder = _occluder.get();
  if (occluder) occluder->SetEnabled(false);
  Game07Manager* m = _manager.get();
  if (!m || !m->trBlockBase()) return;
  const float h = static_cast<float>(m->stageFloorMax());
  const platform::Vec3 s = m->trBlockBase()->localScale();
  transform().SetLocalScale(platform::Vec3(s.x, h, s.z));
  transform().SetLocalPosition(platform::Vec3(0.0f, h * 0.5f, 0.0f));
  platform::Camera* cam = _camera.get();
  if (!cam) return;
  // The camera's angle round the axis in the tower's frame, in turns from +x toward +z (as the
  // wall's corners and its u run).
  const platform::Vec3 v = m->transform().InverseTransformPoint(cam->transform().position());
  const float turns = std::atan2(v.z, v.x) / (2.0f * platform::PI);
  const platform::Vec3 up(0.0f, 1.0f, 0.0f);
  transform().SetLocalRotation(platform::math::AngleAxis(-turns * 360.0f, up));
  if (auto* r = gameObject().GetComponent<platform::MeshRenderer>())
    if (const platform::MaterialPtr& mat = r->material())
      mat->SetMainTextureOffset(platform::Vec2(turns * mat->mainTextureScale().x, 0.0f));
  for (platform::Transform* child : transform().children())
    child->SetLocalRotation(platform::math::AngleAxis(turns * 360.0f, up));
  // It hides what it promises while its wall (and top) are drawn as they were measured.
  if (occluder) {
    auto* wall = gameObject().GetComponent<platform::MeshRenderer>();
    platform::MeshRenderer* top = TopOf(transform());
    platform::CylinderOccluder::Shape shape = occluder->shape();
    shape.topRadius = Drawn(top) && top->mesh().get() == _topMesh ? _topRadius : 0.0f;
    occluder->SetShape(shape);
    occluder->SetEnabled(Drawn(wall) && wall->mesh().get() == _wallMesh);
  }
}

}  // namespace Game07SceneGroup
