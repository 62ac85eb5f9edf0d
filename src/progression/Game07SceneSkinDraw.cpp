// The skin draws and the hourly advert rewards of the skin collection (states 23-25): the page-0
// coin draw, the point draws of pages 2 and 4, the highlight that hops over the candidates before
// the result, and the advert actions that give 250 coins or a free point draw once an hour.
//
//   23  advert   _step 0 show the rewarded video, 1 wait for its end       -> 21, 24 or 25
//   24  coins    _step 0 start the count-up, 1 wait, save the cool time     -> 21
//   25  draw     _step 0 candidates, 1 the hops, 2 the result saved, 3 held 1 s, then the
//                notice of a skin won, 5 wait until it closes                -> 21
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/ui/Ui.h"
#include "progression/Game07ResultEfctMng.h"
#include "progression/Game07Scene.h"
#include "progression/Game07SkinSelBtn.h"
#include "progression/LocalUserData.h"
#include "services/OrvoAdvManager.h"
#include "sound_vibration/SoundManager.h"
#include "ui/ScaleRepeater.h"
#include "ui/SnapScrollRect.h"

namespace Game07SceneGroup {

using LocalUserDataGroup::LocalUserData;
using OrvoAdvManagerGroup::OrvoAdvManager;
using platform::DateTime;
using platform::TimeSpan;

static_assert(Game07Scene::_pointGetUseCoins.size() == 26);
static_assert(Game07Scene::_randomGetUseCoins.size() == Game07Scene::SKIN_PAGE_ITEM_MAX);

namespace {

constexpr int PAGE_COIN_DRAW = 0, PAGE_BALL_POINTS = 2, PAGE_BLOCK_POINTS = 4;
constexpr int COOL_TIME_PAGE0 = 0, COOL_TIME_PAGE2 = 1, COOL_TIME_PAGE4 = 2;

void PlayCmnSE(const char* key) {
  if (auto* sound = SoundManagerGroup::SoundManager::Instance()) sound->PlayCmnSE(key, 1.0f, false);
}

int OwnedOnPage(int page) {
  int n = 0;
  for (int k = 0; k < Game07Scene::SKIN_PAGE_ITEM_MAX; ++k)
    n += LocalUserData::IsGetG07SkinItem(page * Game07Scene::SKIN_PAGE_ITEM_MAX + k) ? 1 : 0;
  return n;
}

// The points in save slots [first, first + 9): every point draw ever made on that page.
int PointsInSlots(int first) {
  int n = 0;
  for (int k = 0; k < Game07Scene::SKIN_PAGE_ITEM_MAX; ++k)
    n += LocalUserData::_g07SkinUsePoints[static_cast<size_t>(first + k)];
  return n;
}

// Widgets written only when the value changes (the refresh runs every frame).
void SetShown(platform::GameObject* obj, bool show) {
  if (obj && obj->activeSelf() != show) obj->SetActive(show);
}
void SetShown(platform::Text* text, bool show) {
  if (text) SetShown(&text->gameObject(), show);
}
void SetIntrct(platform::Button* b, bool on) {
  if (b && b->interactable() != on) b->SetInteractable(on);
}
void SetLabel(platform::Text* text, const std::string& s) {
  if (text && text->text() != s) text->SetText(s);
}

bool IsShownPage(const std::array<platform::RectTransform*, Game07Scene::SKIN_PAGE_MAX>& pages, int page) {
  const platform::RectTransform* rt = pages[static_cast<size_t>(page)];
  return !rt || rt->gameObject().activeSelf();
}

}  // namespace

// --- Prices ---

void Game07Scene::UpdateSkinSelPageSkinPointCoin() {
  _page0GetSkinCount = OwnedOnPage(PAGE_COIN_DRAW);
  _page2GetSkinCount = OwnedOnPage(PAGE_BALL_POINTS);
  _page4GetSkinCount = OwnedOnPage(PAGE_BLOCK_POINTS);
  _page2GetPointCount = PointsInSlots(0);
  _page4GetPointCount = PointsInSlots(SKIN_PAGE_ITEM_MAX);
  const int lastPoint = static_cast<int>(_pointGetUseCoins.size()) - 1;
  _page0UseCoin = _randomGetUseCoins[static_cast<size_t>(std::min(_page0GetSkinCount, SKIN_PAGE_ITEM_MAX - 1))];
  _page2UseCoin = _pointGetUseCoins[static_cast<size_t>(std::min(_page2GetPointCount, lastPoint))];
  _page4UseCoin = _pointGetUseCoins[static_cast<size_t>(std::min(_page4GetPointCount, lastPoint))];
}

// Some skin is affordable: coins at least the price of a page that still has a skin to win.
// (A page that is complete keeps a price, which must not count.)
bool Game07Scene::IsSkinSelBtnPulsing() const {
  const int coins = LocalUserData::_g07Coin;
  return (_page0GetSkinCount < SKIN_PAGE_ITEM_MAX && coins >= _page0UseCoin) ||
         (_page2GetSkinCount < SKIN_PAGE_ITEM_MAX && coins >= _page2UseCoin) ||
         (_page4GetSkinCount < SKIN_PAGE_ITEM_MAX && coins >= _page4UseCoin);
}

// --- Cool times ---

TimeSpan Game07Scene::SkinSelAdCoolTimeRemaining(int slot) {
  if (slot < 0 || slot >= LocalUserData::G07_COOL_TIME_MAX) return TimeSpan();
  // Instants, not wall-clock readings: a change of time zone (or of summer time) moves neither.
  const DateTime now = _utcNow();
  const DateTime readyAt = LocalUserData::_g07CoolTimes[static_cast<size_t>(slot)].ToUniversalTime();
  TimeSpan remaining = readyAt - now;
  if (remaining > SKIN_SEL_AD_COOL_TIME) {
    // The clock was set back after the action was used: the player waits the hour from now, not
    // the time the clock went back by. Saved so, the wait runs out as any other.
    LocalUserData::SaveG07CoolTime(slot, now + SKIN_SEL_AD_COOL_TIME);
    LocalUserData::ExecSave();
    remaining = SKIN_SEL_AD_COOL_TIME;
  }
  return remaining;
}

// Whole minutes (the hour itself shows as 60) and seconds, each with two digits.
std::string Game07Scene::CoolTimeText(TimeSpan remaining) {
  const int64_t seconds = std::clamp<int64_t>(remaining.Ticks() / TimeSpan::TICKS_PER_SECOND, 0,
                                              SKIN_SEL_AD_COOL_TIME.Ticks() / TimeSpan::TICKS_PER_SECOND);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
  return text;
}

// --- The purchase controls ---

// Part of UpdateSkinLayer: a page with a skin left shows its two buttons and its price; a
// complete page shows neither.
void Game07Scene::UpdateSkinSelBuyButtons() {
  UpdateSkinSelPageSkinPointCoin();
  struct Page {
    int count, price;
    platform::Button* buy;
    platform::Text* priceText;
    platform::Button* free;
  };
  const Page pages[] = {
      {_page0GetSkinCount, _page0UseCoin, _btnSkinPage0RandomGet, _textSkinPage0RandomGet, _btnSkinPage0GetCoin},
      {_page2GetSkinCount, _page2UseCoin, _btnSkinPage2Coin, _textSkinPage2Coin, _btnSkinPage2Free},
      {_page4GetSkinCount, _page4UseCoin, _btnSkinPage4Coin, _textSkinPage4Coin, _btnSkinPage4Free},
  };
  for (const Page& p : pages) {
    const bool open = p.count < SKIN_PAGE_ITEM_MAX;
    if (p.buy) SetShown(&p.buy->gameObject(), open);
    if (p.free) SetShown(&p.free->gameObject(), open);
    if (open) SetLabel(p.priceText, std::to_string(p.price));
  }
}

// Part of ChangeSkinLayerAllButtonIntrct, every frame: a purchase is live on the page at rest in
// the idle state when it can be paid; an advert action when its hour has passed, and meanwhile its
// button shows the time left.
void Game07Scene::ChangeSkinSelBuyButtonIntrct(int b) {
  const bool idle = _move == 21 && !IsNewGetSkinLayerShown();
  const int coins = LocalUserData::_g07Coin;
  if (IsShownPage(_rtSkinPages, PAGE_COIN_DRAW)) {
    SetIntrct(_btnSkinPage0RandomGet, b == PAGE_COIN_DRAW && idle && coins >= _page0UseCoin);
    const TimeSpan remaining = SkinSelAdCoolTimeRemaining(COOL_TIME_PAGE0);
    const bool ready = remaining <= TimeSpan();
    if (ready) {
      SetLabel(_textSkinPage0GetCoin, std::to_string(SKIN_PAGE0_GET_COIN_RECEIVE));
    } else {
      SetLabel(_textSkinPage0CoolTime, CoolTimeText(remaining));
    }
    SetShown(_textSkinPage0GetCoin, ready);
    SetShown(_textSkinPage0CoolTime, !ready);
    SetIntrct(_btnSkinPage0GetCoin, b == PAGE_COIN_DRAW && idle && ready);
  }
  struct PointPage {
    int page, slot, price;
    platform::Button* coin;
    platform::Button* free;
    platform::GameObject* watchAd;
    platform::Text* coolTime;
  };
  const PointPage pointPages[] = {
      {PAGE_BALL_POINTS, COOL_TIME_PAGE2, _page2UseCoin, _btnSkinPage2Coin, _btnSkinPage2Free, _gobjSkinPage2WatchAd,
       _textSkinPage2CoolTime},
      {PAGE_BLOCK_POINTS, COOL_TIME_PAGE4, _page4UseCoin, _btnSkinPage4Coin, _btnSkinPage4Free, _gobjSkinPage4WatchAd,
       _textSkinPage4CoolTime},
  };
  for (const PointPage& p : pointPages) {
    if (!IsShownPage(_rtSkinPages, p.page)) continue;
    SetIntrct(p.coin, b == p.page && idle && coins >= p.price);
    const TimeSpan remaining = SkinSelAdCoolTimeRemaining(p.slot);
    const bool ready = remaining <= TimeSpan();
    if (!ready) SetLabel(p.coolTime, CoolTimeText(remaining));
    SetShown(p.coolTime, !ready);
    SetShown(p.watchAd, ready);
    SetIntrct(p.free, b == p.page && idle && ready);
  }
}

// --- Starting an action ---

// Each acts in the idle state only. They check again what the buttons already show (the price
// paid, a skin left, the hour passed), so a press that slips past a button's state does nothing.
void Game07Scene::OnClickButtonSkinPage0RandomGet() {
  if (_move != 21 || IsNewGetSkinLayerShown()) return;
  UpdateSkinSelPageSkinPointCoin();
  if (_page0GetSkinCount >= SKIN_PAGE_ITEM_MAX || !IsConsumeCoin(_page0UseCoin)) return;
  PlayCmnSE("TAP");
  ConsumeCoin(_page0UseCoin);
  _skinSelAdCoolTimeIdx = -1;
  _skinSelRandomStartSkinIdx = 0;
  _move = 25;
  _step = 0;
}

void Game07Scene::OnClickButtonSkinCoin(int pageIdx) {
  if (_move != 21 || IsNewGetSkinLayerShown()) return;
  if (pageIdx != PAGE_BALL_POINTS && pageIdx != PAGE_BLOCK_POINTS) return;
  UpdateSkinSelPageSkinPointCoin();
  const int count = pageIdx == PAGE_BALL_POINTS ? _page2GetSkinCount : _page4GetSkinCount;
  const int price = pageIdx == PAGE_BALL_POINTS ? _page2UseCoin : _page4UseCoin;
  if (count >= SKIN_PAGE_ITEM_MAX || !IsConsumeCoin(price)) return;
  PlayCmnSE("TAP");
  ConsumeCoin(price);
  _skinSelRandomStartSkinIdx = pageIdx * SKIN_PAGE_ITEM_MAX;
  _skinSelAdCoolTimeIdx = -1;
  _move = 25;
  _step = 0;
}

void Game07Scene::OnClickButtonSkinGetCoin_Free(int pageIdx) {
  if (_move != 21 || IsNewGetSkinLayerShown()) return;
  const int slot = pageIdx == PAGE_COIN_DRAW     ? COOL_TIME_PAGE0
                   : pageIdx == PAGE_BALL_POINTS ? COOL_TIME_PAGE2
                                                 : COOL_TIME_PAGE4;
  if (SkinSelAdCoolTimeRemaining(slot) > TimeSpan()) return;
  UpdateSkinSelPageSkinPointCoin();
  const int count = slot == COOL_TIME_PAGE0   ? _page0GetSkinCount
                    : slot == COOL_TIME_PAGE2 ? _page2GetSkinCount
                                              : _page4GetSkinCount;
  if (count >= SKIN_PAGE_ITEM_MAX) return;
  PlayCmnSE("TAP");
  _skinSelAdCoolTimeIdx = slot;
  _move = 23;
  _step = 0;
}

void Game07Scene::SetSkinPageSelEnabled(bool enabled) {
  if (_srSkinPageSel) _srSkinPageSel->SetEnabled(enabled);
}

// --- State 23: the rewarded video ---

void Game07Scene::TickSkinSelAdvert() {
  ChangeSkinLayerAllButtonIntrct();
  OrvoAdvManager* adv = OrvoAdvManager::IsExist() ? OrvoAdvManager::Instance() : nullptr;
  switch (_step) {
    case 0:
      SetSkinPageSelEnabled(false);
      if (adv) adv->ShowRewardedVideo();
      _step = 1;
      break;
    case 1: {
      // Without an advert manager there is no video: the attempt ends at once, without reward.
      if (adv && !adv->isRewardAdEnd()) break;
      if (!adv || !adv->isRewardAdGetReward()) {
        SetSkinPageSelEnabled(true);
        _move = 21;
        break;
      }
      if (_skinSelAdCoolTimeIdx == COOL_TIME_PAGE0) {
        _skinSelAdGetCoin = SKIN_PAGE0_GET_COIN_RECEIVE;
        _move = 24;
      } else {
        _skinSelRandomStartSkinIdx =
            (_skinSelAdCoolTimeIdx == COOL_TIME_PAGE2 ? PAGE_BALL_POINTS : PAGE_BLOCK_POINTS) * SKIN_PAGE_ITEM_MAX;
        _move = 25;
      }
      _step = 0;
      break;
    }
    default: break;
  }
}

// --- State 24: the advert's coins fly to the counter ---

void Game07Scene::TickSkinSelAdvertCoin() {
  ChangeSkinLayerAllButtonIntrct();
  switch (_step) {
    case 0:
      if (_resultEfctMng)
        _resultEfctMng->Init(Game07ResultEfctMng::ItemType::Coin, _skinSelAdGetCoin);
      else
        AddCoin(_skinSelAdGetCoin);  // no count-up on this screen: the coins arrive at once
      _step = 1;
      break;
    case 1:
      if (_resultEfctMng && !_resultEfctMng->IsEnd()) break;
      LocalUserData::SaveG07CoolTime(_skinSelAdCoolTimeIdx, _utcNow() + SKIN_SEL_AD_COOL_TIME);
      SaveCoin();
      LocalUserData::ExecSave();
      SetSkinPageSelEnabled(true);
      _move = 21;
      break;
    default: break;
  }
}

// --- State 25: the draw ---

void Game07Scene::TickSkinSelRandom() {
  ChangeSkinLayerAllButtonIntrct();
  switch (_step) {
    case 0: {
      SetSkinPageSelEnabled(false);
      _listRandomSkinIdxs.clear();
      for (int i = _skinSelRandomStartSkinIdx; i < _skinSelRandomStartSkinIdx + SKIN_PAGE_ITEM_MAX; ++i)
        if (!LocalUserData::IsGetG07SkinItem(i)) _listRandomSkinIdxs.push_back(i);
      const int n = static_cast<int>(_listRandomSkinIdxs.size());
      if (n == 0) {
        FinishSkinSelRandom();
        break;
      }
      _skinSelRandomCount = 0;
      _timer = 0.0f;
      if (n == 1) {
        // The last skin of the page: no hops; it is highlighted as the result straight away.
        _skinSelRandomSkinIdxHit = _listRandomSkinIdxs[0];
        if (Game07SkinSelBtn* cell = skinSelBtn(_skinSelRandomSkinIdxHit)) cell->SetRoulette(true);
        _step = 2;
        break;
      }
      // The first pick is not shown: the first hop moves away from it.
      _skinSelRandomSkinIdxHit = _listRandomSkinIdxs[static_cast<size_t>(platform::Random::Range(0, n))];
      _step = 1;
      break;
    }
    case 1: {
      _timer -= platform::Time::deltaTime();
      if (_timer > 0.0f) break;
      ++_skinSelRandomCount;
      if (_skinSelRandomCount <= SKIN_SEL_ROULETTE_MOVE_MAX) {
        const int n = static_cast<int>(_listRandomSkinIdxs.size());
        int next = _skinSelRandomSkinIdxHit;
        while (next == _skinSelRandomSkinIdxHit)
          next = _listRandomSkinIdxs[static_cast<size_t>(platform::Random::Range(0, n))];
        if (Game07SkinSelBtn* cell = skinSelBtn(_skinSelRandomSkinIdxHit)) cell->SetRoulette(false);
        if (Game07SkinSelBtn* cell = skinSelBtn(next)) cell->SetRoulette(true);
        _skinSelRandomSkinIdxHit = next;
        // Slower with every hop: 0.0525 s after the first, 0.69 s after the sixteenth.
        const float t = static_cast<float>(_skinSelRandomCount) / 20.0f;
        _timer = t * t + 0.05f;
        break;
      }
      _step = 2;  // the cell of the sixteenth hop is the result
      [[fallthrough]];
    }
    case 2: {
      int h = _skinSelRandomSkinIdxHit;
      Game07SkinSelBtn* cell = skinSelBtn(h);
      if (cell) cell->StartFrameScaleDrct();
      const int need = _skinSelPointMaxs[static_cast<size_t>(h)];
      if (need > 0) {
        int& points =
            LocalUserData::_g07SkinUsePoints[static_cast<size_t>(_skinSelPointSaveIdx[static_cast<size_t>(h)])];
        points = std::min(points + 1, need);
        LocalUserData::SaveG07SkinUsePoint();
        if (cell) {
          cell->SetUsePoint(points);
          cell->StartPointScaleDrct();
        }
        if (points < need) h = -1;  // a point, not yet the skin
      }
      if (h >= 0) {
        LocalUserData::SaveG07SkinItem(h);
        if (cell) cell->SetGetItem();
      }
      // The coins were taken at the press and are written with the result; an advert's hour
      // starts now.
      if (_skinSelAdCoolTimeIdx < 0)
        SaveCoin();
      else
        LocalUserData::SaveG07CoolTime(_skinSelAdCoolTimeIdx, _utcNow() + SKIN_SEL_AD_COOL_TIME);
      LocalUserData::ExecSave();
      _skinSelRandomSkinIdxHit = h;
      _timer = SKIN_SEL_RESULT_TIME;
      _step = 3;
      break;
    }
    case 3:
      _timer -= platform::Time::deltaTime();
      if (_timer >= 0.0f) break;
      for (Game07SkinSelBtn* cell : _skinSelBtns)
        if (cell) cell->SetRoulette(false);
      if (_skinSelRandomSkinIdxHit < 0) {
        FinishSkinSelRandom();
        break;
      }
      if (Game07SkinSelBtn* cell = skinSelBtn(_skinSelRandomSkinIdxHit)) cell->UpdateDispPoint();
      OpenNewGetSkinLayer(_skinSelRandomSkinIdxHit);
      _step = 5;
      break;
    case 5:
      if (!IsNewGetSkinLayerShown()) FinishSkinSelRandom();
      break;
    default: break;
  }
}

void Game07Scene::FinishSkinSelRandom() {
  SetSkinPageSelEnabled(true);
  _move = 21;
  UpdateSkinLayer();
}

}  // namespace Game07SceneGroup
