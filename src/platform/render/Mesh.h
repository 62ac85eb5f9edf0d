#pragma once
// A mesh the renderer can draw: the CPU record (kept, so bounds and the headless backend need no
// GPU) plus its GPU copy, made on first draw.
#include <memory>

#include "platform/render/MeshData.h"

namespace platform {

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

// The axis-aligned box around `b` transformed by `m`.
Bounds TransformBounds(const Bounds& b, const Mat4& m);

class Mesh {
 public:
  // Malformed data is repaired with a warning, never trusted: attribute arrays of the wrong
  // length are dropped, triangles with an index out of range are removed.
  explicit Mesh(MeshData data);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  static std::shared_ptr<Mesh> Create(MeshData data) { return std::make_shared<Mesh>(std::move(data)); }

  const MeshData& data() const { return _data; }
  // Unique for the mesh's life (never reused): a mesh's data never changes, so the serial names
  // what it looks like.
  uint64_t serial() const { return _serial; }
  const Bounds& bounds() const { return _bounds; }  // local space
  int triangleCount() const { return static_cast<int>(_data.indices.size() / 3); }
  // Every triangle has one normal at its three corners (flat-shaded, or no normals at all): a
  // glossy highlight on it needs less work per pixel than on a round mesh.
  bool flatFaced() const { return _flatFaced; }

  // Renderer side: the vertex array (0 without a context), made on first use.
  unsigned glVertexArray() const;

 private:
  MeshData _data;
  Bounds _bounds;
  uint64_t _serial = 0;
  bool _flatFaced = true;
  mutable unsigned _vao = 0, _vbo = 0, _ibo = 0;
  mutable int _glGeneration = -1;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Procedural shapes for the gallery, tests and placeholders. All are centred on the origin,
// with normals, UVs (0..1 across each face or around the shape) and no vertex colours.
namespace primitives {
MeshData Cube(float size = 1.0f);
// `segments` around (>= 3), `rings` from pole to pole (>= 2).
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
// A curved slab of a ring, like one block of a tower wall: from `innerRadius` to `outerRadius`,
// `degrees` wide around +y (centred on +z), `height` tall, `segments` steps along the curve.
MeshData CylinderSegment(float innerRadius, float outerRadius, float degrees, float height, int segments = 6);
// A 1 x 1 square in the xy plane facing -z (towards a default camera behind it).
MeshData Quad();
}  // namespace primitives

}  // namespace platform
