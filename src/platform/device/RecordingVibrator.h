#pragma once
// A vibrator that remembers what reached it, for tests: "vibrate(1500)", "vibrate([0,100],-1)",
// "oneShot(1500,-1)", "waveform([0,100],[0,255],-1)", "cancel".
#include <string>
#include <vector>

#include "platform/device/Vibrator.h"

namespace platform {

class RecordingVibrator : public Vibrator {
 public:
  bool hasVibrator = true;
  bool hasAmplitudeControl = true;
  std::vector<std::string> calls;

  bool HasVibrator() override { return hasVibrator; }
  bool HasAmplitudeControl() override { return hasAmplitudeControl; }
  void Vibrate(long long milliseconds) override;
  void Vibrate(const std::vector<long long>& pattern, int repeat) override;
  void Vibrate(const VibrationEffect& effect) override;
  void Cancel() override { calls.push_back("cancel"); }
};

}  // namespace platform
