/*
 * Sends vibration requests to the host's vibrator service. OnEnabled fills the static state that
 * the other methods share, and Service hands out the vibrator pointer, or null before that. The
 * CreateOneShot and CreateWaveform overloads compare the API level with EFFECT_SDK_INT and go
 * either to OldVibrate or through Vibrate with an effect object; both end at the service.
 */
#include "sound_vibration/VibrateAndroid.h"

namespace VibrationManagerGroup {

using platform::VibrationEffect;

void VibrateAndroid::OnEnabled() {
  currentActivity = platform::HostActivity::currentActivity();
  vibrator = currentActivity->GetSystemService("vibrator");
  if (getSDKInt() >= EFFECT_SDK_INT) {
    vibrationEffectClass = true;
    defaultAmplitude = VibrationEffect::DEFAULT_AMPLITUDE;
    // An amplitude of 0 would mean no vibration strength, so it is replaced by -1, the value the
    // field also starts with.
    if (defaultAmplitude == 0) defaultAmplitude = -1;
  }
}

int VibrateAndroid::getSDKInt() { return platform::HostActivity::currentActivity()->sdkInt(); }

// Null until the bridge has been enabled; a call before that vibrates nothing (and says so once).
platform::Vibrator* VibrateAndroid::Service() {
  static bool warned = false;
  if (!vibrator && !warned) {
    warned = true;
    platform::Log::Warning("VibrateAndroid: vibration asked for before the bridge was enabled");
  }
  return vibrator;
}

void VibrateAndroid::Vibrate(const VibrationEffect& effect) {
  if (platform::Vibrator* v = Service()) v->Vibrate(effect);
}

// The level is tested here so that older devices never depend on defaultAmplitude, which OnEnabled
// reads only where effects exist.
void VibrateAndroid::CreateOneShot(long long milliseconds) {
  if (getSDKInt() < EFFECT_SDK_INT)
    OldVibrate(milliseconds);
  else
    CreateOneShot(milliseconds, defaultAmplitude);
}

// On older devices the amplitude is dropped and only the duration counts.
void VibrateAndroid::CreateOneShot(long long milliseconds, int amplitude) {
  if (getSDKInt() < EFFECT_SDK_INT)
    OldVibrate(milliseconds);
  else
    Vibrate(VibrationEffect::CreateOneShot(milliseconds, amplitude));
}

void VibrateAndroid::CreateWaveform(const std::vector<long long>& timings, int repeat) {
  if (getSDKInt() < EFFECT_SDK_INT)
    OldVibrate(timings, repeat);
  else
    Vibrate(VibrationEffect::CreateWaveform(timings, repeat));
}

void VibrateAndroid::CreateWaveform(const std::vector<long long>& timings, const std::vector<int>& amplitudes,
                                    int repeat) {
  if (getSDKInt() < EFFECT_SDK_INT)
    OldVibrate(timings, repeat);  // older devices have no amplitudes
  else
    Vibrate(VibrationEffect::CreateWaveform(timings, amplitudes, repeat));
}

// The argument types must match exactly, with no conversion: a duration passed as int instead of
// long long ends in the warning below.
void VibrateAndroid::CreateVibrationEffect(const std::string& function, const std::vector<EffectArg>& args) {
  // The tag's value is unused; only its type matters, so 0LL asks for long long and 0 for int.
  // Each get must follow a successful is, because std::get throws on the wrong alternative.
  auto is = [&](size_t i, auto tag) { return i < args.size() && std::holds_alternative<decltype(tag)>(args[i]); };
  auto get = [&](size_t i, auto tag) { return std::get<decltype(tag)>(args[i]); };
  if (function == "createOneShot" && args.size() == 2 && is(0, 0LL) && is(1, 0)) {
    Vibrate(VibrationEffect::CreateOneShot(get(0, 0LL), get(1, 0)));
  } else if (function == "createWaveform" && args.size() == 2 && is(0, std::vector<long long>{}) && is(1, 0)) {
    Vibrate(VibrationEffect::CreateWaveform(get(0, std::vector<long long>{}), get(1, 0)));
  } else if (function == "createWaveform" && args.size() == 3 && is(0, std::vector<long long>{}) &&
             is(1, std::vector<int>{}) && is(2, 0)) {
    Vibrate(VibrationEffect::CreateWaveform(get(0, std::vector<long long>{}), get(1, std::vector<int>{}), get(2, 0)));
  } else {
    platform::Log::Warning("VibrateAndroid: no vibration effect " + function + " for these arguments");
  }
}

void VibrateAndroid::OldVibrate(long long milliseconds) {
  if (platform::Vibrator* v = Service()) v->Vibrate(milliseconds);
}

void VibrateAndroid::OldVibrate(const std::vector<long long>& pattern, int repeat) {
  if (platform::Vibrator* v = Service()) v->Vibrate(pattern, repeat);
}

// Also false before the bridge is enabled, so a false result does not prove that the device lacks
// a vibrator.
bool VibrateAndroid::HasVibrator() {
  platform::Vibrator* v = Service();
  return v && v->HasVibrator();
}

bool VibrateAndroid::HasAmplituideControl() {
  // Older levels answer false without asking the service.
  if (getSDKInt() < EFFECT_SDK_INT) return false;
  platform::Vibrator* v = Service();
  return v && v->HasAmplitudeControl();
}

void VibrateAndroid::Cancel() {
  if (platform::Vibrator* v = Service()) v->Cancel();
}

}  // namespace VibrationManagerGroup
