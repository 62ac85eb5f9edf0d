#pragma once
// A periodic wave 0..1 for the pulsing behaviours (a button that breathes, a label that blinks):
// a timer runs through the period and the wave type shapes it. ScaleRepeater and
// TextColorRepeater apply it; their fields are scene data, set before the object is created.
#include "platform/core/Component.h"

namespace RepeaterGroup {

class Repeater : public platform::Component {
 public:
  // The wave shape over one period.
  enum class Type {
    SinCurve = 0,     // 0.5 up to 1, down to 0 and back
    Square = 1,       // 0 for the first half, 1 for the second
    Triangle = 2,     // 0 up to 1 at half the period, back to 0
    SawtoohUp = 3,    // 0 rising to 1
    SawtoohDown = 4,  // 1 falling to 0
  };

  Type type() const { return _type; }
  void SetType(Type t) { _type = t; }
  // Unscaled time keeps it pulsing while the game is paused (time scale 0).
  bool useUnscaledDeltaTime() const { return _useUnscaledDeltaTime; }
  void SetUseUnscaledDeltaTime(bool b) { _useUnscaledDeltaTime = b; }
  // Seconds per period; a period of 0 or less holds the wave at 0.
  float repeatTime() const { return _repeatTime; }
  void SetRepeatTime(float seconds) { _repeatTime = seconds; }
  // Where in the period it starts, as a fraction of it (0.5: half a period already gone).
  float firstTimerScale() const { return _firstTimerScale; }
  void SetFirstTimerScale(float f) { _firstTimerScale = f; }

  // Advances the timer by this frame's time and returns the wave's value, 0..1.
  float UpdateCmn();

 protected:
  void OnCreate() override;

 private:
  Type _type = Type::SinCurve;
  bool _useUnscaledDeltaTime = false;
  float _repeatTime = 0.01f;
  float _timer = 0.0f;
  float _firstTimerScale = 0.0f;
};

}  // namespace RepeaterGroup
