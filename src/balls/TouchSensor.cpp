/*
 * Turns pointer events into one-frame input flags and a drag speed for the balls to read. A press
 * stores the start point, drags measure speed from the last point seen, and the release compares
 * its position with the start to tell a tap from a flick. The late tick then wipes flags and
 * speed.
 */
#include "balls/TouchSensor.h"

#include <algorithm>
#include <cmath>

namespace Game07SceneGroup {

// Sizes below 1 are raised to 1, so the division stays finite even with no window. A 540 x 960
// screen has a diagonal of about 1101, giving a scale of about 2.
float TouchSensor::FlickLenScaleFor(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  return REFERENCE_DIAGONAL / std::sqrt(w * w + h * h);
}

void TouchSensor::OnCreate() { _flickLenScale = flickLenScale(); }

void TouchSensor::OnPointerDown(const PointerEvent& e) {
  if (!Receives()) return;
  _flickLenScale = flickLenScale();
  SetFlag(Type::Touch);
  _touchStartPosX = _touchPosX = e.position.x;
  _touchStartPosY = _touchPosY = e.position.y;
  _enableDrag = true;
}

void TouchSensor::OnPointerUp(const PointerEvent& e) {
  if (!Receives()) return;
  _flickLenScale = flickLenScale();
  const float dx = (e.position.x - _touchStartPosX) * _flickLenScale;
  const float dy = (e.position.y - _touchStartPosY) * _flickLenScale;
  // Both axes must stay under FLICK_LEN for a tap. At scale 2, a release 10 pixels away measures
  // 20 and is a tap; 20 pixels away measures 40 and is a flick.
  if (std::fabs(dx) < FLICK_LEN && std::fabs(dy) < FLICK_LEN) {
    SetFlag(Type::Tap);
  } else if (std::fabs(dx) > std::fabs(dy)) {
    if (dx <= -FLICK_LEN)
      SetFlag(Type::FlickLeft);
    else if (dx >= FLICK_LEN)
      SetFlag(Type::FlickRight);
  } else {  // a tie counts as vertical
    if (dy <= -FLICK_LEN)
      SetFlag(Type::FlickDown);
    else if (dy >= FLICK_LEN)
      SetFlag(Type::FlickUp);
  }
  _dragVlcX = _dragVlcY = 0.0f;
}

void TouchSensor::OnBeginDrag(const PointerEvent&) {}

void TouchSensor::OnDrag(const PointerEvent& e) {
  if (!Receives()) return;
  if (!_enableDrag) {
    _dragVlcX = _dragVlcY = 0.0f;
    return;
  }
  _flickLenScale = flickLenScale();
  const float dt = platform::Time::deltaTime();
  if (dt > 0.0f) {
    // Previous minus current position, hence positive to the left: 10 pixels left at scale 2 in
    // 0.02 s gives 1000.
    _dragVlcX = (_touchPosX - e.position.x) * _flickLenScale / dt;
    _dragVlcY = (_touchPosY - e.position.y) * _flickLenScale / dt;
  } else {
    _dragVlcX = _dragVlcY = 0.0f;
  }
  _touchPosX = e.position.x;
  _touchPosY = e.position.y;
}

void TouchSensor::OnEndDrag(const PointerEvent&) {}

void TouchSensor::OnLateTick() {
  // Speed is cleared too, so a frame without a drag event reads as a finger at rest.
  _flag = 0;
  _dragVlcX = _dragVlcY = 0.0f;
}

void TouchSensor::MoveStart() {
  _flag = 0;
  _dragVlcX = _dragVlcY = 0.0f;
  gameObject().SetActive(true);
}

void TouchSensor::MoveEnd() { gameObject().SetActive(false); }

}  // namespace Game07SceneGroup
