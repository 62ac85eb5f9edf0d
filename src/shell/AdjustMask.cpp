/*
 * Computes the mask size from the screen's pixel size, on creation and again in any late tick
 * where that size differs from the one last applied.
 */
#include "shell/AdjustMask.h"

#include "platform/core/Core.h"
#include "platform/ui/RectTransform.h"

namespace AdjustMask {

using namespace platform;

Vec2 AdjustMask::MaskSizeFor(int width, int height) {
  // Avoids dividing by zero; the reference size stands in.
  if (width <= 0 || height <= 0) return {UI_BASE_RES_X + 2.0f, UI_BASE_RES_Y + 2.0f};
  float w = static_cast<float>(width), h = static_cast<float>(height);
  // 1080 x 2400 gives 1082 x 2402; 1920 x 1080 takes the other branch, about 3415.3 x 1922.
  if (w / h < UI_BASE_RES_X / UI_BASE_RES_Y) return {UI_BASE_RES_X + 2.0f, UI_BASE_RES_X * h / w + 2.0f};
  return {UI_BASE_RES_Y * w / h + 2.0f, UI_BASE_RES_Y + 2.0f};
}

void AdjustMask::OnCreate() { Apply(); }

void AdjustMask::OnLateTick() {
  if (Input::screenWidth() != _w || Input::screenHeight() != _h) Apply();
}

void AdjustMask::Apply() {
  _w = Input::screenWidth();
  _h = Input::screenHeight();
  if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) rt->SetSizeDelta(MaskSizeFor(_w, _h));
}

}  // namespace AdjustMask
