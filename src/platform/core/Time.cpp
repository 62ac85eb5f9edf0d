/*
 * Keeps the frame clock in one shared TimeState, which Advance moves on and the getters read.
 * Settings such as scale and hold take effect at the next Advance; the current frame's delta stays
 * as it was.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace platform {
namespace {
struct TimeState {
  float delta = 0, unscaledDelta = 0, scale = 1, maxDelta = 1.0f / 3.0f;
  double time = 0, unscaledTime = 0;
  long long frames = 0;
  bool held = false;
};
TimeState g_time;
}  // namespace

float Time::deltaTime() { return g_time.delta; }
float Time::unscaledDeltaTime() { return g_time.unscaledDelta; }
double Time::time() { return g_time.time; }
double Time::unscaledTime() { return g_time.unscaledTime; }
float Time::timeScale() { return g_time.scale; }
void Time::SetTimeScale(float scale) { g_time.scale = std::max(0.0f, scale); }
void Time::SetHeld(bool held) { g_time.held = held; }
bool Time::held() { return g_time.held; }
float Time::maximumDeltaTime() { return g_time.maxDelta; }
void Time::SetMaximumDeltaTime(float seconds) { g_time.maxDelta = std::max(0.0001f, seconds); }
long long Time::frameCount() { return g_time.frames; }

void Time::Advance(float unscaledSeconds) {
  unscaledSeconds = std::max(0.0f, unscaledSeconds);
  g_time.unscaledDelta = unscaledSeconds;
  // The clamp comes before the scale: a 0.5 s frame with the default maximum of 1/3 s and scale 2
  // gives about 0.667 s.
  g_time.delta = g_time.held ? 0.0f : std::min(unscaledSeconds, g_time.maxDelta) * g_time.scale;
  g_time.time += g_time.delta;
  g_time.unscaledTime += unscaledSeconds;
  ++g_time.frames;
}

// Also restores the default scale and maximum, and releases the hold.
void Time::Reset() { g_time = TimeState{}; }

}  // namespace platform
