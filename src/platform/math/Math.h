#pragma once
// Vectors, quaternions, colours and the small numeric helpers the game uses.
// World convention: left-handed, y up; a yaw of +deg about +y turns +z toward +x;
// Euler angles (degrees) apply z, then x, then y, about the fixed axes.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <vector>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

namespace math {

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);
// Euler angles in degrees: z first, then x, then y, about the fixed axes.
Quat Euler(float x, float y, float z);
inline Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
// The Euler angles (degrees, each in [0, 360)) that Euler() turns back into q.
Vec3 EulerAngles(Quat q);
// Rotation whose +z points along `forward` with +y as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
inline Vec3 Rotate(Quat q, Vec3 v) { return q * v; }

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
// t wrapped into [0, length).
float Repeat(float t, float length);
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundHalfEven(float v);
inline int RoundToInt(float v) { return static_cast<int>(RoundHalfEven(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
float MoveTowards(float current, float target, float maxDelta);
// Signed smallest difference b - a of two angles in degrees, in [-180, 180].
float DeltaAngle(float a, float b);

}  // namespace math

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 8-bit channels (0-255).
  static constexpr Color Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static Color Lerp(Color a, Color b, float t);
  bool operator==(const Color&) const = default;
};

// Colour over a 0-1 parameter: colour keys and alpha keys, linear between keys, clamped outside.
class Gradient {
 public:
  struct ColorKey {
    Color color;
    float time;
  };
  struct AlphaKey {
    float alpha;
    float time;
  };
  Gradient() = default;
  Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  Color Evaluate(float t) const;

 private:
  std::vector<ColorKey> _colors;
  std::vector<AlphaKey> _alphas;
};

}  // namespace platform
