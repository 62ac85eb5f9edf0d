/*
 * Checks the frame clock and the random numbers, both of which keep global state. The tests
 * therefore reset or seed that state first, which also makes the random sequences repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Core.h"

using namespace platform;

TEST(Time, FrameTimeIsClampedThenScaled) {
  Time::Reset();
  struct Case {
    float scale, maxDelta, real, expected;
  } cases[] = {
      {1.0f, 0.05f, 1.0f / 60.0f, 1.0f / 60.0f},
      {1.0f, 0.05f, 0.5f, 0.05f},   // a hitch is clamped
      {0.5f, 0.05f, 0.5f, 0.025f},  // clamp first, then scale
      {0.0f, 0.05f, 0.02f, 0.0f},   // paused game time
      {2.0f, 1.0f, 0.1f, 0.2f},
  };
  for (auto& c : cases) {
    // Scale and limit are set before Advance, which works out the frame's delta from them. The
    // unscaled delta keeps the real time: 0.5 s stays 0.5 even where game time gets 0.025.
    Time::SetTimeScale(c.scale);
    Time::SetMaximumDeltaTime(c.maxDelta);
    Time::Advance(c.real);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.expected) << c.scale << " " << c.real;
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.real);
  }
  Time::SetTimeScale(-1);
  // A negative scale is held at 0, so game time can't run backwards.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::Reset();
}

TEST(Random, RangesStayInsideAndReachTheirEnds) {
  Random::InitState(42);
  std::set<int> ints;
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    ints.insert(v);
    float f = Random::Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  // The integer range leaves out its upper end: -2 to 2 makes five values.
  EXPECT_EQ(ints.size(), 5u);
  // The float range includes both ends: over 2^24 steps each end turns up.
  for (int i = 0; i < 100'000'000 && !(sawMin && sawMax); ++i) {
    float v = Random::value();
    sawMin |= v == 0.0f;
    sawMax |= v == 1.0f;
  }
  EXPECT_TRUE(sawMin && sawMax);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(5, 1), 5);
  // The width of this range, 2^32 - 1, does not fit in an int.
  EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(Random, SameSeedSameSequence) {
  Random::InitState(7);
  std::vector<int> a, b;
  for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(7);
  for (int i = 0; i < 10; ++i) b.push_back(Random::Range(0, 1000));
  EXPECT_EQ(a, b);
}
