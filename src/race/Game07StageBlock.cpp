/*
 * Each block runs a small state machine: Init places it and prepares its fall, Wake takes it from
 * waiting to wobbling, and OnTick wobbles it, empties its terrain cell and drops it until its
 * object is destroyed. Init must come first, because the later steps use the rest position,
 * velocity and spin axis it stores. If the manager reports the game no longer moving during the
 * wobble or fall, the block stops for good.
 */
#include "race/Game07StageBlock.h"

#include <cmath>

#include "balls/Game07StageBall.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

using platform::Random;
using platform::Vec3;

void Game07StageBlock::Init(int gx, int gy, float endTime) {
  _manager = Game07Manager::Get();
  _gx = gx;
  _gy = gy;
  _endTime = endTime;
  const float a = Game07Manager::CalcVrtlPosX2TowerAng(gx + 0.5f);
  const float ar = a * platform::DEG2RAD;
  platform::Transform& tr = transform();
  tr.SetLocalPosition(
      Vec3(std::cos(ar) * Game07Manager::TOWER_RADIUS, gy + 0.5f, std::sin(ar) * Game07Manager::TOWER_RADIUS));
  // The tower angle runs from +x toward +z and yaw turns the other way, hence the minus sign.
  tr.SetLocalRotation(platform::math::Euler(0.0f, -a, 0.0f));
  _baseLocalPos = tr.localPosition();
  _downVlc = Vec3(std::cos(ar) * 2.5f, 0.0f, std::sin(ar) * 2.5f);  // straight outward
  // A roughly horizontal axis tangent to the tower, tilted at random.
  const float u = Random::Range(-30.0f, 30.0f);
  const float r = Random::Range(-0.25f, 0.25f);
  // With u = 0 the axis heads along a - 90, square to the outward direction; r then tilts it by at
  // most about 14 degrees (atan 0.25).
  const float b = (a + (u - 90.0f)) * platform::DEG2RAD;
  _downRotAxis = glm::normalize(Vec3(std::cos(b), r, std::sin(b)));
  _move = 0;
  _timer = 0.0f;
}

void Game07StageBlock::Wake() {
  // A second call must not restart the timer or revive a stopped block.
  if (_move != 0) return;
  _move = 1;
  _timer = VIB_TIME;
  SetEnabled(true);
}

void Game07StageBlock::OnTick() {
  // A race's manager wakes its blocks; one left ticking while it waits watches the clock itself.
  if (_move == 0) {
    if (_endTime <= Game07Manager::blockDownTimer()) Wake();
    return;
  }
  const float dt = platform::Time::deltaTime();
  platform::Transform& tr = transform();
  switch (_move) {
    case 1:  // wobbling
      if (!_manager || !_manager->IsMoveGame()) {
        _move = -1;
        break;
      }
      {
        const float ox = Random::Range(-VIB_LEN, VIB_LEN);
        const float oy = Random::Range(-VIB_LEN, VIB_LEN);
        const float oz = Random::Range(-VIB_LEN, VIB_LEN);
        // Offset from the stored rest position, not the current one, so the random steps never add
        // up to a drift.
        tr.SetLocalPosition(_baseLocalPos + Vec3(ox, oy, oz));
      }
      _timer -= dt;
      if (_timer < 0.0f) {
        // The cell stays solid for the whole wobble and is emptied once, as the fall begins.
        _manager->terrain().SetCell(_gx, _gy, static_cast<int>(CellType::Empty));
        _move = 2;
      }
      break;
    case 2:  // falling
      if (!_manager || !_manager->IsMoveGame()) {
        _move = -1;
        break;
      }
      _downVlc.y += dt * Game07StageBall::GRAVITY;
      tr.SetLocalPosition(tr.localPosition() + _downVlc * dt);
      tr.SetLocalRotation(platform::math::AngleAxis(dt * 50.0f, _downRotAxis) * tr.localRotation());
      if (tr.localPosition().y < 0.0f) platform::Destroy(&gameObject());
      break;
    default:  // stopped where it is until the race's objects are destroyed
      break;
  }
}

}  // namespace Game07SceneGroup
