#pragma once
// The game's vibration service: a long and a short buzz, silenced by the saved switch and by a
// device that cannot vibrate. It lives on a persistent object; a second one removes itself.
#include "shell/SingletonBehaviour.h"

namespace VibrationManagerGroup {

class VibrationManager : public CommonSceneGroup::SingletonBehaviour<VibrationManager> {
 public:
  static constexpr long long LONG_MS = 1500;
  static constexpr long long SHORT_MS = 100;

  void PlayLong();   // 1500 ms
  void PlayShort();  // 100 ms

 protected:
  void OnCreate() override;

 private:
  static void Play(long long milliseconds);
};

}  // namespace VibrationManagerGroup

// The type name for "... is nothing" is made once, in VibrationManager.cpp: GCC 12 raises a false
// -Wrestrict alarm (its bug 105329) wherever it inlines that string code.
extern template std::string CommonSceneGroup::FullTypeName<VibrationManagerGroup::VibrationManager>();
