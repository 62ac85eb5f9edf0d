#pragma once
// One flying reward icon: it pops up where it was spawned (growing to about 1.25 and settling at
// 0.5 over APPEAR_TIME), then flies straight to its counter at MOVE_VLC, and on arrival adds its
// share to the counter with the "REWARD_EFFECT" sound (the sound also for a share of 0) and
// removes itself. Made and owned by a Game07ResultEfctMng, as a child of its object.
#include <memory>

#include "platform/core/Core.h"

namespace platform {
class Image;
class RectTransform;
struct Sprite;
}  // namespace platform

namespace Game07SceneGroup {

class Game07ResultEfct : public platform::Component {
 public:
  static constexpr float APPEAR_TIME = 0.5f;  // s
  static constexpr float MOVE_TIME = 1.0f;
  static constexpr float MOVE_VLC = 2203.0f;  // canvas units per second
  static constexpr float BASE_SCALE = 0.5f;
  static constexpr float APPEAR_SCALE = 1.0f;
  // What an icon carries: experience (to the rank's bar) or coins (to the coin counter).
  enum class ItemType { Exp = 0, Coin = 1, Max = 2 };

  // Starts the icon at anchored (posX, posY) with its target at (tgtX, tgtY), in the canvas units
  // of its parent; addPoint is its share (0 or more).
  void Init(float posX, float posY, float tgtX, float tgtY, ItemType itemType,
            const std::shared_ptr<platform::Sprite>& sprite, int addPoint);

  ItemType itemType() const { return _itemType; }
  int addPoint() const { return _addPoint; }
  bool IsFlying() const { return _move == 1; }
  platform::Vec2 tgtPos() const { return _tgtPos; }

  // Scene data of the icon template: its rectangle and picture.
  platform::RectTransform* _rt = nullptr;
  platform::Image* _image = nullptr;

 protected:
  void OnTick() override;

 private:
  void Arrive();

  ItemType _itemType = ItemType::Exp;
  platform::Vec2 _tgtPos{0, 0};
  int _addPoint = 0;
  int _move = 0;  // 0 appearing, 1 flying
  float _timer = 0.0f;
};

}  // namespace Game07SceneGroup
