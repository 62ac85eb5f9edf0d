#pragma once
// Whether the display really paces the window's frames. With vsync on, a swap should come back
// once the display has taken the frame, a refresh after the one before. Some drivers accept the
// swap interval and then return at once (the software rasteriser presenting through EGL to a
// virtual X server does): a game that trusted them would draw hundreds of frames a second and keep
// a core busy on a screen that barely moves. The pacer watches when swaps come back; after a run of
// them much sooner than a refresh period apart, the window waits out the period itself before each
// swap, as it does for a still screen. Should the swaps then take about a refresh of their own (the
// driver does wait after all), it trusts them again, since waiting twice would halve the frame rate.
//
// Bookkeeping only, on the times it is given, so that any clock can drive it.
#include <chrono>
#include <optional>

namespace platform {

class SwapPacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Swaps in a row that came back less than EARLY_SHARE of a period after the one before, before
  // the window paces the frames itself: more than a swap chain's few queued frames, which may come
  // back at once even when the display paces them.
  static constexpr int EARLY_RUN = 8;
  static constexpr double EARLY_SHARE = 0.75;
  // Paced swaps in a row that themselves took at least WAIT_SHARE of a period, before the swaps
  // are trusted again.
  static constexpr int WAIT_RUN = 4;
  static constexpr double WAIT_SHARE = 0.5;

  // When the next swap may start while the window paces the frames; none while the swaps are
  // trusted (swap at once).
  std::optional<Clock::time_point> NextSwap() const;
  // A swap that started at `start` and came back at `end`, on a display refreshing every `period`.
  void Swapped(Clock::time_point start, Clock::time_point end, Clock::duration period);
  // Forgets what it saw and trusts the swaps again: for when what the display does may have changed
  // (the window was resized, restored or shown again) or the swaps were not the game's frames.
  void Reset();
  bool pacing() const { return _pacing; }

 private:
  bool _pacing = false;
  int _run = 0;  // early swaps (trusting) or waiting swaps (pacing) in a row
  std::optional<Clock::time_point> _lastEnd;
  Clock::time_point _next{};  // while pacing: when the next swap may start
};

}  // namespace platform
