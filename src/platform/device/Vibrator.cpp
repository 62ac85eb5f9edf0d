/*
 * Builds vibration effects and keeps the one host object through which vibrations and outside
 * addresses go. Callers reach the host through currentActivity(); it makes the default vibrator
 * and URL opener when first needed, unless another was set before. The recording vibrator at the
 * end turns each vibrate call into a line of text that a test can compare.
 */
#include "platform/device/Vibrator.h"

#include "platform/core/Log.h"
#include "platform/device/RecordingVibrator.h"

namespace platform {

VibrationEffect VibrationEffect::CreateOneShot(long long milliseconds, int amplitude) {
  VibrationEffect e;
  e.kind = Kind::OneShot;
  e.timings = {milliseconds};
  e.amplitudes = {amplitude};
  return e;
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<long long> timings, int repeat) {
  VibrationEffect e;
  e.kind = Kind::Waveform;
  // Even places are pauses and odd ones buzz, so {0, 100, 50} gets amplitudes {0, -1, 0}. This
  // must run before the move below empties timings.
  for (size_t i = 0; i < timings.size(); ++i) e.amplitudes.push_back(i % 2 ? DEFAULT_AMPLITUDE : 0);
  e.timings = std::move(timings);
  e.repeat = repeat;
  return e;
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<long long> timings, std::vector<int> amplitudes,
                                                int repeat) {
  VibrationEffect e;
  e.kind = Kind::Waveform;
  e.timings = std::move(timings);
  e.amplitudes = std::move(amplitudes);
  // Keeps one amplitude per timing: missing ones become 0 (off) and surplus ones are cut.
  e.amplitudes.resize(e.timings.size(), 0);
  e.repeat = repeat;
  return e;
}

HostActivity* HostActivity::currentActivity() {
  static HostActivity* host = new HostActivity();  // never freed: the vibrator may be used at exit
  return host;
}

Vibrator* HostActivity::GetSystemService(const std::string& name) {
  if (name != "vibrator") return nullptr;
  // The host keeps ownership; the returned pointer is dead once SetVibrator replaces the object.
  // After SetVibrator(nullptr) the next call builds the gamepad one again.
  if (!_vibrator) _vibrator = CreateGamepadRumbleVibrator();
  return _vibrator.get();
}

void HostActivity::SetVibrator(std::unique_ptr<Vibrator> vibrator) { _vibrator = std::move(vibrator); }

bool HostActivity::OpenURL(const std::string& url) {
  // rfind with position 0 matches only at the very start, so this is a prefix test, and letter
  // case counts.
  const bool known = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("file://", 0) == 0;
  if (!known) {
    Log::Warning("Not opened (not an http, https or file address): " + url);
    return false;
  }
  if (!_urlOpener) _urlOpener = CreateDesktopUrlOpener();
  return _urlOpener->OpenURL(url);
}

void HostActivity::SetUrlOpener(std::unique_ptr<UrlOpener> opener) { _urlOpener = std::move(opener); }

bool SupportsVibration() {
  Vibrator* v = HostActivity::currentActivity()->GetSystemService("vibrator");
  return v && v->HasVibrator();
}

namespace {
template <class T>
std::string List(const std::vector<T>& values) {
  std::string s = "[";
  for (size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + std::to_string(values[i]);
  return s + "]";
}
}  // namespace

void RecordingVibrator::Vibrate(long long milliseconds) {
  calls.push_back("vibrate(" + std::to_string(milliseconds) + ")");
}

void RecordingVibrator::Vibrate(const std::vector<long long>& pattern, int repeat) {
  calls.push_back("vibrate(" + List(pattern) + "," + std::to_string(repeat) + ")");
}

void RecordingVibrator::Vibrate(const VibrationEffect& e) {
  if (e.kind == VibrationEffect::Kind::OneShot)
    calls.push_back("oneShot(" + std::to_string(e.timings.empty() ? 0 : e.timings[0]) + "," +
                    std::to_string(e.amplitudes.empty() ? VibrationEffect::DEFAULT_AMPLITUDE : e.amplitudes[0]) + ")");
  else
    calls.push_back("waveform(" + List(e.timings) + "," + List(e.amplitudes) + "," + std::to_string(e.repeat) + ")");
}

}  // namespace platform
