/*
 * Prepares mesh data for drawing and builds a few basic shapes. The constructor repairs the data
 * first, then works out flatness and bounds from the result; the GPU copy waits until
 * glVertexArray is called. That copy belongs to one context generation, so when gl::Generation()
 * changes, the next call uploads again from the CPU data kept here. The shape functions return
 * plain MeshData, which the caller turns into a Mesh.
 */
#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/GlDevice.h"

namespace platform {

// Vertex layout on the GPU: interleaved position, normal, uv, colour.
struct GpuVertex {
  // Twelve floats, 48 bytes a vertex. glVertexArray takes its stride and offsets from here, but
  // the component counts 3, 3, 2 and 4 are written out there and must follow any change.
  float p[3], n[3], uv[2], c[4];
};

Bounds TransformBounds(const Bounds& b, const Mat4& m) {
  // The centre moves; the extents take the absolute rotation-scale part.
  Vec3 c = Vec3(m * Vec4(b.center(), 1.0f));
  Vec3 e = b.extents();
  // Using absolute values avoids transforming all eight corners. A unit cube turned 45 degrees
  // about y gets half-widths of 0.5 * 0.707 + 0.5 * 0.707 = 0.707 in x and z, and keeps 0.5 in y.
  Vec3 we(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) we[i] += std::fabs(m[j][i]) * e[j];
  return {c - we, c + we};
}

Mesh::Mesh(MeshData data) : _data(std::move(data)) {
  static uint64_t nextSerial = 0;
  // The first mesh gets 1, so 0 is never a mesh's serial.
  _serial = ++nextSerial;
  const size_t n = _data.positions.size();
  auto check = [&](auto& v, const char* what) {
    // An empty array is valid and means the attribute is absent; glVertexArray then fills in a
    // default.
    if (!v.empty() && v.size() != n) {
      Log::Warning(std::string("mesh: ") + what + " do not match the positions; dropped");
      v.clear();
    }
  };
  check(_data.normals, "normals");
  check(_data.uvs, "uvs");
  check(_data.colors, "colours");
  std::vector<uint32_t> kept;
  kept.reserve(_data.indices.size());
  // A count that is not a multiple of three loses its tail: seven indices give two triangles and
  // one dropped index.
  bool bad = _data.indices.size() % 3 != 0;
  // Written as i + 2 < size because size - 2 would wrap around for an empty list.
  for (size_t i = 0; i + 2 < _data.indices.size(); i += 3) {
    uint32_t a = _data.indices[i], b = _data.indices[i + 1], c = _data.indices[i + 2];
    if (a >= n || b >= n || c >= n) {
      bad = true;
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  if (bad) Log::Warning("mesh: triangles with bad indices removed");
  _data.indices = std::move(kept);
  // Normals the file wrote once per face and copied to its corners match to their last digits.
  auto same = [](const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= 1e-5f && std::fabs(a.y - b.y) <= 1e-5f && std::fabs(a.z - b.z) <= 1e-5f;
  };
  const std::vector<Vec3>& nrm = _data.normals;
  // Must follow both repairs, since it looks up normals by index without checking. It stops at the
  // first triangle whose corners differ; a mesh without normals stays flat-faced.
  for (size_t i = 0; i + 2 < _data.indices.size() && !nrm.empty() && _flatFaced; i += 3) {
    const Vec3& a = nrm[_data.indices[i]];
    _flatFaced = same(a, nrm[_data.indices[i + 1]]) && same(a, nrm[_data.indices[i + 2]]);
  }
  if (n > 0) {
    // Starting from an inside-out box lets the first position set both corners. Every position
    // counts, even one that no triangle uses, and a mesh without positions keeps the zero box.
    _bounds.min = Vec3(FLT_MAX);
    _bounds.max = Vec3(-FLT_MAX);
    for (const Vec3& p : _data.positions) {
      _bounds.min = glm::min(_bounds.min, p);
      _bounds.max = glm::max(_bounds.max, p);
    }
  }
}

Mesh::~Mesh() {
  // GL names mean something only in the context that made them. After a generation change the same
  // numbers could belong to other objects, so they are left alone.
  if (_glGeneration == gl::Generation() && gl::Available()) {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
  }
}

unsigned Mesh::glVertexArray() const {
  if (!gl::Available()) return 0;
  // Already uploaded for this context. Otherwise the old names are overwritten without being
  // deleted, for the reason given in the destructor.
  if (_glGeneration == gl::Generation()) return _vao;
  _glGeneration = gl::Generation();
  std::vector<GpuVertex> v(_data.positions.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const Vec3& p = _data.positions[i];
    // Missing attributes still get a value, so all meshes share one vertex layout; white leaves
    // the material's colour unchanged when multiplied in.
    Vec3 nrm = _data.normals.empty() ? Vec3(0, 1, 0) : _data.normals[i];
    Vec2 uv = _data.uvs.empty() ? Vec2(0, 0) : _data.uvs[i];
    Color c = _data.colors.empty() ? Color::White() : _data.colors[i];
    v[i] = {{p.x, p.y, p.z}, {nrm.x, nrm.y, nrm.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
  }
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(GpuVertex), v.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while _vao is bound, and _vao must
  // be unbound before the index buffer ever is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, _data.indices.size() * sizeof(uint32_t), _data.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(GpuVertex);
  // Locations 0 to 3 are position, normal, uv and colour; the vertex shader's inputs have to use
  // the same numbers.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, c)));
  glBindVertexArray(0);
  return _vao;
}

namespace primitives {
namespace {
// Adds a quad a-b-c-d given clockwise as seen from its front.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  // Taken before the insert, so the indices point at this quad's own four vertices. Sharing none
  // with its neighbours keeps edges hard: a cube has 24 vertices, not 8.
  uint32_t base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
  // Splits along the a-c diagonal; both halves keep the clockwise order of the corners.
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

MeshData Cube(float size) {
  MeshData m;
  const float h = size * 0.5f;
  // Each face: bottom-left, top-left, top-right, bottom-right as seen from outside (clockwise).
  AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // front (-z)
  AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // back (+z)
  AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
  AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // right
  AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // top
  AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
  return m;
}

MeshData Sphere(float radius, int segments, int rings) {
  // Fewer than three segments or two rings would enclose no volume.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings;  // 0 at the bottom pole
    float theta = PI * v;
    float y = -std::cos(theta), ring = std::sin(theta);
    // The last column repeats the first position with u = 1 instead of 0, so the texture does not
    // run backwards across the seam. The defaults of 24 and 12 give 25 * 13 = 325 vertices.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float phi = 2 * PI * u;
      Vec3 n(ring * std::sin(phi), y, ring * std::cos(phi));
      m.positions.push_back(n * radius);
      m.normals.push_back(n);
      m.uvs.push_back({u, v});
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = r * row + s, b = (r + 1) * row + s, c = b + 1, d = a + 1;
      // phi grows from +z toward +x, which is leftward seen from outside; keep the winding clockwise.
      if (r != 0) m.indices.insert(m.indices.end(), {a, d, b});
      // In the lowest ring a and d meet at the pole, and in the highest b and c do, so the
      // triangle using both would have no area and is left out. The defaults give 2 * 24 * 12 - 48
      // = 528 triangles.
      if (r != rings - 1) m.indices.insert(m.indices.end(), {d, c, b});
    }
  return m;
}

MeshData CylinderSegment(float inner, float outer, float degrees, float height, int segments) {
  segments = std::max(1, segments);
  MeshData m;
  const float h = height * 0.5f;
  // Centres the arc on +z: 30 degrees in 6 segments runs from -15 to 15 in steps of 5.
  const float start = -degrees * 0.5f * DEG2RAD, step = degrees * DEG2RAD / segments;
  auto at = [](float r, float a, float y) { return Vec3(r * std::sin(a), y, r * std::cos(a)); };
  for (int i = 0; i < segments; ++i) {
    float a0 = start + step * i, a1 = a0 + step;
    Vec3 n0(std::sin(a0), 0, std::cos(a0)), n1(std::sin(a1), 0, std::cos(a1));
    // Outer wall faces away from the axis: seen from outside, +angle runs to the left.
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {at(outer, a1, -h), at(outer, a1, h), at(outer, a0, h), at(outer, a0, -h)});
    // Each edge has its own radial normal, which the next segment repeats, so the outer wall
    // shades as a smooth curve.
    m.normals.insert(m.normals.end(), {n1, n1, n0, n0});
    float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    // u is flipped because the angle grows leftward from outside. With 6 segments the first spans
    // 1 down to 0.833, and the texture reads the right way round.
    m.uvs.insert(m.uvs.end(), {Vec2(1 - u1, 0), Vec2(1 - u1, 1), Vec2(1 - u0, 1), Vec2(1 - u0, 0)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // Inner wall faces the axis.
    AddQuad(m, at(inner, a0, -h), at(inner, a0, h), at(inner, a1, h), at(inner, a1, -h), -(n0 + n1) * 0.5f);
    // Top and bottom.
    AddQuad(m, at(inner, a0, h), at(outer, a0, h), at(outer, a1, h), at(inner, a1, h), {0, 1, 0});
    AddQuad(m, at(outer, a0, -h), at(inner, a0, -h), at(inner, a1, -h), at(outer, a1, -h), {0, -1, 0});
  }
  // The two end caps face along the curve, away from the slab, so their normals are the tangents
  // at each end.
  const float end = start + degrees * DEG2RAD;
  AddQuad(m, at(inner, start, -h), at(outer, start, -h), at(outer, start, h), at(inner, start, h),
          {-std::cos(start), 0, std::sin(start)});
  AddQuad(m, at(outer, end, -h), at(inner, end, -h), at(inner, end, h), at(outer, end, h),
          {std::cos(end), 0, -std::sin(end)});
  return m;
}

MeshData Quad() {
  MeshData m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
  return m;
}

}  // namespace primitives
}  // namespace platform
