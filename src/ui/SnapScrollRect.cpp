#include "ui/SnapScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/ui/EventSystem.h"

namespace SnapScrollRectGroup {

using namespace platform;

SnapScrollRect::SnapScrollRect() {
  SetHorizontal(true);
  SetVertical(false);
  // The limits below keep the content between the first and the last page; an elastic edge would
  // only pull against the glide.
  SetMovementType(MovementType::Unrestricted);
}

void SnapScrollRect::OnCreate() {
  RectTransform* c = content();
  _contentItemMax = c ? c->transform().childCount() : 0;
  if (_contentItemMax < 2) {
    Log::Error("!!!");
    Destroy(this);
    return;
  }
  _snapPoss.clear();
  for (Transform* child : c->transform().children()) {
    RectTransform* page = child->gameObject().GetComponent<RectTransform>();
    if (!page) {
      Log::Error("SnapScrollRect \"" + gameObject().name() + "\": page \"" + child->gameObject().name() +
                 "\" is not a UI element");
      Destroy(this);
      return;
    }
    // The page's centre from the content's anchor point (anchored x plus half the width for the
    // usual left pivot).
    _snapPoss.push_back(page->anchoredPosition().x + (0.5f - page->pivot().x) * page->size().x);
  }
  std::sort(_snapPoss.begin(), _snapPoss.end());
  _contentItemLen = _snapPoss[1] - _snapPoss[0];
  if (!(_contentItemLen > 0.0f)) {
    Log::Error("SnapScrollRect \"" + gameObject().name() + "\": its first two pages lie on top of each other");
    Destroy(this);
    return;
  }
  _contentPosMin = _snapPoss[0];
  _contentPosMax = _snapPoss[static_cast<size_t>(_contentItemMax) - 1];
  _limitMns = _limitPls = _snapPoss[0];
}

float SnapScrollRect::CalcContentPos() const {
  RectTransform* c = content();
  return c ? _contentPosMin - c->anchoredPosition().x : _contentPosMin;
}

void SnapScrollRect::SetContentPos2AnchoredPos(float cp) {
  if (RectTransform* c = content()) SetContentAnchoredPosition({-(cp - _contentPosMin), c->anchoredPosition().y});
  StopMovement();
}

float SnapScrollRect::GetScrollPrm() const {
  return (math::Clamp(CalcContentPos(), _contentPosMin, _contentPosMax) - _contentPosMin) / _contentItemLen;
}

void SnapScrollRect::SetScrollPrm(float prm) {
  if (_snapPoss.empty()) {
    Log::Warning("SnapScrollRect \"" + gameObject().name() + "\": SetScrollPrm before the pages are known");
    return;
  }
  prm = math::Clamp(prm, 0.0f, static_cast<float>(_contentItemMax - 1));
  const float cp = _contentPosMin + _contentItemLen * prm;
  SetContentPos2AnchoredPos(cp);
  _limitMns = _limitPls = cp;
  _isSnapFit = true;
  _isChangeScrollPrm = true;
  _stepTgtIdx = -1;
}

int SnapScrollRect::NearestSnapIdx(float cp) const {
  // Ascending, strictly nearer only: of two pages equally near, the lower one.
  float best = _contentItemLen * 2.0f * static_cast<float>(_contentItemMax);
  int idx = 0;
  for (size_t i = 0; i < _snapPoss.size(); ++i) {
    float d = std::fabs(_snapPoss[i] - cp);
    if (d < best) {
      best = d;
      idx = static_cast<int>(i);
    }
  }
  return idx;
}

bool SnapScrollRect::HoldInLimits(float cp) {
  if (cp < _limitMns) {
    SetContentPos2AnchoredPos(_limitMns);
    return true;
  }
  if (cp > _limitPls) {
    SetContentPos2AnchoredPos(_limitPls);
    return true;
  }
  return false;
}

bool SnapScrollRect::StepPage(int pages) {
  if (_snapPoss.empty() || _enableDrag || pages == 0 || !isActiveAndEnabled()) return false;
  const float cp = CalcContentPos();
  const int nearest = NearestSnapIdx(cp);
  const int from = _stepTgtIdx >= 0 ? _stepTgtIdx : nearest;
  pages = math::Clamp(pages, -_contentItemMax, _contentItemMax);
  int to = math::Clamp(from + pages, 0, _contentItemMax - 1);
  if (pages == 1 || pages == -1) to = math::Clamp(to, nearest - 1, nearest + 1);
  if (to == from) return false;
  _stepTgtIdx = to;
  const float target = _snapPoss[static_cast<size_t>(to)];
  _limitMns = std::min(cp, target);
  _limitPls = std::max(cp, target);
  _isSnapFit = false;
  StopMovement();
  return true;
}

int SnapScrollRect::GetPageKeyStep() {
  if (EventSystem::KeyboardTaken()) return 0;  // A/D and the arrows type or move a caret
  const bool home = Input::GetKeyDown(KeyCode::Home), end = Input::GetKeyDown(KeyCode::End);
  if (home != end) return end ? STEP_TO_END : -STEP_TO_END;
  const bool left = Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::A) ||
                    Input::GetKeyDown(KeyCode::PageUp) || Input::GetKeyDown(KeyCode::GamepadDpadLeft) ||
                    Input::GetKeyDown(KeyCode::GamepadLeftShoulder);
  const bool right = Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::D) ||
                     Input::GetKeyDown(KeyCode::PageDown) || Input::GetKeyDown(KeyCode::GamepadDpadRight) ||
                     Input::GetKeyDown(KeyCode::GamepadRightShoulder);
  return (right ? 1 : 0) - (left ? 1 : 0);
}

void SnapScrollRect::OnBeginDrag(PointerEvent& e) {
  ScrollRect::OnBeginDrag(e);
  if (_snapPoss.empty()) return;
  // One page either side of the page the swipe starts from.
  const float k = math::RoundHalfEven(GetScrollPrm());
  _limitMns = math::Clamp(_contentPosMin + (k - 1.0f) * _contentItemLen, _contentPosMin, _contentPosMax);
  _limitPls = math::Clamp(_contentPosMin + (k + 1.0f) * _contentItemLen, _contentPosMin, _contentPosMax);
  _enableDrag = true;
  _isSnapFit = false;
  _stepTgtIdx = -1;
}

void SnapScrollRect::OnDrag(PointerEvent& e) {
  if (!_enableDrag) return;
  ScrollRect::OnDrag(e);
  const float cp = CalcContentPos();
  if (velocity().x < 0.0f && cp > _limitPls) SetContentPos2AnchoredPos(_limitPls);
  // Setting a position stops the movement, so at most one of the two applies.
  if (velocity().x > 0.0f && cp < _limitMns) SetContentPos2AnchoredPos(_limitMns);
}

void SnapScrollRect::OnEndDrag(PointerEvent& e) {
  ScrollRect::OnEndDrag(e);
  _enableDrag = false;
}

void SnapScrollRect::OnScroll(PointerEvent& e) {
  if (_enableDrag || !isActiveAndEnabled()) return;
  // Along the list: right or down is on to the next page.
  const Vec2 d = e.scrollDelta;
  const float notches = std::fabs(d.x) > std::fabs(d.y) ? d.x : -d.y;
  const double now = Time::unscaledTime();
  if (_wheelTime < 0.0 || now - _wheelTime > WHEEL_GESTURE_GAP || (notches > 0.0f) != (_wheelNotches > 0.0f))
    _wheelNotches = 0.0f;
  _wheelTime = now;
  _wheelNotches += notches;
  if (std::fabs(_wheelNotches) < 1.0f) return;
  StepPage(_wheelNotches > 0.0f ? 1 : -1);
  _wheelNotches = 0.0f;
}

void SnapScrollRect::OnTick() {
  if (_snapPoss.empty()) return;
  const float cp = CalcContentPos();
  if (!_isSnapFit) HoldInLimits(cp);  // the rest of this frame goes on from cp as read
  if (!_enableDrag && !_isSnapFit) {
    const int idx = _stepTgtIdx >= 0 ? _stepTgtIdx : NearestSnapIdx(cp);
    const float target = _snapPoss[static_cast<size_t>(idx)];
    const Vec2 v = velocity();
    const float sqrVlc = glm::dot(v, v);
    if (sqrVlc < SNAP_LIMIT_SQR_VLC) {
      if (sqrVlc < 1.0f && std::fabs(target - cp) < 1.0f) {
        SetContentPos2AnchoredPos(target);
        _isSnapFit = true;
        _stepTgtIdx = -1;
      } else {
        SetContentPos2AnchoredPos(cp + (target - cp) * SNAP_GLIDE_RATE);
      }
    }
    // Faster than that, the base list's inertia carries on, held by the limits.
  }
  const float prm = GetScrollPrm();
  _isChangeScrollPrm = prm != _scrollPrmOld;
  if (_isChangeScrollPrm) _scrollPrmOld = prm;
}

void SnapScrollRect::OnLateTick() {
  ScrollRect::OnLateTick();
  // The inertia moves the content after the frame tick: hold it at a limit before it is drawn
  // rather than one frame later, so a fast flick never shows a page beyond the one it may reach.
  if (!_isSnapFit && !_enableDrag) HoldInLimits(CalcContentPos());
}

}  // namespace SnapScrollRectGroup
