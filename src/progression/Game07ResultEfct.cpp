/*
 * Runs one icon as a small state machine ticked each frame: it scales up in place, moves towards
 * the target, then hands its share to the manager found on its parent. Init must come first, since
 * it sets the target and share and rewinds the state.
 */
#include "progression/Game07ResultEfct.h"

#include <cmath>

#include "platform/ui/Ui.h"
#include "progression/Game07ResultEfctMng.h"

namespace Game07SceneGroup {

using platform::Vec2;
using platform::Vec3;

void Game07ResultEfct::Init(float posX, float posY, float tgtX, float tgtY, ItemType itemType,
                            const std::shared_ptr<platform::Sprite>& sprite, int addPoint) {
  if (_rt) _rt->SetAnchoredPosition(Vec2(posX, posY));
  _tgtPos = Vec2(tgtX, tgtY);
  _itemType = itemType;
  if (_image) _image->SetSprite(sprite);
  _addPoint = addPoint;
  _move = 0;
  _timer = 0.0f;
  transform().SetLocalScale(Vec3(0.0f, 0.0f, 1.0f));  // it grows from nothing
}

void Game07ResultEfct::OnTick() {
  const float dt = platform::Time::deltaTime();
  switch (_move) {
    case 0: {
      _timer += dt;
      float s = _timer / APPEAR_TIME;
      if (_timer >= APPEAR_TIME) {
        s = 1.0f;
        _move = 1;
      }
      // The sine term is 0 at both ends, so halfway gives 0.25 + 1 = 1.25 and the end about 0.5.
      const float scale = BASE_SCALE * s + APPEAR_SCALE * std::sin(platform::PI * s);
      transform().SetLocalScale(Vec3(scale, scale, 1.0f));
      break;
    }
    case 1: {
      if (!_rt) {
        Arrive();
        break;
      }
      const Vec2 pos = _rt->anchoredPosition();
      const Vec2 d = _tgtPos - pos;
      // Also keeps len above 1 for the division below.
      if (d.x * d.x + d.y * d.y <= 1.0f) {
        Arrive();
        break;
      }
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      const float step = MOVE_VLC * dt;
      // A step that would overshoot lands on the target; the next tick then arrives.
      _rt->SetAnchoredPosition(step >= len ? _tgtPos : pos + d * (step / len));
      break;
    }
    default: break;
  }
}

void Game07ResultEfct::Arrive() {
  platform::Transform* parent = transform().parent();
  Game07ResultEfctMng* mng = parent ? parent->gameObject().GetComponent<Game07ResultEfctMng>() : nullptr;
  Game07ResultEfctMng::AddArrived(mng, _itemType, _addPoint);
  // State 2 does nothing in OnTick, so the share cannot be added twice.
  _move = 2;
  platform::Destroy(&gameObject());
}

}  // namespace Game07SceneGroup
