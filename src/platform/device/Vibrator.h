#pragma once
// The phone-style vibrator service of the host device. On the desktop the vibrator is the rumble
// of a connected gamepad (SDL); tests put a RecordingVibrator in its place.
#include <memory>
#include <string>
#include <vector>

#include "platform/device/ContentResolver.h"
#include "platform/device/UrlOpener.h"

namespace platform {

// A vibration as the vibrator takes it: one buzz, or a waveform of segments.
struct VibrationEffect {
  static constexpr int DEFAULT_AMPLITUDE = -1;  // the device's usual strength
  enum class Kind { OneShot, Waveform };

  // milliseconds > 0; amplitude 1-255 or DEFAULT_AMPLITUDE.
  static VibrationEffect CreateOneShot(long long milliseconds, int amplitude);
  // timings: alternating off/on segments in ms, starting with off; repeat: index to loop back to, -1 none.
  static VibrationEffect CreateWaveform(std::vector<long long> timings, int repeat);
  // One amplitude (0-255, 0 is off) per timing.
  static VibrationEffect CreateWaveform(std::vector<long long> timings, std::vector<int> amplitudes, int repeat);

  Kind kind = Kind::OneShot;
  std::vector<long long> timings;
  std::vector<int> amplitudes;
  int repeat = -1;
};

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual bool HasVibrator() = 0;
  virtual bool HasAmplitudeControl() = 0;
  // The calls of older devices: one buzz at full strength, or an off/on pattern.
  virtual void Vibrate(long long milliseconds) = 0;
  virtual void Vibrate(const std::vector<long long>& pattern, int repeat) = 0;
  virtual void Vibrate(const VibrationEffect& effect) = 0;
  virtual void Cancel() = 0;
};

// Gamepad rumble through SDL: full strength for the default amplitude, the first connected pad
// with rumble. Without one it vibrates nothing and says so once.
std::unique_ptr<Vibrator> CreateGamepadRumbleVibrator();

// The host the game runs in, as the phone bridge sees it.
class HostActivity {
 public:
  static constexpr int DESKTOP_SDK_INT = 26;  // the desktop offers the newer vibration calls

  static HostActivity* currentActivity();
  // "vibrator" gives the vibrator service (created on first use); other names give null.
  Vibrator* GetSystemService(const std::string& name);
  // The platform API level.
  int sdkInt() const { return _sdkInt; }
  // The settings store (the secure setting "android_id" is the machine identifier).
  ContentResolver* GetContentResolver() { return &_contentResolver; }

  // Opens an address outside the game (the store listing of the review prompt). Only http,
  // https and file addresses are handed on; anything else is refused with a warning.
  bool OpenURL(const std::string& url);

  // Tests and tools: another vibrator, or another API level. Null restores the default vibrator.
  void SetVibrator(std::unique_ptr<Vibrator> vibrator);
  // Another URL opener (a RecordingUrlOpener in tests and bots); null restores the desktop's.
  void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
  void SetSdkInt(int sdkInt) { _sdkInt = sdkInt; }

 private:
  std::unique_ptr<Vibrator> _vibrator;
  std::unique_ptr<UrlOpener> _urlOpener;
  ContentResolver _contentResolver;
  int _sdkInt = DESKTOP_SDK_INT;
};

// The engine's system information: whether the device can vibrate at all.
bool SupportsVibration();

}  // namespace platform
