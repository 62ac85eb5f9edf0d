#pragma once
// Thin static bridge to the host's vibrator service. It picks the older vibration calls or the
// effect calls by the platform API level, read afresh at every call. Its state is filled when the
// component is enabled, which must happen once before the first vibration (the vibration
// manager's object carries it).
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Core.h"
#include "platform/device/Vibrator.h"

namespace VibrationManagerGroup {

class VibrateAndroid : public platform::Component {
 public:
  static constexpr int EFFECT_SDK_INT = 26;  // the first API level with vibration effects

  static inline platform::HostActivity* currentActivity = nullptr;
  static inline platform::Vibrator* vibrator = nullptr;
  static inline bool vibrationEffectClass = false;  // the effect calls are there (API 26+)
  static inline int defaultAmplitude = -1;

  static int getSDKInt();
  static bool isAndroid() { return true; }

  // Durations in milliseconds.
  static void CreateOneShot(long long milliseconds);
  static void CreateOneShot(long long milliseconds, int amplitude);
  static void CreateWaveform(const std::vector<long long>& timings, int repeat);
  static void CreateWaveform(const std::vector<long long>& timings, const std::vector<int>& amplitudes, int repeat);
  // Calls the effect factory named `function` ("createOneShot", "createWaveform") with `args` and
  // vibrates the result.
  using EffectArg = std::variant<long long, int, std::vector<long long>, std::vector<int>>;
  static void CreateVibrationEffect(const std::string& function, const std::vector<EffectArg>& args);
  static void OldVibrate(long long milliseconds);
  static void OldVibrate(const std::vector<long long>& pattern, int repeat);
  static bool HasVibrator();
  static bool HasAmplituideControl();
  static void Cancel();

 protected:
  void OnEnabled() override;

 private:
  static platform::Vibrator* Service();
  static void Vibrate(const platform::VibrationEffect& effect);
};

}  // namespace VibrationManagerGroup
