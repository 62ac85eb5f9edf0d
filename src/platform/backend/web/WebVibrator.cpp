#include "platform/backend/web/WebVibrator.h"

#include <emscripten.h>

#include <vector>

namespace platform::web {
namespace {

// JavaScript below, kept as written.
// clang-format off
EM_JS(int, ballspire_can_vibrate, (), { return typeof navigator.vibrate == "function" ? 1 : 0; });

// `steps` alternate on, off, on... in milliseconds.
EM_JS(void, ballspire_vibrate, (const double* steps, int count), {
  const pattern = [];
  for (let i = 0; i < count; ++i) pattern.push(HEAPF64[(steps >> 3) + i]);
  try {
    navigator.vibrate(pattern);
  } catch (e) {
  }
});
// clang-format on

class WebVibrator final : public Vibrator {
 public:
  bool HasVibrator() override { return ballspire_can_vibrate() != 0; }
  bool HasAmplitudeControl() override { return false; }
  void Vibrate(long long milliseconds) override { Play({static_cast<double>(milliseconds)}); }
  // Timings start with a pause (as the game's patterns do); the browser's start with a buzz. A
  // repeating pattern plays once: a page cannot keep a motor going past its frames reliably.
  void Vibrate(const std::vector<long long>& pattern, int) override {
    std::vector<int> amplitudes;
    for (size_t i = 0; i < pattern.size(); ++i) amplitudes.push_back(i % 2 ? 255 : 0);
    PlaySteps(pattern, amplitudes);
  }
  void Vibrate(const VibrationEffect& effect) override { PlaySteps(effect.timings, effect.amplitudes); }
  void Cancel() override { Play({0.0}); }

 private:
  static void Play(const std::vector<double>& steps) {
    if (ballspire_can_vibrate()) ballspire_vibrate(steps.data(), static_cast<int>(steps.size()));
  }
  // Runs of on and off merged, so the list alternates as the browser reads it.
  static void PlaySteps(const std::vector<long long>& timings, const std::vector<int>& amplitudes) {
    std::vector<double> steps;
    bool on = true;  // what steps.back() is
    for (size_t i = 0; i < timings.size(); ++i) {
      const bool buzz = i < amplitudes.size() && amplitudes[i] > 0;
      const double ms = static_cast<double>(timings[i] > 0 ? timings[i] : 0);
      if (steps.empty() && !buzz) steps.push_back(0.0);  // starts with a pause: a buzz of nothing first
      if (!steps.empty() && buzz == on)
        steps.back() += ms;
      else
        steps.push_back(ms);
      on = buzz;
    }
    if (!steps.empty()) Play(steps);
  }
};

}  // namespace

std::unique_ptr<Vibrator> CreateWebVibrator() { return std::make_unique<WebVibrator>(); }

}  // namespace platform::web
