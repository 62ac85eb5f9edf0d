#pragma once
// Pulses its object's scale between scaleMin and scaleMax (factors on the scale it had when it
// was created), after every frame tick. The title's skin button breathes with it while a skin is
// affordable; disabling it leaves the scale where it was, so the owner resets it.
#include "platform/math/Math.h"
#include "ui/Repeater.h"

namespace RepeaterGroup {

class ScaleRepeater : public Repeater {
 public:
  platform::Vec2 scaleMin() const { return _scaleMin; }
  platform::Vec2 scaleMax() const { return _scaleMax; }
  void SetScaleMin(platform::Vec2 s) { _scaleMin = s; }
  void SetScaleMax(platform::Vec2 s) { _scaleMax = s; }

 protected:
  void OnCreate() override;
  void OnLateTick() override;

 private:
  platform::Vec2 _scaleMin{1, 1};
  platform::Vec2 _scaleMax{1, 1};
  platform::Vec2 _scaleDff{0, 0};
  platform::Vec2 _orgScale{1, 1};
};

}  // namespace RepeaterGroup
