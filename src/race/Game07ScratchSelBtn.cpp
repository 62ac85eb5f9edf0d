/*
 * Shows a prize under a seal and fades the seal once it is opened. Init resets the state,
 * SetSealBtnInter then lets taps through, and StartSealOpen locks the button and sets the timer
 * that OnTick runs down. The open flag blocks taps from the moment of opening, while the timer
 * alone drives the fade.
 */
#include "race/Game07ScratchSelBtn.h"

#include <algorithm>
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"

namespace Game07SceneGroup {

void Game07ScratchSelBtn::Init(const std::shared_ptr<platform::Sprite>& sprIcon,
                               const std::shared_ptr<platform::Sprite>& sprBtnSeal,
                               const std::shared_ptr<platform::Sprite>& sprPeelOffSeal, int count, bool sealActive) {
  if (_imageIcon) _imageIcon->SetSprite(sprIcon);
  const bool showCount = count >= 0;
  if (_textCount) {
    if (showCount) _textCount->SetText(std::to_string(count));
    _textCount->gameObject().SetActive(showCount);
  }
  if (_imageCountBase) _imageCountBase->gameObject().SetActive(showCount);
  if (_btnSeal) {
    _btnSeal->gameObject().SetActive(sealActive);
    _btnSeal->SetInteractable(false);
  }
  if (_imageBtnSeal) {
    _imageBtnSeal->SetSprite(sprBtnSeal);
    _imageBtnSeal->SetColor(sealActive ? platform::Color::White() : platform::Color(1.0f, 1.0f, 1.0f, 0.0f));
  }
  if (_imagePeelOffSeal) {
    _imagePeelOffSeal->SetSprite(sprPeelOffSeal);
    // The peeled-back picture starts invisible; OnTick first gives it alpha when the fade begins.
    _imagePeelOffSeal->SetColor(platform::Color(1.0f, 1.0f, 1.0f, 0.0f));
  }
  _sealOffTimer = 0.0f;
  // A prize without a seal counts as already opened, so SetSealBtnInter(true) cannot enable its
  // button.
  _sealOpenFlag = !sealActive;
}

void Game07ScratchSelBtn::SetSealBtnInter(bool b) {
  if (_btnSeal) _btnSeal->SetInteractable(b && !_sealOpenFlag);
}

void Game07ScratchSelBtn::StartSealOpen() {
  _sealOpenFlag = true;
  if (_btnSeal) _btnSeal->SetInteractable(false);
  _sealOffTimer = SEAL_OFF_TIME;
}

void Game07ScratchSelBtn::OnClickButton() { Game07Scene::OnClickButtonIdx(_idx); }

void Game07ScratchSelBtn::OnTick() {
  if (_sealOffTimer <= 0.0f) return;
  _sealOffTimer -= platform::Time::deltaTime();
  // The seconds left serve directly as alpha, which fits because SEAL_OFF_TIME is 1: 0.25 s left
  // gives alpha 0.25. The last step usually overshoots zero, and max holds that alpha at 0.
  const platform::Color fade(1.0f, 1.0f, 1.0f, std::max(0.0f, _sealOffTimer));
  if (_imageBtnSeal) _imageBtnSeal->SetColor(fade);
  // The peeled-back seal curls off the corner as the seal fades, and goes with it.
  if (_imagePeelOffSeal) _imagePeelOffSeal->SetColor(fade);
}

}  // namespace Game07SceneGroup
