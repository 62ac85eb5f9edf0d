#pragma once
// The engine's random source (PCG32). Seed it for replayable runs.
#include <cstdint>

namespace platform {

class Random {
 public:
  static void InitState(int seed);
  // Integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  // Float in [0, 1].
  static float value();
};

}  // namespace platform
