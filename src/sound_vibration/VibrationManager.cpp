#include "sound_vibration/VibrationManager.h"

// Placeholder bodies until the device bridge lands.
namespace VibrationManagerGroup {

void VibrationManager::PlayLong() {}
void VibrationManager::PlayShort() {}

}  // namespace VibrationManagerGroup
