// The 27 ball skins: each a model of radius 0.25 about its centre, recognisable by its name.
#include <algorithm>
#include <cmath>

#include "Generator.h"
#include "content/AssetCatalogue.h"

namespace gen {
namespace {

// Builds the meshes, textures and materials of the ball skins, and MakeBallSkins returns them in
// catalogue order. A maker starts from Model, which sets path and name from the index, then adds
// textures under a TexPath key and pushes parts that refer to the same key. Round shapes come from
// SphereMesh or Lathe, patterns are painted by functions of (u, v), and hard-edged shapes are
// built vertex by vertex. Meshes are reshaped first and given normals afterwards. MakeBallSkins
// finally shrinks whatever reaches past R, so a maker may overshoot slightly.
constexpr float R = 0.25f;
using platform::MaterialData;


// The point of the unit sphere at texture coordinates (u, v) of a sphere built by SphereMesh.
Vec3 SpherePoint(float u, float v) {
  // Here v = 0 gives theta = PI and y = 1, the top pole, v = 0.5 is the equator and v = 1 the
  // bottom. Patterns below rely on v growing downwards.
  float phi = u * 2 * PI, theta = (1.0f - v) * PI;
  return Vec3(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
}

// Builds a sphere from nu by nv patches; `shape`, if given, receives the unit direction and
// returns a factor on the radius there. The result is centred on the origin.
MeshData SphereMesh(float radius, int nu = 22, int nv = 12, const std::function<float(Vec3)>& shape = nullptr) {
  MeshData m;
  auto pos = [&](float u, float v) {
    // The surface parameter runs from bottom to top while SpherePoint's v runs from top to bottom,
    // hence the flip.
    Vec3 d = SpherePoint(u, 1.0f - v);
    return d * radius * (shape ? shape(d) : 1.0f);
  };
  // The position serves as the outward direction too, which works because the sphere surrounds the
  // origin.
  AddSurface(m, nu, nv, pos, pos);
  SmoothNormals(m);
  return m;
}

// `idx` must be a valid index into SKIN_MODEL_NAMES, as nothing checks it here. It decides the
// skin's identity, so it has to match the slot the model takes in MakeBallSkins.
GeneratedModel Model(int idx) {
  GeneratedModel g;
  g.path = std::string(catalogue::SKIN_MODEL_CMN_PATH) + catalogue::SKIN_MODEL_NAMES[idx];
  g.model.name = catalogue::SKIN_MODEL_NAMES[idx];
  return g;
}

// The returned string is both the key in `textures` and the reference held by the part, so build
// it once and use it for both. The suffix separates a texture that covers just one part of the
// model.
std::string TexPath(const GeneratedModel& g, const std::string& suffix = "") {
  return "Prefab/Game07/Tex/" + g.model.name + suffix;
}

// A sphere ball whose look is all in its texture.
GeneratedModel PatternBall(int idx, float gloss, const std::function<Color(float u, float v)>& pattern) {
  GeneratedModel g = Model(idx);
  std::string tex = TexPath(g);
  g.textures[tex] = PaintTexture(256, 128, 3, pattern);
  g.model.parts.push_back(Part(SphereMesh(R), "Skin", Color::White(), gloss, tex));
  return g;
}

// Angular distance (radians) from a texture point to the nearest of `centres` on the unit sphere.
float NearestAngle(float u, float v, const std::vector<Vec3>& centres) {
  Vec3 p = SpherePoint(u, v);
  // Any value above PI will do as a start, since no angle on the sphere is larger. An empty list
  // therefore returns 10. The clamp below keeps rounding from pushing the dot product past 1,
  // where acos gives NaN.
  float best = 10;
  for (Vec3 c : centres) best = std::min(best, std::acos(std::clamp(glm::dot(p, c), -1.0f, 1.0f)));
  return best;
}

// Spreads n points almost evenly over the unit sphere by stepping the golden angle while y falls
// in equal steps. The half-step offset keeps points off the poles: for n = 18 the first y is 1 -
// 1/18, about 0.944, and the last is its negative.
std::vector<Vec3> Fibonacci(int n) {
  std::vector<Vec3> out;
  for (int i = 0; i < n; ++i) {
    float y = 1 - 2 * (i + 0.5f) / n, r = std::sqrt(1 - y * y), a = i * 2.39996323f;
    out.push_back(Vec3(r * std::cos(a), y, r * std::sin(a)));
  }
  return out;
}

GeneratedModel Rugby(int idx) {
  GeneratedModel g = Model(idx);
  std::string tex = TexPath(g);
  Color leather = Hex(0xA0522D), white = Hex(0xFFFFFF);
  g.textures[tex] = PaintTexture(256, 128, 3, [&](float u, float v) {
    // Poles lie at the two ends; u = 0.5 is the top, where the lace runs.
    float band = std::min(Smooth(0.012f, 0.004f, std::fabs(v - 0.16f)), 1.0f) +
                 std::min(Smooth(0.012f, 0.004f, std::fabs(v - 0.84f)), 1.0f);
    float lace = (std::fabs(u - 0.5f) < 0.012f && v > 0.36f && v < 0.64f) ? 1.0f : 0.0f;
    float stitch =
        (std::fabs(u - 0.5f) < 0.035f && std::fmod(v * 40.0f, 1.0f) < 0.35f && v > 0.38f && v < 0.62f) ? 1.0f : 0.0f;
    // The fmod term measures the distance to the nearest multiple of 0.25 in u, giving four
    // lengthwise seams. At u = 0.25 it is |0.5 - 0.5| = 0. Dividing by 4 brings the distance back
    // to units of u.
    float seam = Smooth(0.006f, 0.002f, std::fabs(std::fmod(u * 4.0f + 0.5f, 1.0f) - 0.5f) / 4.0f);
    Color c = Mix(leather, Hex(0x6B3318), seam * 0.8f);
    return Mix(c, white, std::min(1.0f, band + lace + stitch));
  });
  MeshData m = SphereMesh(1.0f, 24, 14);
  // The poles at y = ±1 land at x = ±R. The minus sign brings u = 0.5, where the unit sphere has x
  // = -1, to the top, under the lace. The map is a turn plus scaling, not a mirror, so the
  // triangles keep their facing.
  Transform(m, [](Vec3 p) { return Vec3(p.y * R, -p.x * R * 0.66f, p.z * R * 0.66f); });  // long axis to x
  SmoothNormals(m);
  g.model.parts.push_back(Part(std::move(m), "Leather", Color::White(), 0.25f, tex));
  return g;
}

// Builds a dark core, three bubbles and a translucent wobbling shell around them. `phase` shifts
// the waves, so that jellies of different tints also differ in outline.
GeneratedModel Jelly(int idx, Color tint, float phase) {
  GeneratedModel g = Model(idx);
  auto wobble = [phase](Vec3 d) {
    float phi = std::atan2(d.z, d.x);
    // The factor 1 - y² fades the three-lobed ripple out towards the poles, where phi jumps
    // between neighbouring directions and would tear the surface. The second wave depends on
    // height alone and needs no fading.
    float r = 1.0f + 0.07f * std::sin(3 * phi + phase) * (1 - d.y * d.y) + 0.04f * std::sin(5 * d.y + phase);
    return r;
  };
  MeshData outer = SphereMesh(R * 0.95f, 24, 14, wobble);
  Transform(outer, [](Vec3 p) { return Vec3(p.x, std::max(p.y * 0.92f, -0.2f), p.z); });  // it sits on a flat base
  // The normals are computed again because the squash and the flat base changed the surface after
  // SphereMesh had made them.
  SmoothNormals(outer);
  MeshData core = SphereMesh(R * 0.55f, 14, 8);
  Transform(core, [](Vec3 p) { return p + Vec3(0, -0.03f, 0); });
  MeshData bubbles;
  // These centres lie in the gap between core and shell, on the -z side that faces the viewer.
  const Vec3 at[] = {{-0.08f, 0.08f, -0.12f}, {0.09f, 0.02f, -0.13f}, {0.0f, 0.13f, -0.08f}};
  const float size[] = {0.028f, 0.02f, 0.016f};
  for (int i = 0; i < 3; ++i) {
    MeshData b = SphereMesh(size[i], 8, 5);
    Transform(b, [&](Vec3 p) { return p + at[i]; });
    Append(bubbles, b);
  }
  g.model.parts.push_back(Part(std::move(core), "Core", Mix(tint, Color::Black(), 0.25f), 0.1f));
  g.model.parts.push_back(Part(std::move(bubbles), "Bubbles", Color(1, 1, 1), 0.5f));
  // The translucent shell is pushed last, so drawing the parts in list order blends it over the
  // core and bubbles.
  g.model.parts.push_back(Part(std::move(outer), "Jelly", Color(tint.r, tint.g, tint.b, 0.68f), 0.9f));
  return g;
}

// Rounded cube with a six-face texture atlas (3 × 2 cells of 64 texels).
GeneratedModel Dice(int idx, Color body, Color pip, Color one) {
  GeneratedModel g = Model(idx);
  std::string tex = TexPath(g);
  const float h = 0.2f, rr = 0.06f;
  // Face k: value, then its centre axis. Opposite faces add up to seven.
  struct Face {
    int value;
    // `n` points out of the face, `a` runs along the cell's u and `b` runs against its v, so it
    // points up in the picture.
    Vec3 n, a, b;
  };
  // The order is the atlas order, row by row, and both the painter and the mesh loop index by it.
  // Value 5, at index 3, has column 0 and row 1. Reordering is harmless as long as both keep using
  // this one table.
  const Face faces[6] = {
      {1, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {6, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {2, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {5, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {3, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {4, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  g.textures[tex] = PaintTexture(192, 128, 3, [&](float u, float v) {
    // The min calls keep u = 1 or v = 1 in the last cell instead of indexing past the six faces.
    int cell = std::min(2, int(u * 3)) + 3 * std::min(1, int(v * 2));
    float fu = u * 3 - std::floor(u * 3), fv = v * 2 - std::floor(v * 2);
    int value = faces[cell].value;
    // Pip centres within a cell, indexed directly by face value, which is why row 0 is empty. The
    // loop reads just the first `value` entries of a row; the rest are zero filler.
    static const float P[7][6][2] = {
        {},
        {{0.5f, 0.5f}},
        {{0.28f, 0.28f}, {0.72f, 0.72f}},
        {{0.27f, 0.27f}, {0.5f, 0.5f}, {0.73f, 0.73f}},
        {{0.28f, 0.28f}, {0.72f, 0.28f}, {0.28f, 0.72f}, {0.72f, 0.72f}},
        {{0.27f, 0.27f}, {0.73f, 0.27f}, {0.5f, 0.5f}, {0.27f, 0.73f}, {0.73f, 0.73f}},
        {{0.28f, 0.25f}, {0.72f, 0.25f}, {0.28f, 0.5f}, {0.72f, 0.5f}, {0.28f, 0.75f}, {0.72f, 0.75f}},
    };
    float r = value == 1 ? 0.15f : 0.085f;
    float d = 1;
    // `d` ends as the signed distance to the nearest pip's edge, negative inside, so the blend
    // below is centred on the rim.
    for (int i = 0; i < value; ++i) d = std::min(d, std::hypot(fu - P[value][i][0], fv - P[value][i][1]) - r);
    float in = Smooth(0.01f, -0.01f, d);
    return Mix(body, value == 1 ? one : pip, in);
  });
  // Steps are uneven because rounding begins at (h - rr) / h = 0.14 / 0.2 = 0.7. The middle of the
  // face is flat and needs few vertices; the rest are spent on the curved edges.
  const float grid[] = {-1, -0.93f, -0.8f, -0.7f, 0, 0.7f, 0.8f, 0.93f, 1};
  MeshData m;
  for (int f = 0; f < 6; ++f) {
    const Face& F = faces[f];
    int col = f % 3, row = f / 3;
    uint32_t base = uint32_t(m.positions.size());
    for (int j = 0; j < 9; ++j)
      for (int i = 0; i < 9; ++i) {
        float s = grid[i], t = grid[j];
        Vec3 q = (F.n + F.a * s - F.b * t) * h;
        // Clamping to an inner cube of half-size 0.14 and stepping out by `rr` rounds the cube. On
        // the flat part q - c is 0.06 along the normal, so p equals q; at a corner each coordinate
        // becomes about 0.14 + 0.035. The difference is never zero, as q lies 0.06 beyond the
        // inner cube along `n`.
        Vec3 c = glm::clamp(q, Vec3(-(h - rr)), Vec3(h - rr));
        Vec3 p = c + glm::normalize(q - c) * rr;
        Vec2 uv((col + (s + 1) * 0.5f) / 3.0f, (row + (t + 1) * 0.5f) / 2.0f);
        AddVertex(m, p, uv);
      }
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 8; ++i) {
        // A row holds nine vertices, so a + 9 is the vertex one row on and a + 10 its diagonal
        // neighbour.
        uint32_t a = base + j * 9 + i, b = a + 1, c = a + 10, d = a + 9;
        AddTriangle(m, a, b, c, F.n);
        AddTriangle(m, a, c, d, F.n);
      }
  }
  SmoothNormals(m);
  g.model.parts.push_back(Part(std::move(m), "Dice", Color::White(), 0.45f, tex));
  return g;
}

// Builds a torus of dough, a wavy layer of icing and, if asked, twenty sprinkles. `seed` matters
// only when `sprinkles` is true.
GeneratedModel Donut(int idx, Color icing, bool sprinkles, uint32_t seed) {
  GeneratedModel g = Model(idx);
  // The two radii add up to 0.25, so the dough alone exactly fills the ball's radius.
  const float RR = 0.158f, r = 0.092f;
  // The ring faces the viewer (axis z); icing covers the front half of the tube.
  auto ring = [&](float u, float v, float rad) {
    float phi = u * 2 * PI, psi = v * 2 * PI;
    return Vec3((RR + rad * std::cos(psi)) * std::cos(phi), (RR + rad * std::cos(psi)) * std::sin(phi),
                rad * std::sin(psi));
  };
  // The point on the tube's centre line at u. Outward on a torus means away from this line, not
  // from the origin, which would be wrong on the inside of the hole.
  auto centre = [&](float u) { return Vec3(RR * std::cos(u * 2 * PI), RR * std::sin(u * 2 * PI), 0); };
  MeshData dough;
  AddSurface(
      dough, 24, 10, [&](float u, float v) { return ring(u, v, r); },
      [&](float u, float v) { return ring(u, v, r) - centre(u); },
      [](float, float v, Vec3) {
        return Color::Lerp(Hex(0xE0A060), Hex(0xB8743A), 0.5f + 0.5f * std::sin(v * 2 * PI));
      });
  SmoothNormals(dough);
  MeshData ice;
  auto icePos = [&](float u, float v) {
    float phi = u * 2 * PI;
    // Half the angle the icing covers around the tube. The waves have whole-number frequencies in
    // phi, so the dripping edge closes on itself at u = 1. psi = 1.5 PI is the front, where z is
    // most negative.
    float spread = 0.6f * PI + 0.09f * PI * std::sin(7 * phi) + 0.05f * PI * std::sin(13 * phi + 1);
    float psi = 1.5f * PI + (2 * v - 1) * spread;
    float e = 2 * v - 1;
    // The icing is 12% thicker than the tube in the middle and tapers to the dough's surface at
    // both edges (e = ±1). This passes R: at u = 0 a vertex reaches about 0.257, and MakeBallSkins
    // then scales the whole donut down.
    float rad = r * (1.0f + 0.12f * (1 - std::pow(std::fabs(e), 6.0f)));
    return Vec3((RR + rad * std::cos(psi)) * std::cos(phi), (RR + rad * std::cos(psi)) * std::sin(phi),
                rad * std::sin(psi));
  };
  AddSurface(ice, 28, 6, icePos, [&](float u, float v) { return icePos(u, v) - centre(u); });
  SmoothNormals(ice);
  g.model.parts.push_back(Part(std::move(dough), "Dough", Color::White(), 0.1f));
  g.model.parts.push_back(Part(std::move(ice), "Icing", icing, 0.55f));
  if (sprinkles) {
    MeshData sp;
    uint32_t s = seed;
    // A linear congruential generator that relies on 32-bit wraparound. The top 24 bits give a
    // float in [0, 1), and a fixed seed places the sprinkles the same way on each run. Adding or
    // reordering calls moves the later sprinkles.
    auto rnd = [&] {
      s = s * 1664525u + 1013904223u;
      return float(s >> 8) / float(1u << 24);
    };
    const Color colors[] = {Hex(0xFF4D4D), Hex(0xFFE14D), Hex(0x4DC3FF), Hex(0x7CFF6B), Hex(0xFFFFFF), Hex(0xC77DFF)};
    for (int i = 0; i < 20; ++i) {
      // Keeping v between 0.2 and 0.8 holds the sprinkles away from the icing's thin edges.
      float u = rnd(), v = 0.2f + 0.6f * rnd(), turn = rnd() * PI;
      Vec3 p = icePos(u, v) * 1.01f + (icePos(u, v) - centre(u)) * 0.04f;
      Vec3 n = glm::normalize(icePos(u, v) - centre(u));
      // Where the normal is parallel to z the cross product vanishes; the tiny x offset keeps
      // normalize from dividing by zero.
      Vec3 t = glm::normalize(glm::cross(n, Vec3(0, 0, 1)) + Vec3(1e-4f, 0, 0));
      Vec3 b = glm::cross(n, t);
      Vec3 dir = t * std::cos(turn) + b * std::sin(turn);
      Vec3 side = glm::normalize(glm::cross(n, dir));
      Color c = colors[i % 6];
      // A small flat-shaded stick: a box of 0.03 × 0.008 × 0.008.
      MeshData box;
      for (int k = 0; k < 8; ++k) {
        // The bits of k choose the corner: bit 0 the end, bit 1 the side, bit 2 the foot or the
        // top.
        Vec3 q = p + dir * ((k & 1) ? 0.016f : -0.016f) + side * ((k & 2) ? 0.005f : -0.005f) +
                 n * ((k & 4) ? 0.008f : 0.0f);
        AddVertex(box, q, {0, 0}, c);
      }
      const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
      for (auto& q : quads) {
        // The middle of the quad, taken from two diagonal corners, minus the centre of the box: a
        // direction out of the box through this face.
        Vec3 mid = (box.positions[q[0]] + box.positions[q[2]]) * 0.5f - (p + n * 0.004f);
        AddTriangle(box, q[0], q[1], q[2], mid);
        AddTriangle(box, q[0], q[2], q[3], mid);
      }
      Append(sp, box);
    }
    FlatShade(sp);
    g.model.parts.push_back(Part(std::move(sp), "Sprinkles", Color::White(), 0.3f));
  }
  return g;
}

GeneratedModel Egg(int idx) {
  GeneratedModel g = Model(idx);
  std::string tex = TexPath(g);
  auto spots = Fibonacci(60);
  g.textures[tex] = PaintTexture(256, 128, 3, [&](float u, float v) {
    Vec3 p = SpherePoint(u, v);
    float best = 10;
    for (size_t i = 0; i < spots.size(); ++i) {
      // Sizes vary without a random source: (i * 37) % 7 runs 0, 2, 4, 6, 1, 3, 5 and repeats, so
      // spot 1 gets 0.03 + 0.03 * 2/7, about 0.039 radians.
      float size = 0.03f + 0.03f * float((i * 37) % 7) / 7.0f;
      // Subtracting the size before taking the minimum compares distances to spot edges, not
      // centres, so a large spot is not cut off by a small neighbour.
      best = std::min(best, std::acos(std::clamp(glm::dot(p, spots[i]), -1.0f, 1.0f)) - size);
    }
    return Mix(Hex(0xFFF1D6), Hex(0xC9935A), Smooth(0.01f, -0.01f, best));
  });
  MeshData m = SphereMesh(1.0f, 22, 14);
  Transform(m, [](Vec3 p) {
    float k = 1.0f - 0.14f * p.y;  // narrower at the top
    return Vec3(p.x * k * 0.2f, p.y * 0.25f + 0.0f, p.z * k * 0.2f);
  });
  SmoothNormals(m);
  g.model.parts.push_back(Part(std::move(m), "Shell", Color::White(), 0.35f, tex));
  return g;
}

GeneratedModel Acorn(int idx) {
  GeneratedModel g = Model(idx);
  std::string tex = TexPath(g, "_cap");
  g.textures[tex] = PaintTexture(128, 64, 3, [](float u, float v) {
    float a = std::fabs(std::fmod(u * 24 + v * 8, 1.0f) - 0.5f), b = std::fabs(std::fmod(u * 24 - v * 8, 1.0f) - 0.5f);
    float line = Smooth(0.08f, 0.0f, std::min(a, b));
    return Mix(Hex(0x9C6B3A), Hex(0x5E3B1C), line);
  });
  MeshData body = SphereMesh(1.0f, 20, 12);
  Transform(body, [](Vec3 p) {
    float k = p.y < 0 ? 1.0f - 0.35f * p.y * p.y : 1.0f;
    // Both halves give 0 at p.y = 0 and so join without a step. The lower tip falls to -0.2 - 0.03
    // - 0.02 = -0.25, right at the ball's limit, while the top ends at 0.1, hidden under the cap.
    float y = p.y < 0 ? p.y * 0.2f - 0.03f * p.y * p.y : p.y * 0.12f;
    return Vec3(p.x * 0.17f * k * (p.y < 0 ? (1 + p.y * 0.35f) : 1), y - 0.02f,
                p.z * 0.17f * k * (p.y < 0 ? (1 + p.y * 0.35f) : 1));
  });
  SmoothNormals(body);
  MeshData cap;
  AddSurface(
      cap, 20, 6,
      [](float u, float v) {
        float phi = u * 2 * PI, th = v * 0.5f * PI;
        float rad = 0.19f * std::cos(th);
        return Vec3(rad * std::cos(phi), 0.03f + 0.11f * std::sin(th), rad * std::sin(phi));
      },
      [](float u, float v) {
        float phi = u * 2 * PI, th = v * 0.5f * PI;
        return Vec3(std::cos(th) * std::cos(phi), std::sin(th), std::cos(th) * std::sin(phi));
      });
  // The cap's rim folds under, so the cap has some thickness seen from below.
  AddSurface(
      cap, 20, 1,
      [](float u, float v) {
        float phi = u * 2 * PI;
        // The rim turns inward to radius 0.15 at height 0.015. The nut is about 0.163 wide there,
        // so the edge ends inside it and leaves no gap.
        float rad = 0.19f - 0.04f * v;
        return Vec3(rad * std::cos(phi), 0.03f - 0.015f * v, rad * std::sin(phi));
      },
      [](float, float) { return Vec3(0, -1, 0); });
  SmoothNormals(cap);
  MeshData stem;
  AddSurface(
      stem, 8, 2,
      [](float u, float v) {
        float phi = u * 2 * PI;
        // The stem starts at 0.13, just under the cap's peak of 0.14, so its open lower end stays
        // hidden. It leans towards +x as it rises.
        return Vec3(0.018f * std::cos(phi) + 0.01f * v, 0.13f + 0.07f * v, 0.018f * std::sin(phi));
      },
      [](float u, float) { return Vec3(std::cos(u * 2 * PI), 0, std::sin(u * 2 * PI)); });
  SmoothNormals(stem);
  g.model.parts.push_back(Part(std::move(body), "Nut", Hex(0xC98A4B), 0.5f));
  g.model.parts.push_back(Part(std::move(cap), "Cap", Color::White(), 0.1f, tex));
  g.model.parts.push_back(Part(std::move(stem), "Stem", Hex(0x6B4423), 0.1f));
  return g;
}

// A faceted gem from rings of (radius, height) joined by flat facets; `sides` around.
GeneratedModel Gem(int idx, Color color, int sides, const std::vector<Vec2>& rings, float twist) {
  GeneratedModel g = Model(idx);
  MeshData m;
  std::vector<std::vector<uint32_t>> ring;
  for (size_t k = 0; k < rings.size(); ++k) {
    std::vector<uint32_t> ids;
    // A ring of radius zero becomes one shared vertex, a point. Rings must be listed from bottom
    // to top, because the first and last are closed below as base and table.
    int n = rings[k].x <= 0 ? 1 : sides;
    for (int i = 0; i < n; ++i) {
      // Odd rings are turned by `twist` of a side: 0.5 puts their corners halfway between those of
      // the even rings, 0 lines them up.
      float a = (i + (k % 2) * twist) * 2 * PI / sides;
      ids.push_back(AddVertex(m, Vec3(rings[k].x * std::cos(a), rings[k].y, rings[k].x * std::sin(a))));
    }
    ring.push_back(ids);
  }
  for (size_t k = 0; k + 1 < ring.size(); ++k) {
    auto& A = ring[k];
    auto& B = ring[k + 1];
    for (int i = 0; i < sides; ++i) {
      Vec3 mid;
      auto out = [&](uint32_t a, uint32_t b, uint32_t c) {
        // The centroid works as the outward direction because the gem's sides enclose the origin.
        mid = (m.positions[a] + m.positions[b] + m.positions[c]) / 3.0f;
        AddTriangle(m, a, b, c, mid);
      };
      // A point ring gives the same vertex for both ends of its edge. The size checks below then
      // skip the triangle that would have no area, so a point gets one triangle per side and a
      // band between full rings gets two.
      uint32_t a0 = A[A.size() == 1 ? 0 : i], a1 = A[A.size() == 1 ? 0 : (i + 1) % sides];
      uint32_t b0 = B[B.size() == 1 ? 0 : i], b1 = B[B.size() == 1 ? 0 : (i + 1) % sides];
      if (A.size() > 1) out(a0, a1, b0);
      if (B.size() > 1) out(a1, b1, b0);
    }
  }
  // A flat base where the lowest ring is not a point.
  if (ring.front().size() > 1)
    for (int i = 1; i + 1 < sides; ++i)
      AddTriangle(m, ring.front()[0], ring.front()[i], ring.front()[i + 1], Vec3(0, -1, 0));
  // The flat table on top.
  auto& top = ring.back();
  // A fan from the first corner closes the top; with 8 sides it takes 6 triangles. A gem ending in
  // a point needs none.
  if (top.size() > 1)
    for (int i = 1; i + 1 < sides; ++i) AddTriangle(m, top[0], top[i], top[i + 1], Vec3(0, 1, 0));
  FlatShade(m);
  g.model.parts.push_back(Part(std::move(m), "Gem", Color(color.r, color.g, color.b, 0.88f), 1.0f));
  return g;
}

GeneratedModel Spiky(int idx) {
  GeneratedModel g = Model(idx);
  MeshData core = SphereMesh(0.16f, 18, 10);
  MeshData spikes;
  for (Vec3 d : Fibonacci(24)) {
    // A side axis for the spike. When d is nearly vertical, its cross product with y would be
    // close to zero, so x is used; among these 24 directions that happens for the first and the
    // last.
    Vec3 t = glm::normalize(glm::cross(d, std::fabs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    Vec3 b = glm::cross(d, t);
    // The tip touches the ball's limit of 0.25. The base ring lies about 0.147 from the centre,
    // inside the core of radius 0.16, so the cone can stay open underneath.
    uint32_t tip = AddVertex(spikes, d * 0.25f, {0, 0}, Hex(0xFFFFFF));
    std::vector<uint32_t> base;
    for (int i = 0; i < 6; ++i) {
      float a = i * 2 * PI / 6;
      base.push_back(
          AddVertex(spikes, d * 0.14f + (t * std::cos(a) + b * std::sin(a)) * 0.045f, {0, 0}, Hex(0xFFC93C)));
    }
    for (int i = 0; i < 6; ++i) {
      Vec3 mid = (spikes.positions[base[i]] + spikes.positions[base[(i + 1) % 6]]) * 0.5f - d * 0.14f;
      AddTriangle(spikes, tip, base[i], base[(i + 1) % 6], mid + d * 0.01f);
    }
  }
  FlatShade(spikes);
  g.model.parts.push_back(Part(std::move(core), "Core", Hex(0xFF6A2B), 0.5f));
  g.model.parts.push_back(Part(std::move(spikes), "Spikes", Color::White(), 0.6f));
  return g;
}

// A surface of revolution about y from a profile of (radius, height) points.
MeshData Lathe(const std::vector<Vec2>& profile, int sides, float outwardSign = 1.0f) {
  // The profile needs at least two points and is normally listed from bottom to top. One listed
  // the other way needs an `outwardSign` of -1 to keep its faces pointing out.
  MeshData m;
  int nv = int(profile.size()) - 1;
  AddSurface(
      m, sides, nv,
      [&](float u, float v) {
        float f = v * nv;
        // At v = 1, f equals nv; the min keeps k on the last segment, with a fraction of 1,
        // instead of reading past the profile.
        int k = std::min(nv - 1, int(f));
        Vec2 p = profile[k] + (profile[k + 1] - profile[k]) * (f - k);
        return Vec3(p.x * std::cos(u * 2 * PI), p.y, p.x * std::sin(u * 2 * PI));
      },
      [&](float u, float v) {
        float f = v * nv;
        int k = std::min(nv - 1, int(f));
        Vec2 d = profile[k + 1] - profile[k];
        Vec2 n(d.y, -d.x);  // to the right of the profile's direction: outward for a profile going up
        n *= outwardSign;
        return Vec3(n.x * std::cos(u * 2 * PI), n.y, n.x * std::sin(u * 2 * PI));
      });
  SmoothNormals(m);
  return m;
}

GeneratedModel Ufo(int idx) {
  GeneratedModel g = Model(idx);
  MeshData hull = Lathe({{0.0f, -0.09f},
                         {0.1f, -0.085f},
                         {0.2f, -0.05f},
                         {0.25f, -0.005f},
                         {0.25f, 0.005f},
                         {0.2f, 0.04f},
                         {0.12f, 0.06f},
                         {0.0f, 0.065f}},
                        28);
  // The foot of the dome sits at 0.055, a little below the hull's height of 0.06 at the same
  // radius, so no slit shows between them.
  MeshData dome = Lathe({{0.12f, 0.055f}, {0.115f, 0.1f}, {0.09f, 0.15f}, {0.05f, 0.18f}, {0.0f, 0.19f}}, 20);
  MeshData lights;
  const Color colors[] = {Hex(0xFF5A5A), Hex(0xFFE45A), Hex(0x5AFF8C), Hex(0x5AC8FF)};
  for (int i = 0; i < 12; ++i) {
    float a = i * 2 * PI / 12;
    MeshData s = SphereMesh(0.018f, 8, 5);
    for (Color& c : s.colors) c = colors[i % 4];
    // At radius 0.222 the hull's lower slope is at about -0.03, so the lamps are centred on the
    // surface and half sunk into it.
    Transform(s, [&](Vec3 p) { return p + Vec3(0.222f * std::cos(a), -0.03f, 0.222f * std::sin(a)); });
    Append(lights, s);
  }
  g.model.parts.push_back(Part(std::move(hull), "Hull", Hex(0xB8C4D6), 0.8f));
  g.model.parts.push_back(Part(std::move(lights), "Lights", Color::White(), 0.2f));
  // back() is still the lights here. This must come before the dome is pushed, or the dome would
  // lose its lighting instead.
  g.model.parts.back().material.lit = false;
  g.model.parts.push_back(Part(std::move(dome), "Dome", Color(0.55f, 0.9f, 1.0f, 0.6f), 1.0f));
  return g;
}


GeneratedModel Shuttle(int idx) {
  GeneratedModel g = Model(idx);
  MeshData body = Lathe({{0.0f, -0.17f},
                         {0.062f, -0.17f},
                         {0.065f, -0.1f},
                         {0.065f, 0.08f},
                         {0.055f, 0.15f},
                         {0.035f, 0.2f},
                         {0.0f, 0.245f}},
                        18);
  // Lathe places its rows at the profile's own points, so colours are chosen there and blend in
  // between. The points at 0.2 and 0.245 become the dark nose, which fades out towards the point
  // at 0.15.
  for (size_t i = 0; i < body.positions.size(); ++i) {
    float y = body.positions[i].y;
    body.colors[i] = y > 0.19f ? Hex(0x2B2B38) : (std::fabs(y - 0.02f) < 0.02f ? Hex(0xE8413C) : Hex(0xF4F6FA));
  }
  MeshData wing = Prism({{-0.2f, -0.17f}, {0.2f, -0.17f}, {0.05f, 0.04f}, {-0.05f, 0.04f}}, 0.022f, Hex(0xDDE3EE));
  MeshData tail = Prism({{0.0f, -0.16f}, {0.11f, -0.16f}, {0.035f, -0.04f}, {0.0f, -0.04f}}, 0.018f, Hex(0xE8413C));
  // The tail's root lands at z = 0.05, inside the body's radius of 0.065, so the two join without
  // a gap.
  Transform(tail, [](Vec3 p) { return Vec3(p.z, p.y, p.x + 0.05f); });  // stands up behind the body (mirror z->x)
  // That swap mirrors the prism, so flip its faces back.
  for (size_t i = 0; i + 2 < tail.indices.size(); i += 3) std::swap(tail.indices[i + 1], tail.indices[i + 2]);
  // Normals take the same x and z swap as the positions; the shift of 0.05 does not affect
  // directions. This has to be done before the tail is appended to the wing.
  for (Vec3& n : tail.normals) n = Vec3(n.z, n.y, n.x);
  MeshData flames = Lathe({{0.0f, -0.245f}, {0.03f, -0.2f}, {0.045f, -0.17f}, {0.0f, -0.17f}}, 12);
  Append(wing, tail);
  g.model.parts.push_back(Part(std::move(body), "Body", Color::White(), 0.5f));
  g.model.parts.push_back(Part(std::move(wing), "Wings", Color::White(), 0.4f));
  g.model.parts.push_back(Part(std::move(flames), "Flame", Hex(0xFFB23C), 0.0f));
  g.model.parts.back().material.lit = false;
  return g;
}

GeneratedModel Star(int idx) {
  GeneratedModel g = Model(idx);
  MeshData m;
  std::vector<uint32_t> ring;
  for (int i = 0; i < 10; ++i) {
    float a = (90.0f + 36.0f * i) * platform::DEG2RAD;
    float r = i % 2 ? 0.11f : 0.25f;
    // Even corners are tips and odd ones notches, starting straight up. Lowering by 0.015 balances
    // the star about its centre: it spans about -0.217 to 0.235 instead of -0.202 to 0.25.
    ring.push_back(AddVertex(m, Vec3(r * std::cos(a), r * std::sin(a) - 0.015f, 0)));
  }
  // One raised point in front and one behind turn the flat outline into ten sloping facets per
  // side.
  uint32_t front = AddVertex(m, Vec3(0, -0.015f, -0.1f)), back = AddVertex(m, Vec3(0, -0.015f, 0.1f));
  for (int i = 0; i < 10; ++i) {
    int j = (i + 1) % 10;
    AddTriangle(m, front, ring[i], ring[j], Vec3(0, 0, -1));
    AddTriangle(m, back, ring[i], ring[j], Vec3(0, 0, 1));
  }
  FlatShade(m);
  g.model.parts.push_back(Part(std::move(m), "Star", Hex(0xFFD21F), 0.7f));
  return g;
}

}  // namespace

// Returns the skins in the order of the catalogue's names. The slot and the index given to the
// maker must agree, or a model would carry another skin's name and path.
std::vector<GeneratedModel> MakeBallSkins() {
  std::vector<GeneratedModel> out(27);
  Color white = Hex(0xFFFFFF);
  // 0 Ball_sphere_07: the starting ball, sky blue with a white band.
  out[0] = PatternBall(
      0, 0.6f, [&](float, float v) { return Mix(Hex(0x2EB8FF), white, Smooth(0.05f, 0.04f, std::fabs(v - 0.5f))); });
  // 1 Ball_sphere_08: a beach ball of six coloured segments with white caps.
  out[1] = PatternBall(1, 0.5f, [&](float u, float v) {
    const Color seg[6] = {Hex(0xFF4B4B), white, Hex(0xFFD23C), Hex(0x3C9BFF), white, Hex(0x4BD964)};
    float s = u * 6;
    int k = int(s) % 6;
    float edge = std::min(s - std::floor(s), std::ceil(s) - s) / 6;
    // At a border both sides mix half of their neighbour, so the colours meet without a step.
    // Adding 5 modulo 6 means one segment back without going negative.
    Color c = Mix(seg[k], seg[(k + (s - std::floor(s) > 0.5f ? 1 : 5)) % 6], 0.5f * Smooth(0.004f, 0.0f, edge));
    float cap = Smooth(0.1f, 0.09f, std::min(v, 1 - v));
    return Mix(c, white, cap);
  });
  // 2 Ball_sphere_06: pink with white polka dots.
  auto dots = Fibonacci(18);
  out[2] = PatternBall(2, 0.4f, [&](float u, float v) {
    return Mix(Hex(0xFF6FB5), white, Smooth(0.34f, 0.32f, NearestAngle(u, v, dots)));
  });
  // 3 Ball_sphere_03: orange and white stripes.
  out[3] = PatternBall(3, 0.4f, [&](float, float v) {
    // A triangle wave from 1 to 0 and back over 2/7 of v. At v = 0 it is 1, white; at v = 1/7 it
    // is 0, orange. The colour changes at 0.5.
    float s = std::fabs(std::fmod(v * 7.0f, 2.0f) - 1.0f);
    return Mix(Hex(0xFF8A1F), white, Smooth(0.47f, 0.53f, s));
  });
  out[4] = Rugby(4);
  // 5 Ball_sphere_05: two-tone, lime over deep green.
  out[5] = PatternBall(5, 0.5f, [&](float, float v) {
    float line = Smooth(0.012f, 0.005f, std::fabs(v - 0.5f));
    return Mix(Mix(Hex(0xB6F03C), Hex(0x1E9E4A), Smooth(0.495f, 0.505f, v)), white, line);
  });
  // 6 Ball_sphere_01: glossy cherry red.
  out[6] = PatternBall(6, 1.0f, [&](float, float) { return Hex(0xF0303A); });
  // 7 Ball_sphere_02: a basketball, orange with dark seams.
  out[7] = PatternBall(7, 0.2f, [&](float u, float v) {
    Vec3 p = SpherePoint(u, v);
    // Two seams are the great circles x = 0 and y = 0; the third term is a pair of curves at |z| =
    // 0.55 + 0.35x², bending away from the middle. Measuring in space rather than in (u, v) keeps
    // their width even near the poles.
    float seam = std::min({std::fabs(p.x), std::fabs(p.y), std::fabs(std::fabs(p.z) - 0.55f - 0.35f * p.x * p.x)});
    return Mix(Hex(0xF27A1A), Hex(0x3A1E0E), Smooth(0.045f, 0.025f, seam));
  });
  // 8 Ball_sphere_04: purple and white checks.
  out[8] = PatternBall(8, 0.5f, [&](float u, float v) {
    float a = std::sin(u * 8 * 2 * PI), b = std::sin(v * 6 * PI);
    // The sign of the product flips at each zero of either sine, giving 16 cells around and 6 from
    // pole to pole. Eight whole periods in u make the pattern meet at the seam.
    return Mix(Hex(0x8A4BFF), white, Smooth(-0.08f, 0.08f, a * b));
  });
  out[9] = Jelly(9, Hex(0x5AD0FF), 0.0f);    // Ball_jelly_03: soda blue
  out[10] = Jelly(10, Hex(0xFF4F6E), 1.3f);  // Ball_jelly_02: strawberry
  out[11] = Jelly(11, Hex(0x7BE35A), 2.6f);  // Ball_jelly_01: lime
  out[12] = Dice(12, Hex(0xFAFAFA), Hex(0x222222), Hex(0xE02424));
  out[13] = Dice(13, Hex(0xE82E3B), Hex(0xFFFFFF), Hex(0xFFFFFF));
  out[14] = Dice(14, Hex(0x2F6BFF), Hex(0xFFFFFF), Hex(0xFFD93C));
  out[15] = Donut(15, Hex(0xFF8FC4), true, 7);    // Ball_donut_02: strawberry icing, sprinkles
  out[16] = Donut(16, Hex(0x5A3220), true, 11);   // Ball_donut_01: chocolate, sprinkles
  out[17] = Donut(17, Hex(0xFFF6E8), false, 13);  // Ball_donut_03: plain sugar glaze
  out[18] = Egg(18);
  out[19] = Acorn(19);
  // Jewels: a round brilliant, a tall emerald cut and a pointed octahedral cut.
  out[20] = Gem(20, Hex(0xFF2D55), 8, {{0.0f, -0.23f}, {0.25f, 0.0f}, {0.25f, 0.03f}, {0.17f, 0.12f}}, 0.5f);
  out[21] = Spiky(21);
  out[22] = Ufo(22);
  out[23] = Gem(23, Hex(0x2D7BFF), 6, {{0.0f, -0.25f}, {0.2f, -0.02f}, {0.2f, 0.02f}, {0.0f, 0.25f}}, 0.0f);
  out[24] = Gem(24, Hex(0x1FD07A), 8, {{0.1f, -0.2f}, {0.2f, -0.12f}, {0.2f, 0.1f}, {0.1f, 0.18f}}, 0.0f);
  out[25] = Shuttle(25);
  out[26] = Star(26);
  // Every ball stays inside the race's ball: a box of half-size 0.25 about its centre.
  for (GeneratedModel& g : out) {
    // The largest absolute coordinate over the model's parts together. One common factor then
    // shrinks them, so the parts keep their fit and the normals stay valid. Smaller models, such
    // as the dice at 0.2, are not enlarged.
    float reach = 0;
    for (const ModelPart& p : g.model.parts)
      for (Vec3 v : p.mesh.positions) reach = std::max({reach, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    if (reach > R)
      for (ModelPart& p : g.model.parts)
        for (Vec3& v : p.mesh.positions) v *= R / reach;
  }
  return out;
}

}  // namespace gen
