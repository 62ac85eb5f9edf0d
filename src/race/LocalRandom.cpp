/*
 * Steps one shared state, so an extra draw shifts what later callers get.
 */
#include "race/LocalRandom.h"

namespace Game07SceneGroup {

uint32_t LocalRandom::GetUInt() {
  _seed = _seed * 1103515245u + 12345u;  // wraps modulo 2^32
  return _seed & 0x7FFFFFFFu;
}

int LocalRandom::Range(int max) {
  if (max == 0) return 0;
  // Low bits of such a generator repeat soonest, so 8 are dropped, leaving 23.
  if (max > 0) return static_cast<int>((GetUInt() >> 8) % static_cast<uint32_t>(max));
  uint32_t span = 0u - static_cast<uint32_t>(max);  // |max|, also for INT_MIN
  return -static_cast<int>((GetUInt() >> 8) % span);
}

}  // namespace Game07SceneGroup
