/*
 * Holds the state of one skin cell and redraws the part that a change touches. The owned and live
 * flags drive the frame and icon, the point counts drive the label, and the choice flag drives a
 * marker image that the roulette highlight borrows. Image and text references may be null, so they
 * are tested before use. A click passes the cell's index to the scene.
 */
#include "progression/Game07SkinSelBtn.h"

#include <algorithm>
#include <string>

#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"

namespace Game07SceneGroup {

using platform::Color;
using platform::Vec3;

namespace {

// A pop shrinks back toward 1 at `rate` per second; z stays 1.
void ShrinkPop(platform::Transform& tr, float rate) {
  const float x = tr.localScale().x;
  if (x <= 1.0f) return;
  const float s = std::max(x - rate * platform::Time::deltaTime(), 1.0f);
  tr.SetLocalScale(Vec3(s, s, 1.0f));
}

}  // namespace

void Game07SkinSelBtn::Init(int idx, std::shared_ptr<platform::Sprite> sprSkinIcon, int getPointMax) {
  _idx = idx;
  _pageIdx = idx / Game07Scene::SKIN_PAGE_ITEM_MAX;
  if (_imageSkinIcon) _imageSkinIcon->SetSprite(std::move(sprSkinIcon));
  _isGetItem = false;
  _isEnableClick = false;
  // Set before UpdateDispPoint(), which shows or hides this parent; it stays null when no text is
  // wired.
  _trPointBase = _textUsePoint ? _textUsePoint->transform().parent() : nullptr;
  UpdateDisp();
  _usePoint = 0;
  _usePointMax = getPointMax;
  UpdateDispPoint();
  if (_imageChoiceOrRoulette) _imageChoiceOrRoulette->gameObject().SetActive(false);
  _isChoice = false;
}

void Game07SkinSelBtn::UpdateDisp() {
  if (_imageFrame) _imageFrame->SetSprite(_isGetItem ? _pictures.frameOpen : _pictures.frameClose);
  if (_imageSkinIcon) _imageSkinIcon->SetColor(_isGetItem && _isEnableClick ? Color::White() : ICON_COLOR_DIM);
}

void Game07SkinSelBtn::UpdateDispPoint() {
  const bool show = _usePointMax != 0 && !_isGetItem;
  if (show && _textUsePoint) _textUsePoint->SetText(std::to_string(_usePoint) + "/" + std::to_string(_usePointMax));
  if (_trPointBase) _trPointBase->gameObject().SetActive(show);
}

void Game07SkinSelBtn::SetGetItem() {
  _isGetItem = true;
  UpdateDisp();
}

void Game07SkinSelBtn::SetEnableClick(bool b) {
  if (b == _isEnableClick) return;
  _isEnableClick = b;
  UpdateDisp();
}

void Game07SkinSelBtn::SetUsePoint(int point) {
  _usePoint = point;
  UpdateDispPoint();
}

void Game07SkinSelBtn::SetChoice(bool b) {
  _isChoice = b;
  if (!_imageChoiceOrRoulette) return;
  // The highlight may have replaced the sprite in this shared image, so it is set again each time.
  if (b) _imageChoiceOrRoulette->SetSprite(_pictures.choice);
  _imageChoiceOrRoulette->gameObject().SetActive(b);
}

void Game07SkinSelBtn::SetRoulette(bool b) {
  if (!b) {
    // The highlight leaves _isChoice untouched, so replaying it restores the mark or hides the
    // image.
    SetChoice(_isChoice);
    return;
  }
  if (!_imageChoiceOrRoulette) return;
  _imageChoiceOrRoulette->SetSprite(_pictures.roulette);
  _imageChoiceOrRoulette->gameObject().SetActive(true);
}

void Game07SkinSelBtn::StartFrameScaleDrct() {
  if (_imageFrame) _imageFrame->transform().SetLocalScale(Vec3(DRCT_SCALE, DRCT_SCALE, 1.0f));
}

void Game07SkinSelBtn::StartPointScaleDrct() {
  if (_trPointBase) _trPointBase->SetLocalScale(Vec3(DRCT_SCALE, DRCT_SCALE, 1.0f));
}

void Game07SkinSelBtn::OnClick() {
  // Only ownership is tested here; _isEnableClick dims the icon but does not stop the click.
  if (!_isGetItem) return;
  if (Game07Scene* scene = Game07Scene::Instance()) scene->OnClickSkinSelBtn(_idx);
}

// Each pop takes its own time from 1.5 back to 1.
void Game07SkinSelBtn::OnTick() {
  // Each pop has 0.5 to lose: the frame at 0.5 / 0.2 = 2.5 per second, the label at 0.5 / 0.5 = 1.
  constexpr float pop = DRCT_SCALE - 1.0f;
  if (_imageFrame) ShrinkPop(_imageFrame->transform(), pop / FRAME_SCALE_DRCT_TIME);
  if (_trPointBase) ShrinkPop(*_trPointBase, pop / POINT_SCALE_DRCT_TIME);
}

}  // namespace Game07SceneGroup
