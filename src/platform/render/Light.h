#pragma once
// The scene's one directional light (the first active Light; the others are ignored) and the
// ambient that fills the shadows. The light shines along its transform's +z.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class Light : public Component {
 public:
  Light();
  ~Light() override;
  Light(const Light&) = delete;
  Light& operator=(const Light&) = delete;

  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  float intensity() const { return _intensity; }
  void SetIntensity(float i) { _intensity = i < 0 ? 0 : i; }

  // Every live light, in creation order.
  static const std::vector<Light*>& all();

 private:
  Color _color{1.0f, 0.97f, 0.92f, 1.0f};
  float _intensity = 1.0f;
};

// Scene-wide lighting settings (kept across scene loads; scenes set what they need).
class RenderSettings {
 public:
  // Hemispheric ambient: surfaces facing up get `sky`, facing down `ground`, blended between.
  static Color ambientSky();
  static Color ambientGround();
  static void SetAmbient(Color sky, Color ground);
  // Strength (0..1) of the soft light on silhouettes that lifts shapes off the background.
  static float rimStrength();
  static void SetRimStrength(float s);
  // Light fog on lit surfaces: they fade toward `color` from `start` to `end` units away from the
  // camera, and from `belowStart` to `belowEnd` units below it (whichever is more), up to
  // `amount` (0..1; 0, the default, is no fog).
  static void SetFog(Color color, float amount, float start, float end, float belowStart, float belowEnd);
  static void ClearFog();
  static Color fogColor();  // rgb, and the amount in a
  // start, 1 / (end - start), belowStart, 1 / (belowEnd - belowStart)
  static Vec4 fogParams();
  static void Reset();
};

}  // namespace platform
