#include "platform/backend/sdl/SwapPacer.h"

namespace platform {

std::optional<SwapPacer::Clock::time_point> SwapPacer::NextSwap() const {
  if (!_pacing) return std::nullopt;
  return _next;
}

void SwapPacer::Swapped(Clock::time_point start, Clock::time_point end, Clock::duration period) {
  const auto share = [period](double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period) * s);
  };
  if (!_pacing) {
    // Only a run of early swaps tells: one or two come early after any slow frame.
    const bool early = _lastEnd && end - *_lastEnd < share(EARLY_SHARE);
    _run = early ? _run + 1 : 0;
    _lastEnd = end;
    if (_run < EARLY_RUN) return;
    _pacing = true;
    _run = 0;
    _next = end + period;
    return;
  }
  const bool waited = end - start >= share(WAIT_SHARE);
  _run = waited ? _run + 1 : 0;
  if (_run >= WAIT_RUN) {
    Reset();
    _lastEnd = end;
    return;
  }
  // On time, the next swap keeps to the display's beat; after a slow frame the beat starts again
  // from this swap rather than letting frames through unpaced to catch up.
  _next = start >= _next && start - _next < period ? _next + period : start + period;
}

void SwapPacer::Reset() {
  _pacing = false;
  _run = 0;
  _lastEnd.reset();
}

}  // namespace platform
