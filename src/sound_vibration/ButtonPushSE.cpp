#include "sound_vibration/ButtonPushSE.h"

#include "sound_vibration/SoundManager.h"

namespace SoundManagerGroup {

namespace {
// The phone build skips the sound when the back key was let go in the same frame (the system
// turns that into a press of the focused button). The desktop is not a phone.
constexpr bool RUNS_ON_ANDROID = false;
}  // namespace

void ButtonPushSE::OnCreate() {
  _button = gameObject().GetComponent<platform::Button>();
  if (!_button)
    platform::Log::Warning("ButtonPushSE on \"" + gameObject().name() + "\" has no button; it stays silent");
}

void ButtonPushSE::OnPointerDown(platform::PointerEvent&) {
  if (!_button || !_button->interactable()) return;
  if (RUNS_ON_ANDROID && platform::Input::GetKeyUp(platform::KeyCode::Escape)) return;
  if (SoundManager* sm = SoundManager::Instance()) sm->PlayCmnSE(_seCode, 1.0f, false);
}

}  // namespace SoundManagerGroup
