#pragma once
// The paged list of the tower select and the skin pages: the player swipes, the list moves at
// most one page per swipe, and once the finger is up and the list has slowed below 500 units/s it
// glides onto the nearest page (a quarter of the way each frame) and rests there exactly.
//
// The pages are the children of the content, side by side at a steady pitch; page 0 is the one
// in view with the content at x = 0. Screens read the position as the scroll parameter (pages,
// fractional while moving) and enable their buttons only while isSnapFit().
//
// Mouse drags and touch swipes come through the base list's drag handling; the wheel over the
// list pages it one step per notch; keys and the pad are the owning screen's (the base list's own
// scroll keys are off): it asks GetPageKeyStep() each frame and calls StepPage() with the answer.
#include <vector>

#include "platform/ui/ScrollRect.h"

namespace SnapScrollRectGroup {

class SnapScrollRect : public platform::ScrollRect {
 public:
  static constexpr float SNAP_LIMIT_SQR_VLC = 250000.0f;  // (units/s)^2: snapping starts below 500 units/s
  static constexpr float SNAP_GLIDE_RATE = 0.25f;         // of the remaining distance, each frame
  // Wheel turns closer together than this (unscaled seconds) add up to one gesture.
  static constexpr float WHEEL_GESTURE_GAP = 0.25f;

  // Horizontal, with inertia; the edges are the first and last page (no elastic overshoot).
  SnapScrollRect();

  // The position in pages: 0 on the first, contentItemMax() - 1 on the last, fractional between;
  // never outside that range, even while a drag pulls the content past an end.
  float GetScrollPrm() const;
  // Puts the list on page `prm` at once, without gliding; it stays there until the next drag.
  // isSnapFit() and isChangeScrollPrm() read true until the list's next frame tick.
  void SetScrollPrm(float prm);
  // A step of GetPageKeyStep() that goes to the first or the last page.
  static constexpr int STEP_TO_END = 1 << 16;

  // Pages `pages` steps with the glide of a released swipe: < 0 to earlier pages (left), > 0 to
  // later ones, no further than the first or the last. A one-page step while an earlier one
  // still glides goes on from its target, but never more than one page from the page nearest to
  // where the list is now. False when there is no page that way, during a drag, or before the list
  // has found its pages.
  bool StepPage(int pages);
  // The step for the paging keys that went down this frame: -1 for Left / A / Page Up / the pad's
  // d-pad left or left shoulder, +1 for Right / D / Page Down / d-pad right / right shoulder,
  // -STEP_TO_END for Home and +STEP_TO_END for End; 0 for none, and while a text field has the
  // keyboard focus (A and D are letters of a name).
  static int GetPageKeyStep();

  int contentItemMax() const { return _contentItemMax; }
  bool isSnapFit() const { return _isSnapFit; }
  // The scroll parameter changed in the latest frame tick.
  bool isChangeScrollPrm() const { return _isChangeScrollPrm; }

  // The content position in the pages' own coordinate: the first page's centre with the content
  // at x = 0, growing as the content moves left. Setting it also ends the inertia.
  float CalcContentPos() const;
  void SetContentPos2AnchoredPos(float cp);

  void OnBeginDrag(platform::PointerEvent& e) override;
  void OnDrag(platform::PointerEvent& e) override;
  void OnEndDrag(platform::PointerEvent& e) override;
  // One page per notch (a touchpad's small turns add up to a notch first); down or right is the
  // next page.
  void OnScroll(platform::PointerEvent& e) override;
  // The owning screen pages the list from the keys (see GetPageKeyStep): the base list's own
  // scrolling by keys would move it off its pages.
  void OnScrollKey(platform::KeyCode) override {}

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnLateTick() override;

 private:
  int NearestSnapIdx(float cp) const;
  // Holds the content within the limits; true if it had to.
  bool HoldInLimits(float cp);

  int _contentItemMax = 0;
  std::vector<float> _snapPoss;  // page centres, ascending
  bool _enableDrag = false;
  bool _isSnapFit = false;
  float _contentItemLen = 1.0f;  // page pitch
  float _limitMns = 0.0f;        // lowest content position allowed until the next drag
  float _limitPls = 0.0f;        // highest
  float _contentPosMin = 0.0f;   // centre of the first page
  float _contentPosMax = 0.0f;   // centre of the last page
  float _scrollPrmOld = 0.0f;
  bool _isChangeScrollPrm = false;
  int _stepTgtIdx = -1;  // page a key or wheel step glides to; -1: the nearest page
  float _wheelNotches = 0.0f;
  double _wheelTime = -1.0;
};

}  // namespace SnapScrollRectGroup
