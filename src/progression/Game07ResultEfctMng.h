#pragma once
// The reward count-up: one amount of experience or coins handed out as a burst of flying icons
// (Game07ResultEfct), each carrying a share, so that the counter grows as they arrive. The
// shares of one amount always add up to the amount exactly. Its own object is the icons' parent
// and is shown from Init until the last icon has arrived; IsEnd() reads that. Saving is the
// caller's: the race result saves the rank after the experience and the coins after the coins.
//
//   _move 0 spawning (over 1-2 s), 1 waiting for the icons to arrive, 2 done (object hidden)
#include <array>
#include <functional>
#include <memory>

#include "platform/core/Core.h"
#include "progression/Game07ResultEfct.h"

namespace platform {
class RectTransform;
struct Sprite;
}  // namespace platform

namespace Game07SceneGroup {

class Game07ResultEfctMng : public platform::Component {
 public:
  using ItemType = Game07ResultEfct::ItemType;
  static constexpr int CRAT_MAX_LIMIT = 256;  // most icons for one amount (one more may carry the rest)
  static constexpr int CRAT_MIN_LIMIT = 10;   // fewest
  static constexpr int ITEM_TYPE_MAX = static_cast<int>(ItemType::Max);
  // Where each kind flies (anchored canvas units of the reference layout) when the scene gives no
  // counter rectangle: the experience bar, the coin counter.
  static inline std::array<platform::Vec2, ITEM_TYPE_MAX> _resultEfctTgtPoss{platform::Vec2(0.0f, 833.0f),
                                                                             platform::Vec2(405.0f, 820.0f)};

  // Starts handing out pointMax (0 or more; raw experience or coins) of itemType; restarts a run
  // that is still going. One icon per ten experience points or per coin, 10 to 256 of them.
  void Init(ItemType itemType, int pointMax);
  // The last icon has arrived (or Init was never called).
  bool IsEnd() const;

  // The split of an amount, as Init makes it: how many icons, and what icon i (0-based) carries.
  static int CalcCratMax(ItemType itemType, int pointMax);
  static int CalcShare(int pointMax, int cratMax, int i);
  // Seconds over which the icons of an amount pop up (1-2).
  static float CalcCratTime(ItemType itemType, int pointMax);

  int cratNow() const { return _cratNow; }
  int cratMax() const { return _cratMax; }
  int pointCount() const { return _pointCount; }

  // Scene data: the icon template (a Game07ResultEfct with its rectangle and image wired), one
  // picture per kind, and optionally the counters' rectangles (the icons then fly to where they
  // are on this screen; otherwise to _resultEfctTgtPoss).
  platform::Prefab _prfbResultEfct;
  std::array<std::shared_ptr<platform::Sprite>, ITEM_TYPE_MAX> _sprResultEfcts{};
  std::array<platform::RectTransform*, ITEM_TYPE_MAX> _rtResultEfctTgts{};
  // Where an arriving share goes; empty: the game scene's AddExp or AddCoin (a screen without the
  // game scene, the gallery, counts for itself).
  std::function<void(ItemType, int)> _onAddPoint;

  // An icon has arrived: its share (if above 0) to the counter, and the sound.
  static void AddArrived(Game07ResultEfctMng* mng, ItemType itemType, int addPoint);

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  void CratResultEfct(int addPoint);
  platform::Vec2 TargetPos(ItemType itemType) const;

  ItemType _itemType = ItemType::Exp;
  int _pointMax = 0;
  int _pointCount = 0;
  float _pointNow = 0.0f;
  float _pointAdd = 0.0f;
  float _cratPrm = 0.0f;
  float _cratPrmAdd = 0.0f;
  int _cratNow = 0;
  int _cratMax = 0;
  int _move = 2;
};

}  // namespace Game07SceneGroup
