#include "platform/render/CylinderOccluder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace platform {
namespace {

std::vector<CylinderOccluder*>& Registry() {
  static std::vector<CylinderOccluder*> r;
  return r;
}

// How far inside its promises the shadow stays, as a share of the outer radius: wider than any
// rounding, so nothing on the edge of the shadow ties with the occluder's surface.
constexpr float MARGIN_SHARE = 0.005f;
// How far out of upright or round (as a share of the scale) a transform may be and still be trusted.
constexpr float SHAPE_TOLERANCE = 1e-4f;

float Horizontal(Vec3 v, Vec2 axis) { return std::hypot(v.x - axis.x, v.z - axis.y); }

}  // namespace

CylinderOccluder::CylinderOccluder() { Registry().push_back(this); }
CylinderOccluder::~CylinderOccluder() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
const std::vector<CylinderOccluder*>& CylinderOccluder::all() { return Registry(); }

void CylinderOccluder::SetCamera(Camera* camera) {
  _camera = camera;
  _forOneCamera = camera != nullptr;
}

bool CylinderOccluder::HoldsFor(const Camera& camera) const {
  // Made for one camera that has gone: it holds for none.
  return !_forOneCamera || _camera.get() == &camera;
}

float CylinderOccluder::UnclippedDistance(const Camera& camera) {
  const float up = std::tan(camera.fieldOfView() * DEG2RAD * 0.5f), across = up * camera.aspect();
  return camera.nearClipPlane() * std::sqrt(1.0f + up * up + across * across);
}

bool CylinderOccluder::WorldShape(World* out) const {
  const Transform& t = transform();
  const Vec3 o = t.TransformPoint(Vec3(0.0f));
  const Vec3 ex = t.TransformPoint(Vec3(1, 0, 0)) - o, ey = t.TransformPoint(Vec3(0, 1, 0)) - o,
             ez = t.TransformPoint(Vec3(0, 0, 1)) - o;
  const float sx = glm::length(ex), sz = glm::length(ez), sy = std::fabs(ey.y);
  if (sx < 1e-6f || sy < 1e-6f) return false;
  const float tol = SHAPE_TOLERANCE * std::max(sx, sy);
  // Upright (y stays vertical, x and z horizontal), as wide along x as along z, x square to z.
  if (std::fabs(ey.x) > tol || std::fabs(ey.z) > tol || std::fabs(ex.y) > tol || std::fabs(ez.y) > tol ||
      std::fabs(sx - sz) > tol || std::fabs(glm::dot(ex, ez)) > tol * sx)
    return false;
  const Shape& s = _shape;
  World w;
  w.axis = Vec2(o.x, o.z);
  w.shape.outerRadius = s.outerRadius * sx;
  w.shape.wallRadius = std::min(s.wallRadius, s.outerRadius) * sx;
  w.shape.topRadius = std::min(s.topRadius, s.outerRadius) * sx;
  // Turned upside down, the top is at the object's foot and the promises no longer fit.
  if (ey.y < 0) return false;
  w.shape.foot = o.y + ey.y * s.foot;
  w.shape.top = o.y + ey.y * s.top;
  if (!(w.shape.top > w.shape.foot) || !(w.shape.outerRadius > 0)) return false;
  *out = w;
  return true;
}

CylinderOccluder::Shadow::Shadow(const World& world, Vec3 eye, float unclipped) : _eye(eye), _axis(world.axis) {
  const Shape& s = world.shape;
  const float ro = s.outerRadius, y0 = s.foot, y1 = s.top;
  const float m = MARGIN_SHARE * ro;
  const float d = Horizontal(eye, _axis);
  // From below the foot rays come in through the undrawn underside; from inside (or on) the
  // wall, it hides nothing certain.
  if (eye.y <= y0 + m || (eye.y < y1 + m && d <= ro + m)) return;
  // Nothing of it so near the eye that the near plane clips it anywhere on the screen.
  const float gapAcross = std::max(0.0f, d - ro), gapUp = std::max({0.0f, eye.y - y1, y0 - eye.y});
  if (std::hypot(gapAcross, gapUp) <= unclipped + m) return;

  // The wall's solid: every ray into it has met a drawn surface first. Seen from above, a ray
  // may come down through the top's plane between the top's certain disc and the outer radius
  // and reach the wall from inside; from outside the outer radius such a ray falls by at most
  // its slope times the way across (at most outer + wall radius) before it gets there.
  _wallRadius = s.wallRadius - m;
  _wallFoot = y0 + m;
  if (eye.y <= y1) {
    _wallTop = y1 - m;
  } else if (d <= s.topRadius) {
    // Above the top's certain disc: every ray down into the wall's solid comes through that disc.
    _wallRadius = std::min(s.wallRadius, s.topRadius) - m;
    _wallTop = y1 - m;
  } else if (d > ro + m) {
    _wallTop = y1 - (ro + s.wallRadius) * (eye.y - y1) / (d - ro) - m;
  } else {
    _wallTop = _wallFoot;  // above the rim: nothing of the wall is certain
  }
  _wall = _wallRadius > 0 && _wallTop > _wallFoot;
  // The top, from above: rays down through its certain disc to points below it.
  if (eye.y > y1 + m && s.topRadius > 2 * m) {
    _top = true;
    _topRadius = s.topRadius - m;
    _topY = y1;
    _below = y1 - m;
  }
}

bool CylinderOccluder::Shadow::WallMeets(Vec3 p) const {
  // The segment eye + t (p - eye), t in [0, 1]: the part between the wall solid's foot and top...
  const Vec3 dir = p - _eye;
  float lo = 0.0f, hi = 1.0f;
  if (std::fabs(dir.y) < 1e-12f) {
    if (_eye.y < _wallFoot || _eye.y > _wallTop) return false;
  } else {
    float a = (_wallFoot - _eye.y) / dir.y, b = (_wallTop - _eye.y) / dir.y;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  }
  if (lo > hi) return false;
  // ... and the part within the wall's radius of the axis.
  const float ex = _eye.x - _axis.x, ez = _eye.z - _axis.y;
  const float qa = dir.x * dir.x + dir.z * dir.z, qb = 2.0f * (ex * dir.x + ez * dir.z),
              qc = ex * ex + ez * ez - _wallRadius * _wallRadius;
  if (qa < 1e-12f) return qc <= 0.0f;
  const float disc = qb * qb - 4.0f * qa * qc;
  if (disc < 0.0f) return false;
  const float root = std::sqrt(disc);
  const float t0 = (-qb - root) / (2.0f * qa), t1 = (-qb + root) / (2.0f * qa);
  return std::max(lo, t0) <= std::min(hi, t1);
}

bool CylinderOccluder::Shadow::TopMeets(Vec3 p) const {
  if (p.y >= _below) return false;
  const float t = (_eye.y - _topY) / (_eye.y - p.y);
  const Vec3 q = _eye + (p - _eye) * t;
  return Horizontal(q, _axis) <= _topRadius;
}

bool CylinderOccluder::Shadow::Hides(const Bounds& box) const {
  // What is behind a convex solid from a point is convex itself: the box is in it when all its
  // corners are.
  auto all = [&](bool (Shadow::*meets)(Vec3) const) {
    for (int i = 0; i < 8; ++i) {
      const Vec3 p(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z);
      if (!(this->*meets)(p)) return false;
    }
    return true;
  };
  return (_wall && all(&Shadow::WallMeets)) || (_top && all(&Shadow::TopMeets));
}

CylinderOccluder::Shadow::Pixels CylinderOccluder::Shadow::WallPixels(const Mat4& viewProj,
                                                                      const Pixels& viewport) const {
  Pixels none;
  // Level with the wall's certain part, a ray from the eye to a point of the wall's solid stays
  // between its foot and top, so it has come in through the wall.
  if (!_wall || _eye.y < _wallFoot || _eye.y > _wallTop) return none;
  Vec2 away = _axis - Vec2(_eye.x, _eye.z);
  const float d = glm::length(away);
  if (d <= _wallRadius) return none;
  away /= d;
  // The chord between the points where the eye's level tangents touch the wall: as wide on the
  // screen as the wall itself, and inside its solid.
  const Vec2 mid = _axis - away * (_wallRadius * _wallRadius / d);
  const Vec2 across = Vec2(-away.y, away.x) * (_wallRadius * std::sqrt(1.0f - (_wallRadius / d) * (_wallRadius / d)));
  // The upright section on that chord: its corners at height y on the screen (normalised device
  // coordinates, held to twice the screen's reach so that the pixels below stay in range); false
  // unless both lie in the view's depth, between the near and far planes (the wall before them
  // then is too).
  auto corners = [&](float y, Vec2 out[2]) {
    for (int side = 0; side < 2; ++side) {
      const Vec2 p = mid + (side ? across : -across);
      const Vec4 clip = viewProj * Vec4(p.x, y, p.y, 1.0f);
      if (!(clip.w > 0.0f && clip.z >= -clip.w && clip.z <= clip.w)) return false;
      out[side] = glm::clamp(Vec2(clip) / clip.w, Vec2(-2.0f), Vec2(2.0f));
    }
    return true;
  };
  // Its ends: the foot and the top, or where a tall wall's leave the view's depth, nearer the
  // eye's height; and where they lie past the screen's edge, just past it (farther off, the
  // section only narrows on the screen).
  Vec2 c[2][2];  // [foot, top][one side, the other]
  for (int end = 0; end < 2; ++end) {
    float y = end ? _wallTop : _wallFoot;
    for (int tries = 0; !corners(y, c[end]); y = _eye.y + (y - _eye.y) * 0.5f)
      if (++tries == 24) return none;
    auto past = [end](const Vec2 p[2]) {
      return end ? p[0].y >= 1.0f && p[1].y >= 1.0f : p[0].y <= -1.0f && p[1].y <= -1.0f;
    };
    if (!past(c[end])) continue;
    float nearer = _eye.y, farther = y;
    for (int i = 0; i < 20; ++i) {
      const float mid = 0.5f * (nearer + farther);
      Vec2 m[2];
      if (corners(mid, m) && past(m)) {
        farther = mid;
        c[end][0] = m[0];
        c[end][1] = m[1];
      } else {
        nearer = mid;
      }
    }
  }
  // Left and right sides as seen, foot under top on each (else the view is rolled too far).
  const int l = c[0][0].x > c[0][1].x ? 1 : 0, r = 1 - l;
  const Vec2 lf = c[0][l], lt = c[1][l], rf = c[0][r], rt = c[1][r];
  if (!(lf.x < rf.x && lt.x < rt.x && lf.y < lt.y && rf.y < rt.y)) return none;
  // The projected section is a convex quadrilateral; this box lies inside it: every row
  // from the higher foot to the lower top meets both sides, between the inner ends of each.
  const float x0 = std::max(lf.x, lt.x), x1 = std::min(rf.x, rt.x);
  const float y0 = std::max(lf.y, rf.y), y1 = std::min(lt.y, rt.y);
  // The pixels whose centres lie in it, less one all round for the rasteriser's rounding.
  auto first = [](float ndc, int from, int size) {
    return from + static_cast<int>(std::ceil((ndc + 1.0f) * 0.5f * static_cast<float>(size) - 0.5f)) + 1;
  };
  auto last = [](float ndc, int from, int size) {
    return from + static_cast<int>(std::floor((ndc + 1.0f) * 0.5f * static_cast<float>(size) - 0.5f)) - 1;
  };
  const int w = viewport.x1 - viewport.x0, h = viewport.y1 - viewport.y0;
  Pixels out;
  out.x0 = std::max(viewport.x0, first(x0, viewport.x0, w));
  out.x1 = std::min(viewport.x1, last(x1, viewport.x0, w) + 1);
  out.y0 = std::max(viewport.y0, first(y0, viewport.y0, h));
  out.y1 = std::min(viewport.y1, last(y1, viewport.y0, h) + 1);
  return out.empty() ? none : out;
}

}  // namespace platform
