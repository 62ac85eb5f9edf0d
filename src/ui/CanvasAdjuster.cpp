/*
 * Shrinks a UI rectangle once, at creation, when the screen is narrower in proportion; later size
 * changes are not followed.
 */
#include "ui/CanvasAdjuster.h"

#include "platform/core/Core.h"
#include "platform/ui/RectTransform.h"

namespace CanvasAdjusterGroup {

using namespace platform;

void CanvasAdjuster::OnCreate() {
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const Vec2 c = rt->size();
  const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  if (c.x <= 0.0f || c.y <= 0.0f || h <= 0.0f) return;
  const float screenAspect = w / h, rectAspect = c.x / c.y;
  if (screenAspect < rectAspect) {
    // A 1080 x 2400 screen (0.45) and a 1080 x 1920 rectangle (0.5625) give 0.8.
    const float s = screenAspect / rectAspect;
    transform().SetLocalScale({s, s, 1.0f});
  }
}

}  // namespace CanvasAdjusterGroup
