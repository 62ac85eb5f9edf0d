#pragma once
// Pulses a label's colour (red, green, blue and alpha alike) between colorMin and colorMax, after
// every frame tick. The label is the one set, or else the one on its own object.
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/Text.h"
#include "ui/Repeater.h"

namespace RepeaterGroup {

class TextColorRepeater : public Repeater {
 public:
  platform::Text* text() const { return _text.get(); }
  void SetText(platform::Text* t) { _text = t; }
  platform::Color colorMin() const { return _colorMin; }
  platform::Color colorMax() const { return _colorMax; }
  void SetColorMin(platform::Color c) { _colorMin = c; }
  void SetColorMax(platform::Color c) { _colorMax = c; }

 protected:
  void OnCreate() override;
  void OnLateTick() override;

 private:
  platform::Ref<platform::Text> _text;
  platform::Color _colorMin = platform::Color::White();
  platform::Color _colorMax = platform::Color::White();
  platform::Color _colorDff = platform::Color::Clear();
};

}  // namespace RepeaterGroup
