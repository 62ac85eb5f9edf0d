// Home of FullTypeName<VibrationManager> (see the header), with GCC 12's false -Wrestrict alarm
// (bug 105329) silenced for this file only.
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
  if (platform::SupportsVibration() && LocalUserDataGroup::LocalUserData::_vibrationFlag)
    VibrateAndroid::CreateOneShot(milliseconds);
}

void VibrationManager::PlayLong() { Play(LONG_MS); }
void VibrationManager::PlayShort() { Play(SHORT_MS); }

}  // namespace VibrationManagerGroup

template std::string CommonSceneGroup::FullTypeName<VibrationManagerGroup::VibrationManager>();
