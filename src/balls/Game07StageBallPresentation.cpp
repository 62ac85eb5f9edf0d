// The ball on the tower: placement on the cylinder, spin, squash and stretch, the dead ball's
// flattening and the goal sequence (roll to the place on the top, computer balls bounce there).
// Run from the ball's frame tick; nothing here changes the race.
#include <algorithm>
#include <cmath>

#include "balls/Game07StageBall.h"
#include "platform/render/ParticleSystem.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

using platform::Vec3;
using platform::math::AngleAxis;
using platform::math::MoveTowards;

namespace {
constexpr float GOAL_MOVE_SPEED = 2.0f;                    // units/s toward the goal place
constexpr float BALL_CIRCUMFERENCE = platform::PI / 2.0f;  // a ball of radius 0.25
const std::string SE_JUMP0 = "JUMP0";
}  // namespace

void Game07StageBall::UpdateVrtl2PosAndRot() {
  Game07Manager* m = _manager.get();
  if (!m) return;
  const float dt = platform::Time::deltaTime();
  const float thDeg = Game07Manager::CalcVrtlPosX2TowerAng(_posX);
  const float th = thDeg * platform::DEG2RAD;
  const platform::Transform& frame = m->transform();
  transform().SetPosition(frame.TransformPoint(Vec3(_vtrl2PosRds * std::cos(th), _posY, _vtrl2PosRds * std::sin(th))));
  transform().SetRotation(frame.rotation() * platform::math::Euler(0.0f, -thDeg, 0.0f));

  _modelAngVlcY = std::clamp(_modelAngVlcY + 25.0f * _vlcX, -720.0f, 720.0f);
  _modelAngVlcY = MoveTowards(_modelAngVlcY, 0.0f, 720.0f * dt);
  _modelAngVlcZ = MoveTowards(_modelAngVlcZ, 0.0f, 360.0f * dt);
  if (platform::GameObject* model = _gobjModel.get()) {
    platform::Transform& mt = model->transform();
    mt.SetLocalRotation(AngleAxis(_modelAngVlcZ * dt, Vec3(0, 0, 1)) * AngleAxis(_modelAngVlcY * dt, Vec3(0, 1, 0)) *
                        mt.localRotation());
  }
}

void Game07StageBall::UpdateBoundScale() {
  const float dt = platform::Time::deltaTime();
  if (_vlcY > 0.0f) _boundScalePrm = std::max(_boundScalePrm - 0.25f * _vlcY * dt, -0.2f);
  _boundScalePrm = MoveTowards(_boundScalePrm, 0.0f, dt);
}

void Game07StageBall::UpdateTransScaleBound() {
  const float p = _boundScalePrm;
  transform().SetLocalScale(Vec3(1.0f + 0.75f * p, 0.1f + 0.9f * (1.0f - p), 1.0f + 0.75f * p));
}

void Game07StageBall::UpdateDead() {
  _boundScalePrm = std::min(1.0f, _boundScalePrm + _deadScaleAdd * platform::Time::deltaTime());
  UpdateVrtl2PosAndRot();
  UpdateTransScaleBound();
}

void Game07StageBall::UpdateGoal() {
  Game07Manager* m = _manager.get();
  if (!m) return;
  const float dt = platform::Time::deltaTime();
  platform::Transform& tr = transform();
  switch (_step) {
    case 0: {
      const Vec3 from = tr.position();
      const Vec3 to = m->GetGoalTgtPos(_idx);
      const Vec3 ofs = to - from;
      const float len = glm::length(ofs);
      const float moved = std::min(len, GOAL_MOVE_SPEED * dt);
      const Vec3 next = len > 0.0f ? from + ofs * (moved / len) : to;
      tr.SetPosition(next);
      if (moved > 0.001f) {
        if (platform::GameObject* model = _gobjModel.get()) {
          const Vec3 axis = glm::cross(ofs / len, Vec3(0, 1, 0));
          if (glm::length(axis) > 1e-6f) {
            platform::Transform& mt = model->transform();
            mt.SetRotation(AngleAxis(-(moved / BALL_CIRCUMFERENCE) * 360.0f, glm::normalize(axis)) * mt.rotation());
          }
        }
      }
      if (glm::length(to - next) <= 0.0f) _step += _isPlayer ? 2 : 1;
      break;
    }
    case 1: {  // computer balls bounce on the top until the race stops them
      _vlcY += GRAVITY * dt;
      Vec3 p = tr.position();
      const float top = static_cast<float>(m->stageFloorMax());
      if (p.y <= top && _vlcY < 0.0f) {
        _vlcY = _jumpVlcs[0];
        PlaySE(SE_JUMP0, true);
        _boundScalePrm = 0.3333f;
        p.y = top;
      } else {
        p.y += _vlcY * dt;
      }
      tr.SetPosition(p);
      UpdateBoundScale();
      UpdateTransScaleBound();
      break;
    }
    default:  // the player's ball rests at its place
      break;
  }
}

// The sparkle's state lives in _psJump (the race's record); the effect follows it.
void Game07StageBall::SyncJumpEfct() {
  platform::ParticleSystem* ps = _psJumpEfct;
  if (!ps) return;
  if (_psJump.playCount != _psJumpShownCount) {
    _psJumpShownCount = _psJump.playCount;
    if (_psJump.isPlaying()) {
      ps->settings().colorOverLife = _psJumpLooks[_psJump.look == JumpSparkle::Look::MaxJump ? 0 : 1];
      ps->Play();
    }
  }
  if (!_psJump.isPlaying() && ps->isEmitting()) ps->Stop();
  if (_psJumpShownCount == 0 && ps->isPlaying() && !_psJump.isPlaying()) ps->Stop(true);
}

}  // namespace Game07SceneGroup
