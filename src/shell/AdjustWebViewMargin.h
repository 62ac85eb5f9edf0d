#pragma once
// Fits the web-view frame inside the full-screen mask (sized by AdjustMask on creation): inset by
// 1/22.5 of the mask's width left and right, 1/40 of its height at the top and 7/30 at the bottom,
// which leaves a border of about 32 units around the web view's own pixel margins. It follows the
// mask when a resized window changes it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace AdjustWebViewMarginGroup {

class AdjustWebViewMargin : public platform::Component {
 public:
  // Scene data: the frame (centred anchor and pivot) and the mask's rectangle.
  void SetSceneData(platform::RectTransform* rtSelf, platform::RectTransform* rtAdjustMask);

  // Frame size and anchored position for a mask of this size.
  static void FrameFor(platform::Vec2 maskSize, platform::Vec2* size, platform::Vec2* anchoredPosition);

 protected:
  void OnStart() override;
  void OnLateTick() override;

 private:
  void Apply();
  platform::Vec2 _applied{0, 0};  // the mask size last applied
  platform::Ref<platform::RectTransform> _rtSelf;
  platform::Ref<platform::RectTransform> _rtAdjustMask;
};

}  // namespace AdjustWebViewMarginGroup
