/*
 * Draws integers and floats from one generator shared by the whole process. The same InitState
 * seed followed by the same calls gives the same results, so an extra draw anywhere shifts those
 * after it.
 */
#include "platform/core/Random.h"

namespace platform {
namespace {
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;
  uint32_t Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by rot. The mask turns a left shift of 32, undefined for a 32-bit value, into
    // 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  void Seed(uint64_t seed) {
    state = 0;
    inc = (0x14057b7ef767814fULL << 1u) | 1u;
    Next();
    state += seed;
    Next();
  }
};
Pcg32 g_rng;
}  // namespace

void Random::InitState(int seed) { g_rng.Seed(static_cast<uint64_t>(static_cast<int64_t>(seed))); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, because max - min can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection sampling so that every value is equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  // For a span of 10 the limit is 4294967290, so the six highest draws are thrown away and
  // retried.
  do {
    r = g_rng.Next();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 gives both 0 and 1 exactly.
  return static_cast<float>(g_rng.Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  float t = value();
  float v = min + (max - min) * t;
  // Guard against rounding past the ends.
  if (min <= max) return v < min ? min : (v > max ? max : v);
  return v > min ? min : (v < max ? max : v);
}

}  // namespace platform
