// The desktop's vibrator: the rumble motors of the first connected gamepad that has them.
#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Vibrator.h"

namespace platform {
namespace {

constexpr Uint16 FULL_STRENGTH = 0xFFFF;

Uint16 Strength(int amplitude) {
  if (amplitude == VibrationEffect::DEFAULT_AMPLITUDE) return FULL_STRENGTH;
  // Maps 0..255 onto the full 16-bit range: 128 becomes 128 * 65535 / 255 = 32896.
  return static_cast<Uint16>(std::clamp(amplitude, 0, 255) * FULL_STRENGTH / 255);
}

// Negative lengths become 0 and huge ones are capped instead of wrapping in the cast.
Uint32 Duration(long long ms) { return static_cast<Uint32>(std::clamp<long long>(ms, 0, 0x7FFFFFFF)); }

class GamepadRumbleVibrator;
GamepadRumbleVibrator* live = nullptr;  // the one whose waveform the frame's device slot steps

class GamepadRumbleVibrator final : public Vibrator {
 public:
  GamepadRumbleVibrator() {
    live = this;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0) {
      Log::Warning(std::string("device: no gamepad support (") + SDL_GetError() + "); vibration is off");
      return;
    }
    _sdl = true;
  }
  ~GamepadRumbleVibrator() override {
    // Another vibrator may have taken over the slot since; only this one's own entry is cleared.
    if (live == this) live = nullptr;
    if (!_sdl) return;
    // The pad has to be closed before its subsystem shuts down.
    if (_pad) SDL_GameControllerClose(_pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  bool HasVibrator() override {
    bool has = Pad() != nullptr;
    if (!has && !_warned) {
      _warned = true;
      Log::Warning("device: no gamepad with rumble is connected; vibration is off");
    }
    return has;
  }
  bool HasAmplitudeControl() override { return Pad() != nullptr; }

  void Vibrate(long long milliseconds) override {
    // Dropped first, or the next Step could replace this rumble with a segment of the old
    // waveform.
    _wave = {};
    Rumble(FULL_STRENGTH, milliseconds);
  }
  void Vibrate(const std::vector<long long>& pattern, int repeat) override {
    Vibrate(VibrationEffect::CreateWaveform(pattern, repeat));
  }
  void Vibrate(const VibrationEffect& effect) override {
    _wave = {};
    // A one-shot goes to SDL whole and needs no stepping by segment; only its first timing and
    // amplitude count.
    if (effect.kind == VibrationEffect::Kind::OneShot) {
      if (!effect.timings.empty())
        Rumble(Strength(effect.amplitudes.empty() ? VibrationEffect::DEFAULT_AMPLITUDE : effect.amplitudes[0]),
               effect.timings[0]);
      return;
    }
    // repeat is the segment to jump back to, so it must lie inside the timings; a negative value
    // plays the waveform once.
    if (effect.timings.empty() || effect.repeat >= static_cast<int>(effect.timings.size())) return;
    _wave = effect;
    // With no time left and the index before the start, the next Step begins at segment 0.
    _segment = -1;
    _left = 0;
    EnsureStepped();
  }
  void Cancel() override {
    _wave = {};
    Rumble(0, 0);
  }

 private:
  // Keeps the open pad while it stays attached; otherwise closes it and takes the first controller
  // with rumble, so unplugging and replugging is handled on the next use.
  SDL_GameController* Pad() {
    if (!_sdl) return nullptr;
    if (_pad && SDL_GameControllerGetAttached(_pad)) return _pad;
    if (_pad) SDL_GameControllerClose(_pad);
    _pad = nullptr;
    // Lets SDL notice controllers connected since the last update.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks() && !_pad; ++i) {
      if (!SDL_IsGameController(i)) continue;
      SDL_GameController* pad = SDL_GameControllerOpen(i);
      if (pad && SDL_GameControllerHasRumble(pad))
        _pad = pad;
      else if (pad)
        SDL_GameControllerClose(pad);
    }
    return _pad;
  }

  void Rumble(Uint16 strength, long long ms) {
    if (SDL_GameController* pad = Pad()) {
      SDL_GameControllerRumble(pad, strength, strength, Duration(ms));
      EnsureStepped();  // SDL ends a rumble only when the controllers are updated
    }
  }

  void EnsureStepped() {
    // The vibrator used last owns the slot. The lambda captures nothing and goes through live, so
    // it does nothing once that vibrator is destroyed.
    live = this;
    Engine::Get().SetFrameSlot(FrameSlot::Devices, [] {
      if (live) live->Step(Time::unscaledDeltaTime());
    });
  }

  // Runs a waveform segment by segment on real time; keeps SDL's rumble timers going.
  void Step(float seconds) {
    // Needed without a waveform too, since one-shot rumbles end through it.
    if (_sdl) SDL_GameControllerUpdate();
    if (_wave.timings.empty()) return;
    _left -= seconds * 1000.0;
    // A long frame can pass several segments. With timings [0, 100] and a first frame of 16 ms,
    // _left goes to -16, segment 0 brings it to -15 and segment 1 to 85, which ends the loop.
    while (_left <= 0) {
      ++_segment;
      if (_segment >= static_cast<int>(_wave.timings.size())) {
        if (_wave.repeat < 0) {
          _wave = {};
          return;
        }
        _segment = _wave.repeat;
      }
      const long long ms = _wave.timings[static_cast<size_t>(_segment)];
      // Shares the index with timings, so the two lists must be equally long.
      const int amp = _wave.amplitudes[static_cast<size_t>(_segment)];
      if (SDL_GameController* pad = Pad())
        SDL_GameControllerRumble(pad, amp == 0 ? 0 : Strength(amp), amp == 0 ? 0 : Strength(amp), Duration(ms));
      // Counting at least 1 ms per segment lets the loop end even when a repeating waveform has
      // only zero timings.
      _left += static_cast<double>(std::max<long long>(ms, 1));
    }
  }

  bool _sdl = false;
  bool _warned = false;
  SDL_GameController* _pad = nullptr;
  VibrationEffect _wave;
  int _segment = -1;
  double _left = 0;  // ms left in the current segment
};

}  // namespace

std::unique_ptr<Vibrator> CreateGamepadRumbleVibrator() { return std::make_unique<GamepadRumbleVibrator>(); }

}  // namespace platform
