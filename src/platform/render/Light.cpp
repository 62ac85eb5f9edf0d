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
void RenderSettings::Reset() {
  g_sky = DEFAULT_SKY;
  g_ground = DEFAULT_GROUND;
  g_rim = DEFAULT_RIM;
}

}  // namespace platform
