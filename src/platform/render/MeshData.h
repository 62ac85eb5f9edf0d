#pragma once
// A mesh on the CPU side: what model files load into and what the renderer uploads.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // empty, or one per position
  std::vector<Vec2> uvs;      // empty, or one per position
  std::vector<Color> colors;  // empty, or one per position (vertex colours, multiplied in)
  // Triangles. Front faces wind clockwise as seen by the camera (the usual left-handed rule).
  std::vector<uint32_t> indices;
};

// A material as a model file describes it.
struct MaterialData {
  std::string name;
  Color color = Color::White();
  std::string texturePath;  // asset path of the texture, empty for none
  bool lit = true;
  bool transparent = false;
  float glossiness = 0.0f;  // 0 matte .. 1 shiny highlight
};

// One part of a model: a mesh drawn with one material.
struct ModelPart {
  MeshData mesh;
  MaterialData material;
};

struct ModelData {
  std::string name;
  std::vector<ModelPart> parts;
};

}  // namespace platform
