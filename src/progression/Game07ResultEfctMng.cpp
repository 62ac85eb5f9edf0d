#include "progression/Game07ResultEfctMng.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "shell/BaseScene.h"
#include "sound_vibration/SoundManager.h"

namespace Game07SceneGroup {

using platform::Vec2;
using platform::Vec3;

namespace {
// Where an icon pops up: anywhere over the middle of the reference screen.
constexpr float CRAT_POS_X_MIN = -486.0f, CRAT_POS_X_MAX = 486.0f;
constexpr float CRAT_POS_Y_MIN = -864.0f, CRAT_POS_Y_MAX = 714.0f;
}  // namespace

void Game07ResultEfctMng::OnCreate() { gameObject().SetActive(false); }

int Game07ResultEfctMng::CalcCratMax(ItemType itemType, int pointMax) {
  // One experience icon per ten points, one coin icon per coin.
  const int icons = itemType == ItemType::Exp ? pointMax / 10 : pointMax;
  return std::max(CRAT_MIN_LIMIT, std::min(CRAT_MAX_LIMIT, icons));
}

int Game07ResultEfctMng::CalcShare(int pointMax, int cratMax, int i) {
  // The whole points the running total pointMax / cratMax * n passes with icon i: worked in
  // integers, so the shares of all cratMax icons add up to pointMax exactly, whatever the amount.
  if (cratMax <= 0 || pointMax <= 0) return 0;
  const int64_t total = pointMax;
  return static_cast<int>(total * (i + 1) / cratMax - total * i / cratMax);
}

float Game07ResultEfctMng::CalcCratTime(ItemType itemType, int pointMax) {
  const double a = itemType == ItemType::Exp ? 0.1 : 1.0;
  return static_cast<float>(std::min(2.0, a * std::max(pointMax, 0) / 2000.0 + 1.0));
}

void Game07ResultEfctMng::Init(ItemType itemType, int pointMax) {
  if (pointMax < 0) {
    platform::Log::Warning("Game07ResultEfctMng: a negative amount (" + std::to_string(pointMax) + ") counts as 0");
    pointMax = 0;
  }
  _pointMax = pointMax;
  _pointCount = 0;
  _itemType = itemType == ItemType::Coin ? ItemType::Coin : ItemType::Exp;
  _cratPrmAdd = 1.0f / CalcCratTime(_itemType, pointMax);
  _cratPrm = 0.0f;
  _cratNow = 0;
  _cratMax = CalcCratMax(_itemType, pointMax);
  _pointNow = 0.0f;
  _pointAdd = static_cast<float>(pointMax) / static_cast<float>(_cratMax);
  gameObject().SetActive(true);
  _move = 0;
}

bool Game07ResultEfctMng::IsEnd() const { return !gameObject().activeSelf(); }

void Game07ResultEfctMng::OnTick() {
  switch (_move) {
    case 0: {
      _cratPrm = std::min(1.0f, _cratPrm + _cratPrmAdd * platform::Time::deltaTime());
      const int t = static_cast<int>(_cratPrm * static_cast<float>(_cratMax));
      while (_cratNow < t) {
        _pointNow += _pointAdd;  // the running total, as the shares follow it
        const int share = std::min(CalcShare(_pointMax, _cratMax, _cratNow), _pointMax - _pointCount);
        _pointCount += share;
        CratResultEfct(share);
        ++_cratNow;
      }
      if (_cratNow >= _cratMax) {
        // Nothing is ever left over, but an amount must arrive whole.
        if (_pointCount < _pointMax) {
          CratResultEfct(_pointMax - _pointCount);
          _pointCount = _pointMax;
        }
        _move = 1;
      }
      break;
    }
    case 1:
      if (transform().childCount() == 0) {
        gameObject().SetActive(false);
        _move = 2;
      }
      break;
    default: break;
  }
}

Vec2 Game07ResultEfctMng::TargetPos(ItemType itemType) const {
  const size_t k = static_cast<size_t>(itemType);
  if (platform::RectTransform* rt = _rtResultEfctTgts[k]) {
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    const Vec3 local = transform().InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    return Vec2(local.x, local.y);
  }
  return _resultEfctTgtPoss[k];
}

void Game07ResultEfctMng::CratResultEfct(int addPoint) {
  platform::GameObject* obj = _prfbResultEfct.Instantiate(&transform());
  Game07ResultEfct* efct = obj ? obj->GetComponent<Game07ResultEfct>() : nullptr;
  if (!efct) {
    // No icon to fly: the share arrives at once, so the amount is never lost.
    if (obj) platform::Destroy(obj);
    AddArrived(this, _itemType, addPoint);
    return;
  }
  const float x = platform::Random::Range(CRAT_POS_X_MIN, CRAT_POS_X_MAX);
  const float y = platform::Random::Range(CRAT_POS_Y_MIN, CRAT_POS_Y_MAX);
  const Vec2 tgt = TargetPos(_itemType);
  efct->Init(x, y, tgt.x, tgt.y, _itemType, _sprResultEfcts[static_cast<size_t>(_itemType)], addPoint);
}

void Game07ResultEfctMng::AddArrived(Game07ResultEfctMng* mng, ItemType itemType, int addPoint) {
  if (addPoint > 0) {
    if (mng && mng->_onAddPoint) {
      mng->_onAddPoint(itemType, addPoint);
    } else if (CommonSceneGroup::BaseScene::IsExist() || platform::FindFirstObjectOfType<Game07Scene>()) {
      if (Game07Scene* scene = Game07Scene::Instance()) {
        if (itemType == ItemType::Coin)
          scene->AddCoin(addPoint);
        else
          scene->AddExp(addPoint);
      }
    }
  }
  using SoundManagerGroup::SoundManager;
  if (SoundManager::IsExist() || platform::FindFirstObjectOfType<SoundManager>())
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayCmnSE("REWARD_EFFECT", 1.0f, false);
}

}  // namespace Game07SceneGroup
