// The game scene's skin collection (states 20-22): the 45 skin cells on five pages of nine, the
// choice of an owned skin for the ball or the blocks, the notice of a newly won skin. The skin
// draws and the advert rewards (states 23-25) run on the same cells and pages.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/Game07SkinSelBtn.h"
#include "progression/LocalUserData.h"
#include "sound_vibration/SoundManager.h"
#include "ui/KeyFocusRing.h"
#include "ui/SnapScrollRect.h"

namespace Game07SceneGroup {

using LocalUserDataGroup::LocalUserData;
using platform::Button;
using platform::DateTime;
using platform::GameObject;
using platform::Vec3;
using SnapScrollRectGroup::SnapScrollRect;

namespace {

void PlayCmnSE(const char* key) {
  if (auto* sound = SoundManagerGroup::SoundManager::Instance()) sound->PlayCmnSE(key, 1.0f, false);
}

bool IsSkinIdx(int idx) { return idx >= 0 && idx < Game07Scene::SKIN_MAX; }

}  // namespace

// On creation: the cells, each on its page's container at its place in the 3 x 3 grid. The
// advert buttons' coin label, cool times and watch-advert marks wait hidden for the draws'
// refresh to show the one that applies.
void Game07Scene::BuildSkinSelBtns() {
  for (platform::Text* text :
       {_textSkinPage0GetCoin, _textSkinPage0CoolTime, _textSkinPage2CoolTime, _textSkinPage4CoolTime})
    if (text) text->gameObject().SetActive(false);
  Show(_gobjSkinPage2WatchAd, false);
  Show(_gobjSkinPage4WatchAd, false);
  if (!_prfbSkinSelBtn.valid()) return;
  for (int i = 0; i < SKIN_MAX; ++i) {
    const int page = i / SKIN_PAGE_ITEM_MAX, k = i % SKIN_PAGE_ITEM_MAX;
    platform::RectTransform* container = _rtSkinPages[static_cast<size_t>(page)];
    if (!container) continue;
    GameObject* obj = _prfbSkinSelBtn.Instantiate(&container->transform());
    Game07SkinSelBtn* cell = obj ? obj->GetComponent<Game07SkinSelBtn>() : nullptr;
    if (!cell) continue;
    obj->SetName("SkinSelBtn" + std::to_string(i));
    obj->transform().SetLocalPosition(Vec3(SKIN_SEL_BTN_X + SKIN_SEL_BTN_PITCH_X * static_cast<float>(k % 3),
                                           SKIN_SEL_BTN_Y - SKIN_SEL_BTN_PITCH_Y * static_cast<float>(k / 3), 0.0f));
    cell->SetPictures({_sprSkinSelFrameOpen, _sprSkinSelFrameCloses[static_cast<size_t>(page)], _sprSkinSelChoice,
                       _sprSkinSelRoulette});
    cell->Init(i, GetSprSkinItemIcon(i), _skinSelPointMaxs[static_cast<size_t>(i)]);
    _skinSelBtns[static_cast<size_t>(i)] = cell;
  }
}

// At scene start: the two skins every player owns (written now, flushed with the next save), the
// skins a launch asks the race to wear, and the saved points of the point skins in their cells.
void Game07Scene::InitSkinCollection() {
  LocalUserData::SaveG07SkinItem(SKIN_BALL_IDX_START);
  LocalUserData::SaveG07SkinItem(SKIN_BLOCK_IDX_START);
  // For this run only (`shot --ball-skin N --block-skin M`): nothing is saved.
  if (_launchRequest.ballSkinIdx >= SKIN_BALL_IDX_START && _launchRequest.ballSkinIdx < SKIN_BLOCK_IDX_START)
    LocalUserData::_g07UseBallSkinIdx = _launchRequest.ballSkinIdx;
  if (_launchRequest.blockSkinIdx >= SKIN_BLOCK_IDX_START && _launchRequest.blockSkinIdx < SKIN_MAX)
    LocalUserData::_g07UseBlockSkinIdx = _launchRequest.blockSkinIdx;
  _launchRequest.ballSkinIdx = _launchRequest.blockSkinIdx = -1;
  // The advert actions' cool times as instants: a change of time zone while the game runs (or
  // the end of summer time) then moves none of them.
  for (DateTime& t : LocalUserData::_g07CoolTimes) t = t.ToUniversalTime();
  for (size_t i = 0; i < _skinSelBtns.size(); ++i) {
    if (!_skinSelBtns[i] || _skinSelPointMaxs[i] == 0) continue;
    _skinSelBtns[i]->SetUsePoint(LocalUserData::_g07SkinUsePoints[static_cast<size_t>(_skinSelPointSaveIdx[i])]);
  }
}

// State 20: the title's layers make way (the coins stay), the owned skins light up.
void Game07Scene::OpenSkinLayer() {
  Show(_gobjExpLayer, false);
  Show(_gobjScratchItemLayer, false);
  Show(_gobjTitleLayer, false);
  for (int i = 0; i < SKIN_MAX; ++i) {
    Game07SkinSelBtn* cell = _skinSelBtns[static_cast<size_t>(i)];
    if (!cell || !LocalUserData::IsGetG07SkinItem(i)) continue;
    cell->SetGetItem();
    cell->UpdateDisp();
    cell->UpdateDispPoint();
  }
  // Shown first: the page list finds its pages the first time it is shown.
  Show(_gobjSkinLayer, true);
  if (_launchRequest.skinPage >= 0 && _srSkinPageSel)
    _srSkinPageSel->SetScrollPrm(static_cast<float>(_launchRequest.skinPage));
  _launchRequest.skinPage = -1;
  UpdateSkinLayer();
  _move = 21;
}

// State 21: the paging keys page the list (with the glide of a swipe) unless the notice is over it.
void Game07Scene::TickSkinLayerIdle() {
  if (_srSkinPageSel && !IsNewGetSkinLayerShown())
    if (int step = SnapScrollRect::GetPageKeyStep()) _srSkinPageSel->StepPage(step);
  ChangeSkinLayerAllButtonIntrct();
}

// State 22.
void Game07Scene::CloseSkinLayer() {
  Show(_gobjSkinLayer, false);
  _move = 2;
}

void Game07Scene::UpdateSkinLayer() {
  const int ball = LocalUserData::_g07UseBallSkinIdx, block = LocalUserData::_g07UseBlockSkinIdx;
  for (int i = 0; i < SKIN_MAX; ++i)
    if (Game07SkinSelBtn* cell = _skinSelBtns[static_cast<size_t>(i)]) cell->SetChoice(i == ball || i == block);
  UpdateSkinSelBuyButtons();
  ChangeSkinLayerAllButtonIntrct();
  UpdateDispScratchItem(_imageSkinBallPageScratchItems, _sprSkinSelScratchItemOn, _sprSkinSelScratchItemOff);
  UpdateDispScratchItem(_imageSkinBlockPageScratchItems, _sprSkinSelScratchItemOn, _sprSkinSelScratchItemOff);
}

void Game07Scene::ChangeSkinLayerAllButtonIntrct() {
  const float p = _srSkinPageSel ? _srSkinPageSel->GetScrollPrm() : 0.0f;
  const int n = SkinPageIdx();
  for (int i = 0; i < SKIN_PAGE_MAX; ++i) {
    platform::RectTransform* page = _rtSkinPages[static_cast<size_t>(i)];
    const bool shown = n - 2 < i && i < n + 2;
    if (page && page->gameObject().activeSelf() != shown) page->gameObject().SetActive(shown);
    if (platform::Image* mark = _imageSkinSelPageMarks[static_cast<size_t>(i)]) {
      const auto& spr = i == n ? _sprSkinSelPageMarkOn : _sprSkinSelPageMarkOff;
      if (mark->sprite() != spr) mark->SetSprite(spr);
    }
  }
  if (_gobjSkinPageArrowL && _gobjSkinPageArrowL->activeSelf() != (n != 0)) _gobjSkinPageArrowL->SetActive(n != 0);
  if (_gobjSkinPageArrowR && _gobjSkinPageArrowR->activeSelf() != (n != SKIN_PAGE_MAX - 1))
    _gobjSkinPageArrowR->SetActive(n != SKIN_PAGE_MAX - 1);

  // The page at rest (within 0.1 of a whole page), or -1 while the list moves.
  const float r = p - std::floor(p);
  const int b = r < SKIN_INTRCT_PRM_RANGE || r > 1.0f - SKIN_INTRCT_PRM_RANGE ? n : -1;
  // Not under the notice of a new skin either: the back key closes the notice alone.
  const bool back = b != -1 && _move == 21 && !IsNewGetSkinLayerShown();
  if (_skinSelBack && _skinSelBack->interactable() != back) _skinSelBack->SetInteractable(back);
  for (int i = 0; i < SKIN_MAX; ++i) {
    Game07SkinSelBtn* cell = _skinSelBtns[static_cast<size_t>(i)];
    const int page = i / SKIN_PAGE_ITEM_MAX;
    if (!cell || !(n - 2 < page && page < n + 2)) continue;
    cell->SetEnableClick(page == b && cell->isGetItem());
  }
  ChangeSkinSelBuyButtonIntrct(b);
  UpdateSkinSelFocus(n);
}

// The focus keeps its place when the page changes: the same cell of the next page, or BACK.
void Game07Scene::UpdateSkinSelFocus(int page) {
  if (!_skinSelFocus || page == _skinSelFocusPage) return;
  const int oldIdx = _skinSelFocusPage < 0 ? 0 : _skinSelFocus->focusIdx();
  _skinSelFocusPage = page;
  std::vector<Button*> order;
  for (int k = 0; k < SKIN_PAGE_ITEM_MAX; ++k) {
    Game07SkinSelBtn* cell = _skinSelBtns[static_cast<size_t>(page * SKIN_PAGE_ITEM_MAX + k)];
    order.push_back(cell ? cell->gameObject().GetComponent<Button>() : nullptr);
  }
  const std::array<Button*, 2> buys = page == 0   ? std::array<Button*, 2>{_btnSkinPage0RandomGet, _btnSkinPage0GetCoin}
                                      : page == 2 ? std::array<Button*, 2>{_btnSkinPage2Coin, _btnSkinPage2Free}
                                      : page == 4 ? std::array<Button*, 2>{_btnSkinPage4Coin, _btnSkinPage4Free}
                                                  : std::array<Button*, 2>{};
  order.insert(order.end(), buys.begin(), buys.end());
  order.push_back(_skinSelBack);
  const int backIdx = static_cast<int>(order.size()) - 1;
  int idx = std::clamp(oldIdx, 0, backIdx);
  if (Button* b = order[static_cast<size_t>(idx)]; !b || !b->gameObject().activeSelf()) idx = backIdx;
  _skinSelFocus->SetButtons(order, idx);
}

void Game07Scene::OnClickSkinSelBtn(int skinIdx) {
  if (_move != 21 || !IsSkinIdx(skinIdx)) return;
  if (skinIdx == LocalUserData::_g07UseBallSkinIdx || skinIdx == LocalUserData::_g07UseBlockSkinIdx) return;
  if (!LocalUserData::IsGetG07SkinItem(skinIdx)) return;  // the cells ask only for owned skins
  PlayCmnSE("TAP");
  if (skinIdx >= SKIN_BLOCK_IDX_START) {
    LocalUserData::_g07UseBlockSkinIdx = skinIdx;
    LocalUserData::SaveG07UseBlockSkinIdx();
  } else {
    LocalUserData::_g07UseBallSkinIdx = skinIdx;
    LocalUserData::SaveG07UseBallSkinIdx();
  }
  if (Game07SkinSelBtn* cell = _skinSelBtns[static_cast<size_t>(skinIdx)]) cell->StartFrameScaleDrct();
  LocalUserData::ExecSave();
  UpdateSkinLayer();
}

void Game07Scene::OnClickButtonSkinBack() {
  if (_move == 21 && IsSkinPageSelAtRest()) _move = 22;
}

void Game07Scene::OnClickButtonSkinPageArrow(int dir) {
  if (_move == 21 && _srSkinPageSel) _srSkinPageSel->StepPage(dir);
}

bool Game07Scene::IsSkinPageSelAtRest() const { return _srSkinPageSel && _srSkinPageSel->isSnapFit(); }

int Game07Scene::SkinPageIdx() const {
  const float p = _srSkinPageSel ? _srSkinPageSel->GetScrollPrm() : 0.0f;
  return std::clamp(platform::math::RoundToInt(p), 0, SKIN_PAGE_MAX - 1);
}

Game07SkinSelBtn* Game07Scene::skinSelBtn(int idx) const {
  return IsSkinIdx(idx) ? _skinSelBtns[static_cast<size_t>(idx)] : nullptr;
}

std::shared_ptr<platform::Sprite> Game07Scene::GetSprSkinItemIcon(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(_sprSkinItemIcons.size())) return nullptr;
  return _sprSkinItemIcons[static_cast<size_t>(idx)];
}

void Game07Scene::OpenNewGetSkinLayer(int idx) {
  if (_imageNewGetSkinIcon) _imageNewGetSkinIcon->SetSprite(GetSprSkinItemIcon(idx));
  if (_textNewGetSkin)
    _textNewGetSkin->SetText(std::string("NEW ") + (idx >= SKIN_BLOCK_IDX_START ? "BLOCK" : "BALL") + " UNLOCKED!");
  Show(_gobjNewGetSkinLayer, true);
  PlayCmnSE("OPEN_DIALOG");
  platform::Analytics::TrackEvent(NEW_GET_SKIN_EVENT_TOKEN);
}

void Game07Scene::OnClickButtonNewGetSkinClose() { Show(_gobjNewGetSkinLayer, false); }

bool Game07Scene::IsNewGetSkinLayerShown() const { return _gobjNewGetSkinLayer && _gobjNewGetSkinLayer->activeSelf(); }

}  // namespace Game07SceneGroup
