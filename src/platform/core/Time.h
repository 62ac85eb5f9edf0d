#pragma once
// Frame time. The loop calls Advance() once per frame with the real (unscaled) time that passed.

namespace platform {

class Time {
 public:
  // Seconds of the current frame: min(unscaled, maximumDeltaTime) * timeScale.
  static float deltaTime();
  // Seconds of the current frame as measured, before the clamp and the scale.
  static float unscaledDeltaTime();
  // Game seconds since start (sum of deltaTime) and real seconds (sum of unscaledDeltaTime).
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values become 0
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static long long frameCount();

  // Called by the engine loop.
  static void Advance(float unscaledSeconds);
  static void Reset();
};

}  // namespace platform
