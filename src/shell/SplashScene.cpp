/*
 * Runs the first scene as a small step machine: OnTick fits the logo, uncovers the screen, waits,
 * and then asks for the next scene. Input never changes the step itself. A click only moves _timer
 * to the end of the wait, and the next tick in step 2 acts on it.
 */
#include "shell/SplashScene.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/ui/Canvas.h"
#include "progression/LocalUserData.h"
#include "shell/Transition.h"
#include "sound_vibration/SoundManager.h"

namespace SplashSceneGroup {

using namespace platform;
using CommonSceneGroup::Transition;

void SplashScene::SetSceneData(RectTransform* rtCanvas, RectTransform* rtSplashLogo) {
  _rtCanvas = rtCanvas;
  _rtSplashLogo = rtSplashLogo;
}

void SplashScene::OnPointerDownSplashScreen() {
  if (auto* sound = SoundManagerGroup::SoundManager::Instance()) sound->PlayCmnSE("TAP", 1.0f, false);
}

void SplashScene::OnClickSplashScreen() {
  if (_move == 2) _timer = SPLASH_WAIT;
}

float SplashScene::LogoScaleFor(int w, int h, Vec2 canvas) {
  if (canvas.x <= 0 || canvas.y <= 0 || w <= 0 || h <= 0) return 1.0f;
  // Below 1 on screens narrower than the canvas: a 540 x 1920 screen with a 1080 x 1920 canvas
  // gives 0.28125 / 0.5625 = 0.5.
  const float k = (static_cast<float>(w) / static_cast<float>(h)) / (canvas.x / canvas.y);
  const float screenHeight = static_cast<float>(h) / Canvas::ScaleFactorFor(w, h);  // canvas units
  // The limit applies to the scaled height: a screen 1920 units high allows 691.2 units, a scale
  // of about 1.5.
  return std::min(k, LOGO_MAX_HEIGHT_SHARE * screenHeight / LOGO_HEIGHT);
}

// Narrower screens than the canvas shrink the logo by the ratio of the two aspect ratios.
void SplashScene::FitLogo() {
  _fitW = Input::screenWidth();
  _fitH = Input::screenHeight();
  const float k = LogoScaleFor(_fitW, _fitH, _rtCanvas ? _rtCanvas->size() : Vec2(0, 0));
  if (RectTransform* logo = _rtSplashLogo.get()) logo->SetSizeDelta({LOGO_WIDTH * k, LOGO_HEIGHT * k});
}

void SplashScene::OnTick() {
  if (!BaseUpdate()) return;
  // Step 0 does its own first fit, so a size change matters only after it.
  if (_move > 0 && (Input::screenWidth() != _fitW || Input::screenHeight() != _fitH)) FitLogo();
  switch (_move) {
    case 0:
      FitLogo();
      _move = 1;
      break;
    case 1:
      Transition::Close(Transition::TRANSITION_TIME);
      ShowUiCameraCanvases();
      _move = 2;
      break;
    case 2:
      _timer += Time::deltaTime();
      if (_timer >= SPLASH_WAIT) _move = 3;
      break;
    case 3:
      StartChangeScene(LocalUserDataGroup::LocalUserData::_tuppAgreeFlag ? "Game07" : "Tupp",
                       Transition::TRANSITION_TIME);
      break;
    default: break;
  }
}

}  // namespace SplashSceneGroup
