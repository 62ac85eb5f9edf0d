/*
 * Builds triangle meshes in memory and writes models as OBJ and MTL text. AddSurface and Prism
 * feed positions through AddVertex and AddTriangle, which fixes the winding from an outward
 * direction. AddVertex leaves normals at zero, so SmoothNormals or FlatShade has to run once the
 * positions are final and before WriteObj. Positions, normals, uvs and colours are parallel arrays
 * indexed by the same vertex number.
 */
#include "Mesh.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

namespace gen {

uint32_t AddVertex(MeshData& m, Vec3 p, Vec2 uv, Color c) {
  m.positions.push_back(p);
  m.normals.push_back(Vec3(0, 0, 0));
  m.uvs.push_back(uv);
  m.colors.push_back(c);
  return uint32_t(m.positions.size() - 1);
}

// Only the sign of the dot product counts, so outward needs no unit length and callers may pass
// the corners in either order.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
  Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(n, outward) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

void AddSurface(MeshData& m, int nu, int nv, const SurfaceFn& pos, const SurfaceFn& outward, const ColorFn& color) {
  uint32_t base = uint32_t(m.positions.size());
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) {
      float u = float(i) / nu, v = float(j) / nv;
      Vec3 p = pos(u, v);
      // Texture v is flipped, so the row at v = 0 gets 1. The columns at u = 0 and u = 1 stay
      // separate vertices even where the surface closes, giving the seam both texture coordinates.
      AddVertex(m, p, Vec2(u, 1.0f - v), color ? color(u, v, p) : Color::White());
    }
  // Row-major with nu + 1 vertices per row: for nu = 4, at(2, 1) is base + 7.
  auto at = [&](int i, int j) { return base + uint32_t(j * (nu + 1) + i); };
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      Vec3 out = outward((i + 0.5f) / nu, (j + 0.5f) / nv);
      uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      // Skip the slivers that collapse at poles.
      auto area = [&](uint32_t x, uint32_t y, uint32_t z) {
        // This is twice the triangle's area; a collapsed one has no usable direction for
        // AddTriangle to test.
        return glm::length(glm::cross(m.positions[y] - m.positions[x], m.positions[z] - m.positions[x]));
      };
      if (area(a, b, c) > 1e-10f) AddTriangle(m, a, b, c, out);
      if (area(a, c, d) > 1e-10f) AddTriangle(m, a, c, d, out);
    }
}

void SmoothNormals(MeshData& m) {
  std::map<std::tuple<long, long, long>, Vec3> sum;
  auto key = [](Vec3 p) {
    // Rounding to 1e-5 units lets vertices that differ by float error share a sum: 0.500001 and
    // 0.5 both give 50000.
    return std::make_tuple(std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f));
  };
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    // Left unnormalised, so larger triangles weigh more in the shared normal.
    Vec3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) sum[key(m.positions[m.indices[i + k]])] += n;
  }
  m.normals.resize(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vec3 n = sum[key(m.positions[i])];
    // Unused vertices and sums that cancel have no direction and get straight up.
    m.normals[i] = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
  }
}

// Builds a new mesh from the indices and moves it in at the end, since the loop still reads the
// old one. Vertices that no triangle uses are dropped.
void FlatShade(MeshData& m) {
  MeshData f;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t s[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
    Vec3 n = glm::cross(m.positions[s[1]] - m.positions[s[0]], m.positions[s[2]] - m.positions[s[0]]);
    n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
    for (uint32_t v : s) {
      uint32_t k = AddVertex(f, m.positions[v], m.uvs.empty() ? Vec2(0, 0) : m.uvs[v],
                             m.colors.empty() ? Color::White() : m.colors[v]);
      f.normals[k] = n;
      f.indices.push_back(k);
    }
  }
  m = std::move(f);
}

// Indices stay as they are, so a mirroring fn turns the faces inside out.
void Transform(MeshData& m, const std::function<Vec3(Vec3)>& fn) {
  for (Vec3& p : m.positions) p = fn(p);
}

void Append(MeshData& into, const MeshData& from) {
  // Taken before the inserts, as it offsets the indices of `from`. Both meshes need the same
  // arrays filled, or later entries shift against the positions, and they must be two different
  // objects.
  uint32_t base = uint32_t(into.positions.size());
  into.positions.insert(into.positions.end(), from.positions.begin(), from.positions.end());
  into.normals.insert(into.normals.end(), from.normals.begin(), from.normals.end());
  into.uvs.insert(into.uvs.end(), from.uvs.begin(), from.uvs.end());
  into.colors.insert(into.colors.end(), from.colors.begin(), from.colors.end());
  for (uint32_t i : from.indices) into.indices.push_back(base + i);
}

int TriangleCount(const ModelData& model) {
  size_t n = 0;
  for (const ModelPart& p : model.parts) n += p.mesh.indices.size() / 3;
  return int(n);
}

namespace {
// Fixed-precision numbers keep the files small and the bytes the same on every run.
void Num(std::string& out, float v) {
  char buf[32];
  // Also turns -0 into 0, which the negated z values would otherwise print as -0.
  if (std::fabs(v) < 5e-6f) v = 0.0f;
  std::snprintf(buf, sizeof buf, " %.5g", double(v));
  out += buf;
}
}  // namespace

bool WriteObj(const std::string& dir, const std::string& name, const ModelData& model,
              const std::vector<std::string>& textureFiles) {
  std::string obj = "# Ballspire model " + name + " (generated; right-handed, y up, vertex colours after xyz)\n";
  obj += "mtllib " + name + ".mtl\n";
  std::string mtl = "# Ballspire materials of " + name + "\n";
  // OBJ numbers vertices from 1 and across the whole file, so base grows by each part's vertex
  // count.
  size_t base = 1;
  for (size_t pi = 0; pi < model.parts.size(); ++pi) {
    const ModelPart& part = model.parts[pi];
    const MeshData& m = part.mesh;
    const platform::MaterialData& mat = part.material;
    mtl += "newmtl " + mat.name + "\nKd";
    Num(mtl, mat.color.r), Num(mtl, mat.color.g), Num(mtl, mat.color.b);
    mtl += "\nd";
    Num(mtl, mat.color.a);
    mtl += "\nNs";
    Num(mtl, mat.glossiness * 1000.0f);
    mtl += mat.lit ? "\nillum 2\n" : "\nillum 0\n";
    if (pi < textureFiles.size() && !textureFiles[pi].empty()) mtl += "map_Kd " + textureFiles[pi] + "\n";
    obj += "o " + mat.name + "\nusemtl " + mat.name + "\n";
    for (size_t i = 0; i < m.positions.size(); ++i) {
      obj += "v";
      Num(obj, m.positions[i].x), Num(obj, m.positions[i].y), Num(obj, -m.positions[i].z);
      Color c = m.colors.empty() ? Color::White() : m.colors[i];
      Num(obj, c.r), Num(obj, c.g), Num(obj, c.b);
      obj += "\n";
    }
    for (size_t i = 0; i < m.positions.size(); ++i) {
      Vec2 uv = m.uvs.empty() ? Vec2(0, 0) : m.uvs[i];
      obj += "vt";
      Num(obj, uv.x), Num(obj, 1.0f - uv.y);
      obj += "\n";
    }
    for (size_t i = 0; i < m.positions.size(); ++i) {
      // Unlike uvs and colours, normals have no fallback here and must be filled.
      Vec3 n = m.normals[i];
      obj += "vn";
      Num(obj, n.x), Num(obj, n.y), Num(obj, -n.z);
      obj += "\n";
    }
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      // Mirrored z turns our clockwise fronts counter-clockwise: write the corners reversed.
      char buf[96];
      // A second part after 24 vertices has base 25, so indices 0, 1, 2 are written as 25, 27, 26.
      size_t a = base + m.indices[i], b = base + m.indices[i + 2], c = base + m.indices[i + 1];
      std::snprintf(buf, sizeof buf, "f %zu/%zu/%zu %zu/%zu/%zu %zu/%zu/%zu\n", a, a, a, b, b, b, c, c, c);
      obj += buf;
    }
    base += m.positions.size();
  }
  auto write = [](const std::string& file, const std::string& text) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose flushes buffered data, so a full disk may show only here; it runs even after a short
    // write.
    return std::fclose(f) == 0 && ok;
  };
  return write(dir + "/" + name + ".obj", obj) && write(dir + "/" + name + ".mtl", mtl);
}

MeshData Prism(const std::vector<Vec2>& outline, float depth, Color c) {
  MeshData m;
  Vec2 mid(0, 0);
  for (Vec2 p : outline) mid += p;
  mid /= float(outline.size());
  size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    Vec2 e = outline[j] - outline[i];
    // One of the edge's two perpendiculars, flipped if it points toward the centroid. For the unit
    // square's edge from (0, 0) to (1, 0), out is (0, -1) and the dot is 0.5, so it stays.
    Vec3 out(e.y, -e.x, 0);
    if (glm::dot(Vec2(out), (outline[i] + outline[j]) * 0.5f - mid) < 0) out = -out;
    uint32_t a = AddVertex(m, Vec3(outline[i], -depth / 2), {0, 0}, c),
             b = AddVertex(m, Vec3(outline[j], -depth / 2), {0, 0}, c);
    uint32_t d = AddVertex(m, Vec3(outline[i], depth / 2), {0, 0}, c),
             e2 = AddVertex(m, Vec3(outline[j], depth / 2), {0, 0}, c);
    AddTriangle(m, a, b, e2, out);
    AddTriangle(m, a, e2, d, out);
  }
  // Caps by ear-free fan from the centroid (the outlines here are star-shaped about it).
  for (int side = -1; side <= 1; side += 2) {
    uint32_t c0 = AddVertex(m, Vec3(mid, side * depth / 2), {0, 0}, c);
    for (size_t i = 0; i < n; ++i) {
      uint32_t a = AddVertex(m, Vec3(outline[i], side * depth / 2), {0, 0}, c);
      uint32_t b = AddVertex(m, Vec3(outline[(i + 1) % n], side * depth / 2), {0, 0}, c);
      AddTriangle(m, c0, a, b, Vec3(0, 0, float(side)));
    }
  }
  FlatShade(m);
  return m;
}

ModelPart Part(MeshData mesh, const std::string& name, Color color, float gloss, const std::string& texture) {
  ModelPart p;
  p.mesh = std::move(mesh);
  p.material.name = name;
  p.material.color = color;
  p.material.glossiness = gloss;
  // Decides the pass in RenderModel; other parts are drawn there fully opaque, whatever alpha
  // their texture has.
  p.material.transparent = color.a < 1.0f;
  p.material.texturePath = texture;
  return p;
}

}  // namespace gen
