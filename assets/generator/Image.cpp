/*
 * Draws anti-aliased shapes into a float canvas and turns the result into PNG files. Each shape
 * helper wraps a distance function in a lambda and hands it to DrawShape with a bounding box;
 * DrawShape turns distance into coverage, and Blend composites the paint's colour. The canvas
 * stays premultiplied, so averaging and compositing need no division; Sample and ToImage divide by
 * alpha on the way out.
 */
#include "Image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace gen {

// Takes straight-alpha c and premultiplies it here, with coverage scaling the alpha. Opaque red at
// cov 0.5 over opaque blue gives r 0.5, b 0.5, a 1. Pixels off the canvas are ignored.
void Canvas::Blend(int x, int y, Color c, float cov) {
  if (x < 0 || y < 0 || x >= w || y >= h || cov <= 0) return;
  float a = c.a * std::min(cov, 1.0f);
  float* d = At(x, y);
  d[0] = c.r * a + d[0] * (1 - a);
  d[1] = c.g * a + d[1] * (1 - a);
  d[2] = c.b * a + d[2] * (1 - a);
  d[3] = a + d[3] * (1 - a);
}

void Canvas::Fill(Color c) {
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r * c.a, px[i + 1] = c.g * c.a, px[i + 2] = c.b * c.a, px[i + 3] = c.a;
  }
}

void Canvas::Blit(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      int tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
      const float* s = src.At(x, y);
      float* d = At(tx, ty);
      float k = 1 - s[3];
      for (int i = 0; i < 4; ++i) d[i] = s[i] + d[i] * k;
    }
}

Color Canvas::Sample(float u, float v) const {
  // The half-texel shift puts texel centres on whole numbers: with w = 4, u = 0 gives fx = -0.5,
  // an equal mix of columns 3 and 0.
  float fx = platform::math::Repeat(u, 1.0f) * w - 0.5f, fy = platform::math::Repeat(v, 1.0f) * h - 0.5f;
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  float acc[4] = {0, 0, 0, 0};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      int x = ((x0 + i) % w + w) % w, y = ((y0 + j) % h + h) % h;
      float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      const float* p = At(x, y);
      for (int k = 0; k < 4; ++k) acc[k] += p[k] * wgt;
    }
  if (acc[3] <= 1e-6f) return Color(0, 0, 0, 0);
  return Color(acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]);
}

void DrawShape(Canvas& c, const Sdf& sdf, const Paint& paint, float x0, float y0, float x1, float y1) {
  // One pixel of margin on each side leaves room for the soft edge; the clamps keep the loop on
  // the canvas.
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(c.w, int(std::ceil(x1)) + 1), iy1 = std::min(c.h, int(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) {
      Vec2 p(x + 0.5f, y + 0.5f);
      float d = sdf(p);
      // The edge ramp is one pixel wide: d = 0 gives 0.5, d = 0.25 gives 0.25, and d = -0.5 or
      // less is full. This holds only if sdf measures in pixels.
      float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cov > 0) c.Blend(x, y, paint(p), cov);
    }
}

Paint VerticalGradient(Color top, Color bottom, float y0, float y1) {
  // Captured by value, as the paint outlives this call. The divisor's floor of 1 avoids dividing
  // by zero when y0 equals y1.
  return [=](Vec2 p) { return Color::Lerp(top, bottom, (p.y - y0) / std::max(1.0f, y1 - y0)); };
}

float SdRoundRect(Vec2 p, Vec2 centre, Vec2 half, float r) {
  // Folds p into one quadrant and measures from a box shrunk by r. With half (10, 6), r 2 and p 13
  // right of the centre, q is (5, -4) and the distance is 5 - 2 = 3.
  Vec2 q = glm::abs(p - centre) - half + Vec2(r, r);
  return glm::length(glm::max(q, Vec2(0, 0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SdCircle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float hw) {
  Vec2 pa = p - a, ba = b - a;
  // Clamping t rounds the ends; the small floor covers a equal to b, which leaves a disc.
  float t = std::clamp(glm::dot(pa, ba) / std::max(1e-6f, glm::dot(ba, ba)), 0.0f, 1.0f);
  return glm::length(pa - ba * t) - hw;
}

float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  // Keeps the smallest squared distance and flips the sign at each edge crossed. v needs at least
  // one point, and neighbours must differ, since e's squared length is a divisor.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, i++) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<Vec2> StarPolygon(Vec2 c, float outer, float inner, int points, float rot) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    // With y down, -90 degrees points up, so for rot 0 the first outer tip is at the top. Five
    // points give ten corners 36 degrees apart.
    float a = (rot - 90.0f + 180.0f * i / points) * platform::DEG2RAD;
    float r = i % 2 ? inner : outer;
    v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return v;
}

void RoundRect(Canvas& c, Vec2 centre, Vec2 half, float radius, const Paint& paint) {
  DrawShape(
      c, [=](Vec2 p) { return SdRoundRect(p, centre, half, radius); }, paint, centre.x - half.x, centre.y - half.y,
      centre.x + half.x, centre.y + half.y);
}

void Circle(Canvas& c, Vec2 centre, float r, const Paint& paint) {
  DrawShape(
      c, [=](Vec2 p) { return SdCircle(p, centre, r); }, paint, centre.x - r, centre.y - r, centre.x + r, centre.y + r);
}

void Polygon(Canvas& c, const std::vector<Vec2>& poly, const Paint& paint) {
  Vec2 lo = poly[0], hi = poly[0];
  for (Vec2 v : poly) lo = glm::min(lo, v), hi = glm::max(hi, v);
  DrawShape(
      c, [&](Vec2 p) { return SdPolygon(p, poly); }, paint, lo.x, lo.y, hi.x, hi.y);
}

void Segment(Canvas& c, Vec2 a, Vec2 b, float hw, const Paint& paint) {
  Vec2 lo = glm::min(a, b) - Vec2(hw, hw), hi = glm::max(a, b) + Vec2(hw, hw);
  DrawShape(
      c, [=](Vec2 p) { return SdSegment(p, a, b, hw); }, paint, lo.x, lo.y, hi.x, hi.y);
}

platform::ImageData ToImage(const Canvas& c) {
  platform::ImageData img;
  img.width = c.w, img.height = c.h;
  img.rgba.resize(size_t(c.w) * c.h * 4);
  for (size_t i = 0; i < size_t(c.w) * c.h; ++i) {
    const float* p = &c.px[i * 4];
    float a = std::clamp(p[3], 0.0f, 1.0f);
    for (int k = 0; k < 3; ++k) {
      // Back to straight alpha; near-zero alpha writes black rather than dividing. 0.25 at alpha
      // 0.5 becomes 0.5, stored as 128.
      float v = a > 1e-6f ? p[k] / a : 0.0f;
      img.rgba[i * 4 + k] = uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    img.rgba[i * 4 + 3] = uint8_t(std::lround(a * 255.0f));
  }
  return img;
}

bool WritePng(const std::string& file, const platform::ImageData& img) {
  return stbi_write_png(file.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4) != 0;
}

bool WritePng(const std::string& file, const Canvas& c) { return WritePng(file, ToImage(c)); }

Canvas Downsample(const Canvas& c, int f) {
  // Integer division drops leftover columns and rows: width 10 with f 4 gives 2.
  Canvas out(c.w / f, c.h / f);
  float k = 1.0f / (f * f);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      float* d = out.At(x, y);
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) {
          const float* s = c.At(x * f + i, y * f + j);
          for (int n = 0; n < 4; ++n) d[n] += s[n] * k;
        }
    }
  return out;
}

Canvas PaintTexture(int w, int h, int samples, const std::function<Color(float u, float v)>& fn) {
  Canvas c(w, h);
  const float n = float(samples), count = n * n;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i) {
          Color s = fn((x + (i + 0.5f) / n) / w, (y + (j + 0.5f) / n) / h);
          acc[0] += s.r * s.a, acc[1] += s.g * s.a, acc[2] += s.b * s.a, acc[3] += s.a;
        }
      float* p = c.At(x, y);
      for (int q = 0; q < 4; ++q) p[q] = acc[q] / count;
    }
  return c;
}

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void Candy(Canvas& c, Vec2 centre, Vec2 half, float radius, Color base, float s) {
  RoundRect(c, centre + Vec2(0, 4) * s, half, radius, Solid(Color(0, 0, 0, 0.22f)));
  RoundRect(c, centre, half, radius, Solid(Darker(base, 0.25f)));
  // The inset and the upward shift leave a rim of 4 * s at the top and 8 * s at the bottom.
  Vec2 in = half - Vec2(4, 6) * s;
  RoundRect(c, centre - Vec2(0, 2) * s, in, std::max(2.0f * s, radius - 4 * s),
            VerticalGradient(Lighter(base, 0.25f), base, centre.y - in.y, centre.y + in.y));
  // half.x must exceed 12 * s for the highlight to keep a positive width.
  Vec2 hl(in.x - 8 * s, in.y * 0.35f);
  RoundRect(c, centre - Vec2(0, in.y * 0.55f), hl, std::min(radius, hl.y), Solid(Color(1, 1, 1, 0.28f)));
}

}  // namespace gen
