#pragma once
// The game's own seeded generator. Seeded once per race; terrain generation, item placement and
// the balls' catch-up jump items draw from it in a fixed order, so one seed always gives one tower.
// Every other random choice of the race uses platform::Random and leaves this sequence alone.
#include <cstdint>

namespace Game07SceneGroup {

class LocalRandom {
 public:
  static void SetSeed(uint32_t seed) { _seed = seed; }
  // Advances the state (32-bit LCG) and returns its low 31 bits.
  static uint32_t GetUInt();
  // [0, max) for max > 0 (one draw); 0 for max = 0 (no draw); (max, 0] for max < 0 (one draw).
  static int Range(int max);
  static uint32_t seed() { return _seed; }

 private:
  static inline uint32_t _seed = 1;
};

}  // namespace Game07SceneGroup
