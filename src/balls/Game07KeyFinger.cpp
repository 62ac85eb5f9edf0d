#include "balls/Game07KeyFinger.h"

#include <cmath>

#include "balls/TouchSensor.h"

namespace Game07SceneGroup {

using platform::Input;
using platform::KeyCode;
using platform::Vec2;

float Game07KeyFinger::ReadSteer() {
  float steer = 0.0f;
  if (Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::GamepadDpadLeft)) steer -= 1.0f;
  if (Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::GamepadDpadRight)) steer += 1.0f;
  const float stick = Input::gamepadLeftStick().x;
  if (std::fabs(stick) > STICK_DEAD_ZONE) steer += stick;
  return platform::math::Clamp(steer, -1.0f, 1.0f);
}

void Game07KeyFinger::OnInputTick() {
  TouchSensor* sensor = gameObject().GetComponent<TouchSensor>();
  if (!sensor || !sensor->isActiveAndEnabled()) return;
  const bool tap = Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::GamepadSouth) ||
                   Input::GetKey(KeyCode::GamepadEast) || Input::GetKey(KeyCode::GamepadWest) ||
                   Input::GetKey(KeyCode::GamepadNorth);
  const float steer = ReadSteer();

  TouchSensor::PointerEvent e;
  // A fresh press of the tap button lifts a finger that is already down and puts it down again.
  const bool tapPressed = tap && !_tapHeld;
  _tapHeld = tap;
  const bool wantDown = tap || steer != 0.0f;
  if (_down && (tapPressed || !wantDown)) {
    e.position = _fingerPos;
    sensor->OnPointerUp(e);
    _down = false;
  }
  if (!wantDown) return;
  if (!_down) {
    _fingerPos = Vec2(Input::screenWidth() * 0.5f, Input::screenHeight() * 0.35f);
    e.position = _fingerPos;
    sensor->OnPointerDown(e);
    _down = true;
    return;
  }
  if (steer != 0.0f) {
    // Screen pixels this frame for the finger speed in reference pixels, against the steering:
    // the finger drags the tower. It may run past the screen's edge: the sensor only feels its
    // movement, and a held key should not lift it.
    _fingerPos.x -= steer * KEY_FINGER_SPEED * platform::Time::deltaTime() / sensor->flickLenScale();
    e.position = _fingerPos;
    sensor->OnDrag(e);
  }
}

}  // namespace Game07SceneGroup
