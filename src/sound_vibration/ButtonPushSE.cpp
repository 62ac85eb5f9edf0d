#include "sound_vibration/ButtonPushSE.h"

#include "sound_vibration/SoundManager.h"

namespace SoundManagerGroup {

namespace {
// The phone build skips the sound when the back key was let go in the same frame (the system
// turns that into a press of the focused button). The desktop is not a phone.
constexpr bool RUNS_ON_ANDROID = false;
}  // namespace

// The engine's UI toolkit has no button class yet to look up on this object, so every press
// counts; once it has, this asks that button whether it is interactable.
bool ButtonPushSE::IsButtonInteractable() const { return true; }

void ButtonPushSE::OnPointerDown() {
  if (!IsButtonInteractable()) return;
  if (RUNS_ON_ANDROID && platform::Input::GetKeyUp(platform::KeyCode::Escape)) return;
  if (SoundManager* sm = SoundManager::Instance()) sm->PlayCmnSE(_seCode, 1.0f, false);
}

}  // namespace SoundManagerGroup
