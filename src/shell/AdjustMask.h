#pragma once
// Sizes its rectangle to the whole screen in the units of a canvas fitted to the 1080 x 1920
// reference (width matched on screens narrower than 9:16, height otherwise), plus one unit of
// overlap at each edge, so a full-screen mask leaves no seam. A desktop window can be resized, so
// it sizes itself again whenever the screen size changes.
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/math/Math.h"

namespace AdjustMask {

class AdjustMask : public platform::Component {
 public:
  static constexpr float UI_BASE_RES_X = static_cast<float>(platform::REFERENCE_SCREEN_WIDTH);
  static constexpr float UI_BASE_RES_Y = static_cast<float>(platform::REFERENCE_SCREEN_HEIGHT);

  // The size for a screen of width x height pixels, in canvas units.
  static platform::Vec2 MaskSizeFor(int width, int height);

 protected:
  void OnCreate() override;
  void OnLateTick() override;

 private:
  void Apply();
  int _w = 0, _h = 0;  // the screen size last applied
};

}  // namespace AdjustMask
