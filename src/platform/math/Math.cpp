/*
 * Converts between Euler angles, axes and quaternions, wraps and steps plain numbers, and blends
 * colours along a gradient. EulerAngles and DeltaAngle rest on Repeat for their wrapping. A
 * Gradient sorts its keys by time once when built, and Evaluate then samples colour and alpha
 * separately from those sorted lists.
 */
#include "platform/math/Math.h"

#include <algorithm>

namespace platform {
namespace math {

Quat AngleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Identity();
  return glm::angleAxis(degrees * DEG2RAD, axis / len);
}

Quat Euler(float x, float y, float z) {
  // Fixed axes z, x, y: the last applied stands leftmost.
  return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Vec3 EulerAngles(Quat q) {
  // Decompose R = Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; R(1,2) = -sin(x).
  float sx = -m[2][1];
  // Rounding can leave the sine a hair beyond 1, for which asin would give NaN.
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold all yaw into y.
    y = std::atan2(-m[0][2], m[0][0]);
    // With x near 90 or -90 degrees, y and z turn about the same line, so only their combination
    // can be recovered.
    z = 0;
  }
  auto wrap = [](float rad) { return Repeat(rad * RAD2DEG, 360.0f); };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-12f) return Identity();
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: the rotated x, y and z axes
  return glm::normalize(glm::quat_cast(m));
}

float Repeat(float t, float length) {
  if (length <= 0) return 0;
  // floor makes negatives wrap upward: for -90 and 360 it gives -1, so the result is 270.
  float r = t - std::floor(t / length) * length;
  // A tiny negative t can round up to length itself, which the half-open range excludes.
  if (r >= length) r = 0;
  return r;
}

float RoundHalfEven(float v) { return std::nearbyint(v); }  // default rounding mode is to-nearest-even

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float a, float b) {
  // From 350 to 10, -340 wraps to 20. From 10 to 350, 340 exceeds 180 and becomes -20.
  float d = Repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace math

Color Color::Lerp(Color a, Color b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : _colors(std::move(colors)), _alphas(std::move(alphas)) {
  std::sort(_colors.begin(), _colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::sort(_alphas.begin(), _alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

namespace {
template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get, Mix mix) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    // The first key at or after t closes the segment: with keys at 0, 0.5 and 1, t = 0.6 gives u =
    // 0.2.
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return mix(get(keys[i - 1]), get(keys[i]), u);
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = Sample(
      _colors, t, Color::White(), [](const ColorKey& k) { return k.color; },
      [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
  // Replaces whatever alpha the colour keys carried; with no alpha keys it is 1.
  c.a = Sample(
      _alphas, t, 1.0f, [](const AlphaKey& k) { return k.alpha; },
      [](float a, float b, float u) { return a + (b - a) * u; });
  return c;
}

}  // namespace platform
