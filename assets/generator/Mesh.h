#pragma once
// Building meshes for the generated models, and writing them as Wavefront OBJ + MTL.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/MeshData.h"

namespace gen {

using platform::Color;
using platform::MeshData;
using platform::ModelData;
using platform::ModelPart;
using platform::Vec2;
using platform::Vec3;

constexpr float PI = platform::PI;
constexpr float TOWER_RADIUS = 8.0f / PI;  // one cell of the tower is a unit square on its surface
// The title's towers sit just inside the race's core (which stands 0.55 in from the blocks' middle):
// a race on one shows its own core around the model, and in the countdown the blocks grow out of it.
constexpr float TITLE_TOWER_RADIUS = TOWER_RADIUS - 0.6f;

// Appends triangle a, b, c so that its front faces `outward` (clockwise as seen from there).
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
uint32_t AddVertex(MeshData& m, Vec3 p, Vec2 uv = {0, 0}, Color c = Color::White());

// A surface over [0,1]²: `nu` × `nv` quads. `outward(u, v)` tells which side is the front.
using SurfaceFn = std::function<Vec3(float u, float v)>;
using ColorFn = std::function<Color(float u, float v, Vec3 p)>;
void AddSurface(MeshData& m, int nu, int nv, const SurfaceFn& pos, const SurfaceFn& outward,
                const ColorFn& color = nullptr);

// Normals from the faces: smooth (shared across vertices at the same place, seams included) or flat.
void SmoothNormals(MeshData& m);
void FlatShade(MeshData& m);  // every triangle gets its own three vertices

void Transform(MeshData& m, const std::function<Vec3(Vec3)>& f);  // moves positions; recompute normals after
void Append(MeshData& into, const MeshData& from);
// A flat-shaded prism from a 2-D outline in the xy plane (star-shaped about its centroid),
// `depth` thick about z = 0.
MeshData Prism(const std::vector<Vec2>& outline, float depth, Color c);
int TriangleCount(const ModelData& model);
// A model part: the mesh with one material (transparent when the colour is; `texture` names a
// generated texture, empty for none).
ModelPart Part(MeshData mesh, const std::string& name, Color color = Color::White(), float gloss = 0.3f,
               const std::string& texture = "");

// Writes <dir>/<name>.obj and <dir>/<name>.mtl. Materials with a texture name it relative to dir.
bool WriteObj(const std::string& dir, const std::string& name, const ModelData& model,
              const std::vector<std::string>& textureFiles);

}  // namespace gen
