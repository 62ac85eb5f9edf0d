#include "tools/ImageDragMover.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace MakeModelIconTexSceneGroup {

void ImageDragMover::OnDrag(platform::PointerEvent& e) {
  using platform::Vec3;
  // The delta is in screen pixels; a canvas's world units are canvas units, so turn the pixels
  // into world units through the canvas's fit (one pixel is one unit off a canvas).
  Vec3 move(e.delta.x, e.delta.y, 0.0f);
  auto* rt = gameObject().GetComponent<platform::RectTransform>();
  if (platform::Canvas* canvas = rt ? rt->canvas() : nullptr) {
    float s = canvas->scaleFactor();
    const platform::Transform& ct = canvas->transform();
    move = ct.TransformPoint(Vec3(e.delta.x / s, e.delta.y / s, 0.0f)) - ct.TransformPoint(Vec3(0.0f));
    move.z = 0.0f;
  }
  transform().SetPosition(transform().position() + move);
}

}  // namespace MakeModelIconTexSceneGroup
