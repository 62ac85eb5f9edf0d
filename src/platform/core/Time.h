#pragma once
// Frame time. The loop calls Advance() once per frame with the real (unscaled) time that passed.

namespace platform {

class Time {
 public:
  // Seconds of the current frame: min(unscaled, maximumDeltaTime) * timeScale (0 while held).
  static float deltaTime();
  // Seconds of the current frame as measured, before the clamp and the scale.
  static float unscaledDeltaTime();
  // Game seconds since start (sum of deltaTime) and real seconds (sum of unscaledDeltaTime).
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values become 0
  // While held (a full-screen advert covers the game), deltaTime is 0 and game time stands still
  // while unscaled time runs on; the time scale stays what the game set.
  static void SetHeld(bool held);
  static bool held();
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static long long frameCount();

  // Called by the engine loop.
  static void Advance(float unscaledSeconds);
  static void Reset();
};

}  // namespace platform
