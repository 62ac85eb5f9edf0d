/*
 * Derives the frame's size and position from the mask, at start and whenever the mask's size
 * changes.
 */
#include "shell/AdjustWebViewMargin.h"

namespace AdjustWebViewMarginGroup {

using namespace platform;

void AdjustWebViewMargin::SetSceneData(RectTransform* rtSelf, RectTransform* rtAdjustMask) {
  _rtSelf = rtSelf;
  _rtAdjustMask = rtAdjustMask;
}

void AdjustWebViewMargin::FrameFor(Vec2 mask, Vec2* size, Vec2* anchoredPosition) {
  float w = mask.x - 2.0f * mask.x / 22.5f;
  // 4.285714 is 30/7. A 1082 x 1922 mask gives a frame of about 985.8 x 1425.5, centred 200.2
  // above the middle because the bottom inset is larger.
  float h = mask.y - mask.y / 40.0f - mask.y / 4.285714f;
  *size = {w, h};
  *anchoredPosition = {0.0f, mask.y / 2.0f - mask.y / 40.0f - h / 2.0f};
}

void AdjustWebViewMargin::OnStart() { Apply(); }

void AdjustWebViewMargin::OnLateTick() {
  if (RectTransform* mask = _rtAdjustMask.get(); mask && mask->size() != _applied) Apply();
}

void AdjustWebViewMargin::Apply() {
  RectTransform* self = _rtSelf.get();
  RectTransform* mask = _rtAdjustMask.get();
  // Returns before recording the size, so a later tick can still apply it.
  if (!self || !mask) return;
  _applied = mask->size();
  Vec2 size, position;
  FrameFor(_applied, &size, &position);
  self->SetSizeDelta(size);
  self->SetAnchoredPosition(position);
}

}  // namespace AdjustWebViewMarginGroup
