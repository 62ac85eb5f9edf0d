#include "race/Game07SkyGradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace Game07SceneGroup {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

namespace {

// How far inside the core's outline the hole stays: a share of its width across, and units off
// its top and foot (a pixel on the outline must never show the clear colour).
constexpr float HOLE_WIDTH_SHARE = 0.97f;
constexpr float HOLE_END_INSET = 0.05f;
// Nearer than this before the camera, the core is not projected (the hole is cut there).
constexpr float HOLE_NEAREST = 0.5f;
// A camera whose right is tilted more than this (sine) out of level gets no hole.
constexpr float LEVEL_SINE = 1e-3f;
// The ground is trusted to cover the sky where it is at most this share of the sky's distance
// ahead (the depth test must keep the ground), and at least this many near planes ahead (not
// clipped away). The quad starts this many pixels below the rows it certainly covers.
constexpr float COVER_FARTHEST = 0.95f;
constexpr float COVER_NEAREST = 2.0f;
constexpr float COVER_PIXELS = 1.0f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// From the origin along `d`, how many d's to the polygon's edge (0 if it is not met).
float ToEdge(const std::vector<Vec2>& poly, Vec2 d) {
  float best = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], e = poly[(i + 1) % poly.size()] - a;
    const float denom = Cross(d, e);
    if (std::fabs(denom) < 1e-12f) continue;
    const float t = Cross(a, e) / denom, s = Cross(a, d) / denom;
    if (t > 0.0f && s >= 0.0f && s <= 1.0f && (best == 0.0f || t < best)) best = t;
  }
  return best;
}

// Of a convex polygon, the part where side * (p.z - z) >= 0.
std::vector<Vec3> Clip(const std::vector<Vec3>& in, float z, float side) {
  std::vector<Vec3> out;
  for (size_t i = 0; i < in.size(); ++i) {
    const Vec3 a = in[i], b = in[(i + 1) % in.size()];
    const float da = side * (a.z - z), db = side * (b.z - z);
    if (da >= 0.0f) out.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

// Where the upright line at x crosses a convex polygon: from *lo to *hi (false if it misses).
bool Span(const std::vector<Vec2>& poly, float x, float* lo, float* hi) {
  *lo = 1e30f;
  *hi = -1e30f;
  auto add = [&](float y) {
    *lo = std::min(*lo, y);
    *hi = std::max(*hi, y);
  };
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    if ((a.x - x) * (b.x - x) > 0.0f) continue;
    if (a.x == b.x) {
      add(a.y);
      add(b.y);
    } else {
      add(a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x)));
    }
  }
  return *hi >= *lo;
}

// The ground's top face, from its object (a box its transform only moves and scales).
bool FloorOf(const platform::GameObject* ground, Game07SkyGradient::Floor* out) {
  if (!ground || !ground->activeInHierarchy()) return false;
  const auto* r = ground->GetComponent<platform::MeshRenderer>();
  if (!r || !r->isActiveAndEnabled() || !r->mesh() || !r->material() || r->material()->transparent()) return false;
  const platform::Quat q = ground->transform().rotation();
  if (std::fabs(q.x) + std::fabs(q.y) + std::fabs(q.z) > 1e-6f) return false;
  const platform::Bounds b = r->worldBounds();
  *out = Game07SkyGradient::Floor{b.max.y, b.min.x, b.max.x, b.min.z, b.max.z};
  return true;
}

}  // namespace

Game07SkyGradient::Game07SkyGradient(platform::Camera* camera, platform::GameObject* core, platform::GameObject* ground,
                                     Color top, Color bottom)
    : _camera(camera), _core(core), _ground(ground), _top(top), _bottom(bottom) {}

platform::MeshData Game07SkyGradient::Mesh(Color top, Color bottom, const Hole* hole, float from) {
  platform::MeshData m;
  auto vertex = [&](float x, float y) {
    m.positions.push_back(Vec3(x, y, 0.0f));
    m.normals.push_back(Vec3(0.0f, 0.0f, -1.0f));
    m.uvs.push_back(Vec2(x + 0.5f, y + 0.5f));
    m.colors.push_back(y >= 0.5f ? top : (y <= -0.5f ? bottom : Color::Lerp(bottom, top, y + 0.5f)));
    return static_cast<uint32_t>(m.positions.size() - 1);
  };
  // Clockwise as the camera sees it (from -z, x right, y up).
  auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    const bool clockwise = Cross(Vec2(pb - pa), Vec2(pc - pa)) <= 0.0f;
    for (uint32_t k : {a, clockwise ? b : c, clockwise ? c : b}) m.indices.push_back(k);
  };
  from = std::clamp(from, -0.5f, 0.49f);
  const uint32_t bl = vertex(-0.5f, from), br = vertex(0.5f, from);
  const uint32_t tl = vertex(-0.5f, 0.5f), tr = vertex(0.5f, 0.5f);
  if (!hole || hole->y1 <= from) {
    triangle(bl, tl, tr);
    triangle(bl, tr, br);
    return m;
  }
  // The hole from the quad's foot up.
  Hole h = *hole;
  if (h.y0 < from) {
    const float t = (from - h.y0) / (h.y1 - h.y0);
    h = Hole{from, h.y1, h.l0 + (h.l1 - h.l0) * t, h.r0 + (h.r1 - h.r0) * t, h.l1, h.r1};
  }
  // Round the hole: a band below and one above it, as wide as the quad, and a piece either side.
  // Every edge two pieces share has the same two ends in both, so no pixel falls between them.
  const uint32_t sbl = vertex(-0.5f, h.y0), sbr = vertex(0.5f, h.y0);
  const uint32_t stl = vertex(-0.5f, h.y1), str = vertex(0.5f, h.y1);
  const uint32_t hbl = vertex(h.l0, h.y0), hbr = vertex(h.r0, h.y0);
  const uint32_t htl = vertex(h.l1, h.y1), htr = vertex(h.r1, h.y1);
  if (h.y0 > from)
    for (auto [a, b, c] : {std::array<uint32_t, 3>{bl, br, hbr}, {bl, hbr, hbl}, {bl, hbl, sbl}, {br, sbr, hbr}})
      triangle(a, b, c);
  for (auto [a, b, c] : {std::array<uint32_t, 3>{tl, tr, htr},
                         {tl, htr, htl},
                         {tl, htl, stl},
                         {tr, str, htr},
                         {sbl, hbl, htl},
                         {sbl, htl, stl},
                         {hbr, sbr, str},
                         {hbr, str, htr}})
    triangle(a, b, c);
  return m;
}

bool Game07SkyGradient::FindHole(const platform::Transform& camera, const platform::Transform& core,
                                 const std::vector<Vec2>& wall, float skyDist, Vec2 skyScale, Hole* out) {
  const Vec3 right = camera.right();
  if (std::fabs(right.y) > LEVEL_SINE || wall.size() < 3 || skyDist <= 0.0f) return false;
  // Half the core's width across the view, through its axis, in world units: along the camera's
  // right both ways from the axis to the wall, the nearer.
  const Vec3 scale = core.lossyScale();
  if (std::fabs(scale.x) < 1e-4f || std::fabs(scale.z) < 1e-4f) return false;
  const Vec3 q = glm::inverse(core.rotation()) * glm::normalize(Vec3(right.x, 0.0f, right.z));
  const Vec2 d(q.x / scale.x, q.z / scale.z);
  const float reach = std::min(ToEdge(wall, d), ToEdge(wall, -d));
  const float w = reach * std::hypot(q.x, q.z) * HOLE_WIDTH_SHARE;
  if (w <= 0.0f) return false;
  // The axis from just above the core's foot to just under its top, before the camera. The
  // camera is level, so its right is its own x and the cross-section's corners are c +- (w, 0, 0).
  const Vec3 foot = core.TransformPoint(Vec3(0.0f, -0.5f, 0.0f));
  Vec3 head = core.TransformPoint(Vec3(0.0f, 0.5f, 0.0f));
  // From above, a ray may come down through the top's plane where neither the top nor the wall
  // meets it (between the top's polygon and the wall's, or round an undrawn top) and go on inside
  // the open wall: within the core's outer radius, so it falls by at most its slope times twice
  // that before it passes the axis. The hole stays below where such a ray can reach.
  const Vec3 eye = camera.position();
  if (eye.y > head.y) {
    float outer = 0.0f;
    for (Vec2 c : wall) outer = std::max(outer, std::hypot(c.x * scale.x, c.y * scale.z));
    const float across = std::hypot(eye.x - head.x, eye.z - head.z) - outer;
    if (across <= 0.0f) return false;
    head.y -= 2.0f * outer * (eye.y - head.y) / across;
  }
  if (head.y - foot.y <= 2.0f * HOLE_END_INSET) return false;
  Vec3 c0 = camera.InverseTransformPoint(foot + Vec3(0.0f, HOLE_END_INSET, 0.0f));
  Vec3 c1 = camera.InverseTransformPoint(head - Vec3(0.0f, HOLE_END_INSET, 0.0f));
  if (c0.z < HOLE_NEAREST && c1.z < HOLE_NEAREST) return false;
  if (c0.z < HOLE_NEAREST) c0 = c1 + (c0 - c1) * ((c1.z - HOLE_NEAREST) / (c1.z - c0.z));
  if (c1.z < HOLE_NEAREST) c1 = c0 + (c1 - c0) * ((c0.z - HOLE_NEAREST) / (c0.z - c1.z));
  // Onto the quad, in its units: an edge of the cross-section stays a straight line.
  struct Row {
    float y, l, r;
  };
  auto project = [&](Vec3 c) {
    const float k = skyDist / c.z;
    return Row{c.y * k / skyScale.y, (c.x - w) * k / skyScale.x, (c.x + w) * k / skyScale.x};
  };
  Row a = project(c0), b = project(c1);
  if (a.y > b.y) std::swap(a, b);
  if (b.y - a.y < 1e-6f || b.y <= -0.5f || a.y >= 0.5f) return false;
  auto at = [&](float y) {
    const float t = (y - a.y) / (b.y - a.y);
    return Row{y, a.l + (b.l - a.l) * t, a.r + (b.r - a.r) * t};
  };
  if (a.y < -0.5f) a = at(-0.5f);
  if (b.y > 0.5f) b = at(0.5f);
  // Held inside the quad across: the held edges lie inside the trapezoid (a clamp is convex).
  for (Row* row : {&a, &b}) {
    row->l = std::clamp(row->l, -0.5f, 0.5f);
    row->r = std::clamp(row->r, -0.5f, 0.5f);
    if (row->r <= row->l) return false;
  }
  *out = Hole{a.y, b.y, a.l, a.r, b.l, b.r};
  return true;
}

bool Game07SkyGradient::FindCover(const platform::Camera& camera, const Floor& floor, float skyDist, Vec2 skyScale,
                                  float* out) {
  const platform::Transform& view = camera.transform();
  const Vec3 eye = view.position();
  if (camera.orthographic() || std::fabs(view.right().y) > LEVEL_SINE || skyDist <= 0.0f || eye.y <= floor.y ||
      camera.pixelHeight() <= 0 || std::fabs(view.lossyScale().x - 1.0f) > 1e-4f ||
      std::fabs(view.lossyScale().y - 1.0f) > 1e-4f || std::fabs(view.lossyScale().z - 1.0f) > 1e-4f)
    return false;
  // The face in the camera's space (x right, y up, z ahead), between the nearest and the farthest
  // it is trusted, pictured on the sky's quad: a convex polygon, in the quad's units.
  const platform::Quat toView = glm::inverse(view.rotation());
  std::vector<Vec3> face;
  for (Vec2 c :
       {Vec2(floor.x0, floor.z0), Vec2(floor.x1, floor.z0), Vec2(floor.x1, floor.z1), Vec2(floor.x0, floor.z1)})
    face.push_back(toView * (Vec3(c.x, floor.y, c.y) - eye));
  face = Clip(Clip(face, COVER_NEAREST * camera.nearClipPlane(), 1.0f), COVER_FARTHEST * skyDist, -1.0f);
  if (face.size() < 3) return false;
  std::vector<Vec2> picture;
  for (const Vec3& p : face) picture.push_back(Vec2(p.x / skyScale.x, p.y / skyScale.y) * (skyDist / p.z));
  // The view's sides and foot on the quad, a pixel out; the rows from the foot up to the cover
  // are certain where both sides' columns are (the polygon is convex).
  const float halfH = skyDist * std::tan(camera.fieldOfView() * 0.5f * platform::DEG2RAD);
  const float halfW = halfH * camera.aspect() / skyScale.x;
  const float pixel = 2.0f * halfH / skyScale.y / static_cast<float>(camera.pixelHeight()) * COVER_PIXELS;
  const float foot = -halfH / skyScale.y - pixel;
  float cover = 1e30f;
  for (float x : {-halfW - pixel, halfW + pixel}) {
    float lo = 0.0f, hi = 0.0f;
    if (!Span(picture, x, &lo, &hi) || lo > foot) return false;
    cover = std::min(cover, hi - pixel);
  }
  if (cover <= foot || cover <= -0.5f) return false;
  *out = cover;
  return true;
}

void Game07SkyGradient::OnStart() {
  if (auto* r = gameObject().GetComponent<platform::MeshRenderer>()) _whole = r->mesh();
  platform::GameObject* core = _core.get();
  if (!core) return;
  if (auto* r = core->GetComponent<platform::MeshRenderer>())
    if (r->mesh())
      for (const Vec3& p : r->mesh()->data().positions)
        if (p.y < 0.0f) _wall.push_back(Vec2(p.x, p.z));
}

void Game07SkyGradient::OnLateTick() {
  auto* renderer = gameObject().GetComponent<platform::MeshRenderer>();
  platform::Camera* cam = _camera.get();
  platform::GameObject* core = _core.get();
  if (!renderer) return;
  Hole hole{};
  const platform::Transform& sky = transform();
  const float dist = sky.localPosition().z;
  const Vec2 scale(sky.localScale().x, sky.localScale().y);
  const bool found = cam && core && core->activeInHierarchy() && core->GetComponent<platform::MeshRenderer>() &&
                     core->GetComponent<platform::MeshRenderer>()->enabled() &&
                     FindHole(cam->transform(), core->transform(), _wall, dist, scale, &hole);
  Floor floor{};
  float from = -0.5f;
  if (!cam || !FloorOf(_ground.get(), &floor) || !FindCover(*cam, floor, dist, scale, &from)) from = -0.5f;
  // A still view keeps its mesh: an unchanged frame is not drawn again.
  const bool cut = found || from > -0.5f;
  const bool same = cut && _holed == found && _from == from && (!found || std::memcmp(&hole, &_hole, sizeof hole) == 0);
  if (cut && !same)
    renderer->SetMesh(platform::Mesh::Create(Mesh(_top, _bottom, found ? &hole : nullptr, from)));
  else if (!cut && (_holed || _from > -0.5f) && _whole)
    renderer->SetMesh(_whole);
  _holed = found;
  _hole = hole;
  _from = from;
}

}  // namespace Game07SceneGroup
