// When the window stops trusting the driver's swaps to wait for the display, and when it trusts
// them again, driven by a clock of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/backend/sdl/SwapPacer.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr SwapPacer::Clock::duration PERIOD = 16'667us;  // 60 Hz

// Swaps one after the other, each starting `gap` after the last came back and taking `length`;
// a paced pacer's deadline is kept, as the window keeps it.
struct Driver {
  SwapPacer pacer;
  SwapPacer::Clock::time_point now{};
  void Swap(SwapPacer::Clock::duration gap, SwapPacer::Clock::duration length = 1ms) {
    now += gap;
    if (auto next = pacer.NextSwap(); next && *next > now) now = *next;
    const auto start = now;
    now += length;
    pacer.Swapped(start, now, PERIOD);
  }
};

TEST(SwapPacerTest, PacesOnlyAfterARunOfSwapsThatCameBackEarly) {
  struct Case {
    const char* what;
    std::vector<SwapPacer::Clock::duration> gaps;  // repeated in turn
    int swaps;
    bool paces;
  };
  const Case cases[] = {
      {"swaps a refresh apart (the display paces them)", {PERIOD - 1ms}, 200, false},
      {"slow frames behind swaps that wait", {30ms}, 200, false},
      {"a swap chain filling after each hitch", {1ms, 1ms, 1ms, 40ms}, 200, false},
      {"swaps back at once, one short of a run", {1ms}, SwapPacer::EARLY_RUN, false},
      {"swaps back at once, a run of them", {1ms}, SwapPacer::EARLY_RUN + 1, true},
      {"quick frames a little under a refresh", {10ms}, 20, true},
  };
  for (const Case& c : cases) {
    Driver d;
    for (int i = 0; i < c.swaps; ++i) d.Swap(c.gaps[i % c.gaps.size()]);
    EXPECT_EQ(d.pacer.pacing(), c.paces) << c.what;
  }
}

TEST(SwapPacerTest, PacedSwapsKeepToTheDisplaysBeat) {
  Driver d;
  for (int i = 0; i <= SwapPacer::EARLY_RUN; ++i) d.Swap(1ms);
  ASSERT_TRUE(d.pacer.pacing());
  // Frames that are ready early start a period after each other, whatever their swaps take.
  const auto first = *d.pacer.NextSwap();
  d.Swap(2ms, 3ms);
  d.Swap(2ms, 1ms);
  EXPECT_EQ(*d.pacer.NextSwap(), first + 2 * PERIOD);
  // One a little late keeps the beat too.
  d.Swap(PERIOD + 4ms);
  EXPECT_EQ(*d.pacer.NextSwap(), first + 3 * PERIOD);
  // A slow frame starts the beat again from its own swap, with no unpaced frames to catch up.
  d.Swap(50ms);
  const auto slowStart = d.now - 1ms;
  EXPECT_EQ(*d.pacer.NextSwap(), slowStart + PERIOD);
}

TEST(SwapPacerTest, TrustsTheSwapsAgainOnceTheyWaitThemselves) {
  Driver d;
  for (int i = 0; i <= SwapPacer::EARLY_RUN; ++i) d.Swap(1ms);
  ASSERT_TRUE(d.pacer.pacing());
  // A few slow swaps (a busy machine) are not enough ...
  for (int i = 0; i + 1 < SwapPacer::WAIT_RUN; ++i) d.Swap(1ms, PERIOD - 2ms);
  d.Swap(1ms);
  EXPECT_TRUE(d.pacer.pacing());
  // ... a run of swaps that each wait about a refresh is: the driver paces after all.
  for (int i = 0; i < SwapPacer::WAIT_RUN; ++i) d.Swap(1ms, PERIOD - 2ms);
  EXPECT_FALSE(d.pacer.pacing());
  EXPECT_FALSE(d.pacer.NextSwap());
  // And it starts over from there: a run of early swaps is needed again.
  for (int i = 0; i + 1 < SwapPacer::EARLY_RUN; ++i) d.Swap(1ms);
  EXPECT_FALSE(d.pacer.pacing());
  d.Swap(1ms);
  EXPECT_TRUE(d.pacer.pacing());
  d.pacer.Reset();
  EXPECT_FALSE(d.pacer.pacing());
}

}  // namespace
