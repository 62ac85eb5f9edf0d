/*
 * Turns accumulated frame time into a wave value; every UpdateCmn call advances the timer, so one
 * call per frame keeps the period true.
 */
#include "ui/Repeater.h"

#include <cmath>

#include "platform/core/Time.h"

namespace RepeaterGroup {

using platform::Time;

void Repeater::OnCreate() { _timer = _repeatTime * _firstTimerScale; }

float Repeater::UpdateCmn() {
  const float T = _repeatTime;
  if (!(T > 0.0f)) return 0.0f;
  _timer += _useUnscaledDeltaTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // Floor also wraps long frames and negative times: with T = 2, 5 becomes 1 and -0.5 becomes 1.5.
  _timer = _timer - std::floor(_timer / T) * T;
  const float t = _timer, f = t / T, h = T * 0.5f;
  switch (_type) {
    case Type::SinCurve: return (std::sin(f * 360.0f * 0.017453292f) + 1.0f) * 0.5f;
    case Type::Square: return t < h ? 0.0f : 1.0f;
    case Type::Triangle: return t < h ? t / h : 1.0f - (t - h) / h;
    case Type::SawtoohUp: return f;
    case Type::SawtoohDown: return 1.0f - f;
  }
  return 0.0f;
}

}  // namespace RepeaterGroup
