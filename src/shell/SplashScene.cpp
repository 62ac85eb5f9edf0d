#include "shell/SplashScene.h"

#include "platform/core/Core.h"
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

void SplashScene::OnTick() {
  if (!BaseUpdate()) return;
  switch (_move) {
    case 0: {
      // Narrower screens than the canvas shrink the logo by the ratio of the two aspect ratios.
      float k = 1.0f;
      Vec2 canvas = _rtCanvas ? _rtCanvas->size() : Vec2(0, 0);
      if (canvas.x > 0 && canvas.y > 0 && Input::screenHeight() > 0) {
        float screenAspect = static_cast<float>(Input::screenWidth()) / static_cast<float>(Input::screenHeight());
        k = screenAspect / (canvas.x / canvas.y);
      }
      if (RectTransform* logo = _rtSplashLogo.get()) logo->SetSizeDelta({LOGO_WIDTH * k, LOGO_HEIGHT * k});
      _move = 1;
      break;
    }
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
