#pragma once
// Vibration in the browser: navigator.vibrate, on the phones whose browsers offer it (on/off
// steps in milliseconds, no strength: an amplitude of 0 is a pause, any other is on).
#include <memory>

#include "platform/device/Vibrator.h"

namespace platform::web {

std::unique_ptr<Vibrator> CreateWebVibrator();

}  // namespace platform::web
