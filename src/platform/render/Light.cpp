/*
 * Holds the scene's lighting state: a registry of Light pointers, and the ambient, rim and fog
 * values behind RenderSettings' static functions. A Light adds itself when constructed and removes
 * itself when destroyed, so the list holds no dead pointers and keeps creation order. Fog is
 * stored already packed, amount in the colour's alpha and ranges as start and inverse length.
 */
#include "platform/render/Light.h"

#include <algorithm>

namespace platform {
namespace {
std::vector<Light*>& Registry() {
  static std::vector<Light*> r;
  return r;
}

const Color DEFAULT_SKY{0.46f, 0.48f, 0.54f, 1.0f};
const Color DEFAULT_GROUND{0.30f, 0.28f, 0.27f, 1.0f};
constexpr float DEFAULT_RIM = 0.35f;
Color g_sky = DEFAULT_SKY, g_ground = DEFAULT_GROUND;
float g_rim = DEFAULT_RIM;
Color g_fogColor{0, 0, 0, 0};
Vec4 g_fogParams{0, 0, 0, 0};

// A range of 10 to 30 gives 0.05, so (distance - 10) * 0.05 reaches 1 at 30. An empty or reversed
// range gives a very steep ramp instead of dividing by zero.
float InverseRange(float from, float to) { return to > from ? 1.0f / (to - from) : 1e6f; }
}  // namespace

Light::Light() { Registry().push_back(this); }
Light::~Light() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
const std::vector<Light*>& Light::all() { return Registry(); }

Color RenderSettings::ambientSky() { return g_sky; }
Color RenderSettings::ambientGround() { return g_ground; }
void RenderSettings::SetAmbient(Color sky, Color ground) {
  g_sky = sky;
  g_ground = ground;
}
float RenderSettings::rimStrength() { return g_rim; }
void RenderSettings::SetRimStrength(float s) { g_rim = math::Clamp01(s); }
void RenderSettings::SetFog(Color color, float amount, float start, float end, float belowStart, float belowEnd) {
  g_fogColor = Color(color.r, color.g, color.b, math::Clamp01(amount));
  g_fogParams = Vec4(start, InverseRange(start, end), belowStart, InverseRange(belowStart, belowEnd));
}
void RenderSettings::ClearFog() {
  g_fogColor = Color(0, 0, 0, 0);
  g_fogParams = Vec4(0, 0, 0, 0);
}
Color RenderSettings::fogColor() { return g_fogColor; }
Vec4 RenderSettings::fogParams() { return g_fogParams; }
void RenderSettings::Reset() {
  ClearFog();
  g_sky = DEFAULT_SKY;
  g_ground = DEFAULT_GROUND;
  g_rim = DEFAULT_RIM;
}

}  // namespace platform
