/*
 * Runs the common scene's start-up as a small state machine, one step per tick, after creation has
 * set the input limits. Scene controllers wait on the static flag it raises at the end.
 */
#include "shell/CommonScene.h"

#include <cmath>

#include "progression/LocalUserData.h"
#include "shell/BaseScene.h"

namespace CommonSceneGroup {

using namespace platform;

void CommonScene::SetSceneData(Camera* uiCamera, EventSystem* eventSys) {
  _uiCamera = uiCamera;
  _eventSys = eventSys;
}

int CommonScene::DragThresholdFor(int screenWidth, int screenHeight) {
  double w = screenWidth, h = screenHeight;
  // The constant is rounded slightly up, so the reference screen comes to just under 50 and the
  // ceiling gives 50, not 51. 720 x 1280 gives 33.3, hence 34.
  double scaled = std::sqrt(w * w + h * h) / REFERENCE_DIAGONAL * 50.0;
  return static_cast<int>(std::ceil(std::max(10.0, scaled)));
}

void CommonScene::OnCreate() {
  // A duplicate stops here and leaves the event system settings alone.
  if (!KeepUnique()) return;
  transform().SetPosition(_basePos);
  if (EventSystem* es = _eventSys.get()) {
    es->SetPixelDragThreshold(DragThresholdFor(Input::screenWidth(), Input::screenHeight()));
    es->SetMultiTouchEnabled(false);
  }
}

void CommonScene::OnStart() {
  Time::SetMaximumDeltaTime(MAXIMUM_DELTA_TIME);
  DateTime now = DateTime::Now();
  Random::InitState(now.Year() + now.Month() + now.Day() + now.Hour() + now.Minute() + now.Second());
}

void CommonScene::OnTick() {
  switch (_move) {
    case 0:
      LocalUserDataGroup::LocalUserData::LoadAll();
      _move = 1;
      break;
    case 1: _move = 2; break;
    case 2:
      // Raised only after LoadAll has run, because BaseScene::BaseUpdate lets scene logic start on
      // it.
      _init = true;
      _move = -1;
      // Started with the common scene alone: go to the splash.
      if (!FindFirstObjectOfType<BaseScene>()) SceneManager::LoadScene("Splash", LoadSceneMode::Single);
      break;
    case -1:
      if (IsDebugBuild() && Input::GetKeyDown(KeyCode::Pause)) {
        if (Time::timeScale() > 0.0f) {
          // Kept so that resuming restores the earlier speed, not simply 1.
          _ssPauseTimeScale = Time::timeScale();
          Time::SetTimeScale(0.0f);
        } else {
          Time::SetTimeScale(_ssPauseTimeScale);
        }
      }
      break;
    default: break;
  }
}

}  // namespace CommonSceneGroup
