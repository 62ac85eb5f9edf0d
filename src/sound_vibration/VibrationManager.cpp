// GCC 12 raises a false -Wrestrict alarm inside std::string::replace as inlined from
// SingletonBehaviour's FullTypeName<VibrationManager>; the code is fine (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include "sound_vibration/VibrationManager.h"

#include "platform/device/Vibrator.h"
#include "progression/LocalUserData.h"
#include "sound_vibration/VibrateAndroid.h"

namespace VibrationManagerGroup {

void VibrationManager::OnCreate() {
  if (!KeepUnique()) return;
  // This object carries the device bridge, so it is enabled before anything can vibrate.
  if (!gameObject().GetComponent<VibrateAndroid>()) gameObject().AddComponent<VibrateAndroid>();
}

void VibrationManager::Play(long long milliseconds) {
  if (platform::SupportsVibration() && LocalUserDataGroup::LocalUserData::_vibrationFlag) VibrateAndroid::CreateOneShot(milliseconds);
}

void VibrationManager::PlayLong() { Play(LONG_MS); }
void VibrationManager::PlayShort() { Play(SHORT_MS); }

}  // namespace VibrationManagerGroup
