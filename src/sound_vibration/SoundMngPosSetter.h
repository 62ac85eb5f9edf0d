#pragma once
// Carries the sound manager's object along with this one (world position and rotation, each frame).
#include "platform/core/Core.h"

namespace SoundManagerGroup {

class SoundMngPosSetter : public platform::Component {
 protected:
  void OnTick() override;
};

}  // namespace SoundManagerGroup
