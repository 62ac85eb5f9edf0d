#include "scenes/Game07RaceHarness.h"

#include <cmath>

#include "balls/TouchSensor.h"
#include "platform/render/Camera.h"
#include "race/Game07Manager.h"
#include "race/Game07Scene.h"
#include "shell/Transition.h"

namespace scenes {

using Game07SceneGroup::Game07Manager;
using Game07SceneGroup::Game07Scene;
using Game07SceneGroup::TouchSensor;
using platform::Input;
using platform::KeyCode;
using platform::Vec2;
using platform::Vec3;

void Game07RaceHarness::OnCreate() {
  BaseScene::OnCreate();
  // The sensor must hear this frame's keys before the balls' ticks, as it hears the event system.
  _hookId = platform::Engine::Get().AddHook(platform::FramePhase::Input, [this] { FeedSensor(); });
}

void Game07RaceHarness::OnDestroyed() {
  platform::Engine::Get().RemoveHook(_hookId);
  Game07Scene::_skinModelLoader = nullptr;  // headless races after this scene keep their stand-ins
}

void Game07RaceHarness::PlaceTitleCamera() {
  Game07Manager* m = _manager.get();
  if (!m || !m->_camera) return;
  const float h = static_cast<float>(Game07Manager::GetFloorMax(Game07Scene::stageIdx()));
  const Vec3 base = m->transform().position();
  platform::Transform& cam = m->_camera->transform();
  cam.SetPosition(base + Vec3(-3.0f, std::min(h, 14.0f) + 4.0f, -16.0f));
  cam.LookAt(base + Vec3(0.0f, 8.0f, 0.0f));
}

void Game07RaceHarness::OnTick() {
  if (!BaseUpdate()) return;
  Game07Manager* m = _manager.get();
  if (!m) return;
  if (_move == 0) {
    CommonSceneGroup::Transition::Close(CommonSceneGroup::Transition::TRANSITION_TIME);
    _move = 1;
  }
  for (int k = 0; k < Game07Manager::STAGE_MAX; ++k) {
    if (!Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + k))) continue;
    Game07Scene::_stageIdx = k;
    m->AbortPlay();
  }
  if (m->IsPlayEnd()) {
    PlaceTitleCamera();
    m->StartPlay();
    ++_racesStarted;
  }
}

void Game07RaceHarness::FeedSensor() {
  TouchSensor* sensor = _sensor.get();
  if (!sensor || !sensor->isActiveAndEnabled()) {
    _down = _tapHeld = false;
    return;
  }
  const bool tap = Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::GamepadSouth) ||
                   Input::GetKey(KeyCode::GamepadEast) || Input::GetKey(KeyCode::GamepadWest) ||
                   Input::GetKey(KeyCode::GamepadNorth);
  float steer = 0.0f;  // -1 drags the finger fully left, +1 fully right
  if (Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::GamepadDpadLeft)) steer -= 1.0f;
  if (Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::GamepadDpadRight)) steer += 1.0f;
  const float stick = Input::gamepadLeftStick().x;
  if (std::fabs(stick) > STICK_DEAD_ZONE) steer += stick;
  steer = platform::math::Clamp(steer, -1.0f, 1.0f);

  const Vec2 centre(Input::screenWidth() * 0.5f, Input::screenHeight() * 0.35f);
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
    _fingerPos = centre;
    e.position = _fingerPos;
    sensor->OnPointerDown(e);
    _down = true;
    return;
  }
  if (steer != 0.0f) {
    // Screen pixels this frame for the finger speed in reference pixels. The finger may run past
    // the screen's edge: the sensor only feels its movement, and a held key should not lift it.
    const float px = steer * KEY_FINGER_SPEED * platform::Time::deltaTime() / sensor->flickLenScale();
    _fingerPos.x += px;
    e.position = _fingerPos;
    sensor->OnDrag(e);
  }
}

}  // namespace scenes
