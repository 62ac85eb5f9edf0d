#pragma once
// The output stage of the mix: a peak limiter that keeps the sum of overlapping sounds under full
// scale instead of clipping it. The gain drops at once on a peak that would pass the ceiling and
// comes back over about 80 ms. Both output backends run it, so a recorded mix is what the speakers get.
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {

class Limiter {
 public:
  static constexpr float CEILING = 0.97f;  // about -0.26 dBFS
  static constexpr float RELEASE_SECONDS = 0.08f;

  explicit Limiter(int frequency = 44100)
      : _release(std::exp(-1.0f / (RELEASE_SECONDS * static_cast<float>(frequency)))) {}

  // Interleaved stereo, in place.
  void Process(float* stereo, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
      float& l = stereo[2 * f];
      float& r = stereo[2 * f + 1];
      const float peak = std::max(std::fabs(l), std::fabs(r));
      const float target = peak > CEILING ? CEILING / peak : 1.0f;
      _gain = target < _gain ? target : target + (_gain - target) * _release;
      l *= _gain;
      r *= _gain;
    }
  }
  float gain() const { return _gain; }

 private:
  float _release;
  float _gain = 1.0f;
};

}  // namespace platform
