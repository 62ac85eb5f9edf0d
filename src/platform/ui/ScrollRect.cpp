/*
 * Scrolls a content element inside a viewport by changing its anchored position. Drags, the wheel,
 * keys and the per-frame motion use CalculateOffset to find how far the content has left the
 * view's edge, and SetContentAnchoredPosition to move it on the enabled axes only. While a drag
 * lasts, OnLateTick measures the content's speed; after OnEndDrag it uses that speed for inertia
 * and pulls the content back to the edge. Listeners hear of movement from OnLateTick, not from the
 * input handlers.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

// How far the content follows a drag beyond the edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result keeps the sign of the overshoot and approaches viewSize without reaching it.
  // Example: 100 beyond the edge of a 100 view gives (1 - 1 / 1.55) * 100, about 35.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target that takes about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Polynomial approximation of e^-x, which keeps the step stable for a long dt.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // Don't overshoot.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    // out equals target here, so the velocity becomes zero.
    velocity = (out - target) / std::max(dt, 1e-6f);
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = _viewport.get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = _content.get();
  RectTransform* v = viewport();
  if (!c || !v) return {{0, 0}, {0, 0}};
  Vec3 w[4];
  c->GetWorldCorners(w);
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const Vec3& p : w) {
    Vec3 l = v->transform().InverseTransformPoint(p);
    b.min = glm::min(b.min, Vec2(l.x, l.y));
    b.max = glm::max(b.max, Vec2(l.x, l.y));
  }
  // Content smaller than the view counts as the view's size, grown around the content's pivot.
  UiRect view = v->rect();
  Vec2 size = b.max - b.min;
  Vec2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    float extra = view.size()[a] - size[a];
    if (extra > 0) {
      // Example: view 100, content 60, pivot 1 on this axis: the low edge drops by 40 and the high
      // edge stays, so short content rests at the top instead of being pulled to the bottom.
      b.min[a] -= extra * pivot[a];
      b.max[a] += extra * (1 - pivot[a]);
    }
  }
  return b;
}

// The correction to add after moving the content by delta so that it covers the view again; zero
// on an axis that is off or already covered.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{0, 0};
  if (_movementType == MovementType::Unrestricted) return offset;
  RectTransform* v = viewport();
  if (!v || !_content) return offset;
  Bounds b = ContentBounds();
  UiRect view = v->rect();
  const bool axes[2] = {_horizontal, _vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    float lo = b.min[a] + delta[a], hi = b.max[a] + delta[a];
    // Example: view 0 to 100, content at 10 to 310 after the move: the offset is -10.
    // ContentBounds is at least as large as the view, so a gap can open at only one end.
    if (lo > view.min()[a])
      offset[a] = view.min()[a] - lo;
    else if (hi < view.max()[a])
      offset[a] = view.max()[a] - hi;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = _content.get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  if (!_horizontal) p.x = cur.x;
  if (!_vertical) p.y = cur.y;
  // Setting an unchanged position would lay out the whole content subtree again for nothing.
  if (p != cur) c->SetAnchoredPosition(p);
}

void ScrollRect::OnPotentialDrag(PointerEvent&) { _velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEvent& e) {
  RectTransform* v = viewport();
  if (!isActiveAndEnabled() || !v || !_content) return;
  // The pointer is measured in the viewport because the content itself moves during the drag.
  if (!v->ScreenToLocal(e.position, _pointerStart)) return;
  _contentStart = _content->anchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEvent& e) {
  RectTransform* v = viewport();
  if (!_dragging || !isActiveAndEnabled() || !v || !_content) return;
  Vec2 local;
  if (!v->ScreenToLocal(e.position, local)) return;
  // Worked out from the start of the drag, not from the last event, so the rubber-band reduction
  // doesn't build up from event to event.
  Vec2 position = _contentStart + (local - _pointerStart);
  Vec2 offset = CalculateOffset(position - _content->anchoredPosition());
  position += offset;
  if (_movementType == MovementType::Elastic) {
    UiRect view = v->rect();
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view.size()[a]);
  }
  SetContentAnchoredPosition(position);
}

// _velocity is kept: OnLateTick carries on with it as the fling.
void ScrollRect::OnEndDrag(PointerEvent&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEvent& e) {
  if (_dragging || !isActiveAndEnabled() || !_content) return;
  Vec2 d = e.scrollDelta;
  // A list with one axis follows the wheel's stronger direction, whichever it is. Example: on a
  // vertical list (1, 0) becomes (0, -1), so wheel right scrolls down.
  if (_horizontal != _vertical) {
    const bool wheelAlong = std::fabs(d.y) > std::fabs(d.x);
    if (_horizontal && wheelAlong) d = {-d.y, 0};
    if (_vertical && !wheelAlong) d = {0, -d.x};
  }
  // Wheel up shows what is above (the content moves down); wheel right what is to the right.
  MoveContentBy(Vec2(-d.x, -d.y) * _scrollSensitivity);
}

// Needs a content element; the callers check for it. Elastic content also stops at the edge here,
// without stretching beyond it.
void ScrollRect::MoveContentBy(Vec2 delta) {
  Vec2 position = _content->anchoredPosition() + delta;
  if (_movementType != MovementType::Unrestricted) position += CalculateOffset(position - _content->anchoredPosition());
  StopMovement();
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScrollKey(KeyCode key) {
  RectTransform* v = viewport();
  if (_dragging || !isActiveAndEnabled() || !_content || !v) return;
  // Page keys, Home and End go along the list's own axis: down a vertical list, else across.
  const int axis = _vertical ? 1 : 0;
  const float step = _scrollSensitivity;
  // A page keeps one step of the old view visible, but moves at least half a view. Example: view
  // 300 with step 40 moves 260; with step 200 it moves 150, not 100.
  const float page = std::max(v->rect().size()[axis] - step, v->rect().size()[axis] * 0.5f);
  Vec2 along{0, 0};
  along[axis] = axis == 1 ? 1.0f : -1.0f;  // the content's way for "later": up (down the page) or left
  switch (key) {
    case KeyCode::Up:
    case KeyCode::GamepadDpadUp: MoveContentBy({0, -step}); break;
    case KeyCode::Down:
    case KeyCode::GamepadDpadDown: MoveContentBy({0, step}); break;
    case KeyCode::Left:
    case KeyCode::GamepadDpadLeft: MoveContentBy({step, 0}); break;
    case KeyCode::Right:
    case KeyCode::GamepadDpadRight: MoveContentBy({-step, 0}); break;
    case KeyCode::PageUp: MoveContentBy(-page * along); break;
    case KeyCode::PageDown: MoveContentBy(page * along); break;
    case KeyCode::Home:
    case KeyCode::End: {
      // Read first so that the other axis keeps its place.
      Vec2 n = normalizedPosition();
      // 1 is the top of a vertical list, 0 the left of a horizontal one.
      const bool toStart = key == KeyCode::Home;
      n[axis] = (axis == 1) == toStart ? 1.0f : 0.0f;
      SetNormalizedPosition(n);
      break;
    }
    default: break;
  }
}

void ScrollRect::OnDisabled() {
  _dragging = false;
  _velocity = {0, 0};
}

void ScrollRect::OnLateTick() {
  RectTransform* c = _content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({0, 0});
  if (!_dragging && (offset != Vec2(0, 0) || _velocity != Vec2(0, 0)) && dt > 0) {
    Vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      // The spring's last hair's breadth: land on the edge so a later fling isn't held back.
      if (std::fabs(offset[a]) < 0.01f) {
        position[a] += offset[a];
        offset[a] = 0;
      }
      if (_movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = _velocity[a];
        // The spring works on the anchored position, its target being the current position plus
        // the offset, and starts from the speed the content already has.
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, _elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        _velocity[a] = speed;
      } else if (_inertia) {
        // _decelerationRate is the share of speed kept after one second, whatever the frame rate.
        // Example: with 0.25, two half-second steps halve the speed twice, the same as one full
        // second.
        _velocity[a] *= std::pow(_decelerationRate, dt);
        if (std::fabs(_velocity[a]) < 1) _velocity[a] = 0;
        position[a] += _velocity[a] * dt;
      } else {
        _velocity[a] = 0;
      }
    }
    if (_movementType == MovementType::Clamped) {
      // Checked again after the inertia step, which may have gone past the edge; the speed on that
      // axis ends there.
      Vec2 o = CalculateOffset(position - c->anchoredPosition());
      position += o;
      for (int a = 0; a < 2; ++a)
        if (o[a] != 0) _velocity[a] = 0;
    }
    SetContentAnchoredPosition(position);
  }
  Vec2 now = c->anchoredPosition();
  if (_dragging && _inertia && _havePrev && dt > 0) {
    Vec2 v = (now - _prevPosition) / dt;
    // Blending evens out jerky pointer samples. Example: dt 0.02 gives weight 0.2, so from rest a
    // measured 500 raises the speed to 100.
    _velocity = _velocity + (v - _velocity) * math::Clamp01(dt * 10.0f);
  }
  if (!_horizontal) _velocity.x = 0;
  if (!_vertical) _velocity.y = 0;
  // The first tick only records the position. If a listener moves the content, the next tick sees
  // the difference and reports it again.
  if (_havePrev && now != _prevPosition) onValueChanged.Invoke(normalizedPosition());
  _prevPosition = now;
  _havePrev = true;
}

Vec2 ScrollRect::normalizedPosition() const {
  RectTransform* v = viewport();
  if (!v || !_content) return {0, 0};
  Bounds b = ContentBounds();
  UiRect view = v->rect();
  Vec2 out{0, 0};
  for (int a = 0; a < 2; ++a) {
    float range = (b.max[a] - b.min[a]) - view.size()[a];
    // Example: view 0 to 100, content -50 to 250: range 200, result 50 / 200 = 0.25. Content that
    // fits the view has no range and reports 0.
    if (range > 1e-4f) out[a] = (view.min()[a] - b.min[a]) / range;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  RectTransform* v = viewport();
  if (!v || !_content) return;
  Bounds b = ContentBounds();
  UiRect view = v->rect();
  Vec2 pos = _content->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    float range = (b.max[a] - b.min[a]) - view.size()[a];
    if (range <= 1e-4f) continue;
    float want = view.min()[a] - p[a] * range;  // where the content's low edge should be
    // Example: range 200, view starting at 0, p 0.5: the low edge should be at -100, so from -50
    // the content moves by -50. p isn't clamped here; outside 0 to 1 it leaves a gap that
    // OnLateTick closes unless movement is Unrestricted.
    pos[a] += want - b.min[a];
  }
  SetContentAnchoredPosition(pos);
  _velocity = {0, 0};
}

}  // namespace platform
