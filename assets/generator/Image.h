#pragma once
// A float RGBA canvas (premultiplied alpha) with anti-aliased signed-distance shapes, and PNG output.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/ImageData.h"

namespace gen {

using platform::Color;
using platform::Vec2;

struct Canvas {
  int w = 0, h = 0;
  std::vector<float> px;  // premultiplied r, g, b, a; row 0 at the top
  Canvas() = default;
  Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0.0f) {}
  float* At(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
  const float* At(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
  void Blend(int x, int y, Color c, float coverage);  // c straight alpha, "over"
  void Fill(Color c);
  void Blit(const Canvas& src, int dx, int dy);  // "over"
  Color Sample(float u, float v) const;          // bilinear, u, v in [0, 1], wrapping
};

// Distance in pixels to a shape's edge, negative inside. Paint: colour at a pixel centre.
using Sdf = std::function<float(Vec2)>;
using Paint = std::function<Color(Vec2)>;

// Fills the shape over the box [x0, x1) × [y0, y1) with a one-pixel anti-aliased edge.
void DrawShape(Canvas& c, const Sdf& sdf, const Paint& paint, float x0, float y0, float x1, float y1);
inline Paint Solid(Color c) {
  return [c](Vec2) { return c; };
}
Paint VerticalGradient(Color top, Color bottom, float y0, float y1);

// Shapes (pixel units).
float SdRoundRect(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);
float SdCircle(Vec2 p, Vec2 centre, float r);
float SdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
float SdPolygon(Vec2 p, const std::vector<Vec2>& poly);
std::vector<Vec2> StarPolygon(Vec2 centre, float outer, float inner, int points, float rotationDeg = 0);

// Drawing helpers used across the UI sheets.
void RoundRect(Canvas& c, Vec2 centre, Vec2 half, float radius, const Paint& paint);
void Circle(Canvas& c, Vec2 centre, float r, const Paint& paint);
void Polygon(Canvas& c, const std::vector<Vec2>& poly, const Paint& paint);
void Segment(Canvas& c, Vec2 a, Vec2 b, float halfWidth, const Paint& paint);

platform::ImageData ToImage(const Canvas& c);  // straight-alpha RGBA8
bool WritePng(const std::string& file, const Canvas& c);
bool WritePng(const std::string& file, const platform::ImageData& image);

// Box-filters a canvas by an integer factor (for supersampled drawing).
Canvas Downsample(const Canvas& c, int factor);

// A model texture painted by a function of (u, v) (straight alpha; v down from the top row),
// averaging samples x samples points per texel.
Canvas PaintTexture(int w, int h, int samples, const std::function<Color(float u, float v)>& fn);

// Colour helpers of the painters.
inline Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
// Hermite step from 0 at e0 to 1 at e1.
float Smooth(float e0, float e1, float x);
// 0xRRGGBB as a colour; mixes toward white and black.
inline Color Hex(uint32_t v, float a = 1.0f) {
  return Color(float(v >> 16 & 255) / 255, float(v >> 8 & 255) / 255, float(v & 255) / 255, a);
}
inline Color Lighter(Color c, float t) { return Mix(c, Color::White(), t); }
inline Color Darker(Color c, float t) { return Mix(c, Color::Black(), t); }
// A glossy rounded "candy" shape (the game's buttons and blocks): shadow, darker rim, gradient
// body, soft top highlight. `s` scales the shadow, rim and highlight with the shape (1: as the UI
// sheets draw it).
void Candy(Canvas& c, Vec2 centre, Vec2 half, float radius, Color base, float s = 1.0f);

}  // namespace gen
