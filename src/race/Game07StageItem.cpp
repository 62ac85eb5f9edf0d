/*
 * Places a pick-up on the tower, then spins it one turn per second while polling its terrain cell.
 * Once that cell reads Empty, OnTick calls the EffectGetItem hook and destroys the object on its
 * next tick. If the game stops moving first, spinning and polling both end for good.
 */
#include "race/Game07StageItem.h"

#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

void Game07StageItem::Init(int gx, int gy) {
  _manager = Game07Manager::Get();
  _gx = gx;
  _gy = gy;
  const float a = Game07Manager::CalcVrtlPosX2TowerAng(gx + 0.5f);
  const float ar = a * platform::DEG2RAD;
  _angY = -a;
  transform().SetLocalPosition(platform::Vec3(std::cos(ar) * Game07Manager::TOWER_RADIUS, gy + 0.5f,
                                              std::sin(ar) * Game07Manager::TOWER_RADIUS));
  // This -90 degree pitch lasts until OnTick first writes a rotation, which sets the pitch to 0.
  transform().SetLocalRotation(platform::math::Euler(-90.0f, _angY, 0.0f));
  _move = 0;
}

void Game07StageItem::OnCreate() { _rdr = gameObject().GetComponentInChildren<platform::MeshRenderer>(); }

void Game07StageItem::OnTick() {
  if (platform::MeshRenderer* r = _rdr.get()) _rdrVisible = r->isVisible();
  switch (_move) {
    case 0:
      if (!_manager || !_manager->IsMoveGame()) {
        _move = -1;
        break;
      }
      {
        // Wrapped into [0, 360); one turn either way is the common case and needs no division.
        const float a = _angY - platform::Time::deltaTime() * 360.0f;
        if (a >= 0.0f && a < 360.0f) {
          _angY = a;
        } else if (a >= -360.0f && a < 0.0f) {
          _angY = a + 360.0f;
          if (_angY >= 360.0f) _angY = 0.0f;  // a tiny negative angle rounds up to a full turn
        } else {
          // Only for a step or starting angle that leaves the result more than one turn out.
          _angY = platform::math::Repeat(a, 360.0f);
        }
      }
      // The angle advances even while the item is unseen; only the transform write is saved.
      if (_rdrVisible) transform().SetLocalRotation(platform::math::Euler(0.0f, _angY, 0.0f));
      if (_manager->terrain().GetCell(_gx, _gy) == static_cast<int>(CellType::Empty)) {
        EffectGetItem();
        _move = 1;
      }
      break;
    case 1:  // taken last frame
      platform::Destroy(&gameObject());
      break;
    default: break;
  }
}

}  // namespace Game07SceneGroup
