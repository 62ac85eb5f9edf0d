/*
 * Draws a model into a rectangle of a canvas by software rasterising. FitPose picks rotation,
 * scale and centre; RenderModel projects each part with that pose into an oversized cell, fills
 * triangles with a depth test, colours each sample through Shade, then shrinks the cell and blits
 * it onto the target. The viewer looks along +z, so a smaller z is nearer.
 */
#include "Render.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gen {
namespace {

struct Frag {
  Vec3 n;
  Vec2 uv;
  Color c;
};

Color Shade(const Frag& f, const platform::MaterialData& mat, const Canvas* tex) {
  // Vertex alpha is ignored; the material and the texture set the opacity.
  Color base(mat.color.r * f.c.r, mat.color.g * f.c.g, mat.color.b * f.c.b, mat.color.a);
  if (tex) {
    Color t = tex->Sample(f.uv.x, f.uv.y);
    base.r *= t.r, base.g *= t.g, base.b *= t.b, base.a *= t.a;
  }
  if (!mat.lit) return base;
  Vec3 n = glm::length(f.n) > 0 ? glm::normalize(f.n) : Vec3(0, 0, -1);
  const Vec3 light = glm::normalize(Vec3(-0.45f, 0.75f, -0.55f));
  const Vec3 view(0, 0, -1);
  float diffuse = std::max(0.0f, glm::dot(n, light));
  float rim = std::pow(1.0f - std::max(0.0f, glm::dot(n, view)), 3.0f) * 0.15f;
  // Ranges from 0.5 in shadow to 1.1 facing the light, hence the clamps below. A normal straight
  // at the viewer gets about 0.82.
  float k = 0.5f + 0.6f * diffuse;
  Vec3 h = glm::normalize(light + view);
  float spec = mat.glossiness > 0
                   ? mat.glossiness * std::pow(std::max(0.0f, glm::dot(n, h)), 12.0f + 60.0f * mat.glossiness)
                   : 0.0f;
  // The highlight also raises alpha, so a glint shows on see-through parts.
  return Color(std::min(1.0f, base.r * k + spec + rim), std::min(1.0f, base.g * k + spec + rim),
               std::min(1.0f, base.b * k + spec + rim), std::min(1.0f, base.a + spec * 0.5f));
}

}  // namespace

void RenderModel(Canvas& target, int cx, int cy, int w, int h, const ModelData& model, const Pose& pose,
                 const TextureLookup& textures, int ss) {
  int W = w * ss, H = h * ss;
  Canvas cell(W, H);
  std::vector<float> depth(size_t(W) * H, std::numeric_limits<float>::infinity());
  float scale = pose.pixelsPerUnit * ss;
  // Opaque parts first, then the see-through ones blended over them (front faces only).
  for (int pass = 0; pass < 2; ++pass)
    for (const ModelPart& part : model.parts) {
      const platform::MaterialData& mat = part.material;
      if (mat.transparent != (pass == 1)) continue;
      const Canvas* tex = mat.texturePath.empty() || !textures ? nullptr : textures(mat.texturePath);
      const MeshData& m = part.mesh;
      std::vector<Vec3> sp(m.positions.size());
      std::vector<Vec3> nr(m.positions.size());
      for (size_t i = 0; i < m.positions.size(); ++i) {
        Vec3 p = pose.rotation * (m.positions[i] - pose.offset);
        // z is left unscaled since it is only compared with other depths; y is negated because
        // canvas rows run down.
        sp[i] = Vec3(W * 0.5f + p.x * scale, H * 0.5f - p.y * scale, p.z);
        nr[i] = pose.rotation * (m.normals.empty() ? Vec3(0, 0, -1) : m.normals[i]);
      }
      for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        Vec3 a = sp[ia], b = sp[ib], c = sp[ic];
        // Screen y runs down, so a clockwise front (seen with y up) has a positive area here.
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-8f) continue;
        if (pass == 1 && area < 0) continue;
        int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(W - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(H - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Barycentric weights; dividing by the signed area keeps them positive inside for both
            // windings. Corners (0, 0), (4, 0), (0, 4) have area 16, and the sample at (0.5, 0.5)
            // gets 0.75, 0.125, 0.125.
            float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
            float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float z = w0 * a.z + w1 * b.z + w2 * c.z;
            float& d = depth[size_t(y) * W + x];
            if (z >= d) continue;
            Frag f;
            f.n = nr[ia] * w0 + nr[ib] * w1 + nr[ic] * w2;
            if (area < 0) f.n = -f.n;  // a back face seen through an opening
            f.uv = m.uvs.empty() ? Vec2(0, 0) : m.uvs[ia] * w0 + m.uvs[ib] * w1 + m.uvs[ic] * w2;
            f.c = m.colors.empty() ? Color::White()
                                   : Color(m.colors[ia].r * w0 + m.colors[ib].r * w1 + m.colors[ic].r * w2,
                                           m.colors[ia].g * w0 + m.colors[ib].g * w1 + m.colors[ic].g * w2,
                                           m.colors[ia].b * w0 + m.colors[ib].b * w1 + m.colors[ic].b * w2, 1.0f);
            Color col = Shade(f, mat, tex);
            if (pass == 0) {
              // Only opaque parts write depth; see-through ones are tested against it and blend in
              // list order.
              d = z;
              float* o = cell.At(x, y);
              o[0] = col.r, o[1] = col.g, o[2] = col.b, o[3] = 1.0f;
            } else {
              cell.Blend(x, y, col, 1.0f);
            }
          }
      }
    }
  Canvas small = Downsample(cell, ss);
  target.Blit(small, cx, cy);
}

Pose FitPose(const ModelData& model, float yaw, float pitch, int cellSize, float fill) {
  Pose pose;
  // The right factor acts first, so yaw turns the model before pitch tilts it.
  pose.rotation = platform::math::AngleAxis(pitch, Vec3(1, 0, 0)) * platform::math::AngleAxis(yaw, Vec3(0, 1, 0));
  Vec3 lo(1e9f), hi(-1e9f);
  for (const ModelPart& p : model.parts)
    for (Vec3 v : p.mesh.positions) {
      Vec3 r = pose.rotation * v;
      lo = glm::min(lo, r), hi = glm::max(hi, r);
    }
  Vec3 size = hi - lo;
  // Depth plays no part in an orthographic fit. Extent 2 in a 100-pixel cell at fill 0.86 gives 43
  // pixels per unit. The floor also covers an empty model, whose size comes out negative.
  float extent = std::max({size.x, size.y, 1e-3f});
  pose.pixelsPerUnit = cellSize * fill / extent;
  // Turned back to model space, as RenderModel subtracts the offset before rotating.
  pose.offset = glm::inverse(pose.rotation) * ((lo + hi) * 0.5f);
  return pose;
}

}  // namespace gen
