/*
 * Fades a black mask whose opacity is _transitionPrm, from 0 (clear) to 1 (covered). The static
 * calls find the live instance and only set a speed and a direction in _move; OnTick then does the
 * fading. Callers therefore start a fade and poll IsEndOpen or IsEndClose for its end.
 */
#include "shell/Transition.h"

#include <algorithm>
#include <cstdio>

#include "platform/assets/Assets.h"
#include "shell/CommonScene.h"

namespace CommonSceneGroup {

using namespace platform;

void Transition::SetSceneData(Image* imageMask, Text* textTest) {
  _imageMask = imageMask;
  _textTest = textTest;
}

Transition* Transition::Live() {
  // The cache only: a transition removed by the error layer must not be searched for (and
  // reported missing) on every scene change that follows.
  return IsExist() ? Instance() : nullptr;
}

// Opacity per second. The lower bound also keeps a zero or negative time from breaking the
// division: 0.25 gives 4, 1 gives 1, and 0.1 is raised to 0.25 and gives 4.
float Transition::SpeedFor(float seconds) { return 1.0f / std::max(seconds, TRANSITION_TIME); }

void Transition::Open(float openTime) {
  if (Transition* t = Live()) t->OpenLocal(openTime);
}

void Transition::OpenLocal(float openTime) {
  // A finished close has deactivated the object, so it must be active again before it can fade.
  // The fade goes on from the present opacity, so opening during a close does not jump.
  gameObject().SetActive(true);
  _speed = SpeedFor(openTime);
  _move = 1;
}

bool Transition::IsEndOpen() {
  Transition* t = Live();
  return t && t->IsEndOpenLocal();
}

void Transition::Close(float closeTime) {
  Transition* t = Live();
  if (!t) return;
  // The screen is still covered: a good moment to let go of assets nothing references any more.
  platform::Assets::UnloadUnused();
  t->CloseLocal(closeTime);
}

void Transition::CloseLocal(float closeTime) {
  _speed = SpeedFor(closeTime);
  _move = 2;
}

bool Transition::IsEndClose() {
  Transition* t = Live();
  // The object is deactivated only when the fade reaches 0, which makes its active flag the sign
  // of a finished close.
  return t && !t->gameObject().activeSelf();
}

void Transition::OnCreate() {
  if (!KeepUnique()) return;
  transform().SetPosition(CommonScene::basePos());
  _transitionPrm = 1.0f;
  ApplyMask();
}

void Transition::OnTick() {
  switch (_move) {
    case 1:
      _transitionPrm += _speed * Time::unscaledDeltaTime();
      if (_transitionPrm >= 1.0f) {
        _transitionPrm = 1.0f;
        Time::SetTimeScale(1.0f);
        _move = 0;
      }
      ApplyMask();
      UpdateTextTest();
      break;
    case 2:
      _transitionPrm -= _speed * Time::unscaledDeltaTime();
      if (_transitionPrm <= 0.0f) {
        _transitionPrm = 0.0f;
        // _move stays 2 while hidden, so IsEndOpen keeps answering false until a later open
        // completes.
        gameObject().SetActive(false);
        break;
      }
      ApplyMask();
      UpdateTextTest();
      break;
    default: UpdateTextTest(); break;
  }
}

void Transition::ApplyMask() {
  if (Image* mask = _imageMask.get()) mask->SetColor(Color(0.0f, 0.0f, 0.0f, _transitionPrm));
}

void Transition::UpdateTextTest() {
  if (Text* text = _textTest.get()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(_transitionPrm));
    text->SetText(buf);
  }
}

}  // namespace CommonSceneGroup
