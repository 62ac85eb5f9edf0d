#pragma once
// The game's vibration service: a long and a short buzz, silenced by the saved switch.
#include "shell/SingletonBehaviour.h"

namespace VibrationManagerGroup {

class VibrationManager : public CommonSceneGroup::SingletonBehaviour<VibrationManager> {
 public:
  void PlayLong();   // 1500 ms
  void PlayShort();  // 100 ms
};

}  // namespace VibrationManagerGroup
